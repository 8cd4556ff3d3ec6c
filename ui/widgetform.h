// SPDX-License-Identifier: GPL-3.0-or-later
// The LoopForm of the running program: each field is one of the main dialog's
// widgets. A user's edit of an edit field and every program write raise the
// change notification synchronously.
#pragma once

#include "calc/loopform.h"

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

private:
    std::map<int, QWidget *> m_widgets;
};

} // namespace quadrix
