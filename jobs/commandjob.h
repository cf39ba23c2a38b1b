#pragma once

#include "link/exchangeoutcome.h"
#include "link/replyscanner.h"
#include "jobs/drivejob.h"
#include "table/jobqueue.h"

#include <cstdint>

class ReadBackJob;

// The command job (set_time8): one register operation per queued command
// (step 1 a register write, 2 the 32-bit software command words, 3 and 4 the
// control source, 5 the read of the calibration value that opens a table
// download), served in call order with its tries. The command fields show the
// one being served. Each try is one exchange the job goes on from when its
// outcome comes; a refused command is sent once and ends failed with the
// drive's reason, and a write that got no answer after its last try is read
// back.
class CommandJob : public DriveJob
{
    Q_OBJECT

public:
    CommandJob(const JobParts &parts, JobQueue *queue, ReadBackJob *readBack, QObject *parent);

    void tick();
    void loadHead();

signals:
    // The drive's calibration value (4 upper-case hex digits) read by step 5.
    void calibrationRead(const QString &calibration);

private:
    // The exchange of a step, or none for a step it does not know.
    bool request(const JobQueue::Entry &e, ExchangeRequest *out);
    void onOutcome(
        const JobQueue::Entry &e, const ExchangeRequest &request, const ExchangeOutcome &out);

    JobQueue *m_queue;
    ReadBackJob *m_readBack;
    int m_inFlightId = 0;
    int m_triedId = 0;
    bool m_triedSent = false;
};
