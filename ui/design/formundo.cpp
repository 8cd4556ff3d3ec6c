// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/design/formundo.h"

#include "calc/fields.h"

namespace quadrix
{

void FormUndo::Remember(const LoopForm &form)
{
    std::vector<std::string> texts;
    // Kept in kFields order, which Restore walks to match each text to its field.
    for (const FieldInfo &field : kFields)
        texts.push_back(form.GetText(field.id));
    m_texts = std::move(texts);
}

bool FormUndo::Restore(LoopForm &form)
{
    if (!m_texts)
        return false;
    // Taken and forgotten before the fields are set, so a second Restore returns false.
    const std::vector<std::string> texts = std::move(*m_texts);
    m_texts.reset();
    for (size_t i = 0; i < kFields.size(); ++i)
        form.SetText(kFields[i].id, texts[i]);
    return true;
}

} // namespace quadrix
