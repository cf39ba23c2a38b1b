#pragma once

#include <QObject>

class QTimer;

// Tells whether the tick of another drive job is running. Those ticks still
// let pending events run before their own blocking exchange, so a job that
// starts its exchanges without blocking would, from inside that call, take
// the link every time and leave the other job waiting for as long as it
// runs (the poll during a download, a request during a table read). A job
// that asks first leaves the link to the tick in progress and goes on at
// its next tick, so the exchanges of both interleave as before.
class ForeignTicks : public QObject
{
public:
    explicit ForeignTicks(QObject *parent) : QObject(parent) { }

    // Call once the timer's own tick is connected: the end of the tick is
    // seen by a connection made after it.
    void watch(QTimer *timer);
    bool running() const { return m_depth > 0; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int m_depth = 0;
};
