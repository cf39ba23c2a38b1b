#include "drivefunctions/drivefunctionplaceholders.h"
#include "link/monitorblocks.h"

#include <QLabel>
#include "monitor/mainwindow1.h"
#include "paramtable/initreadtablewindow.h"
#include "paramtable/mainwindow.h"
#include "support/hubfixture.h"
#include "support/recordingseam.h"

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
    void tickDoesNothingWhileAnExchangeIsInProgress();
    void automaticReadWaitsForADownload();
    void refusedAutomaticReadLeavesNoProgressWindow();
};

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
    hub->set_time();
    QCOMPARE(seam.messageCount(), 1);
    QCOMPARE(seam.last()->text, QStringLiteral("The parameter table is empty: there is nothing to read."));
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
        hub->set_time();
    QCOMPARE(seam.messageCount(), 0);
    QVERIFY(!hub->readingTable);
    QCOMPARE(f.monitor()->tableReadRequest, 2);
    hub->downloadingTable = false;
    hub->set_time();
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
        hub->set_time();
        QCOMPARE(hub->linkFailureCount, 0);
    }
    QCOMPARE(hub->decodedBlocks, (QList<int>{0, 1, 2, 3, 4, 5, 0, 1}));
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
    hub->set_time();
    QCOMPARE(hub->linkFailureCount, 0);
    const int blockAfterGood = hub->pollBlockIndex;
    QSignalSpy flags(hub, &MainWindow::emitFlag1);
    auto *modeDialog = f.monitor()->operationModeDialog;
    modeDialog->calls.clear();

    f.sim.setSilent(true);
    for (int i = 1; i <= 10; ++i) {
        hub->set_time();
        QCOMPARE(hub->linkFailureCount, i);
        QCOMPARE(flags.last().at(0).toInt(), 2);
        QCOMPARE(statusText(hub), QStringLiteral("Normal communication"));
    }
    hub->set_time();
    QCOMPARE(hub->linkFailureCount, 11);
    QCOMPARE(flags.last().at(0).toInt(), 3);
    QVERIFY(!hub->linkOk);
    QCOMPARE(statusText(hub), QStringLiteral("Communication Error"));
    hub->set_time();
    // The mode texts are reset once per outage; the failed block is asked again.
    QCOMPARE(modeDialog->calls.count("resetModeTexts()"), 1);
    QCOMPARE(hub->pollBlockIndex, blockAfterGood);

    f.sim.setSilent(false);
    hub->set_time();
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
        hub->set_time();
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
    const QList<QTimer *> jobs = {hub->pollTimer,    hub->tableReadTimer,  hub->transferTimer,
                                  hub->requestTimer, hub->singleWriteTimer, hub->diDoTimer,
                                  hub->commandTimer, hub->alarmMaskTimer,   hub->scopeSetupTimer};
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

QTEST_MAIN(TestPollCycle)
#include "tst_pollcycle.moc"
