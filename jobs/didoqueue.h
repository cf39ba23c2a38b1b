#pragma once

#include <QObject>
#include <QQueue>
#include <QString>

// The DI/DO function writes waiting for the hub's DI/DO job, one entry per
// "Configure": the kind (1 the inputs 1230-1239, 2 the outputs 123A-123F),
// four hex digits per channel and one flag per channel ("1" write it, "0"
// skip it). A new entry joins the end and never replaces the one being
// written, so no channel of an earlier press is lost. The job serves the head
// channel by channel with its tries and then takes it off; finished() gives
// every entry's outcome exactly once.
class DiDoQueue : public QObject
{
    Q_OBJECT
public:
    struct Entry {
        int id = 0;
        int kind = 0;
        QString values;
        QString mask;
    };

    // The job's fields that show the head being served (the hub's diDoKind,
    // diDoAddresses, diDoValues, diDoIndex and diDoRetryCount).
    struct Mailbox {
        int &kind;
        QString &values;
        QString &mask;
        int &index;
        int &retryCount;
    };

    explicit DiDoQueue(QObject *parent = nullptr) : QObject(parent) { }

    // Why an entry cannot be written (empty when it can): the kind is not 1
    // or 2, the mask is not one "0" or "1" per channel of the kind, or a
    // flagged channel's value is not four hex digits.
    static QString refusal(int kind, const QString &values, const QString &mask);

    // Appends an entry that refusal() accepts and returns its id (> 0); 0 and
    // nothing queued otherwise.
    int enqueue(int kind, const QString &values, const QString &mask);
    bool isEmpty() const { return m_entries.isEmpty(); }
    int size() const { return m_entries.size(); }
    const Entry &head() const { return m_entries.head(); }
    int headId() const { return m_entries.isEmpty() ? 0 : m_entries.head().id; }
    // The id of the newest entry ever queued (0 before the first).
    int lastId() const { return m_nextId - 1; }

    // Shows the head in the mailbox from its first channel with a fresh try
    // count; an empty queue clears the mailbox (kind 0). False when empty.
    bool loadHead(Mailbox mailbox) const;

    // Every flagged channel of the head reached the drive.
    void acknowledgeHead();
    // The head gave up; channels from `firstUnwritten` on did not reach the
    // drive.
    void abandonHead(int firstUnwritten);
    // Gives up every entry (the link was lost); the head's channels from
    // `headFirstUnwritten` on, and every channel of the others, are unwritten.
    void abandonAll(int headFirstUnwritten);

signals:
    // `firstUnwritten` is the channel count of the kind when acknowledged.
    void finished(int id, int kind, bool acknowledged, int firstUnwritten);

private:
    QQueue<Entry> m_entries;
    int m_nextId = 1;
};
