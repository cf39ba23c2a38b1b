// The DI/DO configuration window in the shell against the simulated drive:
// the form as built, loading the channel rows, "Configure" through the DI/DO
// queue (back-to-back presses both arrive), the software-command boxes from
// the cells' register values with their way back when a command fails, the
// lamps, the DI enable and the filter time.
#include "drivefunctions/dixdoxconfigdialog.h"
#include "monitor/mainwindow1.h"
#include "table/cellmarks.h"
#include "jobs/didoqueue.h"
#include "table/jobqueue.h"
#include "hub/mainwindow.h"
#include "table/parametercells.h"
#include "scope/osc_main.h"
#include "support/recordingseam.h"
#include "support/scopefixture.h"

#include "ui_dixdoxconfigdialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItem>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

namespace
{

// Style sheets expected on a command box that is set and on one that is clear, compared character
// by character.
const QString Active = QStringLiteral("color: rgb(46,138,46);");
const QString Plain = QStringLiteral("color: rgb(0, 0, 51);");

void setCell(MainWindow *hub, const QString &address, const QString &text)
{
    paramcells::setRowValueText(hub->modelOf(address), hub->rowOf(address), text);
}

// A row missing from the table comes back as a marker text, so a comparison fails with a readable
// message and no null item is dereferenced.
QString cell(MainWindow *hub, const QString &address)
{
    const QStandardItem *item = hub->valueItem(address);
    return item ? item->text() : QStringLiteral("<missing>");
}

// Finds a widget by type and object name. A wrong name ends the run at once through qFatal, so
// callers can use the result without a null check.
template<typename T> T *child(const QWidget *w, const char *name)
{
    T *found = w->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no %s", name);
    return found;
}

// Runs the event loop until the DI/DO, command and request queues are all empty at the same
// moment, or gives false after 20 s. Tests compare the drive's writes after this, since a click
// merely queues them.
bool queuesIdle(MainWindow *hub)
{
    return QTest::qWaitFor(
        [hub] {
            return hub->diDoQueue->isEmpty() && hub->commandQueue->isEmpty()
                && hub->requestQueue->isEmpty();
        },
        20000);
}

// The check box of a channel row, checked by a click as the user does.
void chooseChannel(DixDoxConfigDialog *d, const QString &address, int function, int level)
{
    QCheckBox *box = d->channelBoxes.value(address);
    // A click on a box already checked would uncheck it, so a second call for the same channel
    // changes only its choices. A click is used because setChecked does not emit clicked.
    if (!box->isChecked())
        box->click();
    d->functionCombos.value(address)->setCurrentIndex(function);
    d->levelCombos.value(address)->setCurrentIndex(level);
}

} // namespace

class TestDiDoConfig : public QObject
{
    Q_OBJECT
private slots:
    void formAsBuilt();
    void dialogAfterConstruction();
    void loadingTheRows();
    void configureExamples_data();
    void configureExamples();
    void backToBackConfiguresBothArrive();
    void nothingCheckedAndMissingRows();
    void commandBoxes_data();
    void commandBoxes();
    void commandBitsFromTheRegisterValue();
    void failedCommandPutsTheBoxBack_data();
    void failedCommandPutsTheBoxBack();
    void commandStateText_data();
    void commandStateText();
    void realStateLamps();
    void diEnable();
    void filterTimeOnEnter();
    void escapeHidesTheSubWindow();
};

void TestDiDoConfig::formAsBuilt()
{
    // The form alone, before the dialog's own settings.
    QDialog dialog;
    Ui::DixDoxConfigDialog ui;
    ui.setupUi(&dialog);
    QCOMPARE(dialog.objectName(), QStringLiteral("DixDoxConfigDialog"));
    QCOMPARE(dialog.size(), QSize(1577, 779));
    QCOMPARE(ui.tabWidget->currentIndex(), 1);
    const QList<QComboBox *> combos = dialog.findChildren<QComboBox *>();
    // Sixteen channels with a function list and a level list each make 32. The item count tells
    // them apart: 33 items are a function list, with an empty entry plus functions 1 to 32, and 2
    // items are a level list.
    QCOMPARE(combos.size(), 32);
    int functionLists = 0;
    for (QComboBox *combo : combos) {
        QVERIFY2(!combo->isEnabled(), qPrintable(combo->objectName()));
        QCOMPARE(combo->currentIndex(), 0);
        QVERIFY(combo->count() == 2 || combo->count() == 33);
        if (combo->count() == 33) {
            ++functionLists;
            QCOMPARE(combo->itemText(0), QString());
        } else {
            QCOMPARE(combo->itemText(0), QStringLiteral("0"));
            QCOMPARE(combo->itemText(1), QStringLiteral("1"));
        }
    }
    QCOMPARE(functionLists, 16);
    // Item index and function number agree because the empty entry stands at 0. The index can thus
    // serve as the function number, which the "Configure" tests depend on.
    QCOMPARE(ui.comboBox_18->itemText(32), QStringLiteral("32-曲线记录（GRAPH）"));
    QCOMPARE(ui.comboBox_38->itemText(32), QStringLiteral("32-Z脉冲输出(软输出)(Zpulse)"));
    QCOMPARE(ui.comboBox_38->itemText(3), QStringLiteral("3-霍尔错误(反馈异常) (FdbErr)"));
    QCOMPARE(ui.comboBox_20->itemText(10), QStringLiteral("10-速度命令0（SPD0）"));
    const QList<QCheckBox *> boxes = dialog.findChildren<QCheckBox *>();
    QCOMPARE(boxes.size(), 48);
    for (QCheckBox *box : boxes)
        QVERIFY(!box->isChecked());
    QCOMPARE(ui.checkBox_30->text(), QStringLiteral("DI0------>"));
    QCOMPARE(ui.checkBox_47->text(), QStringLiteral("DO5------>"));
    QCOMPARE(ui.checkBox_29->text(), QStringLiteral("曲线记录（GRAPH）"));
    QVERIFY(!ui.label_49->isEnabled());
    QVERIFY(ui.label_58->isEnabled() && ui.label_61->isEnabled());
    QCOMPARE(ui.spinBox->maximum(), 99);
    QCOMPARE(ui.pushButton_2->focusPolicy(), Qt::NoFocus);
    QVERIFY(!ui.pushButton_5->autoDefault());
}

void TestDiDoConfig::dialogAfterConstruction()
{
    ScopeRig rig(HubLink::Usb);
    DixDoxConfigDialog *d = rig.monitor()->dixDoxConfigDialog;
    QCOMPARE(d->windowTitle(), QStringLiteral("DI/DO configuration"));
    QCOMPARE(child<QTabWidget>(d, "tabWidget")->currentIndex(), 0);
    QCOMPARE(child<QTabWidget>(d, "tabWidget")->tabText(1),
        QStringLiteral("Configure digital IO output"));
    QCOMPARE(child<QSpinBox>(d, "spinBox")->maximum(), 32767);
    QCOMPARE(child<QPushButton>(d, "pushButton")->text(), QStringLiteral("Activate Di enable"));
    for (QComboBox *combo : d->findChildren<QComboBox *>())
        QVERIFY(!combo->isEnabled());
    QCOMPARE(d->channelBoxes.size(), 16);
    // The same box sits in two maps under different keys: command1Boxes has it at 16, while
    // commandBoxes has it at 15, its bit number in 100C. Using the key of one map in the other
    // would miss by one.
    QCOMPARE(d->command1Boxes.value(16), child<QCheckBox>(d, "checkBox_29"));
    QCOMPARE(d->commandBoxes.value(15), child<QCheckBox>(d, "checkBox_29"));
    for (QLabel *lamp : d->lampWidgets)
        QCOMPARE(lamp->styleSheet(), QStringLiteral("background-color:rgb(0, 85, 0);"));
    QVERIFY(d->isHidden());
}

void TestDiDoConfig::loadingTheRows()
{
    ScopeRig rig(HubLink::Usb);
    DixDoxConfigDialog *d = rig.monitor()->dixDoxConfigDialog;
    d->channelBoxes.value("1230")->click();
    // Four hex digits per channel row, starting at 1230, with the level in the high byte and the
    // function in the low byte. 0120 gives level 1 and function 0x20 = 32; 000a gives function 10,
    // so lower-case digits are read too. The second text holds the two command words.
    d->recSignal_to_dixDoxConfig(QStringLiteral("012000FF000a"), QStringLiteral("00000000"));
    QCOMPARE(d->functionCombos.value("1230")->currentIndex(), 32);
    QCOMPARE(d->levelCombos.value("1230")->currentText(), QStringLiteral("1"));
    // 0xFF: function 127 is no item; level 0.
    QCOMPARE(d->functionCombos.value("1231")->currentIndex(), -1);
    QCOMPARE(d->levelCombos.value("1231")->currentText(), QStringLiteral("0"));
    QCOMPARE(d->functionCombos.value("1232")->currentIndex(), 10);
    // The rows keep their check and enabled state.
    QVERIFY(d->channelBoxes.value("1230")->isChecked());
    QVERIFY(d->functionCombos.value("1230")->isEnabled());
    QVERIFY(!d->functionCombos.value("1231")->isEnabled());

    // An empty functions text changes no row and still shows the words.
    d->recSignal_to_dixDoxConfig(QString(), QStringLiteral("00010000"));
    QCOMPARE(d->functionCombos.value("1230")->currentIndex(), 32);
    QVERIFY(child<QCheckBox>(d, "checkBox")->isChecked());
}

void TestDiDoConfig::configureExamples_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("function");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("cellText");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("title");
    // The emitted values hold four digits for each of the ten inputs, and the mask holds one digit
    // for each. 1233 is the fourth row, so its 000a ends at digit 16, 24 zeros follow for the six
    // rows after it, and the fourth mask digit is 1.
    QTest::newRow("DI3 function 10 level 0")
        << "1233" << 10 << 0 << "000a"
        << "000000000000000a" + QString(24, '0') << "0001000000"
        << "DI/DO configuration                   Configure digital IO input succeeded";
    // Six outputs, 123A to 123F, make 24 digits and a six-digit mask. With no function chosen the
    // level alone fills the high byte, so level 1 gives 0100 in the last row.
    QTest::newRow("DO5 no function level 1")
        << "123F" << 0 << 1 << "0100" << QString(20, '0') + "0100"
        << "000001"
        << "DI/DO configuration                      Configure digital IO output succeeded";
}

void TestDiDoConfig::configureExamples()
{
    QFETCH(QString, address);
    QFETCH(int, function);
    QFETCH(int, level);
    QFETCH(QString, cellText);
    QFETCH(QString, values);
    QFETCH(QString, mask);
    QFETCH(QString, title);
    ScopeRig rig(HubLink::Serial);
    QVERIFY2(rig.start(), qPrintable(rig.errorString()));
    MainWindow *hub = rig.hub();
    DixDoxConfigDialog *d = rig.monitor()->dixDoxConfigDialog;
    // A text comparison is enough to tell the two sides apart, because 9 sorts before A: 1230 to
    // 1239 are inputs, 123A to 123F are outputs.
    const bool inputs = address < QLatin1String("123A");
    chooseChannel(d, address, function, level);
    QSignalSpy lists(d, &DixDoxConfigDialog::emitSignal_DI_DO);
    child<QPushButton>(d, inputs ? "pushButton_2" : "pushButton_5")->click();

    // The table shows the new word right after the click, before the queue has been given time to
    // write it.
    QCOMPARE(cell(hub, address), cellText);
    QCOMPARE(lists.size(), 1);
    QCOMPARE(lists.first(), (QVariantList { inputs ? 1 : 2, values, mask }));
    QVERIFY(queuesIdle(hub));
    // A single write is expected: the unchecked channels stand in the emitted list as zeros, and
    // those zeros must not reach the drive.
    QCOMPARE(rig.writesSeen(), QStringList { address + "=" + cellText.toUpper() });
    QCOMPARE(d->windowTitle(), title);
    QVERIFY(d->titleTimer->isActive());
    QCOMPARE(rig.seam().messageCount(), 0);
}

void TestDiDoConfig::backToBackConfiguresBothArrive()
{
    ScopeRig rig(HubLink::Serial);
    QVERIFY2(rig.start(), qPrintable(rig.errorString()));
    MainWindow *hub = rig.hub();
    DixDoxConfigDialog *d = rig.monitor()->dixDoxConfigDialog;
    chooseChannel(d, "1230", 1, 0);
    chooseChannel(d, "1231", 2, 1);
    chooseChannel(d, "1232", 3, 0);
    child<QPushButton>(d, "pushButton_2")->click();
    // Pressed again before the first has been written: DI0 changes, DI1 and
    // DI2 are left out of the second list.
    d->functionCombos.value("1230")->setCurrentIndex(25);
    d->channelBoxes.value("1231")->click();
    d->channelBoxes.value("1232")->click();
    chooseChannel(d, "1239", 32, 1);
    child<QPushButton>(d, "pushButton_2")->click();
    chooseChannel(d, "123A", 17, 0);
    child<QPushButton>(d, "pushButton_5")->click();
    // The event loop has not run between the clicks, so all three lists still wait. A queue that
    // held only the latest list would lose the first press.
    QCOMPARE(hub->diDoQueue->size(), 3);

    QVERIFY(queuesIdle(hub));
    // The first list goes out whole and ahead of the second, although DI0 was changed meanwhile:
    // 1230 is written as 0001 and then as 0019, which is function 25.
    QCOMPARE(rig.writesSeen(),
        (QStringList {
            "1230=0001", "1231=0102", "1232=0003", "1230=0019", "1239=0120", "123A=0011" }));
    // DI1 was unchecked for the second press, so the word from the first press stays in the drive.
    QCOMPARE(rig.sim.reg(0x1231), quint16(0x0102));
    QCOMPARE(cell(hub, "1230"), QStringLiteral("0019"));
    QCOMPARE(cell(hub, "1239"), QStringLiteral("0120"));
    QVERIFY(d->windowTitle().endsWith(QStringLiteral("Configure digital IO output succeeded")));
    QCOMPARE(rig.seam().messageCount(), 0);
}

void TestDiDoConfig::nothingCheckedAndMissingRows()
{
    ScopeRig rig(HubLink::Usb);
    QVERIFY2(rig.start(), qPrintable(rig.errorString()));
    MainWindow *hub = rig.hub();
    DixDoxConfigDialog *d = rig.monitor()->dixDoxConfigDialog;
    QSignalSpy lists(d, &DixDoxConfigDialog::emitSignal_DI_DO);

    child<QPushButton>(d, "pushButton_5")->click();
    QCOMPARE(d->windowTitle(),
        QStringLiteral("DI/DO configuration") + QString(50, ' ')
            + "No Dox configuration is currently checked");
    // The outputs' title stays until the title timer next runs.
    QVERIFY(!d->titleTimer->isActive());
    child<QPushButton>(d, "pushButton_2")->click();
    QCOMPARE(d->windowTitle(),
        QStringLiteral("DI/DO configuration") + QString(50, ' ')
            + "No Dix configuration is currently checked");
    QTRY_COMPARE(d->windowTitle(), QStringLiteral("DI/DO configuration"));

    // A checked row that the table lacks is named; nothing changes or goes.
    chooseChannel(d, "1230", 4, 0);
    chooseChannel(d, "1233", 5, 0);
    const QString before = cell(hub, "1230");
    // Takes the row out of both lookups while its box stays on the form, so the test can press
    // "Configure" for a channel the table does not know.
    hub->addrToModel.remove("1233");
    hub->addrToRow.remove("1233");
    child<QPushButton>(d, "pushButton_2")->click();
    QCOMPARE(rig.seam().messageCount(), 1);
    QCOMPARE(rig.seam().last()->text,
        QStringLiteral("Parameter 1233 is not in the parameter table; nothing was sent to the "
                       "drive."));
    // 1230 is a row the table still has, yet it must be unchanged too: one missing row refuses the
    // whole list, so the rows have to be looked up before the first cell is changed.
    QCOMPARE(cell(hub, "1230"), before);
    QCOMPARE(lists.size(), 0);
    // Looking up with operator[] would insert the missing address with a default row and make
    // later lookups succeed, so the entry must still be absent.
    QVERIFY(!hub->addrToRow.contains("1233"));

    // Unchecking a row leaves it out, its choice kept.
    d->channelBoxes.value("1233")->click();
    QVERIFY(!d->functionCombos.value("1233")->isEnabled());
    QCOMPARE(d->channelBoxes.value("1233")->styleSheet(), Plain);
    QCOMPARE(d->functionCombos.value("1233")->currentIndex(), 5);
    child<QPushButton>(d, "pushButton_2")->click();
    QCOMPARE(lists.size(), 1);
    QCOMPARE(lists.first().at(2).toString(), QStringLiteral("1000000000"));
}

void TestDiDoConfig::commandBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("cellText");
    QTest::addColumn<bool>("recordBox"); // the oscilloscope's "Curve test" box follows
    // Bit 6 is 0x0040 in 100B, and bit 15 in the next row is 0x8000 in 100C. Of these two, just
    // the second is tied to the oscilloscope's box.
    QTest::newRow("checkBox_5: 100B bit 6") << "checkBox_5"
                                            << "100B"
                                            << "0040" << false;
    QTest::newRow("checkBox_29: 100C bit 15") << "checkBox_29"
                                              << "100C"
                                              << "8000" << true;
}

void TestDiDoConfig::commandBoxes()
{
    QFETCH(QString, box);
    QFETCH(QString, address);
    QFETCH(QString, cellText);
    QFETCH(bool, recordBox);
    ScopeRig rig(HubLink::Usb);
    QVERIFY2(rig.start(), qPrintable(rig.errorString()));
    MainWindow *hub = rig.hub();
    DixDoxConfigDialog *d = rig.monitor()->dixDoxConfigDialog;
    // Both words start out known and clear, so the word written is just the bit clicked. A cell
    // without a value would have the click refused.
    setCell(hub, "100B", "0000");
    setCell(hub, "100C", "0000");
    QCheckBox *b = child<QCheckBox>(d, box.toLatin1());
    QCheckBox *curveTest = rig.osc()->m_cureRecordCheckBox;

    b->click();
    QCOMPARE(cell(hub, address), cellText);
    QCOMPARE(b->styleSheet(), Active);
    QCOMPARE(curveTest->isChecked(), recordBox);
    QVERIFY(queuesIdle(hub));
    QCOMPARE(rig.writesSeen(), QStringList { address + "=" + cellText });
    QVERIFY(b->isChecked());

    b->click();
    QCOMPARE(cell(hub, address), QStringLiteral("0000"));
    QCOMPARE(b->styleSheet(), Plain);
    QVERIFY(!curveTest->isChecked());
    QVERIFY(queuesIdle(hub));
    QCOMPARE(rig.writesSeen(), (QStringList { address + "=" + cellText, address + "=0000" }));
    QCOMPARE(rig.seam().messageCount(), 0);
}

void TestDiDoConfig::commandBitsFromTheRegisterValue()
{
    // A cell showing a description keeps the word beside it: the other bits
    // are written as they are, never as 0.
    ScopeRig rig(HubLink::Usb);
    QVERIFY2(rig.start(), qPrintable(rig.errorString()));
    MainWindow *hub = rig.hub();
    DixDoxConfigDialog *d = rig.monitor()->dixDoxConfigDialog;
    // The cell's text begins with 1 while its stored word is 0x0101. Setting bit 6 must give
    // 0x0101 | 0x0040 = 0x0141; working from the text would lose bit 8.
    paramcells::setRegisterValue(hub->valueItem("100B"), QStringLiteral("1: 伺服启动"), 0x0101u);
    child<QCheckBox>(d, "checkBox_5")->click();
    QVERIFY(queuesIdle(hub));
    QCOMPARE(rig.writesSeen(), QStringList { "100B=0141" });
    QCOMPARE(cell(hub, "100B"), QStringLiteral("0141"));

    // A cell without any value refuses instead.
    setCell(hub, "100C", QStringLiteral("not a word"));
    // With no word to start from, the other 15 bits are unknown. The click is undone, one message
    // names the parameter and nothing is queued.
    child<QCheckBox>(d, "checkBox_20")->click();
    QVERIFY(!child<QCheckBox>(d, "checkBox_20")->isChecked());
    QCOMPARE(rig.seam().messageCount(), 1);
    QVERIFY(rig.seam().last()->text.startsWith("Parameter 100C (DI software commands)"));
    QVERIFY(hub->commandQueue->isEmpty());
}

void TestDiDoConfig::failedCommandPutsTheBoxBack_data()
{
    QTest::addColumn<bool>("refused"); // link refused at the click, else a silent drive
    QTest::newRow("link refused") << true;
    QTest::newRow("silent drive") << false;
}

void TestDiDoConfig::failedCommandPutsTheBoxBack()
{
    QFETCH(bool, refused);
    ScopeRig rig(HubLink::Serial);
    QVERIFY2(rig.start(), qPrintable(rig.errorString()));
    MainWindow *hub = rig.hub();
    hub->commandTimer->setInterval(10);
    DixDoxConfigDialog *d = rig.monitor()->dixDoxConfigDialog;
    setCell(hub, "100C", "0003");
    rig.sim.setReg(0x100C, 3); // the drive holds what the table shows
    QCheckBox *b = child<QCheckBox>(d, "checkBox_29");
    QCheckBox *curveTest = rig.osc()->m_cureRecordCheckBox;
    if (refused)
        hub->linkFailureCount = 10;
    else
        rig.sim.setSilent(true);

    b->click();
    if (!refused) {
        // Shown at once, taken back when the drive never answered.
        QVERIFY(b->isChecked());
        QCOMPARE(cell(hub, "100C"), QStringLiteral("8003"));
        QVERIFY(curveTest->isChecked());
    }
    QVERIFY(queuesIdle(hub));
    QVERIFY(!b->isChecked());
    // A refused click ends before the box is ever coloured, so its style sheet is still empty. In
    // the silent case the box was coloured and has then been set back to the plain one.
    QCOMPARE(b->styleSheet(), refused ? QString() : Plain);
    if (!refused) {
        // Never confirmed: no value until the drive is heard and read back.
        QVERIFY(cellmarks::isValueUnknown(hub->valueItem("100C")));
        rig.sim.setSilent(false);
        // Once the drive answers again the cell is read back without any further step by the test,
        // and it shows the 3 the drive has kept.
        QTRY_COMPARE_WITH_TIMEOUT(cell(hub, "100C"), QStringLiteral("0003"), 10000);
    }
    QCOMPARE(cell(hub, "100C"), QStringLiteral("0003"));
    // Text and stored word are checked apart, since a later click builds its new word from the
    // stored one.
    QCOMPARE(paramcells::rowRegisterValue(hub->modelOf("100C"), hub->rowOf("100C")),
        std::optional<quint32>(3));
    QVERIFY(!curveTest->isChecked());
    QCOMPARE(rig.seam().messageCount(), 1);
    QCOMPARE(rig.seam().last()->text,
        refused ? QStringLiteral("The current communication is abnormal!")
                : QStringLiteral("Communication timeout!  "));
}

void TestDiDoConfig::commandStateText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("checked");
    // The first four digits are the word of 100B, the last four that of 100C: 0001 is bit 0 and
    // 8000 is bit 15. The names must be listed in sorted order, because the result is sorted
    // before the comparison.
    QTest::newRow("0001 8000") << "00018000" << QStringList { "checkBox", "checkBox_29" };
    QTest::newRow("all clear") << "00000000" << QStringList {};
    // Short or not a number: missing or foreign characters count as 0.
    QTest::newRow("one digit") << "1" << QStringList { "checkBox_16" };
    QTest::newRow("a description") << "0: 运行" << QStringList {};
}

void TestDiDoConfig::commandStateText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, checked);
    ScopeRig rig(HubLink::Usb);
    DixDoxConfigDialog *d = rig.monitor()->dixDoxConfigDialog;
    // Sets the command boxes first, so that a bit that is 0 in the text has to clear its box and
    // cannot pass by leaving it alone.
    d->showDiDoCommandState(QStringLiteral("FFFFFFFF"));
    d->showDiDoCommandState(text);
    QStringList shown;
    // The channel boxes are searched too, so a command word that checked one of them would show up
    // as an extra name.
    for (QCheckBox *box : d->findChildren<QCheckBox *>())
        if (box->isChecked())
            shown << box->objectName();
    shown.sort();
    QCOMPARE(shown, checked);
    QCOMPARE(rig.osc()->m_cureRecordCheckBox->isChecked(), checked.contains("checkBox_29"));
    for (QCheckBox *box : d->command1Boxes)
        QCOMPARE(box->styleSheet(), box->isChecked() ? Active : Plain);
}

void TestDiDoConfig::realStateLamps()
{
    ScopeRig rig(HubLink::Usb);
    MainWindow *hub = rig.hub();
    DixDoxConfigDialog *d = rig.monitor()->dixDoxConfigDialog;
    // 0x0201 has bits 0 and 9 set, and 0x0020 has bit 5. The lamps are refreshed from these cells,
    // so the rig does not have to be started.
    setCell(hub, "1301", "0201");
    setCell(hub, "1302", "0020");
    rig.monitor()->refreshDiDoStates();
    const QString on = QStringLiteral("background-color:rgb(5, 255, 5);");
    const QString off = QStringLiteral("background-color:rgb(0, 85, 0);");
    QStringList lit;
    // Goes through lampWidgets in its own order, so the expected names also fix that order: inputs
    // first, then outputs.
    for (QLabel *lamp : d->lampWidgets) {
        QVERIFY(lamp->styleSheet() == on || lamp->styleSheet() == off);
        if (lamp->styleSheet() == on)
            lit << lamp->objectName();
    }
    // DI0, DI9 and DO5.
    QCOMPARE(lit, (QStringList { "label_58", "label_49", "label_61" }));
}

void TestDiDoConfig::diEnable()
{
    ScopeRig rig(HubLink::Usb);
    QVERIFY2(rig.start(), qPrintable(rig.errorString()));
    MainWindow *hub = rig.hub();
    DixDoxConfigDialog *d = rig.monitor()->dixDoxConfigDialog;
    // Starts the drive at 10, like the cell, so that the 0 found later has to come from the
    // button.
    rig.sim.setReg(0x1000, 10);
    setCell(hub, "1000", "10");
    QPushButton *button = child<QPushButton>(d, "pushButton");
    button->click();
    // Green at once, before the drive has it.
    QCOMPARE(button->styleSheet(), QStringLiteral("background-color: rgb(61, 245, 0);"));
    QCOMPARE(cell(hub, "1000"), QStringLiteral("0"));
    // The command is still queued here, which shows that the colour and the cell do not wait for
    // the drive.
    QCOMPARE(hub->commandQueue->size(), 1);
    QVERIFY(queuesIdle(hub));
    QCOMPARE(rig.sim.reg(0x1000), quint16(0));
    d->clearDiEnableActive();
    QCOMPARE(button->styleSheet(), QStringLiteral("background-color: rgb(255, 255, 255);"));
}

void TestDiDoConfig::filterTimeOnEnter()
{
    ScopeRig rig(HubLink::Usb);
    QVERIFY2(rig.start(), qPrintable(rig.errorString()));
    MainWindow *hub = rig.hub();
    DixDoxConfigDialog *d = rig.monitor()->dixDoxConfigDialog;
    QSpinBox *spin = child<QSpinBox>(d, "spinBox");
    rig.sim.setReg(0x122F, 7);

    spin->setValue(250);
    QTest::keyClick(spin, Qt::Key_Return);
    // This second key press follows no new edit, so it must not send the time again.
    QTest::keyClick(spin, Qt::Key_Enter);
    QVERIFY(queuesIdle(hub));
    // Over USB nothing is sent twice by the line: two writes would show.
    QCOMPARE(rig.writesSeen(), QStringList { "122F=00FA" });
    // The write carries 250 as 00FA, but this cell shows it in decimal.
    QCOMPARE(cell(hub, "122F"), QStringLiteral("250"));
    spin->setValue(0);
    QTest::keyClick(spin, Qt::Key_Return);
    QVERIFY(queuesIdle(hub));
    QCOMPARE(rig.writesSeen(), (QStringList { "122F=00FA", "122F=0000" }));

    // Text that is no time in range is refused by name; nothing goes.
    rig.sim.clearRequests();
    for (const QString &text : { QStringLiteral("abc"), QStringLiteral("40000") }) {
        rig.seam().clear();
        spin->setValue(5);
        // Writing to the inner line edit goes round the spin box's own limits, as setValue would
        // clamp 40000 to 32767. setText emits no textEdited, so the flag that marks an edit is
        // raised by hand.
        spin->findChild<QLineEdit *>()->setText(text);
        d->filterEdited = true;
        QTest::keyClick(spin, Qt::Key_Return);
        QCOMPARE(rig.seam().messageCount(), 1);
        QCOMPARE(rig.seam().last()->text,
            QStringLiteral("Filter response time (122F): \"%1\" is not a whole number of "
                           "milliseconds from 0 to 32767. Nothing was sent to the drive.")
                .arg(text));
        QVERIFY(hub->requestQueue->isEmpty());
    }
    QCOMPARE(rig.sim.requestCount(), 0);
}

void TestDiDoConfig::escapeHidesTheSubWindow()
{
    ScopeRig rig(HubLink::Usb);
    QVERIFY2(rig.start(), qPrintable(rig.errorString()));
    MainWindow1 *monitor = rig.monitor();
    DixDoxConfigDialog *d = monitor->dixDoxConfigDialog;
    monitor->diDoAction->trigger();
    QMdiSubWindow *sub = rig.shell()->subWindow(DiDoConfigIndex);
    QVERIFY(sub->isVisible());
    // By default Escape hides only the dialog, which would leave an empty frame in the shell; the
    // sub window has to go with it.
    QTest::keyClick(d, Qt::Key_Escape);
    QVERIFY(sub->isHidden());
    monitor->diDoAction->trigger();
    // The action has to bring back the dialog as well as its frame, since showing the frame alone
    // does not show a child that was hidden explicitly.
    QVERIFY(sub->isVisible() && d->isVisible());
}

// In a widgets build QTEST_MAIN creates the QApplication these windows need before it runs the
// slots.
QTEST_MAIN(TestDiDoConfig)
#include "tst_didoconfig.moc"
