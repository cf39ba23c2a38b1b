#include "jobs/singlewritejob.h"

#include "link/drivelink.h"
#include "table/cellmarks.h"
#include "table/parametertable.h"
#include "jobs/readbackjob.h"
#include "jobs/writerequest.h"

#include <QStandardItem>
#include <QTimer>

namespace
{

constexpr int WriteTries = 3;

QString parameterName(const ParameterTable &table, std::uint16_t reg)
{
    const QStandardItem *name
        = table.valueItem(QStringLiteral("%1").arg(reg, 4, 16, QLatin1Char('0')).toUpper(), 1);
    return name ? name->text() : QString();
}

} // namespace

SingleWriteJob::SingleWriteJob(
    const JobParts &parts, SingleWriteQueue *queue, ReadBackJob *readBack, QObject *parent)
    : DriveJob(parts, parent), m_queue(queue), m_readBack(readBack)
{
}

int SingleWriteJob::enqueue(const PendingWrite &write, const SingleWriteQueue::CellSnapshot &before)
{
    const bool wasIdle = m_queue->isEmpty();
    const int id = m_queue->enqueue(write, before);
    QTimer *timer = m.timers.singleWriteTimer;
    if (wasIdle) {
        m.state.writeRetryCount = 0;
        m.state.pendingWrite = write;
        timer->setInterval(write.kind == 2 ? m.link.serialTimeouts[1] : m.link.serialTimeouts[0]);
    }
    if (!timer->isActive())
        timer->start();
    return id;
}

void SingleWriteJob::retimeForHead()
{
    QTimer *timer = m.timers.singleWriteTimer;
    if (m_queue->isEmpty()) {
        timer->stop();
        return;
    }
    m.state.pendingWrite = m_queue->head().write;
    timer->setInterval(
        m.state.pendingWrite.kind == 2 ? m.link.serialTimeouts[1] : m.link.serialTimeouts[0]);
    if (!timer->isActive())
        timer->start();
}

void SingleWriteJob::tick()
{
    // One try at a time: the tick that finds one on the line (this job's or
    // another's) leaves it and comes back.
    QTimer *timer = m.timers.singleWriteTimer;
    if (m_inFlightId || !myTurn(timer, [this] { tick(); }))
        return;
    // A direct run with nothing queued sends nothing: it never re-sends an
    // earlier write.
    if (m_queue->isEmpty()) {
        timer->stop();
        return;
    }
    const SingleWriteQueue::Entry head = m_queue->head();
    if (head.id != m_triedId) {
        m_triedId = head.id;
        m_triedSent = false;
    }

    // A one-shot write that failed is never tried again.
    const bool giveUp = ++m.state.writeRetryCount > WriteTries
        || (m.state.writeRetryCount > 1 && head.write.oneShot);
    if (giveUp) {
        timer->stop();
        m.state.writeRetryCount = 0;
        emit gaveUp();
        m_queue->abandonAll();
        // Its reply may be what was lost: the drive may hold the new value.
        if (m_triedSent && m_readBack)
            m_readBack->writeInDoubt(head.write.reg, head.write.kind == 2 ? 2 : 1);
        return;
    }

    m.state.pendingWrite = head.write;
    const PendingWrite write = head.write;
    if (write.kind != 1 && write.kind != 2)
        return; // nothing to send: the try counts as failed
    const bool wide = write.kind == 2;
    const ExchangeRequest request = writeRequest(write.reg, write.value, wide,
        wide ? m.link.serialTimeouts[1] : m.link.serialTimeouts[0], write.oneShot ? 1 : 3);
    const int id = head.id;
    if (m.link.startExchange(request, this,
            [this, id, write](const ExchangeOutcome &out) { onOutcome(id, write, out); }))
        m_inFlightId = id;
    // Not started (no link of either kind): nothing was sent, the try failed.
}

void SingleWriteJob::onOutcome(int id, const PendingWrite &write, const ExchangeOutcome &out)
{
    m_inFlightId = 0;
    const bool stillHead = !m_queue->isEmpty() && m_queue->head().id == id;
    if (!stillHead) {
        // The write ended while it was on the line (the link was declared
        // lost and the queue given up, its cell restored); it may have
        // reached the drive all the same.
        if (!out.refused() && out.attempts > 0 && m_readBack)
            m_readBack->writeInDoubt(write.reg, write.kind == 2 ? 2 : 1);
        return;
    }
    if (out.answered()) {
        m.state.writeRetryCount = 0;
        m_queue->acknowledgeHead();
        retimeForHead();
        return;
    }
    if (out.refused()) {
        // Known not done: sent once, the cell back to its old text, and the
        // writes behind it still go.
        m.state.writeRetryCount = 0;
        emit refused(cellmarks::refusalText(
            write.reg, parameterName(m.table, write.reg), out.exceptionCode));
        m_queue->failHead();
        retimeForHead();
        return;
    }
    if (out.attempts > 0)
        m_triedSent = true;
    // No answer: the running timer makes the next try.
}
