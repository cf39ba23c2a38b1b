#pragma once

#include "link/exchangeoutcome.h"
#include "link/writequeue.h"
#include "jobs/drivejob.h"

class ReadBackJob;

// The single-parameter write job: the writes queued in call order, one per
// tick with its tries (set_time6), each try one exchange that the job goes on
// from when its outcome comes. A write the drive refused is sent once, fails
// alone and its cell gets its old text back. After the last try without an
// answer the whole queue is given up: the writes behind it go back to their
// old texts, while the one tried may have reached the drive, so its cell is
// marked unknown and read back.
class SingleWriteJob : public DriveJob
{
    Q_OBJECT

public:
    SingleWriteJob(
        const JobParts &parts, SingleWriteQueue *queue, ReadBackJob *readBack, QObject *parent);

    int enqueue(const PendingWrite &write, const SingleWriteQueue::CellSnapshot &before);
    void tick();
    // A try is on the line.
    bool inFlight() const { return m_inFlightId != 0; }

private:
    void onOutcome(int id, const PendingWrite &write, const ExchangeOutcome &out);
    void retimeForHead();

    SingleWriteQueue *m_queue;
    ReadBackJob *m_readBack;
    int m_inFlightId = 0;
    // The head the tries were counted for, and whether one of them went out
    // (so it may have reached the drive).
    int m_triedId = 0;
    bool m_triedSent = false;
};
