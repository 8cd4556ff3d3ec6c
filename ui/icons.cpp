// SPDX-License-Identifier: GPL-3.0-or-later
#include "icons.h"

#include <QPixmap>
#include <QString>

namespace quadrix {

namespace {

// Each icon is built from one PNG for each of these sizes; QIcon picks the nearest one for the
// size it is asked for.
constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

// A name such as "quadrix" yields the resource paths from quadrix-16.png up to quadrix-256.png.
QIcon IconFromFiles(const char *name)
{
    QIcon icon;
    for (int size : kIconSizes)
        icon.addFile(QStringLiteral(":/quadrix/icons/%1-%2.png").arg(QLatin1String(name)).arg(size),
                     QSize(size, size));
    return icon;
}

} // namespace

QIcon AppIcon() { return IconFromFiles("quadrix"); }

QIcon WebIcon() { return IconFromFiles("web"); }

QCursor LinkCursor()
{
    const QPixmap hand(QStringLiteral(":/quadrix/icons/hand-32.png"));
    if (hand.isNull())
        return QCursor(Qt::PointingHandCursor);
    // The hand's hotspot is at (6, 0); when the resource cannot be loaded, the system's pointing
    // hand is used.
    return QCursor(hand, 6, 0);
}

} // namespace quadrix
