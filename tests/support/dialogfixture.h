// SPDX-License-Identifier: GPL-3.0-or-later
// The main dialog as the widget tests meet it: made on the scripted platform,
// shown and active. A Qt Test class derives from the fixture beside QObject,
// calls Start() (or Make(), for a dialog not shown) in init() and End() in
// cleanup(), and reaches the dialog and the platform as dlg and platform.
#pragma once

#include "support/fakeplatform.h"
#include "ui/main/quadrixdlg.h"

#include <QCoreApplication>
#include <QTest>

#include <functional>
#include <memory>

namespace quadrix::test {

class DialogFixture {
protected:
    FakePlatform platform;
    std::unique_ptr<CQuadrixDlg> dlg;

    // A fresh platform and a new dialog, shown and active; prepare, when
    // given, sets the platform up before the dialog is made.
    void Start(const std::function<void(FakePlatform &)> &prepare = {})
    {
        Make(prepare);
        dlg->show();
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    }

    // The same without showing the dialog: for the tests of the other
    // windows, which open what they need.
    void Make(const std::function<void(FakePlatform &)> &prepare = {})
    {
        platform = FakePlatform();
        if (prepare)
            prepare(platform);
        dlg = std::make_unique<CQuadrixDlg>(platform);
    }

    // The example's six inputs (a right-click) and the three calculations.
    void FillExample()
    {
        dlg->OnRButtonDown();
        dlg->OnCalcInductance();
        dlg->OnCalcFmin();
        dlg->OnCalcFmax();
    }

    // Takes the dialog down and fails the test when a message box came up
    // that it did not take back.
    void End()
    {
        dlg.reset();
        // Menus and windows handed to deleteLater go too.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(platform.messages.empty(), "an unexpected message box was shown");
    }
};

} // namespace quadrix::test
