// The table read: started and ended here, read by TableReadJob one row per
// tick of tableReadTimer. What the monitor shows of it (its progress window,
// the mode label, the gauge scales) it learns from the hub's signals.
#include "hub/mainwindow.h"

#include "ui_mainwindow.h"

#include "seam/dialogseam.h"
#include "hub/linkguards.h"
#include "jobs/downloadjob.h"
#include "table/rowwrite.h"
#include "jobs/tablereadjob.h"
#include "table/valueconversions.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace
{

const QString InterruptReadText = QStringLiteral("Interrupt read");
const QString InterruptDownloadText = QStringLiteral("Interrupt Download");
// Addresses the closing notice names before "...".
constexpr int UnreadNamed = 5;

QString cellText(const QStandardItemModel *model, int row, int column)
{
    const QStandardItem *item = model->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

void MainWindow::createTableJobs()
{
    const JobParts parts { m_driveLink, m_table, *this, *this, *this, *this };
    tableReadJob = new TableReadJob(parts, *this, this);
    connect(tableReadJob, &TableReadJob::rowStored, this, &MainWindow::recordValue);
    connect(tableReadJob, &TableReadJob::progressed, this, [this](int count) {
        ui->progressBar->setValue(count);
        emit tableReadProgress(count);
    });
    connect(tableReadJob, &TableReadJob::reachedEnd, this, [this] { finishTableRead(); });
    connect(tableReadJob, &TableReadJob::linkFailed, this, [this] {
        tableReadTimer->stop();
        if (!pollTimer->isActive())
            pollTimer->start();
        reportLinkError();
        finishTableRead(ReadEnd::Interrupted);
    });
    createDownloadJob(parts);
}

bool MainWindow::tableStale() const
{
    return tableReadJob && tableReadJob->tableStale();
}

void MainWindow::showTableStale()
{
    const QString text = tableReadJob ? tableReadJob->staleText() : QString();
    ui->label_4->setTextFormat(Qt::PlainText); // addresses from the workbook
    ui->label_4->setText(text);
    ui->label_4->setStyleSheet(QStringLiteral("color: rgb(200, 0, 0);"));
    ui->label_4->setVisible(!text.isEmpty());
}

int MainWindow::countTableRegisters() const
{
    int total = 0;
    for (const QStandardItemModel *model : groupModels)
        for (int row = 0; row < model->rowCount(); ++row)
            total += isWideType(cellText(model, row, valueconv::TypeColumn)) ? 2 : 1;
    return total;
}

void MainWindow::recTableModle()
{
    if (linkFailureCount.down()) {
        emit tableReadRefused();
        reportToUser(1, 1, QStringLiteral("error"),
            QStringLiteral("Abnormal communication, \nplease check the communication "
                           "device and try again!"));
        return;
    }
    if (linkguards::checkLinkAndTableBusy(*this) != 0)
        return;

    const int total = countTableRegisters();
    if (groupCount <= 0 || total == 0) {
        // Nothing to read: say so rather than run over a missing model.
        emit tableReadRefused();
        reportToUser(1, 1, QStringLiteral("warning"),
            QStringLiteral("The parameter table is empty: there is nothing to read."));
        return;
    }
    valueconv::planTableRead(groupModels);
    readingTable = true;

    ui->label_3->setText(QStringLiteral("Read progress:"));
    ui->label_3->show();
    ui->progressBar->show();
    ui->pushButton_21->setText(InterruptReadText);
    ui->pushButton_21->show();
    ui->label_4->hide();

    pollTimer->stop();
    tableReadTimer->setInterval(8);
    if (!tableReadTimer->isActive())
        tableReadTimer->start();

    // The bars are full five registers before the end, as users know them.
    const int maximum = qMax(0, total - 5);
    tableReadJob->start(maximum);
    ui->progressBar->setValue(0);
    ui->progressBar->setMaximum(maximum);
    emit tableReadStarted(maximum);
}

void MainWindow::set_time2()
{
    tableReadJob->tick();
}

void MainWindow::finishTableRead(ReadEnd end)
{
    tableReadTimer->stop();
    if (!pollTimer->isActive())
        pollTimer->start();
    readingTable = false;
    tableReadJob->abandon();
    const QStringList unread = tableReadJob->unreadAddresses();
    if (end == ReadEnd::Completed) {
        // Refused rows are answers too: the link is healthy.
        linkOk = true;
        // The read kept the poll stopped, but its replies were a healthy
        // link: without this a housekeeping tick before the first poll would
        // take the read's own length for an outage and read the table again.
        linkQuietTicks = 0;
    }
    showDriveModel();
    windows().loadDischargeSettings(0);
    ui->label_3->hide();
    ui->progressBar->hide();
    ui->pushButton_21->hide();
    showTableStale();
    pollBlockIndex = 0;
    // A read that left rows without a value from the drive is no complete
    // read, though it went to its end.
    ReadEnd shown = end;
    if (end == ReadEnd::Completed && !unread.isEmpty())
        shown = ReadEnd::RowsNotRead;
    emit tableReadEnded(int(shown), shown == ReadEnd::RowsNotRead ? int(unread.size()) : 0);
    if (end == ReadEnd::Completed && !unread.isEmpty()) {
        QString named = unread.mid(0, UnreadNamed).join(QStringLiteral(", "));
        if (unread.size() > UnreadNamed)
            named += QStringLiteral(" and %1 more").arg(unread.size() - UnreadNamed);
        reportToUser(1, int(NoticeKind::Warning), QStringLiteral("Parameter table information"),
            QStringLiteral("The table read ended with %1 of %2 parameters not read; "
                           "their value cells are empty: %3.")
                .arg(unread.size())
                .arg(tableRowCount())
                .arg(named));
    }
}

int MainWindow::tableRowCount() const
{
    int rows = 0;
    for (const QStandardItemModel *model : groupModels)
        rows += model->rowCount();
    return rows;
}

void MainWindow::on_pushButton_21_clicked()
{
    const QString text = ui->pushButton_21->text();
    if (text == InterruptReadText) {
        if (readingTable) {
            finishTableRead(ReadEnd::Interrupted);
        } else {
            // The link was declared lost under the read: what it read stays,
            // the table is stale.
            tableReadTimer->stop();
            tableReadJob->abandon();
            showTableStale();
            if (!pollTimer->isActive())
                pollTimer->start();
        }
    } else if (text == InterruptDownloadText) {
        downloadJob->interrupt();
    }
    ui->pushButton_21->hide();
    ui->label_3->hide();
    ui->progressBar->hide();
}
