#pragma once

#include "link/writequeue.h"
#include "paramtable/drivejob.h"

// The single-parameter write job: the writes queued in call order, one per
// tick with its tries (set_time6). Gives up the whole queue after the last
// try, every cell of a write that did not reach the drive back to its old
// text.
class SingleWriteJob : public DriveJob
{
    Q_OBJECT

public:
    SingleWriteJob(const JobParts &parts, SingleWriteQueue *queue, QObject *parent);

    int enqueue(const PendingWrite &write, const SingleWriteQueue::CellSnapshot &before);
    void tick();

private:
    bool send(const PendingWrite &write);

    SingleWriteQueue *m_queue;
};
