// The hub's group tree and group tables: the family workbook is read once at
// construction into the tree of groups and one table model per group; a
// click on a group shows its table.
#include "hub/mainwindow.h"

#include "ui_mainwindow.h"

#include "seam/dialogseam.h"
#include "table/grouptree.h"
#include "table/parameterworkbook.h"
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
    // A missing workbook is already reported; a refused one is reported
    // here, and then no part of it reaches the table either.
    tableRefused = !tableMissing && !openInitWorkbook(tableWorkbookPath);
}

bool MainWindow::openInitWorkbook(const QString &path)
{
    loginOnlyCodes.clear();
    treeChildren.clear();
    std::shared_ptr<WorkbookReader> opened = takeWorkbookReadAhead(path);
    const bool readAhead = opened != nullptr;
    if (!opened)
        opened = std::make_shared<WorkbookReader>();
    WorkbookReader &reader = *opened;
    // A workbook that cannot be read has no table headers either. Every
    // sheet is checked before any of them is loaded, so a refused workbook
    // leaves no group behind.
    bool ok = readAhead || reader.open(path);
    for (int i = 0; ok && i < reader.sheetCount(); ++i)
        ok = reader.selectSheet(i) && grouptree::hasTableHeaders(reader);
    for (int i = 0; ok && i < reader.sheetCount(); ++i) {
        ok = reader.selectSheet(i);
        if (ok)
            loadParameterTree(reader);
    }
    if (!ok)
        dialogs::critical(this, grouptree::headerMismatchTitle(), grouptree::headerMismatchText());
    // The constructor loads the table from the same file next.
    if (ok && !uiReady && path == tableWorkbookPath)
        m_startupWorkbook = std::move(opened);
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
    // A missing, unreadable or refused workbook has already been reported by
    // the tree loader; the table stays as it was.
    if (tableMissing || tableRefused)
        return;
    valueDescriptions.clear();
    std::shared_ptr<WorkbookReader> opened = std::move(m_startupWorkbook);
    m_startupWorkbook.reset();
    if (!opened) {
        opened = std::make_shared<WorkbookReader>();
        // An unreadable workbook has already been reported by the tree loader.
        if (!opened->open(tableWorkbookPath))
            return;
    }
    WorkbookReader &reader = *opened;
    for (int i = 0; i < reader.sheetCount(); ++i) {
        if (!reader.selectSheet(i))
            continue;
        ui->m_tableView->setItemDelegateForColumn(2, windows().itemEditor(false));
        loadParameterTables(reader);
    }
}

void MainWindow::loadParameterTables(const WorkbookReader &sheet)
{
    std::unique_ptr<paramworkbook::ParameterTable> ahead = takeTableReadAhead(sheet);
    const QString problems
        = ahead ? m_table.load(std::move(*ahead)) : m_table.load(sheet, rowColours);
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
