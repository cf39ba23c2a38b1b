// The table download: a parameter workbook chosen by the user, checked whole,
// then written into the drive one row per tick of transferTimer.
#include "hub/mainwindow.h"

#include "ui_mainwindow.h"

#include "seam/dialogseam.h"
#include "hub/linkguards.h"
#include "table/cellmarks.h"
#include "jobs/downloadjob.h"
#include "jobs/readbackjob.h"
#include "table/downloadlist.h"

#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace
{

constexpr int DownloadTickMs = 5;

const QString InterruptDownloadText = QStringLiteral("Interrupt Download");
// Rows in doubt the stop notice names before "...".
constexpr int DoubtNamed = 5;

void hideDownloadProgress(Ui::MainWindow *ui)
{
    ui->textEdit_2->setText(QStringLiteral(" "));
    ui->label_3->hide();
    ui->progressBar->hide();
    ui->pushButton_21->hide();
}

} // namespace

void MainWindow::createDownloadJob(const JobParts &parts)
{
    downloadJob = new DownloadJob(parts, *this, *this, this);
    connect(downloadJob, &DownloadJob::progressed, ui->progressBar, &QProgressBar::setValue);
    connect(downloadJob, &DownloadJob::completed, this, [this] {
        ui->textEdit_2->setText(QStringLiteral(" "));
        dialogs::information(this, QStringLiteral("Parameter table information"),
            QStringLiteral("Successfully transferred parameter table data to the "
                           "inside of the drive!"));
        hideDownloadProgress(ui);
        eepActionClick();
    });
    connect(downloadJob, &DownloadJob::gaveUp, this, [this] {
        hideDownloadProgress(ui);
        if (!pollTimer->isActive())
            pollTimer->start();
        reportLinkError();
        reportDownloadStopped();
    });
    connect(downloadJob, &DownloadJob::refused, this,
        [this](const QString &address, std::uint8_t code) {
            hideDownloadProgress(ui);
            if (!pollTimer->isActive())
                pollTimer->start();
            reportDownloadRefused(address, code);
            reportDownloadStopped();
        });
    connect(downloadJob, &DownloadJob::writeInDoubt, readBackJob, &ReadBackJob::writeInDoubt);
    connect(downloadJob, &DownloadJob::settled, this, [this] {
        if (m_downloadStopOwed)
            reportDownloadStopped();
    });
}

void MainWindow::transferActionClick()
{
    if (linkguards::checkLinkAndTableBusy(*this) != 0)
        return;
    windows().showDownloadTips();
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

    downloadJob->start();
    ui->label_3->setText(QStringLiteral("Download progress:"));
    ui->progressBar->setValue(0);
    ui->progressBar->setMaximum(downloadListModel->rowCount());
    ui->label_3->show();
    ui->progressBar->show();
    ui->pushButton_21->show();
    ui->pushButton_21->setText(InterruptDownloadText);

    transferTimer->setInterval(DownloadTickMs);
    if (!transferTimer->isActive())
        transferTimer->start();
}

void MainWindow::set_time4()
{
    downloadJob->tick();
}

void MainWindow::reportDownloadRefused(const QString &address, std::uint8_t code)
{
    const QStandardItem *name = valueItem(address, 1);
    reportToUser(1, int(NoticeKind::Warning), QStringLiteral("Parameter table information"),
        cellmarks::refusalText(address, name ? name->text() : QString(), code));
}

void MainWindow::reportDownloadStopped()
{
    // The row under way may still reach the drive: the count waits for its
    // outcome.
    m_downloadStopOwed = downloadJob->writeInFlight();
    if (m_downloadStopOwed)
        return;
    const int total = downloadListModel->rowCount();
    const int written = qMin(downloadRowIndex, total);
    // Rows sent without a reply are neither: the drive may hold them (their
    // cells are read back).
    const QStringList inDoubt = downloadJob->inDoubtAddresses();
    const int doubtful = qMin(int(inDoubt.size()), total - written);
    QString text;
    if (doubtful == 0) {
        text = QStringLiteral("The download was stopped: %1 of %2 parameters were written "
                              "to the drive, the other %3 were not.")
                   .arg(written)
                   .arg(total)
                   .arg(total - written);
    } else {
        QString named = inDoubt.mid(0, DoubtNamed).join(QStringLiteral(", "));
        if (inDoubt.size() > DoubtNamed)
            named += QStringLiteral(", ...");
        text = QStringLiteral("The download was stopped: %1 of %2 parameters were written "
                              "to the drive, %3 (%4) %5 sent without a reply and may be in the "
                              "drive, the other %6 were not.")
                   .arg(written)
                   .arg(total)
                   .arg(doubtful)
                   .arg(named, doubtful == 1 ? QStringLiteral("was") : QStringLiteral("were"))
                   .arg(total - written - doubtful);
    }
    // A notice, like the link error beside it: the link-lost handler runs
    // inside the poll tick and must not wait for a button.
    reportToUser(1, int(NoticeKind::Warning), QStringLiteral("Parameter table information"), text);
}
