#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <cstdint>

class MainWindow;

// An ordered list of drive writes, requests and commands that reaches the
// drive in list order across the hub's three queues (write, request,
// command): each step is queued only once the one before it was
// acknowledged. Before anything is queued the whole list is checked (link up,
// every write's address known and its value accepted by the row's type); a
// refusal names the step and queues nothing. A failed step ends the sequence:
// the steps after it are never queued, and the cells of writes that did not
// reach the drive keep their old text (the write queue's rule). Completion is
// reported once, and never as success after a refusal or a failed try.
class WriteSequence : public QObject
{
    Q_OBJECT

public:
    explicit WriteSequence(MainWindow *hub, QObject *parent = nullptr);

    // A parameter write by address and value text, as writeParaByAddress
    // takes them (the text in the row's own radix and type).
    void addWrite(const QString &address, const QString &valueText);
    // A request of the hub's request queue (enqueueRequest's arguments).
    void addRequest(int code, int eepromRequester = 0, const QString &value = QString());
    // A command of the hub's command queue (enqueueCommand's arguments).
    void addCommand(int step, std::uint16_t reg = 0, int value = 0,
                    const QString &wordText = QString());
    // Steps added while the sequence runs join the end of its list. Clearing
    // a running sequence cancels it; the list empties when it has finished.
    void clear();
    int size() const { return m_steps.size(); }

    // Checks the list and sends its first step. False (with a message naming
    // the cause, nothing queued, no signal) when the list is empty, the link
    // is down, a step is refused, or the sequence is already running.
    bool start();
    bool isRunning() const { return m_running; }
    // Queues nothing more; a step already queued is left to finish, and the
    // sequence then reports finished(false, that step's index + 1) (or
    // finished(false, its index) when it failed; finished(true, -1) when it
    // was the last step and was acknowledged).
    void cancel();
    // The step being served (queued and not yet finished), -1 when none.
    int currentStep() const { return m_pendingId ? m_current : -1; }

signals:
    void stepFinished(int index, bool acknowledged);
    // failedStep is the index of the step that failed, -1 when all were
    // acknowledged.
    void finished(bool allAcknowledged, int failedStep);

private:
    enum class Kind { Write, Request, Command };
    struct Step
    {
        Kind kind = Kind::Write;
        QString address;      // Write
        QString text;         // Write: value text; Request: value; Command: word text
        int code = 0;         // Request: code; Command: step
        int requester = 0;    // Request
        std::uint16_t reg = 0; // Command
        int value = 0;        // Command
    };

    QString refusal(int index) const;
    bool queueAt(int index);
    void queueNext();
    int queueStep(const Step &step);
    void onOutcome(Kind kind, int id, bool acknowledged);
    void stepDone(bool acknowledged);
    void finish(bool allAcknowledged, int failedStep);
    bool connectQueues();

    QPointer<MainWindow> m_hub;
    // Windows the hub makes before its queues exist hold a sequence too, so
    // the queues' outcomes are connected on the first start.
    bool m_connected = false;
    QVector<Step> m_steps;
    // Outcomes that arrived while a step was being queued (a queue may make
    // its first try before it returns the id), by id.
    QHash<int, bool> m_early;
    bool m_queuing = false;
    bool m_clearWhenDone = false;
    // Tells a continuation posted for an earlier run from the current one.
    int m_run = 0;
    bool m_running = false;
    bool m_cancelled = false;
    int m_current = -1;
    int m_pendingId = 0;
};
