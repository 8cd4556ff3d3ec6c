// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/graph/vista.h"

#include "graph/fontfit.h"
#include "graph/qtcanvas.h"
#include "graph/readout.h"

#include <QCloseEvent>
#include <QCursor>
#include <QTextLayout>
#include <QContextMenuEvent>
#include <QDialog>
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

namespace quadrix {

// The window of CVista: black, cross cursor, relays its events to CVista and
// the owner.
class VistaWindow final : public QDialog {
public:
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
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::Window, Qt::black);
        setPalette(palette);
        setAutoFillBackground(true);
        setCursor(Qt::CrossCursor);
        setMouseTracking(true);
    }

    void reject() override { Close(); }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        event->accept();
        Close();
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QDialog::resizeEvent(event);
        if (GraphOwner *owner = m_vista.m_pOwner) {
            owner->SetGraphMargins(width() / 12, height() / 12);
            m_vista.FitGraphFonts();
        }
        update();
    }

    void paintEvent(QPaintEvent *) override
    {
        GraphOwner *owner = m_vista.m_pOwner;
        if (!owner)
            return;
        QPainter painter(this);
        QtCanvas canvas(&painter, this);
        owner->DrawGraph(canvas, m_vista.PlotRect());
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (GraphOwner *owner = m_vista.m_pOwner) {
            const QPoint p = event->position().toPoint();
            const GraphRect P = m_vista.PlotRect();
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
        owner->CloseGraphWindow();
        m_vista.m_closingFromWindow = false;
    }

    CVista &m_vista;
};

CVista::CVista() = default;

CVista::~CVista() { delete m_window.data(); }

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
        QRect frame = window->frameGeometry();
        frame.moveCenter(area.center());
        window->move(frame.topLeft());
        window->show();
    } else {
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
    m_window->setWindowState((m_window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    m_window->show();
}

QWidget *CVista::Window() const { return m_window.data(); }

GraphRect CVista::PlotRect() const
{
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
    QtCanvas canvas(nullptr, m_window.data());
    GraphFont label;
    GraphFont number;
    const int my = m_pOwner->GraphMarginY();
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

GraphTip::GraphTip(QWidget *window)
    // The tip asks for the stays-on-top, frameless and bypass hints a tooltip
    // gets anyway: on X11, a tooltip without them has its native window made
    // anew when first shown, and the new window loses the empty input shape
    // that lets the pointer through.
    : QLabel(window, Qt::ToolTip | Qt::BypassGraphicsProxyWidget | Qt::WindowTransparentForInput |
                         Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint |
                         Qt::X11BypassWindowManagerHint),
      m_delay(new QTimer(this)), m_autoPop(new QTimer(this)), m_window(window)
{
    setObjectName(QStringLiteral("graphTip"));
    // Never shown (the tip has no frame); names the window for the window
    // system's tools.
    setWindowTitle(QStringLiteral("Quadrix readout"));
    // The pointer passes through the tip, so the graph keeps its moves and
    // never sees the pointer leave for the tip.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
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
    connect(m_delay, &QTimer::timeout, this, &GraphTip::ShowTip);
    m_autoPop->setSingleShot(true);
    m_autoPop->setInterval(kAutoPopMs);
    connect(m_autoPop, &QTimer::timeout, this, &QWidget::hide);
    if (window)
        window->installEventFilter(this);
}

void GraphTip::SetAutoPopDelay(int ms) { m_autoPop->setInterval(ms); }

void GraphTip::SetToolText(const std::string &text)
{
    m_text = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (!isVisible())
        return;
    if (m_text.isEmpty()) {
        m_autoPop->stop();
        hide();
        return;
    }
    Layout();
}

void GraphTip::Relay(QPoint globalPos)
{
    m_pos = globalPos;
    // A popup menu (the graph's context menu) is never covered by the tip.
    if (m_text.isEmpty() || QApplication::activePopupWidget()) {
        m_delay->stop();
        m_autoPop->stop();
        hide();
        return;
    }
    if (isVisible()) {
        Layout();
        m_autoPop->start(); // the pointer is not at rest
    } else if (!m_delay->isActive()) {
        m_delay->start();
    }
}

void GraphTip::Layout()
{
    const int frame = 2 * (margin() + frameWidth());
    setText(Wrap(m_text, font(), kMaxWidth - frame));
    adjustSize();
    QScreen *screen = QGuiApplication::screenAt(m_pos);
    if (!screen && m_window)
        screen = m_window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(m_pos - QPoint(4000, 4000), QSize(8000, 8000));
    setGeometry(Placement(m_pos, size(), area));
}

void GraphTip::HideNow()
{
    m_delay->stop();
    m_autoPop->stop();
    hide();
}

void GraphTip::ShowTip()
{
    if (m_text.isEmpty() || (m_window && !m_window->isVisible()) || QApplication::activePopupWidget())
        return;
    Layout();
    show();
    m_autoPop->start();
}

QRect GraphTip::Placement(QPoint pointer, QSize size, const QRect &screen)
{
    int x = pointer.x();
    int y = pointer.y() + kBelow;
    if (x + size.width() > screen.x() + screen.width())
        x = pointer.x() - kLeft - size.width();
    if (y + size.height() > screen.y() + screen.height())
        y = pointer.y() - kAbove - size.height();
    // A tip larger than the room on either side still stays on the screen.
    x = std::max(screen.x(), std::min(x, screen.x() + screen.width() - size.width()));
    y = std::max(screen.y(), std::min(y, screen.y() + screen.height() - size.height()));
    return QRect(QPoint(x, y), size);
}

QString GraphTip::Wrap(const QString &text, const QFont &font, int width)
{
    QStringList out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        QTextLayout layout(line, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        bool any = false;
        for (QTextLine piece = layout.createLine(); piece.isValid(); piece = layout.createLine()) {
            piece.setLineWidth(std::max(1, width));
            // The blank at a break ends the line before it and is not shown.
            out << line.mid(piece.textStart(), piece.textLength()).trimmed();
            any = true;
        }
        layout.endLayout();
        if (!any)
            out << line;
    }
    return out.join(QLatin1Char('\n'));
}

bool GraphTip::PointerOverWindow() const
{
    return m_window && m_window->rect().contains(m_window->mapFromGlobal(QCursor::pos(m_window->screen())));
}

bool GraphTip::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Leave:
        // Some window systems report a leave when another window (even one
        // that lets the pointer through) comes up under the pointer: only a
        // pointer that is really gone hides the tip.
        if (PointerOverWindow())
            break;
        [[fallthrough]];
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
        m_delay->stop();
        m_autoPop->stop();
        hide();
        break;
    default:
        break;
    }
    return QLabel::eventFilter(watched, event);
}

} // namespace quadrix
