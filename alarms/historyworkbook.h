#pragma once

#include <QColor>

class QStandardItemModel;
class WorkbookWriter;

// The alarm history as a workbook: one header row with the model's three
// column headers, then one row per history row, every cell as text, with the
// header and data formats of the export. Pure: the caller saves the writer.
namespace historyworkbook
{

constexpr double HeaderRowHeight = 26;
constexpr double RowHeight = 20;
// Character units of columns 1-3 (number, trouble code, time).
constexpr double ColumnWidths[3] = { 16, 40, 20 };

void write(const QStandardItemModel &history, const QColor &rowFill, WorkbookWriter &writer);

} // namespace historyworkbook
