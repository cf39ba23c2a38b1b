// The request job against the simulated drive, over both links: what each
// request code sends, refused values, and the order and tries of queued
// requests.

#include "app/informationdialog.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "support/driveframes.h"
#include "support/hubfixture.h"
#include "support/recordingseam.h"
#include "wizard/wizardplaceholders.h"

#include "ui_mainwindow1.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace
{

// Waits on both the queue and its timer, so a test goes on only when no request is waiting and no
// further tick is due.
bool drained(MainWindow *hub)
{
    return hub->requestQueue->isEmpty() && !hub->requestTimer->isActive();
}

} // namespace

class TestRequestJobs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data();

    void requestFrames_data();
    void requestFrames();
    void badValuesAreRefused();
    void eachQueuedRequestGetsItsOwnTries();
    void runWithNothingQueuedSendsNothing();
    void linkLossKeepsOnlyTheDisable();
};

void TestRequestJobs::initTestCase_data()
{
    // Global data: Qt runs each test of this class once per row here, so also once per row of
    // requestFrames_data, which makes 2 x 11 runs of requestFrames.
    QTest::addColumn<int>("link");
    QTest::addColumn<QString>("linkError");
    QTest::addColumn<int>("framesPerTry"); // the serial transaction tries three frames
    // The blanks at the end of both texts count, as the notice is compared as a whole string.
    QTest::newRow("serial") << int(HubLink::Serial) << "Communication timeout!  " << 3;
    QTest::newRow("usb") << int(HubLink::Usb) << "USB Communication error  " << 1;
}

void TestRequestJobs::requestFrames_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("value");
    // A frame is written as the function in decimal, then the register and its words in hex.
    // Function 6 writes one register, function 16 several.
    QTest::addColumn<QString>("frame");
    QTest::addColumn<int>("usbReadTimeout");
    QTest::newRow("2 EEPROM save") << 2 << ""
                                   << "6 1297 0001" << 8000;
    QTest::newRow("3 fault reset") << 3 << ""
                                   << "6 1024 0004" << 80;
    QTest::newRow("4 software disable") << 4 << ""
                                        << "6 1000 0001" << 80;
    QTest::newRow("5 software enable") << 5 << ""
                                       << "6 1000 000a" << 80;
    QTest::newRow("6 operating mode") << 6 << "18"
                                      << "6 100a 0012" << 80;
    // The 16-bit current takes its value as an unsigned pattern or as a signed number: 65535 goes
    // out as ffff and -2 as fffe.
    QTest::newRow("7 current -1") << 7 << "65535"
                                  << "6 1001 ffff" << 80;
    QTest::newRow("7 current as signed") << 7 << "-2"
                                         << "6 1001 fffe" << 80;
    QTest::newRow("8 speed -2") << 8 << "-2"
                                << "16 1002 fffe ffff" << 80;
    // 32-bit values go out low word first, in one frame: 100000 is 0x186A0, so 86a0 goes to 1008
    // and 0001 to 1009.
    QTest::newRow("9 position 100000") << 9 << "100000"
                                       << "16 1008 86a0 0001" << 80;
    QTest::newRow("10 clear 1297") << 10 << ""
                                   << "6 1297 0000" << 80;
    QTest::newRow("11 DI filter time") << 11 << "25"
                                       << "6 122f 0019" << 80;
}

void TestRequestJobs::requestFrames()
{
    QFETCH(int, code);
    QFETCH(QString, value);
    QFETCH(QString, frame);
    QFETCH(int, usbReadTimeout);
    HubFixture f({}, 115200, currentLink());
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    // Starts above zero so that the 0 checked at the end can only come from the served request.
    hub->linkFailureCount = 5;
    f.sim.clearRequests();
    RecordingSeam seam;
    QSignalSpy finished(hub->requestQueue, &JobQueue::finished);

    const int id = hub->enqueueRequest(code, 0, value);
    QVERIFY(id > 0);
    // The code stands in requestCode as soon as enqueueRequest returns, before the event loop has
    // run.
    QCOMPARE(hub->requestCode, code);
    QTRY_VERIFY_WITH_TIMEOUT(drained(hub), 20000);
    QCOMPARE(driveWrites(f.sim), QStringList { frame });
    // Counts whatever the drive received, reads included, so a second try or an extra read would
    // fail here even if the write itself were right.
    QCOMPARE(f.sim.requestCount(), 1);
    QCOMPARE(seam.messageCount(), 0);
    QCOMPARE(finished.size(), 1);
    // The signal carries the id that enqueueRequest returned, the request code and whether the
    // drive took it.
    QCOMPARE(finished.first(), (QList<QVariant> { id, code, true }));
    if (currentLink() == HubLink::Usb)
        QCOMPARE(f.usb.lastReadTimeout, usbReadTimeout);
    // A served request leaves the mailbox empty.
    QCOMPARE(hub->requestCode, 0);
    QCOMPARE(hub->requestRetryCount, 0);
    QCOMPARE(hub->linkFailureCount, 0);
    // Code 10 writes to register 1297 as well, but with 0, and that must not count as a save.
    QCOMPARE(f.sim.eepromSaves(), code == 2 ? 1 : 0);
}

void TestRequestJobs::badValuesAreRefused()
{
    HubFixture f({}, 115200, currentLink());
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    RecordingSeam seam;
    // Three ways to be refused: 70000 does not fit 16 bits, "12a" is no decimal number, and an
    // empty text gives no value. Each returns 0, which is never the id of a queued request.
    QCOMPARE(hub->enqueueRequest(7, 0, QStringLiteral("70000")), 0);
    QCOMPARE(hub->enqueueRequest(8, 0, QStringLiteral("12a")), 0);
    QCOMPARE(hub->enqueueRequest(9, 0, QString()), 0);
    QCOMPARE(seam.ofKind(RecordingSeam::Kind::Warning).size(), 3);
    QCOMPARE(seam.entries[1].text,
        QStringLiteral("Register 1002: \"12a\" is not a value it takes. Nothing was sent "
                       "to the drive."));
    QVERIFY(hub->requestQueue->isEmpty());
    QVERIFY(!hub->requestTimer->isActive());
}

void TestRequestJobs::eachQueuedRequestGetsItsOwnTries()
{
    QFETCH_GLOBAL(QString, linkError);
    QFETCH_GLOBAL(int, framesPerTry);
    HubFixture f({}, 115200, currentLink());
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    // The silent drive still records the frames it receives, which is how the tries are counted
    // below.
    f.sim.setSilent(true);
    f.sim.clearRequests();
    RecordingSeam seam;
    QSignalSpy finished(hub->requestQueue, &JobQueue::finished);
    // Each give-up starts the poll; stopped again here, as its own notices
    // are not under test.
    int pollStarted = 0;
    connect(hub->requestQueue, &JobQueue::finished, hub, [hub, &pollStarted] {
        pollStarted += hub->pollTimer->isActive();
        hub->pollTimer->stop();
    });

    // Both are queued before the event loop runs again, so the second has to wait until the first
    // has used up its tries.
    hub->enqueueRequest(3);
    hub->enqueueRequest(5);
    QTRY_VERIFY_WITH_TIMEOUT(drained(hub), 20000);
    // Four tries each, the fault reset's first, one link error notice each.
    QStringList expected;
    for (int i = 0; i < 4 * framesPerTry; ++i)
        expected << QStringLiteral("6 1024 0004");
    for (int i = 0; i < 4 * framesPerTry; ++i)
        expected << QStringLiteral("6 1000 000a");
    QCOMPARE(driveWrites(f.sim), expected);
    QCOMPARE(seam.messageCount(), 2);
    QCOMPARE(seam.entries[0].title, QStringLiteral("error"));
    QCOMPARE(seam.entries[0].text, linkError);
    QCOMPARE(seam.entries[1].text, linkError);
    QCOMPARE(pollStarted, 2);
    QCOMPARE(finished.size(), 2);
    QCOMPARE(finished[0].at(2).toBool(), false);
    QCOMPARE(finished[1].at(1).toInt(), 5);
    QCOMPARE(hub->requestCode, 0);

    // The next request starts with its own tries and goes through.
    f.sim.setSilent(false);
    f.sim.clearRequests();
    hub->enqueueRequest(5);
    // Read before the event loop runs again, so this is the count the request starts with and not
    // one that its success has reset.
    QCOMPARE(hub->requestRetryCount, 0);
    seam.clear();
    QTRY_VERIFY_WITH_TIMEOUT(drained(hub), 20000);
    QCOMPARE(driveWrites(f.sim), QStringList { "6 1000 000a" });
    QCOMPARE(seam.messageCount(), 0);
}

void TestRequestJobs::runWithNothingQueuedSendsNothing()
{
    HubFixture f({}, 115200, currentLink());
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    // One request is served first, so that the ticks below meet the state it leaves behind and not
    // a hub that has never sent anything.
    hub->enqueueRequest(3);
    QTRY_VERIFY_WITH_TIMEOUT(drained(hub), 20000);
    f.sim.clearRequests();
    hub->set_time5();
    hub->requestTimer->start();
    // Three intervals give a timer that failed to stop, or that sent the old request again, time
    // to show it.
    QTest::qWait(3 * hub->requestTimer->interval());
    QCOMPARE(f.sim.requestCount(), 0);
    QVERIFY(!hub->requestTimer->isActive());
}

// What was queued when the link is lost never reaches the drive by
// surprise when it answers again, except a software disable, which goes out
// first thing.
void TestRequestJobs::linkLossKeepsOnlyTheDisable()
{
    HubFixture f({}, 115200, currentLink());
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    RecordingSeam seam;
    // Set to 0 so that the 1 read back at the end proves that the disable arrived; the enable
    // would have left 000a there.
    f.sim.setReg(0x1000, 0);
    hub->enqueueRequest(5); // software enable
    hub->enqueueRequest(8, 0, QStringLiteral("1500"));
    hub->enqueueRequest(4); // software disable
    hub->enqueueRequest(3); // fault reset
    // Called directly in place of a real loss. The disable stands third of four, so it is kept for
    // its code and not for its place in the queue.
    hub->handleLinkTimeout(0);
    QCOMPARE(hub->requestQueue->size(), 1);
    QCOMPARE(hub->requestQueue->head().code, 4);
    // The kept request must not be tried against a dead link; it waits until a poll is answered.
    QVERIFY(!hub->requestTimer->isActive());

    f.sim.clearRequests();
    hub->linkFailureCount = 0;
    pollTick(hub); // the drive answers again
    QTRY_VERIFY_WITH_TIMEOUT(drained(hub), 10000);
    // The enable, the speed of 1500 and the fault reset would show up here if they had outlived
    // the loss.
    QCOMPARE(driveWrites(f.sim), QStringList { "6 1000 0001" });
    QCOMPARE(f.sim.reg(0x1000), quint16(1));
}

QTEST_MAIN(TestRequestJobs)
#include "tst_requestjobs.moc"
