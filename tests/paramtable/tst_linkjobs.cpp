/*
 * Runs parameter writes and full table reads from the hub window to a simulated drive and back. A
 * test brings up the link, queues writes with writeParaByAddress() or starts a read with
 * recTableModle(), and waits in the event loop until writeQueue is empty or readingTable is false.
 * It then compares the drive's registers and received frames with the table cells and with the
 * notices caught by RecordingSeam. Windows and drive are local to each test through HubFixture,
 * while the USB error count is static and has to be reset between tests.
 */
#include "monitor/mainwindow1.h"
#include "table/cellmarks.h"
#include "paramtable/initreadtablewindow.h"
#include "hub/mainwindow.h"
#include "table/parametercells.h"
#include "table/rowwrite.h"
#include "support/hubfixture.h"
#include "support/recordingseam.h"
#include "wizard/wizardplaceholders.h"

#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

// The drive jobs over both links against the same simulated drive: on the
// serial line through its pty, over USB through the fake bus that serves
// its registers. Every test runs once per link.
class TestLinkJobs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data();
    void init();

    void rowWritesReachTheDrive_data();
    void rowWritesReachTheDrive();
    void writesArriveInOrderDespiteLostReplies();
    void silentDriveRestoresTheCellsWithOneNotice();
    void linkLostEndsQueuedWrites();

    void fullTableReadStoresTheDrivesValues();
    void tableReadSurvivesLostReplies();
    void silentDriveEndsTheTableRead();
};

namespace {

// Loads the register file before the link starts, so the drive holds its values from the first
// request on. The path is relative to the working directory; if loading fails, the reason is
// logged, the link is not started and the caller's QVERIFY ends the test.
bool startWithShippedValues(HubFixture &f)
{
    const QString registers = QDir::currentPath() + "/file/QM37H25_English.registers";
    std::string error;
    if (!f.sim.drive().loadRegisters(registers.toStdString(), &error)) {
        qWarning() << QString::fromStdString(error);
        return false;
    }
    return startLink(f);
}

// Frames of one function code that reached the drive.
int framesOf(HubFixture &f, int function)
{
    int n = 0;
    // Byte 1 of a frame is the function code. It is cast to unsigned because a plain char may be
    // signed, which would make codes from 0x80 up compare as negative.
    for (const QByteArray &frame : f.sim.requests())
        n += std::uint8_t(frame.at(1)) == function;
    return n;
}

// The first row whose value cell does not hold the drive's register value
// (low word first for 32-bit rows), or an empty text.
QString firstMismatch(MainWindow *hub, DriveSimFixture &sim)
{
    // Walks the rows of each group model. For a wide row the register after the row's own supplies
    // the high word: 0x86A0 at the address and 0x0001 behind it give 0x000186A0, which is 100000.
    // A cell that yields no value counts as a mismatch too. With no rows the result is also empty,
    // so a caller must know that the table is filled.
    for (QStandardItemModel *model : hub->groupModels) {
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString address = model->item(row, 0)->text();
            const quint16 reg = quint16(address.toUInt(nullptr, 16));
            const bool wide = isWideType(model->item(row, 4)->text());
            const quint32 expected =
                wide ? (quint32(sim.reg(quint16(reg + 1))) << 16) | sim.reg(reg) : sim.reg(reg);
            const std::optional<quint32> shown = paramcells::rowRegisterValue(model, row);
            if (!shown || *shown != expected)
                return address + " shows " + model->item(row, 2)->text();
        }
    }
    return {};
}

} // namespace

// Global data: Qt Test repeats each test function for both rows, and QFETCH_GLOBAL reads these
// columns inside a test.
void TestLinkJobs::initTestCase_data()
{
    QTest::addColumn<int>("link");
    QTest::addColumn<QString>("linkError");   // the jobs' link-error notice
    QTest::addColumn<int>("framesPerTry");    // the serial transaction tries three frames
    QTest::newRow("serial") << int(HubLink::Serial) << "Communication timeout!  " << 3;
    QTest::newRow("usb") << int(HubLink::Usb) << "USB Communication error  " << 1;
}

void TestLinkJobs::init()
{
    // The counter is static and outlives the windows of a test, so errors from a silent drive
    // would otherwise carry over into the next one.
    MainWindow::usbIoErrorCount = 0;
}

void TestLinkJobs::rowWritesReachTheDrive_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("function");
    QTest::addColumn<QList<int>>("registers");
    // Function 6 writes one register, 16 writes several. Wide values go low word first: -2 is
    // 0xFFFFFFFE and is sent as 0xFFFE, 0xFFFF.
    QTest::newRow("Uint16 D 1234") << "Uint16" << "1234" << 6 << QList<int>{1234};
    QTest::newRow("Int16 D -1") << "Int16" << "-1" << 6 << QList<int>{0xFFFF};
    QTest::newRow("Int32 D -2") << "Int32" << "-2" << 16 << QList<int>{0xFFFE, 0xFFFF};
    QTest::newRow("Uint32 D 100000") << "Uint32" << "100000" << 16 << QList<int>{0x86A0, 0x0001};
}

void TestLinkJobs::rowWritesReachTheDrive()
{
    QFETCH(QString, type);
    QFETCH(QString, value);
    QFETCH(int, function);
    QFETCH(QList<int>, registers);
    HubFixture f({}, 115200, currentLink());
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    addRow(hub, "1100", type, "D", "0");
    // A marker in the neighbouring register: a 16-bit write must leave it alone, while a 32-bit
    // write replaces it with the high word.
    f.sim.setReg(0x1101, 0x5555);
    // Starting the link may have sent frames of its own; dropping them lets the test demand
    // exactly one request for the write.
    f.sim.clearRequests();
    RecordingSeam seam;

    hub->wizardWindow->writeParaByAddress("1100", value);
    QTRY_VERIFY_WITH_TIMEOUT(hub->writeQueue->isEmpty(), 20000);
    QCOMPARE(seam.messageCount(), 0);
    QCOMPARE(f.sim.requestCount(), 1);
    QCOMPARE(framesOf(f, function), 1);
    for (int i = 0; i < registers.size(); ++i)
        QCOMPARE(int(f.sim.reg(quint16(0x1100 + i))), registers[i]);
    if (registers.size() == 1)
        QCOMPARE(f.sim.reg(0x1101), quint16(0x5555));
    QCOMPARE(hub->valueText("1100"), value);
}

void TestLinkJobs::writesArriveInOrderDespiteLostReplies()
{
    drivesim::DriveOptions options;
    // A write whose reply is lost has still reached the drive, so its frame is sent again and the
    // drive sees it twice.
    options.faults.dropEvery = 2;
    HubFixture f(options, 115200, currentLink());
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    for (int i = 0; i < 10; ++i)
        addRow(hub, QString::number(0x1200 + i, 16).toUpper(), "Uint16", "D", "0");
    QSignalSpy drained(hub->writeQueue, &SingleWriteQueue::drained);
    RecordingSeam seam;
    for (int i = 0; i < 10; ++i)
        hub->wizardWindow->writeParaByAddress(QString::number(0x1200 + i, 16).toUpper(),
                                              QString::number(100 + i));
    QTRY_VERIFY_WITH_TIMEOUT(hub->writeQueue->isEmpty(), 20000);
    QCOMPARE(seam.messageCount(), 0);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(int(f.sim.reg(quint16(0x1200 + i))), 100 + i);
    QList<int> order;
    for (const QByteArray &frame : f.sim.requests()) {
        // Bytes 2 and 3 hold the register address, high byte first. Repeats that follow each other
        // are folded into one entry, so 1200, 1200, 1201 becomes 1200, 1201. A repeat arriving
        // after a later write would add an entry and break the count of ten.
        const int reg = (std::uint8_t(frame.at(2)) << 8) | std::uint8_t(frame.at(3));
        if (frame.at(1) == 6 && (order.isEmpty() || order.last() != reg))
            order << reg;
    }
    QCOMPARE(order.size(), 10);
    for (int i = 0; i < 10; ++i)
        QCOMPARE(order[i], 0x1200 + i);
    // The queue may run empty more than once while the writes are made, so the number of signals
    // is left open; what counts is that each reports success.
    QVERIFY(!drained.isEmpty());
    for (const QList<QVariant> &d : drained)
        QCOMPARE(d.at(0).toBool(), true);
}

void TestLinkJobs::silentDriveRestoresTheCellsWithOneNotice()
{
    QFETCH_GLOBAL(QString, linkError);
    QFETCH_GLOBAL(int, framesPerTry);
    HubFixture f({}, 115200, currentLink());
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    for (int i = 0; i < 3; ++i)
        addRow(hub, QString::number(0x1200 + i, 16).toUpper(), "Uint16", "D", QString::number(i));
    // The drive falls silent after the link is up, since startLink() needs its answers. The frames
    // recorded so far are then dropped so that the count below covers the writes alone.
    f.sim.setSilent(true);
    f.sim.clearRequests();
    QSignalSpy drained(hub->writeQueue, &SingleWriteQueue::drained);
    RecordingSeam seam;
    for (int i = 0; i < 3; ++i)
        hub->wizardWindow->writeParaByAddress(QString::number(0x1200 + i, 16).toUpper(), "999");
    QTRY_VERIFY_WITH_TIMEOUT(hub->writeQueue->isEmpty(), 20000);
    // Three writes fail but the user is told once, because the first failure ends the whole
    // sequence.
    QCOMPARE(seam.messageCount(), 1);
    QCOMPARE(seam.entries[0].title, QStringLiteral("error"));
    QCOMPARE(seam.entries[0].text, linkError);
    // Three tries of the first write, then the sequence is given up.
    QCOMPARE(framesOf(f, 6), 3 * framesPerTry);
    // The first may have landed (unknown until read back); the others never
    // went.
    QVERIFY(cellmarks::isValueUnknown(hub->valueItem("1200")));
    // Cells 1201 and 1202 must show 1 and 2 again instead of 999, as their writes were not sent.
    for (int i = 1; i < 3; ++i)
        QCOMPARE(hub->valueText(QString::number(0x1200 + i, 16).toUpper()), QString::number(i));
    QCOMPARE(drained.size(), 1);
    QCOMPARE(drained.first().at(0).toBool(), false);
    // Polling has to resume after the failure, or the hub would not notice the drive coming back.
    QVERIFY(hub->pollTimer->isActive());
}

void TestLinkJobs::linkLostEndsQueuedWrites()
{
    QFETCH_GLOBAL(QString, linkError);
    HubFixture f({}, 115200, currentLink());
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    for (int i = 0; i < 3; ++i)
        addRow(hub, QString::number(0x1200 + i, 16).toUpper(), "Uint16", "D", QString::number(i));
    f.sim.setSilent(true);
    QSignalSpy drained(hub->writeQueue, &SingleWriteQueue::drained);
    RecordingSeam seam;
    for (int i = 0; i < 3; ++i)
        hub->wizardWindow->writeParaByAddress(QString::number(0x1200 + i, 16).toUpper(), "999");
    // Guards the test itself: if the queue were empty already, the loss declared next would have
    // nothing to end.
    QVERIFY(!hub->writeQueue->isEmpty());
    // The link is declared lost while the writes wait for their tries: they
    // end unsent, said so once, and nothing is left to go out later.
    hub->handleLinkTimeout(1);
    QVERIFY(hub->writeQueue->isEmpty());
    // value(0) gives an empty entry when no notice was recorded, so a missing notice fails the
    // comparison instead of reading past the end.
    QCOMPARE(seam.ofKind(RecordingSeam::Kind::Notice).value(0).text, linkError);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(hub->valueText(QString::number(0x1200 + i, 16).toUpper()), QString::number(i));
    QCOMPARE(drained.size(), 1);
    QCOMPARE(drained.first().at(0).toBool(), false);
    // The drive answers again, so a write left over in the hub would now get through and be
    // recorded during the wait.
    f.sim.setSilent(false);
    f.sim.clearRequests();
    QTest::qWait(200);
    // The first write was on the line when the link was declared lost; on
    // the serial line its remaining attempts may still reach the drive, so
    // its cell goes into doubt and is read back once the link is up again.
    // Nothing queued behind it goes out.
    QVERIFY(framesOf(f, 6) <= 1);
    for (const QByteArray &frame : f.sim.requests())
        QCOMPARE(frame.mid(2, 2), QByteArray::fromHex("1200"));
    if (framesOf(f, 6) == 1) {
        QVERIFY(cellmarks::isValueUnknown(hub->valueItem("1200")));
        // Clearing the failures stands for the link being up again. The read-back must then find
        // 999, since that one frame did reach the drive.
        hub->linkFailureCount = 0;
        QTRY_COMPARE_WITH_TIMEOUT(hub->valueText("1200"), QStringLiteral("999"), 5000);
    }
}

void TestLinkJobs::fullTableReadStoresTheDrivesValues()
{
    HubFixture f({}, 115200, currentLink());
    QVERIFY(startWithShippedValues(f));
    MainWindow *hub = f.hub();
    // An empty table would make the comparison below pass without checking a row.
    QVERIFY(hub->groupCount > 0);
    // Values unlike the defaults, so that a row not read would show.
    int n = 0;
    // The counter makes the values differ from row to row, so a value stored in the wrong row is
    // caught. A wide row with n = 5 gets 0x0105 and 0x8005, which reads as 0x80050105; the high
    // bit also shows whether the upper word was read.
    for (auto it = hub->addrToType.cbegin(); it != hub->addrToType.cend(); ++it, ++n) {
        const quint16 reg = quint16(it.key().toUInt(nullptr, 16));
        f.sim.setReg(reg, quint16(0x0100 + n));
        if (isWideType(it.value()))
            f.sim.setReg(quint16(reg + 1), quint16(0x8000 | n));
    }
    RecordingSeam seam;
    hub->recTableModle();
    // The read must be under way as soon as the call returns, otherwise the wait for its end would
    // be over at once.
    QVERIFY(hub->readingTable);
    QTRY_VERIFY_WITH_TIMEOUT(!hub->readingTable, 60000);
    QCOMPARE(seam.messageCount(), 0);
    QCOMPARE(firstMismatch(hub, f.sim), QString());
    QVERIFY(hub->pollTimer->isActive());
    QCOMPARE(f.monitor()->initReadTableWindow->buttons.value(0)->text(),
             QStringLiteral("Finished reading"));
}

void TestLinkJobs::tableReadSurvivesLostReplies()
{
    drivesim::DriveOptions options;
    // Losing one reply in four leaves the retries enough room to succeed, so the read must finish
    // with correct values and without a notice.
    options.faults.dropEvery = 4;
    HubFixture f(options, 115200, currentLink());
    QVERIFY(startWithShippedValues(f));
    RecordingSeam seam;
    f.hub()->recTableModle();
    QTRY_VERIFY_WITH_TIMEOUT(!f.hub()->readingTable, 60000);
    QCOMPARE(seam.messageCount(), 0);
    QCOMPARE(firstMismatch(f.hub(), f.sim), QString());
}

void TestLinkJobs::silentDriveEndsTheTableRead()
{
    QFETCH_GLOBAL(QString, linkError);
    HubFixture f({}, 115200, currentLink());
    QVERIFY(startWithShippedValues(f));
    MainWindow *hub = f.hub();
    RecordingSeam seam;
    hub->recTableModle();
    // Waits until the read is well under way before the drive goes silent, so that a read broken
    // off in the middle is tested and not one that fails at its start.
    QTRY_VERIFY_WITH_TIMEOUT(hub->progressCount > 20, 20000);
    f.sim.setSilent(true);
    QTRY_VERIFY_WITH_TIMEOUT(!hub->readingTable, 60000);
    QCOMPARE(seam.messageCount(), 1);
    QCOMPARE(seam.entries[0].text, linkError);
    QVERIFY(hub->pollTimer->isActive());
    // A read that was given up must not be reported as finished, even though readingTable has gone
    // false just as after a good one.
    QVERIFY(f.monitor()->initReadTableWindow->buttons.value(0)->text() !=
            QStringLiteral("Finished reading"));
}

QTEST_MAIN(TestLinkJobs)
#include "tst_linkjobs.moc"
