#include "hub/writesequence.h"

#include "app/dialogseam.h"
#include "link/writequeue.h"
#include "hub/linkguards.h"
#include "table/jobqueue.h"
#include "table/jobvalues.h"
#include "hub/mainwindow.h"
#include "hub/parameterwrite.h"

#include <QMetaObject>
#include <QStandardItem>

namespace
{

const QString NothingSent = QStringLiteral("nothing was sent to the drive.");

} // namespace

WriteSequence::WriteSequence(MainWindow *hub, QObject *parent) : QObject(parent), m_hub(hub)
{
    connectQueues();
}

bool WriteSequence::connectQueues()
{
    if (m_connected)
        return true;
    if (!m_hub || !m_hub->writeQueue || !m_hub->requestQueue || !m_hub->commandQueue)
        return false;
    connect(m_hub->writeQueue, &SingleWriteQueue::writeFinished, this,
        [this](int id, bool ok) { onOutcome(Kind::Write, id, ok); });
    connect(m_hub->requestQueue, &JobQueue::finished, this,
        [this](int id, int, bool ok) { onOutcome(Kind::Request, id, ok); });
    connect(m_hub->commandQueue, &JobQueue::finished, this,
        [this](int id, int, bool ok) { onOutcome(Kind::Command, id, ok); });
    m_connected = true;
    return true;
}

void WriteSequence::addWrite(const QString &address, const QString &valueText)
{
    Step s;
    s.kind = Kind::Write;
    s.address = address;
    s.text = valueText;
    m_steps.append(s);
}

void WriteSequence::addRequest(int code, int eepromRequester, const QString &value)
{
    Step s;
    s.kind = Kind::Request;
    s.code = code;
    s.requester = eepromRequester;
    s.text = value;
    m_steps.append(s);
}

void WriteSequence::addCommand(int step, std::uint16_t reg, int value, const QString &wordText)
{
    Step s;
    s.kind = Kind::Command;
    s.code = step;
    s.reg = reg;
    s.value = value;
    s.text = wordText;
    m_steps.append(s);
}

void WriteSequence::clear()
{
    // The list of a running sequence is what it is serving: it is cancelled
    // and emptied once its step in flight has finished.
    if (m_running) {
        m_clearWhenDone = true;
        cancel();
        return;
    }
    m_steps.clear();
}

QString WriteSequence::refusal(int index) const
{
    const Step &s = m_steps.at(index);
    // Steps are counted from 1 for the user.
    const QString step = QStringLiteral("Step %1: ").arg(index + 1);
    switch (s.kind) {
    case Kind::Write: {
        const paramwrite::Target target = paramwrite::locate(*m_hub, s.address);
        if (!target.found())
            return step + paramwrite::unknownAddressText(s.address);
        const RowWritePlan plan = paramwrite::plan(target, s.text);
        if (!plan.ok) {
            const QStandardItem *name = target.model->item(target.row, 1);
            return step
                + QStringLiteral("parameter %1 (%2) cannot take \"%3\": %4; %5")
                      .arg(s.address, name ? name->text() : QString(), s.text, plan.error,
                          NothingSent);
        }
        return {};
    }
    case Kind::Request:
        if (!jobvalues::requestCodeKnown(s.code))
            return step
                + QStringLiteral("%1 is not a request code; %2").arg(s.code).arg(NothingSent);
        if (!jobvalues::requestValueFits(s.code, s.text))
            return step
                + QStringLiteral("request %1 cannot take \"%2\"; %3")
                      .arg(s.code)
                      .arg(s.text, NothingSent);
        return {};
    case Kind::Command:
        if (!jobvalues::commandStepKnown(s.code))
            return step
                + QStringLiteral("%1 is not a command step; %2").arg(s.code).arg(NothingSent);
        if (!jobvalues::commandValueFits(s.code, s.value, s.text))
            return step
                + QStringLiteral("command %1 cannot take \"%2\"; %3")
                      .arg(s.code)
                      .arg(s.code == 1 ? QString::number(s.value) : s.text, NothingSent);
        return {};
    }
    return {};
}

bool WriteSequence::start()
{
    QWidget *parent = m_hub;
    if (m_running) {
        dialogs::warning(parent, QStringLiteral("warning"),
            QStringLiteral("The previous writes are still going to the drive; "
                           "please try again when they are done."));
        return false;
    }
    if (!m_hub || !connectQueues())
        return false;
    if (m_steps.isEmpty()) {
        dialogs::warning(parent, QStringLiteral("error"),
            QStringLiteral("There is nothing to write; ") + NothingSent);
        return false;
    }
    // The same check and notice as every single write, once for the list.
    if (linkguards::checkLink(*m_hub) != 0)
        return false;
    for (int i = 0; i < m_steps.size(); ++i) {
        const QString why = refusal(i);
        if (!why.isEmpty()) {
            dialogs::warning(parent, QStringLiteral("error"), why);
            return false;
        }
    }

    m_running = true;
    m_cancelled = false;
    m_pendingId = 0;
    ++m_run;
    if (!queueAt(0)) {
        // The first step's entry point refused it and said why: nothing
        // reached the drive, so the sequence did not start.
        m_running = false;
        m_current = -1;
        return false;
    }
    return true;
}

bool WriteSequence::queueAt(int index)
{
    m_current = index;
    m_early.clear();
    m_queuing = true;
    const int id = queueStep(m_steps.at(index));
    m_queuing = false;
    if (id == 0)
        return false;
    m_pendingId = id;
    const auto early = m_early.constFind(id);
    if (early != m_early.constEnd()) {
        const bool ok = early.value();
        m_early.clear();
        stepDone(ok);
    }
    m_early.clear();
    return true;
}

int WriteSequence::queueStep(const Step &step)
{
    switch (step.kind) {
    case Kind::Write:
        // The link was checked once for the whole list in start().
        return paramwrite::writeByAddress(
            *m_hub, m_hub, step.address, step.text, paramwrite::LinkCheck::Skip);
    case Kind::Request:
        return m_hub->enqueueRequest(step.code, step.requester, step.text);
    case Kind::Command:
        return m_hub->enqueueCommand(step.code, step.reg, step.value, step.text);
    }
    return 0;
}

void WriteSequence::onOutcome(Kind kind, int id, bool acknowledged)
{
    // Ids are counted per queue, so only the queue of the current step speaks
    // for it.
    if (!m_running || m_current < 0 || m_steps.at(m_current).kind != kind)
        return;
    if (m_queuing) {
        m_early.insert(id, acknowledged);
        return;
    }
    if (id != m_pendingId)
        return;
    stepDone(acknowledged);
}

void WriteSequence::stepDone(bool acknowledged)
{
    m_pendingId = 0;
    const int index = m_current;
    emit stepFinished(index, acknowledged);
    if (!m_running)
        return;
    if (!acknowledged) {
        finish(false, index);
        return;
    }
    // The next step is queued from the event loop rather than from inside
    // the queue's own signal, so a job that is still finishing its head is
    // never re-entered.
    const int run = m_run;
    QMetaObject::invokeMethod(
        this,
        [this, run] {
            if (run == m_run)
                queueNext();
        },
        Qt::QueuedConnection);
}

void WriteSequence::queueNext()
{
    if (!m_running || m_pendingId != 0 || !m_hub)
        return;
    const int next = m_current + 1;
    if (next >= m_steps.size()) {
        finish(true, -1);
        return;
    }
    if (m_cancelled) {
        finish(false, next);
        return;
    }
    // A refusal here (the table changed since start) has shown its message.
    if (!queueAt(next))
        finish(false, next);
}

void WriteSequence::cancel()
{
    if (!m_running)
        return;
    // The step in flight finishes by its queue's outcome; the continuation
    // after it then ends the sequence.
    m_cancelled = true;
}

void WriteSequence::finish(bool allAcknowledged, int failedStep)
{
    if (!m_running)
        return;
    m_running = false;
    m_pendingId = 0;
    ++m_run;
    if (m_clearWhenDone) {
        m_clearWhenDone = false;
        m_steps.clear();
    }
    emit finished(allAcknowledged, failedStep);
}
