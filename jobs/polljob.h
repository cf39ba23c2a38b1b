#pragma once

#include "link/exchangeoutcome.h"
#include "link/modbusframes.h"
#include "jobs/drivejob.h"

#include <QSet>

// The monitor poll (set_time): one monitor block per tick, in turn, and the
// link's failure count that every drive action consults. A tick starts its
// block's read and returns; the rest of the tick runs when the read has its
// outcome, so the window goes on while the drive is late or silent. A good
// reply resets the count and goes to the hub for decoding; the health that
// follows from the count the hub shows.
class PollJob : public DriveJob
{
    Q_OBJECT

public:
    // Above this many failed ticks in a row the poll reports the link down
    // (linkOk, the link flag to the monitor). Drive actions are refused, and
    // the status label is red, one failed tick earlier: at
    // LinkFailureCount::DownAbove.
    static constexpr int LinkDownAbove = 10;

    PollJob(const JobParts &parts, QObject *parent);

    // Does nothing while any exchange is in flight (this poll's own or
    // another job's): neither a try nor a failure.
    void tick();
    // One block read, without the tick's guard and health report.
    void pollBlock();
    // A block read started and without its outcome yet.
    bool busy() const { return m_inFlight; }

    // Blocks the drive refused are asked again after each opening of the
    // link: another drive, or the same one with other firmware, may have them.
    void forgetRefusedBlocks() { m_refused.clear(); }
    const QSet<int> &refusedBlocks() const { return m_refused; }

signals:
    void blockRead(const ReadReply &reply, int blockIndex);
    // The drive refused a monitor block (exception reply): it is not read
    // again until the next opening, the others keep their turn. Once per
    // block and opening.
    void blockRefused(const QString &text);
    // A USB poll failed while the link was up: said at once, with the
    // transfer's results.
    void usbReadFailed(const QString &text);
    // Six USB I/O errors net of good polls: the device is gone.
    void deviceGone();
    void linkDown();
    void linkHealthy();

private:
    // Starts the read of the next block; false when nothing was started
    // (every block refused, or no request could be built).
    bool startRead(bool reportHealth);
    void takeOutcome(const ExchangeOutcome &outcome, int index, bool reportHealth);
    void reportHealth();
    int nextBlock() const;

    QSet<int> m_refused;
    bool m_inFlight = false;
};
