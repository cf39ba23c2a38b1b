#pragma once

#include "paramtable/drivejob.h"
#include "paramtable/jobqueue.h"

#include <cstdint>

// The command job (set_time8): one register operation per queued command
// (step 1 a register write, 2 the 32-bit software command words, 3 and 4 the
// control source, 5 the read of the calibration value that opens a table
// download), served in call order with its tries. The command fields show the
// one being served.
class CommandJob : public DriveJob
{
    Q_OBJECT

public:
    CommandJob(const JobParts &parts, JobQueue *queue, QObject *parent);

    void tick();
    void loadHead();

signals:
    // The drive's calibration value (4 upper-case hex digits) read by step 5.
    void calibrationRead(const QString &calibration);

private:
    bool writeRegister(std::uint16_t reg, std::uint16_t value);
    bool run(const JobQueue::Entry &e, QString *calibration);

    JobQueue *m_queue;
};
