#pragma once

#include "table/rowwrite.h"

#include <QString>

class MainWindow;
class QStandardItem;
class QStandardItemModel;
class QWidget;

// Writing one parameter when only its address text and a value text are
// known: the value goes into the hub's table and the write of that cell is
// queued (the cell gets its old data back if the write never reaches the
// drive). The wizard's writeParaByAddress and WriteSequence both go through
// here.
namespace paramwrite
{

// The value cell of a parameter and the table row it sits in; found only
// when the address maps, the group and the row all agree (nothing is
// inserted into the maps).
struct Target {
    QStandardItem *cell = nullptr;
    QStandardItemModel *model = nullptr;
    int group = -1;
    int row = -1;
    bool found() const { return cell != nullptr; }
};

Target locate(const MainWindow &hub, const QString &address);

// How `value` would be written to the row, by the row's type and radix,
// without touching the table or the queue.
RowWritePlan plan(const Target &target, const QString &value);

// "Parameter 1234 is not in the parameter table; nothing was sent to the drive."
QString unknownAddressText(const QString &address);

enum class LinkCheck { Run, Skip };

// Puts `value` into the parameter's cell and queues its write; the first
// try runs at once when no other write waits. Returns the write's id (as
// writeQueue's writeFinished reports it), or 0 when the address is unknown,
// the link check refused or the row's type refused the value; each refusal
// shows its message and leaves the cell as it was. LinkCheck::Skip is for a
// caller that checked the link itself.
int writeByAddress(MainWindow &hub, QWidget *noticeParent, const QString &address,
    const QString &value, LinkCheck linkCheck = LinkCheck::Run);

} // namespace paramwrite
