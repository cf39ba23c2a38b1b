// The wizard's CAN dialogs write their settings through the parameter table:
// each parameter is put into its row and written as one single-parameter
// write, in the order the drive expects them (the function selection last).
#include "hub/mainwindow.h"

#include "app/dialogseam.h"
#include "hub/linkguards.h"
#include "table/canwizardwrites.h"
#include "hub/writesequence.h"

#include <QStandardItem>

namespace
{

// The table must hold every row a call writes; otherwise nothing is written
// at all, so the drive never gets half of a CAN set-up.
bool tableHolds(MainWindow &hub, const QStringList &addresses)
{
    QStringList missing;
    for (const QString &address : addresses) {
        bool groupOk = false;
        const int group = hub.addrToGroup.value(address).toInt(&groupOk) - 1;
        if (!hub.valueItem(address) || !groupOk || !hub.groupModels.value(group, nullptr))
            missing << address;
    }
    if (missing.isEmpty())
        return true;
    missing.sort();
    dialogs::warning(&hub, QStringLiteral("error"),
        missing.size() == 1
            ? QStringLiteral("Parameter %1 is not in the parameter table; nothing was "
                             "sent to the drive.")
                  .arg(missing.first())
            : QStringLiteral("Parameters %1 are not in the parameter table; nothing "
                             "was sent to the drive.")
                  .arg(missing.join(QStringLiteral(", "))));
    return false;
}

// Puts one value into its row and queues the row's write; the first try runs
// at once when nothing else is waiting, otherwise it waits its turn in the
// write queue. False when the link was refused (the check showed its
// notice): the row keeps its text and the rest of the call is not sent.
bool putAndWrite(MainWindow &hub, const canwizard::ParameterPut &put)
{
    if (linkguards::checkLink(hub) != 0)
        return false;
    // Checked again: the events run by an earlier write may have reloaded
    // the table.
    QStandardItem *cell = hub.valueItem(put.address);
    if (!cell)
        return false;
    const int group = hub.addrToGroup.value(put.address).toInt() - 1;
    const SingleWriteQueue::CellSnapshot before = SingleWriteQueue::snapshot(cell->index());
    cell->setData(put.text, Qt::DisplayRole);
    const bool first = hub.writeQueue->isEmpty();
    // A text the row's type refuses is named by prepareRowWrite and the row
    // restored; the other parameters of the call still go out, each write
    // standing on its own as in the table.
    if (hub.prepareRowWrite(hub.rowOf(put.address), 2, group, &before) && first)
        hub.set_time6();
    return true;
}

void putAndWriteAll(MainWindow &hub, const QList<canwizard::ParameterPut> &puts)
{
    for (const canwizard::ParameterPut &put : puts) {
        if (!putAndWrite(hub, put))
            return;
    }
}

} // namespace

void MainWindow::applyCanWizardSettings(int mode, const QString &nodeText,
    const QString &baudIndexText, const QString &reportTime1Text, const QString &reportTime2Text,
    const QString &reportTime3Text)
{
    if (linkguards::checkLink(*this) != 0)
        return;
    const QList<canwizard::ParameterPut> puts = canwizard::canSettingsWrites(
        mode, nodeText, baudIndexText, reportTime1Text, reportTime2Text, reportTime3Text);
    if (puts.isEmpty() || !tableHolds(*this, canwizard::canSettingsAddresses(mode)))
        return;
    putAndWriteAll(*this, puts);
}

void MainWindow::applyCan2WizardSettings(int which)
{
    if (linkguards::checkLink(*this) != 0)
        return;
    const QStringList addresses = canwizard::canFunctionAddresses(which);
    if (addresses.isEmpty() || !tableHolds(*this, addresses))
        return;
    putAndWriteAll(*this, canwizard::canFunctionWrites(which, valueText(QStringLiteral("108C"))));
}

WriteSequence *MainWindow::canWizardSettingsSequence(int mode, const QString &nodeText,
    const QString &baudIndexText, const QString &reportTime1Text, const QString &reportTime2Text,
    const QString &reportTime3Text, QObject *parent)
{
    if (linkguards::checkLink(*this) != 0)
        return nullptr;
    const QList<canwizard::ParameterPut> puts = canwizard::canSettingsWrites(
        mode, nodeText, baudIndexText, reportTime1Text, reportTime2Text, reportTime3Text);
    if (puts.isEmpty() || !tableHolds(*this, canwizard::canSettingsAddresses(mode)))
        return nullptr;
    auto *sequence = new WriteSequence(this, parent);
    // An empty text (a setting the dialog could not show) leaves its
    // register as it is.
    for (const canwizard::ParameterPut &put : puts)
        if (!put.text.isEmpty())
            sequence->addWrite(put.address, put.text);
    return sequence;
}

WriteSequence *MainWindow::canFunctionSequence(int which, QObject *parent)
{
    if (linkguards::checkLink(*this) != 0)
        return nullptr;
    const QStringList addresses = canwizard::canFunctionAddresses(which);
    if (addresses.isEmpty() || !tableHolds(*this, addresses))
        return nullptr;
    auto *sequence = new WriteSequence(this, parent);
    for (const canwizard::ParameterPut &put :
        canwizard::canFunctionWrites(which, valueText(QStringLiteral("108C"))))
        sequence->addWrite(put.address, put.text);
    return sequence;
}
