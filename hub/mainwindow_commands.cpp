// The hub's door to the command job (paramtable/commandjob.h): the command
// queue's entry point and the tick.
#include "hub/mainwindow.h"

#include "app/dialogseam.h"
#include "jobs/commandjob.h"
#include "table/jobvalues.h"

#include <QTimer>

// Returns the id the queue gave the entry, or 0 when nothing was queued. Only steps 1 and 2 carry
// data and are checked; another step, such as the 5 that startDownload sends, is queued with its
// code alone.
int MainWindow::enqueueCommand(int step, std::uint16_t reg, int value, const QString &wordText)
{
    JobQueue::Entry e;
    e.code = step;
    if (step == 1) {
        if (!jobvalues::commandValueFits(step, value, wordText)) {
            dialogs::warning(this, QStringLiteral("error"),
                QStringLiteral("Register %1: %2 is not a 16-bit value. Nothing was "
                               "sent to the drive.")
                    .arg(QString::number(reg, 16).toUpper())
                    .arg(value));
            return 0;
        }
        e.reg = reg;
        // Keeps the low 16 bits, so a negative value goes out as two's complement: -1 becomes
        // 0xFFFF.
        e.value = value & 0xFFFF;
    } else if (step == 2) {
        if (!jobvalues::commandValueFits(step, value, wordText)) {
            dialogs::warning(this, QStringLiteral("error"),
                QStringLiteral("Command words \"%1\" are not eight hexadecimal "
                               "digits. Nothing was sent to the drive.")
                    .arg(wordText));
            return 0;
        }
        e.text = wordText;
    }
    // Must be read before enqueue, after which the queue is no longer empty. Only an entry that
    // becomes the head is loaded here; one behind others just needs a running timer to be reached.
    const bool wasEmpty = commandQueue->isEmpty();
    const int id = commandQueue->enqueue(e);
    if (wasEmpty)
        commandJob->loadHead();
    else if (!commandTimer->isActive())
        commandTimer->start();
    return id;
}

void MainWindow::set_time8()
{
    commandJob->tick();
}
