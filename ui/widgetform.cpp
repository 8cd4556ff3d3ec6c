// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgetform.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>

namespace quadrix {

void WidgetLoopForm::Bind(int id, QWidget *widget)
{
    m_widgets[id] = widget;
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        // Typing, pasting and undo arrive as textEdited; program writes are
        // notified by SetText itself.
        QObject::connect(edit, &QLineEdit::textEdited, edit, [this, id] {
            Written(id);
            NotifyChanged(id);
        });
    }
}

QWidget *WidgetLoopForm::Widget(int id) const
{
    const auto it = m_widgets.find(id);
    return it == m_widgets.end() ? nullptr : it->second;
}

std::string WidgetLoopForm::GetText(int id) const
{
    QWidget *widget = Widget(id);
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->text().toStdString();
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text().toStdString();
    return {};
}

void WidgetLoopForm::SetText(int id, const std::string &text)
{
    QWidget *widget = Widget(id);
    const QString value = QString::fromStdString(text);
    if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
        edit->setText(value);
        Written(id);
        NotifyChanged(id);
    } else if (auto *label = qobject_cast<QLabel *>(widget)) {
        const QString old = label->text();
        label->setText(value);
        // A result field is named by its caption: its text is its value, and
        // a screen reader is told when that changes.
        if (QAccessible::isActive() && old != value) {
            QAccessibleTextUpdateEvent event(label, 0, old, value);
            QAccessible::updateAccessibility(&event);
        }
        Written(id);
    }
}

bool WidgetLoopForm::HasFocus(int id) const
{
    QWidget *widget = Widget(id);
    return widget && QApplication::focusWidget() == widget;
}

} // namespace quadrix
