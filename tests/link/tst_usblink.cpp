#include "link/monitorblocks.h"
#include "link/usblink.h"
#include "monitor/mainwindow1.h"
#include "paramtable/initreadtablewindow.h"
#include "hub/mainwindow.h"
#include "jobs/polljob.h"
#include "support/hubfixture.h"
#include "support/fakeusbdevice.h"
#include "support/recordingseam.h"
#include "tools/drivesim/simulateddrive.h"

#include <QLabel>
#include <QTimer>
#include <QtTest>

#include <cerrno>

// The USB link of the hub against a fake USB bus whose devices serve the
// simulated drive's registers in the drive's USB dialect: finding and
// claiming the device, the transfer functions and their reply checks, the
// poll with its I/O-error count and the reconnect loop.
class TestUsbLink : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void replyJudgement_data();
    void replyJudgement();
    void transfersAgainstTheDevice_data();
    void transfersAgainstTheDevice();
    void shortOrLateReadLeavesNoStaleValues();

    void claimFailureMovesToTheNextDeviceAndWraps();
    void goodConnectStartsThePoll();
    void failedConnect_data();
    void failedConnect();
    void connectClosesAHandleStillOpen();
    void closeTwiceClosesOnce();
    void closeWaitsForAPollInFlight();

    void pollReadsBlocksInOrder();
    void badPollRepliesAreNoticedWhileTheLinkIsUp_data();
    void badPollRepliesAreNoticedWhileTheLinkIsUp();
    void sixIoErrorsCloseTheDeviceAndReconnect();
    void ioErrorsCountNetOfGoodPolls();
    void readRegisterTextOverUsb();

    void missingPermissionIsNamedOncePerRun_data();
    void missingPermissionIsNamedOncePerRun();

    void realBackendFindsNoSuchDevice();
};

namespace
{

// A hub (inside its monitor window) on a fake bus. The bus is declared
// before the monitor so that it outlives the hub, which closes the device
// when it goes.
struct UsbHub {
    drivesim::SimulatedDrive drive;
    FakeUsbDevice usb { &drive };
    MainWindow1 monitor { nullptr, QString() };
    MainWindow *hub = monitor.paraTableWindow;

    UsbHub()
    {
        hub->usbBackend = &usb;
        hub->setSerialTimeouts(115200);
        hub->linkType = 2;
        // The tests decide every tick themselves.
        hub->housekeepingTimer->stop();
        monitor.tableReadRequest = 10;
    }
    bool connect()
    {
        hub->connectUsb();
        hub->pollTimer->stop();
        return hub->usbHandle != nullptr;
    }
};

QLabel *status(MainWindow *hub)
{
    return hub->findChild<QLabel *>("label_5");
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

QByteArray withCrc(QByteArray frame)
{
    const std::uint16_t crc = modbusCrc16(frame, std::uint8_t(frame.size()));
    frame.append(char(crc & 0xFF));
    frame.append(char(crc >> 8));
    return frame;
}

QStringList noticeTexts(const RecordingSeam &seam)
{
    QStringList out;
    for (const RecordingSeam::Entry &e : seam.ofKind(RecordingSeam::Kind::Notice))
        out << e.text;
    return out;
}

} // namespace

void TestUsbLink::init()
{
    MainWindow::usbIoErrorCount = 0;
    MainWindow::usbAccessNoticeShown = false;
}

void TestUsbLink::replyJudgement_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("function"); // of the request
    QTest::addColumn<int>("count"); // registers read (function 3)
    QTest::addColumn<bool>("accepted");

    const QByteArray echo6 = withCrc(bytes({ 1, 6, 0x11, 0x00, 0x00, 0x0A }));
    const QByteArray echo16 = withCrc(bytes({ 1, 0x10, 0x11, 0x00, 0x00, 0x02 }));
    // Three registers from 0x122C: 2n + 7 = 13 bytes.
    const QByteArray read3 = withCrc(bytes({ 1, 3, 6, 0x12, 0x2C, 0, 1, 0, 2, 0, 3 }));

    QTest::newRow("function 6, 8-byte echo") << echo6 << 6 << 0 << true;
    QTest::newRow("function 6, 9 bytes") << echo6 + bytes({ 0 }) << 6 << 0 << false;
    QTest::newRow("function 6, 7 bytes") << echo6.left(7) << 6 << 0 << false;
    QTest::newRow("function 6, other register")
        << withCrc(bytes({ 1, 6, 0x11, 0x01, 0x00, 0x0A })) << 6 << 0 << false;
    QTest::newRow("function 6, other value")
        << withCrc(bytes({ 1, 6, 0x11, 0x00, 0x12, 0x34 })) << 6 << 0 << true;
    QTest::newRow("function 6, exception") << withCrc(bytes({ 1, 0x86, 2 })) << 6 << 0 << false;
    QTest::newRow("function 16, 8-byte echo") << echo16 << 16 << 0 << true;
    QTest::newRow("function 16 answered as 6") << echo6 << 16 << 0 << false;
    QTest::newRow("read 3, 2n+7 bytes") << read3 << 3 << 3 << true;
    QTest::newRow("read 3, 2n+6 bytes") << read3.left(12) << 3 << 3 << false;
    QTest::newRow("read 3, 2n+8 bytes") << read3 + bytes({ 0 }) << 3 << 3 << false;
    QTest::newRow("read 3, one byte") << read3.left(1) << 3 << 3 << false;
    QTest::newRow("read 3, other start")
        << withCrc(bytes({ 1, 3, 6, 0x12, 0x2D, 0, 1, 0, 2, 0, 3 })) << 3 << 3 << false;
    // The station and the CRC are not examined over USB.
    QTest::newRow("read 3, other station, bad CRC")
        << bytes({ 9, 3, 6, 0x12, 0x2C, 0, 1, 0, 2, 0, 3, 0, 0 }) << 3 << 3 << true;
}

void TestUsbLink::replyJudgement()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, function);
    QFETCH(int, count);
    QFETCH(bool, accepted);
    ReadReply buffer {};
    std::copy(reply.begin(), reply.end(), buffer.begin());
    if (function == 3)
        QCOMPARE(usblink::readReplyOk(buffer, reply.size(), 0x122C, count), accepted);
    else
        QCOMPARE(usblink::writeEchoOk(buffer.data(), reply.size(), std::uint8_t(function), 0x1100),
            accepted);
    // A failed read is never accepted, whatever the buffer holds.
    if (function == 3)
        QVERIFY(!usblink::readReplyOk(buffer, -110, 0x122C, count));
}

void TestUsbLink::transfersAgainstTheDevice_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("fault");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<int>("result"); // when it fails: the expected code, or 0 for any non-zero

    using F = FakeUsbDevice::Fault;
    for (const char *call : { "single", "double", "read" }) {
        const QString c = QLatin1String(call);
        QTest::addRow("%s, good", call) << c << int(F::None) << true << 0;
        QTest::addRow("%s, one byte more", call) << c << int(F::Long) << false << 0;
        QTest::addRow("%s, one byte less", call) << c << int(F::Short) << false << 0;
        QTest::addRow("%s, wrong echo", call) << c << int(F::WrongEcho) << false << 0;
        QTest::addRow("%s, time-out", call) << c << int(F::Timeout) << false << -ETIMEDOUT;
        QTest::addRow("%s, I/O error", call) << c << int(F::IoError) << false << usblink::IoError;
    }
}

void TestUsbLink::transfersAgainstTheDevice()
{
    QFETCH(QString, call);
    QFETCH(int, fault);
    QFETCH(bool, succeeds);
    QFETCH(int, result);
    UsbHub h;
    QVERIFY(h.connect());
    h.drive.setReg(0x122C, 0x0101);
    h.drive.setReg(0x122D, 0x0202);
    h.drive.setReg(0x122E, 0x0303);
    h.usb.fault = FakeUsbDevice::Fault(fault);

    ReadReply reply {};
    int got = 0;
    if (call == "single")
        got = h.hub->usbWriteSingle(0x1100, 0xBEEF, usblink::TransferTimeoutMs);
    else if (call == "double")
        got = h.hub->usbWriteDouble(0x1100, -2);
    else
        got = h.hub->usbReadRegisters(0x122C, 3, reply);

    // One frame, the request as the serial line would carry it.
    QCOMPARE(h.usb.writes.size(), 1);
    const QByteArray expected = call == "single" ? buildWriteSingleFrame(1, 0x1100, 0xBEEF)
        : call == "double"                       ? buildWriteDoubleFrame(1, 0x1100, -2)
                                                 : buildReadFrame(1, 0x122C, 3);
    QCOMPARE(h.usb.writes.first(), expected);
    QCOMPARE(h.usb.lastReadTimeout, usblink::TransferTimeoutMs);
    if (succeeds) {
        QCOMPARE(got, usblink::Ok);
    } else {
        QVERIFY(got != usblink::Ok);
        if (result != 0)
            QCOMPARE(got, result);
    }
    if (succeeds && call == "single")
        QCOMPARE(h.drive.reg(0x1100), quint16(0xBEEF));
    if (succeeds && call == "double") {
        QCOMPARE(h.drive.reg(0x1100), quint16(0xFFFE));
        QCOMPARE(h.drive.reg(0x1101), quint16(0xFFFF));
    }
    if (succeeds && call == "read") {
        QCOMPARE(usblink::echoedRegister(reply), quint16(0x122C));
        QCOMPARE(readReplyRegister(reply, 0), quint16(0x0101));
        QCOMPARE(readReplyRegister(reply, 2), quint16(0x0303));
    }
}

void TestUsbLink::shortOrLateReadLeavesNoStaleValues()
{
    UsbHub h;
    QVERIFY(h.connect());
    h.drive.setReg(0x122C, 0x1111);
    ReadReply reply {};
    QCOMPARE(h.hub->usbReadRegisters(0x122C, 3, reply), usblink::Ok);
    QCOMPARE(readReplyRegister(reply, 0), quint16(0x1111));

    // A reply of one byte into the same buffer: the echo and the values of
    // the earlier read must not pass for this one.
    h.drive.setReg(0x122C, 0x2222);
    h.usb.nextFaults = { FakeUsbDevice::Fault::Short };
    h.usb.faultBytes = 12;
    QVERIFY(h.hub->usbReadRegisters(0x122C, 3, reply) != usblink::Ok);
    QCOMPARE(readReplyRegister(reply, 0), quint16(0));
    QCOMPARE(usblink::echoedRegister(reply), quint16(0));

    // A reply that comes one read late is refused by its echo.
    h.usb.nextFaults = { FakeUsbDevice::Fault::Late };
    QCOMPARE(h.hub->usbReadRegisters(0x122C, 1, reply), -ETIMEDOUT);
    QCOMPARE(h.hub->usbReadRegisters(0x1000, 1, reply), usblink::BadReply);
    QCOMPARE(readReplyRegister(reply, 0), quint16(0x2222)); // what came, not stored as 0x1000
}

void TestUsbLink::claimFailureMovesToTheNextDeviceAndWraps()
{
    drivesim::SimulatedDrive second;
    UsbHub h;
    // An unrelated device on the bus is not counted.
    const int other = h.usb.addDevice(nullptr);
    h.usb.device(other).product = 0x2000;
    h.usb.addDevice(&second);
    h.usb.device(0).claimError = -EBUSY;
    h.usb.device(2).claimError = -EBUSY;
    RecordingSeam seam;

    QVERIFY(!h.connect());
    QCOMPARE(h.hub->usbDeviceIndex, 1);
    QVERIFY(!h.connect());
    QCOMPARE(h.hub->usbDeviceIndex, 2);
    // Past the count: the first device again.
    h.usb.device(0).claimError = 0;
    QVERIFY(h.connect());
    QCOMPARE(h.hub->usbDeviceIndex, 0);
    QCOMPARE(h.usb.calls,
        (QStringList { "open 0", "configure 0", "claim 0", "close 0", "open 2", "configure 2",
            "claim 2", "close 2", "open 0", "configure 0", "claim 0" }));
    QCOMPARE(h.usb.openHandles(), 1);
    QCOMPARE(seam.messageCount(), 0);

    // A claim failure on the first with the second free: the next connect
    // opens the second.
    h.hub->closeUsb();
    h.usb.device(0).claimError = -EBUSY;
    h.usb.device(2).claimError = 0;
    QVERIFY(!h.connect());
    QVERIFY(h.connect());
    QCOMPARE(h.usb.claims(2), 1);
    QCOMPARE(h.usb.claims(0), 0);
}

void TestUsbLink::goodConnectStartsThePoll()
{
    UsbHub h;
    MainWindow *hub = h.hub;
    hub->reconnectTimer->start();
    hub->linkQuietTicks = 0;
    hub->usbDeviceIndex = 0;
    RecordingSeam seam;
    hub->connectUsb();
    QVERIFY(hub->usbHandle);
    QCOMPARE(h.usb.claims(0), 1);
    QVERIFY(hub->pollTimer->isActive());
    QCOMPARE(hub->pollTimer->interval(), 80);
    QVERIFY(!hub->reconnectTimer->isActive());
    QCOMPARE(hub->linkQuietTicks, 10);
    // libusb's tracing stays off unless asked for.
    QCOMPARE(h.usb.debugLevel, 0);
    qputenv("SERVOTOOL_USB_DEBUG", "1");
    hub->connectUsb();
    qunsetenv("SERVOTOOL_USB_DEBUG");
    QCOMPARE(h.usb.debugLevel, 150);
    QVERIFY(hub->usbHandle);
    // Until the first good poll the status says the link is being opened.
    QCOMPARE(status(hub)->text(), QStringLiteral("Communication timeout"));
    hub->pollTimer->stop();

    pollTick(hub);
    QCOMPARE(hub->linkFailureCount, 0);
    QCOMPARE(status(hub)->text(), QStringLiteral("Normal communication"));
    QCOMPARE(status(hub)->styleSheet(), QStringLiteral("background-color: rgb(0,255,0);"));
    QCOMPARE(hub->decodedBlocks, QList<int> { 0 });
    QCOMPARE(seam.messageCount(), 0);
}

void TestUsbLink::failedConnect_data()
{
    QTest::addColumn<int>("configurationError");
    QTest::addColumn<int>("claimError");
    QTest::addColumn<bool>("present");
    QTest::addColumn<int>("indexAfter");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("no device") << 0 << 0 << false << 0 << QStringList {};
    QTest::newRow("configuration fails")
        << -EIO << 0 << true << 0 << QStringList { "open 0", "configure 0", "close 0" };
    QTest::newRow("claim fails") << 0 << -EBUSY << true << 1
                                 << QStringList { "open 0", "configure 0", "claim 0", "close 0" };
}

void TestUsbLink::failedConnect()
{
    QFETCH(int, configurationError);
    QFETCH(int, claimError);
    QFETCH(bool, present);
    QFETCH(int, indexAfter);
    QFETCH(QStringList, calls);
    UsbHub h;
    h.usb.device(0).present = present;
    h.usb.device(0).configurationError = configurationError;
    h.usb.device(0).claimError = claimError;
    h.hub->pollTimer->start();
    RecordingSeam seam;

    h.hub->connectUsb();
    QVERIFY(!h.hub->usbHandle);
    QCOMPARE(h.usb.openHandles(), 0);
    QCOMPARE(h.usb.calls, calls);
    QCOMPARE(h.hub->usbDeviceIndex, indexAfter);
    QVERIFY(h.hub->reconnectTimer->isActive());
    QVERIFY(!h.hub->pollTimer->isActive());
    QCOMPARE(status(h.hub)->text(), QStringLiteral("Communication timeout"));
    QCOMPARE(status(h.hub)->styleSheet(), QStringLiteral("background-color: rgb(255,0,0);"));
    QCOMPARE(seam.messageCount(), 0);
}

void TestUsbLink::connectClosesAHandleStillOpen()
{
    UsbHub h;
    QVERIFY(h.connect());
    // Connecting again (the link chosen once more) closes the old handle first.
    QVERIFY(h.connect());
    QCOMPARE(h.usb.openHandles(), 1);
    QCOMPARE(h.usb.calls.mid(3, 2), (QStringList { "release 0", "close 0" }));

    // The link lost while a table read is asked for keeps the device open
    // and starts the reconnect loop; its connect must still get the claim.
    h.monitor.tableReadRequest = 2;
    h.hub->handleLinkTimeout(1);
    QVERIFY(h.hub->usbHandle);
    QVERIFY(h.hub->reconnectTimer->isActive());
    h.monitor.tableReadRequest = 10;
    h.hub->set_time3();
    QVERIFY(h.hub->usbHandle);
    QCOMPARE(h.usb.openHandles(), 1);
    QCOMPARE(h.usb.claims(0), 1);
    QVERIFY(h.hub->pollTimer->isActive());
    QVERIFY(!h.hub->reconnectTimer->isActive());
    QCOMPARE(h.usb.staleHandleUses, 0);
}

void TestUsbLink::closeTwiceClosesOnce()
{
    UsbHub h;
    QVERIFY(h.connect());
    h.hub->closeUsb();
    h.hub->closeUsb();
    QCOMPARE(h.usb.calls.count("close 0"), 1);
    QCOMPARE(h.usb.calls.count("release 0"), 1);
    QVERIFY(!h.hub->usbHandle);
    QCOMPARE(h.usb.staleHandleUses, 0);
    // Without a device the transfers fail without touching the bus.
    ReadReply reply {};
    QVERIFY(h.hub->usbReadRegisters(0x1000, 1, reply) != usblink::Ok);
    QCOMPARE(h.usb.writes.size(), 0);
}

// The poll's transfers run on a worker thread: closing the device (the link
// chosen again, the program ending) while one is under way waits for it, so
// the handle is never used after it was closed.
void TestUsbLink::closeWaitsForAPollInFlight()
{
    UsbHub h;
    QVERIFY(h.connect());
    h.hub->linkFailureCount = 0;
    h.usb.readDelayMs = 60;
    h.hub->set_time();
    QVERIFY(h.hub->pollJob->busy());
    h.hub->closeUsb();
    QTRY_VERIFY(!h.hub->pollJob->busy());
    QCOMPARE(h.usb.staleHandleUses, 0);
    QVERIFY(!h.hub->usbHandle);
    // No block from a closed device.
    QVERIFY(h.hub->decodedBlocks.isEmpty());
}

void TestUsbLink::pollReadsBlocksInOrder()
{
    UsbHub h;
    QVERIFY(h.connect());
    h.drive.setReg(0x1321, 0xABCD);
    for (int i = 0; i < 8; ++i) {
        h.hub->linkFailureCount = 5;
        pollTick(h.hub);
        QCOMPARE(h.hub->linkFailureCount, 0);
    }
    QCOMPARE(h.hub->decodedBlocks, (QList<int> { 0, 1, 2, 3, 4, 5, 0, 1 }));
    QCOMPARE(h.usb.writes.size(), 8);
    for (int i = 0; i < 8; ++i) {
        const MonitorBlock &b = monitorBlocks[i % 6];
        QCOMPARE(h.usb.writes[i], buildReadFrame(1, b.start, std::uint16_t(b.count)));
    }
    // The drive saw the same frames.
    QCOMPARE(h.drive.requestCount(), 8);
    QVERIFY(h.hub->linkOk);
}

void TestUsbLink::badPollRepliesAreNoticedWhileTheLinkIsUp_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("text");
    using F = FakeUsbDevice::Fault;
    // Block 2 is 17 registers from 0x1321: 41 bytes.
    QTest::newRow("wrong echo") << int(F::WrongEcho)
                                << "USB data not read correctly, error number: 2,8,41,1322";
    QTest::newRow("short") << int(F::Short)
                           << "USB data not read correctly, error number: 2,8,40,1321";
    QTest::newRow("time-out") << int(F::Timeout)
                              << "USB data not read correctly, error number: 2,8,-110,0";
}

void TestUsbLink::badPollRepliesAreNoticedWhileTheLinkIsUp()
{
    QFETCH(int, fault);
    QFETCH(QString, text);
    UsbHub h;
    QVERIFY(h.connect());
    h.hub->linkFailureCount = 0;
    pollTick(h.hub);
    pollTick(h.hub);
    QCOMPARE(h.hub->pollBlockIndex, 2);
    RecordingSeam seam;

    h.usb.fault = FakeUsbDevice::Fault(fault);
    // After a healthy tick, each of the next 11 failed polls is noticed (the
    // eleventh takes the link down); later ones are not.
    for (int i = 1; i <= 12; ++i) {
        pollTick(h.hub);
        QCOMPARE(seam.messageCount(), qMin(i, 11));
        QCOMPARE(h.hub->pollBlockIndex, 2);
    }
    QVERIFY(!h.hub->linkOk);
    for (const QString &t : noticeTexts(seam))
        QCOMPARE(t, text);
    QCOMPARE(seam.entries.first().title, QStringLiteral("error"));
    QCOMPARE(seam.entries.first().noticeKind, NoticeKind::Error);
    // Not an I/O error: the device stays open.
    QVERIFY(h.hub->usbHandle);
    QCOMPARE(MainWindow::usbIoErrorCount, 0);

    h.usb.fault = FakeUsbDevice::Fault::None;
    pollTick(h.hub);
    QCOMPARE(h.hub->linkFailureCount, 0);
    QVERIFY(h.hub->linkOk);
    QCOMPARE(h.hub->decodedBlocks.last(), 2);
}

void TestUsbLink::sixIoErrorsCloseTheDeviceAndReconnect()
{
    UsbHub h;
    MainWindow *hub = h.hub;
    QVERIFY(h.connect());
    hub->linkFailureCount = 0;
    pollTick(hub);
    QVERIFY(hub->usbNoticeArmed);
    RecordingSeam seam;
    const QString noDevice = QStringLiteral("No USB device detected at this time!");

    // Unplugged: every transfer fails with the I/O error.
    h.usb.device(0).present = false;
    for (int i = 1; i <= 5; ++i) {
        pollTick(hub);
        QCOMPARE(MainWindow::usbIoErrorCount, i);
        QVERIFY(hub->usbHandle);
    }
    QVERIFY(!noticeTexts(seam).contains(noDevice));
    pollTick(hub);
    QCOMPARE(MainWindow::usbIoErrorCount, 6);
    QVERIFY(!hub->usbHandle);
    QCOMPARE(h.usb.openHandles(), 0);
    QCOMPARE(noticeTexts(seam).count(noDevice), 1);
    QVERIFY(hub->reconnectTimer->isActive());
    QVERIFY(!hub->pollTimer->isActive());
    QVERIFY(hub->linkFailureCount >= 1000);
    QVERIFY(!hub->linkOk);

    // Reconnect ticks while it stays away: no further notice, no box.
    const int messages = seam.messageCount();
    for (int i = 0; i < 3; ++i)
        hub->set_time3();
    QCOMPARE(seam.messageCount(), messages);
    QVERIFY(!hub->usbHandle);
    QCOMPARE(status(hub)->text(), QStringLiteral("Communication Error"));

    // Back: the next reconnect tick claims it and hands over to the poll.
    h.usb.device(0).present = true;
    hub->set_time3();
    QVERIFY(hub->usbHandle);
    QVERIFY(hub->pollTimer->isActive());
    QCOMPARE(hub->pollTimer->interval(), 80);
    QVERIFY(!hub->reconnectTimer->isActive());
    hub->pollTimer->stop();
    pollTick(hub);
    QCOMPARE(hub->linkFailureCount, 0);
    QCOMPARE(status(hub)->text(), QStringLiteral("Normal communication"));
    // The count falls by one per good poll; it is not reset by reconnecting.
    QCOMPARE(MainWindow::usbIoErrorCount, 5);
    QCOMPARE(noticeTexts(seam).count(noDevice), 1);
    QCOMPARE(h.usb.staleHandleUses, 0);
}

void TestUsbLink::ioErrorsCountNetOfGoodPolls()
{
    UsbHub h;
    MainWindow *hub = h.hub;
    QVERIFY(h.connect());
    hub->linkFailureCount = 0;
    pollTick(hub);
    RecordingSeam seam;
    const QString noDevice = QStringLiteral("No USB device detected at this time!");
    using F = FakeUsbDevice::Fault;

    // Five I/O errors, two good polls, then three more: net six only with
    // the last one.
    h.usb.nextFaults = { F::IoError, F::IoError, F::IoError, F::IoError, F::IoError, F::None,
        F::None, F::IoError, F::IoError };
    for (int i = 0; i < 9; ++i) {
        pollTick(hub);
        QVERIFY(hub->usbHandle);
    }
    QCOMPARE(MainWindow::usbIoErrorCount, 5);
    // Any poll without an I/O error takes one off, a failed one as well.
    h.usb.nextFaults = { F::Timeout, F::Short };
    pollTick(hub);
    pollTick(hub);
    QCOMPARE(MainWindow::usbIoErrorCount, 3);
    h.usb.nextFaults = { F::IoError, F::IoError, F::IoError };
    pollTick(hub);
    pollTick(hub);
    QVERIFY(hub->usbHandle);
    pollTick(hub);
    QCOMPARE(MainWindow::usbIoErrorCount, 6);
    QVERIFY(!hub->usbHandle);
    QVERIFY(hub->reconnectTimer->isActive());
    QCOMPARE(noticeTexts(seam).count(noDevice), 1);

    // Reconnected with the count still high: one good poll brings it to 5,
    // so the very next I/O error takes the link down again.
    hub->set_time3();
    QVERIFY(hub->usbHandle);
    hub->pollTimer->stop();
    pollTick(hub);
    QCOMPARE(MainWindow::usbIoErrorCount, 5);
    h.usb.nextFaults = { F::IoError };
    pollTick(hub);
    QVERIFY(!hub->usbHandle);
    QCOMPARE(MainWindow::usbIoErrorCount, 6);
    // The good poll in between armed the notice again: this outage is told too.
    QCOMPARE(noticeTexts(seam).count(noDevice), 2);
    QCOMPARE(h.usb.staleHandleUses, 0);
}

void TestUsbLink::readRegisterTextOverUsb()
{
    UsbHub h;
    // Clear of the drive's scope sample block at 0x2000, which the drive
    // fills when it is read.
    QVERIFY(h.connect());
    h.drive.setReg(0x2100, 0x000A);
    h.drive.setReg(0x2102, 0x0001);
    h.drive.setReg(0x2103, 0xFFFF);
    QCOMPARE(h.hub->readRegisterText("2100", 1), QStringLiteral("000A"));
    QCOMPARE(h.hub->readRegisterText("2102", 2), QStringLiteral("-65535"));
    QCOMPARE(h.usb.writes.last(), buildReadFrame(1, 0x2102, 2));
    h.usb.nextFaults = { FakeUsbDevice::Fault::Short, FakeUsbDevice::Fault::WrongEcho,
        FakeUsbDevice::Fault::Long };
    QCOMPARE(h.hub->readRegisterText("2100", 1), QString());
    QCOMPARE(h.hub->readRegisterText("2100", 1), QString());
    QCOMPARE(h.hub->readRegisterText("2100", 1), QString());
    {
        // Another exchange in progress: nothing is sent.
        ExchangeGuard::Scope inProgress;
        const int writes = h.usb.writes.size();
        QCOMPARE(h.hub->readRegisterText("2100", 1), QString());
        QCOMPARE(h.usb.writes.size(), writes);
    }
}

void TestUsbLink::missingPermissionIsNamedOncePerRun_data()
{
    QTest::addColumn<int>("openError");
    QTest::addColumn<int>("claimError");
    QTest::addColumn<int>("notices");
    QTest::newRow("open refused") << -EACCES << 0 << 1;
    // libusb 0.1 opens a node it may only read; the claim then fails.
    QTest::newRow("claim refused") << 0 << -EPERM << 1;
    QTest::newRow("claim busy") << 0 << -EBUSY << 0;
}

void TestUsbLink::missingPermissionIsNamedOncePerRun()
{
    QFETCH(int, openError);
    QFETCH(int, claimError);
    QFETCH(int, notices);
    RecordingSeam seam;
    {
        UsbHub h;
        h.usb.device(0).openError = openError;
        h.usb.device(0).claimError = claimError;
        QVERIFY(!h.connect());
        QVERIFY(h.hub->reconnectTimer->isActive());
        h.hub->linkFailureCount = 1000;
        for (int i = 0; i < 5; ++i)
            h.hub->set_time3();
        QVERIFY(!h.hub->usbHandle);
    }
    {
        // A second hub in the same run stays quiet too.
        UsbHub h;
        h.usb.device(0).openError = openError;
        h.usb.device(0).claimError = claimError;
        QVERIFY(!h.connect());
    }
    QCOMPARE(seam.messageCount(), notices);
    if (notices) {
        const RecordingSeam::Entry &e = seam.entries.first();
        QCOMPARE(e.kind, RecordingSeam::Kind::Notice);
        QVERIFY2(e.text.contains("udev") && e.text.contains("ATTR{idVendor}==\"1898\"")
                && e.text.contains("ATTR{idProduct}==\"1000\""),
            qPrintable(e.text));
    }
}

void TestUsbLink::realBackendFindsNoSuchDevice()
{
    // The system's libusb, asked for a device that does not exist: nothing
    // to open, and no crash on a machine without USB busses.
    UsbBackend *real = libusbBackend();
    real->init();
    real->findBusses();
    real->findDevices();
    QCOMPARE(real->countDevices(0xFFFF, 0xFFFE), 0);
    int error = 0;
    QVERIFY(!real->open(0xFFFF, 0xFFFE, 0, &error));
    QVERIFY(error < 0);
}

QTEST_MAIN(TestUsbLink)
#include "tst_usblink.moc"
