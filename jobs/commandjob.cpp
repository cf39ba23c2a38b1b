// The command job: one register operation per queued command (step 1 a
// register write, 2 the 32-bit software command words, 3 and 4 the control
// source, 5 the read of the calibration value that opens a table download).
// Commands wait in commandQueue in call order; the command fields show the
// one being served.
#include "jobs/commandjob.h"

#include "link/drivelink.h"
#include "table/cellmarks.h"
#include "table/parametertable.h"
#include "jobs/readbackjob.h"
#include "table/valueconversions.h"
#include "jobs/writerequest.h"

#include <QStandardItem>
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

CommandJob::CommandJob(
    const JobParts &parts, JobQueue *queue, ReadBackJob *readBack, QObject *parent)
    : DriveJob(parts, parent), m_queue(queue), m_readBack(readBack)
{
}

bool CommandJob::request(const JobQueue::Entry &e, ExchangeRequest *out)
{
    const int t1 = m.link.serialTimeouts[0];
    switch (e.code) {
    case 1:
        m.state.linkJobCode = CommandLinkJob;
        *out = writeRequest(e.reg, std::uint16_t(e.value), false, t1);
        return true;
    case 2:
        *out = writeRequest(
            CommandWordRegister, commandWordValue(e.text), true, m.link.serialTimeouts[1]);
        return true;
    case 3:
        *out = writeRequest(ControlSourceRegister, 0, false, t1);
        return true;
    case 4:
        m.state.linkJobCode = CommandLinkJob;
        *out = writeRequest(ControlSourceRegister, 10, false, t1);
        return true;
    case 5: {
        m.state.linkJobCode = CalibrationLinkJob;
        ExchangeRequest r;
        r.function = modbus::ReadHolding;
        r.reg = CalibrationRegister;
        r.count = 1;
        r.timeoutMs = t1;
        *out = r;
        return true;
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
    if (m_queue->serving || m_inFlightId || !myTurn(m.timers.commandTimer, [this] { tick(); }))
        return;
    // A run with nothing queued sends nothing.
    if (m_queue->isEmpty()) {
        m.timers.commandTimer->stop();
        return;
    }
    const JobQueue::Entry e = m_queue->head();
    if (e.id != m_triedId) {
        m_triedId = e.id;
        m_triedSent = false;
    }

    if (m.fields.commandRetryCount > CommandTriesAfterFirst) {
        const bool openingDownload = e.code == 5;
        m.timers.commandTimer->stop();
        emit gaveUp();
        // The download that was opening ends, so later table jobs are not
        // refused.
        if (openingDownload)
            m.busy.downloadingTable = false;
        m_queue->abandonHead();
        // A write whose reply may be what was lost: the drive may hold it.
        ExchangeRequest r;
        if (m_triedSent && request(e, &r) && r.function != modbus::ReadHolding && m_readBack)
            m_readBack->writeInDoubt(r.reg, r.count);
        loadHead();
        return;
    }

    ++m.fields.commandRetryCount;
    ExchangeRequest r;
    if (!request(e, &r))
        return; // an unknown step: nothing sent, the tries run out
    if (m.link.startExchange(
            r, this, [this, e, r](const ExchangeOutcome &out) { onOutcome(e, r, out); })) {
        m_inFlightId = e.id;
        // The head stays while it is on the line, also when the link is
        // declared lost meanwhile: its outcome decides.
        m_queue->serving = true;
    }
}

void CommandJob::onOutcome(
    const JobQueue::Entry &e, const ExchangeRequest &r, const ExchangeOutcome &out)
{
    m_inFlightId = 0;
    m_queue->serving = false;
    const bool write = r.function != modbus::ReadHolding;
    if (m_queue->isEmpty() || m_queue->head().id != e.id) {
        if (write && !out.refused() && out.attempts > 0 && m_readBack)
            m_readBack->writeInDoubt(r.reg, r.count);
        return;
    }
    if (out.refused()) {
        m.fields.commandRetryCount = 0;
        const QStandardItem *name = m.table.valueItem(
            QStringLiteral("%1").arg(r.reg, 4, 16, QLatin1Char('0')).toUpper(), 1);
        emit refused(
            cellmarks::refusalText(r.reg, name ? name->text() : QString(), out.exceptionCode));
        // A download that was opening cannot go on without the calibration
        // value; the commands behind it still go.
        if (e.code == 5)
            m.busy.downloadingTable = false;
        m_queue->abandonHead();
        loadHead();
        return;
    }
    if (!out.answered()) {
        if (out.attempts > 0)
            m_triedSent = true;
        if (!m.timers.commandTimer->isActive()) {
            // The link was declared lost while this was on the line: the
            // commands behind it were dropped then, and this one ends now
            // rather than going out by surprise with the next command.
            m_queue->abandonHead();
            if (write && m_triedSent && m_readBack)
                m_readBack->writeInDoubt(r.reg, r.count);
            loadHead();
            m.timers.commandTimer->stop();
        }
        return; // the next tick tries again
    }

    m.fields.commandRetryCount = 0;
    QString calibration;
    if (e.code == 5)
        calibration
            = valueconv::formatHexPadded(QString::number(readReplyRegister(out.reply, 0), 16), 4);
    m_queue->acknowledgeHead();
    loadHead();
    if (e.code == 5)
        emit calibrationRead(calibration);
}
