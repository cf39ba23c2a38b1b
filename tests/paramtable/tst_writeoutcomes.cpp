// What every write job does with each outcome of its exchange, against the
// simulated drive on both links: a refusal (exception reply) is final and
// told with the drive's reason, a lost reply leaves the cell unknown until
// the register is read back, and an idle byte after the reply does no harm.

#include "monitor/mainwindow1.h"
#include "table/cellmarks.h"
#include "jobs/didoqueue.h"
#include "table/jobqueue.h"
#include "hub/mainwindow.h"
#include "table/parametercells.h"
#include "jobs/readbackjob.h"
#include "hub/writesequence.h"
#include "support/hubfixture.h"
#include "support/recordingseam.h"
#include "wizard/wizardplaceholders.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace
{

enum Job { SingleWrite, SingleWriteWide, Request, Command, DiDo, AlarmMask };

// One job's write (or read) of one parameter row, and the row as it looks
// once the drive holds the new value.
struct JobCase {
    quint16 reg;
    QString type;
    QString mark;
    QString before; // the cell's text, the drive holding the same
    QString after; // the cell's text for the value written
};

JobCase jobCase(Job job)
{
    switch (job) {
    case SingleWrite:
        return { 0x1100, "Uint16", "D", "5", "7" };
    case SingleWriteWide:
        return { 0x1104, "Int32", "D", "3", "-2" };
    case Request: // code 11: 0x122F := the value
        return { 0x122F, "Uint16", "D", "5", "300" };
    case Command: // step 1: a register write
        return { 0x122D, "Uint16", "H", "0005", "00F0" };
    case DiDo: // the first digital input's function word
        return { 0x1230, "Uint16", "H", "0005", "0011" };
    case AlarmMask: // reads 0x122C..0x122E
        return { 0x122C, "Uint16", "H", "0005", "0005" };
    }
    return {};
}

QString addressOf(quint16 reg)
{
    return QString::number(reg, 16).toUpper();
}

// Starts the job; false when its entry point refused.
bool startJob(MainWindow *hub, Job job)
{
    switch (job) {
    case SingleWrite:
        return hub->wizardWindow->writeParaByAddress("1100", "7") > 0;
    case SingleWriteWide:
        return hub->wizardWindow->writeParaByAddress("1104", "-2") > 0;
    case Request:
        return hub->enqueueRequest(11, 0, "300") > 0;
    case Command:
        return hub->enqueueCommand(1, 0x122D, 0xF0) > 0;
    case DiDo:
        return hub->enqueueDiDo(1, "0011" + QString(36, '0'), "1000000000") > 0;
    case AlarmMask:
        hub->alarmMaskTimer->setInterval(hub->serialTimeouts[1]);
        hub->alarmMaskMode = 1;
        hub->alarmMaskRetryCount = 0;
        hub->alarmMaskTimer->start();
        return true;
    }
    return false;
}

bool jobIdle(MainWindow *hub)
{
    return hub->writeQueue->isEmpty() && hub->requestQueue->isEmpty()
        && hub->commandQueue->isEmpty() && hub->diDoQueue->isEmpty()
        && !hub->alarmMaskTimer->isActive();
}

// Frames that reached the drive touching `reg` (its first register).
int framesAt(const DriveSimFixture &sim, quint16 reg)
{
    int n = 0;
    for (const QByteArray &frame : sim.requests())
        n += ((std::uint8_t(frame.at(2)) << 8) | std::uint8_t(frame.at(3))) == reg;
    return n;
}

// Write frames (functions 6 and 16) that reached the drive for `reg`.
int writesAt(const DriveSimFixture &sim, quint16 reg)
{
    int n = 0;
    for (const QByteArray &frame : sim.requests())
        n += (frame.at(1) == 6 || frame.at(1) == 16)
            && ((std::uint8_t(frame.at(2)) << 8) | std::uint8_t(frame.at(3))) == reg;
    return n;
}

// How the queue entries ended (acknowledged or not), from every queue.
class Ends : public QObject
{
public:
    explicit Ends(MainWindow *hub)
    {
        connect(hub->writeQueue, &SingleWriteQueue::writeFinished, this,
            [this](int, bool ok) { list << ok; });
        connect(hub->requestQueue, &JobQueue::finished, this,
            [this](int, int, bool ok) { list << ok; });
        connect(hub->commandQueue, &JobQueue::finished, this,
            [this](int, int, bool ok) { list << ok; });
        connect(hub->diDoQueue, &DiDoQueue::finished, this,
            [this](int, int, bool ok, int) { list << ok; });
    }
    QList<bool> list;
};

// The hub on the drive with the job's row (and the alarm masks' three) in
// its table, the drive holding what the cells show.
void addJobRows(HubFixture &f, const JobCase &c)
{
    MainWindow *hub = f.hub();
    const quint32 raw = c.mark == "H" ? c.before.toUInt(nullptr, 16) : quint32(c.before.toInt());
    addRow(hub, addressOf(c.reg), c.type, c.mark, c.before);
    paramcells::setValueText(hub->valueItem(addressOf(c.reg)), c.type, c.mark, c.before);
    f.sim.setReg(c.reg, quint16(raw));
    f.sim.setReg(quint16(c.reg + 1), quint16(raw >> 16));
    if (c.reg == 0x122C) {
        for (quint16 r : { 0x122D, 0x122E }) {
            addRow(hub, addressOf(r), "Uint16", "H", "0005");
            f.sim.setReg(r, 5);
        }
    }
    // No automatic table read after a quiet time: it would fill the cells.
    hub->housekeepingTimer->stop();
}

} // namespace

class TestWriteOutcomes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data();

    void refusedIsSentOnceWithTheDrivesReason_data();
    void refusedIsSentOnceWithTheDrivesReason();
    void lostReplyLeavesTheCellUnknownUntilReadBack_data();
    void lostReplyLeavesTheCellUnknownUntilReadBack();
    void idleByteAfterTheReplyDoesNoHarm_data();
    void idleByteAfterTheReplyDoesNoHarm();

    void linkLostWhileOnTheLineEndsTheEntry_data();
    void linkLostWhileOnTheLineEndsTheEntry();
    void refusedStepEndsTheSequence();
    void refusedWriteKeepsALaterWriteOfTheSameCell();
    void laterValueEndsTheReadBack();
};

void TestWriteOutcomes::initTestCase_data()
{
    QTest::addColumn<int>("link");
    QTest::addColumn<QString>("linkError");
    QTest::newRow("serial") << int(HubLink::Serial) << "Communication timeout!  ";
    QTest::newRow("usb") << int(HubLink::Usb) << "USB Communication error  ";
}

void TestWriteOutcomes::refusedIsSentOnceWithTheDrivesReason_data()
{
    QTest::addColumn<int>("job");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("meaning");
    QTest::newRow("single write") << int(SingleWrite) << 3 << "illegal data value (code 03)";
    QTest::newRow("single write 32-bit")
        << int(SingleWriteWide) << 2 << "illegal data address (code 02)";
    QTest::newRow("request") << int(Request) << 1 << "illegal function (code 01)";
    QTest::newRow("command") << int(Command) << 4 << "device failure (code 04)";
    QTest::newRow("DI/DO") << int(DiDo) << 3 << "illegal data value (code 03)";
    QTest::newRow("alarm mask") << int(AlarmMask) << 0x0B << "exception code 11 (code 11)";
}

void TestWriteOutcomes::refusedIsSentOnceWithTheDrivesReason()
{
    QFETCH(int, job);
    QFETCH(int, code);
    QFETCH(QString, meaning);
    const JobCase c = jobCase(Job(job));
    drivesim::DriveOptions options;
    options.faults.exceptionRegisters = { c.reg };
    options.faults.exceptionCode = std::uint8_t(code);
    HubFixture f(options, 115200, currentLink());
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    addJobRows(f, c);
    addRow(hub, "1102", "Uint16", "D", "0");
    // The poll runs, so the status shows what the link is.
    hub->pollTimer->start();
    QTRY_VERIFY_WITH_TIMEOUT(hub->linkOk, 5000);
    f.sim.clearRequests();
    RecordingSeam seam;
    Ends ends(hub);

    QVERIFY(startJob(hub, Job(job)));
    QTRY_VERIFY_WITH_TIMEOUT(jobIdle(hub), 10000);
    QTest::qWait(300); // a retry would come within this

    // Sent once, told once with the drive's reason (not as a time-out).
    QCOMPARE(framesAt(f.sim, c.reg), 1);
    QCOMPARE(seam.messageCount(), 1);
    QCOMPARE(seam.entries[0].kind, RecordingSeam::Kind::Notice);
    QCOMPARE(seam.entries[0].text,
        QStringLiteral("The drive refused parameter %1 (P%1): %2.").arg(addressOf(c.reg), meaning));
    // Known not done: the cell shows what the drive holds, with its number.
    QCOMPARE(hub->valueText(addressOf(c.reg)), c.before);
    QVERIFY(!cellmarks::isValueUnknown(hub->valueItem(addressOf(c.reg))));
    QVERIFY(hub->valueItem(addressOf(c.reg))->data(paramcells::RegisterValueRole).isValid());
    if (job != AlarmMask)
        QCOMPARE(ends.list, QList<bool> { false });
    QCOMPARE(hub->readBackJob->pending(), 0);

    // The drive answered, so the link is fine and other work goes on.
    QVERIFY(hub->linkOk);
    QVERIFY(hub->linkFailureCount <= 1);
    QVERIFY(hub->wizardWindow->writeParaByAddress("1102", "42") > 0);
    QTRY_COMPARE_WITH_TIMEOUT(f.sim.reg(0x1102), quint16(42), 5000);
    QTRY_VERIFY(hub->writeQueue->isEmpty());
    QCOMPARE(seam.messageCount(), 1);
}

void TestWriteOutcomes::lostReplyLeavesTheCellUnknownUntilReadBack_data()
{
    QTest::addColumn<int>("job");
    QTest::newRow("single write") << int(SingleWrite);
    QTest::newRow("single write 32-bit") << int(SingleWriteWide);
    QTest::newRow("request") << int(Request);
    QTest::newRow("command") << int(Command);
    QTest::newRow("DI/DO") << int(DiDo);
}

void TestWriteOutcomes::lostReplyLeavesTheCellUnknownUntilReadBack()
{
    QFETCH_GLOBAL(QString, linkError);
    QFETCH(int, job);
    const JobCase c = jobCase(Job(job));
    drivesim::DriveOptions options;
    options.faults.lostReplyRegister = c.reg;
    HubFixture f(options, 115200, currentLink());
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    addJobRows(f, c);
    RecordingSeam seam;
    Ends ends(hub);

    QVERIFY(startJob(hub, Job(job)));
    QTRY_VERIFY_WITH_TIMEOUT(jobIdle(hub), 20000);

    // Served, never confirmed: a failure by the job's own count and text...
    QTRY_COMPARE_WITH_TIMEOUT(seam.messageCount(), 1, 5000);
    QCOMPARE(seam.entries[0].text, linkError);
    QCOMPARE(ends.list, QList<bool> { false });
    // ...but the drive may hold the new value (here it does): neither text
    // is shown, nor a number kept, until the drive says.
    QStandardItem *cell = hub->valueItem(addressOf(c.reg));
    QVERIFY(cellmarks::isValueUnknown(cell));
    QCOMPARE(cell->text(), QString());
    QCOMPARE(cell->toolTip(), cellmarks::unknownAfterWriteTip());
    QVERIFY(!cell->data(paramcells::RegisterValueRole).isValid());
    QVERIFY(hub->readBackJob->isPending(c.reg));

    // The register's replies come through again: the read-back shows what
    // the drive holds.
    f.sim.setFaults({});
    QTRY_COMPARE_WITH_TIMEOUT(hub->valueText(addressOf(c.reg)), c.after, 10000);
    QVERIFY(!cellmarks::isValueUnknown(cell));
    QVERIFY(cell->toolTip().isEmpty());
    QVERIFY(cell->data(paramcells::RegisterValueRole).isValid());
    QCOMPARE(hub->readBackJob->pending(), 0);
    QCOMPARE(seam.messageCount(), 1);
}

void TestWriteOutcomes::idleByteAfterTheReplyDoesNoHarm_data()
{
    QTest::addColumn<int>("job");
    QTest::newRow("single write") << int(SingleWrite);
    QTest::newRow("single write 32-bit") << int(SingleWriteWide);
    QTest::newRow("request") << int(Request);
    QTest::newRow("command") << int(Command);
    QTest::newRow("DI/DO") << int(DiDo);
    QTest::newRow("alarm mask") << int(AlarmMask);
}

void TestWriteOutcomes::idleByteAfterTheReplyDoesNoHarm()
{
    QFETCH(int, job);
    if (currentLink() == HubLink::Usb)
        QSKIP("an idle byte after the CRC is a serial line's");
    const JobCase c = jobCase(Job(job));
    drivesim::DriveOptions options;
    options.faults.extraByte = true;
    HubFixture f(options, 115200, currentLink());
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    addJobRows(f, c);
    // Unlike the cells, so the alarm masks' read shows.
    if (job == AlarmMask)
        f.sim.setReg(0x122C, 0x00A5);
    f.sim.clearRequests();
    RecordingSeam seam;
    Ends ends(hub);

    QVERIFY(startJob(hub, Job(job)));
    QTRY_VERIFY_WITH_TIMEOUT(jobIdle(hub), 10000);
    QCOMPARE(seam.messageCount(), 0);
    QCOMPARE(framesAt(f.sim, c.reg), 1);
    if (job == AlarmMask) {
        QCOMPARE(hub->valueText("122C"), QStringLiteral("00A5"));
    } else {
        QCOMPARE(ends.list, QList<bool> { true });
        const quint32 raw = c.mark == "H" ? c.after.toUInt(nullptr, 16) : quint32(c.after.toInt());
        QCOMPARE(f.sim.reg(c.reg), quint16(raw));
    }
}

void TestWriteOutcomes::linkLostWhileOnTheLineEndsTheEntry_data()
{
    QTest::addColumn<int>("job");
    QTest::newRow("single write") << int(SingleWrite);
    QTest::newRow("request") << int(Request);
    QTest::newRow("command") << int(Command);
    QTest::newRow("DI/DO") << int(DiDo);
}

// The link is declared lost while a try is on the line: the entry ends
// failed, its cell in doubt, and nothing of it goes out once the drive
// answers again, not even with the next entry of its queue.
void TestWriteOutcomes::linkLostWhileOnTheLineEndsTheEntry()
{
    QFETCH(int, job);
    if (currentLink() == HubLink::Usb)
        QSKIP(
            "a USB transfer is over within its 80 ms read, and the lost link recloses the device");
    const JobCase c = jobCase(Job(job));
    HubFixture f({}, 115200, currentLink());
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    addJobRows(f, c);
    RecordingSeam seam;
    Ends ends(hub);
    f.sim.setSilent(true);
    QVERIFY(startJob(hub, Job(job)));
    QTRY_VERIFY_WITH_TIMEOUT(hub->link().exchangeBusy(), 5000);
    hub->handleLinkTimeout(1);
    QTRY_VERIFY_WITH_TIMEOUT(jobIdle(hub) && !hub->link().exchangeBusy(), 10000);
    QCOMPARE(ends.list, QList<bool> { false });
    QVERIFY(cellmarks::isValueUnknown(hub->valueItem(addressOf(c.reg))));

    f.sim.setSilent(false);
    f.sim.clearRequests();
    hub->linkFailureCount = 0; // as after the reconnect
    // The next entry of the same queue goes alone.
    if (job == Request)
        QVERIFY(hub->enqueueRequest(7, 0, "12") > 0);
    else if (job == Command)
        QVERIFY(hub->enqueueCommand(3) > 0);
    QTRY_VERIFY_WITH_TIMEOUT(jobIdle(hub), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(hub->readBackJob->pending(), 0, 5000);
    QCOMPARE(writesAt(f.sim, c.reg), 0);
    QCOMPARE(hub->valueText(addressOf(c.reg)), c.before);
}

void TestWriteOutcomes::refusedStepEndsTheSequence()
{
    drivesim::DriveOptions options;
    options.faults.exceptionRegisters = { 0x1101 };
    HubFixture f(options, 115200, currentLink());
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    for (const QString &a : { "1100", "1101", "1102" })
        addRow(hub, a, "Uint16", "D", "1");
    RecordingSeam seam;
    WriteSequence seq(hub);
    seq.addWrite("1100", "10");
    seq.addWrite("1101", "11");
    seq.addWrite("1102", "12");
    QSignalSpy finished(&seq, &WriteSequence::finished);
    QVERIFY(seq.start());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    QCOMPARE(finished.first(), (QList<QVariant> { false, 1 }));
    QCOMPARE(f.sim.reg(0x1100), quint16(10));
    QCOMPARE(framesAt(f.sim, 0x1101), 1);
    QCOMPARE(framesAt(f.sim, 0x1102), 0);
    QCOMPARE(hub->valueText("1101"), QStringLiteral("1"));
    QCOMPARE(seam.messageCount(), 1);
    QVERIFY(seam.entries[0].text.startsWith("The drive refused parameter 1101 (P1101)"));
}

// Two edits of one cell queued back to back, the first refused: the cell
// keeps the second's text, and goes back to the drive's value only if that
// one fails as well.
void TestWriteOutcomes::refusedWriteKeepsALaterWriteOfTheSameCell()
{
    drivesim::DriveOptions options;
    options.faults.exceptionRegisters = { 0x1100 };
    HubFixture f(options, 115200, currentLink());
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    addRow(hub, "1100", "Uint16", "D", "1");
    RecordingSeam seam;
    QSignalSpy drained(hub->writeQueue, &SingleWriteQueue::drained);
    QStringList textAtEnd;
    connect(hub->writeQueue, &SingleWriteQueue::writeFinished, hub,
        [&](int, bool) { textAtEnd << hub->valueText("1100"); });
    QVERIFY(hub->wizardWindow->writeParaByAddress("1100", "10") > 0);
    QVERIFY(hub->wizardWindow->writeParaByAddress("1100", "20") > 0);
    QCOMPARE(hub->valueText("1100"), QStringLiteral("20"));
    QTRY_VERIFY_WITH_TIMEOUT(hub->writeQueue->isEmpty(), 10000);
    // The first refused, the second still to go: its text stays; then the
    // second refused too, and the cell shows what the drive kept.
    QCOMPARE(textAtEnd, (QStringList { "20", "1" }));
    QCOMPARE(seam.messageCount(), 2);
    QCOMPARE(hub->valueText("1100"), QStringLiteral("1"));
    QCOMPARE(drained.last().at(0).toBool(), false);
}

// A cell given a value while its read-back waits (the user wrote it again,
// and the drive confirmed) keeps that value: the read-back is dropped.
void TestWriteOutcomes::laterValueEndsTheReadBack()
{
    drivesim::DriveOptions options;
    options.faults.lostReplyRegister = 0x1100;
    HubFixture f(options, 115200, currentLink());
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    addRow(hub, "1100", "Uint16", "D", "1");
    hub->housekeepingTimer->stop();
    RecordingSeam seam;
    QVERIFY(hub->wizardWindow->writeParaByAddress("1100", "10") > 0);
    QTRY_VERIFY_WITH_TIMEOUT(hub->writeQueue->isEmpty(), 20000);
    QVERIFY(cellmarks::isValueUnknown(hub->valueItem("1100")));
    QVERIFY(hub->readBackJob->isPending(0x1100));
    // While the replies are still lost, the user writes again; the drive
    // answers that one.
    f.sim.setFaults({});
    QVERIFY(hub->wizardWindow->writeParaByAddress("1100", "30") > 0);
    QTRY_VERIFY_WITH_TIMEOUT(hub->writeQueue->isEmpty(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(hub->readBackJob->pending(), 0, 5000);
    QCOMPARE(hub->valueText("1100"), QStringLiteral("30"));
    QCOMPARE(f.sim.reg(0x1100), quint16(30));
}

QTEST_MAIN(TestWriteOutcomes)
#include "tst_writeoutcomes.moc"
