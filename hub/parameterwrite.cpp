#include "hub/parameterwrite.h"

#include "app/dialogseam.h"
#include "hub/linkguards.h"
#include "hub/mainwindow.h"
#include "table/valueconversions.h"

#include <QStandardItemModel>

namespace paramwrite
{

Target locate(const MainWindow &hub, const QString &address)
{
    Target t;
    bool groupOk = false;
    const int group = hub.addrToGroup.value(address).toInt(&groupOk) - 1;
    QStandardItemModel *model = hub.groupModels.value(group, nullptr);
    const int row = hub.rowOf(address);
    // The row write reads the group's model; a cell found through another
    // map only would be written without ever being queued.
    if (!groupOk || !model || model != hub.modelOf(address) || row < 0 || row >= model->rowCount())
        return t;
    QStandardItem *cell = hub.valueItem(address);
    if (!cell)
        return t;
    t.cell = cell;
    t.model = model;
    t.group = group;
    t.row = row;
    return t;
}

RowWritePlan plan(const Target &target, const QString &value)
{
    if (!target.found())
        return {};
    auto text = [&target](int column) {
        const QStandardItem *item = target.model->item(target.row, column);
        return item ? item->text() : QString();
    };
    return planRowWrite(text(valueconv::AddressColumn), text(valueconv::TypeColumn),
        text(valueconv::RadixColumn), value);
}

QString unknownAddressText(const QString &address)
{
    return QStringLiteral("Parameter %1 is not in the parameter table; nothing was sent to the "
                          "drive.")
        .arg(address);
}

int writeByAddress(MainWindow &hub, QWidget *noticeParent, const QString &address,
    const QString &value, LinkCheck linkCheck)
{
    const Target target = locate(hub, address);
    if (!target.found()) {
        dialogs::warning(noticeParent, QStringLiteral("error"), unknownAddressText(address));
        return 0;
    }
    // A refused link check leaves the cell as it was and queues nothing, so
    // the table never shows a value that was not even sent.
    if (linkCheck == LinkCheck::Run && linkguards::checkLink(hub) != 0)
        return 0;
    const SingleWriteQueue::CellSnapshot before = SingleWriteQueue::snapshot(target.cell->index());
    target.cell->setData(value, Qt::DisplayRole);
    // The first try runs at once when this write is the only one waiting;
    // behind others it waits its turn, so a sequence of writes to a silent
    // drive gives up once, not once per call.
    const bool first = hub.writeQueue->isEmpty();
    int id = 0;
    if (!hub.prepareRowWrite(target.row, valueconv::ValueColumn, target.group, &before, &id))
        return 0;
    if (first)
        hub.set_time6();
    return id;
}

} // namespace paramwrite
