#pragma once

#include <QHash>
#include <QQueue>
#include <QString>

#include <optional>

class QStandardItem;

// Value cells whose new text is on its way to the drive. For each address
// the cell's text and register value as the drive holds them are kept while
// writes to it are outstanding (they finish in the order they were sent), so
// that when the last of them did not reach the drive the cell shows the
// drive's value again, not a value it never got.
class PendingCells
{
public:
    // Before the cell is changed for a write.
    void begin(const QString &address, const QStandardItem *cell);
    // After the cell shows what the write sends.
    void sent(const QString &address, const QStandardItem *cell);
    // The write last sent was not queued after all: the cell goes back at
    // once.
    void cancel(const QString &address, QStandardItem *cell);
    // The oldest outstanding write to `address` finished. True when the cell
    // was put back (the last write failed and nothing else changed the cell
    // since); `restoredValue` then has its register value.
    bool finish(const QString &address, bool reached, QStandardItem *cell,
        std::optional<quint32> *restoredValue = nullptr);
    bool isPending(const QString &address) const { return m_cells.contains(address); }

private:
    struct Shown {
        QString text;
        std::optional<quint32> value;
    };
    struct State {
        Shown confirmed;
        QQueue<Shown> written;
    };
    static Shown shownBy(const QStandardItem *cell);
    static void show(QStandardItem *cell, const Shown &shown);

    QHash<QString, State> m_cells;
};
