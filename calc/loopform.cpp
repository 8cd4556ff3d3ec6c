// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopform.h"

#include "numbers.h"

namespace quadrix {

// Linear search; null for an id not in kFields.
const FieldInfo *FindField(int id)
{
    for (const FieldInfo &field : kFields) {
        if (field.id == id)
            return &field;
    }
    return nullptr;
}

double LoopForm::GetNumber(int id) const { return ParseNumber(GetText(id)); }

int LoopForm::GetInt(int id) const { return ParseInt(GetText(id)); }

void LoopForm::SetNumber(int id, double value) { SetText(id, FormatResult(value)); }

std::string MemoryLoopForm::GetText(int id) const
{
    const auto it = m_texts.find(id);
    return it == m_texts.end() ? std::string() : it->second;
}

void MemoryLoopForm::SetText(int id, const std::string &text)
{
    const FieldInfo *field = FindField(id);
    // An unknown id is dropped: nothing is stored and no notification runs.
    if (!field)
        return;
    // Stored before the notification, so a handler that reads this field gets the new text.
    m_texts[id] = text;
    if (field->kind == FieldKind::Edit)
        NotifyChanged(id);
}

void MemoryLoopForm::Type(int id, const std::string &text)
{
    // Focus moves first: the handler, run inside SetText, then sees HasFocus(id) true.
    SetFocus(id);
    SetText(id, text);
}

} // namespace quadrix
