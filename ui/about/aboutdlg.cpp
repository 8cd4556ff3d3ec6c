// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/about/aboutdlg.h"

#include "res/maintemplate.h"
#include "ui/about/hyperlink.h"
#include "ui/startup/icons.h"

#include "version.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <qdrawutil.h>

namespace quadrix {

namespace {

// Set for every colour group, so the box keeps this background whatever the desktop palette is.
const QColor kAboutBackground(166, 202, 240);

// Width of the frame around the client area: a raised modal frame and a
// sunken client edge, two pixels each, with one pixel of face between.
constexpr int kFrame = 5;

} // namespace

const char *const CAboutDlg::kWebAddress = "https://quadrix.example.org/";

QString CAboutDlg::ProductLine()
{
    return QStringLiteral("Quadrix  -  ") + QStringLiteral(QUADRIX_VERSION) + QStringLiteral("  -  ") +
           QString::number(QUADRIX_YEAR);
}

CAboutDlg::CAboutDlg(Platform &platform, QWidget *parent, std::function<int(int)> dluX,
                     std::function<int(int)> dluY)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("IDD_ABOUTBOX"));
    // Taking the parent's font keeps the texts at the same size as the main dialog's, whose scale
    // dluX and dluY also give.
    if (parent)
        setFont(parent->font());
    QPalette palette = this->palette();
    // The Disabled group gets the background too, but WindowText is forced only for Active and
    // Inactive, so disabled texts keep the palette's colour.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Window, kAboutBackground);
    // The texts are black on the light background, as on the main dialog,
    // whatever the desktop's palette (a dark one has light texts).
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::WindowText, Qt::black);
    setPalette(palette);
    // Without this the frameless dialog would not fill its background with the Window colour.
    setAutoFillBackground(true);

    // Positions in dialog units inside the client area.
    const auto place = [&](QWidget *widget, int x, int y, int width, int height) {
        // Dialog units count from inside the painted frame; for example, if dluX(35) is 53, the
        // widget's x is 58.
        widget->setGeometry(kFrame + dluX(x), kFrame + dluY(y), dluX(width), dluY(height));
    };
    const auto iconLabel = [&](const QIcon &icon) {
        auto *label = new QLabel(this);
        // Sized at 32x32 logical pixels and rendered at the device pixel ratio, so the icon stays
        // sharp on scaled screens.
        label->setPixmap(icon.pixmap(QSize(32, 32), devicePixelRatioF()));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    };

    QLabel *appIcon = iconLabel(AppIcon());
    // SetAccessibleNames finds this picture by this object name; renaming it silently skips the
    // accessible name.
    appIcon->setObjectName(QStringLiteral("IDR_MAINFRAME"));
    // The icon's position follows dialog units, but its size is a fixed 32 px.
    appIcon->move(kFrame + dluX(10), kFrame + dluY(10));
    appIcon->resize(32, 32);

    auto *product = new QLabel(ProductLine(), this);
    product->setObjectName(QStringLiteral("product"));
    product->setTextFormat(Qt::PlainText);
    product->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    place(product, 35, 14, 115, 13);

    auto *maker = new QLabel(QStringLiteral("by  Trevalis"), this);
    maker->setTextFormat(Qt::PlainText);
    maker->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    place(maker, 35, 40, 70, 13);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    // Default and auto-default together make Enter press OK.
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    place(m_ok, 155, 10, 40, 14);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    QLabel *webIcon = iconLabel(WebIcon());
    webIcon->setObjectName(QStringLiteral("IDI_WEB"));
    webIcon->move(kFrame + dluX(10), kFrame + dluY(45));
    webIcon->resize(32, 32);

    m_linkWeb = new CHyperLink(platform, QString::fromUtf8(kWebAddress), this);
    m_linkWeb->setObjectName(QString::number(IDC_WEB_LINK));
    place(m_linkWeb, 35, 55, 160, 8);

    // The client area in dialog units, plus the frame on both sides.
    setFixedSize(2 * kFrame + dluX(kAboutWidthDlu), 2 * kFrame + dluY(kAboutHeightDlu));
    // Initial focus on OK means Enter and Space press it rather than the link.
    m_ok->setFocus(Qt::OtherFocusReason);
}

void CAboutDlg::SetAccessibleNames(const QString &box, const QString &appPicture, const QString &webPicture)
{
    setAccessibleName(box);
    if (auto *picture = findChild<QLabel *>(QStringLiteral("IDR_MAINFRAME")))
        picture->setAccessibleName(appPicture);
    if (auto *picture = findChild<QLabel *>(QStringLiteral("IDI_WEB")))
        picture->setAccessibleName(webPicture);
}

void CAboutDlg::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        // F1 is consumed in every case, even with modifiers or no handler set; only plain F1 calls
        // the handler.
        if ((event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0)
            if (m_onHelp)
                m_onHelp();
        return;
    }
    // Other keys reach QDialog, which closes the box on Esc and presses the default button on
    // Enter.
    QDialog::keyPressEvent(event);
}

void CAboutDlg::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    QPalette frame = palette();
    // The frame's shades come from a copy of the palette with Button replaced, leaving the
    // dialog's own palette untouched.
    frame.setColor(QPalette::Button, QColor(212, 208, 200));
    qDrawWinPanel(&painter, rect(), frame, false);
    painter.setPen(frame.color(QPalette::Button));
    // This is the one-pixel face line at inset 2. drawRect with a one-pixel pen reaches one pixel
    // past the rect's right and bottom, so -3 lands at inset 2 there too. With two 2-pixel panels,
    // the inset adds up to kFrame's 5.
    painter.drawRect(rect().adjusted(2, 2, -3, -3));
    qDrawWinPanel(&painter, rect().adjusted(3, 3, -3, -3), frame, true);
}

} // namespace quadrix
