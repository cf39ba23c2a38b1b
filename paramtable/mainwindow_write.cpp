// Single-parameter writes: the write queue's job, the row write preparation
// and the link error report.
#include "paramtable/mainwindow.h"

#include "ui_mainwindow.h"

#include "app/dialogseam.h"
#include "monitor/linkguards.h"
#include "monitor/mainwindow1.h"
#include "paramtable/parametercells.h"
#include "paramtable/rowwrite.h"
#include "paramtable/valueconversions.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

// Ticks of set_time6 spent on one write before the queue is given up. Each of these ticks also
// passes its own attempt count to the link.
constexpr int WriteTries = 3;

// Curve-test parameters the monitor's curve-test panel mirrors, by register.
int curveMirrorKind(std::uint16_t reg)
{
    switch (reg) {
    case 0x1248: return 5;
    case 0x124A: return 6;
    case 0x124C: return 7;
    case 0x124E: return 8;
    case 0x1250: return 9;
    case 0x1251: return 10;
    case 0x1254: return 1;
    case 0x1255: return 2;
    case 0x1256: return 3;
    default: return 0;
    }
}

} // namespace

// Shows a notice only for mode 1; other modes do nothing. The kind is clamped to 0..2 before the
// cast, so 5 is shown as kind 2.
void MainWindow::reportToUser(int mode, int kind, const QString &title, const QString &text)
{
    if (mode == 1)
        dialogs::notice(NoticeKind(qBound(0, kind, 2)), title, text);
}

void MainWindow::reportLinkError()
{
    reportToUser(1, 0, QStringLiteral("error"),
                 linkType == 2 ? QStringLiteral("USB Communication error  ")
                               : QStringLiteral("Communication timeout!  "));
}

// Queues a write and returns the queue's id for it. Sending is left to set_time6.
int MainWindow::enqueueWrite(const PendingWrite &write, const SingleWriteQueue::CellSnapshot &before)
{
    // Taken before the enqueue, which would make it false. Only a write that finds the queue empty
    // becomes the current one; otherwise the head under way keeps its retry count and timer
    // interval.
    const bool wasIdle = writeQueue->isEmpty();
    const int id = writeQueue->enqueue(write, before);
    if (wasIdle) {
        writeRetryCount = 0;
        pendingWrite = write;
        singleWriteTimer->setInterval(write.kind == 2 ? serialTimeouts[1] : serialTimeouts[0]);
    }
    if (!singleWriteTimer->isActive())
        singleWriteTimer->start();
    return id;
}

// Queues a single-register write (kind 1) without a cell snapshot. Only the low 16 bits are sent,
// so -1 goes out as 0xFFFF.
void MainWindow::requestSingleWrite(std::uint16_t reg, std::int32_t value)
{
    enqueueWrite(PendingWrite{1, reg, value});
}

// True only when the drive answered. An unknown kind returns false, which set_time6 counts like a
// failed send.
bool MainWindow::sendPendingWrite(const PendingWrite &write)
{
    const int attempts = write.oneShot ? 1 : 3;
    switch (write.kind) {
    case 1:
        return m_driveLink
            .writeSingle(write.reg, std::uint16_t(write.value), serialTimeouts[0],
                         usblink::TransferTimeoutMs, attempts)
            .answered();
    case 2:
        return m_driveLink.writeDouble(write.reg, write.value, serialTimeouts[1], attempts)
            .answered();
    default:
        return false;
    }
}

// Sends the head of the queue, one write per tick. The head is removed only after an answer, so
// writes reach the drive in the order they were queued.
void MainWindow::set_time6()
{
    if (exchangeInProgress())
        return;
    QCoreApplication::processEvents();
    if (exchangeInProgress())
        return;
    // A direct run with nothing queued sends nothing: it never re-sends an
    // earlier write.
    if (writeQueue->isEmpty()) {
        singleWriteTimer->stop();
        return;
    }

    // A one-shot write that failed is never tried again.
    const bool giveUp = ++writeRetryCount > WriteTries
        || (writeRetryCount > 1 && writeQueue->head().write.oneShot);
    // An ordinary write is sent on ticks 1 to 3 and given up on the fourth, when the count reaches
    // 4. A one-shot is sent once and given up on the second tick. Giving up abandons the whole
    // queue, not just the head.
    if (giveUp) {
        singleWriteTimer->stop();
        if (!pollTimer->isActive())
            pollTimer->start();
        writeRetryCount = 0;
        reportLinkError();
        writeQueue->abandonAll();
        return;
    }

    pendingWrite = writeQueue->head().write;
    if (!sendPendingWrite(pendingWrite))
        return;

    // Cleared so that the next write in the queue starts with its full number of tries.
    writeRetryCount = 0;
    writeQueue->acknowledgeHead();
    if (writeQueue->isEmpty()) {
        singleWriteTimer->stop();
        return;
    }
    pendingWrite = writeQueue->head().write;
    // The next write may be of the other kind, so the interval is chosen again for it.
    singleWriteTimer->setInterval(pendingWrite.kind == 2 ? serialTimeouts[1] : serialTimeouts[0]);
    if (!singleWriteTimer->isActive())
        singleWriteTimer->start();
}

// Checks the edited row, updates its cell and queues the write; true means queued, not yet
// answered by the drive. writeId, if given, is filled only in that case.
bool MainWindow::prepareRowWrite(int row, int column, int group,
                                 const SingleWriteQueue::CellSnapshot *before, int *writeId)
{
    QStandardItemModel *model = groupModels.value(group, nullptr);
    if (!model || row < 0 || row >= model->rowCount())
        return false;
    auto text = [model, row](int c) {
        const QStandardItem *item = model->item(row, c);
        return item ? item->text() : QString();
    };
    const QString address = text(valueconv::AddressColumn);
    const QString type = text(valueconv::TypeColumn);
    // A wide type uses ValueColumn whatever column the caller passed.
    const int valueColumn = isWideType(type) ? valueconv::ValueColumn : column;
    QStandardItem *cell = model->item(row, valueColumn);
    if (!cell)
        return false;
    // Must be taken before setRegisterValue changes the cell. A caller whose cell already holds
    // the edited text passes the earlier state in before, otherwise a restore would bring back the
    // edit itself.
    const SingleWriteQueue::CellSnapshot snapshot =
        before ? *before : SingleWriteQueue::snapshot(cell->index());

    rowWriteText = address;
    if (address == QLatin1String("100A") && owner && owner->modeLabel) {
        bool ok = false;
        const uint mode = text(valueconv::ValueColumn).toUInt(&ok, 16);
        if (ok)
            owner->modeLabel->setText(operationModeNames.value(int(mode & 7)));
    }

    const RowWritePlan plan = planRowWrite(address, type, text(valueconv::RadixColumn), cell->text());
    if (!plan.ok) {
        dialogs::warning(this, QStringLiteral("error"),
                         QStringLiteral("Parameter %1 (%2): %3. Nothing was sent to the drive.")
                             .arg(address, text(1), plan.error));
        SingleWriteQueue::restore(snapshot);
        return false;
    }
    rowWriteText = plan.rowWriteText;
    // A single-register value is cut to 16 bits: -1 is stored as 0x0000FFFF. A double keeps all 32
    // bits.
    const quint32 raw = plan.write.kind == 2 ? quint32(plan.write.value)
                                             : quint32(plan.write.value) & 0xFFFF;
    paramcells::setRegisterValue(cell, plan.cellText, raw);

    if (plan.write.kind == 1 && owner) {
        // Kind 0 means the register has no mirror. Otherwise the text depends on the kind: a value
        // of 26 is shown as 1a for kind 1 and as 26 for kind 5, while kinds 9 and 10 take the
        // planned text.
        if (const int kind = curveMirrorKind(plan.write.reg)) {
            QString mirror;
            if (kind == 9 || kind == 10)
                mirror = rowWriteText;
            else if (kind == 1)
                mirror = QString::number(plan.write.value, 16);
            else
                mirror = QString::number(plan.write.value);
            owner->showWaveformShape(kind, mirror);
        }
    }
    const int id = enqueueWrite(plan.write, snapshot);
    if (writeId)
        *writeId = id;
    return true;
}

bool MainWindow::writeRowIfLinkOk(int row, int column, int group,
                                  const SingleWriteQueue::CellSnapshot *before)
{
    if (linkguards::checkLink(*this) != 0)
        return false;
    return prepareRowWrite(row, column, group, before);
}

// Writes the pending edit, provided the group shown is still the one that was clicked. A refusal
// by the link check leaves editPending set, so the button can be pressed again.
void MainWindow::on_pushButton_clicked()
{
    if (!editPending || currentIndex != clickedGroup)
        return;
    if (linkguards::checkLink(*this) != 0)
        return;
    if (QStandardItemModel *model = groupModels.value(currentIndex, nullptr)) {
        const int n = model->rowCount();
        // Moves the selection down one row, or up one from the last: of 10 rows, row 3 goes to 4
        // and row 9 to 8.
        const int next = currentRow + 1 == n ? n - 2 : currentRow + 1;
        ui->m_tableView->selectRow(next);
    }
    // Cleared before the write is prepared, so another click does not queue the same edit twice.
    editPending = false;
    editorActive = false;
    prepareRowWrite(currentRow, currentColumn, currentIndex);
}
