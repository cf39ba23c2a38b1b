#pragma once

#include "tools/drivesim/simulateddrive.h"

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

// A simulated drive on a thread of the test process, for tests that look at
// what reached the drive (registers, request frames, EEPROM saves) or switch
// its faults between two exchanges:
//
//     DriveSimFixture sim;
//     QVERIFY2(sim.start(), qPrintable(sim.errorString()));
//     port.setPortName(sim.portName());
class DriveSimFixture
{
public:
    explicit DriveSimFixture(const drivesim::DriveOptions &options = {});
    ~DriveSimFixture();
    DriveSimFixture(const DriveSimFixture &) = delete;
    DriveSimFixture &operator=(const DriveSimFixture &) = delete;

    bool start();
    void stop();
    QString errorString() const { return m_error; }

    QString portName() const; // /dev/pts/N
    drivesim::SimulatedDrive &drive() { return *m_drive; }

    quint16 reg(quint16 address) const { return m_drive->reg(address); }
    void setReg(quint16 address, quint16 value) { m_drive->setReg(address, value); }
    drivesim::DriveFaults faults() const { return m_drive->faults(); }
    void setFaults(const drivesim::DriveFaults &faults) { m_drive->setFaults(faults); }
    void setSilent(bool silent) { m_drive->setSilent(silent); }

    // Every frame with a valid CRC that reached the drive, oldest first.
    QList<QByteArray> requests() const;
    int requestCount() const { return m_drive->requestCount(); }
    void clearRequests() { m_drive->clearRequestLog(); }
    int eepromSaves() const { return m_drive->eepromSaves(); }

private:
    std::unique_ptr<drivesim::SimulatedDrive> m_drive;
    QString m_error;
};

// The drivesim program as a child process, for tests that need a peer in
// another process (an independent master such as mbpoll, or the program's
// own start and exit behaviour).
class DriveSimProcess
{
public:
    DriveSimProcess() = default;
    ~DriveSimProcess(); // ends it if still running
    DriveSimProcess(const DriveSimProcess &) = delete;
    DriveSimProcess &operator=(const DriveSimProcess &) = delete;

    static QString programPath(); // build/drivesim

    // Starts the program and reads its first line of output (the pty path).
    // False, with errorString(), when it does not start, ends or prints no
    // line within timeoutMs.
    bool start(const QStringList &arguments = {}, int timeoutMs = 10000);
    QString portName() const { return m_port; }
    QString errorString() const { return m_error; }
    QProcess &process() { return m_process; }

    // Sends SIGTERM and waits; true when it ended normally with status 0.
    bool terminate(int timeoutMs = 10000);

private:
    QProcess m_process;
    QString m_port;
    QString m_error;
};
