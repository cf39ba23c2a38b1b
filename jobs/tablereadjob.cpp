#include "jobs/tablereadjob.h"

#include "link/drivelink.h"
#include "table/cellmarks.h"
#include "table/parametercells.h"
#include "table/parametertable.h"
#include "table/rowwrite.h"
#include "table/valueconversions.h"

#include <QStandardItemModel>
#include <QTimer>

namespace
{

// Addresses named in the stale status and the closing notice.
constexpr int AddressesNamed = 5;

QString cellText(const QStandardItemModel *model, int row, int column)
{
    const QStandardItem *item = model->item(row, column);
    return item ? item->text() : QString();
}

QString hex4(std::uint16_t word)
{
    return valueconv::formatHexPadded(QString::number(word, 16), 4);
}

} // namespace

TableReadJob::TableReadJob(const JobParts &parts, HubTableView &view, QObject *parent)
    : DriveJob(parts, parent), m_view(view)
{
}

void TableReadJob::start(int progressMaximum)
{
    ++m_generation; // an exchange of an earlier read, still in flight, is not ours
    m_inFlight = false;
    m_running = true;
    m_stale = true;
    m_unread.clear();
    m_view.progressMaximum = progressMaximum;
    m_view.progressCount = m_view.tableReadGroup = m_view.tableReadRow = 0;
}

void TableReadJob::abandon()
{
    ++m_generation;
    m_inFlight = false;
    m_running = false;
}

QString TableReadJob::staleText() const
{
    if (!m_stale)
        return QString();
    if (m_unread.isEmpty() || m_running)
        return QStringLiteral("Table not read completely: its values may not be the drive's");
    QString first = m_unread.mid(0, AddressesNamed).join(QStringLiteral(", "));
    if (m_unread.size() > AddressesNamed)
        first += QStringLiteral(", ...");
    return QStringLiteral("Table not read completely: %1 rows hold no value from the drive (%2)")
        .arg(m_unread.size())
        .arg(first);
}

QString TableReadJob::refusalReason(std::uint8_t code)
{
    return QStringLiteral("Not read: the drive refused it (%1, code %2)")
        .arg(exceptionMeaning(code))
        .arg(code, 2, 10, QLatin1Char('0'));
}

QString TableReadJob::replyText(
    ParameterTable &table, QStandardItemModel *model, int row, const ReadReply &reply, quint32 *raw)
{
    const QString address = cellText(model, row, valueconv::AddressColumn);
    const QString type = cellText(model, row, valueconv::TypeColumn);
    if (!isWideType(type)) {
        *raw = readReplyRegister(reply, 0);
        const QString h = hex4(std::uint16_t(*raw));
        return table.addrToFormat.value(address) == valueconv::decimalMark()
            ? valueconv::storeReadValue(model, row, h)
            : valueconv::upperHexText(h);
    }
    // Low word first on the wire: the register at address + 1 is the high
    // word of the text.
    *raw = readReplyDouble(reply, 0);
    const QString h = hex4(std::uint16_t(*raw >> 16)) + hex4(std::uint16_t(*raw & 0xFFFF));
    return valueconv::storeReadValue(
        model, row, type == QLatin1String("Uint32") ? valueconv::upperHexText(h) : h);
}

void TableReadJob::tick()
{
    // One exchange at a time: the tick that finds one in flight (ours or
    // another job's) leaves the link alone.
    if (m_inFlight || !myTurn(m.timers.tableReadTimer, [this] { tick(); }))
        return;
    if (!m_running || !m.busy.readingTable) {
        // Ended from outside (the link declared lost) since the last tick.
        m_running = false;
        m.timers.tableReadTimer->stop();
        return;
    }

    // Ten ticks in a row without an answer: the link is down, and the read
    // ends on the count that has already turned the status red.
    if (m.state.linkFailureCount.down()) {
        abandon();
        emit linkFailed();
        return;
    }

    // Past the end of a group: on to the next one that has rows.
    const int groupCount = m.table.groupCount;
    while (m_view.tableReadGroup < groupCount) {
        const QStandardItemModel *model = m.table.groupModels.value(m_view.tableReadGroup, nullptr);
        if (model && m_view.tableReadRow < model->rowCount())
            break;
        m_view.tableReadRow = 0;
        ++m_view.tableReadGroup;
    }
    if (m_view.tableReadGroup >= groupCount) {
        m_running = false;
        if (m_unread.isEmpty())
            m_stale = false;
        emit reachedEnd();
        return;
    }

    QStandardItemModel *model = m.table.groupModels.value(m_view.tableReadGroup);
    const QString address = cellText(model, m_view.tableReadRow, valueconv::AddressColumn);
    const bool wide = isWideType(cellText(model, m_view.tableReadRow, valueconv::TypeColumn));
    bool ok = false;
    const uint reg = address.toUInt(&ok, 16);
    if (!ok || reg > 0xFFFF || (wide && reg == 0xFFFF)) {
        // Nothing the drive could answer: the row is not read, and the link
        // is not to blame.
        m_unread << address;
        cellmarks::markValueUnknown(m.table.valueItem(address),
            QStringLiteral("Not read: \"%1\" is not a register address").arg(address));
        emit rowStored(address, QString());
        advance(wide ? 2 : 1);
        return;
    }

    const ExchangeRequest request
        = ExchangeRequest::read(std::uint16_t(reg), wide ? 2 : 1, m.link.serialTimeouts[1]);
    const unsigned generation = m_generation;
    const bool started = m.link.startExchange(request, this,
        [this, generation](const ExchangeOutcome &out) { onOutcome(out, generation); });
    if (!started)
        return; // the link is taken; the next tick tries again
    m_inFlight = true;
    // Every tick that asks counts; an answer sets the count back to 0.
    ++m.state.linkFailureCount;
}

void TableReadJob::onOutcome(const ExchangeOutcome &out, unsigned generation)
{
    if (generation != m_generation)
        return; // the read this was for has ended
    m_inFlight = false;
    if (!m_running)
        return;
    if (out.linkFailure())
        return; // the same row again on the next tick

    // The drive answered, with a value or a refusal: the link is fine.
    m.state.linkFailureCount = 0;
    QStandardItemModel *model = m.table.groupModels.value(m_view.tableReadGroup);
    const int row = m_view.tableReadRow;
    const QString address = cellText(model, row, valueconv::AddressColumn);
    const bool wide = isWideType(cellText(model, row, valueconv::TypeColumn));
    QStandardItem *cell = m.table.valueItem(address);
    if (out.refused()) {
        m_unread << address;
        cellmarks::markValueUnknown(cell, refusalReason(out.exceptionCode));
        emit rowStored(address, QString());
    } else {
        quint32 raw = 0;
        const QString text = replyText(m.table, model, row, out.reply, &raw);
        // A value ends the mark of a row an earlier read could not read.
        paramcells::setRegisterValue(cell, text, raw);
        emit rowStored(address, text);
    }
    advance(wide ? 2 : 1);
}

void TableReadJob::advance(int registers)
{
    m_view.progressCount = qMin(m_view.progressCount + registers, m_view.progressMaximum);
    emit progressed(m_view.progressCount);
    ++m_view.tableReadRow;
}
