// writeParaByAddress: the one way any window writes one parameter when it
// knows only the address text and a value text. It puts the value into the
// hub's table and queues the write of that cell, making the first attempt
// before it returns.
#include "wizard/wizardplaceholders.h"

#include "app/dialogseam.h"
#include "monitor/linkguards.h"
#include "paramtable/mainwindow.h"

void WizardMainWindow::writeParaByAddress(const QString &address, const QString &value)
{
    auto *hub = qobject_cast<MainWindow *>(creator);
    if (!hub)
        return;
    QStandardItem *cell = hub->valueItem(address);
    bool groupOk = false;
    const int group = hub->addrToGroup.value(address).toInt(&groupOk) - 1;
    if (!cell || !groupOk) {
        dialogs::warning(this, QStringLiteral("error"),
                         QStringLiteral("Parameter %1 is not in the parameter table; nothing was "
                                        "sent to the drive.")
                             .arg(address));
        return;
    }
    // A refused link check leaves the cell as it was and queues nothing, so
    // the table never shows a value that was not even sent.
    if (linkguards::checkLink(*hub) != 0)
        return;
    const SingleWriteQueue::CellSnapshot before = SingleWriteQueue::snapshot(cell->index());
    cell->setData(value, Qt::DisplayRole);
    // The first try runs at once when this write is the only one waiting;
    // behind others it waits its turn, so a sequence of writes to a silent
    // drive gives up once, not once per call.
    const bool first = hub->writeQueue->isEmpty();
    if (!hub->prepareRowWrite(hub->rowOf(address), 2, group, &before))
        return;
    if (first)
        hub->set_time6();
}
