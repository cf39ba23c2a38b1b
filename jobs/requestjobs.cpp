#include "jobs/requestjobs.h"

#include "app/dialogseam.h"
#include "link/drivelink.h"
#include "table/cellmarks.h"
#include "table/parametercells.h"
#include "table/parametertable.h"
#include "jobs/readbackjob.h"
#include "table/valueconversions.h"
#include "jobs/writerequest.h"

#include <QStandardItem>
#include <QTimer>

namespace
{

// Ticks that see a try count of 0 to 3 try; the next one gives up.
constexpr int RequestTriesAfterFirst = 3;
constexpr int SoftwareDisableCode = 4;
constexpr int DiDoTriesAfterFirst = 3;
constexpr int AlarmMaskTriesAfterFirst = 9;

// The drive answers the EEPROM save only when the parameters are written.
constexpr int EepromSaveSerialTimeoutMs = 6000;

constexpr std::uint16_t AlarmMaskFirstRegister = 0x122C;
constexpr std::uint16_t FirstDiRegister = 0x1230;
constexpr std::uint16_t FirstDoRegister = 0x123A;

} // namespace

RequestJob::Write RequestJob::requestWrite(int code)
{
    switch (code) {
    case 2:
        return { true, modbus::EepromSaveRegister, false };
    case 3:
        return { true, 0x1024, false };
    case 4:
        return { true, 0x1000, false };
    case 5:
        return { true, 0x1000, false };
    case 6:
        return { true, 0x100A, false };
    case 7:
        return { true, 0x1001, false };
    case 8:
        return { true, 0x1002, true };
    case 9:
        return { true, 0x1008, true };
    case 10:
        return { true, modbus::EepromSaveRegister, false };
    case 11:
        return { true, 0x122F, false };
    default:
        return {};
    }
}

namespace
{

std::int32_t requestWriteValue(const JobQueue::Entry &e)
{
    switch (e.code) {
    case 2:
        return modbus::EepromSaveCommand;
    case 3:
        return 4; // fault reset
    case 4:
        return 1; // software disable
    case 5:
        return 10; // software enable
    case 10:
        return 0;
    default:
        return e.value;
    }
}

} // namespace

bool RequestJob::isSixteenBitValueCode(int code)
{
    return code == 6 || code == 7 || code == 11;
}

RequestJob::RequestJob(
    const JobParts &parts, JobQueue *queue, ReadBackJob *readBack, QObject *parent)
    : DriveJob(parts, parent), m_queue(queue), m_readBack(readBack)
{
}

bool RequestJob::send(const JobQueue::Entry &e)
{
    const Write w = requestWrite(e.code);
    if (!w.known)
        return false;
    const std::int32_t value = requestWriteValue(e);
    DriveLink &link = m.link;
    // The drive takes its time to answer the EEPROM save, on either wire.
    const bool save = e.code == 2;
    int serialTimeout = link.serialTimeouts[0];
    if (w.wide)
        serialTimeout = link.serialTimeouts[1];
    else if (save)
        serialTimeout = EepromSaveSerialTimeoutMs;
    const ExchangeRequest request = writeRequest(w.reg, value, w.wide, serialTimeout);
    const int usbTimeout = save ? usblink::EepromSaveTimeoutMs : usblink::TransferTimeoutMs;
    if (!link.startExchange(
            request, this, [this, e](const ExchangeOutcome &out) { onOutcome(e, out); },
            usbTimeout))
        return false;
    m_inFlightId = e.id;
    // The head stays in the queue while it is on the line, also when the
    // link is declared lost meanwhile: its outcome decides.
    m_queue->serving = true;
    return true;
}

// Puts the head of the queue into the mailbox with a fresh try count and
// keeps the job running; an empty queue empties the mailbox and stops it.
void RequestJob::loadHead()
{
    if (m_queue->isEmpty()) {
        m.timers.requestTimer->stop();
        m.fields.requestCode = 0;
        m.fields.requestValue = 0;
        m.fields.requestText.clear();
        return;
    }
    const JobQueue::Entry &e = m_queue->head();
    m.fields.requestCode = e.code;
    m.fields.requestRetryCount = 0;
    switch (e.code) {
    case 2:
        m.fields.eepromRequester = e.requester;
        break;
    case 6:
        m.fields.operationModeValue = e.value;
        break;
    case 7:
    case 11:
        m.fields.requestValue = e.value;
        break;
    case 8:
    case 9:
        m.fields.requestText = e.text;
        break;
    default:
        break;
    }
    if (!m.timers.requestTimer->isActive())
        m.timers.requestTimer->start();
}

void RequestJob::tick()
{
    if (m_queue->serving || m_inFlightId || !myTurn(m.timers.requestTimer, [this] { tick(); }))
        return;
    // A run with nothing queued sends nothing: it never re-sends a request
    // already served.
    if (m_queue->isEmpty()) {
        loadHead();
        return;
    }
    const JobQueue::Entry e = m_queue->head();
    if (e.id != m_triedId) {
        m_triedId = e.id;
        m_triedSent = false;
        m_lastTryLinkFailed = false;
    }

    if (m.fields.requestRetryCount > RequestTriesAfterFirst) {
        m.timers.requestTimer->stop();
        emit gaveUp();
        // A software disable that never reached the drive is kept for the
        // link's return, as one kept through an outage is: the next healthy
        // poll tick sends it (MainWindow::resumeRequests).
        if (e.code == SoftwareDisableCode && m_lastTryLinkFailed)
            return;
        m_queue->abandonHead();
        // Its reply may be what was lost: the drive may hold the value.
        const Write w = requestWrite(e.code);
        if (m_triedSent && w.known && m_readBack)
            m_readBack->writeInDoubt(w.reg, w.wide ? 2 : 1);
        // The requests behind it still get their own tries.
        loadHead();
        return;
    }

    ++m.fields.requestRetryCount;
    // Not started (an unknown code, no link): nothing was sent, the try
    // failed, and the next tick counts on.
    send(e);
}

void RequestJob::onOutcome(const JobQueue::Entry &e, const ExchangeOutcome &out)
{
    m_inFlightId = 0;
    m_queue->serving = false;
    const Write w = requestWrite(e.code);
    if (m_queue->isEmpty() || m_queue->head().id != e.id) {
        // Ended while on the line; it may have been carried out all the same.
        if (!out.refused() && out.attempts > 0 && m_readBack)
            m_readBack->writeInDoubt(w.reg, w.wide ? 2 : 1);
        return;
    }
    if (out.refused()) {
        m_lastTryLinkFailed = false;
        m.fields.requestRetryCount = 0;
        const QStandardItem *name = m.table.valueItem(
            QStringLiteral("%1").arg(w.reg, 4, 16, QLatin1Char('0')).toUpper(), 1);
        emit refused(
            cellmarks::refusalText(w.reg, name ? name->text() : QString(), out.exceptionCode));
        // Known not done, so no read-back; the requests behind it still go.
        m_queue->abandonHead();
        loadHead();
        return;
    }
    if (!out.answered()) {
        m_lastTryLinkFailed = out.linkFailure();
        if (out.attempts > 0)
            m_triedSent = true;
        if (!m.timers.requestTimer->isActive() && e.code != SoftwareDisableCode) {
            // The link was declared lost while this was on the line: the
            // requests behind it but a software disable were dropped then,
            // and this one ends now rather than going out by surprise once
            // the link is back. The mailbox shows what is left, the job
            // stays stopped.
            m_queue->abandonHead();
            if (m_triedSent && m_readBack)
                m_readBack->writeInDoubt(w.reg, w.wide ? 2 : 1);
            loadHead();
            m.timers.requestTimer->stop();
        }
        // Otherwise the next tick tries again.
        return;
    }

    m.state.linkFailureCount = 0;
    m.fields.requestRetryCount = 0;
    if (e.code == 2) {
        emit eepromSaved(m.fields.eepromRequester);
        m.fields.eepromRequester = 6;
        if (QStandardItem *cell = m.table.valueItem(QStringLiteral("1297")))
            paramcells::setRegisterValue(cell, QStringLiteral("0000"), 0u);
    }
    m_queue->acknowledgeHead();
    loadHead();
}

DiDoJob::DiDoJob(const JobParts &parts, DiDoQueue *queue, QWidget *noticeParent,
    ReadBackJob *readBack, QObject *parent)
    : DriveJob(parts, parent), m_queue(queue), m_noticeParent(noticeParent), m_readBack(readBack)
{
}

DiDoQueue::Mailbox DiDoJob::mailbox()
{
    HubRequestFields &f = m.fields;
    return { f.diDoKind, f.diDoAddresses, f.diDoValues, f.diDoIndex, f.diDoRetryCount };
}

void DiDoJob::nextEntry()
{
    m_triedSent = false;
    if (!m_queue->loadHead(mailbox()))
        m.timers.diDoTimer->stop();
    else if (!m.timers.diDoTimer->isActive())
        m.timers.diDoTimer->start();
}

// Channels left out are passed over at once: they use no tick and no try.
void DiDoJob::skipUnflagged()
{
    HubRequestFields &f = m.fields;
    while (f.diDoIndex < f.diDoValues.size() && f.diDoValues.at(f.diDoIndex) != QLatin1Char('1'))
        ++f.diDoIndex;
}

bool DiDoJob::finishWhenDone()
{
    HubRequestFields &f = m.fields;
    if (f.diDoIndex < f.diDoValues.size())
        return false;
    const int kind = f.diDoKind;
    m_queue->acknowledgeHead();
    emit finished(QStringLiteral("00000"), kind == 1 ? 5 : 7);
    nextEntry();
    return true;
}

std::uint16_t DiDoJob::channelRegister() const
{
    const HubRequestFields &f = m.fields;
    return std::uint16_t((f.diDoKind == 1 ? FirstDiRegister : FirstDoRegister) + f.diDoIndex);
}

void DiDoJob::tick()
{
    if (m_inFlight || !myTurn(m.timers.diDoTimer, [this] { tick(); }))
        return;
    HubRequestFields &f = m.fields;
    QTimer *diDoTimer = m.timers.diDoTimer;
    // The fields show the head of the queue; with nothing queued they are
    // clear and nothing is sent.
    if (m_queue->isEmpty()) {
        m_queue->loadHead(mailbox());
        diDoTimer->stop();
        return;
    }
    // Fields changed from outside are set again from the head.
    if (f.diDoKind != m_queue->head().kind) {
        m_queue->loadHead(mailbox());
        m_triedSent = false;
    }
    if (f.diDoIndex < 0)
        f.diDoIndex = 0;
    skipUnflagged();
    if (finishWhenDone())
        return;

    if (f.diDoRetryCount > DiDoTriesAfterFirst) {
        emit gaveUp();
        const std::uint16_t reg = channelRegister();
        const bool maybeWritten = m_triedSent;
        // The entries behind it still get their own tries.
        m_queue->abandonHead(f.diDoIndex);
        // After the entry's owner has put back the channels that did not
        // reach the drive: this one may have.
        if (maybeWritten && m_readBack)
            m_readBack->writeInDoubt(reg, 1);
        nextEntry();
        return;
    }
    ++f.diDoRetryCount;

    const QString digits = f.diDoAddresses.mid(4 * f.diDoIndex, 4);
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    if (!ok || digits.size() != 4) {
        dialogs::warning(m_noticeParent, QStringLiteral("error"),
            QStringLiteral("DI/DO channel %1: \"%2\" is not a value of four "
                           "hexadecimal digits. Nothing more was sent to the drive.")
                .arg(f.diDoIndex)
                .arg(digits));
        m_queue->abandonHead(f.diDoIndex);
        nextEntry();
        return;
    }
    const std::uint16_t reg = channelRegister();
    const int entryId = m_queue->headId();
    const int index = f.diDoIndex;
    m_inFlight = m.link.startExchange(
        writeRequest(reg, std::int32_t(value), false, m.link.serialTimeouts[0]), this,
        [this, entryId, index, reg](
            const ExchangeOutcome &out) { onOutcome(entryId, index, reg, out); });
    // Not started (no link): nothing was sent, the try failed.
}

void DiDoJob::onOutcome(int entryId, int index, std::uint16_t reg, const ExchangeOutcome &out)
{
    m_inFlight = false;
    HubRequestFields &f = m.fields;
    if (m_queue->headId() != entryId || f.diDoIndex != index) {
        // The entry ended while the channel was on the line (the link was
        // declared lost); the channel may have been written all the same.
        if (!out.refused() && out.attempts > 0 && m_readBack)
            m_readBack->writeInDoubt(reg, 1);
        return;
    }
    if (out.refused()) {
        const QStandardItem *name = m.table.valueItem(
            QStringLiteral("%1").arg(reg, 4, 16, QLatin1Char('0')).toUpper(), 1);
        emit refused(
            cellmarks::refusalText(reg, name ? name->text() : QString(), out.exceptionCode));
        // This channel and those after it were not written; the entries
        // behind it still go.
        m_queue->abandonHead(f.diDoIndex);
        nextEntry();
        return;
    }
    if (!out.answered()) {
        if (out.attempts > 0)
            m_triedSent = true;
        return; // the next tick tries again
    }
    f.diDoRetryCount = 0;
    m_triedSent = false;
    ++f.diDoIndex;
    skipUnflagged();
    finishWhenDone();
}

AlarmMaskJob::AlarmMaskJob(const JobParts &parts, QObject *parent) : DriveJob(parts, parent) { }

void AlarmMaskJob::tick()
{
    if (m_inFlight || !myTurn(m.timers.alarmMaskTimer, [this] { tick(); }))
        return;
    HubRequestFields &f = m.fields;
    QTimer *alarmMaskTimer = m.timers.alarmMaskTimer;
    // Only the read of the masks is served here; the alarm window writes
    // them through the command job.
    if (f.alarmMaskMode != 1) {
        alarmMaskTimer->stop();
        return;
    }
    if (f.alarmMaskRetryCount > AlarmMaskTriesAfterFirst) {
        alarmMaskTimer->stop();
        emit linkError();
        return;
    }
    ++f.alarmMaskRetryCount;

    m_inFlight = m.link.startExchange(
        ExchangeRequest::read(AlarmMaskFirstRegister, 3, m.link.serialTimeouts[2]), this,
        [this](const ExchangeOutcome &out) { onOutcome(out); });
}

void AlarmMaskJob::onOutcome(const ExchangeOutcome &out)
{
    m_inFlight = false;
    HubRequestFields &f = m.fields;
    // The read was called off meanwhile (the alarm window closed, the link
    // was lost): nothing more to do.
    if (f.alarmMaskMode != 1)
        return;
    if (out.refused()) {
        m.timers.alarmMaskTimer->stop();
        f.alarmMaskRetryCount = 0;
        const QStandardItem *name = m.table.valueItem(QStringLiteral("122C"), 1);
        emit refused(cellmarks::refusalText(
            AlarmMaskFirstRegister, name ? name->text() : QString(), out.exceptionCode));
        return;
    }
    if (!out.answered())
        return; // the next tick tries again
    const ReadReply &reply = out.reply;

    f.alarmMaskRetryCount = 0;
    for (int i = 0; i < 3; ++i) {
        const std::uint16_t word = readReplyRegister(reply, i);
        const QString address = QString::number(AlarmMaskFirstRegister + i, 16).toUpper();
        if (QStandardItem *cell = m.table.valueItem(address))
            paramcells::setRegisterValue(
                cell, valueconv::formatHexPadded(QString::number(word, 16), 4), word);
    }
    // Reported before the job goes idle: a Refresh asked for from inside the
    // report is cancelled, so the masks are not read twice.
    emit finished(QStringLiteral("00000000"), 3);
    m.timers.alarmMaskTimer->stop();
    f.alarmMaskMode = 2;
}
