/*
 * Links a hub to a simulated drive, puts rows into the table with addRow() and writes to them by
 * address. Each outcome is then checked in up to three places: the registers and frames at the
 * simulator, the text of the cell, and the messages in the seam. Writes are queued and go out from
 * the event loop, so a test has to wait for the queue to drain before it looks at the drive. Most
 * tests first set linkFailureCount to 0, because a high count makes the hub refuse the write.
 */
#include "factory/versionnumberwritemainwindow.h"
#include "monitor/mainwindow1.h"
#include "table/cellmarks.h"
#include "hub/mainwindow.h"
#include "support/hubfixture.h"
#include "support/recordingseam.h"
#include "factory/factoryplaceholders.h"
#include "link/pendingwrite.h"
#include "table/parametercells.h"
#include "wizard/wizardplaceholders.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

// Single-parameter writes from the table to the simulated drive: the row
// conversions byte-exact at the drive, the tries, and the queue that keeps
// every write of a sequence.
class TestSingleWrite : public QObject
{
    Q_OBJECT
private slots:
    void rowWritesAtTheDrive_data();
    void rowWritesAtTheDrive();
    void silentDriveNineFramesThenOneNotice();
    void tenWritesAllArriveInOrder();
    void silentDuringSequenceRestoresCells();
    void refusedValuesSendNothing_data();
    void refusedValuesSendNothing();
    void refusedLinkOrUnknownAddressTouchNothing();
    void directRunWithNothingQueuedSendsNothing();
    void versionWriterGoesThroughTheQueue();
};

namespace {

// Writes from the table start at the wizard window, whose writeParaByAddress() takes the address
// as hex text and the value as the user would type it.
WizardMainWindow *writer(MainWindow *hub)
{
    return hub->wizardWindow;
}

void waitForDrain(MainWindow *hub)
{
    // Keeps the event loop running, which the queue needs in order to send. On a timeout the macro
    // leaves this helper and not the test, so the caller's next checks still run on a queue that
    // is not empty.
    QTRY_VERIFY_WITH_TIMEOUT(hub->writeQueue->isEmpty(), 20000);
}

} // namespace

void TestSingleWrite::rowWritesAtTheDrive_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("value");
    // The Modbus function code: 6 writes a single register, 16 writes several, here the two of a
    // 32-bit value.
    QTest::addColumn<int>("function");
    QTest::addColumn<QList<int>>("registers");   // at the address, and the next for 32-bit
    QTest::addColumn<QString>("cellAfter");

    // Hex cells are filled up to the full width of the type, so A becomes 000A.
    QTest::newRow("Uint16 H A") << "Uint16" << "H" << "A" << 6 << QList<int>{0x000A} << "000A";
    QTest::newRow("Int16 D -1") << "Int16" << "D" << "-1" << 6 << QList<int>{0xFFFF} << "-1";
    // An empty decimal text writes 0 and leaves the cell empty, whereas the empty hex row below
    // shows eight zeros.
    QTest::newRow("Uint16 D empty") << "Uint16" << "D" << "" << 6 << QList<int>{0} << "";
    // Q15 scales by 32768: -0.5 becomes -16384, which is 0xC000 in two's complement.
    QTest::newRow("Q15 D -0.5") << "Q15" << "D" << "-0.5" << 6 << QList<int>{0xC000} << "-0.5";
    QTest::newRow("Uint32 H empty") << "Uint32" << "H" << "" << 16 << QList<int>{0, 0} << "00000000";
    // The low word goes to the row's own address and the high word to the next, so 001A2B3C is
    // sent as 2B3C, then 001A.
    QTest::newRow("Uint32 H 1A2B3C") << "Uint32" << "H" << "1A2B3C" << 16 << QList<int>{0x2B3C, 0x001A} << "001A2B3C";
    // This value does not fit a signed 32-bit integer, so it would be refused or cut if the
    // conversion went through one.
    QTest::newRow("Uint32 H above 7FFFFFFF") << "Uint32" << "H" << "FFFFFFFF" << 16 << QList<int>{0xFFFF, 0xFFFF} << "FFFFFFFF";
    QTest::newRow("Uint32 D 4294967295") << "Uint32" << "D" << "4294967295" << 16 << QList<int>{0xFFFF, 0xFFFF} << "4294967295";
    // 100000 is 1 * 65536 + 34464, so the high word is 0x0001 and the low word 0x86A0.
    QTest::newRow("Int32 100000") << "Int32" << "D" << "100000" << 16 << QList<int>{0x86A0, 0x0001} << "100000";
    QTest::newRow("Int32 -2") << "Int32" << "D" << "-2" << 16 << QList<int>{0xFFFE, 0xFFFF} << "-2";
}

void TestSingleWrite::rowWritesAtTheDrive()
{
    QFETCH(QString, type);
    QFETCH(QString, mark);
    QFETCH(QString, value);
    QFETCH(int, function);
    QFETCH(QList<int>, registers);
    QFETCH(QString, cellAfter);

    HubFixture f;
    QVERIFY2(f.start(), qPrintable(f.errorString()));
    MainWindow *hub = f.hub();
    hub->linkFailureCount = 0;
    // The cell starts with 7777, which is no expected result, so a cell that was left alone is
    // noticed.
    addRow(hub, "1100", type, mark, "7777");
    // Both registers start with a pattern that no row expects, which tells an unwritten register
    // from one written with 0.
    f.sim.setReg(0x1100, 0x5555);
    f.sim.setReg(0x1101, 0x5555);
    // Forgets the frames sent while connecting, so that the count below covers this write alone.
    f.sim.clearRequests();
    RecordingSeam seam;

    writer(hub)->writeParaByAddress("1100", value);
    waitForDrain(hub);
    QCOMPARE(seam.messageCount(), 0);
    QCOMPARE(f.sim.requestCount(), 1);
    // Byte 0 of a frame is the station address and byte 1 the function code. The cast keeps a byte
    // above 127 from turning negative where char is signed.
    QCOMPARE(int(std::uint8_t(f.sim.requests().first().at(1))), function);
    for (int i = 0; i < registers.size(); ++i)
        QCOMPARE(int(f.sim.reg(quint16(0x1100 + i))), registers[i]);
    // A 16-bit write must not touch the register that follows it.
    if (registers.size() == 1)
        QCOMPARE(f.sim.reg(0x1101), quint16(0x5555));
    QCOMPARE(hub->valueText("1100"), cellAfter);
}

void TestSingleWrite::silentDriveNineFramesThenOneNotice()
{
    HubFixture f;
    QVERIFY2(f.start(), qPrintable(f.errorString()));
    MainWindow *hub = f.hub();
    hub->linkFailureCount = 0;
    // The poll has to run here, because it is what fills the cell again once the drive answers at
    // the end.
    hub->pollTimer->start();
    addRow(hub, "1254", "Uint16", "H", "0000");
    f.sim.setSilent(true);
    f.sim.clearRequests();
    RecordingSeam seam;

    writer(hub)->writeParaByAddress("1254", "B");
    // (The curve-test shape that goes to the oscilloscope before the write
    // is checked with the shell in tests/monitor/tst_scopehub.)
    QTRY_COMPARE_WITH_TIMEOUT(seam.messageCount(), 1, 10000);
    QCOMPARE(seam.entries[0].kind, RecordingSeam::Kind::Notice);
    QCOMPARE(seam.entries[0].title, QStringLiteral("error"));
    QCOMPARE(seam.entries[0].text, QStringLiteral("Communication timeout!  "));
    // 3 tries of 3 frames each; the poll's frames are reads, not writes.
    int writes = 0;
    for (const QByteArray &frame : f.sim.requests())
        writes += frame.at(1) == 6;
    QCOMPARE(writes, 9);
    QVERIFY(hub->pollTimer->isActive());
    QVERIFY(!hub->singleWriteTimer->isActive());
    // Silence cannot tell a lost request from a lost reply: the cell shows
    // no value until the drive says what it holds.
    QVERIFY(cellmarks::isValueUnknown(hub->valueItem("1254")));
    // The stored register value is gone along with the text, so nothing that reads the role can
    // take the old value for the drive's.
    QCOMPARE(hub->valueItem("1254")->data(paramcells::RegisterValueRole), QVariant());
    // Leaves time for a second notice, which must not come.
    QTest::qWait(200);
    QCOMPARE(seam.messageCount(), 1);
    f.sim.setSilent(false);
    // The cell gets the drive's own value back, 0000, and not the B that was tried, as the silent
    // drive did not take it over.
    QTRY_COMPARE_WITH_TIMEOUT(hub->valueText("1254"), QStringLiteral("0000"), 10000);
    QVERIFY(hub->valueItem("1254")->toolTip().isEmpty());
}

void TestSingleWrite::tenWritesAllArriveInOrder()
{
    drivesim::DriveOptions options;
    // Lost frames force repeats, so the order and completeness below are tested with retries going
    // on.
    options.faults.dropEvery = 2;
    HubFixture f(options);
    QVERIFY2(f.start(), qPrintable(f.errorString()));
    MainWindow *hub = f.hub();
    hub->linkFailureCount = 0;
    for (int i = 0; i < 10; ++i)
        addRow(hub, QString::number(0x1200 + i, 16).toUpper(), "Uint16", "D", "0");
    QSignalSpy drained(hub->writeQueue, &SingleWriteQueue::drained);
    RecordingSeam seam;
    // The calls follow one another without waiting, so later writes arrive while an earlier one is
    // still open. A single place for the pending write would lose some of them.
    for (int i = 0; i < 10; ++i)
        writer(hub)->writeParaByAddress(QString::number(0x1200 + i, 16).toUpper(), QString::number(100 + i));
    waitForDrain(hub);
    QCOMPARE(seam.messageCount(), 0);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(int(f.sim.reg(quint16(0x1200 + i))), 100 + i);
    // In call order at the drive.
    QList<int> order;
    for (const QByteArray &frame : f.sim.requests()) {
        // The register address is sent high byte first, so the bytes 12 and 05 give 0x1205.
        const int reg = (std::uint8_t(frame.at(2)) << 8) | std::uint8_t(frame.at(3));
        // Repeats of one write are counted once: 1200, 1200, 1201 gives 1200, 1201. Going back to
        // an earlier register would add an eleventh entry and fail the size check.
        if (frame.at(1) == 6 && (order.isEmpty() || order.last() != reg))
            order << reg;
    }
    QCOMPARE(order.size(), 10);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(order[i], 0x1200 + i);
    // The queue may run empty more than once on the way, so the number of signals is left open,
    // but each of them must report success.
    QVERIFY(!drained.isEmpty());
    for (const QList<QVariant> &d : drained)
        QCOMPARE(d.at(0).toBool(), true);
}

void TestSingleWrite::silentDuringSequenceRestoresCells()
{
    HubFixture f;
    QVERIFY2(f.start(), qPrintable(f.errorString()));
    MainWindow *hub = f.hub();
    hub->linkFailureCount = 0;
    for (int i = 0; i < 5; ++i)
        addRow(hub, QString::number(0x1200 + i, 16).toUpper(), "Uint16", "D", QString::number(i));
    f.sim.setSilent(true);
    QSignalSpy drained(hub->writeQueue, &SingleWriteQueue::drained);
    RecordingSeam seam;
    for (int i = 0; i < 5; ++i)
        writer(hub)->writeParaByAddress(QString::number(0x1200 + i, 16).toUpper(), "999");
    waitForDrain(hub);
    // The five writes share one message: the first failure ends the sequence, and the rest are
    // dropped without a notice of their own.
    QCOMPARE(seam.messageCount(), 1);
    // The write that was tried may have landed; those behind it never went.
    QVERIFY(cellmarks::isValueUnknown(hub->valueItem("1200")));
    // Cells 1 to 4 are back at their starting texts, since the drive cannot have received 999 for
    // them.
    for (int i = 1; i < 5; ++i)
        QCOMPARE(hub->valueText(QString::number(0x1200 + i, 16).toUpper()), QString::number(i));
    QCOMPARE(drained.size(), 1);
    QCOMPARE(drained.first().at(0).toBool(), false);
}

void TestSingleWrite::refusedValuesSendNothing_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("value");
    // The rows break one rule each: 70000 is above 65535, -40000 is below -32768, abc and G are no
    // numbers in their radix, 12345 has more than four hex digits, -1 is no unsigned value, and
    // Q15 ends just below 1.
    QTest::newRow("Uint16 70000") << "Uint16" << "D" << "70000";
    QTest::newRow("Int16 -40000") << "Int16" << "D" << "-40000";
    QTest::newRow("Uint16 abc") << "Uint16" << "D" << "abc";
    QTest::newRow("hex G") << "Uint16" << "H" << "G";
    QTest::newRow("hex five digits") << "Uint16" << "H" << "12345";
    QTest::newRow("Int32 abc") << "Int32" << "D" << "abc";
    QTest::newRow("Uint32 -1") << "Uint32" << "D" << "-1";
    QTest::newRow("Q15 out of range") << "Q15" << "D" << "1.5";
}

void TestSingleWrite::refusedValuesSendNothing()
{
    QFETCH(QString, type);
    QFETCH(QString, mark);
    QFETCH(QString, value);
    HubFixture f;
    QVERIFY2(f.start(), qPrintable(f.errorString()));
    MainWindow *hub = f.hub();
    hub->linkFailureCount = 0;
    addRow(hub, "1001", type, mark, "5");
    f.sim.clearRequests();
    RecordingSeam seam;
    writer(hub)->writeParaByAddress("1001", value);
    // Checked without running the event loop, so the refusal must come from within the call
    // itself.
    QCOMPARE(seam.messageCount(), 1);
    QVERIFY2(seam.entries[0].text.contains("1001") && seam.entries[0].text.contains("P1001"),
             qPrintable(seam.entries[0].text));
    QVERIFY(hub->writeQueue->isEmpty());
    QCOMPARE(hub->valueText("1001"), QStringLiteral("5"));
    // Runs the event loop for a while, so that a frame sent by mistake has time to reach the
    // simulator before the count is read.
    QTest::qWait(100);
    QCOMPARE(f.sim.requestCount(), 0);
}

void TestSingleWrite::refusedLinkOrUnknownAddressTouchNothing()
{
    HubFixture f;
    QVERIFY2(f.start(), qPrintable(f.errorString()));
    MainWindow *hub = f.hub();
    addRow(hub, "1001", "Uint16", "D", "5");
    f.sim.clearRequests();
    RecordingSeam seam;
    // Stands for a link that has failed. The write must be refused before it changes the cell or
    // enters the queue.
    hub->linkFailureCount = 10;
    writer(hub)->writeParaByAddress("1001", "6");
    QCOMPARE(seam.messageCount(), 1);
    QCOMPARE(seam.entries[0].text, QStringLiteral("The current communication is abnormal!"));
    QCOMPARE(hub->valueText("1001"), QStringLiteral("5"));
    QVERIFY(hub->writeQueue->isEmpty());

    hub->linkFailureCount = 0;
    writer(hub)->writeParaByAddress("7777", "6");
    QCOMPARE(seam.messageCount(), 2);
    QVERIFY(seam.entries[1].text.contains("7777"));
    // Looking up a missing key with operator[] would insert an empty entry into a Qt map, so an
    // unknown address must leave none behind.
    QVERIFY(!hub->addrToModel.contains("7777") && !hub->addrToRow.contains("7777"));
    QTest::qWait(100);
    QCOMPARE(f.sim.requestCount(), 0);
}

void TestSingleWrite::directRunWithNothingQueuedSendsNothing()
{
    HubFixture f;
    QVERIFY2(f.start(), qPrintable(f.errorString()));
    MainWindow *hub = f.hub();
    hub->linkFailureCount = 0;
    // Goes straight to the queue with an address and a value; no table row is needed for this
    // path.
    hub->requestSingleWrite(0x1024, 4);
    waitForDrain(hub);
    QCOMPARE(f.sim.reg(0x1024), quint16(4));
    f.sim.clearRequests();
    // With the register back at 0, a repeat of the earlier write of 4 would show at once.
    f.sim.setReg(0x1024, 0);
    hub->writeRetryCount = 0;
    // The slot is called by hand. With an empty queue it must not send the last address and value
    // again.
    hub->set_time6();
    QCOMPARE(f.sim.requestCount(), 0);
    QCOMPARE(f.sim.reg(0x1024), quint16(0));
}

// The version-number writer's register writes reach the drive through the
// write queue (16- and 32-bit), also from inside the shell's MDI area.
void TestSingleWrite::versionWriterGoesThroughTheQueue()
{
    HubFixture f;
    QVERIFY2(f.start(), qPrintable(f.errorString()));
    MainWindow *hub = f.hub();
    hub->linkFailureCount = 0;
    // This local name hides the writer() helper above for the rest of the function.
    VersionNumberWriteMainWindow *writer = hub->versionWriteWindow;
    QVERIFY(writer);
    QWidget elsewhere;
    writer->setParent(&elsewhere); // as the shell reparents it
    // The values are hex text, four digits for one register and eight for two; the last argument
    // gives the number of registers. A result above 0 means that the write was accepted.
    QVERIFY(writer->startSingleWrite("133E", "0012", 1) > 0);
    QVERIFY(writer->startSingleWrite("1334", "0001007B", 2) > 0);
    waitForDrain(hub);
    QCOMPARE(f.sim.reg(0x133E), quint16(0x0012));
    QCOMPARE(f.sim.reg(0x1334), quint16(0x007B)); // low word first
    QCOMPARE(f.sim.reg(0x1335), quint16(0x0001));
    // Must happen before the function ends: the destructor of elsewhere deletes its children, and
    // the hub would be left with a dangling versionWriteWindow.
    writer->setParent(hub);
}

QTEST_MAIN(TestSingleWrite)
#include "tst_singlewrite.moc"
