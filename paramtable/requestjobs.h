#pragma once

#include "paramtable/drivejob.h"
#include "paramtable/jobqueue.h"

#include <cstdint>

class QWidget;

// The request job (set_time5): one register write per request code, the
// EEPROM save included, served from the request queue in call order. The
// mailbox fields (requestCode, requestValue, requestText,
// operationModeValue, eepromRequester) show the request being served and are
// cleared once the queue is empty, so no later tick can send a request twice.
class RequestJob : public DriveJob
{
    Q_OBJECT

public:
    // The register a request code writes; `wide` is function 16, two
    // registers, low word first.
    struct Write {
        bool known = false;
        std::uint16_t reg = 0;
        bool wide = false;
    };
    static Write requestWrite(int code);
    // Codes whose value is a 16-bit pattern (the others take a signed 32-bit
    // value or none).
    static bool isSixteenBitValueCode(int code);

    RequestJob(const JobParts &parts, JobQueue *queue, QObject *parent);

    void tick();
    // Puts the head of the queue into the mailbox with a fresh try count and
    // keeps the job running; an empty queue empties the mailbox and stops it.
    void loadHead();

signals:
    // The EEPROM save reached the drive; `requester` says who asked.
    void eepromSaved(int requester);

private:
    bool send(const JobQueue::Entry &e);

    JobQueue *m_queue;
};

// The DI/DO function write job (set_time7): the flagged channels' values, one
// channel per tick with its tries.
class DiDoJob : public DriveJob
{
    Q_OBJECT

public:
    DiDoJob(const JobParts &parts, QWidget *noticeParent, QObject *parent);
    void tick();

signals:
    // Every flagged channel was written: ("00000", 5) for DI, 7 for DO.
    void finished(const QString &text, int kind);

private:
    QWidget *m_noticeParent;
};

// The alarm-mask read job (set_time9): the three mask words into the table.
class AlarmMaskJob : public DriveJob
{
    Q_OBJECT

public:
    AlarmMaskJob(const JobParts &parts, QObject *parent);
    void tick();

signals:
    // The masks were read: ("00000000", 3).
    void finished(const QString &text, int kind);
};
