// SPDX-License-Identifier: GPL-3.0-or-later
#include "helpviewer.h"

#include "ui/icons.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace quadrix {

namespace {

// A help document larger than this is not a help document.
constexpr qint64 kMaxHelpBytes = 4 * 1024 * 1024;

} // namespace

CHelpViewer::CHelpViewer(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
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
    resize(680, 720);
}

bool CHelpViewer::Load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxHelpBytes)
        return false;
    const QByteArray bytes = file.read(kMaxHelpBytes);
    m_path = path;
    m_browser->setHtml(QString::fromUtf8(bytes));
    const QString title = m_browser->documentTitle();
    setWindowTitle(title.isEmpty() ? QFileInfo(path).fileName() : title);
    return true;
}

} // namespace quadrix
