#include "app/steppedbuild.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

// A construction in steps: one step per turn of the event loop, in order,
// with room between them for the loop's own work, and `done` last.
class TestSteppedBuild : public QObject
{
    Q_OBJECT
private slots:
    void stepsRunInOrderOnePerTurn();
    void timerDueDuringAStepRunsBeforeTheNext();
    void deletedBuildRunsNoMoreSteps();
    void finishRunsTheRestAtOnce();
};

void TestSteppedBuild::stepsRunInOrderOnePerTurn()
{
    SteppedBuild build;
    QStringList log;
    for (const char *name : { "a", "b", "c" })
        build.add([&log, name] { log << QLatin1String(name); });
    // A timer due at once stands for the loop's other work (a paint, a
    // probe): it must run between two steps, not after the whole build.
    QTimer other;
    other.setInterval(0);
    connect(&other, &QTimer::timeout, [&log] {
        if (log.isEmpty() || log.last() != QLatin1String("-"))
            log << QStringLiteral("-");
    });
    bool done = false;
    build.start([&] { done = true; });
    QVERIFY(build.isRunning());
    QVERIFY2(log.isEmpty(), "no step runs before the loop turns");
    other.start();
    QTRY_VERIFY(done);
    other.stop();
    QStringList steps = log;
    steps.removeAll(QStringLiteral("-"));
    QCOMPARE(steps, QStringList({ "a", "b", "c" }));
    QVERIFY2(log.indexOf(QStringLiteral("-"), log.indexOf(QStringLiteral("a")))
                 < log.indexOf(QStringLiteral("c")),
        qPrintable(log.join(QLatin1Char(' '))));
    QVERIFY(!build.isRunning());
    QCOMPARE(build.stepsLeft(), 0);
}

void TestSteppedBuild::timerDueDuringAStepRunsBeforeTheNext()
{
    // A timer that falls due while a step runs (a 5 ms probe, a poll tick)
    // runs before the next step: two steps never hold the loop as one.
    QStringList log;
    QTimer other;
    other.setTimerType(Qt::PreciseTimer);
    other.setInterval(1);
    connect(&other, &QTimer::timeout, [&log] {
        if (!log.isEmpty() && log.last() != QLatin1String("-"))
            log << QStringLiteral("-");
    });
    SteppedBuild build;
    for (const char *name : { "a", "b", "c", "d" })
        build.add([&log, name] {
            log << QLatin1String(name);
            // Long enough for the timer to fall due.
            QElapsedTimer held;
            held.start();
            while (held.nsecsElapsed() < 3000000) { }
        });
    bool done = false;
    other.start();
    build.start([&] { done = true; });
    QTRY_VERIFY(done);
    other.stop();
    const QString order = log.join(QLatin1Char(' '));
    QVERIFY2(order.startsWith(QStringLiteral("a - b - c - d")), qPrintable(order));
}

void TestSteppedBuild::deletedBuildRunsNoMoreSteps()
{
    int ran = 0;
    auto *build = new SteppedBuild;
    build->add([&] { ++ran; });
    build->add([&] { ++ran; });
    build->start();
    delete build;
    QTest::qWait(20);
    QCOMPARE(ran, 0);
}

// What a caller that needs the whole build now gets: the steps not yet run,
// in order, and those they add, then `done` once; the turns already asked
// for find nothing left.
void TestSteppedBuild::finishRunsTheRestAtOnce()
{
    SteppedBuild build;
    QStringList log;
    build.add([&] { log << "a"; });
    build.add([&] {
        log << "b";
        build.add([&] { log << "d"; });
    });
    build.add([&] { log << "c"; });
    int done = 0;
    build.start([&] { ++done; });
    build.finish();
    QCOMPARE(log, QStringList({ "a", "b", "c", "d" }));
    QCOMPARE(done, 1);
    QVERIFY(!build.isRunning());
    QVERIFY(build.isFinished());
    QCOMPARE(build.stepsLeft(), 0);
    // The turn asked for by start() finds nothing left.
    QTest::qWait(20);
    QCOMPARE(log.size(), 4);
    QCOMPARE(done, 1);

    // Called from a step: the later steps run inside it, each once.
    SteppedBuild inner;
    QStringList order;
    inner.add([&] {
        order << "first";
        inner.finish();
        order << "first ends";
    });
    inner.add([&] { order << "second"; });
    inner.start();
    QTRY_VERIFY(inner.isFinished());
    QTest::qWait(20);
    QCOMPARE(order, QStringList({ "first", "second", "first ends" }));

    SteppedBuild never;
    int ran = 0;
    never.add([&] { ++ran; });
    never.finish();
    QCOMPARE(ran, 1);
    QVERIFY(never.isFinished());
}

QTEST_MAIN(TestSteppedBuild)
#include "tst_steppedbuild.moc"
