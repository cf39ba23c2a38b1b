#pragma once

#include "../app/shellfixture.h"

#include "alarms/alarmmainwindow.h"
#include "linkwindows/settingdialog.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "support/hubfixture.h"
#include "table/parametercells.h"
#include "support/drivesimfixture.h"

#include <QElapsedTimer>
#include <QSerialPort>
#include <QStandardItemModel>
#include <QThread>
#include <QTimer>

// The program's shell, started as the program starts it, with its alarm
// window; connect() opens the serial link on a simulated drive as the
// serial settings would, the poll stopped so that the test runs each
// exchange itself.
struct AlarmShell {
    StartedShell shell;

    // The shell asks for the link until one is chosen; these tests open it
    // themselves.
    AlarmShell() { shell->linkChoiceTimer->stop(); }

    MainWindow *hub() const { return shell->mainWindow1->paraTableWindow; }
    AlarmMainWindow *alarms() const { return shell->alarmWindow; }
    RecordingSeam &seam() const { return *shell.seam; }

    // `inProcess` (when given) is waited for until it sees the port open.
    bool connect(const QString &port, int station, DriveSimFixture *inProcess = nullptr)
    {
        MainWindow *h = hub();
        h->serialSettingsDialog->settings.portName = port;
        h->serialSettingsDialog->settings.baudRate = 115200;
        h->serialSettingsDialog->settings.baudRateText = QStringLiteral("115200");
        h->serialStationAddress = std::uint8_t(station);
        h->linkType = 1;
        h->on_openSerial_clicked();
        if (!h->serialPort->isOpen())
            return false;
        h->pollTimer->stop();
        *h->tableReadRequest = 10; // no automatic table read
        h->linkFailureCount = 0;
        QElapsedTimer waited;
        waited.start();
        while (inProcess
            && inProcess->drive().peerState() != drivesim::SimulatedDrive::PeerState::Open) {
            if (waited.elapsed() > 5000)
                return false;
            QThread::msleep(2);
        }
        return true;
    }

    void setCell(const QString &address, const QString &text) const
    {
        paramcells::setRowValueText(hub()->modelOf(address), hub()->rowOf(address), text);
    }
};

// Runs poll ticks until block 0 (with Real Fault 1) has been decoded once
// more; false when that took more than two poll cycles.
inline bool pollBlock0(MainWindow *hub)
{
    for (int tick = 0; tick < 12; ++tick) {
        const bool block0 = hub->pollBlockIndex == 0;
        pollTick(hub);
        if (block0 && hub->pollBlockIndex == 1)
            return true;
    }
    return false;
}
