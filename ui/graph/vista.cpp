// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/graph/vista.h"

#include "graph/fontfit.h"
#include "graph/qtcanvas.h"
#include "graph/readout.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QCursor>
#include <QContextMenuEvent>
#include <QDialog>
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace quadrix {

// The window of CVista: black, cross cursor, relays its events to CVista and
// the owner.
class VistaWindow final : public QDialog {
public:
    // No parent widget: the window is a top-level of its own, with minimize and maximize buttons,
    // and CVista deletes it rather than a parent.
    explicit VistaWindow(CVista &vista)
        : QDialog(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                               Qt::WindowCloseButtonHint),
          m_vista(vista)
    {
        setObjectName(QStringLiteral("graph"));
        setWindowTitle(QString::fromUtf8(kGraphCaption));
        setSizeGripEnabled(false);
        // The background erase paints the whole client area black.
        QPalette palette = this->palette();
        // Every colour group is set, so the background stays black when the window is inactive or
        // disabled.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::Window, Qt::black);
        setPalette(palette);
        setAutoFillBackground(true);
        setCursor(Qt::CrossCursor);
        // Tracking gives move events with no button held, which the pointer's readout needs.
        setMouseTracking(true);

        // Takes the keys and the focus, draws nothing and lets the pointer
        // through to the window.
        m_readout = new QWidget(this);
        m_readout->setObjectName(QStringLiteral("graphReadout"));
        m_readout->setAttribute(Qt::WA_TransparentForMouseEvents);
        // With the focus, it receives the keys first; those it does not handle pass up to the
        // window's keyPressEvent. Its accessible name carries the readout hint or the mark's
        // spoken text.
        m_readout->setFocusPolicy(Qt::StrongFocus);
        m_readout->setFocus(Qt::OtherFocusReason);
    }

    QWidget *Readout() const { return m_readout; }

    // Escape calls reject(); going through Close lets the owner save the placement and destroy the
    // window instead of a dialog's plain hide.
    void reject() override { Close(); }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // Accepted, but the owner does the closing, and Destroy then defers the deletion because
        // m_closingFromWindow is set.
        event->accept();
        Close();
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QDialog::resizeEvent(event);
        m_readout->setGeometry(rect());
        if (GraphOwner *owner = m_vista.m_pOwner) {
            // Margins are a twelfth of each side: a 480 by 360 window gets 40 and 30, so the plot
            // rectangle runs from (40,30) to (440,330); fonts are refitted for the new margins.
            owner->SetGraphMargins(width() / 12, height() / 12);
            m_vista.FitGraphFonts();
        }
        // After the margins, because the description is built from PlotRect.
        m_vista.UpdateAccessibleTexts();
        update();
    }

    void paintEvent(QPaintEvent *) override
    {
        GraphOwner *owner = m_vista.m_pOwner;
        // With no owner nothing is drawn beyond the black background.
        if (!owner)
            return;
        QPainter painter(this);
        QtCanvas canvas(&painter, this);
        const GraphRect P = m_vista.PlotRect();
        owner->DrawGraph(canvas, P);
        // The cross comes after the owner's graph, so it lies on top.
        if (!m_vista.m_markShown)
            return;
        if (const std::optional<CurveMark> mark = CurveMarkAt(owner->GraphForm(), P, m_vista.m_markIndex)) {
            // The keyboard's cross, white over the green curve.
            painter.setPen(QPen(Qt::white, 1));
            // With kMarkArm 6 each line spans 13 pixels centred on the mark.
            painter.drawLine(mark->x - kMarkArm, mark->y, mark->x + kMarkArm, mark->y);
            painter.drawLine(mark->x, mark->y - kMarkArm, mark->x, mark->y + kMarkArm);
        }
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (GraphOwner *owner = m_vista.m_pOwner) {
            const QPoint p = event->position().toPoint();
            const GraphRect P = m_vista.PlotRect();
            // Moves that ReadoutWanted rejects leave the tip and the mark as they are.
            if (ReadoutWanted(p.x(), p.y(), P)) {
                // The pointer's readout takes over from the keyboard's.
                if (m_vista.m_markShown) {
                    m_vista.m_markShown = false;
                    update();
                }
                owner->UpdateReadout(p.x(), p.y(), P);
            }
        }
        QDialog::mouseMoveEvent(event);
    }

    void contextMenuEvent(QContextMenuEvent *event) override
    {
        // Without an owner the event is left unaccepted.
        if (GraphOwner *owner = m_vista.m_pOwner) {
            owner->OnGraphContextMenu(event->globalPos());
            event->accept();
        }
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        // Plain F1 opens help; with Shift, Control or Alt held it goes on to the checks below and
        // then to the base.
        if (event->key() == Qt::Key_F1 &&
            (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0) {
            if (GraphOwner *owner = m_vista.m_pOwner)
                owner->OnGraphHelp();
            return;
        }
        // Other modifiers, the keypad's among them, are masked out, so an arrow on the numeric
        // keypad still steps the mark.
        const Qt::KeyboardModifiers mods =
            event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        // Shift+F10 opens the context menu from the keyboard, at MenuPoint mapped to the screen.
        if (event->key() == Qt::Key_F10 && mods == Qt::ShiftModifier) {
            if (GraphOwner *owner = m_vista.m_pOwner)
                owner->OnGraphContextMenu(mapToGlobal(MenuPoint()));
            return;
        }
        if (mods == Qt::NoModifier) {
            const std::optional<CurveStep> step = KeyStep(event->key());
            if (step) {
                // A stepping key is consumed whether or not a mark could be placed.
                m_vista.StepMark(*step);
                return;
            }
        }
        QDialog::keyPressEvent(event);
    }

private:
    static constexpr int kMarkArm = 6;

    // Left and Down go back, Right and Up go forward, so either pair of arrows walks the curve.
    static std::optional<CurveStep> KeyStep(int key)
    {
        switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Down:
            return CurveStep::Previous;
        case Qt::Key_Right:
        case Qt::Key_Up:
            return CurveStep::Next;
        case Qt::Key_Home:
            return CurveStep::First;
        case Qt::Key_End:
            return CurveStep::Last;
        default:
            return std::nullopt;
        }
    }

    // Where a menu asked for from the keyboard opens: at the mark while it
    // is shown, else in the middle of the window.
    QPoint MenuPoint() const
    {
        if (GraphOwner *owner = m_vista.m_pOwner; owner && m_vista.m_markShown)
            if (const std::optional<CurveMark> mark =
                    CurveMarkAt(owner->GraphForm(), m_vista.PlotRect(), m_vista.m_markIndex))
                return QPoint(mark->x, mark->y);
        return rect().center();
    }

    void Close()
    {
        GraphOwner *owner = m_vista.m_pOwner;
        if (!owner)
            return;
        // This window is inside one of its own handlers: it may only be
        // deleted once the handler has returned.
        m_vista.m_closingFromWindow = true;
        // Destroy, which CloseGraphWindow calls, reads the flag to choose deleteLater over delete;
        // it is cleared once the owner returns.
        owner->CloseGraphWindow();
        m_vista.m_closingFromWindow = false;
    }

    CVista &m_vista;
    QWidget *m_readout;
};

CVista::CVista() = default;

// data() is null when no window exists, and deleting null does nothing.
CVista::~CVista() { delete m_window.data(); }

bool CVista::Create(QSize clientSize, const QWidget *near, const QIcon &icon)
{
    // An open window is kept as it is and counts as success.
    if (m_window)
        return true;
    auto *window = new VistaWindow(*this);
    m_window = window;
    // A new window starts with no keyboard mark.
    m_markIndex = -1;
    m_markShown = false;
    if (!icon.isNull())
        window->setWindowIcon(icon);
    // The first size is the smallest the window can be given.
    m_initialRect = QRect(QPoint(0, 0), clientSize);
    window->setMinimumSize(m_initialRect.size());
    window->resize(clientSize);

    // The first opening centres the window on the screen of near, or the primary screen; later
    // ones restore the rectangle and maximized state SavePlacement kept.
    if (m_savedRect.isNull()) {
        QScreen *screen = near ? near->screen() : QGuiApplication::primaryScreen();
        QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), clientSize);
        // The whole window, frame included, is centred.
        window->winId();
        QRect frame = window->frameGeometry();
        frame.moveCenter(area.center());
        window->move(frame.topLeft());
        window->show();
    } else {
        // The geometry is set before showMaximized, so the window has its normal rectangle to
        // return to.
        window->setGeometry(m_savedRect);
        if (m_savedMaximized)
            window->showMaximized();
        else
            window->show();
    }
    return true;
}

void CVista::Destroy(bool later)
{
    VistaWindow *window = m_window.data();
    if (!window)
        return;
    // Cleared first, so during the hide below Window() already returns null.
    m_window.clear();
    window->hide();
    if (later || m_closingFromWindow)
        window->deleteLater();
    else
        delete window;
}

bool CVista::IsIconic() const { return m_window && m_window->isMinimized(); }

bool CVista::IsZoomed() const { return m_window && m_window->isMaximized(); }

void CVista::Restore()
{
    if (!m_window)
        return;
    // Only the minimized bit is cleared, so a window maximized before minimizing comes back
    // maximized; activation is asked for as well.
    m_window->setWindowState((m_window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    m_window->show();
}

QWidget *CVista::Window() const { return m_window.data(); }

// Null while no window is open.
QWidget *CVista::ReadoutWidget() const { return m_window ? m_window->Readout() : nullptr; }

namespace {

QString FromUtf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Gives widget a new accessible name and tells screen readers so (Qt 6.4
// does not tell them by itself).
void Rename(QWidget *widget, const QString &name)
{
    // An unchanged name sends no event, so screen readers are not told again at every resize.
    if (widget->accessibleName() == name)
        return;
    widget->setAccessibleName(name);
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void CVista::UpdateAccessibleTexts()
{
    if (!m_window || !m_pOwner)
        return;
    const GraphRect P = PlotRect();
    const QString description = FromUtf8(m_pOwner->GraphDescription(P));
    if (m_window->accessibleDescription() != description)
        m_window->setAccessibleDescription(description);
    QString name = FromUtf8(m_pOwner->GraphReadoutHint());
    // The name stays the readout hint until a mark exists, then becomes the mark's spoken text.
    if (m_markIndex >= 0) {
        // The fields may give a shorter curve now.
        const int last = LastDrawnCurvePoint(m_pOwner->GraphForm(), P);
        // A mark past the curve's new end is pulled back: index 40 with last 25 becomes 25; a
        // negative last leaves it unchanged.
        if (last >= 0)
            m_markIndex = std::min(m_markIndex, last);
        if (const std::optional<CurveMark> mark = CurveMarkAt(m_pOwner->GraphForm(), P, m_markIndex))
            name = FromUtf8(CurveMarkSpoken(*mark));
    }
    Rename(m_window->Readout(), name);
}

bool CVista::StepMark(CurveStep step)
{
    if (!m_window || !m_pOwner)
        return false;
    const GraphRect P = PlotRect();
    // StepCurveMark gives the next index from the current one and the last drawn point; when no
    // point is found there, the index and shown state stay as they were and false is returned.
    const int index = StepCurveMark(m_markIndex, step, LastDrawnCurvePoint(m_pOwner->GraphForm(), P));
    const std::optional<CurveMark> mark = CurveMarkAt(m_pOwner->GraphForm(), P, index);
    if (!mark)
        return false;
    m_markIndex = index;
    m_markShown = true;
    // The readout's name and the tip both move to the mark, so speech and sight report the same
    // point.
    Rename(m_window->Readout(), FromUtf8(CurveMarkSpoken(*mark)));
    m_pOwner->ShowMarkReadout(mark->x, mark->y, CurveMarkReadout(*mark));
    m_window->update();
    return true;
}

GraphRect CVista::PlotRect() const
{
    if (!m_window || !m_pOwner)
        return {};
    const int mx = m_pOwner->GraphMarginX();
    const int my = m_pOwner->GraphMarginY();
    // Each side is inset by its margin; with no window or owner the rectangle is empty.
    return GraphRect{mx, my, m_window->width() - mx, m_window->height() - my};
}

void CVista::FitGraphFonts()
{
    if (!m_window || !m_pOwner)
        return;
    // A canvas with no painter, on the window, serves only to measure text.
    QtCanvas canvas(nullptr, m_window.data());
    GraphFont label;
    GraphFont number;
    const int my = m_pOwner->GraphMarginY();
    // A non-positive vertical margin leaves the owner's fonts as they were.
    if (my <= 0)
        return;
    quadrix::FitGraphFonts(m_pOwner->GraphForm(), canvas, m_pOwner->GraphMarginX(), my, &label, &number);
    m_pOwner->SetGraphFonts(label, number);
}

void CVista::SavePlacement()
{
    if (!m_window)
        return;
    // Maximized is kept apart from the rectangle, so Create can reopen maximized over the saved
    // normal rectangle.
    m_savedMaximized = m_window->isMaximized();
    // A maximized or minimized window keeps its normal rectangle: that is
    // where it goes back when restored.
    m_savedRect = (m_window->isMaximized() || m_window->isMinimized()) ? m_window->normalGeometry()
                                                                      : m_window->geometry();
}

} // namespace quadrix
