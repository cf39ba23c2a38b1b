#pragma once

#include "link/exchangeoutcome.h"
#include "jobs/drivejob.h"

#include <QString>
#include <QStringList>

// Where a download is, by the names the rest of the program reads
// (hub.downloadRowIndex); the hub derives from it, the job counts in it.
struct DownloadCounters {
    int downloadRowIndex = 0; // next list row to write
    int transferRetryCount = 0; // tries of the current row
};

// The table download (set_time4): the rows of the download list written into
// the drive, one row per tick of transferTimer, each tried up to four times
// (one exchange per tick). The row's outcome decides what follows:
//   answered  the next row;
//   refused   the drive said no: the write is not sent again and the download
//             stops there (refused), naming the parameter and the reason;
//   no answer the same row on the next tick; after the last try the download
//             gives up (gaveUp). The drive may have taken that write, so it
//             is in doubt (writeInDoubt): the table's cell of that parameter
//             is marked unknown and read back once the link answers again.
// A row is in doubt when one of its tries was sent and got no answer and
// none was answered, however the download ends: given up, refused on a later
// try, interrupted or the link declared lost between two tries, or with the
// write under way.
class DownloadJob : public DriveJob
{
    Q_OBJECT

public:
    // Tries of one row; the tick after the last failed one gives up.
    static constexpr int RowTries = 4;

    DownloadJob(
        const JobParts &parts, HubTableView &view, DownloadCounters &counters, QObject *parent);

    // Writing starts at the first list row.
    void start();
    void tick();
    // The interrupt button, and the link declared lost: writes nothing more;
    // a write under way is still counted by its outcome, and a row whose
    // earlier try got no answer is in doubt from here.
    void interrupt();
    // A row's write is on its way to the drive.
    bool writeInFlight() const { return m_inFlight; }
    // The list addresses of the rows of this download whose write was sent
    // but never answered: the drive may hold them. Not counted in
    // downloadRowIndex (rows confirmed).
    QStringList inDoubtAddresses() const { return m_inDoubt; }

signals:
    void progressed(int count);
    // Every row was written (the hub shows the success box and asks to save).
    void completed();
    // The drive refused the row of `address` with `code`; rows after it were
    // not written.
    void refused(const QString &address, std::uint8_t code);
    // The write that was under way when the download ended from outside
    // has its outcome: downloadRowIndex counts it if it was taken.
    void settled();
    // The write of `count` registers from `reg` got no answer: the drive may
    // hold the new value or the old one (the hub has it read back).
    void writeInDoubt(std::uint16_t reg, int count);

private:
    void rowStep();
    void onOutcome(const ExchangeOutcome &out, unsigned generation);
    void end();
    void markInDoubt();
    // The try under way, or the last one, was sent and not answered.
    void noteUnanswered(const ExchangeOutcome &out);

    HubTableView &m_view;
    DownloadCounters &m_at;
    bool m_inFlight = false;
    unsigned m_generation = 0;
    // The write of the row being written, once one of its tries was sent
    // and got no answer (count 0 before).
    std::uint16_t m_doubtReg = 0;
    int m_doubtCount = 0;
    QString m_doubtAddress;
    QStringList m_inDoubt;
    // The write under way.
    std::uint16_t m_pendingReg = 0;
    int m_pendingCount = 0;
};
