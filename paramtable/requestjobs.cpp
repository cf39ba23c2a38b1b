#include "paramtable/requestjobs.h"

#include "app/dialogseam.h"
#include "link/drivelink.h"
#include "paramtable/parametercells.h"
#include "paramtable/parametertable.h"
#include "paramtable/valueconversions.h"

#include <QCoreApplication>
#include <QScopedValueRollback>
#include <QStandardItem>
#include <QTimer>

namespace
{

// Ticks that see a try count of 0 to 3 try; the next one gives up.
constexpr int RequestTriesAfterFirst = 3;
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

RequestJob::RequestJob(const JobParts &parts, JobQueue *queue, QObject *parent)
    : DriveJob(parts, parent), m_queue(queue)
{
}

bool RequestJob::send(const JobQueue::Entry &e)
{
    const Write w = requestWrite(e.code);
    if (!w.known)
        return false;
    const std::int32_t value = requestWriteValue(e);
    DriveLink &link = m.link;
    if (w.wide)
        return link.writeDouble(w.reg, value, link.serialTimeouts[1]).answered();
    // The drive takes its time to answer the EEPROM save, on either wire.
    const bool save = e.code == 2;
    return link
        .writeSingle(w.reg, std::uint16_t(value),
            save ? EepromSaveSerialTimeoutMs : link.serialTimeouts[0],
            save ? usblink::EepromSaveTimeoutMs : usblink::TransferTimeoutMs)
        .answered();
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
    if (m_queue->serving || DriveLink::exchangeInProgress())
        return;
    QScopedValueRollback<bool> serving(m_queue->serving, true);
    QCoreApplication::processEvents();
    if (DriveLink::exchangeInProgress())
        return;
    // A run with nothing queued sends nothing: it never re-sends a request
    // already served.
    if (m_queue->isEmpty()) {
        loadHead();
        return;
    }

    if (m.fields.requestRetryCount > RequestTriesAfterFirst) {
        m.timers.requestTimer->stop();
        emit gaveUp();
        m_queue->abandonHead();
        // The requests behind it still get their own tries.
        loadHead();
        return;
    }

    ++m.fields.requestRetryCount;
    const JobQueue::Entry e = m_queue->head();
    if (!send(e))
        return;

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

DiDoJob::DiDoJob(const JobParts &parts, QWidget *noticeParent, QObject *parent)
    : DriveJob(parts, parent), m_noticeParent(noticeParent)
{
}

void DiDoJob::tick()
{
    if (linkBusyAroundEvents())
        return;
    HubRequestFields &f = m.fields;
    QTimer *diDoTimer = m.timers.diDoTimer;
    if (f.diDoKind != 1 && f.diDoKind != 2) {
        diDoTimer->stop();
        return;
    }
    // Channels left out are passed over at once: they use no tick and no try.
    auto skipUnflagged = [&f] {
        while (
            f.diDoIndex < f.diDoValues.size() && f.diDoValues.at(f.diDoIndex) != QLatin1Char('1'))
            ++f.diDoIndex;
    };
    auto finishWhenDone = [&] {
        if (f.diDoIndex < f.diDoValues.size())
            return false;
        emit finished(QStringLiteral("00000"), f.diDoKind == 1 ? 5 : 7);
        diDoTimer->stop();
        return true;
    };
    if (f.diDoIndex < 0)
        f.diDoIndex = 0;
    skipUnflagged();
    if (finishWhenDone())
        return;

    if (f.diDoRetryCount > DiDoTriesAfterFirst) {
        diDoTimer->stop();
        emit gaveUp();
        return;
    }
    ++f.diDoRetryCount;

    const QString digits = f.diDoAddresses.mid(4 * f.diDoIndex, 4);
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    if (!ok || digits.size() != 4) {
        diDoTimer->stop();
        dialogs::warning(m_noticeParent, QStringLiteral("error"),
            QStringLiteral("DI/DO channel %1: \"%2\" is not a value of four "
                           "hexadecimal digits. Nothing more was sent to the drive.")
                .arg(f.diDoIndex)
                .arg(digits));
        return;
    }
    const std::uint16_t reg
        = std::uint16_t((f.diDoKind == 1 ? FirstDiRegister : FirstDoRegister) + f.diDoIndex);
    if (!m.link.writeSingle(reg, std::uint16_t(value), m.link.serialTimeouts[0]).answered())
        return;
    f.diDoRetryCount = 0;
    ++f.diDoIndex;
    skipUnflagged();
    finishWhenDone();
}

AlarmMaskJob::AlarmMaskJob(const JobParts &parts, QObject *parent) : DriveJob(parts, parent) { }

void AlarmMaskJob::tick()
{
    if (linkBusyAroundEvents())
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

    const ExchangeOutcome read
        = m.link.readRegisters(AlarmMaskFirstRegister, 3, m.link.serialTimeouts[2]);
    if (!read.answered())
        return;
    const ReadReply &reply = read.reply;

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
    alarmMaskTimer->stop();
    f.alarmMaskMode = 2;
}
