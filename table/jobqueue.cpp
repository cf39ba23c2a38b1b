#include "table/jobqueue.h"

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

void JobQueue::abandonWhere(const std::function<bool(const Entry &)> &drop)
{
    QQueue<Entry> kept;
    QList<Entry> dropped;
    for (int i = 0; i < m_entries.size(); ++i) {
        const Entry &e = m_entries.at(i);
        if ((i == 0 && serving) || !drop(e))
            kept.enqueue(e);
        else
            dropped.append(e);
    }
    m_entries = kept;
    for (const Entry &e : dropped)
        emit finished(e.id, e.code, false);
}

void JobQueue::finishHead(bool acknowledged)
{
    if (m_entries.isEmpty())
        return;
    const Entry e = m_entries.dequeue();
    emit finished(e.id, e.code, acknowledged);
}
