#pragma once

#include <QObject>
#include <QVector>

#include <functional>

// Runs a construction in steps, one step per turn of the event loop, so
// that building many windows never holds the GUI thread for the whole
// build: between two steps the loop paints, answers input and runs timers.
// The steps run in the order they were added (a step may add more, which
// run after the others); `done` runs after the last. finish() runs what is
// left at once, for a caller that needs the whole build now. Deleting the
// object stops the steps not yet run.
class SteppedBuild : public QObject
{
public:
    explicit SteppedBuild(QObject *parent = nullptr) : QObject(parent) { }

    void add(std::function<void()> step) { m_steps.append(std::move(step)); }
    // Runs the first step at the loop's next turn.
    void start(std::function<void()> done = {});
    // Runs every step not yet run, now, then `done`; the same for a build
    // that was never started (its `done` is then none). Called from inside
    // a step, the steps after it run before the rest of that step.
    void finish();
    bool isRunning() const { return m_running; }
    bool isFinished() const { return m_finished; }
    int stepsLeft() const { return m_steps.size() - m_next; }

private:
    void runNext();
    void nextTurn();
    void runStep();
    void end();

    QVector<std::function<void()>> m_steps;
    std::function<void()> m_done;
    int m_next = 0;
    bool m_running = false;
    bool m_finished = false;
};
