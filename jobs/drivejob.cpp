/*
 * Lets a job's tick wait for its turn on the link.
 */
#include "jobs/drivejob.h"

#include "link/drivelink.h"

#include <QPointer>
#include <QTimer>

bool DriveJob::myTurn(QTimer *timer, std::function<void()> tick)
{
    // Turns null if the timer is deleted during the wait.
    QPointer<QTimer> running(timer);
    return myTurn([running] { return running && running->isActive(); }, std::move(tick));
}

bool DriveJob::myTurn(std::function<bool()> wanted, std::function<void()> tick)
{
    // Checks `wanted` when the turn comes, not now.
    return m.link.takeTurn(this, [wanted = std::move(wanted), tick = std::move(tick)] {
        if (wanted())
            tick();
    });
}
