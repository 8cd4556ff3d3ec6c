// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/startup/appstyle.h"

#include <QApplication>
#include <QIcon>
#include <QIconEngine>
#include <QImage>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPointer>
#include <QProxyStyle>
#include <QString>
#include <QStyleFactory>
#include <QStyleOption>

#include <algorithm>
#include <array>

namespace quadrix {

namespace {

// A 32-bit picture made the given width by repeating its middle column:
// its first and last `end` columns are kept as they are. The picture must
// be 2 * end + 1 columns wide.
QImage Widened(const QImage &narrow, int width, int end)
{
    QImage wide(width, narrow.height(), narrow.format());
    if (wide.isNull())
        return wide;
    for (int y = 0; y < narrow.height(); ++y) {
        const auto *from = reinterpret_cast<const quint32 *>(narrow.constScanLine(y));
        auto *to = reinterpret_cast<quint32 *>(wide.scanLine(y));
        std::copy(from, from + end, to);
        std::fill(to + end, to + width - end, from[end]);
        std::copy(from + end + 1, from + 2 * end + 1, to + width - end);
    }
    return wide;
}

// An icon of the style, asked of the style only when a pixmap of it is
// first wanted.
class DeferredStyleIconEngine final : public QIconEngine {
public:
    DeferredStyleIconEngine(QStyle *style, QStyle::StandardPixmap which) : m_style(style), m_which(which) {}

    QIconEngine *clone() const override { return new DeferredStyleIconEngine(*this); }
    QString key() const override { return QStringLiteral("quadrix-deferred-style-icon"); }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, mode, state);
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    bool isNull() override { return Icon().isNull(); }

private:
    const QIcon &Icon()
    {
        if (!m_made) {
            // The style may have been replaced meanwhile: the current one
            // then draws the icon.
            const QStyle *style = m_style ? m_style.data() : QApplication::style();
            m_icon = style->standardIcon(m_which);
            m_made = true;
        }
        return m_icon;
    }

    QPointer<QStyle> m_style;
    QStyle::StandardPixmap m_which;
    bool m_made = false;
    QIcon m_icon;
};

// The application's style as chosen, except that the menu bar's extension
// button (shown only when the menus do not fit) gets its pictures when it is
// first drawn, and that under Fusion the panels of edit fields and push
// buttons are drawn once per look. Other styles may draw a panel from more
// than its size, state and colours (the widget itself, an animation), so
// under them every panel is drawn as the style draws it.
class QuadrixStyle final : public QProxyStyle {
public:
    explicit QuadrixStyle(QStyle *base)
        : QProxyStyle(base), m_fusion(base->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0)
    {
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if (m_fusion && (element == PE_PanelLineEdit || element == PE_PanelButtonCommand) &&
            DrawKeptPanel(element, option, painter, widget))
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const override
    {
        if (option == nullptr &&
            (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton))
            return QIcon(new DeferredStyleIconEngine(baseStyle(), which));
        return QProxyStyle::standardIcon(which, option, widget);
    }

private:
    // The panels of edit fields and push buttons (antialiased rounded
    // outlines, costly to draw) drawn once per look and kept in the pixmap
    // cache. The main window's eleven fields come in three looks and its six
    // buttons in three; Fusion keeps a button's picture too, but under its
    // palette's identity, which differs from button to button, where this
    // key has the colours themselves.
    // - An edit field's panel is drawn on a picture filled with the field's
    //   own background, which is what lies beneath it on screen (the field
    //   fills its rectangle itself), so the picture is the very pixels the
    //   style would draw there.
    // - A button's panel is drawn on a transparent picture, which is how
    //   Fusion draws it before putting it on the screen.
    // Anything else (a transformed or translucent painter, a device other
    // than an image, a flat button) is drawn as usual: returns false.
    bool DrawKeptPanel(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const
    {
        if (option->rect.isEmpty())
            return false;
        const QPaintEngine *engine = painter->paintEngine();
        const QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
        if (!device || device->devType() != QInternal::Image || device->devicePixelRatio() != 1.0 ||
            painter->deviceTransform().type() > QTransform::TxTranslate || painter->opacity() != 1.0 ||
            painter->compositionMode() != QPainter::CompositionMode_SourceOver)
            return false;

        // What the panel's pixels depend on beyond its size, state and
        // colours, as raw numbers; and what lies beneath it.
        std::array<quint32, 4> shape{};
        QColor beneath = Qt::transparent;
        QImage::Format format = QImage::Format_ARGB32_Premultiplied;
        const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        if (element == PE_PanelLineEdit && frame) {
            if (!qobject_cast<const QLineEdit *>(widget) || !widget->autoFillBackground() ||
                option->rect != widget->rect())
                return false;
            const QBrush background = widget->palette().brush(widget->backgroundRole());
            if (background.style() != Qt::SolidPattern || !background.isOpaque())
                return false;
            beneath = background.color();
            format = static_cast<const QImage *>(device)->format();
            shape = {quint32(frame->lineWidth), quint32(frame->midLineWidth), quint32(frame->features),
                     quint32(frame->frameShape)};
        } else if (element == PE_PanelButtonCommand && button) {
            if (button->features & QStyleOptionButton::Flat)
                return false;
            shape = {quint32(button->features), 0, 0, 0};
        } else {
            return false;
        }

        std::array<quint32, 11 + QPalette::NColorRoles> look{};
        look[0] = quint32(element);
        look[1] = quint32(option->rect.width());
        look[2] = quint32(option->rect.height());
        look[3] = quint32(option->state);
        look[4] = quint32(option->direction);
        look[5] = quint32(format);
        look[6] = beneath.rgba();
        std::copy(shape.begin(), shape.end(), look.begin() + 7);
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            look[11 + role] = option->palette.color(QPalette::ColorRole(role)).rgba();
        const QString key =
            QStringLiteral("quadrix-panel:") +
            QString(reinterpret_cast<const QChar *>(look.data()), qsizetype(sizeof look / sizeof(QChar)));

        QPixmap panel;
        if (!QPixmapCache::find(key, &panel)) {
            // Fusion's button is a vertical gradient within rounded outlines
            // whose curves end within four pixels of either side: every
            // column between the ends is the same. The panel is drawn at
            // the least width that holds both ends whole and one column of
            // the middle, which is then repeated out to the full width.
            const bool widened = button && option->rect.width() > 2 * kButtonEnd + 1;
            QImage picture(widened ? QSize(2 * kButtonEnd + 1, option->rect.height()) : option->rect.size(), format);
            if (picture.isNull())
                return false;
            picture.fill(beneath);
            {
                QPainter on(&picture);
                on.setRenderHints(painter->renderHints());
                if (frame)
                    DrawAtOrigin(element, *frame, picture.size(), &on, widget);
                else
                    DrawAtOrigin(element, *button, picture.size(), &on, widget);
            }
            if (widened)
                picture = Widened(picture, option->rect.width(), kButtonEnd);
            if (picture.isNull())
                return false;
            panel = QPixmap::fromImage(std::move(picture));
            QPixmapCache::insert(key, panel);
        }
        painter->drawPixmap(option->rect.topLeft(), panel);
        return true;
    }

    // The base style's drawing of a panel at 0, 0 in the given size.
    template <typename Option>
    void DrawAtOrigin(PrimitiveElement element, const Option &option, QSize size, QPainter *painter,
                      const QWidget *widget) const
    {
        Option at(option);
        at.rect = QRect(QPoint(0, 0), size);
        QProxyStyle::drawPrimitive(element, &at, painter, widget);
    }

    // Columns at either side of a button's panel that hold its rounded ends.
    static constexpr int kButtonEnd = 8;

    const bool m_fusion;
};

} // namespace

void InstallApplicationStyle()
{
    if (dynamic_cast<QuadrixStyle *>(QApplication::style()))
        return;
    QStyle *base = QStyleFactory::create(QApplication::style()->name());
    if (!base)
        return;
    auto *style = new QuadrixStyle(base);
    QApplication::setStyle(style);
}

} // namespace quadrix
