#pragma once

#include <QObject>
#include <QQueue>
#include <QString>

#include <cstdint>
#include <functional>

// The requests (or commands) other windows leave for one of the hub's drive
// jobs, in call order. A new entry is appended and never replaces one not
// yet served; the job serves the head with its own tries and then takes it
// off, so nothing asked for is dropped or sent twice. A software disable
// queued behind a fault reset goes to the drive after it, and a set-point
// entered before it waits behind it.
class JobQueue : public QObject
{
    Q_OBJECT
public:
    struct Entry {
        int id = 0;
        int code = 0; // request code, or command step
        int requester = 0; // who asked for an EEPROM save
        int value = 0; // 16-bit or signed 32-bit value the entry writes
        std::uint16_t reg = 0;
        QString text; // decimal text of a 32-bit set-point, or a command word
    };

    explicit JobQueue(QObject *parent = nullptr) : QObject(parent) { }

    // Appends the entry with a new id (> 0) and returns that id.
    int enqueue(Entry entry);
    bool isEmpty() const { return m_entries.isEmpty(); }
    int size() const { return m_entries.size(); }
    const Entry &head() const { return m_entries.head(); }
    const QQueue<Entry> &entries() const { return m_entries; }

    // The head reached the drive, or gave up after its tries; either way it
    // is taken off and finished() says which.
    void acknowledgeHead();
    void abandonHead();
    // Takes off, as not acknowledged, every entry `drop` picks; the head
    // stays while a job tick is serving it.
    void abandonWhere(const std::function<bool(const Entry &)> &drop);

    // Set while a job tick runs: the tick lets pending events run, and a
    // direct call of the job from one of them must not serve the head twice.
    bool serving = false;

signals:
    void finished(int id, int code, bool acknowledged);

private:
    void finishHead(bool acknowledged);

    QQueue<Entry> m_entries;
    int m_nextId = 1;
};
