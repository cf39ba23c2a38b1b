/*
 * Holds the loaded parameter table and answers lookups by address. A load first turns the sheet
 * into a fresh set of group models and address maps, then replaces the current set with it as a
 * whole. Lookups go from an address to a model and row, then to the cell. groupCount must be set
 * before a sheet is loaded, since rows with a higher group number are skipped. The read-only
 * mirror follows a load only when rebuildReadOnlyModel runs.
 */
#include "table/parametertable.h"

#include "table/parametercells.h"
#include "table/parameterworkbook.h"
#include "table/valueconversions.h"

#include <QStandardItem>
#include <QStandardItemModel>

ParameterTable::ParameterTable(QObject *parent) : QObject(parent)
{
    downloadListModel = new QStandardItemModel(this);
    readOnlyModel = new QStandardItemModel(this);
}

QString ParameterTable::load(const WorkbookReader &sheet, const QMap<int, QColor> &rowColours)
{
    return load(paramworkbook::loadParameterSheet(sheet, groupCount, rowColours, this));
}

QString ParameterTable::load(paramworkbook::ParameterTable table)
{

    // Must come before groupModels is overwritten, which would lose the pointers to the old
    // models.
    for (QStandardItemModel *old : qAsConst(groupModels))
        if (old)
            old->deleteLater();

    groupModels = table.groupModels;
    addrToModel = table.addrToModel;
    addrToRow = table.addrToRow;
    addrToGroup = table.addrToGroup;
    addrToType = table.addrToType;
    addrToFormat = table.addrToFormat;
    addrToEditMark = table.addrToEditMark;
    highestAddress = table.highestAddress;
    groupNextRow = table.groupNextRow;
    groupNextColumn = table.groupNextColumn;
    valueDescriptions = table.descriptions.records;
    addrToStarBits = table.descriptions.addrToStarBits;
    addrToHashBits = table.descriptions.addrToHashBits;
    addrToAmpBits = table.descriptions.addrToAmpBits;
    opModeRecordIndex = table.descriptions.opModeRecordIndex;
    // The new table is in place even when problems are reported; 12 of them give ten lines and
    // "... and 2 more".
    return table.problemCount > 0 ? paramworkbook::problemsText(table) : QString();
}

QStandardItem *ParameterTable::valueItem(const QString &address, int column) const
{
    QStandardItemModel *model = modelOf(address);
    const int row = rowOf(address);
    return model && row >= 0 ? model->item(row, column) : nullptr;
}

QString ParameterTable::valueText(const QString &address) const
{
    const QStandardItem *item = valueItem(address);
    // Empty for an unknown address as well as for a blank cell.
    return item ? item->text() : QString();
}

std::optional<double> ParameterTable::parameterValue(const QString &address) const
{
    return paramcells::rowValue(modelOf(address), rowOf(address));
}

QString ParameterTable::storeReadValue(
    QStandardItemModel *model, int row, const QString &registerText) const
{
    return valueconv::storeReadValue(model, row, registerText);
}

QString ParameterTable::rowDecimalToHex(
    QStandardItemModel *model, int row, const QString &decimal, bool *ok) const
{
    return valueconv::rowDecimalToHex(model, row, decimal, ok);
}

void ParameterTable::rebuildReadOnlyModel()
{
    valueconv::rebuildReadOnlyModel(groupModels, groupCount, readOnlyModel, readOnlyAddrToRow);
}
