#include "jobs/readbackjob.h"

#include "link/drivelink.h"
#include "table/cellmarks.h"
#include "table/parametercells.h"
#include "table/parametertable.h"

#include <QStandardItem>
#include <QStandardItemModel>
#include <QTimer>

namespace
{

QString addressOf(std::uint16_t reg)
{
    return QStringLiteral("%1").arg(reg, 4, 16, QLatin1Char('0')).toUpper();
}

QString hex4(std::uint16_t word)
{
    return QStringLiteral("%1").arg(word, 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

ReadBackJob::ReadBackJob(const JobParts &parts, QObject *parent)
    : DriveJob(parts, parent), m_timer(new QTimer(this))
{
    // Not one of the hub's job timers: a lost link stops those, and the
    // read-back is exactly what has to wait for the link's return.
    m_timer->setInterval(TickMs);
    connect(m_timer, &QTimer::timeout, this, &ReadBackJob::tick);
}

bool ReadBackJob::isPending(std::uint16_t reg) const
{
    for (const Item &i : m_items)
        if (i.reg == reg)
            return true;
    return false;
}

void ReadBackJob::writeInDoubt(std::uint16_t reg, int count)
{
    QStandardItem *cell = m.table.valueItem(addressOf(reg));
    if (!cell)
        return;
    cellmarks::markValueUnknown(cell);
    if (!isPending(reg))
        m_items.append({ reg, count == 2 ? 2 : 1 });
    if (!m_timer->isActive())
        m_timer->start();
}

void ReadBackJob::drop(std::uint16_t reg)
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).reg == reg) {
            m_items.remove(i);
            if (m_next > i)
                --m_next;
            break;
        }
    }
    if (m_items.isEmpty())
        m_timer->stop();
}

void ReadBackJob::tick()
{
    if (m_inFlight || !myTurn(m_timer, [this] { tick(); }))
        return;
    // Cells given a value since (a table read, a later write) need no read.
    for (int i = m_items.size() - 1; i >= 0; --i)
        if (!cellmarks::isValueUnknown(m.table.valueItem(addressOf(m_items.at(i).reg))))
            drop(m_items.at(i).reg);
    if (m_items.isEmpty())
        return;
    // Wait for the poll to hear the drive again (a drive that stays silent
    // is not asked over and over while the link counts as down).
    if (m.state.linkFailureCount.down())
        return;
    if (m_next >= m_items.size())
        m_next = 0;
    const Item item = m_items.at(m_next++);
    ExchangeRequest request
        = ExchangeRequest::read(item.reg, std::uint16_t(item.count), m.link.serialTimeouts[1]);
    // One frame per tick: the next tick asks again, so nothing is gained by
    // tries of its own, and the poll gets the line in between.
    request.attempts = 1;
    m_inFlight = m.link.startExchange(
        request, this, [this, item](const ExchangeOutcome &out) { onOutcome(item, out); });
}

void ReadBackJob::onOutcome(const Item &item, const ExchangeOutcome &out)
{
    m_inFlight = false;
    if (!isPending(item.reg))
        return;
    const QString address = addressOf(item.reg);
    QStandardItem *cell = m.table.valueItem(address);
    if (!cellmarks::isValueUnknown(cell)) {
        drop(item.reg);
        return;
    }
    if (out.answered()) {
        // A 32-bit pair is shown as its register text reads: high word first.
        const QString text = item.count == 2
            ? hex4(readReplyRegister(out.reply, 1)) + hex4(readReplyRegister(out.reply, 0))
            : hex4(readReplyRegister(out.reply, 0));
        paramcells::storeRegisterText(m.table.modelOf(address), m.table.rowOf(address), text);
        drop(item.reg);
    } else if (out.refused()) {
        // The drive will not tell: the cell stays unknown, saying why.
        const QStandardItem *name = m.table.valueItem(address, 1);
        cell->setToolTip(cellmarks::unknownAfterWriteTip() + QLatin1Char('\n')
            + cellmarks::refusalText(address, name ? name->text() : QString(), out.exceptionCode));
        drop(item.reg);
    }
    // No answer: tried again on a later tick.
}
