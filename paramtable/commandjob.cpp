// The command job: one register operation per queued command (step 1 a
// register write, 2 the 32-bit software command words, 3 and 4 the control
// source, 5 the read of the calibration value that opens a table download).
// Commands wait in commandQueue in call order; the command fields show the
// one being served.
#include "paramtable/commandjob.h"

#include "link/drivelink.h"
#include "paramtable/valueconversions.h"

#include <QCoreApplication>
#include <QScopedValueRollback>
#include <QTimer>

namespace
{

constexpr int CommandTriesAfterFirst = 3;

constexpr std::uint16_t ControlSourceRegister = 0x1000;
constexpr std::uint16_t CommandWordRegister = 0x100B;
constexpr std::uint16_t CalibrationRegister = 0x1296;

// linkJobCode values the steps leave behind.
constexpr int CommandLinkJob = 8;
constexpr int CalibrationLinkJob = 37;

// The 32-bit value of step 2: the text's last four digits, then its first
// four. Written low word first, 0x100B gets the first four digits and 0x100C
// the last four.
std::int32_t commandWordValue(const QString &wordText)
{
    return std::int32_t((wordText.right(4) + wordText.left(4)).toUInt(nullptr, 16));
}

} // namespace

CommandJob::CommandJob(const JobParts &parts, JobQueue *queue, QObject *parent)
    : DriveJob(parts, parent), m_queue(queue)
{
}

bool CommandJob::writeRegister(std::uint16_t reg, std::uint16_t value)
{
    return m.link.writeSingle(reg, value, m.link.serialTimeouts[0]).answered();
}

bool CommandJob::run(const JobQueue::Entry &e, QString *calibration)
{
    switch (e.code) {
    case 1:
        m.state.linkJobCode = CommandLinkJob;
        return writeRegister(e.reg, std::uint16_t(e.value));
    case 2: {
        const std::int32_t value = commandWordValue(e.text);
        return m.link.writeDouble(CommandWordRegister, value, m.link.serialTimeouts[1]).answered();
    }
    case 3:
        return writeRegister(ControlSourceRegister, 0);
    case 4:
        m.state.linkJobCode = CommandLinkJob;
        return writeRegister(ControlSourceRegister, 10);
    case 5: {
        m.state.linkJobCode = CalibrationLinkJob;
        const ExchangeOutcome read
            = m.link.readRegisters(CalibrationRegister, 1, m.link.serialTimeouts[0]);
        if (read.answered())
            *calibration = valueconv::formatHexPadded(
                QString::number(readReplyRegister(read.reply, 0), 16), 4);
        return read.answered();
    }
    default:
        return false;
    }
}

void CommandJob::loadHead()
{
    if (m_queue->isEmpty()) {
        m.timers.commandTimer->stop();
        return;
    }
    const JobQueue::Entry &e = m_queue->head();
    m.fields.commandStep = e.code;
    m.fields.commandRetryCount = 0;
    if (e.code == 1) {
        m.fields.commandRegister = e.reg;
        m.fields.commandValue = e.value;
    } else if (e.code == 2) {
        m.fields.commandWordText = e.text;
    }
    if (!m.timers.commandTimer->isActive())
        m.timers.commandTimer->start();
}

void CommandJob::tick()
{
    if (m_queue->serving || DriveLink::exchangeInProgress())
        return;
    QScopedValueRollback<bool> serving(m_queue->serving, true);
    QCoreApplication::processEvents();
    if (DriveLink::exchangeInProgress())
        return;
    // A run with nothing queued sends nothing.
    if (m_queue->isEmpty()) {
        m.timers.commandTimer->stop();
        return;
    }

    if (m.fields.commandRetryCount > CommandTriesAfterFirst) {
        const bool openingDownload = m_queue->head().code == 5;
        m.timers.commandTimer->stop();
        emit gaveUp();
        // The download that was opening ends, so later table jobs are not
        // refused.
        if (openingDownload)
            m.busy.downloadingTable = false;
        m_queue->abandonHead();
        loadHead();
        return;
    }

    ++m.fields.commandRetryCount;
    const JobQueue::Entry e = m_queue->head();
    QString calibration;
    if (!run(e, &calibration))
        return;

    m.fields.commandRetryCount = 0;
    m_queue->acknowledgeHead();
    loadHead();
    if (e.code == 5)
        emit calibrationRead(calibration);
}
