#include "link/serialexchange.h"
#include "link/serialtransport.h"
#include "support/drivesimfixture.h"

#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(drivesim::DriveFaults)
Q_DECLARE_METATYPE(ExchangeRequest)

namespace
{

// The drive on a pty and the exchange engine on the port opened on it.
struct Line {
    explicit Line(const drivesim::DriveOptions &options = {}) : sim(options) { }

    bool open(int baud)
    {
        if (!sim.start())
            return false;
        return openPort(sim.portName(), baud);
    }
    bool openPort(const QString &name, int baud)
    {
        port.setPortName(name);
        port.setBaudRate(baud);
        if (!port.open(QIODevice::ReadWrite))
            return false;
        if (!link)
            link = std::make_unique<SerialExchange>(&port);
        link->reset();
        return true;
    }

    // Runs one exchange to its outcome; the event loop turns meanwhile.
    ExchangeOutcome run(const ExchangeRequest &request, bool *started = nullptr)
    {
        QSignalSpy spy(link.get(), &SerialExchange::finished);
        const bool ok = link->start(request);
        if (started)
            *started = ok;
        // Never from within start(): the caller's code runs on first.
        if (!ok || spy.count() != 0 || !spy.wait(10000))
            return {};
        return spy.first().first().value<ExchangeOutcome>();
    }

    DriveSimFixture sim;
    QSerialPort port;
    std::unique_ptr<SerialExchange> link;
};

ExchangeRequest readOf(std::uint16_t reg, std::uint16_t count, int timeoutMs)
{
    return ExchangeRequest::read(reg, count, timeoutMs);
}

ExchangeRequest writeOf(std::uint8_t function, std::uint16_t reg, std::int32_t value, int timeoutMs)
{
    ExchangeRequest r;
    r.function = function;
    r.reg = reg;
    r.value = value;
    r.count = function == modbus::WriteMultiple ? 2 : 1;
    r.timeoutMs = timeoutMs;
    return r;
}

} // namespace

class TestSerialExchange : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { qRegisterMetaType<ExchangeOutcome>(); }
    void lateDrive_data();
    void lateDrive();
    void heldLateness_data();
    void heldLateness();
    void silentDriveIsLearnt();
    void refusalIsFinal_data();
    void refusalIsFinal();
    void trailingByteAccepted();
    void badRepliesAreDropped_data();
    void badRepliesAreDropped();
    void startedReplyIsNotCutOff();
    void oneExchangeInFlight();
    void portLostAndBack();
};

// A drive late by `delay` on one register, then three exchanges with other
// registers: each must get its own value, never a surplus reply of the late
// one (all five registers hold values of their own).
void TestSerialExchange::lateDrive_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("attempts");
    QTest::addColumn<int>("surplus");

    const SerialTimeouts fast = serialTimeoutsForBaud(115200);
    const SerialTimeouts slow = serialTimeoutsForBaud(9600);
    const int t = fast[1];
    const int u = slow[1];
    QTest::newRow("115200, under t")
        << 115200 << t * 2 / 5 << int(ExchangeResult::Answered) << 1 << 0;
    QTest::newRow("115200, between t and 2t")
        << 115200 << t * 3 / 2 << int(ExchangeResult::Answered) << 2 << 1;
    QTest::newRow("115200, later than every attempt")
        << 115200 << t * 7 / 2 << int(ExchangeResult::NoAnswer) << 3 << 3;
    QTest::newRow("9600, under t") << 9600 << u / 2 << int(ExchangeResult::Answered) << 1 << 0;
    QTest::newRow("9600, between t and 2t")
        << 9600 << u * 3 / 2 << int(ExchangeResult::Answered) << 2 << 1;
    QTest::newRow("9600, later than every attempt")
        << 9600 << u * 7 / 2 << int(ExchangeResult::NoAnswer) << 3 << 3;
}

void TestSerialExchange::lateDrive()
{
    QFETCH(int, baud);
    QFETCH(int, delay);
    QFETCH(int, result);
    QFETCH(int, attempts);
    QFETCH(int, surplus);
    const int t = serialTimeoutsForBaud(baud)[1];

    drivesim::DriveOptions options;
    options.faults.delayMs = delay;
    options.faults.delayRegister = 0x1100;
    Line line(options);
    QVERIFY2(line.open(baud), qPrintable(line.sim.errorString() + line.port.errorString()));
    // Distinct values everywhere, so a neighbour's value is caught.
    const quint16 base = quint16(0x1000 + delay);
    for (int k = 0; k < 8; ++k)
        line.sim.setReg(quint16(0x1100 + k), quint16(base + 0x0111 * k));

    const ExchangeOutcome late = line.run(readOf(0x1100, 2, t));
    QCOMPARE(int(late.result), result);
    QCOMPARE(late.attempts, attempts);
    if (late.answered()) {
        QCOMPARE(readReplyRegister(late.reply, 0), base);
        QCOMPARE(readReplyRegister(late.reply, 1), quint16(base + 0x0111));
    }
    for (int k = 2; k <= 6; k += 2) {
        const ExchangeOutcome next = line.run(readOf(quint16(0x1100 + k), 2, t));
        QVERIFY2(next.answered(), qPrintable(QString("read of %1").arg(0x1100 + k, 0, 16)));
        QCOMPARE(next.attempts, 1);
        QCOMPARE(readReplyRegister(next.reply, 0), quint16(base + 0x0111 * k));
        QCOMPARE(readReplyRegister(next.reply, 1), quint16(base + 0x0111 * (k + 1)));
    }
    QCOMPARE(line.link->surplusDiscarded(), surplus);
    // Every frame that went out reached the drive, and nothing more.
    QCOMPARE(line.link->framesWritten(), attempts + 3);
    QCOMPARE(line.sim.requestCount(), attempts + 3);
}

// A drive late by the same time on every request, from the first one: a write
// is sent once as long as its hold covers the lateness, a read that gives up
// leaves the line in doubt until its late replies have come, and the next
// read, of the same size, gets its own value, waited for as the lateness
// learnt asks.
void TestSerialExchange::heldLateness_data()
{
    QTest::addColumn<ExchangeRequest>("first");
    QTest::addColumn<int>("lateMs");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("attempts");
    QTest::newRow("write 6, 60 ms late")
        << writeOf(modbus::WriteSingle, 0x1310, 7, 30) << 60 << int(ExchangeResult::Answered) << 1;
    QTest::newRow("write 16, 60 ms late")
        << writeOf(modbus::WriteMultiple, 0x1310, 7, 50) << 60 << int(ExchangeResult::Answered)
        << 1;
    QTest::newRow("read, 300 ms late")
        << readOf(0x1310, 1, 50) << 300 << int(ExchangeResult::NoAnswer) << 3;
    QTest::newRow("read, 800 ms late")
        << readOf(0x1310, 1, 50) << 800 << int(ExchangeResult::NoAnswer) << 3;
}

void TestSerialExchange::heldLateness()
{
    QFETCH(ExchangeRequest, first);
    QFETCH(int, lateMs);
    QFETCH(int, result);
    QFETCH(int, attempts);
    drivesim::DriveOptions options;
    options.faults.delayMs = lateMs;
    options.faults.holdLate = true;
    Line line(options);
    QVERIFY2(line.open(115200), qPrintable(line.sim.errorString()));
    line.sim.setReg(0x1310, 0x0A0A);
    line.sim.setReg(0x1312, 0x0B0B); // past the two registers a write of 16 takes

    const ExchangeOutcome outcome = line.run(first);
    QCOMPARE(int(outcome.result), result);
    QCOMPARE(outcome.attempts, attempts);
    const ExchangeOutcome next = line.run(readOf(0x1312, 1, 50));
    QVERIFY(next.answered());
    QCOMPARE(next.attempts, 1);
    QCOMPARE(readReplyRegister(next.reply, 0), quint16(0x0B0B));
    QCOMPARE(line.link->framesWritten(), attempts + 1);
    QCOMPARE(line.sim.requestCount(), attempts + 1);
    QVERIFY(line.link->latenessMs() >= lateMs);
}

// A drive that stays silent through a whole doubt window is known silent
// (later give-ups do not listen that long); its first answer unlearns it.
void TestSerialExchange::silentDriveIsLearnt()
{
    Line line;
    QVERIFY2(line.open(115200), qPrintable(line.sim.errorString()));
    line.sim.setSilent(true);
    QCOMPARE(int(line.run(readOf(0x1000, 1, 30)).result), int(ExchangeResult::NoAnswer));
    QVERIFY(!line.link->knownSilent());
    QTRY_VERIFY(!line.link->listening());
    QVERIFY(line.link->knownSilent());
    line.sim.setSilent(false);
    QVERIFY(line.run(readOf(0x1000, 1, 30)).answered());
    QVERIFY(!line.link->knownSilent());
}

void TestSerialExchange::refusalIsFinal_data()
{
    QTest::addColumn<ExchangeRequest>("request");
    QTest::addColumn<int>("code");
    QTest::newRow("read") << readOf(0x1301, 16, 120) << 2;
    QTest::newRow("write 16 bits") << writeOf(modbus::WriteSingle, 0x1310, 7, 30) << 3;
    QTest::newRow("write 32 bits") << writeOf(modbus::WriteMultiple, 0x130F, 7, 50) << 4;
}

void TestSerialExchange::refusalIsFinal()
{
    QFETCH(ExchangeRequest, request);
    QFETCH(int, code);
    drivesim::DriveOptions options;
    options.faults.exceptionRegister = 0x1310;
    options.faults.exceptionCode = std::uint8_t(code);
    Line line(options);
    QVERIFY2(line.open(115200), qPrintable(line.sim.errorString()));
    const ExchangeOutcome outcome = line.run(request);
    QCOMPARE(int(outcome.result), int(ExchangeResult::Refused));
    QCOMPARE(int(outcome.exceptionCode), code);
    QCOMPARE(outcome.attempts, 1);
    QVERIFY(!outcome.linkFailure());
    QVERIFY(!line.link->listening());
    QCOMPARE(line.sim.requestCount(), 1);
    QCOMPARE(line.sim.reg(0x1310), quint16(0)); // not served
    // The drive answered: the next exchange goes out at once and passes.
    QVERIFY(line.run(writeOf(modbus::WriteSingle, 0x1000, 10, 30)).answered());
    QCOMPARE(line.sim.reg(0x1000), quint16(10));
}

void TestSerialExchange::trailingByteAccepted()
{
    drivesim::DriveOptions options;
    options.faults.extraByte = true;
    Line line(options);
    QVERIFY2(line.open(115200), qPrintable(line.sim.errorString()));
    line.sim.setReg(0x1000, 0x000A);
    const ExchangeOutcome read = line.run(readOf(0x1000, 1, 50));
    QVERIFY(read.answered());
    QCOMPARE(readReplyRegister(read.reply, 0), quint16(0x000A));
    for (const ExchangeRequest &write : { writeOf(modbus::WriteSingle, 0x1024, 4, 30),
             writeOf(modbus::WriteMultiple, 0x1100, -2, 50) }) {
        const ExchangeOutcome outcome = line.run(write);
        QVERIFY(outcome.answered());
        QCOMPARE(outcome.attempts, 1);
    }
    QCOMPARE(line.sim.reg(0x1024), quint16(4));
    QCOMPARE(line.sim.reg(0x1100), quint16(0xFFFE));
    QCOMPARE(line.sim.reg(0x1101), quint16(0xFFFF));
    QCOMPARE(line.sim.requestCount(), 3);
}

void TestSerialExchange::badRepliesAreDropped_data()
{
    QTest::addColumn<drivesim::DriveFaults>("faults");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("attempts");
    drivesim::DriveFaults f;
    f.badCrcEvery = 1;
    QTest::newRow("every CRC bad") << f << int(ExchangeResult::NoAnswer) << 3;
    f = {};
    f.wrongStation = true;
    QTest::newRow("other station") << f << int(ExchangeResult::NoAnswer) << 3;
    f = {};
    f.dropEvery = 1;
    QTest::newRow("lost requests") << f << int(ExchangeResult::NoAnswer) << 3;
}

void TestSerialExchange::badRepliesAreDropped()
{
    QFETCH(drivesim::DriveFaults, faults);
    QFETCH(int, result);
    QFETCH(int, attempts);
    Line line;
    QVERIFY2(line.open(115200), qPrintable(line.sim.errorString()));
    line.sim.setFaults(faults);
    line.sim.setReg(0x1024, 0x0055);
    const ExchangeOutcome outcome = line.run(writeOf(modbus::WriteSingle, 0x1024, 9, 30));
    QCOMPARE(int(outcome.result), result);
    QCOMPARE(outcome.attempts, attempts);
    QCOMPARE(line.sim.requestCount(), attempts);
    // Healthy again: the next exchange is answered on its first frame.
    line.sim.setFaults({});
    const ExchangeOutcome next = line.run(readOf(0x1024, 1, 30));
    QVERIFY(next.answered());
    QCOMPARE(next.attempts, 1);
}

void TestSerialExchange::startedReplyIsNotCutOff()
{
    // The reply starts at 200 ms and its second half comes 150 ms later, after
    // the 300 ms time-out: bytes that keep coming are awaited (up to 2t/3 of
    // silence between them). Wide margins: the drive's own timers run late
    // on a busy machine.
    drivesim::DriveOptions options;
    options.faults.delayMs = 200;
    options.faults.splitMs = 150;
    Line line(options);
    QVERIFY2(line.open(115200), qPrintable(line.sim.errorString()));
    line.sim.setReg(0x1311, 0xBEEF);
    const ExchangeOutcome outcome = line.run(readOf(0x1311, 28, 300));
    QVERIFY(outcome.answered());
    QCOMPARE(outcome.attempts, 1);
    QCOMPARE(readReplyRegister(outcome.reply, 0), quint16(0xBEEF));
}

void TestSerialExchange::oneExchangeInFlight()
{
    Line line;
    QVERIFY2(line.open(115200), qPrintable(line.sim.errorString()));
    line.sim.setSilent(true);
    QSignalSpy spy(line.link.get(), &SerialExchange::finished);
    QVERIFY(line.link->start(readOf(0x1000, 1, 30)));
    QVERIFY(line.link->busy());
    // The line is taken: job ticks and blocking transactions keep off it.
    QVERIFY(ExchangeGuard::busy());
    QVERIFY(!line.link->start(readOf(0x1001, 1, 30)));
    // Not buildable: refused without a frame.
    ExchangeRequest bad = readOf(0x1000, 29, 30);
    QVERIFY(spy.wait(5000));
    QVERIFY(!line.link->start(bad));
    QCOMPARE(spy.count(), 1);
    QTRY_COMPARE(line.sim.requestCount(), 3);
    // Free again once the unanswered exchange's listening window is over.
    QVERIFY(line.link->listening());
    QTRY_VERIFY(!ExchangeGuard::busy());
    const QList<QByteArray> frames = line.sim.requests();
    for (const QByteArray &frame : frames)
        QCOMPARE(frame.toHex(), buildReadFrame(1, 0x1000, 1).toHex());
}

void TestSerialExchange::portLostAndBack()
{
    QTemporaryDir dir;
    drivesim::DriveOptions options;
    options.linkPath = dir.filePath("drive").toStdString();
    Line line(options);
    QVERIFY(line.sim.start());
    const QString path = QString::fromStdString(options.linkPath);
    QVERIFY2(line.openPort(path, 115200), qPrintable(line.port.errorString()));
    QVERIFY(line.run(readOf(0x1000, 1, 50)).answered());

    // Gone in the middle of an exchange with a silent drive: the outcome
    // comes at once, not after the attempts, and the port is closed.
    line.sim.setSilent(true);
    QSignalSpy lost(line.link.get(), &SerialExchange::portLost);
    QSignalSpy done(line.link.get(), &SerialExchange::finished);
    QVERIFY(line.link->start(readOf(0x1000, 1, 2000)));
    QTRY_COMPARE(line.sim.requestCount(), 2);
    line.sim.drive().dropPort(std::chrono::milliseconds(1500));
    QVERIFY(done.wait(1500));
    QCOMPARE(
        int(done.first().first().value<ExchangeOutcome>().result), int(ExchangeResult::PortLost));
    QCOMPARE(done.first().first().value<ExchangeOutcome>().attempts, 1);
    QTRY_COMPARE(lost.count(), 1);
    QTRY_VERIFY(!line.port.isOpen());
    // Started on the closed port: an outcome, not silence.
    QCOMPARE(int(line.run(readOf(0x1000, 1, 50)).result), int(ExchangeResult::PortLost));
    QCOMPARE(lost.count(), 1);

    // Back on the same name: reopened, it answers again.
    QTRY_COMPARE_WITH_TIMEOUT(line.sim.drive().portReturns(), 1, 5000);
    line.sim.setSilent(false);
    QVERIFY2(line.openPort(path, 115200), qPrintable(line.port.errorString()));
    line.sim.setReg(0x1000, 0x0A0A);
    const ExchangeOutcome back = line.run(readOf(0x1000, 1, 50));
    QVERIFY(back.answered());
    QCOMPARE(readReplyRegister(back.reply, 0), quint16(0x0A0A));
}

QTEST_MAIN(TestSerialExchange)
#include "tst_serialexchange.moc"
