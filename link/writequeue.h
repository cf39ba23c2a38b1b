#pragma once

#include "link/pendingwrite.h"

#include <QMap>
#include <QObject>
#include <QPersistentModelIndex>
#include <QQueue>
#include <QVariant>

#include <functional>

// The single-parameter writes waiting for the drive, in call order. A new
// write is appended and never replaces one not yet acknowledged; the write
// job serves the head with its tries. A write the drive refused fails alone.
// When a write gives up (no answer), the rest of the queue is dropped and the table cells of the
// writes that did not reach the drive get back what they held before, so the table never shows a
// value the drive did not take.
class SingleWriteQueue : public QObject
{
    Q_OBJECT
public:
    // The table cell a write came from, and its data before the write.
    struct CellSnapshot
    {
        QPersistentModelIndex index;
        QMap<int, QVariant> data;
        bool isValid() const { return index.isValid(); }
    };

    struct Entry
    {
        int id = 0;
        PendingWrite write;
        CellSnapshot before;
    };

    static CellSnapshot snapshot(const QModelIndex &index);
    static void restore(const CellSnapshot &snapshot);

    int enqueue(const PendingWrite &write, const CellSnapshot &before = {});
    bool isEmpty() const { return m_entries.isEmpty(); }
    int size() const { return m_entries.size(); }
    const Entry &head() const { return m_entries.head(); }

    // The head reached the drive.
    void acknowledgeHead();
    // The head gave up: it and every write behind it are dropped and their
    // cells restored, the last one first so that a cell written twice gets
    // its oldest text back.
    void abandonAll();
    // The head alone failed and is known not to have reached the drive (the
    // drive refused it): it is dropped and its cell gets its old data back,
    // while the writes behind it go on. A later write of the same cell keeps
    // the cell's text and takes over the old data, to go back to should it
    // fail too.
    void failHead();

signals:
    void writeFinished(int id, bool acknowledged);
    // The queue ran empty; true when every write since the last drain was
    // acknowledged.
    void drained(bool allAcknowledged);

private:
    void finishBatchIfEmpty();

    QQueue<Entry> m_entries;
    int m_nextId = 1;
    bool m_batchOk = true;
};
