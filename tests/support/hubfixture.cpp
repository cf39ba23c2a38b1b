/*
 * Connects a hub to a simulated drive over a pty or the fake USB bus, and gives tests helpers to
 * fill its table and run single polls. start() stops the hub's poll timer on either link, so an
 * exchange happens when a test asks for one, usually through pollTick(). Call start() or
 * startLink() first, then addRow() for the parameters the test needs.
 */
#include "support/hubfixture.h"

#include <QtTest>

#include "linkwindows/settingdialog.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "jobs/polljob.h"

#include <QElapsedTimer>
#include <QStandardItemModel>
#include <QSerialPort>
#include <QThread>
#include <QTimer>

// Members are initialised in declaration order: `sim` must exist before `usb` takes the address of
// its drive. Both come before the monitor, so they are destroyed after it.
HubFixture::HubFixture(const drivesim::DriveOptions &options, int baudRate, HubLink link,
                       int loadType)
    : sim(options),
      usb(&sim.drive()),
      m_monitor(std::make_unique<MainWindow1>(nullptr, QString(), loadType)),
      m_baudRate(baudRate),
      m_link(link)
{
}

HubFixture::~HubFixture() = default;

MainWindow *HubFixture::hub() const
{
    return m_monitor->paraTableWindow;
}

bool HubFixture::start()
{
    if (m_link == HubLink::Usb) {
        // As the shell opens the USB link: the 115200 profile, then the
        // device.
        MainWindow *h = hub();
        // The fake bus has to be in place before connectUsb(); whether that worked is read from
        // usbHandle below.
        h->usbBackend = &usb;
        h->setSerialTimeouts(115200);
        h->connectUsb();
        h->linkType = 2;
        if (!h->usbHandle) {
            m_error = QStringLiteral("the hub could not claim the fake USB device");
            return false;
        }
        h->pollTimer->stop();
        // No automatic table read at the first healthy poll either.
        m_monitor->tableReadRequest = 10;
        return true;
    }
    if (!sim.start()) {
        m_error = sim.errorString();
        return false;
    }
    MainWindow *h = hub();
    // The settings a user would pick in the dialog are filled in before the open slot runs. The
    // station is taken from the drive, so that requests carry the address it answers to.
    h->serialSettingsDialog->settings.portName = sim.portName();
    h->serialSettingsDialog->settings.baudRate = m_baudRate;
    h->serialSettingsDialog->settings.baudRateText = QString::number(m_baudRate);
    h->serialStationAddress = std::uint8_t(sim.drive().station());
    h->on_openSerial_clicked();
    if (!h->serialPort->isOpen()) {
        m_error = QStringLiteral("the hub could not open %1").arg(sim.portName());
        return false;
    }
    h->pollTimer->stop();
    // No automatic table read at the first healthy poll either.
    m_monitor->tableReadRequest = 10;
    // The drive looks at a pty nobody has open only now and then; let it see
    // the port before the first exchange, as a drive on a cable would.
    QElapsedTimer waited;
    waited.start();
    // Checked every 2 ms for up to 5 s; without this wait the first request could go out before
    // the drive is listening.
    while (sim.drive().peerState() != drivesim::SimulatedDrive::PeerState::Open) {
        if (waited.elapsed() > 5000) {
            m_error = QStringLiteral("the drive did not see the port open");
            return false;
        }
        QThread::msleep(2);
    }
    return true;
}

HubLink currentLink()
{
    QFETCH_GLOBAL(int, link);
    return HubLink(link);
}

bool startLink(HubFixture &f)
{
    if (!f.start()) {
        qWarning() << f.errorString();
        return false;
    }
    f.hub()->linkFailureCount = 0;
    return true;
}

void addRow(MainWindow *hub, const QString &address, const QString &type, const QString &mark,
            const QString &value)
{
    QStandardItemModel *model = hub->groupModels.value(0, nullptr);
    if (!model) {
        // The hub is the model's parent and deletes it, so the fixture keeps no pointer of its
        // own.
        model = new QStandardItemModel(0, 23, hub);
        hub->groupModels.insert(0, model);
        hub->groupCount = 1;
    }
    QList<QStandardItem *> row;
    // Every column gets an item, also the unused ones, so looking up any cell of the row gives an
    // item and not null.
    for (int c = 0; c < 23; ++c)
        row << new QStandardItem;
    row[0]->setText(address);
    row[1]->setText("P" + address);
    row[2]->setText(value);
    row[4]->setText(type);
    row[9]->setText(mark);
    model->appendRow(row);
    hub->addrToModel.insert(address, model);
    // Taken after the append, so the first row gives 1 - 1 = 0.
    hub->addrToRow.insert(address, model->rowCount() - 1);
    hub->addrToGroup.insert(address, "1");
    hub->addrToType.insert(address, type);
    hub->addrToFormat.insert(address, mark);
}

void pollTick(MainWindow *hub)
{
    hub->set_time();
    // qWaitFor keeps the event loop running, which timers and queued results need to finish the
    // exchange; a plain sleep would block them. On a timeout there is only a warning, and the
    // test's own checks have to fail.
    const bool ended = QTest::qWaitFor(
        [hub] { return !hub->pollJob->busy() && !MainWindow::exchangeInProgress(); }, 10000);
    if (!ended)
        qWarning("pollTick: the exchange did not end within 10 s");
}
