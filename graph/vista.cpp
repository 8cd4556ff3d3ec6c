// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/vista.h"

#include "graph/fontfit.h"
#include "graph/qtcanvas.h"
#include "graph/readout.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <QToolTip>

namespace quadrix {

// The window of CVista: black, cross cursor, relays its events to CVista and
// the owner.
class VistaWindow final : public QDialog {
public:
    // A top-level window with no parent; mouse tracking makes moves arrive with no button held,
    // and those moves feed the readout.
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
        // All three colour groups are set, so the background stays black when the window is
        // inactive or disabled.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::Window, Qt::black);
        setPalette(palette);
        setAutoFillBackground(true);
        setCursor(Qt::CrossCursor);
        setMouseTracking(true);
    }

    // Esc goes to the owner like the close box does, instead of the dialog hiding itself.
    void reject() override { Close(); }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // Accepted even without an owner, so the window then simply closes.
        event->accept();
        Close();
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QDialog::resizeEvent(event);
        if (GraphOwner *owner = m_vista.m_pOwner) {
            // The margins are a twelfth of each side, so 600 x 480 gives 50 and 40. They are set
            // before the fonts are fitted because FitGraphFonts reads them back from the owner.
            owner->SetGraphMargins(width() / 12, height() / 12);
            m_vista.FitGraphFonts();
        }
        update();
    }

    // Without an owner only the black background fill shows.
    void paintEvent(QPaintEvent *) override
    {
        GraphOwner *owner = m_vista.m_pOwner;
        if (!owner)
            return;
        QPainter painter(this);
        // The canvas needs the painter active on this widget, so it is made after the painter and
        // destroyed before it.
        QtCanvas canvas(&painter, this);
        owner->DrawGraph(canvas, m_vista.PlotRect());
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (GraphOwner *owner = m_vista.m_pOwner) {
            const QPoint p = event->position().toPoint();
            const GraphRect P = m_vista.PlotRect();
            // Moves left of or below the plot leave the previous readout standing.
            if (ReadoutWanted(p.x(), p.y(), P))
                owner->UpdateReadout(p.x(), p.y(), P);
        }
        QDialog::mouseMoveEvent(event);
    }

    void contextMenuEvent(QContextMenuEvent *event) override
    {
        if (GraphOwner *owner = m_vista.m_pOwner) {
            owner->OnGraphContextMenu(event->globalPos());
            event->accept();
        }
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        // Only Shift, Ctrl and Alt are tested; F1 with any of them goes on to the dialog's own
        // handling.
        if (event->key() == Qt::Key_F1 &&
            (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0) {
            if (GraphOwner *owner = m_vista.m_pOwner)
                owner->OnGraphHelp();
            return;
        }
        QDialog::keyPressEvent(event);
    }

private:
    void Close()
    {
        GraphOwner *owner = m_vista.m_pOwner;
        if (!owner)
            return;
        // This window is inside one of its own handlers: it may only be
        // deleted once the handler has returned.
        m_vista.m_closingFromWindow = true;
        // While the flag is set, a Destroy reached from the owner's call defers the deletion with
        // deleteLater.
        owner->CloseGraphWindow();
        m_vista.m_closingFromWindow = false;
    }

    CVista &m_vista;
};

CVista::CVista() = default;

// QPointer reads null once the window has been deleted elsewhere, so this delete then does
// nothing.
CVista::~CVista() { delete m_window.data(); }

// Returns true at once when a window already exists; every path returns true.
bool CVista::Create(QSize clientSize, const QWidget *near, const QIcon &icon)
{
    if (m_window)
        return true;
    auto *window = new VistaWindow(*this);
    m_window = window;
    if (!icon.isNull())
        window->setWindowIcon(icon);
    // The first size is the smallest the window can be given.
    m_initialRect = QRect(QPoint(0, 0), clientSize);
    window->setMinimumSize(m_initialRect.size());
    window->resize(clientSize);

    if (m_savedRect.isNull()) {
        QScreen *screen = near ? near->screen() : QGuiApplication::primaryScreen();
        QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), clientSize);
        // The whole window, frame included, is centred.
        window->winId();
        // winId() above creates the native window, so frameGeometry can include the frame when the
        // window is centred.
        QRect frame = window->frameGeometry();
        frame.moveCenter(area.center());
        window->move(frame.topLeft());
        window->show();
    } else {
        // The saved normal rectangle is set first, so a maximized window goes back to it when
        // restored.
        window->setGeometry(m_savedRect);
        if (m_savedMaximized)
            window->showMaximized();
        else
            window->show();
    }
    return true;
}

// The pointer is cleared before hiding, so IsWindow is false and PlotRect is empty during the
// teardown.
void CVista::Destroy(bool later)
{
    VistaWindow *window = m_window.data();
    if (!window)
        return;
    m_window.clear();
    window->hide();
    // Deleting now from inside one of the window's handlers would free the object that is still
    // running that handler.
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
    // Only the minimized bit is cleared, so a window that was maximized before being minimized
    // comes back maximized.
    m_window->setWindowState((m_window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    m_window->show();
}

QWidget *CVista::Window() const { return m_window.data(); }

GraphRect CVista::PlotRect() const
{
    // With margins 50 and 40 in a 600 x 480 client area the plot is {50, 40, 550, 440}.
    if (!m_window || !m_pOwner)
        return {};
    const int mx = m_pOwner->GraphMarginX();
    const int my = m_pOwner->GraphMarginY();
    return GraphRect{mx, my, m_window->width() - mx, m_window->height() - my};
}

void CVista::FitGraphFonts()
{
    if (!m_window || !m_pOwner)
        return;
    // A canvas with no painter only measures text against the window's device.
    QtCanvas canvas(nullptr, m_window.data());
    GraphFont label;
    GraphFont number;
    const int my = m_pOwner->GraphMarginY();
    // A zero or negative vertical margin leaves the owner's fonts as they were.
    if (my <= 0)
        return;
    quadrix::FitGraphFonts(m_pOwner->GraphForm(), canvas, m_pOwner->GraphMarginX(), my, &label, &number);
    m_pOwner->SetGraphFonts(label, number);
}

void CVista::SavePlacement()
{
    if (!m_window)
        return;
    m_savedMaximized = m_window->isMaximized();
    // A maximized or minimized window keeps its normal rectangle: that is
    // where it goes back when restored.
    m_savedRect = (m_window->isMaximized() || m_window->isMinimized()) ? m_window->normalGeometry()
                                                                      : m_window->geometry();
}

// A tooltip-type label parented to the graph window; the event filter it installs on that window
// hides it.
GraphTip::GraphTip(QWidget *window)
    : QLabel(window, Qt::ToolTip | Qt::BypassGraphicsProxyWidget), m_delay(new QTimer(this))
{
    setObjectName(QStringLiteral("graphTip"));
    // The pointer passes through the tip, so the graph keeps its moves.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setWindowFlag(Qt::WindowTransparentForInput);
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setMaximumWidth(kMaxWidth);
    setPalette(QToolTip::palette());
    setFont(QToolTip::font());
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setMargin(2);
    m_delay->setSingleShot(true);
    m_delay->setInterval(kInitialDelayMs);
    connect(m_delay, &QTimer::timeout, this, [this] { ShowTip(); });
    if (window)
        window->installEventFilter(this);
}

void GraphTip::SetToolText(const std::string &text)
{
    // The text is always stored; a hidden tip picks it up in ShowTip, while a visible one is
    // redrawn and resized now.
    m_text = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (!isVisible())
        return;
    if (m_text.isEmpty()) {
        hide();
        return;
    }
    setText(m_text);
    adjustSize();
}

void GraphTip::Relay(QPoint globalPos)
{
    m_pos = globalPos;
    if (m_text.isEmpty()) {
        m_delay->stop();
        hide();
        return;
    }
    // The tip sits 20 pixels below the pointer; a running delay is not restarted, so it counts
    // from the first move, not the last.
    if (isVisible())
        move(m_pos + QPoint(0, 20));
    else if (!m_delay->isActive())
        m_delay->start();
}

void GraphTip::ShowTip()
{
    // The text may have turned empty while the delay ran.
    if (m_text.isEmpty())
        return;
    setText(m_text);
    adjustSize();
    move(m_pos + QPoint(0, 20));
    show();
}

bool GraphTip::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Leave:
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
        m_delay->stop();
        hide();
        break;
    default:
        break;
    }
    // The events are only observed: the base result lets them reach the window as before.
    return QLabel::eventFilter(watched, event);
}

} // namespace quadrix
