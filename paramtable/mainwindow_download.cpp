// The table download: a parameter workbook chosen by the user, checked whole,
// then written into the drive one row per tick of transferTimer.
#include "paramtable/mainwindow.h"

#include "ui_mainwindow.h"

#include "app/dialogseam.h"
#include "app/downloadtipsdialog.h"
#include "monitor/linkguards.h"
#include "paramtable/downloadlist.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace
{

// Tries of one row; the tick after the last failed one gives up.
constexpr int RowTries = 4;
constexpr int DownloadTickMs = 5;

enum ListColumn { AddressColumn = 0, ValueColumn = 1, TypeColumn = 2, RadixColumn = 3 };

const QString InterruptDownloadText = QStringLiteral("Interrupt Download");

QString listText(const QStandardItemModel *model, int row, int column)
{
    const QStandardItem *item = model->item(row, column);
    return item ? item->text() : QString();
}

// One row write on the active link. Both widths wait T2 on the serial line,
// and the USB read time-out of every job.
bool writeDownloadRow(MainWindow &hub, const PendingWrite &write)
{
    DriveLink &link = hub.link();
    const ExchangeOutcome out = write.kind == 1
        ? link.writeSingle(write.reg, std::uint16_t(write.value), link.serialTimeouts[1])
        : link.writeDouble(write.reg, write.value, link.serialTimeouts[1]);
    return out.answered();
}

void hideDownloadProgress(Ui::MainWindow *ui)
{
    ui->textEdit_2->setText(QStringLiteral(" "));
    ui->label_3->hide();
    ui->progressBar->hide();
    ui->pushButton_21->hide();
}

} // namespace

void MainWindow::transferActionClick()
{
    if (linkguards::checkLinkAndTableBusy(*this) != 0)
        return;
    downloadTipsDialog->show();
    downloadTipsDialog->raise();
    downloadTipsDialog->activateWindow();
}

void MainWindow::startDownload()
{
    // The options dialog is modeless: the link or a job may have changed
    // since the download command let it open.
    if (linkguards::checkLinkAndTableBusy(*this) != 0)
        return;
    if (loadDownloadList())
        return;
    // The file dialog ran its own event loop (a table read may have begun).
    if (linkguards::checkLinkAndTableBusy(*this) != 0)
        return;
    downloadingTable = true;
    // The download drives the command job at its own 20 ms tick (60 ms at
    // creation for the other commands).
    commandTimer->setInterval(20);
    // The drive's calibration value comes back through confirmDownload.
    enqueueCommand(5);
}

void MainWindow::startDownloadOf(const QString &path)
{
    if (linkguards::checkLinkAndTableBusy(*this) != 0)
        return;
    if (loadDownloadListFrom(path))
        return;
    downloadingTable = true;
    enqueueCommand(5);
}

bool MainWindow::loadDownloadList()
{
    // A refused or cancelled load must never leave the previous file's list
    // behind to be downloaded in its place.
    downloadListModel->removeRows(0, downloadListModel->rowCount());
    workbookCalibrationText.clear();

    const QString path = dialogs::openFileName(this, QStringLiteral("Download parameter list"),
        QString(), QStringLiteral("Excel File(*.xls *.xlsx)"));
    if (path.isEmpty())
        return true;
    return loadDownloadListFrom(path);
}

bool MainWindow::loadDownloadListFrom(const QString &path)
{
    downloadListModel->removeRows(0, downloadListModel->rowCount());
    workbookCalibrationText.clear();

    const downloadlist::LoadResult list = downloadlist::loadWorkbook(path, downloadMode);
    if (!list.ok) {
        dialogs::critical(this, QStringLiteral("error"),
            QStringLiteral("Nothing was written to the drive.\n") + list.error);
        return true;
    }
    const QStringList rejected = downloadlist::rejectedRows(list.rows);
    if (!rejected.isEmpty()) {
        dialogs::critical(this, QStringLiteral("error"), downloadlist::rejectionMessage(rejected));
        return true;
    }

    for (const downloadlist::Row &row : list.rows) {
        QList<QStandardItem *> items;
        for (const QString &text : { row.address, row.value, row.type, row.radixMark })
            items << new QStandardItem(text);
        downloadListModel->appendRow(items);
    }
    workbookCalibrationText = list.calibrationText;
    return false;
}

void MainWindow::confirmDownload(const QString &calibrationText)
{
    // Interrupted or lost while the calibration value was being read.
    if (!downloadingTable)
        return;

    bool driveOk = false;
    const uint driveValue = calibrationText.toUInt(&driveOk, 16);
    bool bookOk = true;
    const qlonglong bookValue
        = workbookCalibrationText.isEmpty() ? 0 : workbookCalibrationText.toLongLong(&bookOk, 10);
    if (!driveOk || !bookOk || qlonglong(driveValue) != bookValue) {
        downloadingTable = false;
        const int answer = dialogs::choice(this, BoxKind::Question, QStringLiteral("Tips"),
            QStringLiteral("The current calibration value of the downloaded parameter table does "
                           "not match the internal calibration value of the driver. Do you want to "
                           "continue downloading?"),
            { QStringLiteral("YES"), QStringLiteral("NO") });
        // Closing the box without an answer writes nothing, as "NO" does.
        if (answer != 0)
            return;
        // The question ran its own event loop with the download flag clear.
        if (linkguards::checkLinkAndTableBusy(*this) != 0)
            return;
        downloadingTable = true;
    }

    downloadRowIndex = 0;
    ui->label_3->setText(QStringLiteral("Download progress:"));
    ui->progressBar->setValue(0);
    ui->progressBar->setMaximum(downloadListModel->rowCount());
    progressCount = 0;
    ui->label_3->show();
    ui->progressBar->show();
    ui->pushButton_21->show();
    ui->pushButton_21->setText(InterruptDownloadText);

    transferTimer->setInterval(DownloadTickMs);
    if (!transferTimer->isActive())
        transferTimer->start();
    transferRetryCount = 0;
}

void MainWindow::set_time4()
{
    if (exchangeInProgress())
        return;
    QCoreApplication::processEvents();
    if (exchangeInProgress())
        return;
    if (!downloadingTable) {
        // Interrupted, or the link was declared lost, during the events above.
        transferTimer->stop();
        return;
    }
    if (transferRetryCount < RowTries) {
        transferRowStep();
        return;
    }

    downloadingTable = false;
    pollBlockIndex = 0;
    hideDownloadProgress(ui);
    transferTimer->stop();
    if (!pollTimer->isActive())
        pollTimer->start();
    reportLinkError();
    reportDownloadStopped();
}

void MainWindow::transferRowStep()
{
    linkJobCode = 0;
    ++transferRetryCount;

    if (downloadRowIndex >= downloadListModel->rowCount()) {
        transferTimer->stop();
        downloadingTable = false;
        pollBlockIndex = 0;
        ui->textEdit_2->setText(QStringLiteral(" "));
        dialogs::information(this, QStringLiteral("Parameter table information"),
            QStringLiteral("Successfully transferred parameter table data to the "
                           "inside of the drive!"));
        hideDownloadProgress(ui);
        eepActionClick();
        return;
    }

    const int row = downloadRowIndex;
    const downloadlist::PlannedWrite plan = downloadlist::planWrite(
        listText(downloadListModel, row, AddressColumn),
        listText(downloadListModel, row, TypeColumn), listText(downloadListModel, row, RadixColumn),
        listText(downloadListModel, row, ValueColumn));
    // The whole list was checked when it was loaded; a row changed since then
    // is not written in another form.
    if (!plan.ok) {
        transferRetryCount = RowTries;
        return;
    }
    if (!writeDownloadRow(*this, plan.write))
        return; // the next tick writes the same row again

    linkFailureCount = 0;
    ++progressCount;
    ui->progressBar->setValue(progressCount);
    ++downloadRowIndex;
    transferRetryCount = 0;
}

void MainWindow::reportDownloadStopped()
{
    const int total = downloadListModel->rowCount();
    const int written = qMin(downloadRowIndex, total);
    // A notice, like the link error beside it: the link-lost handler runs
    // inside the poll tick and must not wait for a button.
    reportToUser(1, int(NoticeKind::Warning), QStringLiteral("Parameter table information"),
        QStringLiteral("The download was stopped: %1 of %2 parameters were written "
                       "to the drive, the other %3 were not.")
            .arg(written)
            .arg(total)
            .arg(total - written));
}
