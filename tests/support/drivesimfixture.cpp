/*
 * Runs a simulated drive for tests, either as an object inside the test process or as a child
 * process handled through QProcess. Either way a failed start returns false and leaves its reason
 * for errorString(), and a port name is there to connect to after a successful one. Both
 * destructors end what was started, so a test that returns early leaves no drive running.
 */
#include "support/drivesimfixture.h"

#include <QElapsedTimer>

DriveSimFixture::DriveSimFixture(const drivesim::DriveOptions &options)
    : m_drive(std::make_unique<drivesim::SimulatedDrive>(options))
{
}

DriveSimFixture::~DriveSimFixture()
{
    stop();
}

bool DriveSimFixture::start()
{
    std::string error;
    if (m_drive->start(&error))
        return true;
    m_error = QString::fromStdString(error);
    return false;
}

void DriveSimFixture::stop()
{
    m_drive->stop();
}

QString DriveSimFixture::portName() const
{
    return QString::fromStdString(m_drive->slavePath());
}

QList<QByteArray> DriveSimFixture::requests() const
{
    QList<QByteArray> out;
    // The bytes are copied out of the log, so the returned list stays valid after clearRequests()
    // or further traffic.
    for (const auto &frame : m_drive->requestLog())
        out << QByteArray(reinterpret_cast<const char *>(frame.data()), int(frame.size()));
    return out;
}

DriveSimProcess::~DriveSimProcess()
{
    // terminate() is also false for a process that ended with a bad status; kill() then finds
    // nothing left to end. Only a process that ignored the request for 5 s is really killed.
    if (m_process.state() != QProcess::NotRunning && !terminate(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString DriveSimProcess::programPath()
{
    return QStringLiteral(DRIVESIM_PATH);
}

bool DriveSimProcess::start(const QStringList &arguments, int timeoutMs)
{
    m_port.clear();
    m_error.clear();
    m_process.start(programPath(), arguments);
    if (!m_process.waitForStarted(timeoutMs)) {
        m_error = m_process.errorString();
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    // Output may arrive in pieces, so the loop goes on until a whole line is buffered. Each wait
    // gets only what is left of the budget: with 10000 ms and 3000 gone, 7000.
    while (!m_process.canReadLine()) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (m_process.state() == QProcess::NotRunning || left <= 0) {
            m_error = QStringLiteral("drivesim printed no port: ")
                + QString::fromLocal8Bit(m_process.readAllStandardError());
            return false;
        }
        m_process.waitForReadyRead(int(left));
    }
    m_port = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    return true;
}

bool DriveSimProcess::terminate(int timeoutMs)
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(timeoutMs))
            return false;
    }
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
}
