// The hub's side of the drive link: opening the serial line with the
// settings dialog's record and claiming the USB device, with the poll and
// reconnect ticks that follow; the exchanges themselves are DriveLink's.
#include "hub/mainwindow.h"

#include "app/dialogseam.h"
#include "linkwindows/settingdialog.h"
#include "jobs/polljob.h"

#include <QTimer>

namespace
{

// On Linux a drive the user may not open is a matter of a udev rule; the
// reconnect tick tries once a second, so this is said once per run.
void reportUsbAccess(MainWindow &hub)
{
    if (MainWindow::usbAccessNoticeShown)
        return;
    MainWindow::usbAccessNoticeShown = true;
    hub.reportToUser(1, 1, QStringLiteral("USB access"),
        QStringLiteral(
            "The drive's USB device (1898:1000) is connected but this user may not "
            "open it.\nInstall the udev rule (see the README, \"USB access on Linux\"):\n"
            "SUBSYSTEM==\"usb\", ATTR{idVendor}==\"1898\", ATTR{idProduct}==\"1000\", "
            "MODE=\"0660\", TAG+=\"uaccess\"\n"
            "in /etc/udev/rules.d/70-servotool.rules, then plug the drive in again."));
}

} // namespace

void MainWindow::connectLinkSignals()
{
    connect(&m_driveLink, &DriveLink::usbAccessDenied, this, [this] { reportUsbAccess(*this); });
}

void MainWindow::on_openSerial_clicked()
{
    if (!m_driveLink.openSerial(serialSettingsDialog->currentSettings())) {
        dialogs::critical(
            nullptr, QStringLiteral("error"), QStringLiteral("当前打开端口失败,请重试！"));
        return;
    }
    pollJob->forgetRefusedBlocks();
    if (reconnectTimer->isActive())
        reconnectTimer->stop();
    pollTimer->setInterval(100);
    if (!pollTimer->isActive())
        pollTimer->start();
}

void MainWindow::connectUsb()
{
    if (pollTimer->isActive())
        pollTimer->stop();
    showLinkStatus(LinkStatus::UsbConnecting);
    if (m_driveLink.openUsb()) {
        pollJob->forgetRefusedBlocks();
        if (reconnectTimer->isActive())
            reconnectTimer->stop();
        pollTimer->setInterval(80);
        pollTimer->start();
        // So that the whole table is read at the first healthy poll.
        linkQuietTicks = 10;
        return;
    }
    if (!reconnectTimer->isActive())
        reconnectTimer->start();
}
