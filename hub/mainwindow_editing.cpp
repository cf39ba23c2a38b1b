// Editing the parameter table: which cell was clicked in which group, the
// notes of the clicked row, the editor chosen for a row before it opens, and
// the mark that makes a committed edit wait for Enter or the set-value button.
#include "hub/mainwindow.h"

#include "ui_mainwindow.h"

#include "table/editorrules.h"
#include "table/parameterworkbook.h"
#include "table/valueconversions.h"

#include <QStandardItem>

namespace
{

constexpr int NoteColumn = 8;

// Returns an empty string for a null model, a row outside the model or a cell that has no item, so
// callers can pass a lookup result unchecked.
QString rowText(const QStandardItemModel *model, int row, int column)
{
    const QStandardItem *item = model ? model->item(row, column) : nullptr;
    return item ? item->text() : QString();
}

} // namespace

// Can be called again: Qt::UniqueConnection refuses a second identical connection, so a slot never
// runs twice for one signal. Qt supports this for member functions, not for lambdas.
void MainWindow::connectTableSignals()
{
    QTableView *view = ui->m_tableView;
    connect(view, &QTableView::clicked, this, &MainWindow::slotRowClicked, Qt::UniqueConnection);
    connect(view, &QTableView::doubleClicked, this, &MainWindow::slotRowDoubleClicked,
        Qt::UniqueConnection);
    for (QStandardItemModel *model : qAsConst(groupModels))
        if (model)
            connect(model, &QStandardItemModel::itemChanged, this, &MainWindow::my_itemChanged,
                Qt::UniqueConnection);
    connect(ui->m_treeView, &QTreeView::pressed, this, &MainWindow::slot_treeView_pressed,
        Qt::UniqueConnection);
    connect(ui->m_treeView, &QTreeView::expanded, this, &MainWindow::slot_treeView_pressed,
        Qt::UniqueConnection);
    if (QStandardItemModel *tree = treeModels.value(0, nullptr))
        connect(tree, &QStandardItemModel::itemChanged, this, &MainWindow::my_treeItemChanged,
            Qt::UniqueConnection);
}

void MainWindow::slotRowClicked(const QModelIndex &index)
{
    if (!uiReady || !index.isValid())
        return;
    const int row = index.row();
    const int column = index.column();
    const QStandardItemModel *model = groupModels.value(currentIndex, nullptr);
    splitNoteText(rowText(model, row, NoteColumn));
    ui->textEdit_2->setPlainText(factoryNoteText);
    ui->textEdit_3->setPlainText(customNoteText);
    noteRow = row;

    // Compared before currentRow and currentColumn are overwritten below. A click on another cell
    // drops the waiting edit; a second click on the same cell keeps it.
    if (row != currentRow || column != currentColumn)
        editPending = false;
    currentRow = row;
    currentColumn = column;
    clickedGroup = currentIndex;

    ui->textEdit_3->setEnabled(false);
    ui->pushButton_9->setEnabled(false);
    ui->pushButton_10->setEnabled(false);
    // Ends the protection slotRowDoubleClicked gave the edited row: decodeMonitorBlock skips a
    // guarded write only while this is false. In a double click the clicked signal comes first, so
    // the flag still ends up false.
    tableTouched = true;
    setToolWindowShown(1, this);
}

void MainWindow::slotRowDoubleClicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const QStandardItemModel *model = groupModels.value(currentIndex, nullptr);
    const bool hex = rowText(model, index.row(), valueconv::RadixColumn) == QLatin1String("H");
    // The delegate serves the whole value column, so it is chosen anew for the row at each double
    // click. Qt emits doubleClicked before it opens the editor, which therefore already uses this
    // delegate.
    ui->m_tableView->setItemDelegateForColumn(valueconv::ValueColumn, windows().itemEditor(hex));
    // Live values leave this row's value cell alone until the edit is
    // committed.
    editedAddress = rowText(model, index.row(), valueconv::AddressColumn);
    tableTouched = false;
}

// Runs for every change of a value cell, whether typed or set by code; the guards leave only a
// change made while editorActive is set and no bulk transfer is running.
void MainWindow::my_itemChanged(QStandardItem *item)
{
    if (!uiReady || !item || item->column() != valueconv::ValueColumn)
        return;
    // The table read's and the download's own cell updates are no edits.
    if (!editorActive || readingTable || downloadingTable || readingScopeData)
        return;
    const QStandardItemModel *model = item->model();
    const int row = item->row();
    if (rowText(model, row, valueconv::RadixColumn) == QLatin1String("H")) {
        const QString padded
            = itemeditors::padHexText(rowText(model, row, valueconv::TypeColumn), item->text());
        // setText emits itemChanged again and re-enters this slot before returning. The nested
        // call ends the recursion once padHexText hands the text back unchanged.
        if (padded != item->text())
            item->setText(padded);
    }
    // With the link counted as down, the new text stays in the cell but is not marked as pending,
    // and editorActive stays set.
    if (!linkFailureCount.down()) {
        editPending = true;
        editorActive = false;
    }
}

void MainWindow::my_treeItemChanged(QStandardItem *) { }

void MainWindow::showCurrentGroupTable()
{
    const QModelIndex clicked = ui->m_treeView->currentIndex();
    // A top-level tree item has an invalid parent, whose data is empty, so the table changes only
    // for such an item or when nothing is current. With a child item current, the view keeps its
    // model.
    if (clicked.parent().data(Qt::DisplayRole).toString().isEmpty())
        ui->m_tableView->setModel(groupModels.value(currentIndex, nullptr));
}

void MainWindow::setTableFonts()
{
    paramworkbook::setTableFonts(groupModels);
}
