// The USB link of the hub: finding, claiming and closing the drive's device,
// and the transfer functions the jobs use. The transfers themselves and the
// reply checks are in link/usblink.
#include "paramtable/mainwindow.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

// libusb's own tracing writes to stderr on every connect attempt (once a
// second while the reconnect tick runs): off unless SERVOTOOL_USB_DEBUG=1 asks
// for it when a device misbehaves.
constexpr int UsbDebugLevel = 150;
int usbDebugLevel()
{
    return qEnvironmentVariableIntValue("SERVOTOOL_USB_DEBUG") == 1 ? UsbDebugLevel : 0;
}

// On Linux a drive the user may not open is a matter of a udev rule; the
// reconnect tick tries once a second, so this is said once per run.
void reportUsbAccess(MainWindow &hub)
{
    if (MainWindow::usbAccessNoticeShown)
        return;
    MainWindow::usbAccessNoticeShown = true;
    hub.reportToUser(
        1, 1, QStringLiteral("USB access"),
        QStringLiteral("The drive's USB device (1898:1000) is connected but this user may not "
                       "open it.\nInstall the udev rule (see the README, \"USB access on Linux\"):\n"
                       "SUBSYSTEM==\"usb\", ATTR{idVendor}==\"1898\", ATTR{idProduct}==\"1000\", "
                       "MODE=\"0660\", TAG+=\"uaccess\"\n"
                       "in /etc/udev/rules.d/70-servotool.rules, then plug the drive in again."));
}

} // namespace

UsbHandle *MainWindow::findUsbDevice()
{
    int openError = 0;
    UsbHandle *handle = usblink::openMatchingDevice(*usbBackend, usbDeviceIndex, &openError);
    if (!handle && usblink::isPermissionError(openError))
        reportUsbAccess(*this);
    return handle;
}

void MainWindow::connectUsb()
{
    if (pollTimer->isActive())
        pollTimer->stop();
    showLinkStatus(LinkStatus::UsbConnecting);

    // A handle still open here is closed first: forgotten, it would keep
    // interface 0 claimed and every later claim of the device would fail.
    closeUsb();
    usbBackend->setDebug(usbDebugLevel());
    usbBackend->init();
    usbBackend->findBusses();
    usbBackend->findDevices();
    usbHandle = findUsbDevice();

    if (usbHandle) {
        const int configured = usbBackend->setConfiguration(usbHandle, usblink::Configuration);
        const int claimed =
            configured >= 0 ? usbBackend->claimInterface(usbHandle, usblink::Interface) : 0;
        if (configured >= 0 && claimed >= 0) {
            if (reconnectTimer->isActive())
                reconnectTimer->stop();
            pollTimer->setInterval(80);
            pollTimer->start();
            // So that the whole table is read at the first healthy poll.
            linkQuietTicks = 10;
            usbDeviceIndex = 0;
            return;
        }
        // The next attempt tries the next matching device.
        if (claimed < 0)
            ++usbDeviceIndex;
        if (usblink::isPermissionError(configured) || usblink::isPermissionError(claimed))
            reportUsbAccess(*this);
        usbBackend->close(usbHandle);
        usbHandle = nullptr;
    }
    if (!reconnectTimer->isActive())
        reconnectTimer->start();
}

void MainWindow::closeUsb()
{
    if (!usbHandle)
        return;
    usbBackend->releaseInterface(usbHandle, usblink::Interface);
    usbBackend->close(usbHandle);
    usbHandle = nullptr;
}

usblink::Transfer MainWindow::usbRead(std::uint16_t reg, int count, ReadReply &reply)
{
    const QByteArray frame = buildReadFrame(usbStationAddress, reg, std::uint16_t(count));
    if (frame.isEmpty()) {
        reply.fill(0);
        return {usblink::Refused, usblink::Refused};
    }
    return usblink::transfer(*usbBackend, usbHandle, frame, reply.data());
}

int MainWindow::usbWrite(const QByteArray &frame, std::uint8_t function, std::uint16_t reg,
                         int readTimeoutMs)
{
    if (exchangeInProgress())
        return usblink::Refused;
    // Held across the event processing as well: a job tick that runs there
    // must leave the link to this exchange.
    ExchangeGuard::Scope exchange;
    QCoreApplication::processEvents();
    std::uint8_t reply[usblink::ReadSize];
    const usblink::Transfer t =
        usblink::transfer(*usbBackend, usbHandle, frame, reply, readTimeoutMs);
    if (usblink::writeEchoOk(reply, t.read, function, reg))
        return usblink::Ok;
    return t.read < 0 ? t.read : usblink::BadReply;
}

int MainWindow::usbWriteSingle(std::uint16_t reg, std::uint16_t value, int readTimeoutMs)
{
    return usbWrite(buildWriteSingleFrame(usbStationAddress, reg, value), modbus::WriteSingle, reg,
                    readTimeoutMs);
}

int MainWindow::usbWriteDouble(std::uint16_t reg, std::int32_t value)
{
    return usbWrite(buildWriteDoubleFrame(usbStationAddress, reg, value), modbus::WriteMultiple,
                    reg, usblink::TransferTimeoutMs);
}

int MainWindow::usbReadRegisters(std::uint16_t reg, std::uint8_t count, ReadReply &reply)
{
    if (exchangeInProgress()) {
        reply.fill(0);
        return usblink::Refused;
    }
    ExchangeGuard::Scope exchange;
    QCoreApplication::processEvents();
    // Only a complete reply counts: a short one would leave registers
    // without values in the buffer.
    const usblink::Transfer t = usbRead(reg, count, reply);
    if (usblink::readReplyOk(reply, t.read, reg, count))
        return usblink::Ok;
    return t.read < 0 ? t.read : usblink::BadReply;
}
