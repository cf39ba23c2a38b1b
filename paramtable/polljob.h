#pragma once

#include "link/modbusframes.h"
#include "paramtable/drivejob.h"

// The monitor poll (set_time): one monitor block per tick, in turn, and the
// link's failure count that every drive action consults. A good reply
// resets the count and goes to the hub for decoding; the health that
// follows from the count the hub shows.
class PollJob : public DriveJob
{
    Q_OBJECT

public:
    // Above this many failed ticks in a row the link counts as down.
    static constexpr int LinkDownAbove = 10;

    PollJob(const JobParts &parts, QObject *parent);

    void tick();
    // One block read, without the tick's guard and health report.
    void pollBlock();

signals:
    void blockRead(const ReadReply &reply, int blockIndex);
    // A USB poll failed while the link was up: said at once, with the
    // transfer's results.
    void usbReadFailed(const QString &text);
    // Six USB I/O errors net of good polls: the device is gone.
    void deviceGone();
    void linkDown();
    void linkHealthy();
};
