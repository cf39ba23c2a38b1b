/*
 * Runs single exchanges of UsbExchange against a simulated drive behind a fake USB device. Bus
 * opens and claims the device when it is built, and its run() starts an exchange and turns the
 * event loop until finished arrives. The tests set a fault, a delay or a missing device after that
 * opening, so these act on the exchange alone. They check the outcome, and in most cases that just
 * one frame was written.
 */
#include "link/usbexchange.h"
#include "link/usblink.h"
#include "support/fakeusbdevice.h"
#include "tools/drivesim/simulateddrive.h"

#include <QSignalSpy>
#include <QtTest>

Q_DECLARE_METATYPE(ExchangeRequest)
Q_DECLARE_METATYPE(FakeUsbDevice::Fault)

namespace
{

ExchangeRequest request(
    std::uint8_t function, std::uint16_t reg, std::int32_t value, std::uint16_t count)
{
    ExchangeRequest r;
    r.function = function;
    r.reg = reg;
    r.value = value;
    r.count = count;
    r.timeoutMs = usblink::TransferTimeoutMs;
    return r;
}

// The drive on the fake bus, its device opened and claimed as the link does.
struct Bus {
    // The device gets a pointer to the drive, which is why drive is declared before usb: members
    // are built in that order and destroyed in reverse.
    Bus() : usb(&drive)
    {
        int index = 0;
        handle = usblink::openMatchingDevice(usb, index, nullptr);
        // The configuration is set before the interface is claimed. If either call fails the
        // handle becomes null, which a test can check before it goes on.
        if (handle
            && (usb.setConfiguration(handle, usblink::Configuration) != 0
                || usb.claimInterface(handle, usblink::Interface) != 0))
            handle = nullptr;
    }
    // The spy exists before start(), so no signal is missed. A default outcome comes back if
    // start() refuses, if finished is emitted from within start(), or if nothing arrives in 10
    // seconds.
    ExchangeOutcome run(const ExchangeRequest &r)
    {
        QSignalSpy spy(&link, &UsbExchange::finished);
        if (!link.start(&usb, handle, r) || spy.count() != 0 || !spy.wait(10000))
            return {};
        return spy.first().first().value<ExchangeOutcome>();
    }

    drivesim::SimulatedDrive drive;
    FakeUsbDevice usb;
    UsbHandle *handle = nullptr;
    // Declared last and so destroyed first, while the device and the drive it works with still
    // exist.
    UsbExchange link;
};

} // namespace

class TestUsbExchange : public QObject
{
    Q_OBJECT
private slots:
    void outcomes_data();
    void outcomes();
    void refusedByTheDrive();
    void callerKeepsRunning();
    void deviceGone();
};

void TestUsbExchange::outcomes_data()
{
    using Fault = FakeUsbDevice::Fault;
    QTest::addColumn<ExchangeRequest>("request");
    QTest::addColumn<FakeUsbDevice::Fault>("fault");
    QTest::addColumn<int>("result");
    const ExchangeRequest read = request(modbus::ReadHolding, 0x1301, 0, 3);
    const ExchangeRequest single = request(modbus::WriteSingle, 0x1024, 4, 1);
    const ExchangeRequest twin = request(modbus::WriteMultiple, 0x1100, -2, 2);
    const int answered = int(ExchangeResult::Answered);
    const int none = int(ExchangeResult::NoAnswer);
    const int lost = int(ExchangeResult::PortLost);
    QTest::newRow("read") << read << Fault::None << answered;
    QTest::newRow("write 16 bits") << single << Fault::None << answered;
    QTest::newRow("write 32 bits") << twin << Fault::None << answered;
    // A transfer that times out or brings an unusable reply counts as no answer; an I/O error,
    // further down, counts as a lost port.
    QTest::newRow("read timed out") << read << Fault::Timeout << none;
    QTest::newRow("read short") << read << Fault::Short << none;
    QTest::newRow("read echoing another register") << read << Fault::WrongEcho << none;
    QTest::newRow("write echo long") << single << Fault::Long << none;
    QTest::newRow("read, I/O error") << read << Fault::IoError << lost;
    QTest::newRow("write, I/O error") << twin << Fault::IoError << lost;
}

void TestUsbExchange::outcomes()
{
    QFETCH(ExchangeRequest, request);
    QFETCH(FakeUsbDevice::Fault, fault);
    QFETCH(int, result);
    Bus bus;
    QVERIFY(bus.handle);
    bus.drive.setReg(0x1301, 0x1111);
    bus.drive.setReg(0x1302, 0x2222);
    bus.drive.setReg(0x1303, 0x3333);
    bus.usb.fault = fault;
    const ExchangeOutcome outcome = bus.run(request);
    QCOMPARE(int(outcome.result), result);
    // Holds for the faulty rows too: a failed USB exchange is not repeated, unlike a serial one
    // with its three frames.
    QCOMPARE(outcome.attempts, 1);
    QCOMPARE(bus.usb.writes.size(), 1);
    QCOMPARE(bus.usb.writes.first().toHex(), request.frame().toHex());
    if (outcome.answered() && request.function == modbus::ReadHolding) {
        // The read reply names its start register, which is how the WrongEcho row is told from a
        // good answer.
        QCOMPARE(usblink::echoedRegister(outcome.reply), quint16(0x1301));
        QCOMPARE(readReplyRegister(outcome.reply, 0), quint16(0x1111));
        QCOMPARE(readReplyRegister(outcome.reply, 2), quint16(0x3333));
    }
    if (outcome.answered() && request.function == modbus::WriteMultiple) {
        // -2 is 0xFFFFFFFE, stored low word first.
        QCOMPARE(bus.drive.reg(0x1100), quint16(0xFFFE));
        QCOMPARE(bus.drive.reg(0x1101), quint16(0xFFFF));
    }
}

void TestUsbExchange::refusedByTheDrive()
{
    Bus bus;
    drivesim::DriveFaults faults;
    // The write goes to the second register of the set, so an entry other than the first has to
    // take effect.
    faults.exceptionRegisters = { 0x1024, 0x1297 };
    faults.exceptionCode = 3;
    bus.drive.setFaults(faults);
    const ExchangeOutcome outcome = bus.run(request(modbus::WriteSingle, 0x1297, 1, 1));
    QCOMPARE(int(outcome.result), int(ExchangeResult::Refused));
    QCOMPARE(int(outcome.exceptionCode), 3);
    // A refusal is an answer from the drive, so the link itself counts as working.
    QVERIFY(!outcome.linkFailure());
    // The refused write must have no effect in the drive, so no save is counted.
    QCOMPARE(bus.drive.eepromSaves(), 0);
    QCOMPARE(bus.drive.requestCount(), 1);
}

void TestUsbExchange::callerKeepsRunning()
{
    // The drive takes 300 ms: the caller's event loop goes on meanwhile,
    // and a second exchange is refused while the first is in flight.
    Bus bus;
    bus.usb.readDelayMs = 300;
    QSignalSpy spy(&bus.link, &UsbExchange::finished);
    bool ranMeanwhile = false;
    QVERIFY(bus.link.start(&bus.usb, bus.handle, request(modbus::ReadHolding, 0x1000, 0, 1)));
    // Fires on the first turn of the event loop inside spy.wait() below. It notes whether finished
    // is still outstanding then, which fails if the exchange blocks the caller for the 300 ms.
    QTimer::singleShot(0, this, [&] { ranMeanwhile = spy.isEmpty(); });
    QVERIFY(bus.link.busy());
    QVERIFY(!bus.link.start(&bus.usb, bus.handle, request(modbus::ReadHolding, 0x1001, 0, 1)));
    QVERIFY(spy.wait(10000));
    QVERIFY(ranMeanwhile);
    QVERIFY(!bus.link.busy());
    // The refused second start() wrote nothing to the device.
    QCOMPARE(bus.usb.writes.size(), 1);
}

void TestUsbExchange::deviceGone()
{
    Bus bus;
    // The device vanishes after Bus has opened it, so the handle is still set but leads nowhere.
    bus.usb.device(0).present = false;
    QCOMPARE(int(bus.run(request(modbus::ReadHolding, 0x1000, 0, 1)).result),
        int(ExchangeResult::PortLost));
    // Without a handle (closed after the loss): an outcome, not silence.
    bus.handle = nullptr;
    // start() has to return true even with a null handle and report later by signal; otherwise
    // run() would hand back a default outcome.
    QCOMPARE(int(bus.run(request(modbus::WriteSingle, 0x1000, 1, 1)).result),
        int(ExchangeResult::PortLost));
}

QTEST_MAIN(TestUsbExchange)
#include "tst_usbexchange.moc"
