// The command job, the DI/DO function write job with its queue and the
// alarm-mask read against the simulated drive, over both links.

#include "monitor/mainwindow1.h"
#include "jobs/didoqueue.h"
#include "hub/mainwindow.h"
#include "support/driveframes.h"
#include "support/hubfixture.h"
#include "support/recordingseam.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace
{


} // namespace

// Drives three of the hub's jobs against a simulated drive and compares the frames that reach it,
// the hub's signals and the message boxes. A test typically starts the link through a HubFixture,
// sets registers, clears the request log, then queues work and spins the event loop until the
// job's timer stops. The log has to be cleared after the setup, because the frame lists are
// compared whole. A RecordingSeam collects the message boxes, so a run without errors must leave
// it empty. Refusals are checked by a return of 0, an empty queue and an idle timer.
class TestCommandJobs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data();

    void commandSteps_data();
    void commandSteps();
    void commandsQueueInOrder();
    void refusedCommands();
    void calibrationGiveUpEndsTheDownload();

    void diDoWritesFlaggedChannels_data();
    void diDoWritesFlaggedChannels();
    void diDoEntriesQueueInOrder();
    void diDoGiveUpKeepsTheFailedChannel();
    void diDoRefusesBadLists_data();
    void diDoRefusesBadLists();

    void alarmMasksRead();
    void alarmMaskGiveUpLeavesThePoll();
};

// Global data: each test runs once per row here, multiplied by its own rows, so the six
// commandSteps rows make twelve runs. Tests that never fetch a global column themselves are
// repeated too.
void TestCommandJobs::initTestCase_data()
{
    QTest::addColumn<int>("link");
    // The box text expected when a job gives up. It differs per link, so the give-up tests fetch
    // it instead of holding a literal.
    QTest::addColumn<QString>("linkError");
    QTest::newRow("serial") << int(HubLink::Serial) << "Communication timeout!  ";
    QTest::newRow("usb") << int(HubLink::Usb) << "USB Communication error  ";
}

// In the frame column the first number is the Modbus function: 6 writes one register, 16 writes
// several, 3 reads. Register and data follow in hex, and "x1" is the number of registers read.
void TestCommandJobs::commandSteps_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("reg");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<int>("linkJobCode");
    QTest::newRow("1 alarm mask") << 1 << 0x122D << 0x00F0 << ""
                                  << "6 122d 00f0" << 8;
    QTest::newRow("2 command words") << 2 << 0 << 0 << "12345678"
                                     << "16 100b 1234 5678" << 0;
    // The digits are sent by value, so lower-case input is accepted: "abcd00ef" becomes the two
    // words abcd and 00ef.
    QTest::newRow("2 lower-case words") << 2 << 0 << 0 << "abcd00ef"
                                        << "16 100b abcd 00ef" << 0;
    QTest::newRow("3 control source 0") << 3 << 0 << 0 << ""
                                        << "6 1000 0000" << 0;
    // The step supplies the value itself: reg and value are passed as 0, yet 10 goes out as 000a
    // to register 1000.
    QTest::newRow("4 control source 10") << 4 << 0 << 0 << ""
                                         << "6 1000 000a" << 8;
    QTest::newRow("5 calibration read") << 5 << 0 << 0 << ""
                                        << "3 1296 x1" << 37;
}

void TestCommandJobs::commandSteps()
{
    QFETCH(int, step);
    QFETCH(int, reg);
    QFETCH(int, value);
    QFETCH(QString, words);
    QFETCH(QString, frame);
    QFETCH(int, linkJobCode);
    HubFixture f({}, 115200, currentLink());
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    // Only step 5 reads this register. The value is chosen so that the signal's text shows the
    // zero padding and upper case: 0x00A5 arrives as "00A5".
    f.sim.setReg(0x1296, 0x00A5);
    f.sim.clearRequests();
    RecordingSeam seam;
    QSignalSpy calibration(hub, &MainWindow::calibrationRead);

    // A positive return is the id of the queued entry; 0 would mean refused.
    QVERIFY(hub->enqueueCommand(step, std::uint16_t(reg), value, words) > 0);
    // Checked before the event loop runs: with an idle queue the entry becomes the current one
    // inside enqueueCommand, not at the first tick.
    QCOMPARE(hub->commandStep, step);
    QCOMPARE(hub->commandRetryCount, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!hub->commandTimer->isActive(), 20000);
    QVERIFY(hub->commandQueue->isEmpty());
    // Exactly one frame is allowed, so this also proves that an answered command is not sent
    // twice.
    QCOMPARE(driveFramesBesidesPoll(f.sim), QStringList { frame });
    QCOMPARE(seam.messageCount(), 0);
    QCOMPARE(hub->linkJobCode, linkJobCode);
    if (step == 5)
        QCOMPARE(calibration, (QList<QList<QVariant>> { { QStringLiteral("00A5") } }));
    else
        QCOMPARE(calibration.size(), 0);
    // Reads back the first word only, e.g. 0x1234 for "12345678". The second word is covered by
    // the frame comparison above.
    if (step == 2)
        QCOMPARE(f.sim.reg(0x100B), quint16(words.left(4).toUInt(nullptr, 16)));
}

void TestCommandJobs::commandsQueueInOrder()
{
    HubFixture f({}, 115200, currentLink());
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    f.sim.clearRequests();
    RecordingSeam seam;
    // As the alarm window's boxes write their masks, faster than a tick.
    for (int i = 0; i < 3; ++i)
        hub->enqueueCommand(1, std::uint16_t(0x122C + i), 0x0100 + i);
    hub->enqueueCommand(2, 0, 0, QStringLiteral("00010002"));
    // Still the first entry's register after four calls: later entries wait in the queue and do
    // not overwrite the fields of the running one.
    QCOMPARE(hub->commandRegister, std::uint16_t(0x122C));
    QTRY_VERIFY_WITH_TIMEOUT(hub->commandQueue->isEmpty(), 20000);
    // Registers and values both count up from the loop index, so a swapped, lost or overwritten
    // entry would show in this list.
    QCOMPARE(driveWrites(f.sim),
        (QStringList { "6 122c 0100", "6 122d 0101", "6 122e 0102", "16 100b 0001 0002" }));
    QVERIFY(!hub->commandTimer->isActive());
    // A run with nothing queued sends nothing.
    f.sim.clearRequests();
    hub->set_time8();
    QCOMPARE(f.sim.requestCount(), 0);
    QCOMPARE(seam.messageCount(), 0);
}

// The link is not started here, so the refusals cannot depend on a drive that answers. The three
// calls cover seven digits instead of eight, a character that is not hex, and 70000, which exceeds
// the 65535 a register can hold.
void TestCommandJobs::refusedCommands()
{
    HubFixture f({}, 115200, currentLink());
    MainWindow *hub = f.hub();
    RecordingSeam seam;
    QCOMPARE(hub->enqueueCommand(2, 0, 0, QStringLiteral("1234567")), 0);
    QCOMPARE(hub->enqueueCommand(2, 0, 0, QStringLiteral("1234567G")), 0);
    QCOMPARE(hub->enqueueCommand(1, 0x122C, 70000), 0);
    QCOMPARE(seam.ofKind(RecordingSeam::Kind::Warning).size(), 3);
    QCOMPARE(seam.entries[0].text,
        QStringLiteral("Command words \"1234567\" are not eight hexadecimal digits. "
                       "Nothing was sent to the drive."));
    QVERIFY(hub->commandQueue->isEmpty());
    QVERIFY(!hub->commandTimer->isActive());
}

// Puts the hub in the state of a download waiting for its calibration value, then keeps the drive
// silent. The give-up must clear downloadingTable, or the download would count as running for
// good.
void TestCommandJobs::calibrationGiveUpEndsTheDownload()
{
    QFETCH_GLOBAL(QString, linkError);
    HubFixture f({}, 115200, currentLink());
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    f.sim.setSilent(true);
    f.sim.clearRequests();
    RecordingSeam seam;
    QSignalSpy calibration(hub, &MainWindow::calibrationRead);
    QSignalSpy finished(hub->commandQueue, &JobQueue::finished);
    hub->downloadingTable = true;
    // The same 20 ms tick that a real download sets for its commands.
    hub->commandTimer->setInterval(20);

    hub->enqueueCommand(5);
    QTRY_VERIFY_WITH_TIMEOUT(!hub->commandTimer->isActive(), 20000);
    QCOMPARE(seam.messageCount(), 1);
    QCOMPARE(seam.entries[0].title, QStringLiteral("error"));
    QCOMPARE(seam.entries[0].text, linkError);
    QVERIFY(!hub->downloadingTable);
    QVERIFY(hub->pollTimer->isActive());
    QCOMPARE(hub->commandRetryCount, 4);
    QCOMPARE(calibration.size(), 0);
    QCOMPARE(finished.size(), 1);
    // The third argument of finished is the success flag; the entry ends as failed and does not
    // vanish silently.
    QCOMPARE(finished.first().at(2).toBool(), false);
    const int reads = driveFramesBesidesPoll(f.sim).count(QStringLiteral("3 1296 x1"));
    // Four tries on both links. On the serial link each try works out at three frames, so 4 x 3 =
    // 12; on USB it is one frame per try.
    QCOMPARE(reads, currentLink() == HubLink::Serial ? 12 : 4);
}

// Kind 1 is the inputs with ten flags and 40 hex digits, kind 2 the outputs with six flags and 24
// digits. Each channel takes one flag and four digits. With flags "1010000000" channels 0 and 2 go
// to 1230 and 1232, while 0022 and 0044 are skipped.
void TestCommandJobs::diDoWritesFlaggedChannels_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QStringList>("frames");
    QTest::addColumn<int>("replyKind");
    QTest::newRow("DI 1010") << 1 << "1010000000"
                             << "0011002200330044" + QString(24, '0')
                             << QStringList { "6 1230 0011", "6 1232 0033" } << 5;
    QTest::newRow("DO 01") << 2 << "010000"
                           << "0000abcd" + QString(16, '0') << QStringList { "6 123b abcd" } << 7;
    // With no channel flagged nothing is written, but the job must still finish and report
    // success.
    QTest::newRow("DO all left out") << 2 << "000000" << QString(24, '0') << QStringList {} << 7;
}

void TestCommandJobs::diDoWritesFlaggedChannels()
{
    QFETCH(int, kind);
    QFETCH(QString, flags);
    QFETCH(QString, values);
    QFETCH(QStringList, frames);
    QFETCH(int, replyKind);
    HubFixture f({}, 115200, currentLink());
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    // Covers the inputs from 0x1230 and the outputs from 0x123A with a value no row writes, so a
    // stray write to a channel left out is noticed.
    for (int r = 0x1230; r < 0x1244; ++r)
        f.sim.setReg(quint16(r), 0x7777);
    f.sim.clearRequests();
    RecordingSeam seam;
    // The trailing underscore is needed because Qt defines "signals" as a macro.
    QSignalSpy signals_(hub, &MainWindow::emitSignals);
    QSignalSpy finished(hub->diDoQueue, &DiDoQueue::finished);

    const int id = hub->enqueueDiDo(kind, values, flags);
    QVERIFY(id > 0);
    QTRY_VERIFY_WITH_TIMEOUT(!hub->diDoTimer->isActive(), 20000);
    QCOMPARE(driveWrites(f.sim), frames);
    QCOMPARE(signals_, (QList<QList<QVariant>> { { QStringLiteral("00000"), replyKind } }));
    // On success the last argument equals the number of channels, skipped ones included: 10 for
    // inputs, 6 for outputs.
    QCOMPARE(finished, (QList<QList<QVariant>> { { id, kind, true, int(flags.size()) } }));
    QCOMPARE(seam.messageCount(), 0);
    // Channels left out keep their functions; the job's fields are clear.
    const quint16 first = kind == 1 ? 0x1230 : 0x123A;
    for (int i = 0; i < flags.size(); ++i)
        if (flags.at(i) != QLatin1Char('1'))
            QCOMPARE(f.sim.reg(quint16(first + i)), quint16(0x7777));
    // Kind 0 means no job is loaded.
    QCOMPARE(hub->diDoKind, 0);
    QVERIFY(hub->diDoQueue->isEmpty());
}

// Mixes inputs, outputs and inputs again, so the order of the writes shows that entries are not
// grouped by kind. The third list flags only channel 9, which lands on 0x1230 + 9 = 0x1239.
void TestCommandJobs::diDoEntriesQueueInOrder()
{
    HubFixture f({}, 115200, currentLink());
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    f.sim.clearRequests();
    RecordingSeam seam;
    QSignalSpy signals_(hub, &MainWindow::emitSignals);

    // Pressed back to back: the second list waits; it never replaces the
    // channels of the first that are not written yet.
    const int first = hub->enqueueDiDo(1, "000100020003" + QString(28, '0'), "1110000000");
    const int second = hub->enqueueDiDo(2, "0004" + QString(16, '0') + "0005", "100001");
    const int third = hub->enqueueDiDo(1, QString(36, '0') + "0006", "0000000001");
    QVERIFY(first > 0 && second > first && third > second);
    // The running entry stays in the queue until it is done, so it counts here.
    QCOMPARE(hub->diDoQueue->size(), 3);
    // The running job's value list must still be the first one after two more calls.
    QCOMPARE(hub->diDoAddresses.left(12), QStringLiteral("000100020003"));
    QTRY_VERIFY_WITH_TIMEOUT(!hub->diDoTimer->isActive(), 20000);
    QCOMPARE(driveWrites(f.sim),
        (QStringList { "6 1230 0001", "6 1231 0002", "6 1232 0003", "6 123a 0004", "6 123f 0005",
            "6 1239 0006" }));
    QCOMPARE(signals_.size(), 3);
    // Each entry reports for itself, with 5 for inputs and 7 for outputs.
    QCOMPARE(signals_.at(0).at(1).toInt(), 5);
    QCOMPARE(signals_.at(1).at(1).toInt(), 7);
    QCOMPARE(signals_.at(2).at(1).toInt(), 5);
    QCOMPARE(seam.messageCount(), 0);
}

// Channel 2 of the inputs is register 0x1232. Its own value is not asserted, since the drive does
// take the write and only the reply is lost.
void TestCommandJobs::diDoGiveUpKeepsTheFailedChannel()
{
    QFETCH_GLOBAL(QString, linkError);
    drivesim::DriveOptions options;
    // Served, never confirmed: the job gives up on that channel.
    options.faults.lostReplyRegister = 0x1232;
    HubFixture f(options, 115200, currentLink());
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    // The poll restarts at the give-up; no automatic table read after the
    // quiet time may stop it again.
    hub->housekeepingTimer->stop();
    RecordingSeam seam;
    QSignalSpy signals_(hub, &MainWindow::emitSignals);
    QSignalSpy finished(hub->diDoQueue, &DiDoQueue::finished);
    const int failing = hub->enqueueDiDo(1, "000100020003" + QString(28, '0'), "1110000000");
    const int behind = hub->enqueueDiDo(2, "0009" + QString(20, '0'), "100000");
    QTRY_VERIFY_WITH_TIMEOUT(!hub->diDoTimer->isActive(), 20000);
    // The link error once; channel 2 and the ones after it were not written.
    QCOMPARE(seam.messageCount(), 1);
    QCOMPARE(seam.entries[0].text, linkError);
    QCOMPARE(f.sim.reg(0x1230), quint16(1));
    QCOMPARE(f.sim.reg(0x1231), quint16(2));
    QVERIFY(hub->pollTimer->isActive());
    // The entry behind it still got its own tries.
    QCOMPARE(f.sim.reg(0x123A), quint16(9));
    // For a failed entry the last argument is the index of the channel it stopped at, here 2; for
    // the completed outputs it is the full count of 6.
    QCOMPARE(
        finished, (QList<QList<QVariant>> { { failing, 1, false, 2 }, { behind, 2, true, 6 } }));
    // Only the outputs reported success (the poll, running again, reports
    // its own kinds).
    QList<int> results;
    for (const QList<QVariant> &s : signals_)
        if (s.at(1).toInt() == 5 || s.at(1).toInt() == 7)
            results << s.at(1).toInt();
    QCOMPARE(results, QList<int> { 7 });
}

// Each row breaks one rule and keeps the rest valid, so the reason text can be compared exactly.
void TestCommandJobs::diDoRefusesBadLists_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("reason");
    QTest::newRow("kind 3") << 3 << QString(24, '0') << "100000"
                            << "3 is neither the inputs (1) nor the outputs (2)";
    QTest::newRow("short flags") << 1 << QString(40, '0') << "10"
                                 << "the channel flags \"10\" are not 10 flags";
    QTest::newRow("flag x") << 2 << QString(24, '0') << "x00000"
                            << "the channel flags \"x00000\" hold more than \"0\" and \"1\"";
    QTest::newRow("not hex") << 2 << "00g1" + QString(20, '0') << "100000"
                             << "channel 0: \"00g1\" is not four hex digits";
}

// Works on a bare window without a fixture or drive. The seam is created first, so a box raised
// while the window is built would be counted as well.
void TestCommandJobs::diDoRefusesBadLists()
{
    QFETCH(int, kind);
    QFETCH(QString, values);
    QFETCH(QString, flags);
    QFETCH(QString, reason);
    RecordingSeam seam;
    MainWindow1 monitor(nullptr, QString());
    MainWindow *hub = monitor.paraTableWindow;
    QCOMPARE(hub->enqueueDiDo(kind, values, flags), 0);
    QVERIFY(hub->diDoQueue->isEmpty());
    QVERIFY(!hub->diDoTimer->isActive());
    QCOMPARE(seam.messageCount(), 1);
    QCOMPARE(seam.last()->text,
        QStringLiteral("DI/DO configuration: %1. Nothing was sent to the drive.").arg(reason));
}

void TestCommandJobs::alarmMasksRead()
{
    HubFixture f({}, 115200, currentLink());
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    f.sim.setReg(0x122C, 0x00AB);
    f.sim.setReg(0x122D, 0x1234);
    f.sim.setReg(0x122E, 0xFFFF);
    f.sim.clearRequests();
    RecordingSeam seam;
    // A Refresh asked for while the read is reported is cancelled.
    QList<int> kinds;
    // The handler restarts the read from inside the signal, as a Refresh would. The job has to set
    // its final mode and stop the timer after emitting, or this restart would survive and cause a
    // second read.
    connect(hub, &MainWindow::emitSignals, hub, [hub, &kinds](const QString &text, int kind) {
        kinds << kind;
        QCOMPARE(text, QStringLiteral("00000000"));
        hub->alarmMaskMode = 1;
        hub->alarmMaskRetryCount = 0;
        hub->alarmMaskTimer->start();
    });

    // Starting a read means setting the interval, mode 1 and a zero retry count before the timer
    // starts; the same three fields are set by hand in the give-up test.
    hub->alarmMaskTimer->setInterval(hub->serialTimeouts[1]);
    hub->alarmMaskMode = 1;
    hub->alarmMaskRetryCount = 0;
    hub->alarmMaskTimer->start();
    QTRY_VERIFY_WITH_TIMEOUT(hub->alarmMaskMode == 2, 20000);
    // Three more intervals give a restarted timer time to fire, which would add a second entry to
    // kinds and a second frame.
    QTest::qWait(3 * hub->alarmMaskTimer->interval());
    QVERIFY(!hub->alarmMaskTimer->isActive());
    QCOMPARE(kinds, QList<int> { 3 });
    // The three masks are neighbours and are fetched by one request.
    QCOMPARE(driveFramesBesidesPoll(f.sim), QStringList { "3 122c x3" });
    QCOMPARE(hub->valueText(QStringLiteral("122C")), QStringLiteral("00AB"));
    QCOMPARE(hub->valueText(QStringLiteral("122D")), QStringLiteral("1234"));
    QCOMPARE(hub->valueText(QStringLiteral("122E")), QStringLiteral("FFFF"));
    // The mask is unsigned: FFFF reads as 65535, not -1.
    QCOMPARE(hub->parameterValue(QStringLiteral("122E")), std::optional<double>(65535));
    QCOMPARE(seam.messageCount(), 0);
}

// Unlike the command and DI/DO jobs, which leave the poll running after a give-up, this one leaves
// it stopped. The mode also stays at 1 and no signal is emitted, so a failed read is not reported
// as a result.
void TestCommandJobs::alarmMaskGiveUpLeavesThePoll()
{
    QFETCH_GLOBAL(QString, linkError);
    HubFixture f({}, 115200, currentLink());
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    f.sim.setSilent(true);
    f.sim.clearRequests();
    RecordingSeam seam;
    QSignalSpy signals_(hub, &MainWindow::emitSignals);
    hub->alarmMaskTimer->setInterval(10);
    hub->alarmMaskMode = 1;
    hub->alarmMaskRetryCount = 0;
    hub->alarmMaskTimer->start();
    QTRY_VERIFY_WITH_TIMEOUT(!hub->alarmMaskTimer->isActive(), 20000);
    QCOMPARE(seam.messageCount(), 1);
    QCOMPARE(seam.entries[0].text, linkError);
    QVERIFY(!hub->pollTimer->isActive());
    QCOMPARE(hub->alarmMaskMode, 1);
    QCOMPARE(signals_.size(), 0);
    const int reads = driveFramesBesidesPoll(f.sim).size();
    // Ten tries here, against four for a command. The serial link again shows three frames per
    // try, so 30.
    QCOMPARE(reads, currentLink() == HubLink::Serial ? 30 : 10);
}

// Supplies main() with the application object the windows need. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestCommandJobs)
#include "tst_commandjobs.moc"
