// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/accessible.h"

#include "ui/about/hyperlink.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLabel>

namespace quadrix {

namespace {

// Dynamic property that MarkResultField sets and Factory reads to decide which labels get the
// result-field interface.
const char *const kResultFieldProperty = "quadrixResultField";

// Shows a QLabel as read-only text, with its characters and selection served through the text
// interface from the label itself.
class ResultFieldAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ResultFieldAccessible(QLabel *label) : QAccessibleWidget(label, QAccessible::EditableText) {}

    QLabel *Label() const { return static_cast<QLabel *>(object()); }
    // The field's text; nothing for a field that is never shown.
    QString Shown() const { return Label()->isHidden() ? QString() : Label()->text(); }

    // The caption stays in Name and the number moves to Value, so a screen reader does not
    // announce the number as the control's name.
    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return Label()->accessibleName();
        case QAccessible::Value:
            return Shown();
        case QAccessible::Description:
            return Label()->accessibleDescription();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // The role is EditableText, but the state says read-only and not editable; selectableText
    // holds because the label's text can be selected.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.editable = false;
        s.selectableText = true;
        return s;
    }

    // Handing back this object as the text interface is what lets assistive tools ask for
    // characters and the selection; other kinds go to the base class.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // ---- QAccessibleTextInterface ----
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // A label has at most one selection, so only index 0 answers; its end is derived from the
        // length of the selected text because QLabel gives only the start.
        if (selectionIndex != 0 || !Label()->hasSelectedText())
            return;
        *startOffset = Label()->selectionStart();
        *endOffset = *startOffset + static_cast<int>(Label()->selectedText().size());
    }
    int selectionCount() const override { return Label()->hasSelectedText() ? 1 : 0; }
    // Adding a selection replaces the single one a label can hold.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int) override { Label()->setSelection(0, 0); }
    void setSelection(int, int startOffset, int endOffset) override
    {
        Label()->setSelection(startOffset, endOffset - startOffset);
    }
    // A label has no caret, so the position reads 0 and setting it does nothing.
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        return Shown().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Shown().size()); }
    // The x position is the width of the text before the offset; for offset 2 in "12.5" it is the
    // width of "12". The rectangle is centred vertically in the contents and mapped to screen
    // coordinates.
    QRect characterRect(int offset) const override
    {
        const QString text = Shown();
        if (offset < 0 || offset >= text.size())
            return {};
        const QFontMetrics metrics(Label()->font());
        const QRect contents = Label()->contentsRect();
        const int x = contents.left() + metrics.horizontalAdvance(text.left(offset));
        const int y = contents.top() + (contents.height() - metrics.height()) / 2;
        const QRect local(x, y, metrics.horizontalAdvance(text.at(offset)), metrics.height());
        return QRect(Label()->mapToGlobal(local.topLeft()), local.size());
    }
    // Returns the first character whose right edge lies past the point; a point left of the text
    // gives 0, and one past the last character gives -1.
    int offsetAtPoint(const QPoint &point) const override
    {
        const QString text = Shown();
        const QFontMetrics metrics(Label()->font());
        const int x = Label()->mapFromGlobal(point).x() - Label()->contentsRect().left();
        for (int i = 0; i < text.size(); ++i)
            if (x < metrics.horizontalAdvance(text.left(i + 1)))
                return i;
        return -1;
    }
    void scrollToSubstring(int, int) override {}
    // No attributes are reported, and the range spans the whole text.
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }
};

// Shows the hyperlink as a Link whose name falls back to its visible text when no accessible name
// is set.
class LinkAccessible final : public QAccessibleWidget {
public:
    explicit LinkAccessible(CHyperLink *link) : QAccessibleWidget(link, QAccessible::Link) {}

    CHyperLink *Link() const { return static_cast<CHyperLink *>(object()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name || t == QAccessible::Value) {
            const QString name = Link()->accessibleName();
            return name.isEmpty() ? Link()->text() : name;
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.linked = true;
        return s;
    }

    // The single press action runs the same Activate as a click.
    QStringList actionNames() const override { return {QAccessibleActionInterface::pressAction()}; }

    void doAction(const QString &actionName) override
    {
        if (actionName == QAccessibleActionInterface::pressAction())
            Link()->Activate();
    }
};

// Qt calls this for each object it needs an interface for; hyperlinks are tested first, and
// nullptr leaves every other object to Qt's default interfaces.
QAccessibleInterface *Factory(const QString &, QObject *object)
{
    if (auto *link = dynamic_cast<CHyperLink *>(object))
        return new LinkAccessible(link);
    auto *label = qobject_cast<QLabel *>(object);
    if (label && label->property(kResultFieldProperty).toBool())
        return new ResultFieldAccessible(label);
    return nullptr;
}

} // namespace

void InstallAccessibleFactory()
{
    // The static flag keeps a second call from installing the factory again.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(Factory);
}

// The property must be set before Qt first asks for the label's interface, because Factory reads
// it only then.
void MarkResultField(QLabel *label) { label->setProperty(kResultFieldProperty, true); }

} // namespace quadrix
