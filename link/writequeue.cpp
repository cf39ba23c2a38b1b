/*
 * Keeps parameter writes in call order and puts table cells back when a write fails. The data from
 * snapshot travels with its write through enqueue, and acknowledgeHead, failHead or abandonAll
 * later ends the entry. These three report each ended entry by writeFinished and then call
 * finishBatchIfEmpty, which emits drained once nothing waits. m_batchOk carries a failure across
 * the entries until that moment.
 */
#include "link/writequeue.h"

#include <QAbstractItemModel>

SingleWriteQueue::CellSnapshot SingleWriteQueue::snapshot(const QModelIndex &index)
{
    CellSnapshot s;
    if (index.isValid()) {
        s.index = index;
        s.data = index.model()->itemData(index);
    }
    return s;
}

void SingleWriteQueue::restore(const CellSnapshot &snapshot)
{
    if (!snapshot.isValid())
        return;
    auto *model = const_cast<QAbstractItemModel *>(snapshot.index.model());
    // Roles the write added go too, so no raw value outlives its text.
    const QMap<int, QVariant> now = model->itemData(snapshot.index);
    // Walks the copy in now, because setData changes the roles of the cell during the loop.
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (!snapshot.data.contains(it.key()))
            model->setData(snapshot.index, QVariant(), it.key());
    model->setItemData(snapshot.index, snapshot.data);
}

int SingleWriteQueue::enqueue(const PendingWrite &write, const CellSnapshot &before)
{
    Entry e;
    e.id = m_nextId++;
    e.write = write;
    e.before = before;
    m_entries.enqueue(e);
    return e.id;
}

void SingleWriteQueue::acknowledgeHead()
{
    if (m_entries.isEmpty())
        return;
    const Entry e = m_entries.dequeue();
    emit writeFinished(e.id, true);
    finishBatchIfEmpty();
}

void SingleWriteQueue::abandonAll()
{
    if (m_entries.isEmpty())
        return;
    m_batchOk = false;
    // The queue is emptied before cells and signals are touched, so a write that a slot enqueues
    // meanwhile is not dropped with these.
    const QQueue<Entry> dropped = m_entries;
    m_entries.clear();
    // A cell going 5, 6, 7 has the entries' old values 5 and 6; restoring 6 first and 5 last
    // leaves 5.
    for (int i = dropped.size() - 1; i >= 0; --i) {
        const CellSnapshot &s = dropped.at(i).before;
        restore(s);
    }
    for (const Entry &e : dropped)
        emit writeFinished(e.id, false);
    finishBatchIfEmpty();
}

void SingleWriteQueue::failHead()
{
    if (m_entries.isEmpty())
        return;
    m_batchOk = false;
    const Entry e = m_entries.dequeue();
    bool handedOn = false;
    if (e.before.isValid()) {
        // With a cell going 5, 6, 7, a failed first write hands its 5 to the second entry, and the
        // cell keeps 7. Only the nearest later entry needs it, as those behind it hold values that
        // entry wrote.
        for (Entry &later : m_entries) {
            if (later.before.index == e.before.index) {
                later.before = e.before;
                handedOn = true;
                break;
            }
        }
    }
    if (!handedOn)
        restore(e.before);
    emit writeFinished(e.id, false);
    finishBatchIfEmpty();
}

void SingleWriteQueue::finishBatchIfEmpty()
{
    if (!m_entries.isEmpty())
        return;
    // The flag is reset before the signal, so a write enqueued by a slot of drained starts a fresh
    // batch.
    const bool ok = m_batchOk;
    m_batchOk = true;
    emit drained(ok);
}
