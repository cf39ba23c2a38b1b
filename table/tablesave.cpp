#include "table/tablesave.h"

#include "table/workbook.h"

#include <QStandardItemModel>

namespace tablesave
{

namespace
{

    const QMap<int, double> &columnWidths()
    {
        // Columns 6, 7 and 8 (access, colour class, group) keep the default.
        static const QMap<int, double> widths = { { 1, 16 }, { 2, 40 }, { 3, 20 }, { 4, 35 },
            { 5, 20 }, { 9, 50 }, { 10, 20 }, { 11, 20 }, { 12, 20 } };
        return widths;
    }

    CellFormat bordered()
    {
        CellFormat format;
        format.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        format.solidFill = true;
        format.rightBorder = true;
        format.bottomBorder = true;
        format.borderColor = QColor(Qt::gray);
        return format;
    }

    QString displayText(const QStandardItemModel *model, int row, int column)
    {
        const QStandardItem *item = model->item(row, column);
        return item ? item->data(Qt::DisplayRole).toString() : QString();
    }

} // namespace

int colourClassOf(const QStandardItemModel *model, int row)
{
    bool ok = false;
    const int colourClass = displayText(model, row, 6).toInt(&ok, 10);
    return ok ? colourClass : 0;
}

void writeTable(const QMap<int, QStandardItemModel *> &groupModels, int groupCount,
    const QMap<int, QColor> &rowColours, WorkbookWriter &writer)
{
    CellFormat header = bordered();
    header.fontSize = 15;
    header.fontColor = QColor(Qt::white);
    header.bold = true;
    writer.setRowHeight(1, HeaderRowHeight);
    const QStandardItemModel *first = groupModels.value(0, nullptr);
    for (int c = 1; c <= SavedColumns; ++c) {
        const QStandardItem *item = first ? first->horizontalHeaderItem(c - 1) : nullptr;
        writer.write(1, c, item ? item->text() : QString(), header);
    }

    CellFormat cell = bordered();
    int w = 2;
    for (int g = 0; g < groupCount; ++g) {
        const QStandardItemModel *model = groupModels.value(g, nullptr);
        if (!model)
            continue;
        for (int r = 0; r < model->rowCount(); ++r) {
            // Looked up without inserting: an unknown class has no colour.
            cell.fillColor = rowColours.value(colourClassOf(model, r));
            for (int c = 1; c <= SavedColumns; ++c)
                writer.write(w, c, displayText(model, r, c - 1), cell);
            writer.setRowHeight(w, RowHeight);
            ++w;
        }
    }

    for (auto it = columnWidths().cbegin(); it != columnWidths().cend(); ++it)
        writer.setColumnWidth(it.key(), it.value());
}

} // namespace tablesave
