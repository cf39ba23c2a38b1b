#include "jobs/foreignticks.h"

#include <QEvent>
#include <QTimer>
#include <QTimerEvent>

void ForeignTicks::watch(QTimer *timer)
{
    // The filter sees the timer's event before the timer emits timeout and
    // runs the tick; this connection runs after the tick has returned.
    timer->installEventFilter(this);
    connect(timer, &QTimer::timeout, this, [this] {
        if (m_depth > 0)
            --m_depth;
    });
}

bool ForeignTicks::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Timer) {
        auto *timer = static_cast<QTimer *>(watched);
        if (static_cast<QTimerEvent *>(event)->timerId() == timer->timerId())
            ++m_depth;
    }
    return false;
}
