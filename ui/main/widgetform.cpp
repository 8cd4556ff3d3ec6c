// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/widgetform.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>

namespace quadrix {

namespace {

// Keeps an edit field on one line, as the platform's single-line edits do:
// of text typed, pasted or dropped with line breaks, only what comes before
// the first break is kept. What was inserted ends at the cursor, so the text
// from the first break to the cursor goes and what stood after the cursor
// stays.
class SingleLineValidator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override
    {
        qsizetype breakAt = 0;
        while (breakAt < input.size() && !IsBreak(input[breakAt]))
            ++breakAt;
        if (breakAt == input.size())
            return Acceptable;
        qsizetype end = pos > breakAt ? pos : input.size();
        // A break after the cursor (never made by an insertion) goes too,
        // with everything after it.
        for (qsizetype i = end; i < input.size(); ++i) {
            if (IsBreak(input[i])) {
                end = input.size();
                break;
            }
        }
        input.remove(breakAt, end - breakAt);
        pos = static_cast<int>(breakAt);
        return Acceptable;
    }

private:
    static bool IsBreak(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }
};

} // namespace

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
        edit->setValidator(new SingleLineValidator(edit));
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
