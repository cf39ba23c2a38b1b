/*
 * Exercises the table's two value editors, a spin box and a hex line edit, through the hub
 * window's own delegates. A new monitor window is built before each test and supplies the hub; the
 * editor tests add rows to a scratch model and open editors on them, while the later tests change
 * or click cells of the hub's own table so that its change and click handling runs. The flags
 * editorActive and editPending follow an edit from the opening of its editor to the wait for
 * Enter, and a linkFailureCount of 10 stands for a link that is down.
 */
#include "monitor/mainwindow1.h"
#include "paramtable/itemeditors.h"
#include "hub/mainwindow.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QValidator>
#include <QtTest>

#include <memory>

// The value column's editors, ranged by data type, and the mark that makes
// a committed edit wait for Enter.
class TestItemEditors : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void spinRangesByType_data();
    void spinRangesByType();
    void spinCommitWritesTheValueOrNothingWhileLinkDown();
    void hexEditorPadsAndRefusesNonHex_data();
    void hexEditorPadsAndRefusesNonHex();
    void busyFlagsSuppressPending_data();
    void busyFlagsSuppressPending();
    void hexCommitIsPaddedInTheCell();
    void doubleClickChoosesEditorAndMarksRow();

private:
    // Borrowed from m_monitor: set in init(), usable only until cleanup() destroys the monitor.
    MainWindow *m_hub = nullptr;
    std::unique_ptr<MainWindow1> m_monitor;
    // Child of m_hub, so Qt deletes it together with the hub and cleanup() needs no delete for it.
    QStandardItemModel *m_model = nullptr;

    // One parameter row laid out as the loader lays it: 0 address, 2 value,
    // 4 type, 9 radix mark.
    QModelIndex addRow(
        const QString &address, const QString &type, const QString &mark, const QString &value);
    QWidget *openEditor(QAbstractItemDelegate *delegate, const QModelIndex &index);
};

void TestItemEditors::init()
{
    m_monitor = std::make_unique<MainWindow1>(nullptr, QString());
    m_hub = m_monitor->paraTableWindow;
    m_model = new QStandardItemModel(0, 23, m_hub);
}

void TestItemEditors::cleanup()
{
    m_monitor.reset();
    m_hub = nullptr;
}

// Each of the 23 columns gets an item, so code that looks at a column not set here finds an empty
// text and not a null item. The returned index is the value cell of the new last row, for instance
// row 0, column 2 for the first one added. Rows added later go below it, so an index taken earlier
// still names its own cell.
QModelIndex TestItemEditors::addRow(
    const QString &address, const QString &type, const QString &mark, const QString &value)
{
    QList<QStandardItem *> row;
    for (int c = 0; c < 23; ++c)
        row << new QStandardItem;
    row[0]->setText(address);
    row[2]->setText(value);
    row[4]->setText(type);
    row[9]->setText(mark);
    m_model->appendRow(row);
    return m_model->index(m_model->rowCount() - 1, 2);
}

// Creates the editor and then fills it from the cell, two separate delegate calls that a view
// would normally make. The viewport becomes the editor's parent, yet callers hold the result in a
// unique_ptr: it is deleted at the end of the test, which also takes it off the parent's list,
// before cleanup() destroys the window. That way it is freed once.
QWidget *TestItemEditors::openEditor(QAbstractItemDelegate *delegate, const QModelIndex &index)
{
    QTableView *view = m_hub->findChild<QTableView *>("m_tableView");
    QWidget *editor = delegate->createEditor(view->viewport(), QStyleOptionViewItem(), index);
    delegate->setEditorData(editor, index);
    return editor;
}

// The limits are doubles for both kinds of spin box, since a double holds each 32-bit integer
// exactly. In the Q rows the step is one unit of the last decimal shown: 6 decimals give 0.000001,
// 0 decimals give 1.
void TestItemEditors::spinRangesByType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("isDouble");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("step");

    // An unknown type keeps the widget's own defaults.
    QTest::newRow("Uint16") << "Uint16" << false << 0.0 << 65535.0 << 0 << 1.0;
    QTest::newRow("Int16") << "Int16" << false << -32768.0 << 32767.0 << 0 << 1.0;
    QTest::newRow("Int32") << "Int32" << false << -2147483648.0 << 2147483647.0 << 0 << 1.0;
    QTest::newRow("Uint32 below 2^29") << "Uint32" << false << 0.0 << 536870911.0 << 0 << 1.0;
    QTest::newRow("unknown integer") << "Bool" << false << 0.0 << 99.0 << 0 << 1.0;
    // Type names are matched with their case, so this one falls back to the QSpinBox default range
    // of 0 to 99.
    QTest::newRow("uint16 is no Uint16") << "uint16" << false << 0.0 << 99.0 << 0 << 1.0;
    QTest::newRow("Q15") << "Q15" << true << -0.99996 << 0.99996 << 6 << 0.000001;
    QTest::newRow("Q13") << "Q13" << true << -3.45 << 3.45 << 4 << 0.0001;
    QTest::newRow("Q10") << "Q10" << true << -31.5 << 31.5 << 4 << 0.0001;
    // A Q type gets the double spin box even when it has no decimals and its limits are those of
    // Int16.
    QTest::newRow("Q0") << "Q0" << true << -32768.0 << 32767.0 << 0 << 1.0;
    // The range stays at the QDoubleSpinBox default, but decimals and step do not: the widget's
    // own would be 2 and 1.0.
    QTest::newRow("unknown Q") << "Q7" << true << 0.0 << 99.99 << 4 << 0.0001;
}

void TestItemEditors::spinRangesByType()
{
    QFETCH(QString, type);
    QFETCH(bool, isDouble);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(int, decimals);
    QFETCH(double, step);

    const QModelIndex index = addRow("1100", type, "D", "0");
    // Both flags are cleared first, so finding them set afterwards proves that opening the editor
    // set them.
    m_hub->editorActive = false;
    m_hub->editPending = false;
    std::unique_ptr<QWidget> editor(openEditor(m_hub->spinDelegate, index));
    QVERIFY(m_hub->editorActive && m_hub->editPending);
    // The hub is new for each data row, so the count starts afresh and one opening must give one
    // fill.
    QCOMPARE(m_hub->editorFillCount, 1);

    auto *doubleBox = qobject_cast<QDoubleSpinBox *>(editor.get());
    auto *intBox = qobject_cast<QSpinBox *>(editor.get());
    // QSpinBox and QDoubleSpinBox are siblings under QAbstractSpinBox, so just one of the two
    // casts can succeed; the common base then serves for the checks that apply to both.
    QCOMPARE(doubleBox != nullptr, isDouble);
    QCOMPARE(intBox != nullptr, !isDouble);
    QAbstractSpinBox *box = doubleBox ? static_cast<QAbstractSpinBox *>(doubleBox) : intBox;
    QCOMPARE(box->alignment(), Qt::AlignHCenter);
    QCOMPARE(box->font().pointSize(), 13);
    if (doubleBox) {
        QCOMPARE(doubleBox->minimum(), minimum);
        QCOMPARE(doubleBox->maximum(), maximum);
        QCOMPARE(doubleBox->decimals(), decimals);
        QCOMPARE(doubleBox->singleStep(), step);
        // Values beyond the range stop at its ends.
        doubleBox->setValue(maximum + 1);
        QCOMPARE(doubleBox->value(), maximum);
    } else {
        QCOMPARE(double(intBox->minimum()), minimum);
        QCOMPARE(double(intBox->maximum()), maximum);
        QCOMPARE(intBox->singleStep(), 1);
        // For Int32, int(maximum) + 1 would overflow a signed int, so the clamp is not tried
        // there. For Uint16 the box is given 65536 and must report 65535.
        if (maximum < 2147483647.0) {
            intBox->setValue(int(maximum) + 1);
            QCOMPARE(double(intBox->value()), maximum);
        }
    }
}

void TestItemEditors::spinCommitWritesTheValueOrNothingWhileLinkDown()
{
    const QModelIndex q15 = addRow("1100", "Q15", "D", "0.25");
    const QModelIndex int16 = addRow("1101", "Int16", "D", "-5");
    std::unique_ptr<QWidget> qEditor(openEditor(m_hub->spinDelegate, q15));
    std::unique_ptr<QWidget> iEditor(openEditor(m_hub->spinDelegate, int16));
    QCOMPARE(qobject_cast<QDoubleSpinBox *>(qEditor.get())->value(), 0.25);
    QCOMPARE(qobject_cast<QSpinBox *>(iEditor.get())->value(), -5);
    // Six decimals are what a Q15 editor holds, so this value must come back from the cell without
    // rounding. The editors keep their new values across the refused commit below, which lets the
    // same editor be committed again once the link is back.
    qobject_cast<QDoubleSpinBox *>(qEditor.get())->setValue(-0.123457);
    qobject_cast<QSpinBox *>(iEditor.get())->setValue(-300);

    QSignalSpy flag(m_hub, &MainWindow::emitFlag);
    // Ten failures make the commit a refusal: the cell keeps 0.25, emitFlag is sent once with 2,
    // and tableTouched is set. It is cleared beforehand so that the check shows this call set it.
    m_hub->linkFailureCount = 10;
    m_hub->tableTouched = false;
    m_hub->spinDelegate->setModelData(qEditor.get(), m_model, q15);
    QCOMPARE(m_model->data(q15).toString(), QStringLiteral("0.25"));
    QCOMPARE(flag.count(), 1);
    QCOMPARE(flag.first().first().toInt(), 2);
    QVERIFY(m_hub->tableTouched);

    m_hub->linkFailureCount = 0;
    m_hub->spinDelegate->setModelData(qEditor.get(), m_model, q15);
    m_hub->spinDelegate->setModelData(iEditor.get(), m_model, int16);
    QCOMPARE(m_model->data(q15).toString(), QStringLiteral("-0.123457"));
    QCOMPARE(m_model->data(int16).toString(), QStringLiteral("-300"));
    // Still the one signal from the refused commit; the two that went through sent none.
    QCOMPARE(flag.count(), 1);
}

void TestItemEditors::hexEditorPadsAndRefusesNonHex_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("longest"); // longest text the validator lets in

    // Padding fills up to the width of the type: four digits for 16 bits, eight for 32, so 1A
    // becomes 001A or 0000001A.
    QTest::newRow("Uint16 1A") << "Uint16"
                               << "1A"
                               << "001A"
                               << "ffff";
    // Text already in the cell is shown whole, although the validator would not let six digits be
    // typed.
    QTest::newRow("Uint16 longer stays") << "Uint16"
                                         << "123456"
                                         << "123456"
                                         << "ffff";
    QTest::newRow("Uint32 1A") << "Uint32"
                               << "1A"
                               << "0000001A"
                               << "FFFFffff";
    QTest::newRow("Int16 no pad, no validator") << "Int16"
                                                << "1A"
                                                << "1A"
                                                << "";
}

void TestItemEditors::hexEditorPadsAndRefusesNonHex()
{
    QFETCH(QString, type);
    QFETCH(QString, cell);
    QFETCH(QString, shown);
    QFETCH(QString, longest);

    const QModelIndex index = addRow("1100", type, "H", cell);
    std::unique_ptr<QWidget> widget(openEditor(m_hub->hexEditDelegate, index));
    auto *editor = qobject_cast<QLineEdit *>(widget.get());
    QVERIFY(editor);
    QVERIFY(m_hub->editorActive && m_hub->editPending);
    QCOMPARE(editor->text(), shown);
    QCOMPARE(editor->alignment(), Qt::AlignHCenter);

    const QValidator *validator = editor->validator();
    // An empty "longest" in the data row means that the type has no validator, and the test ends
    // here for it.
    QCOMPARE(validator != nullptr, !longest.isEmpty());
    if (!validator)
        return;
    // validate() takes its text and position by non-const reference, so the lambda works on a copy
    // of the text and a position of its own.
    auto state = [validator](QString text) {
        int pos = 0;
        return validator->validate(text, pos);
    };
    QCOMPARE(state("G"), QValidator::Invalid);
    QCOMPARE(state("1g"), QValidator::Invalid);
    QCOMPARE(state(longest), QValidator::Acceptable);
    // One digit too many, such as ffff0, must be Invalid and not Intermediate, because a line edit
    // still accepts keys that lead to an Intermediate text.
    QCOMPARE(state(longest + "0"), QValidator::Invalid);

    // Typed keys: the "G" never reaches the text.
    editor->clear();
    QTest::keyClicks(editor, "1G2");
    QCOMPARE(editor->text(), QStringLiteral("12"));
}

void TestItemEditors::busyFlagsSuppressPending_data()
{
    QTest::addColumn<bool>("editorActive");
    QTest::addColumn<bool>("readingTable");
    QTest::addColumn<bool>("downloadingTable");
    QTest::addColumn<bool>("readingScopeData");
    QTest::addColumn<int>("failures");
    QTest::addColumn<bool>("pending");

    // Each blocking row differs from this one in a single flag or count, so a failure points at
    // the condition that broke. The limit for the link lies between 9 failures, where an edit
    // still becomes pending, and 10, where it does not.
    QTest::newRow("free") << true << false << false << false << 0 << true;
    QTest::newRow("failures at 9") << true << false << false << false << 9 << true;
    QTest::newRow("no editor") << false << false << false << false << 0 << false;
    QTest::newRow("reading table") << true << true << false << false << 0 << false;
    QTest::newRow("downloading") << true << false << true << false << 0 << false;
    QTest::newRow("reading scope") << true << false << false << true << 0 << false;
    QTest::newRow("link down") << true << false << false << false << 10 << false;
}

void TestItemEditors::busyFlagsSuppressPending()
{
    QFETCH(bool, editorActive);
    QFETCH(bool, readingTable);
    QFETCH(bool, downloadingTable);
    QFETCH(bool, readingScopeData);
    QFETCH(int, failures);
    QFETCH(bool, pending);

    // The hub's own model is needed here, because the flags change in the hub's reaction to a
    // changed item.
    QStandardItemModel *model = m_hub->groupModels.value(0);
    QVERIFY(model);
    m_hub->editorActive = editorActive;
    m_hub->readingTable = readingTable;
    m_hub->downloadingTable = downloadingTable;
    m_hub->readingScopeData = readingScopeData;
    m_hub->linkFailureCount = failures;
    m_hub->editPending = false;

    // A cell outside the value column is never an edit.
    model->item(0, 1)->setText("renamed");
    QVERIFY(!m_hub->editPending);
    model->item(0, 2)->setText("3");
    QCOMPARE(m_hub->editPending, pending);
    // An edit that becomes pending uses up editorActive: "free" goes from true to false. A blocked
    // edit leaves the flag as it was, so "reading table" still has it true.
    QCOMPARE(m_hub->editorActive, editorActive && !pending);
}

void TestItemEditors::hexCommitIsPaddedInTheCell()
{
    // 100A is a hex Uint16 row of the shipped table; 1002 a decimal Int32.
    QStandardItem *hex = m_hub->valueItem("100A");
    QStandardItem *dec = m_hub->valueItem("1002");
    QVERIFY(hex && dec);
    m_hub->linkFailureCount = 0;
    m_hub->editorActive = true;
    // The padding is done in reaction to the changed text and keeps the case of the digits: 1a
    // becomes 001a, not 001A.
    hex->setText("1a");
    QCOMPARE(hex->text(), QStringLiteral("001a"));
    QVERIFY(m_hub->editPending);
    // The change above cleared this flag when it became pending, so it has to be set again for the
    // second commit.
    m_hub->editorActive = true;
    dec->setText("12");
    QCOMPARE(dec->text(), QStringLiteral("12"));
}

// Double clicks swap the delegate of the whole value column to suit the row, hex for 100A and spin
// box for 1000, and record the address being edited. The order of the calls matters: tableTouched
// is checked after a double click alone, before the first plain click sets it.
void TestItemEditors::doubleClickChoosesEditorAndMarksRow()
{
    QTableView *view = m_hub->findChild<QTableView *>("m_tableView");
    QStandardItemModel *model = m_hub->groupModels.value(0);
    const int hexRow = m_hub->rowOf("100A");
    const int decRow = m_hub->rowOf("1000");

    m_hub->slotRowDoubleClicked(model->index(hexRow, 2));
    QCOMPARE(view->itemDelegateForColumn(2),
        static_cast<QAbstractItemDelegate *>(m_hub->hexEditDelegate));
    QCOMPARE(m_hub->editedAddress, QStringLiteral("100A"));
    QVERIFY(!m_hub->tableTouched);

    m_hub->slotRowClicked(model->index(decRow, 2));
    QVERIFY(m_hub->tableTouched);
    m_hub->slotRowDoubleClicked(model->index(decRow, 2));
    QCOMPARE(
        view->itemDelegateForColumn(2), static_cast<QAbstractItemDelegate *>(m_hub->spinDelegate));
    QCOMPARE(m_hub->editedAddress, QStringLiteral("1000"));

    // A click on another cell drops a pending edit; the same cell keeps it.
    m_hub->editPending = true;
    // The cell clicked last is this same one, so the pending edit survives; the click on hexRow
    // then differs in row and drops it.
    m_hub->slotRowClicked(model->index(decRow, 2));
    QVERIFY(m_hub->editPending);
    m_hub->slotRowClicked(model->index(hexRow, 2));
    QVERIFY(!m_hub->editPending);
    QCOMPARE(m_hub->currentRow, hexRow);
    QCOMPARE(m_hub->currentColumn, 2);
    QCOMPARE(m_hub->clickedGroup, 0);
}

QTEST_MAIN(TestItemEditors)
#include "tst_itemeditors.moc"
