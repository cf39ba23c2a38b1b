#pragma once

#include "link/exchangeoutcome.h"
#include "jobs/didoqueue.h"
#include "jobs/drivejob.h"
#include "table/jobqueue.h"

#include <cstdint>

class QWidget;
class ReadBackJob;

// The request job (set_time5): one register write per request code, the
// EEPROM save included, served from the request queue in call order. The
// mailbox fields (requestCode, requestValue, requestText,
// operationModeValue, eepromRequester) show the request being served and are
// cleared once the queue is empty, so no later tick can send a request twice.
// Each try is one exchange the job goes on from when its outcome comes; a
// refused request is sent once and ends failed with the drive's reason, the
// ones behind it still go. A write that got no answer after its last try may
// have been carried out: its parameter is read back.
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

    RequestJob(const JobParts &parts, JobQueue *queue, ReadBackJob *readBack, QObject *parent);

    void tick();
    // Puts the head of the queue into the mailbox with a fresh try count and
    // keeps the job running; an empty queue empties the mailbox and stops it.
    void loadHead();

signals:
    // The EEPROM save reached the drive; `requester` says who asked.
    void eepromSaved(int requester);

private:
    bool send(const JobQueue::Entry &e);
    void onOutcome(const JobQueue::Entry &e, const ExchangeOutcome &out);
    // The last try got no answer or lost the port (not a refusal).
    bool m_lastTryLinkFailed = false;
    // The head the tries were counted for, and whether one of them went out.
    int m_triedId = 0;
    bool m_triedSent = false;
    int m_inFlightId = 0;

    JobQueue *m_queue;
    ReadBackJob *m_readBack;
};

// The DI/DO function write job (set_time7): the flagged channels' values, one
// channel per tick with its tries, each try one exchange. A refused channel
// ends its entry at once with the drive's reason; one that got no answer after
// its last try is read back.
class DiDoJob : public DriveJob
{
    Q_OBJECT

public:
    // Serves the entries of `queue` in order, each with its tries.
    DiDoJob(const JobParts &parts, DiDoQueue *queue, QWidget *noticeParent, ReadBackJob *readBack,
        QObject *parent);
    void tick();

signals:
    // Every flagged channel of an entry was written: ("00000", 5) for DI, 7
    // for DO.
    void finished(const QString &text, int kind);

private:
    DiDoQueue::Mailbox mailbox();
    void onOutcome(int entryId, int index, std::uint16_t reg, const ExchangeOutcome &out);
    // After the current entry ended: the next one from its first channel.
    void nextEntry();
    void skipUnflagged();
    bool finishWhenDone();
    std::uint16_t channelRegister() const;

    DiDoQueue *m_queue;
    QWidget *m_noticeParent;
    ReadBackJob *m_readBack;
    bool m_inFlight = false;
    // A try of the current channel went out (so it may have been written).
    bool m_triedSent = false;
};

// The alarm-mask read job (set_time9): the three mask words into the table,
// one read per tick on the non-blocking exchange. A refused read ends the job
// with the drive's reason.
class AlarmMaskJob : public DriveJob
{
    Q_OBJECT

public:
    AlarmMaskJob(const JobParts &parts, QObject *parent);
    void tick();

signals:
    // The masks were read: ("00000000", 3).
    void finished(const QString &text, int kind);

private:
    void onOutcome(const ExchangeOutcome &out);
    bool m_inFlight = false;
};
