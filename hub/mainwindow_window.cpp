// What the user sees of the parameter-table window: the tool bar and its
// small actions, the English texts over the form, the notes box, Escape and
// Enter in the window, resizing and closing.
#include "hub/mainwindow.h"
#include "hub/monitorfeed.h"

#include "ui_mainwindow.h"

#include "seam/dialogseam.h"
#include "hub/linkguards.h"
#include "table/tablenotes.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QStandardItem>
#include <QToolBar>

#include <algorithm>

namespace
{

constexpr int NoteColumn = 8;

const char *const HintText
    = "1. By selecting the upper item, and the lower right sub item to display the relevant "
      "parameters;\n2. Click each line to display the manufacturer's comments at the bottom. You "
      "can add user-defined notes for this line by clicking \"notes\" at the top or \"add notes\" "
      "at the bottom right corner;\n3. Double click the cell of parameter value to modify the "
      "value. After modification, press enter or click \"Set value\" to complete modification";

} // namespace

void MainWindow::buildParaToolBar()
{
    const QString buttonStyle = QStringLiteral("background-color: rgb(225,225,225);");
    for (QWidget *w : { static_cast<QWidget *>(ui->pushButton),
             static_cast<QWidget *>(ui->pushButton_19), static_cast<QWidget *>(ui->pushButton_21),
             static_cast<QWidget *>(ui->pushButton_8), static_cast<QWidget *>(ui->pushButton_9),
             static_cast<QWidget *>(ui->pushButton_10), static_cast<QWidget *>(ui->checkBox_2) })
        w->setStyleSheet(buttonStyle);
    // Red until the first good poll.
    ui->label_5->setText(QStringLiteral("Communication timeout"));
    ui->label_5->raise();
    ui->label_5->setStyleSheet(QStringLiteral("background-color: rgb(255,0,0);"));

    QFont actionFont;
    actionFont.setPointSize(15);
    actionFont.setWeight(62);
    auto makeAction = [this, &actionFont](const char *text, const char *icon, const char *tip,
                          const char *shortcut) {
        auto *action
            = new QAction(QIcon(QString::fromLatin1(icon)), QString::fromLatin1(text), this);
        action->setToolTip(QString::fromLatin1(tip));
        action->setStatusTip(QString::fromLatin1(tip));
        if (shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
        action->setFont(actionFont);
        return action;
    };
    saveAction = makeAction("&Save", ":/images2/SaveParam1.png",
        "Save table to specified excel (Shortcut: Ctrl + s)", "Ctrl+S");
    connect(saveAction, &QAction::triggered, this, &MainWindow::saveActionClick);
    noteAction = makeAction(
        "&Notes", ":/images2/NoteParam1.png", "Add a custom comment for the current row", nullptr);
    connect(noteAction, &QAction::triggered, this, &MainWindow::noteActionClick);
    readAction = makeAction("&Read", ":/images2/ReadParam1.png", "Read drive data", nullptr);
    connect(readAction, &QAction::triggered, this, &MainWindow::recTableModle);
    downloadAction = makeAction("&Download", ":/images2/DownParam1.png",
        "Transfer table data inside the drive (Shortcut: Ctrl + D)", "Ctrl+D");
    connect(downloadAction, &QAction::triggered, this, &MainWindow::transferActionClick);
    eepromAction
        = makeAction("&EEPROM", ":/images2/SaveEEP1.png", "Save drive data to EEPROM", nullptr);
    connect(eepromAction, &QAction::triggered, this, &MainWindow::eepActionClick);
    signInAction = makeAction("Sign in", ":/images2/Log_on1.png", "Backstage login", nullptr);
    connect(signInAction, &QAction::triggered, this, &MainWindow::loginActionClick);
    initializeAction = makeAction("&Initialize", ":/images2/DownParam1.png",
        "Initialize factory parameter list", nullptr);
    connect(initializeAction, &QAction::triggered, this, &MainWindow::initializeActionClick);

    paraToolBar = new QToolBar(QStringLiteral("MainMenu"), this);
    paraToolBar->setObjectName(QStringLiteral("MainMenu"));
    paraToolBar->addActions(
        { saveAction, noteAction, readAction, downloadAction, eepromAction, signInAction,
            initializeAction });
    // The program offers no way to it yet: the action stays hidden.
    initializeAction->setVisible(false);
    paraToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    addToolBar(paraToolBar);
    paraToolBar->setStyleSheet(QStringLiteral("background-color:rgb(220, 220, 220);"));
}

namespace
{

// Lines of text a text box shows, with its frame.
int textBoxHeight(const QWidget *box, int lines)
{
    return lines * box->fontMetrics().lineSpacing() + 2 * 4 + 2;
}

} // namespace

void MainWindow::applyEnglishFormTexts()
{
    // The table takes the height the window has: rows as tall as their text,
    // the hints and the legend no taller than they need.
    ui->verticalLayout_8->setStretchFactor(ui->m_tableView, 1);
    QFont cellFont;
    cellFont.setPointSize(11);
    cellFont.setWeight(60);
    const int rowHeight = QFontMetrics(cellFont).height() + 1;
    ui->m_tableView->verticalHeader()->setMinimumSectionSize(rowHeight);
    ui->m_tableView->verticalHeader()->setDefaultSectionSize(rowHeight);
    ui->textEdit->setMaximumHeight(textBoxHeight(ui->textEdit, 2));
    for (QLabel *legend :
        { ui->label_6, ui->label_7, ui->label_8, ui->label_9, ui->label_10, ui->label_11 })
        legend->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    ui->pushButton_19->setText(QStringLiteral("Read-only"));
    ui->label_5->setText(QStringLiteral("Communication timeout"));
    ui->textEdit->setPlainText(QString::fromLatin1(HintText));
    ui->pushButton->setText(QStringLiteral("Set value"));
    ui->label->setText(QStringLiteral("Custom notes"));
    ui->pushButton_8->setText(QStringLiteral("Add notes"));
    ui->pushButton_9->setText(QStringLiteral("Add Ok"));
    ui->pushButton_10->setText(QStringLiteral("Clear"));
    ui->label_6->setText(QStringLiteral("Read-only"));
    ui->label_7->setText(QStringLiteral("System"));
    ui->label_8->setText(QStringLiteral("Not used"));
    ui->label_9->setText(QStringLiteral("Other"));
    ui->label_10->setText(QStringLiteral("Reset"));
    ui->label_11->setText(QStringLiteral("Normal"));
}

void MainWindow::eepActionClick()
{
    if (linkguards::checkLink(*this) != 0)
        return;
    if (dialogs::choice(this, BoxKind::Question, QStringLiteral("Tips"),
            QStringLiteral("Save EEPROM data?"), { QStringLiteral("YES"), QStringLiteral("NO") })
        != 0)
        return;
    enqueueRequest(2, 1);
}

void MainWindow::noteActionClick()
{
    on_pushButton_8_clicked();
}

void MainWindow::on_pushButton_8_clicked()
{
    ui->textEdit_3->setEnabled(true);
    ui->pushButton_9->setEnabled(true);
    ui->pushButton_10->setEnabled(true);
}

void MainWindow::on_pushButton_10_clicked()
{
    ui->textEdit_3->clear();
}

void MainWindow::on_pushButton_19_clicked()
{
    emit monitorFeed->readOnlyTableRequested();
}

void MainWindow::slot_treeView_pressed(const QModelIndex &index)
{
    ui->m_treeView->resizeColumnToContents(index.column());
}

void MainWindow::splitNoteText(const QString &cell)
{
    const tablenotes::NoteParts parts = tablenotes::splitNote(cell);
    factoryNoteText = parts.factory;
    customNoteText = parts.custom;
}

void MainWindow::on_pushButton_9_clicked()
{
    // Only a row clicked in the group shown has a note to store.
    QStandardItemModel *model = groupModels.value(currentIndex, nullptr);
    QStandardItem *cell = model && noteRow >= 0 && clickedGroup == currentIndex
        ? model->item(noteRow, NoteColumn)
        : nullptr;
    if (!cell)
        return;
    const QString custom = ui->textEdit_3->toPlainText();
    if (custom.isEmpty()
        && dialogs::choice(this, BoxKind::Question, QStringLiteral("warning"),
               QStringLiteral("Warning! The current input is empty. Do you want to "
                              "clear the user-defined comments of this line?"),
               { QStringLiteral("YES"), QStringLiteral("NO") })
            != 0)
        return;
    cell->setText(tablenotes::joinNote(factoryNoteText, custom));
    ui->textEdit_3->setEnabled(false);
    ui->pushButton_9->setEnabled(false);
    ui->pushButton_10->setEnabled(false);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this) {
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            close();
        return false;
    }
    if (watched != ui->m_tableView)
        return QMainWindow::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            commitEditedRow();
    }
    return false;
}

void MainWindow::commitEditedRow()
{
    const QModelIndex current = ui->m_tableView->currentIndex();
    const int r = current.row();
    const int c = current.column();
    if (!current.isValid() || r != currentRow || c != currentColumn || !editPending
        || currentIndex != clickedGroup)
        return;
    if (linkFailureCount.down()) {
        reportToUser(1, 0, QStringLiteral("error"),
            QStringLiteral("The current communication is abnormal. Please check the "
                           "communication and try again!"));
        return;
    }
    QStandardItemModel *model = groupModels.value(currentIndex, nullptr);
    if (!model)
        return;
    // An editor still open on the cell hands its value to the model first.
    // Moving to the next row would do so too, but a group of one row has no
    // other row to move to, and its old value would be sent.
    if (QWidget *editor = ui->m_tableView->indexWidget(current))
        if (QAbstractItemDelegate *delegate = ui->m_tableView->itemDelegate(current))
            emit delegate->commitData(editor);
    const int n = model->rowCount();
    ui->m_tableView->selectRow(r + 1 == n ? n - 2 : r + 1);
    editPending = false;
    editorActive = false;
    tableTouched = true;
    syncMonitorFromRow(r, c, currentIndex);
    if (linkguards::checkLink(*this) == 0)
        prepareRowWrite(r, c, currentIndex);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    const int dw = width() - lastWidth;
    const int dh = height() - lastHeight;
    lastWidth = width();
    lastHeight = height();
    ui->label_5->move(ui->label_5->x(), ui->label_5->y() + dh);
    for (int c = 0; c < 5; ++c)
        ui->m_tableView->setColumnWidth(c, ui->m_tableView->columnWidth(c) + dw / 5);
    ui->m_tableView->resize(ui->m_tableView->width() + dw, ui->m_tableView->height() + dh);
    // A seventh of the window, but no more than two lines (they scroll):
    // the rest is the table's.
    for (QWidget *w : { static_cast<QWidget *>(ui->textEdit_2),
             static_cast<QWidget *>(ui->textEdit_3), static_cast<QWidget *>(ui->textEdit) })
        w->setFixedHeight(std::min(height() / 7, textBoxHeight(w, 2)));
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The window lives for the whole run; the shell hides its sub-window.
    event->ignore();
    setToolWindowShown(0, this);
}
