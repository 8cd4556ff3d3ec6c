// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/startup/dialogfont.h"

#include "res/maintemplate.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QStringList>
#include <QStyle>
#include <QWidget>

namespace quadrix {

namespace {

QString Text(const char *utf8) { return QString::fromUtf8(utf8); }

// The first of the families that is installed, or an empty text. Matched by
// name against the font list, so that a missing face never sends the font
// machinery through its search for fallbacks.
QString InstalledFamily(const QStringList &candidates)
{
    const QStringList installed = QFontDatabase::families();
    for (const QString &family : candidates) {
        if (installed.contains(family, Qt::CaseInsensitive))
            return family;
    }
    return {};
}

// Dialog base units of a font, measured the way dialog templates are scaled:
// the average width of the 52 letters, rounded, and the font's height.
void BaseUnits(const QFont &font, int *x, int *y)
{
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    *x = (width / 26 + 1) / 2;
    *y = metrics.height();
}

// Whether the application's default font is still the desktop's, as Qt
// keeps it until a program sets one: Qt then follows the desktop's font on
// a theme change, which DefaultFontStandIn must not end.
bool &DesktopsDefault()
{
    static bool desktops = false;
    return desktops;
}

} // namespace

QFont DialogFont(const DialogFace &face)
{
    return QFont(face.family.isEmpty() ? Text(kDialogFontFamily) : face.family, kDialogFontPoints);
}

const DialogFace &TheDialogFace()
{
    static const DialogFace face = [] {
        // "MS Sans Serif" is rarely installed outside Windows; a face with
        // Arial's metrics keeps the template's proportions.
        const QString templateFamily = Text(kDialogFontFamily);
        QFont::insertSubstitutions(templateFamily, {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                                    QStringLiteral("Helvetica")});
        DialogFace made;
        made.family = InstalledFamily(QStringList{templateFamily} + QFont::substitutes(templateFamily));
        made.narrow = InstalledFamily({QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Arial Narrow")});
        BaseUnits(DialogFont(made), &made.baseUnitX, &made.baseUnitY);
        return made;
    }();
    return face;
}

void FitCaption(QWidget *control, const QString &text)
{
    QFont font = control->parentWidget()->font();
    const int room = control->width() - 2 * control->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const QString &narrow = TheDialogFace().narrow;
    if (!narrow.isEmpty() && QFontMetrics(font).horizontalAdvance(text) > room)
        font.setFamily(narrow);
    control->setFont(font);
}

void FollowDesktopFont()
{
    if (DesktopsDefault())
        QGuiApplication::setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
}

DefaultFontStandIn::DefaultFontStandIn(const QFont &font) : m_default(QGuiApplication::font())
{
    DesktopsDefault() = m_default == QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    QGuiApplication::setFont(font);
}

DefaultFontStandIn::~DefaultFontStandIn() { QGuiApplication::setFont(m_default); }

} // namespace quadrix
