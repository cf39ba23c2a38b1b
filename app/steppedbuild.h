#pragma once

#include <QObject>
#include <QVector>

#include <functional>

// Runs a construction in steps, one step per turn of the event loop, so
// that building many windows never holds the GUI thread for the whole
// build: between two steps the loop paints, answers input and runs timers.
// The steps run in the order they were added; `done` runs after the last.
// Deleting the object stops the steps not yet run.
class SteppedBuild : public QObject
{
public:
    explicit SteppedBuild(QObject *parent = nullptr) : QObject(parent) { }

    void add(std::function<void()> step) { m_steps.append(std::move(step)); }
    // Runs the first step at the loop's next turn.
    void start(std::function<void()> done = {});
    bool isRunning() const { return m_running; }
    int stepsLeft() const { return m_steps.size() - m_next; }

private:
    void runNext();

    QVector<std::function<void()>> m_steps;
    std::function<void()> m_done;
    int m_next = 0;
    bool m_running = false;
};
