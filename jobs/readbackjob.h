#pragma once

#include "link/exchangeoutcome.h"
#include "jobs/drivejob.h"

#include <QVector>

#include <cstdint>

class QTimer;

// Reads back the parameters whose write got no answer. Such a write may well
// have been carried out (only its reply was lost), so the cell is marked
// unknown rather than given its old text back, and the register is read once
// the link answers again; the cell then shows what the drive holds. One read
// per tick, on the non-blocking exchange, only while the poll does not count
// the link as down; a read that gets no answer is tried again later.
class ReadBackJob : public DriveJob
{
    Q_OBJECT

public:
    ReadBackJob(const JobParts &parts, QObject *parent);

    // The write of `count` registers (1 or 2, low word first) from `reg` got
    // no answer: the parameter's value cell is marked unknown and read back.
    // A register with no row in the table is left alone (nothing shows it).
    void writeInDoubt(std::uint16_t reg, int count);
    // Registers still waiting for their read-back.
    int pending() const { return m_items.size(); }
    bool isPending(std::uint16_t reg) const;

    void tick();

    // Between two tries of the same read, ms.
    static constexpr int TickMs = 250;

private:
    struct Item {
        std::uint16_t reg = 0;
        int count = 1;
    };
    void onOutcome(const Item &item, const ExchangeOutcome &out);
    void drop(std::uint16_t reg);

    QVector<Item> m_items;
    QTimer *m_timer;
    bool m_inFlight = false;
    int m_next = 0; // the item the next tick reads, so none waits behind a silent one
};
