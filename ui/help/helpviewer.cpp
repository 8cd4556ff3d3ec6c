// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/help/helpviewer.h"

#include "ui/startup/icons.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>

namespace quadrix {

namespace {

// A help document larger than this is not a help document.
constexpr qint64 kMaxHelpBytes = 4 * 1024 * 1024;

} // namespace

const QSize CHelpViewer::kWantedSize(680, 720);

HelpSection SelectHelpSection(const QString &document, Language language)
{
    // Group 1 takes the language code and the optional group 2 takes the title after a colon; both
    // expressions are static, so they are compiled once.
    static const QRegularExpression begin(QStringLiteral("<!--\\s*BEGIN LANGUAGE (\\w+)(?::([^>]*?))?\\s*-->"));
    static const QRegularExpression end(QStringLiteral("<!--\\s*END LANGUAGE (\\w+)\\s*-->"));
    // Every language other than Italian reads the "en" section.
    const QString wanted = language == Language::Italian ? QStringLiteral("it") : QStringLiteral("en");

    qsizetype firstBegin = -1;
    qsizetype lastEnd = -1;
    qsizetype sectionStart = -1;
    qsizetype sectionEnd = -1;
    QString title;
    // The head ends where the first BEGIN marker of any language starts; the wanted section's text
    // starts just after the first BEGIN marker for the wanted language.
    for (auto it = begin.globalMatch(document); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (firstBegin < 0)
            firstBegin = match.capturedStart();
        if (sectionStart < 0 && match.captured(1) == wanted) {
            sectionStart = match.capturedEnd();
            title = match.captured(2).trimmed();
        }
    }
    // The tail starts after the last END marker of any language; the section ends at the first END
    // marker for the wanted language that follows the section's start.
    for (auto it = end.globalMatch(document); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        lastEnd = match.capturedEnd();
        if (sectionEnd < 0 && sectionStart >= 0 && match.captured(1) == wanted &&
            match.capturedStart() >= sectionStart)
            sectionEnd = match.capturedStart();
    }
    // When any of these positions was not found, the whole document is shown and there is no
    // title.
    if (firstBegin < 0 || sectionStart < 0 || sectionEnd < 0 || lastEnd < sectionEnd)
        return {document, {}};
    // With a head H, an Italian and an English section, and a tail T, asking for English gives H,
    // then the English text between its markers, then T; all markers and the other section are
    // dropped.
    return {document.left(firstBegin) + document.mid(sectionStart, sectionEnd - sectionStart) +
                document.mid(lastEnd),
            title};
}

QSize FirstHelpSize(const QSize &wanted, const QRect &available)
{
    // An empty available area gives no limit to apply, so the wanted size stays.
    if (available.isEmpty())
        return wanted;
    // A wanted 680x720 on an available 1280x700 area gives min(680, 1152) by min(720, 630), that
    // is 680x630.
    return {std::min(wanted.width(), available.width() * 9 / 10),
            std::min(wanted.height(), available.height() * 9 / 10)};
}

CHelpViewer::CHelpViewer()
    : QDialog(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                           Qt::WindowCloseButtonHint)
{
    setWindowIcon(AppIcon());
    setSizeGripEnabled(true);
    m_browser = new QTextBrowser(this);
    // Links inside the document jump within it; nothing is fetched from
    // elsewhere.
    m_browser->setOpenExternalLinks(false);
    m_browser->setOpenLinks(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(kWantedSize);
}

void CHelpViewer::PlaceNear(const QWidget *near)
{
    // The screen of near is used, else the primary screen; with neither, the window keeps its size
    // and its position is not set.
    QScreen *screen = near ? near->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QSize size = FirstHelpSize(kWantedSize, available);
    // Adding the area's own x and y centres the window correctly on a screen that does not start
    // at the origin.
    setGeometry(QRect(QPoint(available.x() + (available.width() - size.width()) / 2,
                             available.y() + (available.height() - size.height()) / 2),
                      size));
}

bool CHelpViewer::Load(const QString &path, Language language)
{
    QFile file(path);
    // An oversized file is refused before any byte is read, and the read itself is capped at the
    // same limit.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxHelpBytes)
        return false;
    const QByteArray bytes = file.read(kMaxHelpBytes);
    // The path and language are stored only after the file has opened, so a failed Load leaves the
    // viewer exactly as it was.
    m_path = path;
    m_language = language;
    const HelpSection section = SelectHelpSection(QString::fromUtf8(bytes), language);
    m_browser->setHtml(section.html);
    // The title comes from the section's marker, then from the HTML document's own title, and last
    // from the file name.
    QString title = section.title;
    if (title.isEmpty())
        title = m_browser->documentTitle();
    setWindowTitle(title.isEmpty() ? QFileInfo(path).fileName() : title);
    return true;
}

} // namespace quadrix
