// WriteSequence against the simulated drive, over both links: the steps reach
// the drive in list order across the write, request and command queues, a
// silent drive ends the list at the step it met, and a list that is refused
// sends nothing at all.

#include "monitor/mainwindow1.h"
#include "table/cellmarks.h"
#include "hub/mainwindow.h"
#include "hub/writesequence.h"
#include "support/driveframes.h"
#include "support/hubfixture.h"
#include "support/recordingseam.h"

#include <QSignalSpy>
#include <QtTest>

// Drives a WriteSequence built from short text steps and checks it from both ends: the frames the
// simulated drive recorded, and the hub's queues, cell texts and notices. The test functions build
// their own HubFixture, bring the link up, add table rows and then clear the drive's log, so that
// what is counted afterwards starts with the sequence. Signal spies are attached before start(),
// which leaves no step or end unrecorded. Step indexes in the signals count from 0, while the
// notices shown to the user count from 1.
class TestWriteSequence : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data();
    void init();

    void stepsReachTheDriveInListOrder();
    void silentDriveAtStepTwoEndsTheSequence();
    void refusedListSendsNothing_data();
    void refusedListSendsNothing();
    void runningSequenceRefusesASecondStartAndCancelStopsIt();
};

namespace
{

// Three rows with the values "0", "1" and "2".
void addRows(MainWindow *hub)
{
    addRow(hub, "1200", "Uint16", "D", "0");
    addRow(hub, "1201", "Uint16", "D", "1");
    // The one hexadecimal row: "G" is refused here, and a written "3" shows as "0003". An unpadded
    // "2" therefore means the cell was never rewritten.
    addRow(hub, "1202", "Uint16", "H", "2");
}

// Steps in a short text form: "w ADDRESS VALUE", "r CODE [VALUE]",
// "c STEP REG(hex) VALUE [WORDS]".
void addSteps(WriteSequence &seq, const QStringList &steps)
{
    // Write and request values stay text, so that unusable ones such as "abc" reach the sequence
    // unaltered. value(n) gives an empty string for a field left out, as in "r 99", but f[1] must
    // exist. "c 1 1240 7" becomes step 1, register 0x1240, value 7: only the register is parsed as
    // hex. Any first letter other than w or r is taken as a command.
    for (const QString &step : steps) {
        const QStringList f = step.split(' ');
        if (f[0] == "w")
            seq.addWrite(f[1], f.value(2));
        else if (f[0] == "r")
            seq.addRequest(f[1].toInt(), 0, f.value(2));
        else
            seq.addCommand(
                f[1].toInt(), std::uint16_t(f[2].toUInt(nullptr, 16)), f[3].toInt(), f.value(4));
    }
}

// Picks frames by their second field, so "6 1201 0065" matches "1201". Repeats are kept, which
// lets the size serve as a count of tries. A write of two registers is found under its first one
// only.
QStringList writesTo(const DriveSimFixture &sim, const QString &reg)
{
    QStringList out;
    for (const QString &w : driveWrites(sim))
        if (w.section(' ', 1, 1) == reg)
            out << w;
    return out;
}

// The arguments of one finished signal as QSignalSpy stores them. A full run gives (true, -1); a
// run that stops early gives false and a step index.
QList<QVariant> outcome(bool ok, int step)
{
    return { ok, step };
}

} // namespace

// Global data: QtTest runs every test function once per row here, and one with its own data table
// once per pair, so the nine refused lists make 18 runs.
void TestWriteSequence::initTestCase_data()
{
    QTest::addColumn<int>("link");
    QTest::addColumn<QString>("linkError");
    QTest::addColumn<int>("framesPerTry"); // the serial transaction tries three frames
    QTest::newRow("serial") << int(HubLink::Serial) << "Communication timeout!  " << 3;
    QTest::newRow("usb") << int(HubLink::Usb) << "USB Communication error  " << 1;
}

// The counter is static and outlives the fixture, so errors from a silent-drive run would
// otherwise carry over into the next test.
void TestWriteSequence::init()
{
    MainWindow::usbIoErrorCount = 0;
}

void TestWriteSequence::stepsReachTheDriveInListOrder()
{
    HubFixture f({}, 115200, currentLink());
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    addRow(hub, "1100", "Uint16", "D", "0");
    addRow(hub, "1104", "Uint16", "H", "0000");
    addRow(hub, "1106", "Int32", "D", "0");
    f.sim.clearRequests();
    RecordingSeam seam;

    WriteSequence seq(hub);
    // On the wire 1234 is 04d2 and hexadecimal 1F is 001f. The request's -2 is the single word
    // fffe, written to register 1001, while the Int32 -2 takes two words, low word first: fffe
    // ffff.
    addSteps(seq, { "w 1100 1234", "r 7 -2", "w 1106 -2", "c 1 1240 7", "w 1104 1F" });
    QSignalSpy steps(&seq, &WriteSequence::stepFinished);
    QSignalSpy finished(&seq, &WriteSequence::finished);
    QVERIFY(seq.start());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);

    QCOMPARE(finished.first(), outcome(true, -1));
    QCOMPARE(steps.size(), 5);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(steps.at(i), (QList<QVariant> { i, true }));
    // Each step went out once the one before it was acknowledged, so the
    // drive saw the list's order across the three queues.
    QCOMPARE(driveWrites(f.sim),
        (QStringList {
            "6 1100 04d2", "6 1001 fffe", "16 1106 fffe ffff", "6 1240 0007", "6 1104 001f" }));
    QCOMPARE(seam.messageCount(), 0);
    QCOMPARE(hub->valueText("1100"), QStringLiteral("1234"));
    QCOMPARE(hub->valueText("1106"), QStringLiteral("-2"));
    QCOMPARE(hub->valueText("1104"), QStringLiteral("001F"));
    QVERIFY(!seq.isRunning());
    // Leaves time for a stray second finished signal to show up.
    QTest::qWait(100);
    QCOMPARE(finished.size(), 1);
}

void TestWriteSequence::silentDriveAtStepTwoEndsTheSequence()
{
    QFETCH_GLOBAL(QString, linkError);
    QFETCH_GLOBAL(int, framesPerTry);
    HubFixture f({}, 115200, currentLink());
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    addRows(hub);
    f.sim.clearRequests();
    RecordingSeam seam;

    WriteSequence seq(hub);
    addSteps(seq, { "w 1200 100", "w 1201 101", "r 7 5", "w 1202 3" });
    QSignalSpy steps(&seq, &WriteSequence::stepFinished);
    QSignalSpy finished(&seq, &WriteSequence::finished);
    // The drive stops answering once the first step is through.
    connect(&seq, &WriteSequence::stepFinished, &seq, [&f](int index, bool ok) {
        if (index == 0 && ok)
            f.sim.setSilent(true);
    });
    QVERIFY(seq.start());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);

    QCOMPARE(finished.first(), outcome(false, 1));
    QCOMPARE(steps.size(), 2);
    QCOMPARE(steps.at(0), (QList<QVariant> { 0, true }));
    QCOMPARE(steps.at(1), (QList<QVariant> { 1, false }));
    QCOMPARE(seam.messageCount(), 1);
    QCOMPARE(seam.entries[0].text, linkError);
    // The write is tried three times in all, each try costing framesPerTry frames: 9 on serial, 3
    // on USB.
    QCOMPARE(writesTo(f.sim, "1201").size(), 3 * framesPerTry);
    // Nothing after the failed step was queued, let alone sent.
    QVERIFY(writesTo(f.sim, "1001").isEmpty());
    QVERIFY(writesTo(f.sim, "1202").isEmpty());
    QVERIFY(hub->writeQueue->isEmpty());
    QVERIFY(hub->requestQueue->isEmpty());
    QCOMPARE(f.sim.reg(0x1200), quint16(100));
    QCOMPARE(hub->valueText("1200"), QStringLiteral("100"));
    // The step that got no answer may have landed: unknown until read back.
    QVERIFY(cellmarks::isValueUnknown(hub->valueItem("1201")));
    QCOMPARE(hub->valueText("1202"), QStringLiteral("2"));
    QVERIFY(!seq.isRunning());
    f.sim.setSilent(false);
    // Compared with the drive's own register rather than with 101, since the silent drive may or
    // may not have taken the write.
    QTRY_COMPARE_WITH_TIMEOUT(
        hub->valueText("1201"), QString::number(f.sim.reg(0x1201)), 10000);
    // The drive answering again must not revive the ended sequence.
    QCOMPARE(finished.size(), 1);
    QVERIFY(writesTo(f.sim, "1202").isEmpty());
}

void TestWriteSequence::refusedListSendsNothing_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("linkFailures");
    QTest::addColumn<QStringList>("noticeHas");

    QTest::newRow("empty list") << QStringList {} << 0 << QStringList { "nothing to write" };
    // The step itself is valid, so only the failure count can cause the refusal.
    QTest::newRow("link abnormal") << QStringList { "w 1200 5" } << 10
                                   << QStringList { "The current communication is abnormal!" };
    // The faulty step comes last on purpose: a check made step by step while sending would already
    // have written 1200.
    QTest::newRow("unknown address at step 3") << QStringList { "w 1200 5", "r 7 5",
        "w 7777 5" } << 0 << QStringList { "Step 3", "7777", "not in the parameter table" };
    // 70000 is above 65535, the largest Uint16.
    QTest::newRow("out of range at step 2") << QStringList { "w 1200 5", "w 1201 70000" } << 0
                                            << QStringList { "Step 2", "1201", "70000" };
    QTest::newRow("not hex at step 1")
        << QStringList { "w 1202 G", "w 1200 5" } << 0 << QStringList { "Step 1", "1202", "\"G\"" };
    QTest::newRow("request value at step 2") << QStringList { "w 1200 5", "r 7 abc" } << 0
                                             << QStringList { "Step 2", "request 7", "abc" };
    QTest::newRow("unknown request code")
        << QStringList { "w 1200 5", "r 99" } << 0 << QStringList { "Step 2", "99" };
    QTest::newRow("command value at step 3") << QStringList { "w 1200 5", "w 1201 6",
        "c 1 1240 70000" } << 0 << QStringList { "Step 3", "command 1", "70000" };
    QTest::newRow("command words at step 2")
        << QStringList { "w 1200 5", "c 2 0 0 12345" } << 0 << QStringList { "Step 2", "12345" };
}

void TestWriteSequence::refusedListSendsNothing()
{
    QFETCH(QStringList, steps);
    QFETCH(int, linkFailures);
    QFETCH(QStringList, noticeHas);
    HubFixture f({}, 115200, currentLink());
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    addRows(hub);
    // Set by hand after the link is up: the drive would still answer, so silence on the wire comes
    // from the refusal.
    hub->linkFailureCount = linkFailures;
    f.sim.clearRequests();
    RecordingSeam seam;

    WriteSequence seq(hub);
    addSteps(seq, steps);
    QSignalSpy finished(&seq, &WriteSequence::finished);
    QVERIFY(!seq.start());
    QVERIFY(!seq.isRunning());
    QCOMPARE(seam.messageCount(), 1);
    for (const QString &part : noticeHas)
        QVERIFY2(seam.entries[0].text.contains(part), qPrintable(seam.entries[0].text));
    QVERIFY(hub->writeQueue->isEmpty());
    QVERIFY(hub->requestQueue->isEmpty());
    QVERIFY(hub->commandQueue->isEmpty());
    QCOMPARE(hub->valueText("1200"), QStringLiteral("0"));
    QCOMPARE(hub->valueText("1201"), QStringLiteral("1"));
    QCOMPARE(hub->valueText("1202"), QStringLiteral("2"));
    // The failed lookup must not leave the address behind as a new key, as Qt's non-const
    // operator[] would.
    QVERIFY(!hub->addrToModel.contains("7777") && !hub->addrToRow.contains("7777"));
    // Empty queues alone would not reveal a frame already taken out and on its way, hence the wait
    // before counting.
    QTest::qWait(100);
    QCOMPARE(f.sim.requestCount(), 0);
    QVERIFY(finished.isEmpty());
}

void TestWriteSequence::runningSequenceRefusesASecondStartAndCancelStopsIt()
{
    HubFixture f({}, 115200, currentLink());
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    addRows(hub);
    f.sim.clearRequests();
    RecordingSeam seam;

    WriteSequence seq(hub);
    addSteps(seq, { "w 1200 100", "w 1201 101", "w 1202 3" });
    QSignalSpy finished(&seq, &WriteSequence::finished);
    QVERIFY(seq.start());
    QVERIFY(seq.isRunning());
    QVERIFY(!seq.start());
    QCOMPARE(seam.messageCount(), 1);
    QVERIFY2(seam.entries[0].text.contains("still going"), qPrintable(seam.entries[0].text));

    // Cancelled while the first step is out (or just through): that step
    // finishes, nothing after it is queued.
    seq.cancel();
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
    // Step 0 was completed, so the index reported is 1, the first step that did not run.
    QCOMPARE(finished.first(), outcome(false, 1));
    QCOMPARE(driveWrites(f.sim), QStringList { "6 1200 0064" });
    QCOMPARE(hub->valueText("1201"), QStringLiteral("1"));
    QCOMPARE(hub->valueText("1202"), QStringLiteral("2"));
    QVERIFY(hub->writeQueue->isEmpty());

    // Once finished, the same list may start again and runs to its end.
    QVERIFY(seq.start());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 20000);
    QCOMPARE(finished.at(1), outcome(true, -1));
    // One frame only, because the cancelled run never got this far.
    QCOMPARE(writesTo(f.sim, "1202"), QStringList { "6 1202 0003" });
    QCOMPARE(hub->valueText("1202"), QStringLiteral("0003"));
    // Still the one notice from the refused second start: neither the cancel nor the rerun added
    // another.
    QCOMPARE(seam.messageCount(), 1);
}

// Supplies main() with the Qt application object. The moc include has to follow because the
// Q_OBJECT class is declared in this source file, not in a header.
QTEST_MAIN(TestWriteSequence)
#include "tst_writesequence.moc"
