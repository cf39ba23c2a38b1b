#include "app/steppedbuild.h"

#include <QTimer>

void SteppedBuild::start(std::function<void()> done)
{
    m_done = std::move(done);
    m_running = true;
    QTimer::singleShot(0, this, &SteppedBuild::runNext);
}

void SteppedBuild::runNext()
{
    if (m_next < m_steps.size()) {
        // Taken out first: a step may add further steps.
        const std::function<void()> step = m_steps.at(m_next++);
        step();
        QTimer::singleShot(0, this, &SteppedBuild::runNext);
        return;
    }
    m_running = false;
    if (m_done)
        m_done();
}
