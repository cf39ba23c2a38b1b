#pragma once

#include <QColor>
#include <QMap>

class QStandardItemModel;
class WorkbookWriter;

// The parameter table as a workbook: a header row taken from group 0's
// column headers, then every group's rows in group order, columns 1-12 as the
// table shows them, each row filled with the colour of its colour class.
// Pure: no widget, no dialog; the caller saves the writer.
namespace tablesave
{

constexpr int SavedColumns = 12;
constexpr double HeaderRowHeight = 26;
constexpr double RowHeight = 20;

// Colour class of a row: model column 6 read as a decimal integer, 0 when it
// is not one.
int colourClassOf(const QStandardItemModel *model, int row);

// Fills `writer` (its first sheet) with the table of groups 0 to
// groupCount - 1. A colour class missing from `rowColours` gives no fill
// colour.
void writeTable(const QMap<int, QStandardItemModel *> &groupModels, int groupCount,
    const QMap<int, QColor> &rowColours, WorkbookWriter &writer);

} // namespace tablesave
