// The hub's group tree and group tables: the family workbook is read once at
// construction into the tree of groups and one table model per group; a
// click on a group shows its table.
#include "hub/mainwindow.h"

#include "ui_mainwindow.h"

#include "app/dialogseam.h"
#include "table/grouptree.h"
#include "table/parameterworkbook.h"
#include "paramtable/paramtableplaceholders.h"
#include "table/workbook.h"

#include <QBrush>
#include <QHeaderView>
#include <QStandardItem>

namespace
{

constexpr int FirstHiddenColumn = 4;
const int TableColumnWidths[] = { 50, 200, 220, 220, 200 };

} // namespace

void MainWindow::setupTreeView()
{
    groupCount = 0;
    treeItems.clear();
    const QIcon projectIcon(QStringLiteral("://images1/1.jpg"));
    treeIcons.insert(QStringLiteral("treeItem_Project"), projectIcon);
    treeIcons.insert(QStringLiteral("treeItem_group"), projectIcon);
    treeIcons.insert(QStringLiteral("treeItem_folder"), QIcon(QStringLiteral("://images1/2.jpg")));
    treeIcons.insert(
        QStringLiteral("treeItem_folder-ansys"), QIcon(QStringLiteral("://images1/3.jpg")));
    treeIcons.insert(QStringLiteral("treeItem_channel"),
        QIcon(QStringLiteral(":/treeItemIcon/res_treeItemIcon/channel.png")));

    // A tree built again replaces the one before.
    if (QStandardItemModel *old = treeModels.value(0, nullptr)) {
        if (ui->m_treeView->model() == old)
            ui->m_treeView->setModel(nullptr);
        old->deleteLater();
    }
    treeModels.insert(0, new QStandardItemModel(ui->m_treeView));
    ui->m_treeView->setHeaderHidden(true);
    if (!tableMissing) // already reported
        openInitWorkbook(tableWorkbookPath);
}

bool MainWindow::openInitWorkbook(const QString &path)
{
    loginOnlyCodes.clear();
    treeChildren.clear();
    WorkbookReader reader;
    // A workbook that cannot be read has no table headers either.
    bool ok = reader.open(path);
    for (int i = 0; ok && i < reader.sheetCount(); ++i) {
        ok = reader.selectSheet(i) && grouptree::hasTableHeaders(reader);
        if (ok)
            loadParameterTree(reader);
    }
    if (!ok)
        dialogs::critical(this, grouptree::headerMismatchTitle(), grouptree::headerMismatchText());
    return ok;
}

void MainWindow::loadParameterTree(const WorkbookReader &sheet)
{
    QStandardItemModel *model = treeModels.value(0, nullptr);
    if (!model)
        return;
    const QIcon icon = treeIcons.value(QStringLiteral("treeItem_Project"));
    QStringList codes;
    if (!loginOnlyCodes.isEmpty())
        codes << loginOnlyCodes;
    bool cut = false;
    const QVector<grouptree::GroupEntry> entries = grouptree::readGroupEntries(sheet, &cut);
    if (cut)
        dialogs::critical(this, paramworkbook::problemTitle(),
            QStringLiteral("The parameter table lists more than %1 groups or more than %2 parts "
                           "of a group; only the first ones are shown.")
                .arg(grouptree::MaxGroups)
                .arg(grouptree::MaxChildren));
    for (const grouptree::GroupEntry &entry : entries) {
        QStandardItem *item = grouptree::makeTreeItem(icon, entry.name, true);
        treeItems.insert(groupCount, item);
        model->appendRow(item);
        grouptree::GroupChildren children;
        for (const QString &name : entry.children) {
            QStandardItem *child = grouptree::makeTreeItem(icon, name, false);
            item->appendRow(child);
            children.items.insert(children.count, child);
            ++children.count;
        }
        treeChildren.insert(groupCount, children);
        codes << grouptree::loginCode(entry);
        ++groupCount;
    }
    loginOnlyCodes = codes.join(QLatin1Char('-'));

    ui->m_treeView->setModel(model);
    for (const int row : grouptree::loginOnlyRows(loginOnlyCodes))
        ui->m_treeView->setRowHidden(row, QModelIndex(), true);
}

void MainWindow::highlightTreeItem()
{
    if (QStandardItem *first = treeItems.value(0, nullptr))
        first->setBackground(QBrush(grouptree::highlightColour(), Qt::SolidPattern));
}

void MainWindow::colourTreeItems()
{
    for (QStandardItem *item : qAsConst(treeItems))
        item->setBackground(QBrush(grouptree::plainColour(), Qt::SolidPattern));
    if (QStandardItem *current = treeItems.value(currentIndex, nullptr))
        current->setBackground(QBrush(grouptree::highlightColour(), Qt::SolidPattern));
}

void MainWindow::on_m_treeView_clicked(const QModelIndex &index)
{
    if (!uiReady || !index.isValid())
        return;
    // Child entries name parts of a group; the table stays as it is.
    if (index.parent().isValid())
        return;
    currentIndex = index.row();
    // No cell of the newly shown table has been clicked yet.
    currentRow = -1;
    currentColumn = -1;
    ui->m_tableView->setModel(groupModels.value(currentIndex, nullptr));
    for (int c = FirstHiddenColumn; c < paramworkbook::ModelColumns; ++c)
        ui->m_tableView->setColumnHidden(c, true);
    colourTreeItems();
}

void MainWindow::loadStartupTable()
{
    valueDescriptions.clear();
    WorkbookReader reader;
    // An unreadable workbook has already been reported by the tree loader.
    if (!reader.open(tableWorkbookPath))
        return;
    for (int i = 0; i < reader.sheetCount(); ++i) {
        if (!reader.selectSheet(i))
            continue;
        if (!spinDelegate)
            spinDelegate = new SpinDelegate(this);
        ui->m_tableView->setItemDelegateForColumn(2, spinDelegate);
        loadParameterTables(reader);
    }
}

void MainWindow::loadParameterTables(const WorkbookReader &sheet)
{
    const QString problems = m_table.load(sheet, rowColours);
    ui->m_tableView->setModel(groupModels.value(0, nullptr));
    // One box per load, however many rows are wrong.
    if (!problems.isEmpty())
        dialogs::critical(this, paramworkbook::problemTitle(), problems);

    setTableFonts();

    ui->m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int c = FirstHiddenColumn; c < paramworkbook::ModelColumns; ++c)
        ui->m_tableView->setColumnHidden(c, true);
    // Never narrower than the column's header text ("Address").
    QHeaderView *header = ui->m_tableView->horizontalHeader();
    for (int c = 0; c < int(std::size(TableColumnWidths)); ++c)
        ui->m_tableView->setColumnWidth(c, std::max(TableColumnWidths[c], header->sectionSizeHint(c)));
    highlightTreeItem();
    connectTableSignals();
}
