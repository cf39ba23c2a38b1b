/*
 * Queues jobs first in, first out; acknowledging or abandoning the head removes it and signals its
 * outcome.
 */
#include "paramtable/jobqueue.h"

int JobQueue::enqueue(Entry entry)
{
    entry.id = m_nextId++;
    m_entries.enqueue(entry);
    return entry.id;
}

void JobQueue::acknowledgeHead()
{
    finishHead(true);
}

void JobQueue::abandonHead()
{
    finishHead(false);
}

void JobQueue::finishHead(bool acknowledged)
{
    if (m_entries.isEmpty())
        return;
    // Dequeued before the signal, so directly connected slots already see the next head.
    const Entry e = m_entries.dequeue();
    emit finished(e.id, e.code, acknowledged);
}
