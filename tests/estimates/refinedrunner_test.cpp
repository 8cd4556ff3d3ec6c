// SPDX-License-Identifier: GPL-3.0-or-later
// The refined model's runs in the background: a run in flight is given up
// when its inputs change, when no inputs are wanted any more and when the
// runner goes away, and a program that quits during a run ends at once,
// even when the run never looks at its cancel flag.
#include "ui/refined/refinedrunner.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

using namespace quadrix;

namespace {

physics::RefinedInputs Loop(int turns)
{
    physics::RefinedInputs inputs;
    inputs.loop = {turns, 0.76, 0.005, 0.0005};
    inputs.cmaxPF = 360;
    inputs.cminPF = 10;
    return inputs;
}

// What a test's runs did: the turns of each run that saw its cancel flag,
// of each that started.
struct Runs {
    std::atomic<int> started{0};
    std::atomic<int> cancelledTurns{0};
    std::atomic<bool> release{false}; // lets a run that waits for it end
};

// A run that takes as long as the inputs of 1 turn keep it waiting for
// cancel (10 s at most); the others are quick.
RefinedRunner::Compute SlowForOneTurn(const std::shared_ptr<Runs> &runs)
{
    return [runs](const physics::RefinedInputs &inputs, const std::atomic<bool> &cancel) {
        ++runs->started;
        RefinedResult result;
        result.inputs = inputs;
        if (inputs.loop.turns == 1) {
            for (int i = 0; i < 1000 && !cancel && !runs->release; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (cancel)
                runs->cancelledTurns = inputs.loop.turns;
        }
        result.cancelled = cancel;
        return result;
    };
}

// Quits the application during a run that ignores its cancel flag for a
// minute; the process must end at once all the same.
int QuitWhileComputing(int argc, char **argv)
{
    QApplication app(argc, argv);
    auto *owner = new QObject;
    auto *runner = new RefinedRunner(
        [] {},
        [](const physics::RefinedInputs &inputs, const std::atomic<bool> &) {
            std::this_thread::sleep_for(std::chrono::seconds(60));
            RefinedResult result;
            result.inputs = inputs;
            return result;
        },
        owner);
    runner->Request(Loop(7));
    QTimer::singleShot(100, &app, &QCoreApplication::quit);
    app.exec();
    delete owner;
    return 0;
}

} // namespace

class RefinedRunnerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newInputsCancelTheRunInFlight()
    {
        auto runs = std::make_shared<Runs>();
        int ready = 0;
        RefinedRunner runner([&ready] { ++ready; }, SlowForOneTurn(runs));
        runner.Request(Loop(1));
        QTRY_COMPARE(runs->started.load(), 1);
        QVERIFY(runner.Busy());
        // The same inputs again: nothing new is started.
        runner.Request(Loop(1));
        runner.Request(Loop(2));
        QTRY_COMPARE_WITH_TIMEOUT(runs->cancelledTurns.load(), 1, 2000);
        QTRY_COMPARE_WITH_TIMEOUT(ready, 1, 2000);
        QCOMPARE(runs->started.load(), 2);
        QVERIFY(!runner.Busy());
        QVERIFY(runner.Last());
        QCOMPARE(runner.Last()->inputs.loop.turns, 2);
    }

    void noInputsCancelTheRunAndDropTheFigures()
    {
        auto runs = std::make_shared<Runs>();
        int ready = 0;
        RefinedRunner runner([&ready] { ++ready; }, SlowForOneTurn(runs));
        runner.Request(Loop(2));
        QTRY_COMPARE(ready, 1);
        runner.Request(Loop(1));
        QTRY_COMPARE(runs->started.load(), 2);
        runner.Request(std::nullopt);
        QCOMPARE(ready, 2); // the figures went at once
        QVERIFY(!runner.Last());
        QVERIFY(!runner.Busy());
        QTRY_COMPARE_WITH_TIMEOUT(runs->cancelledTurns.load(), 1, 2000);
        QTest::qWait(50);
        QCOMPARE(ready, 2); // and the given-up run shows nothing
    }

    void theRunnerGoingAwayCancelsWithoutWaiting()
    {
        auto runs = std::make_shared<Runs>();
        auto runner = std::make_unique<RefinedRunner>([] {}, SlowForOneTurn(runs));
        runner->Request(Loop(1));
        QTRY_COMPARE(runs->started.load(), 1);
        QElapsedTimer clock;
        clock.start();
        runner.reset();
        QVERIFY2(clock.elapsed() < 500, qPrintable(QString::number(clock.elapsed())));
        QTRY_COMPARE_WITH_TIMEOUT(runs->cancelledTurns.load(), 1, 2000);
    }

    void theRealModelRunsToItsFigures()
    {
        int ready = 0;
        RefinedRunner runner([&ready] { ++ready; });
        runner.Request(Loop(7));
        QTRY_COMPARE_WITH_TIMEOUT(ready, 1, 20000);
        QVERIFY(!runner.Last()->cancelled);
        QCOMPARE(runner.Last()->curve.size(), static_cast<std::size_t>(kRefinedCurveSteps + 1));
    }

    void quittingDuringARunEndsTheProcessAtOnce()
    {
        QProcess process;
        QElapsedTimer clock;
        clock.start();
        process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--quit-while-computing")});
        QVERIFY(process.waitForFinished(20000));
        const qint64 ms = clock.elapsed();
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QVERIFY2(ms < 5000, qPrintable(QStringLiteral("the process took %1 ms to end").arg(ms)));
        qInfo("quitting during a run: the process ended after %lld ms", static_cast<long long>(ms));
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--quit-while-computing") == 0)
        return QuitWhileComputing(1, argv);
    QApplication app(argc, argv);
    RefinedRunnerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "refinedrunner_test.moc"
