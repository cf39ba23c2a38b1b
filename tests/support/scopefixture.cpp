/*
 * Links the shell's hub to a simulated drive without the start-up dialogs, and reads back the
 * writes the drive received. start() opens the USB or serial link by calling the hub directly,
 * then stops the poll and clears the request log, so what is logged afterwards comes from the
 * test's own actions.
 */
#include "support/scopefixture.h"

#include "linkwindows/settingdialog.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"

#include <QElapsedTimer>
#include <QSerialPort>
#include <QThread>
#include <QTimer>

ScopeRig::ScopeRig(HubLink link, const drivesim::DriveOptions &options)
    : sim(options), usb(&sim.drive()), m_link(link)
{
    // Stopped before events run, or the tick would ask for a link while start() sets one up.
    m_shell->linkChoiceTimer->stop();
}

ScopeRig::~ScopeRig() = default;

MainWindow1 *ScopeRig::monitor() const
{
    return m_shell->mainWindow1;
}

MainWindow *ScopeRig::hub() const
{
    return monitor()->paraTableWindow;
}

OSC_MAIN *ScopeRig::osc() const
{
    return m_shell->oscWindow;
}

bool ScopeRig::start()
{
    MainWindow *h = hub();
    // As the shell opens either link.
    if (m_link == HubLink::Usb) {
        // The backend must be in place before connectUsb(), which claims the device.
        h->usbBackend = &usb;
        h->setSerialTimeouts(115200);
        h->connectUsb();
        h->linkType = 2;
        if (!h->usbHandle) {
            m_error = QStringLiteral("the hub could not claim the fake USB device");
            return false;
        }
    } else {
        // The drive starts first because its port name goes into the settings below.
        if (!sim.start()) {
            m_error = sim.errorString();
            return false;
        }
        h->serialSettingsDialog->settings.portName = sim.portName();
        h->serialSettingsDialog->settings.baudRate = 115200;
        h->serialSettingsDialog->settings.baudRateText = QStringLiteral("115200");
        h->serialStationAddress = std::uint8_t(sim.drive().station());
        h->on_openSerial_clicked();
        if (!h->serialPort->isOpen()) {
            m_error = QStringLiteral("the hub could not open %1").arg(sim.portName());
            return false;
        }
        h->linkType = 1;
        QElapsedTimer waited;
        waited.start();
        // An open port on the hub's side is not enough: the drive must have noticed it too, within
        // 5 s.
        while (sim.drive().peerState() != drivesim::SimulatedDrive::PeerState::Open) {
            if (waited.elapsed() > 5000) {
                m_error = QStringLiteral("the drive did not see the port open");
                return false;
            }
            QThread::msleep(2);
        }
    }
    h->pollTimer->stop();
    monitor()->tableReadRequest = 10;
    h->linkFailureCount = 0;
    // Cleared last, so requests sent while linking do not show up in writesSeen().
    sim.clearRequests();
    return true;
}

QStringList ScopeRig::writesSeen() const
{
    QStringList seen;
    for (const QByteArray &frame : sim.requests()) {
        // Skips short frames and functions other than 6. The bytes 01 06 13 0A 00 64 and a
        // two-byte CRC give "130A=0064".
        if (frame.size() < 8 || quint8(frame[1]) != 6)
            continue;
        const uint reg = quint8(frame[2]) << 8 | quint8(frame[3]);
        const uint value = quint8(frame[4]) << 8 | quint8(frame[5]);
        seen << QStringLiteral("%1=%2")
                    .arg(reg, 4, 16, QLatin1Char('0'))
                    .arg(value, 4, 16, QLatin1Char('0'))
                    .toUpper();
    }
    return seen;
}
