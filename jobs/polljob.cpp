#include "jobs/polljob.h"

#include "link/drivelink.h"
#include "link/monitorblocks.h"

PollJob::PollJob(const JobParts &parts, QObject *parent) : DriveJob(parts, parent) { }

void PollJob::tick()
{
    // No events are run here first: the tick returns to the event loop at
    // once, so the other jobs' ticks get their turn there.
    if (m_inFlight || !myTurn(m.timers.pollTimer, [this] { tick(); }))
        return;
    ++m.state.linkFailureCount;
    if (!startRead(true))
        reportHealth();
}

void PollJob::pollBlock()
{
    if (m_inFlight)
        return;
    startRead(false);
}

int PollJob::nextBlock() const
{
    const int n = int(monitorBlocks.size());
    int index = qBound(0, m.state.pollBlockIndex, n - 1);
    for (int k = 0; k < n; ++k, index = (index + 1) % n) {
        if (!m_refused.contains(index))
            return index;
    }
    return -1;
}

bool PollJob::startRead(bool reportHealth)
{
    const int index = nextBlock();
    if (index < 0)
        return false;
    const MonitorBlock &block = monitorBlocks[index];
    const ExchangeRequest request
        = ExchangeRequest::read(block.start, std::uint16_t(block.count), m.link.serialTimeouts[6]);
    // The outcome comes from the event loop; a job destroyed meanwhile is
    // not called (this is the context).
    const bool started = m.link.startExchange(
        request, this,
        [this, index, reportHealth](
            const ExchangeOutcome &out) { takeOutcome(out, index, reportHealth); },
        usblink::TransferTimeoutMs);
    m_inFlight = started;
    return started;
}

void PollJob::takeOutcome(const ExchangeOutcome &out, int index, bool reportHealth)
{
    m_inFlight = false;
    HubLinkState &s = m.state;
    const int n = int(monitorBlocks.size());
    if (m.link.isUsb() && !m.link.usbHandle) {
        // The device was closed while the read was under way (the link chosen
        // again, the program ending, the link lost): nothing of it counts.
        return;
    }
    if (out.result == ExchangeResult::PortLost && !m.link.isUsb()) {
        // The serial port went away: the link's portLost, which comes next,
        // declares the link lost. A health report here would show it green
        // for a moment and let queued work go out.
        return;
    }
    if (out.answered()) {
        s.linkFailureCount = 0;
        emit blockRead(out.reply, index);
        s.pollBlockIndex = (index + 1) % n;
    } else if (out.refused()) {
        // The drive answered: the link is up and no failure is counted. The
        // block is left out from now on; the others keep their turn.
        s.linkFailureCount = 0;
        s.pollBlockIndex = (index + 1) % n;
        if (!m_refused.contains(index)) {
            m_refused.insert(index);
            const QString address = QStringLiteral("%1")
                                        .arg(monitorBlocks[index].start, 4, 16, QLatin1Char('0'))
                                        .toUpper();
            emit blockRefused(QStringLiteral("The drive refused the monitor registers from %1 "
                                             "(%2, code %3); they are no longer read.")
                                  .arg(address, exceptionMeaning(out.exceptionCode))
                                  .arg(out.exceptionCode, 2, 10, QLatin1Char('0')));
        }
    } else if (s.linkOk && m.link.isUsb()) {
        // Only the USB poll says so at once; the serial line's silence shows
        // in the status label.
        const usblink::Transfer t = m.link.lastUsbTransfer();
        emit usbReadFailed(
            QStringLiteral("USB data not read correctly, error number: %1,%2,%3,%4")
                .arg(index)
                .arg(t.written)
                .arg(t.read)
                .arg(QString::number(usblink::echoedRegister(m.link.lastUsbReply()), 16)));
    }
    if (m.link.countPollIoErrors())
        emit deviceGone();
    if (reportHealth)
        this->reportHealth();
}

void PollJob::reportHealth()
{
    if (m.state.linkFailureCount > LinkDownAbove)
        emit linkDown();
    else
        emit linkHealthy();
}
