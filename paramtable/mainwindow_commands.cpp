// The command job: one register operation per queued command (step 1 a
// register write, 2 the 32-bit software command words, 3 and 4 the control
// source, 5 the read of the calibration value that opens a table download).
// Commands wait in commandQueue in call order; the command fields show the
// one being served.
#include "paramtable/mainwindow.h"

#include "app/dialogseam.h"
#include "paramtable/jobvalues.h"
#include "paramtable/valueconversions.h"

#include <QCoreApplication>
#include <QScopedValueRollback>
#include <QTimer>

namespace
{

constexpr int CommandTriesAfterFirst = 3;

constexpr std::uint16_t ControlSourceRegister = 0x1000;
constexpr std::uint16_t CommandWordRegister = 0x100B;
constexpr std::uint16_t CalibrationRegister = 0x1296;

// linkJobCode values the steps leave behind.
constexpr int CommandLinkJob = 8;
constexpr int CalibrationLinkJob = 37;

// The 32-bit value of step 2: the text's last four digits, then its first
// four. Written low word first, 0x100B gets the first four digits and 0x100C
// the last four.
std::int32_t commandWordValue(const QString &wordText)
{
    return std::int32_t((wordText.right(4) + wordText.left(4)).toUInt(nullptr, 16));
}

bool writeRegister(MainWindow &hub, std::uint16_t reg, std::uint16_t value)
{
    return hub.link().writeSingle(reg, value, hub.serialTimeouts[0]).answered();
}

bool runCommand(MainWindow &hub, const JobQueue::Entry &e, QString *calibration)
{
    switch (e.code) {
    case 1:
        hub.linkJobCode = CommandLinkJob;
        return writeRegister(hub, e.reg, std::uint16_t(e.value));
    case 2: {
        const std::int32_t value = commandWordValue(e.text);
        return hub.link().writeDouble(CommandWordRegister, value, hub.serialTimeouts[1]).answered();
    }
    case 3:
        return writeRegister(hub, ControlSourceRegister, 0);
    case 4:
        hub.linkJobCode = CommandLinkJob;
        return writeRegister(hub, ControlSourceRegister, 10);
    case 5: {
        hub.linkJobCode = CalibrationLinkJob;
        const ExchangeOutcome read
            = hub.link().readRegisters(CalibrationRegister, 1, hub.serialTimeouts[0]);
        if (read.answered())
            *calibration = valueconv::formatHexPadded(
                QString::number(readReplyRegister(read.reply, 0), 16), 4);
        return read.answered();
    }
    default:
        return false;
    }
}

void loadCommandHead(MainWindow &hub)
{
    if (hub.commandQueue->isEmpty()) {
        hub.commandTimer->stop();
        return;
    }
    const JobQueue::Entry &e = hub.commandQueue->head();
    hub.commandStep = e.code;
    hub.commandRetryCount = 0;
    if (e.code == 1) {
        hub.commandRegister = e.reg;
        hub.commandValue = e.value;
    } else if (e.code == 2) {
        hub.commandWordText = e.text;
    }
    if (!hub.commandTimer->isActive())
        hub.commandTimer->start();
}

} // namespace

int MainWindow::enqueueCommand(int step, std::uint16_t reg, int value, const QString &wordText)
{
    JobQueue::Entry e;
    e.code = step;
    if (step == 1) {
        if (!jobvalues::commandValueFits(step, value, wordText)) {
            dialogs::warning(this, QStringLiteral("error"),
                QStringLiteral("Register %1: %2 is not a 16-bit value. Nothing was "
                               "sent to the drive.")
                    .arg(QString::number(reg, 16).toUpper())
                    .arg(value));
            return 0;
        }
        e.reg = reg;
        e.value = value & 0xFFFF;
    } else if (step == 2) {
        if (!jobvalues::commandValueFits(step, value, wordText)) {
            dialogs::warning(this, QStringLiteral("error"),
                QStringLiteral("Command words \"%1\" are not eight hexadecimal "
                               "digits. Nothing was sent to the drive.")
                    .arg(wordText));
            return 0;
        }
        e.text = wordText;
    }
    const bool wasEmpty = commandQueue->isEmpty();
    const int id = commandQueue->enqueue(e);
    if (wasEmpty)
        loadCommandHead(*this);
    else if (!commandTimer->isActive())
        commandTimer->start();
    return id;
}

void MainWindow::set_time8()
{
    if (commandQueue->serving || exchangeInProgress())
        return;
    QScopedValueRollback<bool> serving(commandQueue->serving, true);
    QCoreApplication::processEvents();
    if (exchangeInProgress())
        return;
    // A run with nothing queued sends nothing.
    if (commandQueue->isEmpty()) {
        commandTimer->stop();
        return;
    }

    if (commandRetryCount > CommandTriesAfterFirst) {
        const bool openingDownload = commandQueue->head().code == 5;
        commandTimer->stop();
        if (!pollTimer->isActive())
            pollTimer->start();
        reportLinkError();
        // The download that was opening ends, so later table jobs are not
        // refused.
        if (openingDownload)
            downloadingTable = false;
        commandQueue->abandonHead();
        loadCommandHead(*this);
        return;
    }

    ++commandRetryCount;
    const JobQueue::Entry e = commandQueue->head();
    QString calibration;
    if (!runCommand(*this, e, &calibration))
        return;

    commandRetryCount = 0;
    commandQueue->acknowledgeHead();
    loadCommandHead(*this);
    if (e.code == 5)
        emit calibrationRead(calibration);
}
