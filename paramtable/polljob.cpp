/*
 * Reads one monitor block per tick and turns the result into signals for the hub. tick raises the
 * shared failure count and pollBlock clears it on an answer, so it grows only over failures in a
 * row. The block index moves on only after an answer, so a silent block is asked again.
 */
#include "paramtable/polljob.h"

#include "link/drivelink.h"
#include "link/monitorblocks.h"

PollJob::PollJob(const JobParts &parts, QObject *parent) : DriveJob(parts, parent) { }

void PollJob::tick()
{
    if (linkBusyAroundEvents())
        return;
    ++m.state.linkFailureCount;
    pollBlock();
    // From 0, the eleventh failed tick is the first to report the link down; earlier failures
    // still emit linkHealthy.
    if (m.state.linkFailureCount > LinkDownAbove)
        emit linkDown();
    else
        emit linkHealthy();
}

void PollJob::pollBlock()
{
    HubLinkState &s = m.state;
    // Keeps a stored index outside the block list from reaching past it.
    const int index = qBound(0, s.pollBlockIndex, int(monitorBlocks.size()) - 1);
    const MonitorBlock &block = monitorBlocks[index];
    const ExchangeOutcome out
        = m.link.readRegisters(block.start, block.count, m.link.serialTimeouts[6]);
    if (out.answered()) {
        s.linkFailureCount = 0;
        emit blockRead(out.reply, index);
        s.pollBlockIndex = (index + 1) % int(monitorBlocks.size());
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
}
