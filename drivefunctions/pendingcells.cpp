/*
 * Remembers, for each address, the last confirmed cell content and a queue of contents sent but
 * not finished. A caller uses begin() before changing the cell, sent() after it, and then either
 * cancel() or finish() for that write. Results are matched by order alone, so writes to one
 * address must finish in the order sent.
 */
#include "drivefunctions/pendingcells.h"

#include "table/parametercells.h"

#include <QStandardItemModel>

PendingCells::Shown PendingCells::shownBy(const QStandardItem *cell)
{
    if (!cell)
        return {};
    return { cell->text(), paramcells::rowRegisterValue(cell->model(), cell->row()) };
}

void PendingCells::show(QStandardItem *cell, const Shown &shown)
{
    if (cell)
        paramcells::setRegisterValue(cell, shown.text, shown.value);
}

void PendingCells::begin(const QString &address, const QStandardItem *cell)
{
    State &s = m_cells[address];
    // With a write outstanding the cell shows an unconfirmed value, so the earlier confirmed one
    // stays.
    if (s.written.isEmpty())
        s.confirmed = shownBy(cell);
}

void PendingCells::sent(const QString &address, const QStandardItem *cell)
{
    m_cells[address].written.enqueue(shownBy(cell));
}

void PendingCells::cancel(const QString &address, QStandardItem *cell)
{
    const auto it = m_cells.find(address);
    if (it == m_cells.end() || it.value().written.isEmpty())
        return;
    State &s = it.value();
    // The newest entry is the one withdrawn; finish() takes from the other end.
    s.written.removeLast();
    // Back to what the last write still on its way shows, or to the drive's.
    show(cell, s.written.isEmpty() ? s.confirmed : s.written.last());
    if (s.written.isEmpty())
        m_cells.erase(it);
}

bool PendingCells::finish(const QString &address, bool reached, QStandardItem *cell,
    std::optional<quint32> *restoredValue)
{
    const auto it = m_cells.find(address);
    if (it == m_cells.end() || it.value().written.isEmpty())
        return false;
    State &s = it.value();
    const Shown done = s.written.dequeue();
    if (reached)
        s.confirmed = done;
    // A newer write still owns the cell. With 5 confirmed and 7 then 9 sent, a failed 7 changes
    // nothing; if 9 fails too, the cell returns to 5.
    if (!s.written.isEmpty())
        return false;
    // Copied first, since erasing the entry destroys the state that s refers to.
    const Shown confirmed = s.confirmed;
    m_cells.erase(it);
    if (reached || !cell || cell->text() != done.text)
        return false;
    show(cell, confirmed);
    if (restoredValue)
        *restoredValue = confirmed.value;
    return true;
}
