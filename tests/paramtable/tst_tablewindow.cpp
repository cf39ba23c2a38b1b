/*
 * Drives the parameter-table window with synthetic clicks and key presses and checks what becomes
 * of them in its models, queues and boxes. Tests that need a drive use HubFixture, whose simulated
 * drive keeps its registers and the frames it received; the others build a MainWindow1 and take
 * the table window from it. Tests that need the link up set linkFailureCount to 0 by hand.
 * RecordingSeam records the message boxes and gives back queued choices. An edit runs from
 * openValueEditor through typeInto and Enter into writeQueue, and from there to the drive.
 */
#include "app/appresources.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "support/hubfixture.h"
#include "support/recordingseam.h"
#include "support/tablefixtures.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeView>
#include <QSet>
#include <QtTest>

#include <memory>

// The parameter-table window as the user works it: the tool bar, the edit
// committed with Enter and written to the simulated drive, the notes box,
// resizing and closing.
class TestTableWindow : public QObject
{
    Q_OBJECT
private slots:
    void toolBarActions_data();
    void toolBarActions();
    void eepromAsksThenRequests();
    void enterWritesEditedValueAndMovesOn_data();
    void enterWritesEditedValueAndMovesOn();
    void linkLostBeforeEnterSendsNothing();
    void enterInAOneRowGroupSendsTheEditedValue();
    void enterWithoutPendingEditDoesNothing();
    void noteSplits_data();
    void noteSplits();
    void notesShowStoreAndClear();
    void noteWithoutClickedRowStoresNothing();
    void resizeAndClose();
};

namespace
{

// Found by object name, so this gives null if the view is renamed in the form.
QTableView *tableOf(MainWindow *hub)
{
    return hub->findChild<QTableView *>("m_tableView");
}

// Shows group `group` (tree row) of the shipped table in the table.
void showGroup(MainWindow *hub, int group)
{
    const QTreeView *tree = hub->findChild<QTreeView *>("m_treeView");
    // The slot is called directly, without a click on the tree. The QCOMPARE after it returns from
    // this helper alone, so after a mismatch the test is marked failed but its caller runs on.
    hub->on_m_treeView_clicked(tree->model()->index(group, 0));
    QCOMPARE(hub->currentIndex, group);
}

// Clicks, then double-clicks the value cell of `row`, as the user opens its
// editor; returns the editor.
QWidget *openValueEditor(MainWindow *hub, int row)
{
    QTableView *view = tableOf(hub);
    // Column 2 holds the value.
    const QModelIndex index = view->model()->index(row, 2);
    // A row outside the visible part has a rectangle outside the viewport, and the clicks would
    // miss it, so the row is scrolled into view before its position is taken.
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    // Null when the double click opened no editor, which is why the callers check the pointer
    // before they type.
    return view->indexWidget(index);
}

void typeInto(QWidget *editor, const QString &text)
{
    // Selecting the present text makes the first key replace it. Without this, typing 77 would add
    // to the old number instead of taking its place. An editor of another type is typed into as it
    // stands.
    if (auto *box = qobject_cast<QAbstractSpinBox *>(editor))
        box->selectAll();
    else if (auto *line = qobject_cast<QLineEdit *>(editor))
        line->selectAll();
    QTest::keyClicks(editor, text);
}

// Every write frame that reached the drive.
int writeFrames(const DriveSimFixture &sim)
{
    // Byte 1 of a frame is the function code, where Modbus uses 6 for writing one register and 16
    // for writing several. Read requests in the same list add 0.
    int writes = 0;
    for (const QByteArray &frame : sim.requests())
        writes += frame.at(1) == 6 || frame.at(1) == 16;
    return writes;
}

} // namespace

void TestTableWindow::toolBarActions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<QString>("icon");

    // The row names are positions on the tool bar: toolBarActions turns the first character of the
    // name into the index of the action. A new action in the middle of the bar therefore means
    // renumbering the rows after it.
    QTest::newRow("0") << "&Save"
                       << "Save table to specified excel (Shortcut: Ctrl + s)"
                       << "Ctrl+S"
                       << ":/images2/SaveParam1.png";
    QTest::newRow("1") << "&Notes"
                       << "Add a custom comment for the current row"
                       << ""
                       << ":/images2/NoteParam1.png";
    QTest::newRow("2") << "&Read"
                       << "Read drive data"
                       << ""
                       << ":/images2/ReadParam1.png";
    QTest::newRow("3") << "&Download"
                       << "Transfer table data inside the drive (Shortcut: Ctrl + D)"
                       << "Ctrl+D"
                       << ":/images2/DownParam1.png";
    QTest::newRow("4") << "&EEPROM"
                       << "Save drive data to EEPROM"
                       << ""
                       << ":/images2/SaveEEP1.png";
    QTest::newRow("5") << "Sign in"
                       << "Backstage login"
                       << ""
                       << ":/images2/Log_on1.png";
    // Kept on the bar, hidden.
    QTest::newRow("6") << "&Initialize"
                       << "Initialize factory parameter list"
                       << ""
                       << ":/images2/DownParam1.png";
}

void TestTableWindow::toolBarActions()
{
    QFETCH(QString, text);
    QFETCH(QString, tip);
    QFETCH(QString, shortcut);
    QFETCH(QString, icon);

    // Comes before the window is built, since the icons are looked up under ":/" paths, which
    // exist once the resources are registered.
    registerResources();
    MainWindow1 monitor(nullptr, QString());
    MainWindow *hub = monitor.paraTableWindow;
    const QToolBar *bar = hub->findChild<QToolBar *>("MainMenu");
    QVERIFY(bar);
    QCOMPARE(bar->windowTitle(), QStringLiteral("MainMenu"));
    QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    // toolBarArea takes a pointer to a non-const bar, hence the cast; the bar is not changed.
    QCOMPARE(hub->toolBarArea(const_cast<QToolBar *>(bar)), Qt::TopToolBarArea);
    const QList<QAction *> actions = bar->actions();
    QCOMPARE(actions.size(), 7);
    // Row "4" gives '4' - '0' = 4, the EEPROM action. Taking one character limits this to ten
    // actions.
    const QAction *action = actions.at(QTest::currentDataTag()[0] - '0');
    // The last action, Initialize, must be hidden and the six before it visible.
    QCOMPARE(action->isVisible(), action != actions.last());
    QCOMPARE(action->text(), text);
    QCOMPARE(action->toolTip(), tip);
    QCOMPARE(action->statusTip(), tip);
    // An empty text makes an empty key sequence, so the rows with "" require that the action has
    // no shortcut.
    QCOMPARE(action->shortcut(), QKeySequence(shortcut));
    QVERIFY(QFile::exists(icon));
    // QIcon has no comparison of its own, so both icons are rendered at 16 pixels and the images
    // compared. Two missing icons would compare equal as null images, which the next check rules
    // out.
    QCOMPARE(action->icon().pixmap(16).toImage(), QIcon(icon).pixmap(16).toImage());
    QVERIFY(!action->icon().pixmap(16).isNull());
    QCOMPARE(action->font().pointSize(), 15);
    QCOMPARE(action->font().weight(), 62);
}

void TestTableWindow::eepromAsksThenRequests()
{
    MainWindow1 monitor(nullptr, QString());
    MainWindow *hub = monitor.paraTableWindow;
    RecordingSeam seam;

    // Link down: the link check refuses and nothing is asked or queued.
    hub->eepromAction->trigger();
    QCOMPARE(seam.messageCount(), 1);
    QCOMPARE(seam.last()->text, QStringLiteral("The current communication is abnormal!"));
    QVERIFY(hub->requestQueue->isEmpty());

    // A count of 0 makes the link check pass, so the same action now gets as far as the question.
    hub->linkFailureCount = 0;
    seam.clear();
    // Choices are button positions: with "YES", "NO" on the box, 1 is NO and 0 is YES. The answer
    // is queued before the trigger because the box is asked for while the action runs.
    seam.choiceAnswers << 1;
    hub->eepromAction->trigger();
    QCOMPARE(seam.messageCount(), 1);
    QCOMPARE(seam.last()->kind, RecordingSeam::Kind::Choice);
    QCOMPARE(seam.last()->title, QStringLiteral("Tips"));
    QCOMPARE(seam.last()->text, QStringLiteral("Save EEPROM data?"));
    QCOMPARE(seam.last()->buttons, (QStringList { "YES", "NO" }));
    QVERIFY(hub->requestQueue->isEmpty());

    // "YES" queues the EEPROM save asked by the table (requester 1).
    seam.choiceAnswers << 0;
    hub->eepromAction->trigger();
    QCOMPARE(hub->requestQueue->size(), 1);
    QCOMPARE(hub->requestQueue->head().code, 2);
    QCOMPARE(hub->requestQueue->head().requester, 1);
}

void TestTableWindow::enterWritesEditedValueAndMovesOn_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("registerValue");
    QTest::addColumn<QString>("cellAfter");
    QTest::addColumn<int>("selectedAfter"); // -1: the next row

    // Group index 3 of the shipped table: 1080 (Uint16, decimal) is row 2,
    // 108C (Uint16, hex) row 4, 109D (Uint16, decimal) its last row, 8.
    QTest::newRow("decimal row") << "1080"
                                 << "1234" << 1234 << "1234" << -1;
    // Typed digits are read in the base of the row: 1a is sent as 0x1A, which is 26, and the cell
    // shows it padded to four digits.
    QTest::newRow("hex row padded") << "108C"
                                    << "1a" << 0x1A << "001a" << -1;
    // Row 8 has no row after it, so the selection goes back to row 7.
    QTest::newRow("last row selects the one before") << "109D"
                                                     << "77" << 77 << "77" << 7;
}

void TestTableWindow::enterWritesEditedValueAndMovesOn()
{
    QFETCH(QString, address);
    QFETCH(QString, typed);
    QFETCH(int, registerValue);
    QFETCH(QString, cellAfter);
    QFETCH(int, selectedAfter);

    HubFixture f;
    QVERIFY2(f.start(), qPrintable(f.errorString()));
    MainWindow *hub = f.hub();
    hub->linkFailureCount = 0;
    hub->show();
    // The clicks and keys need a window that is really on screen, laid out and able to take the
    // focus.
    QVERIFY(QTest::qWaitForWindowExposed(hub));
    showGroup(hub, 3);
    const int row = hub->rowOf(address);
    QVERIFY(row >= 0);
    // The address text is hexadecimal: "1080" is register 0x1080, not 1080 decimal.
    const quint16 reg = quint16(address.toUInt(nullptr, 16));
    // None of the typed values equals 0x5555, so a write that fails to arrive leaves a value the
    // later comparison rejects. Requests are cleared afterwards, so the frames counted belong to
    // this edit.
    f.sim.setReg(reg, 0x5555);
    f.sim.clearRequests();
    RecordingSeam seam;

    QWidget *editor = openValueEditor(hub, row);
    QVERIFY(editor);
    QCOMPARE(hub->editedAddress, address);
    typeInto(editor, typed);
    QTest::keyClick(editor, Qt::Key_Enter);

    // Keeps the event loop running while the write goes out and the answer comes back; the loop
    // ends as soon as the queue is empty, or fails after ten seconds.
    QTRY_VERIFY_WITH_TIMEOUT(hub->writeQueue->isEmpty(), 10000);
    QCOMPARE(seam.messageCount(), 0);
    QCOMPARE(writeFrames(f.sim), 1);
    // The write must be the first frame since the clearing, with no read ahead of it.
    const QByteArray frame = f.sim.requests().first();
    QCOMPARE(int(std::uint8_t(frame.at(1))), 6);
    // The register address comes high byte first: 0x10 and 0x80 give 0x1080. The casts matter
    // because char may be signed, and 0x80 would then count as -128 and spoil the sum.
    QCOMPARE((std::uint8_t(frame.at(2)) << 8) | std::uint8_t(frame.at(3)), int(reg));
    QCOMPARE(int(f.sim.reg(reg)), registerValue);
    QCOMPARE(hub->valueText(address), cellAfter);

    // Row 2 gives 3 and row 4 gives 5; the last row carries its own target, 7.
    const int expected = selectedAfter < 0 ? row + 1 : selectedAfter;
    QVERIFY(tableOf(hub)->selectionModel()->isRowSelected(expected, QModelIndex()));
    QVERIFY(!hub->editPending && !hub->editorActive && hub->tableTouched);
}

void TestTableWindow::linkLostBeforeEnterSendsNothing()
{
    HubFixture f;
    QVERIFY2(f.start(), qPrintable(f.errorString()));
    MainWindow *hub = f.hub();
    hub->linkFailureCount = 0;
    hub->show();
    QVERIFY(QTest::qWaitForWindowExposed(hub));
    showGroup(hub, 3);
    const int row = hub->rowOf("1080");
    f.sim.setReg(0x1080, 0x5555);
    f.sim.clearRequests();
    RecordingSeam seam;

    QWidget *editor = openValueEditor(hub, row);
    QVERIFY(editor);
    typeInto(editor, "4321");
    // The edit is committed while the link is up...
    QAbstractItemDelegate *delegate = tableOf(hub)->itemDelegateForColumn(2);
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor);
    QVERIFY(hub->editPending);
    QCOMPARE(hub->valueText("1080"), QStringLiteral("4321"));

    // ...and the link is lost before Enter.
    hub->linkFailureCount = 1000;
    // The editor is closed by now, so the key goes to the table itself.
    QTest::keyClick(tableOf(hub), Qt::Key_Enter);
    QCOMPARE(seam.messageCount(), 1);
    QCOMPARE(seam.last()->kind, RecordingSeam::Kind::Notice);
    QCOMPARE(seam.last()->title, QStringLiteral("error"));
    QCOMPARE(seam.last()->text,
        QStringLiteral("The current communication is abnormal. Please check the "
                       "communication and try again!"));
    // Something that must not happen cannot be waited for, so the event loop gets 300 ms in which
    // a stray write could still reach the drive.
    QTest::qWait(300);
    QVERIFY(hub->writeQueue->isEmpty());
    QCOMPARE(writeFrames(f.sim), 0);
    QCOMPARE(f.sim.reg(0x1080), quint16(0x5555));
    // The value stays in the table, unsent, and the row stays where it was.
    QCOMPARE(hub->valueText("1080"), QStringLiteral("4321"));
    QCOMPARE(tableOf(hub)->currentIndex().row(), row);
}

void TestTableWindow::enterInAOneRowGroupSendsTheEditedValue()
{
    // A group of one row has no next row to move to; the value typed is
    // still the value sent.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    tablefixtures::Rows rows { tablefixtures::headerRow() };
    // The two rows differ in their last text, 1One and 2Two, which puts them in different groups
    // and leaves group 0 with the single row 1100.
    rows << tablefixtures::parameterRow(
        "1100", "P1100", "5", "Uint16", "读写", "1", "1", QString(), "D", "1One");
    rows << tablefixtures::parameterRow(
        "1101", "P1101", "6", "Uint16", "读写", "1", "2", QString(), "D", "2Two");
    const QString error
        = tablefixtures::writeWorkbooks({ { dir.filePath("file/QM37H25_English.xlsx"), rows } });
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Has to exist before the fixture is built, because boxes already come up during that. They
    // are dropped by the clear() before the edit.
    RecordingSeam seam; // the address check names what this table lacks
    // A pointer, so that the fixture can be built inside the block below and live on after it.
    // Being declared after dir and seam, it is also destroyed before them.
    std::unique_ptr<HubFixture> f;
    {
        // The temporary directory is the current one while the window loads its table, so the
        // workbook under file/ is the one found.
        tablefixtures::CurrentDirectory cwd(dir.path());
        f = std::make_unique<HubFixture>();
    }
    QVERIFY2(f->start(), qPrintable(f->errorString()));
    MainWindow *hub = f->hub();
    QCOMPARE(hub->groupModels.value(0)->rowCount(), 1);
    hub->linkFailureCount = 0;
    hub->show();
    QVERIFY(QTest::qWaitForWindowExposed(hub));
    f->sim.clearRequests();
    seam.clear();

    QWidget *editor = openValueEditor(hub, 0);
    QVERIFY(editor);
    typeInto(editor, "321");
    // This test uses Return and enterWritesEditedValueAndMovesOn the keypad's Enter; both keys
    // must send the value.
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(hub->writeQueue->isEmpty(), 10000);
    QCOMPARE(seam.messageCount(), 0);
    QCOMPARE(writeFrames(f->sim), 1);
    QCOMPARE(int(f->sim.reg(0x1100)), 321);
    QCOMPARE(hub->valueText("1100"), QStringLiteral("321"));
}

void TestTableWindow::enterWithoutPendingEditDoesNothing()
{
    MainWindow1 monitor(nullptr, QString());
    MainWindow *hub = monitor.paraTableWindow;
    // With the link up, a missing write cannot be put down to the link check; it must come from
    // the conditions tested here.
    hub->linkFailureCount = 0;
    RecordingSeam seam;
    QTableView *view = tableOf(hub);
    const QModelIndex index = view->model()->index(2, 2);
    // Marks row 2 as the clicked row, which Enter compares with the current cell.
    hub->slotRowClicked(index);
    view->setCurrentIndex(index);

    // Nothing edited.
    QTest::keyClick(view, Qt::Key_Return);
    // Edited, but the current cell is not the clicked one.
    hub->editPending = true;
    // Row 3 is now current while row 2 is still the clicked one, so Enter must send nothing. The
    // edit is not used up either: editPending stays set.
    view->setCurrentIndex(view->model()->index(3, 2));
    QTest::keyClick(view, Qt::Key_Return);
    QVERIFY(hub->writeQueue->isEmpty());
    QCOMPARE(seam.messageCount(), 0);
    QVERIFY(hub->editPending);
}

void TestTableWindow::noteSplits_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("factory");
    QTest::addColumn<QString>("custom");

    // The factory part is what stands before the first $$$, line break included. The custom part
    // starts after the mark, loses one character, normally the line break, and ends at a next
    // mark. So "A\n$$$\nB\n$$$\nC" gives "A\n" and "B\n", and C is in neither part.
    QTest::newRow("no mark") << "Maker only"
                             << "Maker only"
                             << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("stored note") << "Maker\n$$$\nMine"
                                 << "Maker\n"
                                 << "Mine";
    QTest::newRow("mark at end") << "Maker$$$"
                                 << "Maker"
                                 << "";
    QTest::newRow("first character dropped") << "Maker$$$xMine"
                                             << "Maker"
                                             << "Mine";
    QTest::newRow("up to a next mark") << "A\n$$$\nB\n$$$\nC"
                                       << "A\n"
                                       << "B\n";
    QTest::newRow("mark first") << "$$$\nMine"
                                << ""
                                << "Mine";
}

void TestTableWindow::noteSplits()
{
    QFETCH(QString, cell);
    QFETCH(QString, factory);
    QFETCH(QString, custom);

    MainWindow1 monitor(nullptr, QString());
    MainWindow *hub = monitor.paraTableWindow;
    // The two parts are left in members of the window, not returned.
    hub->splitNoteText(cell);
    QCOMPARE(hub->factoryNoteText, factory);
    QCOMPARE(hub->customNoteText, custom);
}

void TestTableWindow::notesShowStoreAndClear()
{
    MainWindow1 monitor(nullptr, QString());
    MainWindow *hub = monitor.paraTableWindow;
    RecordingSeam seam;
    QStandardItemModel *model = hub->groupModels.value(0);
    QStandardItem *note = model->item(1, 8);
    note->setText("Maker\n$$$\nOld");
    auto *makerBox = hub->findChild<QTextEdit *>("textEdit_2");
    auto *userBox = hub->findChild<QTextEdit *>("textEdit_3");
    auto *addOk = hub->findChild<QPushButton *>("pushButton_9");
    auto *clear = hub->findChild<QPushButton *>("pushButton_10");

    // A click on a row splits its note in column 8 into the two boxes. Editing stays locked until
    // the Notes action is triggered.
    hub->slotRowClicked(model->index(1, 1));
    QCOMPARE(makerBox->toPlainText(), QStringLiteral("Maker\n"));
    QCOMPARE(userBox->toPlainText(), QStringLiteral("Old"));
    QVERIFY(!userBox->isEnabled() && !addOk->isEnabled() && !clear->isEnabled());

    hub->noteAction->trigger();
    QVERIFY(userBox->isEnabled() && addOk->isEnabled() && clear->isEnabled());
    userBox->setPlainText("New");
    QTest::mouseClick(addOk, Qt::LeftButton);
    // The factory text "Maker\n", then "\n$$$\n", then the new note: storing puts its own line
    // break before the mark, which is why two stand there.
    QCOMPARE(note->text(), QStringLiteral("Maker\n\n$$$\nNew"));
    QVERIFY(!userBox->isEnabled() && !addOk->isEnabled());
    QCOMPARE(seam.messageCount(), 0);

    // Empty: the question first; NO keeps everything, YES clears the note.
    hub->on_pushButton_8_clicked();
    QTest::mouseClick(clear, Qt::LeftButton);
    QVERIFY(userBox->toPlainText().isEmpty());
    // One answer for each of the two clicks on addOk: NO first, then YES.
    seam.choiceAnswers << 1 << 0;
    QTest::mouseClick(addOk, Qt::LeftButton);
    QCOMPARE(seam.messageCount(), 1);
    QCOMPARE(seam.last()->title, QStringLiteral("warning"));
    QCOMPARE(seam.last()->text,
        QStringLiteral("Warning! The current input is empty. Do you want to clear the "
                       "user-defined comments of this line?"));
    QCOMPARE(seam.last()->buttons, (QStringList { "YES", "NO" }));
    QCOMPARE(note->text(), QStringLiteral("Maker\n\n$$$\nNew"));
    // After NO the box stays open, so the user can go on typing.
    QVERIFY(userBox->isEnabled());
    QTest::mouseClick(addOk, Qt::LeftButton);
    // Clearing removes the custom text but keeps the mark and the factory part before it.
    QCOMPARE(note->text(), QStringLiteral("Maker\n\n$$$\n"));
    QVERIFY(!userBox->isEnabled());
}

void TestTableWindow::noteWithoutClickedRowStoresNothing()
{
    MainWindow1 monitor(nullptr, QString());
    MainWindow *hub = monitor.paraTableWindow;
    RecordingSeam seam;
    QStandardItemModel *group0 = hub->groupModels.value(0);
    const QString before = group0->item(0, 8)->text();
    auto *userBox = hub->findChild<QTextEdit *>("textEdit_3");

    // Nothing clicked yet.
    hub->on_pushButton_8_clicked();
    userBox->setPlainText("Lost?");
    // This is the store button that notesShowStoreAndClear clicks, here with no row chosen. The
    // typed text must go nowhere, not into row 0 by default.
    hub->on_pushButton_9_clicked();
    QCOMPARE(group0->item(0, 8)->text(), before);

    // A row clicked in group 0, then group 1 shown: its row of that number
    // is no row the user chose.
    hub->slotRowClicked(group0->index(0, 1));
    showGroup(hub, 1);
    QStandardItemModel *group1 = hub->groupModels.value(1);
    const QString other = group1->item(0, 8)->text();
    hub->on_pushButton_8_clicked();
    userBox->setPlainText("Lost?");
    hub->on_pushButton_9_clicked();
    QCOMPARE(group1->item(0, 8)->text(), other);
    QCOMPARE(group0->item(0, 8)->text(), before);
    QCOMPARE(seam.messageCount(), 0);
}

void TestTableWindow::resizeAndClose()
{
    MainWindow1 monitor(nullptr, QString());
    MainWindow *hub = monitor.paraTableWindow;
    hub->show();
    QVERIFY(QTest::qWaitForWindowExposed(hub));
    QTableView *view = tableOf(hub);
    const int column1 = view->columnWidth(1);

    // Width and height change together: the 100 extra pixels of width are for the column check,
    // the height of 700 for the boxes.
    hub->resize(hub->width() + 100, 700);
    // A resize may take effect later, when the window system confirms it, so the new height is
    // waited for.
    QTRY_COMPARE(hub->height(), 700);
    // A seventh of the height, but no more than two lines: the rest is the
    // table's.
    for (const char *name : { "textEdit", "textEdit_2", "textEdit_3" }) {
        QTextEdit *box = hub->findChild<QTextEdit *>(name);
        // 700 / 7 = 100 is the upper limit; the next check sets two text lines as the lower one.
        QVERIFY(box->height() <= 100);
        QVERIFY(box->height() >= 2 * box->fontMetrics().lineSpacing());
    }
    // Column 1 gets a fifth of the added width, 100 / 5 = 20.
    QCOMPARE(view->columnWidth(1), column1 + 20);
    QCOMPARE(hub->lastHeight, 700);

    // Closing only asks the shell to hide the window (here there is none, so
    // it stays); the window itself is never closed or destroyed.
    QVERIFY(!hub->close());
    QTest::keyClick(hub, Qt::Key_Escape);
    QVERIFY(hub->isVisible());
}

QTEST_MAIN(TestTableWindow)
#include "tst_tablewindow.moc"
