/*
 * Shows a table model in a window that is built once, starts hidden and is hidden again instead of
 * closed. The model comes from outside through showParameterModel, and formatReadOnlyColumns then
 * sets which columns are seen and how wide they are.
 */
#include "paramtable/readonlyparatablemainwindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QTableView>

ReadOnlyParaTableMainWindow::ReadOnlyParaTableMainWindow(MainWindow1 *owner_, QWidget *parent)
    : QMainWindow(parent), owner(owner_)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ReadOnlyParaTableMainWindow"));
    resize(843, 531);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(200, 200);
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralwidget"));
    auto *layout = new QHBoxLayout(central);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    tableView = new QTableView(central);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    tableView->setMinimumSize(200, 200);
    layout->addWidget(tableView);
    setCentralWidget(central);

    tableView->setStyleSheet(QStringLiteral("background-color: rgb(255, 224, 153);"));
    tableView->resize(641, 680);
    resize(655, 750);
    setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
    setWindowTitle(QStringLiteral("Read-only parameter table"));
    tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    setWindowIcon(QIcon(QStringLiteral("://images2/只读参数2.png")));
    hide();
}

// The view does not take ownership of the model, so its owner must keep it alive while it is
// shown.
void ReadOnlyParaTableMainWindow::showParameterModel(QAbstractItemModel *model)
{
    tableView->setModel(model);
}

// Call it after showParameterModel: without a model the header has no sections to hide or size.
void ReadOnlyParaTableMainWindow::formatReadOnlyColumns()
{
    for (int c = 4; c <= 11; ++c)
        tableView->setColumnHidden(c, true);
    const int widths[] = {70, 160, 220, 260, 220};
    // Never narrower than the column's header text.
    for (int c = 0; c < 5; ++c)
        tableView->setColumnWidth(
            c, std::max(widths[c], tableView->horizontalHeader()->sectionSizeHint(c)));
}

void ReadOnlyParaTableMainWindow::closeEvent(QCloseEvent *event)
{
    // The window lives for the whole run: a close only hides its sub-window.
    event->ignore();
    // Inside an MDI area the parent is the sub-window frame, which would stay behind empty if only
    // this window were hidden. Without such a parent the cast gives null. Since both are hidden,
    // both must be shown again.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->hide();
    hide();
}
