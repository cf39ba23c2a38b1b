#include "drivefunctions/operationmodedialog.h"
#include "link/drivelink.h"
#include "link/monitorblocks.h"

#include "monitor/mainwindow1.h"
#include "paramtable/initreadtablewindow.h"
#include "hub/linkguards.h"
#include "hub/mainwindow.h"
#include "jobs/polljob.h"
#include "support/hubfixture.h"
#include "support/recordingseam.h"
#include "drivefunctions/commandsourcedialogs.h"
#include "drivefunctions/dischargeform.h"
#include "drivefunctions/dixdoxconfigdialog.h"
#include "drivefunctions/voltagedetectconfigdialog.h"
#include <QLabel>

#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

// The poll tick against the simulated drive: which blocks it reads, how it
// counts failures and when the link shows as up or down.
class TestPollCycle : public QObject
{
    Q_OBJECT
private slots:
    void healthyDriveReadsBlocksInOrder();
    void silentDriveGoesRedAndComesBack();
    void droppedRepliesKeepTheLinkGreen();
    void linkTimeoutStopsEverything();
    void reconnectCountIsCapped();
    void quietHousekeepingAsksForTableRead();
    void driveAnsweringAnotherJobIsNoQuietSpell();
    void jobThatFoundTheLineTakenGoesNext();
    void tickDoesNothingWhileAnExchangeIsInProgress();
    void tickReturnsBeforeTheReply_data();
    void tickReturnsBeforeTheReply();
    void refusedBlockIsLeftOut_data();
    void refusedBlockIsLeftOut();
    void automaticReadWaitsForADownload();
    void refusedAutomaticReadLeavesNoProgressWindow();
    void statusTurnsWithTheCount_data();
    void statusTurnsWithTheCount();
    void redStatusKeepsItsReason();
};

// Whoever changes the failure count (a job's tick, an outcome, the link-lost
// handler), the status label shows what the link check will answer, before
// the event loop runs again.
void TestPollCycle::statusTurnsWithTheCount_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after"); // -1: counted up once
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("style");

    const QString red = QStringLiteral("background-color: rgb(255,0,0);");
    const QString green = QStringLiteral("background-color: rgb(0,255,0);");
    QTest::newRow("tenth failure in a row") << 9 << -1 << "Communication Error" << red;
    QTest::newRow("ninth failure in a row") << 8 << -1 << "Normal communication" << green;
    QTest::newRow("set down at once") << 0 << 1000 << "Communication Error" << red;
    QTest::newRow("a good reply") << 10 << 0 << "Normal communication" << green;
    QTest::newRow("back to nine") << 1000 << 9 << "Normal communication" << green;
    QTest::newRow("still down") << 1000 << 10 << "Communication Error" << red;
}

void TestPollCycle::statusTurnsWithTheCount()
{
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(QString, status);
    QFETCH(QString, style);

    MainWindow1 monitor(nullptr, QString());
    MainWindow *hub = monitor.paraTableWindow;
    QLabel *label = hub->findChild<QLabel *>("label_5");
    // The status as the last poll tick left it.
    hub->linkFailureCount = before;
    hub->showLinkStatus(before <= 9 ? MainWindow::LinkStatus::Normal
                                    : MainWindow::LinkStatus::Error);
    if (after < 0)
        ++hub->linkFailureCount;
    else
        hub->linkFailureCount = after;
    QCOMPARE(label->text(), status);
    QCOMPARE(label->styleSheet(), style);
    RecordingSeam seam;
    QCOMPARE(linkguards::checkLink(*hub),
             style == QStringLiteral("background-color: rgb(0,255,0);") ? 0 : -1);
}

// A status already red for its own reason (timed out) keeps it when the count
// turns down; and green is never shown while the link check refuses.
void TestPollCycle::redStatusKeepsItsReason()
{
    MainWindow1 monitor(nullptr, QString());
    MainWindow *hub = monitor.paraTableWindow;
    QLabel *label = hub->findChild<QLabel *>("label_5");
    hub->linkFailureCount = 0;
    hub->showLinkStatus(MainWindow::LinkStatus::TimedOut);
    hub->linkFailureCount = 1000;
    QCOMPARE(label->text(), QStringLiteral("通讯超时"));
    hub->showLinkStatus(MainWindow::LinkStatus::Normal);
    QCOMPARE(label->text(), QStringLiteral("Communication Error"));
}

// The automatic read of an empty table is refused with its notice, and the
// progress window, which has nothing to show, stays closed.
void TestPollCycle::refusedAutomaticReadLeavesNoProgressWindow()
{
    HubFixture f;
    QVERIFY2(f.start(), qPrintable(f.errorString()));
    MainWindow *hub = f.hub();
    RecordingSeam seam;
    hub->groupModels.clear();
    hub->groupCount = 0;
    hub->linkFailureCount = 0;
    QWidget *progress = f.monitor()->initReadTableWindow;
    QVERIFY(progress);
    progress->show(); // left open by an earlier read
    f.monitor()->tableReadRequest = 2;
    pollTick(hub);
    QCOMPARE(seam.messageCount(), 1);
    QCOMPARE(seam.last()->text,
        QStringLiteral("The parameter table is empty: there is nothing to read."));
    QVERIFY(!hub->readingTable);
    QVERIFY(progress->isHidden());
    QCOMPARE(f.monitor()->tableReadRequest, 10);
}

// The automatic table read asked while a download runs waits for it
// silently, then starts with the next good poll.
void TestPollCycle::automaticReadWaitsForADownload()
{
    HubFixture f;
    QVERIFY2(f.start(), qPrintable(f.errorString()));
    MainWindow *hub = f.hub();
    RecordingSeam seam;
    hub->linkFailureCount = 0;
    hub->downloadingTable = true;
    f.monitor()->tableReadRequest = 2;
    for (int i = 0; i < 5; ++i)
        pollTick(hub);
    QCOMPARE(seam.messageCount(), 0);
    QVERIFY(!hub->readingTable);
    QCOMPARE(f.monitor()->tableReadRequest, 2);
    hub->downloadingTable = false;
    pollTick(hub);
    QVERIFY(hub->readingTable);
    hub->on_pushButton_21_clicked();
}

static QString statusText(MainWindow *hub)
{
    return hub->findChild<QLabel *>("label_5")->text();
}

void TestPollCycle::healthyDriveReadsBlocksInOrder()
{
    HubFixture f;
    QVERIFY2(f.start(), qPrintable(f.errorString()));
    MainWindow *hub = f.hub();
    f.sim.clearRequests();
    for (int i = 0; i < 8; ++i) {
        hub->linkFailureCount = 5;
        pollTick(hub);
        QCOMPARE(hub->linkFailureCount, 0);
    }
    QCOMPARE(hub->decodedBlocks, (QList<int> { 0, 1, 2, 3, 4, 5, 0, 1 }));
    const QList<QByteArray> frames = f.sim.requests();
    QCOMPARE(frames.size(), 8);
    for (int i = 0; i < 8; ++i) {
        const MonitorBlock &b = monitorBlocks[i % 6];
        QCOMPARE(frames[i], buildReadFrame(1, b.start, std::uint16_t(b.count)));
    }
    QCOMPARE(statusText(hub), QStringLiteral("Normal communication"));
    QVERIFY(hub->linkOk);
}

void TestPollCycle::silentDriveGoesRedAndComesBack()
{
    HubFixture f;
    QVERIFY2(f.start(), qPrintable(f.errorString()));
    MainWindow *hub = f.hub();
    pollTick(hub);
    QCOMPARE(hub->linkFailureCount, 0);
    const int blockAfterGood = hub->pollBlockIndex;
    QSignalSpy flags(hub, &MainWindow::emitFlag1);
    // A highlighted mode radio: the outage takes the highlight off.
    auto *modeDialog = f.monitor()->operationModeDialog;
    modeDialog->recSignal2(2, 0, 0);
    auto *chosen = modeDialog->findChild<QRadioButton *>(QStringLiteral("radioButton_3"));
    QCOMPARE(chosen->styleSheet(), QStringLiteral("color: rgb(0, 51, 255);"));

    f.sim.setSilent(true);
    RecordingSeam seam;
    for (int i = 1; i <= 10; ++i) {
        pollTick(hub);
        QCOMPARE(hub->linkFailureCount, i);
        QCOMPARE(flags.last().at(0).toInt(), 2);
        // The tenth failure makes the link check refuse: the status is red
        // from that tick on, not one tick later.
        QCOMPARE(statusText(hub), i <= 9 ? QStringLiteral("Normal communication")
                                         : QStringLiteral("Communication Error"));
        QCOMPARE(linkguards::checkLink(*hub), i <= 9 ? 0 : -1);
    }
    pollTick(hub);
    QCOMPARE(hub->linkFailureCount, 11);
    QCOMPARE(flags.last().at(0).toInt(), 3);
    QVERIFY(!hub->linkOk);
    QCOMPARE(statusText(hub), QStringLiteral("Communication Error"));
    pollTick(hub);
    // The mode texts are reset at the outage; the failed block is asked again.
    QCOMPARE(chosen->styleSheet(), QStringLiteral("color: rgb(0, 0, 51);"));
    QVERIFY(chosen->isChecked());
    QCOMPARE(hub->pollBlockIndex, blockAfterGood);

    f.sim.setSilent(false);
    pollTick(hub);
    QCOMPARE(hub->linkFailureCount, 0);
    QCOMPARE(flags.last().at(0).toInt(), 2);
    QCOMPARE(statusText(hub), QStringLiteral("Normal communication"));
    QCOMPARE(hub->decodedBlocks.last(), blockAfterGood);
}

void TestPollCycle::droppedRepliesKeepTheLinkGreen()
{
    drivesim::DriveOptions options;
    options.faults.dropEvery = 3;
    HubFixture f(options);
    QVERIFY2(f.start(), qPrintable(f.errorString()));
    MainWindow *hub = f.hub();
    hub->linkFailureCount = 0;
    for (int i = 0; i < 24; ++i) {
        pollTick(hub);
        QVERIFY(hub->linkOk);
    }
    // Every third frame is lost, the transaction's own retry answers it.
    QCOMPARE(hub->decodedBlocks.size(), 24);
    for (int i = 0; i < 24; ++i)
        QCOMPARE(hub->decodedBlocks[i], i % 6);
}

void TestPollCycle::linkTimeoutStopsEverything()
{
    MainWindow1 monitor(nullptr, QString());
    MainWindow *hub = monitor.paraTableWindow;
    const QList<QTimer *> jobs = { hub->pollTimer, hub->tableReadTimer, hub->transferTimer,
        hub->requestTimer, hub->singleWriteTimer, hub->diDoTimer, hub->commandTimer,
        hub->alarmMaskTimer, hub->scopeSetupTimer };
    for (QTimer *t : jobs)
        t->start(10000);
    hub->readingTable = hub->downloadingTable = hub->readingScopeData = true;
    hub->linkFailureCount = 0;
    QSignalSpy flags(hub, &MainWindow::emitFlag1);
    hub->handleLinkTimeout(0);
    for (QTimer *t : jobs)
        QVERIFY(!t->isActive());
    QVERIFY(hub->housekeepingTimer->isActive());
    QVERIFY(!hub->readingTable && !hub->downloadingTable && !hub->readingScopeData);
    QCOMPARE(hub->linkFailureCount, 1000);
    QCOMPARE(statusText(hub), QStringLiteral("通讯超时"));
    QCOMPARE(flags.size(), 1);
    QCOMPARE(flags.last().at(0).toInt(), 3);
}

void TestPollCycle::reconnectCountIsCapped()
{
    MainWindow1 monitor(nullptr, QString());
    MainWindow *hub = monitor.paraTableWindow;
    hub->linkType = 2;
    hub->linkFailureCount = 1995;
    for (int i = 0; i < 10; ++i) {
        hub->set_time3();
        QVERIFY(hub->linkFailureCount <= 2000);
    }
    QCOMPARE(hub->linkFailureCount, 2000);
    // A count back at 10 or less hands over to the poll.
    hub->reconnectTimer->start();
    hub->linkFailureCount = 3;
    hub->set_time3();
    QVERIFY(!hub->reconnectTimer->isActive());
    QVERIFY(hub->pollTimer->isActive());
}

void TestPollCycle::quietHousekeepingAsksForTableRead()
{
    MainWindow1 monitor(nullptr, QString());
    MainWindow *hub = monitor.paraTableWindow;
    monitor.tableReadRequest = 10;
    for (int i = 0; i < 4; ++i)
        hub->set_time11();
    QCOMPARE(monitor.tableReadRequest, 10);
    hub->set_time11();
    QCOMPARE(monitor.tableReadRequest, 2);
    QCOMPARE(hub->linkQuietTicks, 0);
}

// A job that keeps the line (a long run of writes) keeps the poll out, but a
// drive that answers it is no outage: no table read is asked for, which would
// read rows the writes are about to change. A drive that does not answer
// keeps the counting.
void TestPollCycle::driveAnsweringAnotherJobIsNoQuietSpell()
{
    HubFixture f;
    QVERIFY2(f.start(), qPrintable(f.errorString()));
    MainWindow *hub = f.hub();
    hub->pollTimer->stop();
    QTRY_VERIFY(!hub->link().exchangeBusy() && !DriveLink::exchangeInProgress());
    f.monitor()->tableReadRequest = 10;
    auto exchangeWith = [hub](bool silent, DriveSimFixture &sim) {
        sim.setSilent(silent);
        bool done = false;
        QObject context;
        ExchangeRequest request;
        request.function = modbus::ReadHolding;
        request.reg = 0x1100;
        request.count = 1;
        request.timeoutMs = 30;
        request.attempts = 1;
        if (!hub->link().startExchange(
                request, &context, [&done](const ExchangeOutcome &) { done = true; }))
            return false;
        return QTest::qWaitFor([&] { return done && !hub->link().exchangeBusy(); }, 5000);
    };
    for (int tick = 0; tick < 8; ++tick) {
        QVERIFY(exchangeWith(false, f.sim));
        hub->set_time11();
    }
    QCOMPARE(f.monitor()->tableReadRequest, 10);
    for (int tick = 0; tick < 5; ++tick) {
        QVERIFY(exchangeWith(true, f.sim));
        hub->set_time11();
    }
    QCOMPARE(f.monitor()->tableReadRequest, 2);
}

// Two jobs whose ticks come in the same pass, the same one first every time
// (Qt lines coarse timers up): the one that found the line taken goes next,
// so neither waits for ever. A job whose turn comes with nothing to do is
// passed over.
void TestPollCycle::jobThatFoundTheLineTakenGoesNext()
{
    HubFixture f;
    QVERIFY2(f.start(), qPrintable(f.errorString()));
    MainWindow *hub = f.hub();
    hub->pollTimer->stop();
    DriveLink &link = hub->link();
    QTRY_VERIFY(!link.exchangeBusy() && !DriveLink::exchangeInProgress());
    // A silent drive keeps each exchange on the line for its whole time-out,
    // long enough for the next pass to find it taken.
    f.sim.setSilent(true);
    ExchangeRequest slow = ExchangeRequest::read(0x1100, 1, 400);
    slow.attempts = 1;
    QStringList started;
    QObject a, b, idle;
    std::function<void(QObject *, QString)> tick = [&](QObject *job, const QString &name) {
        if (!link.takeTurn(job, [&tick, job, name] { tick(job, name); }))
            return;
        if (link.startExchange(slow, job, [](const ExchangeOutcome &) {}))
            started << name;
    };
    auto lineFree = [&link] {
        return QTest::qWaitFor(
            [&link] { return !link.exchangeBusy() && !DriveLink::exchangeInProgress(); }, 5000);
    };
    // Pass 1: a takes the line, b waits; so does a job that will have
    // nothing to do when its turn comes.
    tick(&a, "a");
    tick(&b, "b");
    QVERIFY(!link.takeTurn(&idle, [] {}));
    QCOMPARE(link.waitingJobs(), 2);
    // b is served as soon as the line is free; a, first again in the next
    // pass, waits for it.
    QTRY_COMPARE(started, (QStringList { "a", "b" }));
    tick(&a, "a");
    QCOMPARE(started, (QStringList { "a", "b" }));
    QVERIFY(lineFree());
    QTRY_COMPARE(started, (QStringList { "a", "b", "a" }));
    QCOMPARE(link.waitingJobs(), 0);
}

void TestPollCycle::tickDoesNothingWhileAnExchangeIsInProgress()
{
    HubFixture f;
    QVERIFY2(f.start(), qPrintable(f.errorString()));
    MainWindow *hub = f.hub();
    hub->linkFailureCount = 4;
    f.sim.clearRequests();
    {
        ExchangeGuard::Scope inProgress;
        hub->set_time();
    }
    // Skipped: neither a try nor a failure.
    QCOMPARE(hub->linkFailureCount, 4);
    QCOMPARE(f.sim.requestCount(), 0);
}

void TestPollCycle::tickReturnsBeforeTheReply_data()
{
    QTest::addColumn<int>("link");
    QTest::newRow("serial") << int(HubLink::Serial);
    QTest::newRow("usb") << int(HubLink::Usb);
}

// A drive that takes its time: the tick starts the read and returns, the
// event loop runs meanwhile, and a tick while the read is in flight starts
// nothing and counts nothing.
void TestPollCycle::tickReturnsBeforeTheReply()
{
    QFETCH(int, link);
    drivesim::DriveOptions options;
    options.faults.delayMs = 40; // the serial line's delay; USB has its own below
    HubFixture f(options, 115200, HubLink(link));
    QVERIFY(startLink(f));
    f.usb.readDelayMs = 40;
    MainWindow *hub = f.hub();
    f.sim.clearRequests();

    bool eventLoopRan = false;
    QTimer::singleShot(1, [&] { eventLoopRan = eventLoopRan || hub->pollJob->busy(); });
    hub->set_time();
    QVERIFY(hub->pollJob->busy());
    QCOMPARE(hub->linkFailureCount, 1);
    hub->set_time();
    QCOMPARE(hub->linkFailureCount, 1);
    QTRY_VERIFY(!hub->pollJob->busy());
    QVERIFY(eventLoopRan);
    QCOMPARE(hub->linkFailureCount, 0);
    QCOMPARE(hub->decodedBlocks, QList<int> { 0 });
    QCOMPARE(f.sim.requestCount(), 1);
    QCOMPARE(statusText(hub), QStringLiteral("Normal communication"));
}

void TestPollCycle::refusedBlockIsLeftOut_data()
{
    QTest::addColumn<int>("link");
    QTest::newRow("serial") << int(HubLink::Serial);
    QTest::newRow("usb") << int(HubLink::Usb);
}

// A monitor block the drive refuses is asked once: the link stays green, the
// other blocks keep their turn, one notice names it, and requests still go.
// The next opening of the link asks it again.
void TestPollCycle::refusedBlockIsLeftOut()
{
    QFETCH(int, link);
    RecordingSeam seam;
    drivesim::DriveOptions options;
    options.faults.exceptionRegisters = { 0x1325 }; // inside block 2 (0x1321, 17 registers)
    HubFixture f(options, 115200, HubLink(link));
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    f.sim.clearRequests();
    auto askedRefused = [&f] {
        int n = 0;
        for (const QByteArray &frame : f.sim.requests())
            n += frame.mid(1, 3) == QByteArray::fromHex("031321");
        return n;
    };
    for (int i = 0; i < 13; ++i) {
        pollTick(hub);
        QCOMPARE(hub->linkFailureCount, 0);
        QCOMPARE(statusText(hub), QStringLiteral("Normal communication"));
    }
    QCOMPARE(hub->decodedBlocks, (QList<int> { 0, 1, 3, 4, 5, 0, 1, 3, 4, 5, 0, 1 }));
    // Asked once, never again; every other frame was answered on its first go.
    QCOMPARE(askedRefused(), 1);
    QCOMPARE(f.sim.requestCount(), 13);
    QCOMPARE(seam.messageCount(), 1);
    QCOMPARE(seam.last()->title, QStringLiteral("Tips"));
    QCOMPARE(seam.last()->text,
        QStringLiteral("The drive refused the monitor registers from 1321 (illegal data "
                       "address, code 02); they are no longer read."));

    hub->enqueueRequest(3); // fault reset
    QTRY_COMPARE(f.sim.reg(0x1024), quint16(4));
    QCOMPARE(statusText(hub), QStringLiteral("Normal communication"));
    // The request's outcome comes from the event loop after the drive took it.
    QTRY_VERIFY(!MainWindow::exchangeInProgress() && hub->requestQueue->isEmpty());

    // Opened again: the block is asked again (and refused again, said again).
    if (f.link() == HubLink::Serial)
        hub->on_openSerial_clicked();
    else
        hub->connectUsb();
    hub->pollTimer->stop();
    hub->linkFailureCount = 0;
    hub->pollBlockIndex = 2;
    pollTick(hub);
    QCOMPARE(askedRefused(), 2);
    QCOMPARE(seam.messageCount(), 2);
    QCOMPARE(hub->linkFailureCount, 0);
}

QTEST_MAIN(TestPollCycle)
#include "tst_pollcycle.moc"
