/*
 * Runs register exchanges of a DriveLink against a simulated drive, over a pseudo serial port and
 * over a fake USB device, and expects the same outcomes on both. Wires holds the simulator, the
 * fake device and the link, and its run() turns the callback of an exchange into a plain return
 * value by running the event loop. Registers are set or read on the simulator's side to prove what
 * went over the wire. The last test takes the serial port away and checks that the link reports it
 * once, stays idle and works after being opened again.
 */
#include "link/drivelink.h"
#include "support/drivesimfixture.h"
#include "support/fakeusbdevice.h"

#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>

namespace
{

// User plus system time of the whole process in milliseconds, with all its threads, so work done
// beside the link counts too.
double processCpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3 + usage.ru_stime.tv_sec * 1e3
        + usage.ru_stime.tv_usec / 1e3;
}

SettingsRecord serialSettings(const QString &port)
{
    SettingsRecord record;
    record.portName = port;
    record.baudRate = 115200;
    return record;
}

// The short timeout keeps an unanswered attempt from slowing the tests.
ExchangeRequest request(
    std::uint8_t function, std::uint16_t reg, std::int32_t value, std::uint16_t count)
{
    ExchangeRequest r;
    r.function = function;
    r.reg = reg;
    r.value = value;
    r.count = count;
    r.timeoutMs = 50;
    return r;
}

// The drive at station 8 on both wires: its pty, and a fake USB bus.
struct Wires {
    // usb takes the address of the drive inside sim, so sim has to be declared first: members are
    // built in that order.
    Wires() : sim(options()), usb(&sim.drive()) { }
    static drivesim::DriveOptions options()
    {
        drivesim::DriveOptions o;
        o.station = 8;
        return o;
    }
    // Back end, station and link type are set before the port is opened. USB needs no sim.start(),
    // because the fake device talks to the drive object directly.
    bool open(bool overUsb)
    {
        if (overUsb) {
            link.usbBackend = &usb;
            link.usbStationAddress = 8;
            link.linkType = DriveLink::Usb;
            return link.openUsb();
        }
        link.linkType = DriveLink::Serial;
        link.serialStationAddress = 8;
        // The port has a name only once the simulator has started, so the order of the two calls
        // matters.
        return sim.start() && link.openSerial(serialSettings(sim.portName()));
    }
    // Gives back an empty outcome when the start is refused or no answer comes within 10 s.
    ExchangeOutcome run(const ExchangeRequest &r)
    {
        ExchangeOutcome outcome;
        bool done = false;
        const bool started = link.startExchange(r, &context, [&](const ExchangeOutcome &o) {
            outcome = o;
            done = true;
        });
        // A callback made from inside startExchange() counts as a failure too: the outcome has to
        // arrive later, through the event loop.
        if (!started || done)
            return {};
        if (!QTest::qWaitFor([&] { return done; }, 10000))
            return {};
        return outcome;
    }

    // Destroyed in reverse order, so the link goes before the USB device it points to, and that
    // before the drive.
    DriveSimFixture sim;
    FakeUsbDevice usb;
    DriveLink link;
    QObject context;
};

} // namespace

class TestDriveLinkExchange : public QObject
{
    Q_OBJECT
private slots:
    // Lets queued signals carry an outcome.
    void initTestCase() { qRegisterMetaType<ExchangeOutcome>(); }
    void outcomesOnBothWires_data();
    void outcomesOnBothWires();
    void serialPortLostAndBack();
};

void TestDriveLinkExchange::outcomesOnBothWires_data()
{
    QTest::addColumn<bool>("usb");
    QTest::newRow("serial") << false;
    QTest::newRow("usb") << true;
}

void TestDriveLinkExchange::outcomesOnBothWires()
{
    QFETCH(bool, usb);
    Wires w;
    QVERIFY(w.open(usb));
    w.sim.setReg(0x1301, 0x4321);
    w.sim.setReg(0x1302, 0x8765);

    const ExchangeOutcome read = w.run(request(modbus::ReadHolding, 0x1301, 0, 2));
    QVERIFY(read.answered());
    QCOMPARE(readReplyRegister(read.reply, 0), quint16(0x4321));
    QCOMPARE(readReplyRegister(read.reply, 1), quint16(0x8765));
    // -2 is 0xFFFFFFFE and goes out low word first, so 0x1100 gets FFFE and 0x1101 the FFFF
    // checked next.
    QVERIFY(w.run(request(modbus::WriteMultiple, 0x1100, -2, 2)).answered());
    QCOMPARE(w.sim.reg(0x1101), quint16(0xFFFF));

    drivesim::DriveFaults faults;
    faults.exceptionRegisters = { 0x1024 };
    w.sim.setFaults(faults);
    const ExchangeOutcome refused = w.run(request(modbus::WriteSingle, 0x1024, 4, 1));
    QCOMPARE(int(refused.result), int(ExchangeResult::Refused));
    // Modbus exception 2 means illegal data address.
    QCOMPARE(int(refused.exceptionCode), 2);
    // A refusal is an answer, so it must not be tried again.
    QCOMPARE(refused.attempts, 1);

    // One at a time: a second start while the first is in flight is refused
    // and never calls back.
    int calls = 0;
    QVERIFY(w.link.startExchange(request(modbus::ReadHolding, 0x1000, 0, 1), &w.context,
        [&](const ExchangeOutcome &) { ++calls; }));
    QVERIFY(DriveLink::exchangeInProgress());
    // Adding 10 makes a wrong callback stand out from the one expected call.
    QVERIFY(!w.link.startExchange(request(modbus::ReadHolding, 0x1001, 0, 1), &w.context,
        [&](const ExchangeOutcome &) { calls += 10; }));
    QTRY_COMPARE(calls, 1);
    QVERIFY(!DriveLink::exchangeInProgress());
    // Every frame reached station 8.
    for (const QByteArray &frame : w.sim.requests())
        QCOMPARE(int(std::uint8_t(frame.at(0))), 8);
}

void TestDriveLinkExchange::serialPortLostAndBack()
{
    QTemporaryDir dir;
    drivesim::DriveOptions options = Wires::options();
    // A fixed path gives the port the same name before and after the loss.
    options.linkPath = dir.filePath("drive").toStdString();
    const QString path = QString::fromStdString(options.linkPath);
    DriveSimFixture sim(options);
    QVERIFY(sim.start());
    DriveLink link;
    link.serialStationAddress = 8;
    QVERIFY(link.openSerial(serialSettings(path)));
    QSignalSpy lost(&link, &DriveLink::portLost);

    // The port stays away for 3 s, longer than the 2 s measured below, so every exchange there
    // meets a missing port.
    sim.drive().dropPort(std::chrono::milliseconds(3000));
    QTRY_COMPARE(lost.count(), 1);
    QTRY_VERIFY(!link.serialPort->isOpen());
    // Gone: the program stays near idle (no loop on the dead port), and an
    // exchange asked meanwhile ends PortLost at once.
    const double cpu0 = processCpuMs();
    QElapsedTimer wall;
    wall.start();
    QObject context;
    int portLostOutcomes = 0;
    // A round takes about 100 ms, which gives some 20 exchanges; asking for 10 leaves room for a
    // slow machine.
    while (wall.elapsed() < 2000) {
        if (!link.exchangeBusy())
            link.startExchange(request(modbus::ReadHolding, 0x1000, 0, 1), &context,
                [&](const ExchangeOutcome &o) {
                    portLostOutcomes += o.result == ExchangeResult::PortLost;
                });
        // Runs the event loop, where the callbacks arrive, without using up processor time itself.
        QTest::qWait(100);
    }
    // Over 2000 ms of wall time the limit of 0.10 allows 200 ms of processor time.
    const double share = (processCpuMs() - cpu0) / double(wall.elapsed());
    QVERIFY2(share < 0.10, qPrintable(QString::number(share * 100) + "% of a core"));
    QVERIFY(portLostOutcomes >= 10);
    // The failed exchanges must not report the loss again.
    QCOMPARE(lost.count(), 1);

    // Back under the same name: opened again, it answers.
    QTRY_COMPARE_WITH_TIMEOUT(sim.drive().portReturns(), 1, 5000);
    QVERIFY(link.openSerial(serialSettings(path)));
    sim.setReg(0x1000, 0x000A);
    ExchangeOutcome back;
    bool done = false;
    QVERIFY(link.startExchange(
        request(modbus::ReadHolding, 0x1000, 0, 1), &context, [&](const ExchangeOutcome &o) {
            back = o;
            done = true;
        }));
    QTRY_VERIFY(done);
    QVERIFY(back.answered());
    QCOMPARE(readReplyRegister(back.reply, 0), quint16(0x000A));
}

QTEST_MAIN(TestDriveLinkExchange)
#include "tst_drivelinkexchange.moc"
