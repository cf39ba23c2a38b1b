#include "../app/shellfixture.h"

#include "alarms/alarmmainwindow.h"
#include "linkwindows/settingdialog.h"
#include "monitor/mainwindow1.h"
#include "monitor/qmeter.h"
#include "hub/mainwindow.h"
#include "support/hubfixture.h"
#include "support/lcdtext.h"
#include "support/drivesimfixture.h"

#include "ui_mainwindow1.h"

#include <QElapsedTimer>
#include <QStandardItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QThread>
#include <QTimer>
#include <QtTest>

// The whole program against the simulated drive with live values: what the
// drive measures shows on the monitor within two poll cycles, and a fault
// the drive reports lights its lamp and reaches the alarm window.
class TestLiveMonitor : public QObject
{
    Q_OBJECT
private slots:
    void driveValuesReachTheMonitor();
};

namespace
{

drivesim::DriveOptions liveDrive()
{
    drivesim::DriveOptions o;
    o.live.enabled = true;
    o.live.seed = 11;
    o.live.stepMs = 15;
    return o;
}

// Opens the shell's serial link on the drive as the serial settings would,
// with the poll stopped so that the test runs each tick itself.
bool connectShell(MainWindow *hub, DriveSimFixture &sim, QString *error)
{
    hub->serialSettingsDialog->settings.portName = sim.portName();
    hub->serialSettingsDialog->settings.baudRate = 115200;
    hub->serialSettingsDialog->settings.baudRateText = QStringLiteral("115200");
    hub->serialStationAddress = std::uint8_t(sim.drive().station());
    hub->linkType = 1;
    hub->on_openSerial_clicked();
    if (!hub->serialPort->isOpen()) {
        *error = QStringLiteral("the hub could not open %1").arg(sim.portName());
        return false;
    }
    hub->pollTimer->stop();
    *hub->tableReadRequest = 10;
    QElapsedTimer waited;
    waited.start();
    while (sim.drive().peerState() != drivesim::SimulatedDrive::PeerState::Open) {
        if (waited.elapsed() > 5000) {
            *error = QStringLiteral("the drive did not see the port open");
            return false;
        }
        QThread::msleep(2);
    }
    return true;
}

// Runs poll ticks until the hub has decoded block 0 once more; false when
// that took more than two poll cycles (12 ticks).
bool pollBlock0(MainWindow *hub)
{
    for (int tick = 0; tick < 12; ++tick) {
        const bool block0 = hub->pollBlockIndex == 0;
        pollTick(hub);
        if (block0 && hub->pollBlockIndex == 1)
            return true;
    }
    return false;
}

qint32 pair(DriveSimFixture &sim, quint16 reg)
{
    return qint32(quint32(sim.reg(reg)) | (quint32(sim.reg(quint16(reg + 1))) << 16));
}

} // namespace

void TestLiveMonitor::driveValuesReachTheMonitor()
{
    StartedShell shell;
    MainWindow1 *monitor = shell->mainWindow1;
    MainWindow *hub = monitor->paraTableWindow;
    DriveSimFixture sim(liveDrive());
    std::string loadError;
    QVERIFY2(
        sim.drive().loadRegisters(SERVO_BUILD_DIR "/file/QM37H25_English.registers", &loadError),
        loadError.c_str());
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));
    QString error;
    QVERIFY2(connectShell(hub, sim, &error), qPrintable(error));

    // The change: enable the drive with a speed set-point.
    sim.setReg(0x1002, 1500);
    sim.setReg(0x1003, 0);
    sim.setReg(0x1000, 10);
    QVERIFY(pollBlock0(hub)); // within two poll cycles
    // Block 0 was the last exchange: the drive still holds what it sent.
    auto checkShown = [&] {
        QCOMPARE(monitor->meters[2]->signedValue, double(pair(sim, 0x1306)));
        QCOMPARE(monitor->meters[1]->signedValue, qint16(sim.reg(0x1305)) / 10.0);
        QCOMPARE(monitor->meters[3]->signedValue, double(pair(sim, 0x1308)));
        QCOMPARE(monitor->meters[0]->signedValue, sim.reg(0x1310) / 100.0);
        QCOMPARE(monitor->ui->lineEdit_2->text(), QString::number(qint16(sim.reg(0x130D))));
        QCOMPARE(monitor->ui->lineEdit->text(), QString::number(qint16(sim.reg(0x130F))));
        QCOMPARE(hub->valueText(QStringLiteral("1306")), QString::number(pair(sim, 0x1306)));
    };
    checkShown();
    QVERIFY(monitor->meters[2]->signedValue > 0); // the motor turns
    QVERIFY(monitor->statusWordLamps.value(1)->isEnabled()); // SON
    QCOMPARE(monitor->windowTitle(),
        QStringLiteral("monitor    ------->> Successfully connected to the drive"));

    QVERIFY(pollBlock0(hub));
    checkShown();

    // An over-current trips the drive: lamp, LCD and the alarm window's
    // history.
    AlarmMainWindow *alarms = shell->alarmWindow;
    const int historyRows = alarms->historyModel->rowCount();
    QVERIFY(sim.drive().injectFault(0x1303, 0x0008));
    QVERIFY(pollBlock0(hub));
    QVERIFY(monitor->faultWord1Lamps.value(3)->isEnabled());
    QCOMPARE(
        monitor->faultWord1Labels.value(3)->styleSheet(), QStringLiteral("color: rgb(200,0,0);"));
    QVERIFY(lcdShows(monitor->ui->stateNumberLcdNumber_2, "0008"));
    QVERIFY(monitor->statusWordLamps.value(6)->isEnabled()); // ALRM
    QCOMPARE(alarms->historyModel->rowCount(), historyRows + 1);
    QCOMPARE(alarms->historyModel->item(historyRows, 1)->text(), QStringLiteral("0008"));
    QCOMPARE(
        alarms->realFault1Lamps.value(3)->styleSheet(), QStringLiteral("color:rgb(200, 0, 0);"));
    QCOMPARE(hub->valueText(QStringLiteral("1303")), QStringLiteral("0008"));
}

QTEST_MAIN(TestLiveMonitor)
#include "tst_livemonitor.moc"
