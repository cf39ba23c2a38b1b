#include "jobs/downloadjob.h"

#include "link/drivelink.h"
#include "table/downloadlist.h"
#include "table/parametertable.h"

#include <QStandardItemModel>
#include <QTimer>

namespace
{

enum ListColumn { AddressColumn = 0, ValueColumn = 1, TypeColumn = 2, RadixColumn = 3 };

QString listText(const QStandardItemModel *model, int row, int column)
{
    const QStandardItem *item = model->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

DownloadJob::DownloadJob(
    const JobParts &parts, HubTableView &view, DownloadCounters &counters, QObject *parent)
    : DriveJob(parts, parent), m_view(view), m_at(counters)
{
}

void DownloadJob::start()
{
    ++m_generation;
    m_inFlight = false;
    m_at.downloadRowIndex = 0;
    m_at.transferRetryCount = 0;
    m_view.progressCount = 0;
    m_doubtCount = 0;
    m_inDoubt.clear();
}

void DownloadJob::interrupt()
{
    // A write under way still ends with its outcome, so the count of rows
    // written stays true.
    m.timers.transferTimer->stop();
    m.busy.downloadingTable = false;
    // Between two tries of a row whose earlier try got no answer: no try
    // follows, so the row stays in doubt. With a try under way its outcome
    // decides.
    if (!m_inFlight)
        markInDoubt();
}

void DownloadJob::end()
{
    m.timers.transferTimer->stop();
    m.busy.downloadingTable = false;
    m.state.pollBlockIndex = 0;
}

void DownloadJob::tick()
{
    if (m_inFlight || !myTurn(m.timers.transferTimer, [this] { tick(); }))
        return;
    if (!m.busy.downloadingTable) {
        // Interrupted, or the link was declared lost, since the last tick.
        m.timers.transferTimer->stop();
        markInDoubt();
        return;
    }
    if (m_at.transferRetryCount < RowTries) {
        rowStep();
        return;
    }
    // The last try got no answer either. The drive may have carried out one
    // of them: its cell no longer tells the old value for sure.
    end();
    markInDoubt();
    emit gaveUp();
}

void DownloadJob::rowStep()
{
    m.state.linkJobCode = 0;
    QStandardItemModel *list = m.table.downloadListModel;
    if (m_at.downloadRowIndex >= list->rowCount()) {
        end();
        emit completed();
        return;
    }

    const int row = m_at.downloadRowIndex;
    const downloadlist::PlannedWrite plan = downloadlist::planWrite(
        listText(list, row, AddressColumn), listText(list, row, TypeColumn),
        listText(list, row, RadixColumn), listText(list, row, ValueColumn));
    ++m_at.transferRetryCount;
    // The whole list was checked when it was loaded; a row changed since then
    // is not written in another form.
    if (!plan.ok) {
        m_doubtCount = 0; // nothing was sent
        m_at.transferRetryCount = RowTries;
        return;
    }

    ExchangeRequest request;
    request.function = plan.write.kind == 1 ? modbus::WriteSingle : modbus::WriteMultiple;
    request.reg = plan.write.reg;
    request.value = plan.write.value;
    // Both widths wait T2 on the serial line.
    request.timeoutMs = m.link.serialTimeouts[1];
    const unsigned generation = m_generation;
    const bool started = m.link.startExchange(request, this,
        [this, generation](const ExchangeOutcome &out) { onOutcome(out, generation); });
    if (!started) {
        --m_at.transferRetryCount; // nothing went out: this try is still to come
        return;
    }
    m_inFlight = true;
    m_pendingReg = plan.write.reg;
    m_pendingCount = plan.write.kind == 1 ? 1 : 2;
}

void DownloadJob::onOutcome(const ExchangeOutcome &out, unsigned generation)
{
    if (generation != m_generation)
        return; // interrupted while the write was under way
    m_inFlight = false;
    const QString address
        = listText(m.table.downloadListModel, m_at.downloadRowIndex, AddressColumn);
    if (!m.busy.downloadingTable) {
        // Ended from outside (interrupted, the link declared lost) while the
        // write was under way: it is counted as it went, and whoever waits
        // for the count is told.
        if (out.answered()) {
            ++m_at.downloadRowIndex;
            ++m_view.progressCount;
            m_doubtCount = 0;
        } else {
            // Not answered now, or refused after an earlier try that was:
            // in doubt either way.
            noteUnanswered(out);
            markInDoubt();
        }
        emit settled();
        return;
    }
    if (out.answered()) {
        m.state.linkFailureCount = 0;
        ++m_view.progressCount;
        ++m_at.downloadRowIndex;
        m_at.transferRetryCount = 0;
        m_doubtCount = 0;
        emit progressed(m_view.progressCount);
        return;
    }
    if (out.refused()) {
        // A refusal is final and the drive answered: no retry, no link
        // failure, and the parameter keeps the value it had.
        m.state.linkFailureCount = 0;
        end();
        // A refusal after a try that got no answer does not tell that the
        // earlier one was not carried out.
        markInDoubt();
        emit refused(address, out.exceptionCode);
        return;
    }
    // No answer: the next tick writes the same row again.
    noteUnanswered(out);
}

void DownloadJob::noteUnanswered(const ExchangeOutcome &out)
{
    // Only a try that went out can have reached the drive: a port found gone
    // before the first frame sent nothing.
    if (!out.linkFailure() || out.attempts <= 0)
        return;
    m_doubtReg = m_pendingReg;
    m_doubtCount = m_pendingCount;
    m_doubtAddress
        = listText(m.table.downloadListModel, m_at.downloadRowIndex, AddressColumn);
}

void DownloadJob::markInDoubt()
{
    if (m_doubtCount > 0) {
        if (!m_inDoubt.contains(m_doubtAddress))
            m_inDoubt << m_doubtAddress;
        emit writeInDoubt(m_doubtReg, m_doubtCount);
    }
    m_doubtCount = 0;
}
