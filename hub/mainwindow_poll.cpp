// The polling cycle and the link's health: one monitor block per poll tick,
// the failure count every drive action consults, the status label, the
// link-lost handler and the reconnect and housekeeping ticks.
#include "hub/mainwindow.h"

#include "ui_mainwindow.h"

#include "seam/dialogseam.h"
#include "hub/restyle.h"
#include "hub/linkguards.h"
#include "hub/monitorfeed.h"
#include "jobs/polljob.h"

#include <QTimer>

namespace {

constexpr int LinkLostCount = 1000;
constexpr int ReconnectCountCap = 2000;
// The serial poll's period after an opening.
constexpr int SerialPollMs = 100;

} // namespace

void MainWindow::connectPollJob()
{
    monitorFeed = new MonitorFeed(this);
    connect(pollJob, &PollJob::blockRefused, this, [this](const QString &text) {
        reportToUser(1, int(NoticeKind::Warning), QStringLiteral("Tips"), text);
    });
    // Queued: a job whose blocking exchange met the dead port finishes its
    // tick first, before the handler drops what the jobs hold.
    connect(&m_driveLink, &DriveLink::portLost, this, &MainWindow::handleSerialPortLost,
        Qt::QueuedConnection);
}

void MainWindow::followLinkFailures()
{
    linkFailureCount.onCrossing([this](bool down) { showLinkCrossing(down); });
}

void MainWindow::showLinkCrossing(bool down)
{
    // Shown in the same event as the change that makes the link check refuse
    // (or let through again): a job's failed tick, an outcome, the link-lost
    // handler. Waiting for the next poll tick showed "Normal communication"
    // for a tenth of a second and more while every action was refused, and
    // the poll is stopped during a table read.
    if (!down)
        showLinkStatus(LinkStatus::Normal);
    else if (m_linkStatus == LinkStatus::Normal)
        showLinkStatus(LinkStatus::Error);
    // Already red with its own reason (timed out, connecting): it stays.
}

void MainWindow::showLinkStatus(LinkStatus status)
{
    // Never green while the link check refuses.
    if (status == LinkStatus::Normal && linkFailureCount.down())
        status = LinkStatus::Error;
    m_linkStatus = status;
    const bool normal = status == LinkStatus::Normal;
    restyle(ui->label_5, normal ? QStringLiteral("background-color: rgb(0,255,0);")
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
        emit monitorFeed->modeTextsReset();
        modeResetArmed = false;
    }
}

void MainWindow::showPollLinkHealthy()
{
    // A software disable kept through an outage goes out first thing. Not
    // only after a tick that saw the link down: the USB link comes back
    // through its reconnect tick, with no failed poll tick before it.
    resumeRequests();
    linkOk = true;
    linkQuietTicks = 0;
    usbNoticeArmed = true;
    modeResetArmed = true;
    emit emitFlag1(2);
    showLinkStatus(LinkStatus::Normal);
    // No failure counted since the last poll: the drive answered over this
    // port, which the serial settings then offer first at the next start.
    if (linkType == DriveLink::Serial && linkFailureCount == 0)
        windows().rememberConnectedPort();

    // The automatic read waits while another table job runs; asking on every
    // tick would show the busy notice ten times a second.
    if (*tableReadRequest == 2 && !linkguards::tableBusy(*this)) {
        recTableModle();
        // Shown only for a read that started: a refused one (an empty table)
        // would leave the window up with nothing to close it.
        emit monitorFeed->tableReadProgress(readingTable);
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
    // Before the flag is cleared under it: a row whose try got no answer
    // and that gets no further try is in doubt, and counted so.
    if (downloadingTable && downloadJob)
        downloadJob->interrupt();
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
    emit monitorFeed->linkLost();
    ui->label_3->hide();
    ui->progressBar->hide();
    ui->pushButton_21->hide();

    linkFailureCount = LinkLostCount;
    m_driveLink.declareLost();
    showLinkStatus(LinkStatus::TimedOut);
    emit emitFlag1(3);
    emit monitorFeed->modeTextsReset();
    if (rowsBeingWritten)
        reportDownloadStopped();

    if (mode == 0) {
        on_pushButton_21_clicked();
        return;
    }
    if (mode != 1)
        return;
    emit monitorFeed->tableReadProgress(false);
    if (*tableReadRequest != 2) {
        if (linkType != DriveLink::Usb)
            return;
        closeUsb();
        if (usbNoticeArmed) {
            reportToUser(1, 0, QStringLiteral("error"),
                         QStringLiteral("No USB device detected at this time!"));
            usbNoticeArmed = false;
        }
    }
    if (linkType == DriveLink::Usb && !reconnectTimer->isActive())
        reconnectTimer->start();
}

void MainWindow::handleSerialPortLost()
{
    // USB counts its I/O errors in the poll and has its own handler.
    if (linkType != DriveLink::Serial)
        return;
    const bool writesPending = !writeQueue->isEmpty();
    // A table read ends as when its own failures stop it, so its progress
    // window says it was interrupted (handleLinkTimeout only hides it).
    if (readingTable) {
        tableReadTimer->stop();
        finishTableRead(ReadEnd::Interrupted);
    }
    handleLinkTimeout(0);
    // handleLinkTimeout told of the writes it dropped; otherwise this is the
    // one notice of the loss.
    if (!writesPending)
        reportLinkError();
    if (!reconnectTimer->isActive())
        reconnectTimer->start();
}

void MainWindow::set_time3()
{
    // No events are run here first (no nested event loop): a tick that finds
    // an exchange in flight tries again next second.
    if (exchangeInProgress())
        return;
    ++linkFailureCount;
    if (linkFailureCount > ReconnectCountCap) {
        linkFailureCount = ReconnectCountCap;
    } else if (linkFailureCount <= PollJob::LinkDownAbove) {
        reconnectTimer->stop();
        if (!pollTimer->isActive())
            pollTimer->start();
        return;
    }
    if (linkType == DriveLink::Serial && m_driveLink.serialPortLost()) {
        // Quietly, once a second, while the adapter is away: no box. Back,
        // it polls as after an opening.
        if (m_driveLink.reopenSerial()) {
            pollJob->forgetRefusedBlocks();
            reconnectTimer->stop();
            pollTimer->setInterval(SerialPollMs);
            pollTimer->start();
            return;
        }
        showLinkStatus(LinkStatus::Error);
    }
    if (linkType != DriveLink::Serial) {
        connectUsb();
        showLinkStatus(LinkStatus::Error);
    }
    emit emitFlag1(3);
    if (modeResetArmed) {
        emit monitorFeed->modeTextsReset();
        modeResetArmed = false;
    }
}

void MainWindow::set_time11()
{
    // After 2.5 s without a healthy poll tick the whole table is read again
    // at the next healthy one.
    if (++linkQuietTicks > 4) {
        *tableReadRequest = 2;
        linkQuietTicks = 0;
    }
}

int MainWindow::linkGate(QWidget *)
{
    return linkguards::checkLink(*this);
}
