#include "paramtable/downloadjob.h"

#include "link/drivelink.h"
#include "paramtable/downloadlist.h"
#include "paramtable/parametercells.h"
#include "paramtable/parametertable.h"
#include "paramtable/rowwrite.h"
#include "paramtable/tablereadjob.h"

#include <QStandardItemModel>
#include <QTimer>

namespace
{

enum ListColumn { AddressColumn = 0, ValueColumn = 1, TypeColumn = 2, RadixColumn = 3 };

// How often an unknown cell asks to be read back while the link is down.
constexpr int ReadBackTickMs = 100;

QString listText(const QStandardItemModel *model, int row, int column)
{
    const QStandardItem *item = model->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

DownloadJob::DownloadJob(
    const JobParts &parts, HubTableView &view, DownloadCounters &counters, QObject *parent)
    : DriveJob(parts, parent), foreignTicks(new ForeignTicks(this)), m_view(view), m_at(counters),
      m_readBackTimer(new QTimer(this))
{
    m_readBackTimer->setInterval(ReadBackTickMs);
    connect(m_readBackTimer, &QTimer::timeout, this, &DownloadJob::readBackTick);
}

void DownloadJob::start()
{
    ++m_generation;
    m_inFlight = false;
    m_at.downloadRowIndex = 0;
    m_at.transferRetryCount = 0;
    m_view.progressCount = 0;
    m_rowAddress.clear();
}

void DownloadJob::interrupt()
{
    // A write under way still ends with its outcome, so the count of rows
    // written stays true.
    m.timers.transferTimer->stop();
    m.busy.downloadingTable = false;
}

void DownloadJob::end()
{
    m.timers.transferTimer->stop();
    m.busy.downloadingTable = false;
    m.state.pollBlockIndex = 0;
}

void DownloadJob::tick()
{
    if (m_inFlight || foreignTicks->running() || DriveLink::exchangeInProgress()
        || m.link.exchangeBusy())
        return;
    if (!m.busy.downloadingTable) {
        // Interrupted, or the link was declared lost, since the last tick.
        m.timers.transferTimer->stop();
        return;
    }
    if (m_at.transferRetryCount < RowTries) {
        rowStep();
        return;
    }
    // The last try got no answer either. The drive may have carried out one
    // of them: its cell no longer tells the old value for sure.
    const QString address = m_rowAddress;
    end();
    if (!address.isEmpty())
        markUnknown(address);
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
        m_rowAddress.clear(); // nothing was sent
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
        } else if (out.linkFailure()) {
            markUnknown(address);
        }
        emit settled();
        return;
    }
    if (out.answered()) {
        m.state.linkFailureCount = 0;
        ++m_view.progressCount;
        ++m_at.downloadRowIndex;
        m_at.transferRetryCount = 0;
        m_rowAddress.clear();
        emit progressed(m_view.progressCount);
        return;
    }
    if (out.refused()) {
        // A refusal is final and the drive answered: no retry, no link
        // failure, and the parameter keeps the value it had.
        m.state.linkFailureCount = 0;
        end();
        emit refused(address, out.exceptionCode);
        return;
    }
    // No answer: the next tick writes the same row again.
    m_rowAddress = address;
}

void DownloadJob::markUnknown(const QString &address)
{
    QStandardItem *cell = m.table.valueItem(address);
    if (!cell)
        return; // not a parameter of the table: nothing shows it
    paramcells::setRegisterValue(cell, unknownText(), std::nullopt);
    cell->setToolTip(QStringLiteral("Unknown: the drive did not answer the download's write; it "
                                    "is read again once the link answers"));
    if (!m_readBack.contains(address))
        m_readBack << address;
    if (!m_readBackTimer->isActive())
        m_readBackTimer->start();
}

void DownloadJob::readBackTick()
{
    if (m_readBack.isEmpty()) {
        m_readBackTimer->stop();
        return;
    }
    // Once the link answers again (a good poll reply sets the count to 0),
    // and never under another table job.
    if (m_readBackInFlight || foreignTicks->running() || m.state.linkFailureCount != 0
        || m.busy.readingTable || m.busy.downloadingTable || DriveLink::exchangeInProgress()
        || m.link.exchangeBusy())
        return;
    const QString address = m_readBack.first();
    QStandardItemModel *model = m.table.modelOf(address);
    const int row = m.table.rowOf(address);
    if (!model || row < 0) {
        m_readBack.removeFirst(); // the table was reloaded without it
        return;
    }
    ExchangeRequest request;
    request.function = modbus::ReadHolding;
    request.reg = std::uint16_t(address.toUInt(nullptr, 16));
    request.count = isWideType(m.table.addrToType.value(address)) ? 2 : 1;
    request.timeoutMs = m.link.serialTimeouts[1];
    if (m.link.startExchange(request, this,
            [this, address](const ExchangeOutcome &out) { onReadBack(out, address); }))
        m_readBackInFlight = true;
}

void DownloadJob::onReadBack(const ExchangeOutcome &out, const QString &address)
{
    m_readBackInFlight = false;
    if (out.linkFailure())
        return; // asked again on a later tick
    m_readBack.removeAll(address);
    QStandardItemModel *model = m.table.modelOf(address);
    const int row = m.table.rowOf(address);
    QStandardItem *cell = m.table.valueItem(address);
    if (!model || row < 0 || !cell)
        return;
    if (out.refused()) {
        TableReadJob::markNotRead(cell, TableReadJob::refusalReason(out.exceptionCode));
        emit cellReadBack(address, QString());
        return;
    }
    quint32 raw = 0;
    const QString text = TableReadJob::replyText(m.table, model, row, out.reply, &raw);
    paramcells::setRegisterValue(cell, text, raw);
    cell->setToolTip(QString());
    emit cellReadBack(address, text);
}
