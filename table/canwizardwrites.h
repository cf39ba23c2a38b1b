#pragma once

#include <QList>
#include <QString>

// The parameters the wizard's CAN dialogs put into the table and write to
// the drive, in the order they are written. Each is one single-parameter
// write of a table row's value text.
namespace canwizard
{

struct ParameterPut {
    QString address; // four upper-case hex digits, as the table keys it
    QString text; // the value text for the row's value column
    bool operator==(const ParameterPut &o) const { return address == o.address && text == o.text; }
};

// CAN function selection (1155) values.
enum CanMode { CustomCan = 0, CanOpen = 1, ScopeFunction = 2 };

// The CAN settings dialog: node address (1154), baud index (1156), report
// times (1157-1159) and, last, the function selection (1155) that makes the
// drive use them. Unknown modes write nothing.
QList<ParameterPut> canSettingsWrites(int mode, const QString &nodeText,
    const QString &baudIndexText, const QString &reportTime1Text, const QString &reportTime2Text,
    const QString &reportTime3Text);

// The addresses canSettingsWrites touches for `mode` (also the ones the table
// must hold before anything is written).
QStringList canSettingsAddresses(int mode);

// Activating a CAN function: 0 CANopen (control source 1000 := 3), 1 the
// custom CAN function (the current, speed and position loop references
// 1062, 108C, 10D0 from the bus command). The speed reference selection 108C
// keeps its first three digits and gets source 2 in the fourth, so it needs
// the row's current text. Other values write nothing.
QList<ParameterPut> canFunctionWrites(int which, const QString &current108CText);
QStringList canFunctionAddresses(int which);

} // namespace canwizard
