// The polling cycle and the link's health: one monitor block per poll tick,
// the failure count every drive action consults, the status label, the
// link-lost handler and the reconnect and housekeeping ticks.
#include "paramtable/mainwindow.h"

#include "ui_mainwindow.h"

#include "drivefunctions/drivefunctionplaceholders.h"
#include "link/monitorblocks.h"
#include "monitor/linkguards.h"
#include "monitor/mainwindow1.h"
#include "paramtable/paramtableplaceholders.h"
#include "paramtable/polljob.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

// Above this the status shows the link as down.
constexpr int LinkDownAbove = PollJob::LinkDownAbove;
constexpr int LinkLostCount = 1000;
constexpr int ReconnectCountCap = 2000;

void resetOperationModeTexts(MainWindow1 *owner)
{
    if (owner && owner->operationModeDialog)
        owner->operationModeDialog->resetModeTexts();
}

} // namespace

void MainWindow::showLinkStatus(LinkStatus status)
{
    const bool normal = status == LinkStatus::Normal;
    ui->label_5->setStyleSheet(normal ? QStringLiteral("background-color: rgb(0,255,0);")
                                      : QStringLiteral("background-color: rgb(255,0,0);"));
    switch (status) {
    case LinkStatus::Normal:
        ui->label_5->setText(QStringLiteral("Normal communication"));
        break;
    case LinkStatus::Error:
        ui->label_5->setText(QStringLiteral("Communication Error"));
        break;
    case LinkStatus::TimedOut:
        ui->label_5->setText(QStringLiteral("通讯超时"));
        break;
    case LinkStatus::UsbConnecting:
        ui->label_5->setText(QStringLiteral("Communication timeout"));
        break;
    }
}

void MainWindow::set_time()
{
    pollJob->tick();
}

void MainWindow::showPollLinkDown()
{
    linkOk = false;
    showLinkStatus(LinkStatus::Error);
    emit emitFlag1(3);
    if (modeResetArmed) {
        resetOperationModeTexts(owner);
        modeResetArmed = false;
    }
}

void MainWindow::showPollLinkHealthy()
{
    // A software disable kept through an outage goes out first thing.
    if (!linkOk)
        resumeRequests();
    linkOk = true;
    linkQuietTicks = 0;
    usbNoticeArmed = true;
    modeResetArmed = true;
    emit emitFlag1(2);
    showLinkStatus(LinkStatus::Normal);

    // The automatic read waits while another table job runs; asking on every
    // tick would show the busy notice ten times a second.
    if (owner && owner->tableReadRequest == 2 && !linkguards::tableBusy(*this)) {
        recTableModle();
        // Shown only for a read that started: a refused one (an empty table)
        // would leave the window up with nothing to close it.
        QWidget *progress = owner->initReadTableWindow;
        if (progress && readingTable) {
            progress->move(owner->width() / 2 - 200, owner->height() / 2 - 140);
            progress->raise();
            progress->show();
        } else if (progress) {
            progress->hide();
        }
    }
}

void MainWindow::pollMonitorBlock()
{
    pollJob->pollBlock();
}

// decodeMonitorBlock: mainwindow_decode.cpp.

void MainWindow::handleLinkTimeout(int mode)
{
    // Rows being written when the link is lost: the user is told how many
    // reached the drive.
    const bool rowsBeingWritten = downloadingTable && transferTimer->isActive();
    for (QTimer *t : {pollTimer, tableReadTimer, transferTimer, requestTimer, singleWriteTimer,
                      diDoTimer, commandTimer, alarmMaskTimer, scopeSetupTimer})
        t->stop();
    readingTable = downloadingTable = readingScopeData = false;
    dropJobsOnLinkLoss();
    // With its timer stopped the single-write job would never serve nor give
    // up what it holds: those writes end here, unsent, their cells back to
    // their old texts, and the user is told as when the job gives up.
    if (!writeQueue->isEmpty()) {
        writeRetryCount = 0;
        reportLinkError();
        writeQueue->abandonAll();
    }
    if (owner) {
        owner->setScopeReadButton(1);
        owner->resetScopePoints();
        owner->updateScopeProgress(2);
        owner->setTongxinState();
    }
    ui->label_3->hide();
    ui->progressBar->hide();
    ui->pushButton_21->hide();

    linkFailureCount = LinkLostCount;
    m_driveLink.declareLost();
    showLinkStatus(LinkStatus::TimedOut);
    emit emitFlag1(3);
    resetOperationModeTexts(owner);
    if (rowsBeingWritten)
        reportDownloadStopped();

    if (mode == 0) {
        on_pushButton_21_clicked();
        return;
    }
    if (mode != 1)
        return;
    if (owner && owner->initReadTableWindow)
        owner->initReadTableWindow->hide();
    if (!(owner && owner->tableReadRequest == 2)) {
        if (linkType != 2)
            return;
        closeUsb();
        if (usbNoticeArmed) {
            reportToUser(1, 0, QStringLiteral("error"),
                         QStringLiteral("No USB device detected at this time!"));
            usbNoticeArmed = false;
        }
    }
    if (linkType == 2 && !reconnectTimer->isActive())
        reconnectTimer->start();
}

void MainWindow::set_time3()
{
    if (exchangeInProgress())
        return;
    QCoreApplication::processEvents();
    ++linkFailureCount;
    if (linkFailureCount > ReconnectCountCap) {
        linkFailureCount = ReconnectCountCap;
    } else if (linkFailureCount <= LinkDownAbove) {
        reconnectTimer->stop();
        if (!pollTimer->isActive())
            pollTimer->start();
        return;
    }
    if (linkType != 1) {
        connectUsb();
        showLinkStatus(LinkStatus::Error);
    }
    emit emitFlag1(3);
    if (modeResetArmed) {
        resetOperationModeTexts(owner);
        modeResetArmed = false;
    }
}

void MainWindow::set_time11()
{
    // After 2.5 s without a healthy poll tick the whole table is read again
    // at the next healthy one.
    if (++linkQuietTicks > 4) {
        if (owner)
            owner->tableReadRequest = 2;
        linkQuietTicks = 0;
    }
}

int MainWindow::linkGate(QWidget *)
{
    return linkguards::checkLink(*this);
}
