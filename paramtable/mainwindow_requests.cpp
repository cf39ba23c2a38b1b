// The request job (one register write per request code, EEPROM save
// included), the DI/DO function write job and the alarm-mask read job.
//
// Requests wait in requestQueue in call order; the mailbox fields
// (requestCode, requestValue, requestText, operationModeValue,
// eepromRequester) show the request being served and are cleared once the
// queue is empty, so no later tick can send a request twice.
#include "paramtable/mainwindow.h"

#include "app/dialogseam.h"
#include "app/informationdialog.h"
#include "monitor/mainwindow1.h"
#include "paramtable/jobvalues.h"
#include "paramtable/parametercells.h"
#include "paramtable/valueconversions.h"
#include "wizard/wizardplaceholders.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScopedValueRollback>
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

const QString SavedText = QStringLiteral("保存EEPROM成功！");

struct RequestWrite {
    bool known = false;
    std::uint16_t reg = 0;
    bool wide = false; // function 16, two registers, low word first
};

RequestWrite requestWrite(int code)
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

bool isSixteenBitValueCode(int code)
{
    return code == 6 || code == 7 || code == 11;
}

ExchangeOutcome sendRequest(MainWindow &hub, const JobQueue::Entry &e)
{
    const RequestWrite w = requestWrite(e.code);
    if (!w.known)
        return {};
    const std::int32_t value = requestWriteValue(e);
    DriveLink &link = hub.link();
    if (w.wide)
        return link.writeDouble(w.reg, value, link.serialTimeouts[1]);
    // The drive takes its time to answer the EEPROM save, on either wire.
    const bool save = e.code == 2;
    return link.writeSingle(w.reg, std::uint16_t(value),
        save ? EepromSaveSerialTimeoutMs : link.serialTimeouts[0],
        save ? usblink::EepromSaveTimeoutMs : usblink::TransferTimeoutMs);
}

// Puts the head of the queue into the mailbox with a fresh try count and
// keeps the job running; an empty queue empties the mailbox and stops it.
void loadRequestHead(MainWindow &hub)
{
    if (hub.requestQueue->isEmpty()) {
        hub.requestTimer->stop();
        hub.requestCode = 0;
        hub.requestValue = 0;
        hub.requestText.clear();
        return;
    }
    const JobQueue::Entry &e = hub.requestQueue->head();
    hub.requestCode = e.code;
    hub.requestRetryCount = 0;
    switch (e.code) {
    case 2:
        hub.eepromRequester = e.requester;
        break;
    case 6:
        hub.operationModeValue = e.value;
        break;
    case 7:
    case 11:
        hub.requestValue = e.value;
        break;
    case 8:
    case 9:
        hub.requestText = e.text;
        break;
    default:
        break;
    }
    if (!hub.requestTimer->isActive())
        hub.requestTimer->start();
}

void showSaved(InformationDialog *dialog, const QWidget *over)
{
    if (!dialog || !over)
        return;
    dialog->move(over->x() + over->width() / 2 - 140, over->y() + 100);
    if (QLabel *label = dialog->labels.value(0, nullptr))
        label->setText(SavedText);
    dialog->showBriefly();
}

bool writeSingleRegister(MainWindow &hub, std::uint16_t reg, std::uint16_t value)
{
    return hub.link().writeSingle(reg, value, hub.serialTimeouts[0]).answered();
}

} // namespace

int MainWindow::enqueueRequest(int code, int requester, const QString &value)
{
    JobQueue::Entry e;
    e.code = code;
    e.requester = requester;
    if (isSixteenBitValueCode(code) || code == 8 || code == 9) {
        int v = 0;
        if (!jobvalues::requestValueFits(code, value, &v)) {
            dialogs::warning(this, QStringLiteral("error"),
                QStringLiteral("Register %1: \"%2\" is not a value it takes. Nothing "
                               "was sent to the drive.")
                    .arg(QString::number(requestWrite(code).reg, 16).toUpper(), value));
            return 0;
        }
        if (code == 8 || code == 9) {
            e.value = v;
            e.text = QString::number(v);
        } else {
            e.value = v & 0xFFFF;
        }
    }
    const bool wasEmpty = requestQueue->isEmpty();
    const int id = requestQueue->enqueue(e);
    if (wasEmpty)
        loadRequestHead(*this);
    else if (!requestTimer->isActive())
        requestTimer->start();
    return id;
}

void MainWindow::set_time5()
{
    if (requestQueue->serving || exchangeInProgress())
        return;
    QScopedValueRollback<bool> serving(requestQueue->serving, true);
    QCoreApplication::processEvents();
    if (exchangeInProgress())
        return;
    // A run with nothing queued sends nothing: it never re-sends a request
    // already served.
    if (requestQueue->isEmpty()) {
        loadRequestHead(*this);
        return;
    }

    if (requestRetryCount > RequestTriesAfterFirst) {
        requestTimer->stop();
        if (!pollTimer->isActive())
            pollTimer->start();
        reportLinkError();
        // A software disable that never reached the drive is kept for the
        // link's return, as one kept through an outage is: the next healthy
        // poll tick sends it (resumeRequests). One the drive refused is
        // given up like any other request.
        if (requestQueue->head().code == SoftwareDisableCode && requestLastTryLinkFailed) {
            requestTimer->stop();
            return;
        }
        requestQueue->abandonHead();
        // The requests behind it still get their own tries.
        loadRequestHead(*this);
        return;
    }

    ++requestRetryCount;
    const JobQueue::Entry e = requestQueue->head();
    const ExchangeOutcome sent = sendRequest(*this, e);
    requestLastTryLinkFailed = sent.linkFailure();
    if (!sent.answered())
        return;

    linkFailureCount = 0;
    requestRetryCount = 0;
    if (e.code == 2) {
        switch (eepromRequester) {
        case 1:
            showSaved(informationDialog, this);
            break;
        case 2:
            if (owner)
                showSaved(owner->infoDialog, owner);
            break;
        case 3:
            if (wizardWindow)
                wizardWindow->showSavedNotice(2);
            break;
        default:
            break;
        }
        eepromRequester = 6;
        if (QStandardItem *cell = valueItem(QStringLiteral("1297")))
            paramcells::setRegisterValue(cell, QStringLiteral("0000"), 0u);
    }
    requestQueue->acknowledgeHead();
    loadRequestHead(*this);
}

void MainWindow::set_time7()
{
    if (exchangeInProgress())
        return;
    QCoreApplication::processEvents();
    if (exchangeInProgress())
        return;
    if (diDoKind != 1 && diDoKind != 2) {
        diDoTimer->stop();
        return;
    }
    // Channels left out are passed over at once: they use no tick and no try.
    auto skipUnflagged = [this] {
        while (diDoIndex < diDoValues.size() && diDoValues.at(diDoIndex) != QLatin1Char('1'))
            ++diDoIndex;
    };
    auto finishWhenDone = [this] {
        if (diDoIndex < diDoValues.size())
            return false;
        emit emitSignals(QStringLiteral("00000"), diDoKind == 1 ? 5 : 7);
        diDoTimer->stop();
        return true;
    };
    if (diDoIndex < 0)
        diDoIndex = 0;
    skipUnflagged();
    if (finishWhenDone())
        return;

    if (diDoRetryCount > DiDoTriesAfterFirst) {
        diDoTimer->stop();
        if (!pollTimer->isActive())
            pollTimer->start();
        reportLinkError();
        return;
    }
    ++diDoRetryCount;

    const QString digits = diDoAddresses.mid(4 * diDoIndex, 4);
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    if (!ok || digits.size() != 4) {
        diDoTimer->stop();
        dialogs::warning(this, QStringLiteral("error"),
            QStringLiteral("DI/DO channel %1: \"%2\" is not a value of four "
                           "hexadecimal digits. Nothing more was sent to the drive.")
                .arg(diDoIndex)
                .arg(digits));
        return;
    }
    const std::uint16_t reg
        = std::uint16_t((diDoKind == 1 ? FirstDiRegister : FirstDoRegister) + diDoIndex);
    if (!writeSingleRegister(*this, reg, std::uint16_t(value)))
        return;
    diDoRetryCount = 0;
    ++diDoIndex;
    skipUnflagged();
    finishWhenDone();
}

void MainWindow::set_time9()
{
    if (exchangeInProgress())
        return;
    QCoreApplication::processEvents();
    if (exchangeInProgress())
        return;
    // Only the read of the masks is served here; the alarm window writes
    // them through the command job.
    if (alarmMaskMode != 1) {
        alarmMaskTimer->stop();
        return;
    }
    if (alarmMaskRetryCount > AlarmMaskTriesAfterFirst) {
        alarmMaskTimer->stop();
        reportLinkError();
        return;
    }
    ++alarmMaskRetryCount;

    const ExchangeOutcome read = link().readRegisters(AlarmMaskFirstRegister, 3, serialTimeouts[2]);
    if (!read.answered())
        return;
    const ReadReply &reply = read.reply;

    alarmMaskRetryCount = 0;
    for (int i = 0; i < 3; ++i) {
        const std::uint16_t word = readReplyRegister(reply, i);
        const QString address = QString::number(AlarmMaskFirstRegister + i, 16).toUpper();
        if (QStandardItem *cell = valueItem(address))
            paramcells::setRegisterValue(
                cell, valueconv::formatHexPadded(QString::number(word, 16), 4), word);
    }
    // Reported before the job goes idle: a Refresh asked for from inside the
    // report is cancelled, so the masks are not read twice.
    emit emitSignals(QStringLiteral("00000000"), 3);
    alarmMaskTimer->stop();
    alarmMaskMode = 2;
}

void MainWindow::dropJobsOnLinkLoss()
{
    constexpr int SoftwareDisable = 4;
    requestQueue->abandonWhere(
        [](const JobQueue::Entry &e) { return e.code != SoftwareDisable; });
    commandQueue->abandonWhere([](const JobQueue::Entry &) { return true; });
    if (!requestQueue->serving) {
        // The mailbox shows the head that is left, without starting the job
        // while the link is down.
        loadRequestHead(*this);
        requestTimer->stop();
    }
}

void MainWindow::resumeRequests()
{
    if (!requestQueue->isEmpty() && !requestQueue->serving && !requestTimer->isActive())
        loadRequestHead(*this);
}
