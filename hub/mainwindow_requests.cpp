// The hub's doors to the request, DI/DO and alarm-mask jobs
// (paramtable/requestjobs.h): the request queue's entry point, the ticks, and
// what the jobs report to the user.
#include "hub/mainwindow.h"
#include "hub/monitorfeed.h"

#include "app/dialogseam.h"
#include "app/informationdialog.h"
#include "jobs/didoqueue.h"
#include "table/jobvalues.h"
#include "jobs/requestjobs.h"
#include "wizard/wizardplaceholders.h"

#include <QTimer>

namespace
{

const QString SavedText = QStringLiteral("保存EEPROM成功！");

DiDoQueue::Mailbox diDoMailbox(MainWindow &hub)
{
    return { hub.diDoKind, hub.diDoAddresses, hub.diDoValues, hub.diDoIndex, hub.diDoRetryCount };
}

} // namespace

void MainWindow::showEepromSaved(int requester)
{
    switch (requester) {
    case 1:
        if (informationDialog)
            informationDialog->showOver(this, SavedText);
        break;
    case 2:
        emit monitorFeed->monitorNotice(SavedText);
        break;
    case 3:
        if (wizardWindow)
            wizardWindow->showSavedNotice(2);
        break;
    default:
        break;
    }
}

int MainWindow::enqueueRequest(int code, int requester, const QString &value)
{
    JobQueue::Entry e;
    e.code = code;
    e.requester = requester;
    if (RequestJob::isSixteenBitValueCode(code) || code == 8 || code == 9) {
        int v = 0;
        if (!jobvalues::requestValueFits(code, value, &v)) {
            dialogs::warning(this, QStringLiteral("error"),
                QStringLiteral("Register %1: \"%2\" is not a value it takes. Nothing "
                               "was sent to the drive.")
                    .arg(QString::number(RequestJob::requestWrite(code).reg, 16).toUpper(), value));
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
        requestJob->loadHead();
    else if (!requestTimer->isActive())
        requestTimer->start();
    return id;
}

void MainWindow::set_time5()
{
    requestJob->tick();
}

int MainWindow::enqueueDiDo(int kind, const QString &values, const QString &mask)
{
    const QString refusal = DiDoQueue::refusal(kind, values, mask);
    if (!refusal.isEmpty()) {
        dialogs::warning(this, QStringLiteral("error"),
            QStringLiteral("DI/DO configuration: %1. Nothing was sent to the drive.")
                .arg(refusal));
        return 0;
    }
    const bool wasEmpty = diDoQueue->isEmpty();
    const int id = diDoQueue->enqueue(kind, values, mask);
    if (wasEmpty)
        diDoQueue->loadHead(diDoMailbox(*this));
    if (!diDoTimer->isActive())
        diDoTimer->start();
    return id;
}

void MainWindow::set_time7()
{
    diDoJob->tick();
}

void MainWindow::set_time9()
{
    alarmMaskJob->tick();
}

void MainWindow::dropJobsOnLinkLoss()
{
    constexpr int SoftwareDisable = 4;
    requestQueue->abandonWhere(
        [](const JobQueue::Entry &e) { return e.code != SoftwareDisable; });
    commandQueue->abandonWhere([](const JobQueue::Entry &) { return true; });
    // The DI/DO job's timer is stopped with the others: what it holds ends
    // here, so nothing configured before the outage is written by surprise,
    // and the user hears of it once (with the single writes' notice, when
    // some are dropped too).
    if (!diDoQueue->isEmpty() && writeQueue->isEmpty())
        reportLinkError();
    diDoQueue->abandonAll(diDoIndex);
    diDoQueue->loadHead(diDoMailbox(*this));
    if (!requestQueue->serving) {
        // The mailbox shows the head that is left, without starting the job
        // while the link is down.
        requestJob->loadHead();
        requestTimer->stop();
    }
}

void MainWindow::resumeRequests()
{
    if (!requestQueue->isEmpty() && !requestQueue->serving && !requestTimer->isActive())
        requestJob->loadHead();
}
