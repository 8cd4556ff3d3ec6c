// SPDX-License-Identifier: GPL-3.0-or-later
// Once the program is no longer the active one, the pictures kept in the
// pixmap cache are let go (the cache's flush timer would wake it 30 s after
// its last paint), also those kept while it stays inactive; while it is
// active they stay.
#include "ui/startup/idlepolicy.h"

#include <QApplication>
#include <QEventLoop>
#include <QPixmap>
#include <QPixmapCache>
#include <QTest>
#include <QTimer>

using namespace quadrix;

namespace {

// Runs an event loop that waits (the program idle) for a moment.
void WaitInEventLoop()
{
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
}

bool Kept(const QString &key)
{
    QPixmap found;
    return QPixmapCache::find(key, &found);
}

} // namespace

class IdlePolicyTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void inactiveProgramLetsGoOfKeptPictures()
    {
        LetGoOfPicturesWhileInactive();
        LetGoOfPicturesWhileInactive(); // once is enough; twice changes nothing
        const QString key = QStringLiteral("quadrix-test-picture");
        QPixmap kept(8, 8);
        kept.fill(Qt::red);
        QVERIFY(QPixmapCache::insert(key, kept));

        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
        QVERIFY(Kept(key));
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
        QVERIFY(!Kept(key));

        // Pictures kept while the program stays inactive (its repaint in the
        // inactive colours) go when the event loop is about to wait.
        QVERIFY(QPixmapCache::insert(key, kept));
        WaitInEventLoop();
        QVERIFY(!Kept(key));
        QVERIFY(QPixmapCache::insert(key, kept));
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationHidden);
        QVERIFY(!Kept(key));

        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
        QVERIFY(QPixmapCache::insert(key, kept));
        WaitInEventLoop();
        QVERIFY(Kept(key));
        QPixmapCache::remove(key);
    }
};

QTEST_MAIN(IdlePolicyTest)
#include "idlepolicy_test.moc"
