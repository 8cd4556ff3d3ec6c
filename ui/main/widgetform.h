// SPDX-License-Identifier: GPL-3.0-or-later
// The LoopForm of the running program: each field is one of the main dialog's
// widgets. A user's edit of an edit field and every program write raise the
// change notification synchronously.
#pragma once

#include "calc/loopform.h"

#include <functional>
#include <map>

class QWidget;

namespace quadrix {

class WidgetLoopForm final : public LoopForm {
public:
    // Registers the widget that shows a field: a QLineEdit for edit fields,
    // a QLabel for static and hidden ones.
    void Bind(int id, QWidget *widget);
    QWidget *Widget(int id) const;

    std::string GetText(int id) const override;
    void SetText(int id, const std::string &text) override;
    bool HasFocus(int id) const override;

    // Told of every change of a field's text, typed or written, static fields
    // included, before the field's change notification runs.
    void SetWriteObserver(std::function<void(int id)> observer) { m_onWrite = std::move(observer); }

private:
    void Written(int id) const
    {
        if (m_onWrite)
            m_onWrite(id);
    }

    std::map<int, QWidget *> m_widgets;
    std::function<void(int id)> m_onWrite;
};

} // namespace quadrix
