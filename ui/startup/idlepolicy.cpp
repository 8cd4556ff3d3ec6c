// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/startup/idlepolicy.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QPixmapCache>

#include <memory>

namespace quadrix {

void LetGoOfPicturesWhileInactive()
{
    QCoreApplication *application = QGuiApplication::instance();
    static const char kInstalled[] = "quadrix-idle-policy";
    // The flag lives as a property of the application object, so a second call returns here;
    // without an application object nothing is connected.
    if (!application || application->property(kInstalled).toBool())
        return;
    application->setProperty(kInstalled, true);
    // Shared by both handlers and set from the current state, so a program that starts inactive
    // also empties the cache before its first wait.
    auto inactive = std::make_shared<bool>(QGuiApplication::applicationState() != Qt::ApplicationActive);
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, application,
                     [inactive](Qt::ApplicationState state) {
                         *inactive = state != Qt::ApplicationActive;
                         if (*inactive)
                             QPixmapCache::clear();
                     });
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance()) {
        // Connected only if an event dispatcher already exists; otherwise only the state change
        // empties the cache.
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, application, [inactive] {
            if (*inactive)
                QPixmapCache::clear();
        });
    }
}

} // namespace quadrix
