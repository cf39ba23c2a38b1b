#include "paramtable/singlewritejob.h"

#include "link/drivelink.h"

#include <QCoreApplication>
#include <QTimer>

namespace
{

constexpr int WriteTries = 3;

} // namespace

bool DriveJob::linkBusyAroundEvents()
{
    if (DriveLink::exchangeInProgress())
        return true;
    QCoreApplication::processEvents();
    return DriveLink::exchangeInProgress();
}

SingleWriteJob::SingleWriteJob(const JobParts &parts, SingleWriteQueue *queue, QObject *parent)
    : DriveJob(parts, parent), m_queue(queue)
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

bool SingleWriteJob::send(const PendingWrite &write)
{
    const int attempts = write.oneShot ? 1 : 3;
    switch (write.kind) {
    case 1:
        return m.link
            .writeSingle(write.reg, std::uint16_t(write.value), m.link.serialTimeouts[0],
                         usblink::TransferTimeoutMs, attempts)
            .answered();
    case 2:
        return m.link.writeDouble(write.reg, write.value, m.link.serialTimeouts[1], attempts)
            .answered();
    default:
        return false;
    }
}

void SingleWriteJob::tick()
{
    if (linkBusyAroundEvents())
        return;
    QTimer *timer = m.timers.singleWriteTimer;
    // A direct run with nothing queued sends nothing: it never re-sends an
    // earlier write.
    if (m_queue->isEmpty()) {
        timer->stop();
        return;
    }

    // A one-shot write that failed is never tried again.
    const bool giveUp = ++m.state.writeRetryCount > WriteTries
                        || (m.state.writeRetryCount > 1 && m_queue->head().write.oneShot);
    if (giveUp) {
        timer->stop();
        m.state.writeRetryCount = 0;
        emit gaveUp();
        m_queue->abandonAll();
        return;
    }

    m.state.pendingWrite = m_queue->head().write;
    if (!send(m.state.pendingWrite))
        return;

    m.state.writeRetryCount = 0;
    m_queue->acknowledgeHead();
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
