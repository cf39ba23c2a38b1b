/*
 * Copies the history model into a WorkbookWriter cell by cell, with one format for the header and
 * one for the data rows. The model is only read, and rowFill colours the data cells alone.
 */
#include "alarms/historyworkbook.h"

#include "table/workbook.h"

#include <QStandardItemModel>

namespace historyworkbook
{

void write(const QStandardItemModel &history, const QColor &rowFill, WorkbookWriter &writer)
{
    const QColor grey(160, 160, 164);
    CellFormat header;
    header.fontSize = 15;
    header.bold = true;
    header.fontColor = Qt::white;
    header.alignment = Qt::AlignCenter;
    // A solid pattern with no colour of its own: the white header text sits
    // on the spreadsheet program's pattern default.
    header.solidFill = true;
    header.rightBorder = true;
    header.bottomBorder = true;
    header.borderColor = grey;

    CellFormat data;
    data.alignment = Qt::AlignCenter;
    data.solidFill = true;
    data.fillColor = rowFill;
    data.rightBorder = true;
    data.bottomBorder = true;
    data.borderColor = grey;

    // Must not exceed the length of ColumnWidths, which the loop below indexes.
    constexpr int Columns = 3;
    for (int c = 0; c < Columns; ++c) {
        const QStandardItem *item = history.horizontalHeaderItem(c);
        writer.write(1, c + 1, item ? item->text() : QString(), header);
        writer.setColumnWidth(c + 1, ColumnWidths[c]);
    }
    writer.setRowHeight(1, HeaderRowHeight);
    for (int r = 0; r < history.rowCount(); ++r) {
        for (int c = 0; c < Columns; ++c) {
            const QStandardItem *item = history.item(r, c);
            // Model rows count from 0 and sheet rows from 1, with the header in row 1, so model
            // row 0 lands in row 2. A missing item still writes an empty cell, which keeps its
            // fill and borders.
            writer.write(r + 2, c + 1, item ? item->text() : QString(), data);
        }
        writer.setRowHeight(r + 2, RowHeight);
    }
}

} // namespace historyworkbook
