// Single-parameter writes: the write queue's job, the row write preparation
// and the link error report.
#include "hub/mainwindow.h"
#include "hub/monitorfeed.h"

#include "ui_mainwindow.h"

#include "app/dialogseam.h"
#include "hub/linkguards.h"
#include "table/parametercells.h"
#include "table/rowwrite.h"
#include "jobs/singlewritejob.h"
#include "table/valueconversions.h"

#include <QTimer>

namespace {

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

void MainWindow::reportRefusal(const QString &text)
{
    // The drive answered, so the link is fine: a warning, not the link error.
    reportToUser(1, int(NoticeKind::Warning), QStringLiteral("error"), text);
}

int MainWindow::enqueueWrite(const PendingWrite &write, const SingleWriteQueue::CellSnapshot &before)
{
    return singleWriteJob->enqueue(write, before);
}

void MainWindow::requestSingleWrite(std::uint16_t reg, std::int32_t value)
{
    enqueueWrite(PendingWrite{1, reg, value});
}

void MainWindow::set_time6()
{
    singleWriteJob->tick();
}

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
    const int valueColumn = isWideType(type) ? valueconv::ValueColumn : column;
    QStandardItem *cell = model->item(row, valueColumn);
    if (!cell)
        return false;
    const SingleWriteQueue::CellSnapshot snapshot =
        before ? *before : SingleWriteQueue::snapshot(cell->index());

    rowWriteText = address;
    if (address == QLatin1String("100A")) {
        bool ok = false;
        const uint mode = text(valueconv::ValueColumn).toUInt(&ok, 16);
        if (ok)
            emit monitorFeed->operationModeTextChanged(operationModeNames.value(int(mode & 7)));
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
    const quint32 raw = plan.write.kind == 2 ? quint32(plan.write.value)
                                             : quint32(plan.write.value) & 0xFFFF;
    paramcells::setRegisterValue(cell, plan.cellText, raw);

    if (plan.write.kind == 1) {
        if (const int kind = curveMirrorKind(plan.write.reg)) {
            QString mirror;
            if (kind == 9 || kind == 10)
                mirror = rowWriteText;
            else if (kind == 1)
                mirror = QString::number(plan.write.value, 16);
            else
                mirror = QString::number(plan.write.value);
            emit monitorFeed->waveformShapeChanged(kind, mirror);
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

void MainWindow::on_pushButton_clicked()
{
    if (!editPending || currentIndex != clickedGroup)
        return;
    if (linkguards::checkLink(*this) != 0)
        return;
    if (QStandardItemModel *model = groupModels.value(currentIndex, nullptr)) {
        const int n = model->rowCount();
        const int next = currentRow + 1 == n ? n - 2 : currentRow + 1;
        ui->m_tableView->selectRow(next);
    }
    editPending = false;
    editorActive = false;
    prepareRowWrite(currentRow, currentColumn, currentIndex);
}
