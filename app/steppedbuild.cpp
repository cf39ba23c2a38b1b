#include "app/steppedbuild.h"

#include <QTimer>

void SteppedBuild::start(std::function<void()> done)
{
    if (m_finished || m_running)
        return;
    m_done = std::move(done);
    m_running = true;
    QTimer::singleShot(0, this, &SteppedBuild::runNext);
}

void SteppedBuild::runStep()
{
    // Taken out first: a step may add further steps.
    const std::function<void()> step = m_steps.at(m_next++);
    step();
}

void SteppedBuild::runNext()
{
    // A turn scheduled before finish() ran everything finds nothing to do.
    if (!m_running || m_finished)
        return;
    if (m_next < m_steps.size()) {
        runStep();
        if (!m_finished)
            nextTurn();
        return;
    }
    end();
}

void SteppedBuild::nextTurn()
{
    // Two zero timers on, not one: a zero timer started from a timer's slot
    // fires at the next turn ahead of the timers that fell due while the
    // step ran (a poll tick, a 5 ms probe), which then waited for the step
    // after as well, and two steps held the loop as one. The first hop lets
    // them run.
    QTimer::singleShot(0, this, [this] { QTimer::singleShot(0, this, &SteppedBuild::runNext); });
}

void SteppedBuild::finish()
{
    if (m_finished)
        return;
    while (m_next < m_steps.size())
        runStep();
    end();
}

void SteppedBuild::end()
{
    m_running = false;
    m_finished = true;
    if (m_done)
        m_done();
}
