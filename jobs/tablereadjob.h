#pragma once

#include "link/exchangeoutcome.h"
#include "jobs/drivejob.h"
#include "jobs/foreignticks.h"

#include <QString>
#include <QStringList>

class QStandardItemModel;

// The table read (set_time2): the drive's value of every row of the loaded
// table, one row per tick, into the value column of the group models. Each
// tick starts one read exchange and the row's outcome decides what follows:
// a value is stored and the read moves on; a refusal marks the row as not
// read and the read moves on (the drive answered, so the link is fine); no
// answer leaves the row to the next tick and counts toward the link's
// failure count, which ends the read after ten such ticks in a row.
//
// A read that did not give every row a value from the drive leaves the table
// stale until a read that does: its values cannot be taken for the drive's.
class TableReadJob : public DriveJob
{
    Q_OBJECT

public:
    TableReadJob(const JobParts &parts, HubTableView &view, QObject *parent);

    // Begins at the first row (the hub has run its checks and shown the
    // progress). The table is stale from here until the read gives every row.
    void start(int progressMaximum);
    void tick();
    // Ends the read where it is (interrupted, or the link declared lost); an
    // exchange still in flight is forgotten.
    void abandon();

    bool running() const { return m_running; }
    bool tableStale() const { return m_stale; }
    // Rows the last read could not read (refused by the drive), by address.
    QStringList unreadAddresses() const { return m_unread; }
    // The text of the stale status, empty when the table is not stale.
    QString staleText() const;

    // The display text and register value of a read reply for a row, by its
    // type and radix mark.
    static QString replyText(ParameterTable &table, QStandardItemModel *model, int row,
        const ReadReply &reply, quint32 *raw);
    static QString refusalReason(std::uint8_t code);

    // The ticks of the other jobs, which this one lets go first.
    ForeignTicks *foreignTicks;

signals:
    // A row's value was stored (text empty for a row marked not read); the
    // hub mirrors read-only rows.
    void rowStored(const QString &address, const QString &text);
    void progressed(int count);
    // Past the last row (rows refused on the way are in unreadAddresses()).
    void reachedEnd();
    // More than nine ticks in a row without an answer.
    void linkFailed();

private:
    void onOutcome(const ExchangeOutcome &out, unsigned generation);
    void advance(int registers);

    HubTableView &m_view;
    bool m_running = false;
    bool m_inFlight = false;
    bool m_stale = false;
    unsigned m_generation = 0;
    QStringList m_unread;
};
