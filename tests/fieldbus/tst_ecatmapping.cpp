// The EtherCAT PDO mapping window with the EtherCAT family's table: the
// form's widgets and the register binding, the refresh from the table, the
// entry filter, the rule check with its messages and tab pages, and
// "Config", whose writes reach the simulated drive in order as one write
// sequence (or, refused, nothing at all).

#include "fieldbus/ecat_pao_mapmainwindow.h"
#include "fieldbus/ecatmappingform.h"
#include "link/writequeue.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "support/driveframes.h"
#include "support/hubfixture.h"
#include "support/recordingseam.h"
// Named here so that this test's form compiler makes the header the form
// class includes.
#include "ui_ecat_pao_mapmainwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItem>
#include <QTabWidget>
#include <QtTest>

#include <memory>

namespace
{

// Passed as the last argument of HubFixture, this picks the family whose table the hub holds. One
// row of configSendsNothing passes 0 instead, to get a table without the mapping addresses.
constexpr int EtherCatFamily = 2;

// Compared with the box's text as a whole, so the line break and the wording have to match the
// window's string exactly. The same holds for the tip below.
const QString ConfigQuestion = QStringLiteral(
    "The driver has not detected whether the object parameters in PDO map exist or whether the "
    "rules are correct?\nUser manual detection is required.");
const QString ConfigTip = QStringLiteral(
    "When the writing is completed, you need to click \"save after power off\" to power on "
    "again.");

// Widgets of one class whose object names start with `prefix` (a spin
// box's own line edit and a tab widget's inner widgets are left out).
template<typename T> QStringList namesOf(const QWidget *w, const QString &prefix)
{
    QStringList names;
    // findChildren searches the whole tree below the widget and also returns subclasses of T. The
    // comparison of meta objects keeps exact matches of the class, and the prefix drops inner
    // widgets that Qt names itself.
    for (const T *child : w->findChildren<T *>())
        if (child->objectName().startsWith(prefix) && child->metaObject() == &T::staticMetaObject)
            names << child->objectName();
    return names;
}

QStringList itemsOf(const QComboBox *combo)
{
    // The order is kept, because the tests compare whole lists and also rely on the index of an
    // item.
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}


QString hex4(int reg)
{
    // Pads to four hex digits and uses capitals, so 0x300C becomes "300C", the form in which the
    // table's addresses are written in this test.
    return QStringLiteral("%1").arg(reg, 4, 16, QLatin1Char('0')).toUpper();
}

// Sets the window's fields from short keys: "rx=2" the receive count,
// "rx1=1600" position 1, "rx1603=3" the entry count of 1603h,
// "rx1603.2=60400010" its Map 2 (the same with "tx").
void setFields(ECAT_PAO_MAPMainWindow *w, const QStringList &fields)
{
    // Fields are applied in list order, so a later one for the same widget wins.
    // configSendsNothing uses this: "rx1=" clears a position that an earlier call has set to 1602.
    for (const QString &field : fields) {
        const QString key = field.section('=', 0, 0);
        // Takes everything after the first equals sign. For "rx1=" the value is an empty text,
        // which findText locates at index 0, the blank item, so the position becomes unassigned.
        const QString value = field.section('=', 1);
        const bool tx = key.startsWith("tx");
        EcatPdoDirection &side = tx ? w->txSide : w->rxSide;
        // The length of what follows "rx" or "tx" decides the target: nothing is the assigned
        // count, one character a position, four an object's entry count, and more an entry. For
        // "rx1603.2", rest is "1603.2": left(4) gives the object and mid(5) gives "2", which is
        // index 1.
        const QString rest = key.mid(2);
        if (rest.isEmpty()) {
            side.assignedCountSpin->setValue(value.toInt());
        } else if (rest.size() == 1) {
            QComboBox *combo = side.slotCombos.value(rest.toInt() - 1);
            // Goes through the item's text rather than a number, so a position takes what the list
            // offers: "1602" is index 3, after the blank item, 1600 and 1601. The default match is
            // exact and case sensitive, hence the capitals in keys such as "tx1=1A05".
            combo->setCurrentIndex(combo->findText(value));
        } else {
            const int n = ecat::objectIndex(tx, rest.left(4));
            // A failure here returns from this helper alone. The fields after it stay unset and
            // the calling test carries on, with the failure already recorded under the text of the
            // field.
            QVERIFY2(n >= 0, qPrintable(field));
            // A reference into the window's own map. The index is checked first because operator[]
            // would add an empty object, with no widgets behind it, for a key that is not there.
            EcatMapObject &o = side.mapObjects[n];
            if (rest.size() == 4)
                o.mapCountSpin->setValue(value.toInt());
            else
                o.entryEdits.value(rest.mid(5).toInt() - 1)->setText(value);
        }
    }
}

} // namespace

// Qt Test calls the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name. The first two tests use the bare form; the
// others build a HubFixture of their own for each row, so widget contents and table cells do not
// carry over.
class TestEcatMapping : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function and each data row. The counter is static and outlives the
    // fixtures, so errors counted in one row would otherwise still be there in the next.
    void init() { MainWindow::usbIoErrorCount = 0; }

    void formHasTheWidgetsOfTheTable();
    void retranslateResetsOnlyTheCombos();
    void windowSetsItsTextsAndHides();
    void bindingCoversDistinctRegisters();
    void bindingSpotChecks_data();
    void bindingSpotChecks();
    void refreshShowsTheTable_data();
    void refreshShowsTheTable();
    void typingIsFiltered_data();
    void typingIsFiltered();
    void rulesGiveTheirMessages_data();
    void rulesGiveTheirMessages();
    void configWritesInOrder_data();
    void configWritesInOrder();
    void configSendsNothing_data();
    void configSendsNothing();
    void countTheTableCouldNotGive_data();
    void countTheTableCouldNotGive();
    void silentDriveAfterTheFirstWrite();
};

// Builds the generated form on a plain QMainWindow, so what is checked is the state setupUi
// leaves. The window class later replaces some of it: the title is "MainWindow" here but "EtherCAT
// PDO Map Config" in windowSetsItsTextsAndHides.
void TestEcatMapping::formHasTheWidgetsOfTheTable()
{
    QMainWindow window;
    Ui::ECAT_PAO_MAPMainWindow form;
    form.setupUi(&window);
    QCOMPARE(window.objectName(), QStringLiteral("ECAT_PAO_MAPMainWindow"));
    QCOMPARE(window.windowTitle(), QStringLiteral("MainWindow"));
    QCOMPARE(namesOf<QLabel>(&window, "label").size(), 226);
    // One assigned count for each direction and one entry count for each of the sixteen objects: 2
    // + 16 = 18. The 17 combo boxes are the sixteen positions and comboBox_17.
    QCOMPARE(namesOf<QSpinBox>(&window, "spinBox").size(), 18);
    QCOMPARE(namesOf<QComboBox>(&window, "comboBox").size(), 17);
    QCOMPARE(namesOf<QTabWidget>(&window, "tabWidget").size(), 2);
    const QStringList edits = namesOf<QLineEdit>(&window, "lineEdit");
    // Two directions of eight objects with twelve entries each make 192. The receive edits run
    // from lineEdit_9 to lineEdit_104 and the transmit edits from lineEdit_113 to lineEdit_208, 96
    // in each run.
    QCOMPARE(edits.size(), 192);
    QVERIFY(edits.contains("lineEdit_104") && edits.contains("lineEdit_113"));
    // These numbers lie outside the two runs: before the first, at both ends of the gap between
    // them, and just after the second. An edit added under one of them would not belong to a
    // mapping entry.
    for (int n : { 1, 8, 105, 108, 112, 209 })
        QVERIFY2(
            !edits.contains(QStringLiteral("lineEdit_%1").arg(n)), qPrintable(QString::number(n)));
    QVERIFY(!edits.contains("lineEdit"));

    // Tab index n is object 1600h + n / 1A00h + n, each page a plain widget.
    const QStringList pageNames { "tab", "tab_2", "tab_3", "tab_4", "tab_5", "tab_6", "tab_7",
        "tab_8", "tab_9", "tab_10", "tab_11", "tab_12", "tab_13", "tab_14", "tab_15", "tab_16" };
    // The first eight page names belong to the receive tabs and the last eight to the transmit
    // tabs. For n = 2 the receive page 1602h is "tab_3" and the transmit page 1A02h is "tab_11".
    for (int n = 0; n < 8; ++n) {
        QCOMPARE(form.tabWidget->tabText(n), QStringLiteral("160%1h").arg(n));
        QCOMPARE(form.tabWidget_2->tabText(n), QStringLiteral("1A0%1h").arg(n));
        QCOMPARE(form.tabWidget->widget(n)->objectName(), pageNames.at(n));
        QCOMPARE(form.tabWidget_2->widget(n)->objectName(), pageNames.at(8 + n));
    }
    QCOMPARE(form.tabWidget->count(), 8);
    QCOMPARE(form.tabWidget->currentIndex(), 0);
    QCOMPARE(form.tabWidget_2->currentIndex(), 0);

    // Ranges: the two assigned counts 0-8 (12 pt), the sixteen entry counts 0-12.
    for (const QSpinBox *spin : window.findChildren<QSpinBox *>()) {
        // The names without a suffix and with _2 are the two assigned counts. Their limit of 8 is
        // the number of positions on a side, while 12 is the number of entries an object can hold.
        const bool assigned = spin->objectName() == "spinBox" || spin->objectName() == "spinBox_2";
        QCOMPARE(spin->minimum(), 0);
        QCOMPARE(spin->maximum(), assigned ? 8 : 12);
        QCOMPARE(spin->value(), 0);
        if (assigned)
            QCOMPARE(spin->font().pointSize(), 12);
    }
    const QStringList rxItems { "", "1600", "1601", "1602", "1603", "1604", "1605", "1606",
        "1607" };
    const QStringList txItems { "", "1A00", "1A01", "1A02", "1A03", "1A04", "1A05", "1A06",
        "1A07" };
    for (int i = 1; i <= 16; ++i) {
        // The first combo box has no number in its name, so index 1 needs a case of its own. Boxes
        // 1 to 8 are the receive positions and 9 to 16 the transmit positions.
        auto *combo = window.findChild<QComboBox *>(
            i == 1 ? QStringLiteral("comboBox") : QStringLiteral("comboBox_%1").arg(i));
        QCOMPARE(itemsOf(combo), i <= 8 ? rxItems : txItems);
        QCOMPARE(combo->currentIndex(), 0);
        QCOMPARE(combo->font().pointSize(), 11);
    }
    QCOMPARE(itemsOf(form.comboBox_17), (QStringList { "Not selected", "CSP", "CSV", "CST" }));
    QCOMPARE(form.label_3->text(), QStringLiteral("Number 2"));
    QCOMPARE(form.label_114->text(), QStringLiteral("Number 8"));
    QCOMPARE(form.label_21->text(), QStringLiteral("Map 12"));
    QCOMPARE(form.label_115->text(), QStringLiteral("Map 1"));
    QCOMPARE(form.label_226->text(), QStringLiteral("Number of PDO MAP"));
    QCOMPARE(form.label_106->text(), QStringLiteral("Number of assigned PDOs"));
    QCOMPARE(form.groupBox_2->title(), QStringLiteral("Transmit PDO mapping config"));
    QCOMPARE(form.pushButton_2->text(), QString::fromUtf8("配置"));
    QCOMPARE(form.pushButton_2->font().pointSize(), 18);
    QCOMPARE(form.checkBox->text(), QString::fromUtf8("使用推荐配置"));
    // The form itself sets no validator. The hex filter is added by the window class, which is why
    // windowSetsItsTextsAndHides can demand one on each entry field.
    QVERIFY(form.lineEdit_9->validator() == nullptr);
}

// retranslateUi fills the combo boxes anew, which drops the choice made in them, while spin values
// and entry texts stay. Code that calls it on a window in use would have to put the sixteen
// positions back afterwards.
void TestEcatMapping::retranslateResetsOnlyTheCombos()
{
    QMainWindow window;
    Ui::ECAT_PAO_MAPMainWindow form;
    form.setupUi(&window);
    // Each widget is moved away from its initial state first, so that a reset and an untouched
    // widget can be told apart after the call.
    form.comboBox_2->setCurrentIndex(4);
    form.comboBox_16->setCurrentIndex(8);
    form.comboBox_17->setCurrentIndex(2);
    form.spinBox_7->setValue(5);
    form.lineEdit_57->setText("60400010");
    form.retranslateUi(&window);
    QCOMPARE(form.comboBox_2->currentIndex(), 0);
    QCOMPARE(form.comboBox_2->currentText(), QString());
    // Still nine items, the blank one and eight objects: the list is replaced and not appended to.
    // The same goes for the four items of comboBox_17.
    QCOMPARE(form.comboBox_2->count(), 9);
    QCOMPARE(form.comboBox_16->currentIndex(), 0);
    QCOMPARE(form.comboBox_17->currentText(), QStringLiteral("Not selected"));
    QCOMPARE(form.comboBox_17->count(), 4);
    QCOMPARE(form.spinBox_7->value(), 5);
    QCOMPARE(form.lineEdit_57->text(), QStringLiteral("60400010"));
}

void TestEcatMapping::windowSetsItsTextsAndHides()
{
    HubFixture f({}, 115200, HubLink::Serial, EtherCatFamily);
    // The tests work on the hub's own window instead of creating one, so its fields are already
    // bound to the table of the family given to the fixture.
    ECAT_PAO_MAPMainWindow *w = f.hub()->ecatMappingWindow;
    QCOMPARE(w->windowTitle(), QStringLiteral("EtherCAT PDO Map Config"));
    QCOMPARE(w->findChild<QPushButton *>("pushButton")->text(), QStringLiteral("Detection rules"));
    QCOMPARE(w->findChild<QPushButton *>("pushButton_2")->text(), QStringLiteral("Config"));
    QCOMPARE(w->findChild<QCheckBox *>("checkBox")->text(),
        QStringLiteral("Use recommended configuration"));
    QVERIFY(w->findChild<QCheckBox *>("checkBox")->isHidden());
    QVERIFY(w->findChild<QComboBox *>("comboBox_17")->isHidden());
    // Every entry field takes up to eight hex digits; none holds a text yet.
    for (const EcatPdoDirection *side : { &w->rxSide, &w->txSide })
        for (const EcatMapObject &o : side->mapObjects)
            for (const QLineEdit *edit : o.entryEdits) {
                QVERIFY(edit->validator());
                QCOMPARE(edit->text(), QString());
            }
    // The group boxes follow the window: their container is laid out in
    // the central widget.
    auto *container = w->findChild<QWidget *>("layoutWidget");
    QVERIFY(w->centralWidget()->layout());
    QCOMPARE(w->centralWidget()->layout()->indexOf(container), 0);
}

// Shows that the binding is one to one. Each bound register is counted in `bound` and also put in
// a set; a register used twice would leave the set smaller than the count, and a widget used twice
// would do the same to the widget set.
void TestEcatMapping::bindingCoversDistinctRegisters()
{
    HubFixture f({}, 115200, HubLink::Serial, EtherCatFamily);
    ECAT_PAO_MAPMainWindow *w = f.hub()->ecatMappingWindow;
    QSet<int> registers;
    int bound = 0;
    QSet<QObject *> widgets;
    // The checks inside return from the lambda and not from the test. An address missing from the
    // table or a null widget then adds no registers, so the total below falls short as well.
    const auto bind = [&](const QString &address, int count, QObject *widget) {
        QVERIFY2(f.hub()->valueItem(address), qPrintable(address));
        QVERIFY(widget);
        widgets.insert(widget);
        // The address is hex text. An entry covers two registers, so "303A" with a count of 2 puts
        // 303A and 303B in the set; counts and positions cover one register each.
        const int reg = address.toInt(nullptr, 16);
        for (int i = 0; i < count; ++i) {
            registers.insert(reg + i);
            ++bound;
        }
    };
    for (const EcatPdoDirection *side : { &w->rxSide, &w->txSide }) {
        // keys() comes back in ascending order, so this pins the zero-based numbering of positions
        // and objects that setFields and the tests index with.
        QCOMPARE(side->slotCombos.keys(), (QList<int> { 0, 1, 2, 3, 4, 5, 6, 7 }));
        QCOMPARE(side->mapObjects.keys(), side->slotCombos.keys());
        bind(side->assignedCountAddress, 1, side->assignedCountSpin);
        for (int p = 0; p < 8; ++p)
            bind(side->slotAddresses.value(p), 1, side->slotCombos.value(p));
        for (const EcatMapObject &o : side->mapObjects) {
            QCOMPARE(o.entryEdits.size(), 12);
            bind(o.mapCountAddress, 1, o.mapCountSpin);
            for (int k = 0; k < 12; ++k)
                bind(o.entryAddresses.value(k), 2, o.entryEdits.value(k));
        }
    }
    // For each side there is 1 assigned count, 8 positions and 8 objects of 1 + 12 x 2 registers,
    // which is 1 + 8 + 200 = 209, and twice that is 418.
    QCOMPARE(bound, 418);
    QCOMPARE(registers.size(), 418);
    // Two assigned counts, sixteen positions, sixteen entry counts and 192 entry edits, 226
    // widgets in all, none bound twice.
    QCOMPARE(widgets.size(), 2 + 16 + 16 + 192);
    for (const int reg : registers) {
        // The upper limit is 31E9 and not 31E8, because the last entry, Map 12 of 1A07h, starts at
        // 31E8 and takes the register after it too.
        QVERIFY(reg >= 0x3004 && reg <= 0x31E9);
        const bool unbound = (reg >= 0x300C && reg <= 0x3039) || (reg >= 0x307A && reg <= 0x308B)
            || (reg >= 0x30A6 && reg <= 0x30A9);
        QVERIFY2(!unbound, qPrintable(hex4(reg)));
    }
    // 3004-31E9 less the three unbound runs.
    QCOMPARE(0x31E9 - 0x3004 + 1 - (0x3039 - 0x300C + 1) - (0x308B - 0x307A + 1) - 4, 418);
}

// The rows sit where the address pattern breaks. Maps 1 to 4 of 1600h run from 303A in steps of
// two up to 3040, but Map 5 jumps to 30AA and Map 12 ends at 30B8. From 1604h on, an object's
// twelve entries are in one piece: 1A04h has Map 1 at 318A and Map 5 at 3192. One formula for all
// objects would therefore write to wrong registers.
void TestEcatMapping::bindingSpotChecks_data()
{
    QTest::addColumn<bool>("tx");
    QTest::addColumn<int>("object");
    QTest::addColumn<int>("entry"); // 1-12, 0 for the entry count
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("widget");
    QTest::newRow("1600h Map 1") << false << 0 << 1 << "303A"
                                 << "lineEdit_9";
    QTest::newRow("1600h Map 4") << false << 0 << 4 << "3040"
                                 << "lineEdit_12";
    QTest::newRow("1600h Map 5") << false << 0 << 5 << "30AA"
                                 << "lineEdit_13";
    QTest::newRow("1600h Map 12") << false << 0 << 12 << "30B8"
                                  << "lineEdit_20";
    QTest::newRow("1603h Map 12") << false << 3 << 12 << "30E8"
                                  << "lineEdit_56";
    QTest::newRow("1604h Map 1") << false << 4 << 1 << "30EA"
                                 << "lineEdit_57";
    QTest::newRow("1607h Map 12") << false << 7 << 12 << "3148"
                                  << "lineEdit_104";
    QTest::newRow("1A00h Map 1") << true << 0 << 1 << "305A"
                                 << "lineEdit_113";
    // The widget numbers, unlike the addresses, follow one rule: the side's first number plus 12
    // for each object plus the entry's offset. Here that is 113 + 3 x 12 + 4 = 153.
    QTest::newRow("1A03h Map 5") << true << 3 << 5 << "317A"
                                 << "lineEdit_153";
    QTest::newRow("1A04h Map 5") << true << 4 << 5 << "3192"
                                 << "lineEdit_165";
    QTest::newRow("1A07h Map 12") << true << 7 << 12 << "31E8"
                                  << "lineEdit_208";
    // The entry counts are split as well: objects 0 to 3 of the receive side start at 3004,
    // objects 4 to 7 at 309E.
    QTest::newRow("1600h count") << false << 0 << 0 << "3004"
                                 << "spinBox_3";
    QTest::newRow("1604h count") << false << 4 << 0 << "309E"
                                 << "spinBox_7";
    QTest::newRow("1A03h count") << true << 3 << 0 << "300B"
                                 << "spinBox_14";
    QTest::newRow("1A07h count") << true << 7 << 0 << "30A5"
                                 << "spinBox_18";
}

void TestEcatMapping::bindingSpotChecks()
{
    QFETCH(bool, tx);
    QFETCH(int, object);
    QFETCH(int, entry);
    HubFixture f({}, 115200, HubLink::Serial, EtherCatFamily);
    ECAT_PAO_MAPMainWindow *w = f.hub()->ecatMappingWindow;
    // value() gives a copy of the object, but the pointers in it still lead to the window's
    // widgets, so their names can be read from it.
    const EcatMapObject o = (tx ? w->txSide : w->rxSide).mapObjects.value(object);
    if (entry == 0) {
        QTEST(o.mapCountAddress, "address");
        QTEST(o.mapCountSpin->objectName(), "widget");
    } else {
        QTEST(o.entryAddresses.value(entry - 1), "address");
        QTEST(o.entryEdits.value(entry - 1)->objectName(), "widget");
    }
}

// The column `before` gives the widget a state to lose. Without it, "keeps the choice" would look
// the same as "falls back to the first item". Rows for line edits do not use it.
void TestEcatMapping::refreshShowsTheTable_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("text"); // put into the table's value cell
    QTest::addColumn<QString>("widget");
    QTest::addColumn<int>("before"); // spin value or combo index set before the refresh
    QTest::addColumn<QString>("shown"); // spin value, combo index or line-edit text
    QTest::newRow("3 at 308D") << "308D"
                               << "3"
                               << "spinBox" << 0 << "3";
    QTest::newRow("12 at 309E") << "309E"
                                << "12"
                                << "spinBox_7" << 0 << "12";
    // A spin box limits what it is given to its range, so 15 shows as 12, the most entries an
    // object can hold. The window then differs from the table without a message.
    QTest::newRow("15 at 3004 clamps") << "3004"
                                       << "15"
                                       << "spinBox_3" << 5 << "12";
    // A plain -1 handed to the spin box would be limited to 0. The expected 8 pins that a cell
    // holding -1 counts as a value above the range.
    QTest::newRow("-1 at 308C is the maximum") << "308C"
                                               << "-1"
                                               << "spinBox_2" << 0 << "8";
    // Text that is no number shows 0 and does not leave the earlier 5 standing.
    // countTheTableCouldNotGive covers what "Config" does with such a 0.
    QTest::newRow("a letter at 3004") << "3004"
                                      << "x"
                                      << "spinBox_3" << 5 << "0";
    QTest::newRow("1603 at 3097") << "3097"
                                  << "1603"
                                  << "comboBox_2" << 0 << "4";
    QTest::newRow("1A05 at 3090") << "3090"
                                  << "1A05"
                                  << "comboBox_11" << 0 << "6";
    // Item texts are matched with their case, so "1a05" finds nothing and index 2 stays. The same
    // happens with "0" in the next row, since the list has no such item.
    QTest::newRow("1a05 keeps the choice") << "3090"
                                           << "1a05"
                                           << "comboBox_11" << 2 << "2";
    QTest::newRow("0 keeps the choice") << "3097"
                                        << "0"
                                        << "comboBox_2" << 2 << "2";
    QTest::newRow("0 on the first opening") << "3097"
                                            << "0"
                                            << "comboBox_2" << 0 << "0";
    QTest::newRow("entry at 303A") << "303A"
                                   << "6040ABCD"
                                   << "lineEdit_9" << 0 << "6040ABCD";
    QTest::newRow("1A04h Map 1 at 318A") << "318A"
                                         << "60410010"
                                         << "lineEdit_161" << 0 << "60410010";
    QTest::newRow("1A04h Map 5 at 3192") << "3192"
                                         << "606C0020"
                                         << "lineEdit_165" << 0 << "606C0020";
    // Shown as the table holds it; the rule check and the write refuse it.
    QTest::newRow("any entry text") << "31E8"
                                    << "zz"
                                    << "lineEdit_208" << 0 << "zz";
}

void TestEcatMapping::refreshShowsTheTable()
{
    QFETCH(QString, address);
    QFETCH(QString, text);
    QFETCH(QString, widget);
    QFETCH(int, before);
    HubFixture f({}, 115200, HubLink::Serial, EtherCatFamily);
    MainWindow *hub = f.hub();
    ECAT_PAO_MAPMainWindow *w = hub->ecatMappingWindow;
    QStandardItem *item = hub->valueItem(address);
    QVERIFY(item);
    QObject *target = w->findChild<QObject *>(widget);
    QVERIFY(target);
    // Done before the refresh, through the base QObject pointer, because the rows name spin boxes,
    // combo boxes and line edits alike.
    if (auto *spin = qobject_cast<QSpinBox *>(target))
        spin->setValue(before);
    if (auto *combo = qobject_cast<QComboBox *>(target))
        combo->setCurrentIndex(before);
    // Both counts at 2, so positions and entries beyond them are refreshed
    // all the same; the pages chosen stay.
    hub->valueItem("308D")->setText("2");
    hub->valueItem("308C")->setText("2");
    // Has to come after the two counts: the rows for 308D and 308C use these same cells, and their
    // own text must be the one that stands at the refresh.
    item->setText(text);
    auto *tabs = w->findChild<QTabWidget *>("tabWidget_2");
    tabs->setCurrentIndex(5);
    // The size of the address index is taken before the refresh and compared after it, so a lookup
    // that added an address the table does not have would show.
    const int rows = hub->addrToRow.size();
    // Created before the refresh, so that a message box it raised would be recorded and counted
    // below.
    RecordingSeam seam;

    w->loadEcatMapping();
    QString shown;
    if (auto *spin = qobject_cast<QSpinBox *>(target))
        shown = QString::number(spin->value());
    else if (auto *combo = qobject_cast<QComboBox *>(target))
        shown = QString::number(combo->currentIndex());
    else
        shown = qobject_cast<QLineEdit *>(target)->text();
    QTEST(shown, "shown");
    QCOMPARE(tabs->currentIndex(), 5);
    QCOMPARE(hub->addrToRow.size(), rows);
    QCOMPARE(seam.messageCount(), 0);
}

void TestEcatMapping::typingIsFiltered_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("lower case") << "abc"
                                << "abc";
    QTest::newRow("G refused") << "12G3"
                               << "123";
    QTest::newRow("a ninth digit refused") << "123456789"
                                           << "12345678";
    // Each refused character is dropped on its own and typing goes on: from "-1 0x" the minus, the
    // blank and the x are lost and "10" remains.
    QTest::newRow("signs and blanks refused") << "-1 0x"
                                              << "10";
}

void TestEcatMapping::typingIsFiltered()
{
    QFETCH(QString, typed);
    HubFixture f({}, 115200, HubLink::Serial, EtherCatFamily);
    ECAT_PAO_MAPMainWindow *w = f.hub()->ecatMappingWindow;
    // The very first receive entry and the very last transmit entry, so both sides and both ends
    // of the entry range have the filter.
    for (QLineEdit *edit : { w->rxSide.mapObjects.value(0).entryEdits.value(0),
             w->txSide.mapObjects.value(7).entryEdits.value(11) }) {
        // Key clicks pass through the validator one character at a time. setText, as used in
        // setFields and by the other tests, does not, which is how those can hold too short a
        // text.
        QTest::keyClicks(edit, typed);
        QTEST(edit->text(), "shown");
    }
}

// Both tab widgets start at page 7 and no row expects a jump to page 7, so a 7 in these columns
// means that the page was left alone. Assignment errors do not turn a page; empty or malformed
// entries turn to the page of the object concerned.
void TestEcatMapping::rulesGiveTheirMessages_data()
{
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("message"); // empty: the rules hold
    QTest::addColumn<int>("rxTab"); // the pages after the check (both start at 7)
    QTest::addColumn<int>("txTab");
    const QString empty = QStringLiteral("Allocation object cannot be empty.\n");
    const QString same = QStringLiteral("The same allocation object is not allowed. ");
    const QString e1 = "60400010", e2 = "607A0020", e3 = "60FF0020";
    QTest::newRow("both counts 0") << QStringList {} << QString() << 7 << 7;
    QTest::newRow("second position empty")
        << QStringList { "rx=2", "rx1=1600" } << empty + "Number 2" << 7 << 7;
    QTest::newRow("third position empty")
        << QStringList { "rx=3", "rx1=1600", "rx2=1601" } << empty + "Number 3" << 7 << 7;
    QTest::newRow("one position, empty") << QStringList { "tx=1" } << empty + "Number 1" << 7 << 7;
    QTest::newRow("same object twice") << QStringList { "tx=3", "tx1=1A01", "tx2=1A02", "tx3=1A01" }
                                       << same + "1A01 1A01" << 7 << 7;
    // The wording depends on the entry: an empty Map 1 is reported as "cannot be empty", while an
    // empty entry after a filled one is a "rule error". The next row empties Map 1 of the same
    // object for comparison.
    QTest::newRow("an empty entry after the first is a rule error")
        << QStringList { "rx=1", "rx1=1603", "rx1603=3", "rx1603.1=" + e1, "rx1603.3=" + e3 }
        << "1603h Pdo map rule error.\nMap 2" << 3 << 7;
    QTest::newRow("first entry empty")
        << QStringList { "rx=1", "rx1=1603", "rx1603=3", "rx1603.2=" + e2, "rx1603.3=" + e3 }
        << "1603h Pdo map cannot be empty.\nMap 1" << 3 << 7;
    QTest::newRow("seven digits, one entry")
        << QStringList { "tx=1", "tx1=1A00", "tx1A00=1", "tx1A00.1=6041001" }
        << "1A00h Pdo map rule error.\nMap 1" << 7 << 0;
    QTest::newRow("a short later entry")
        << QStringList { "rx=1", "rx1=1604", "rx1604=2", "rx1604.1=" + e1, "rx1604.2=123" }
        << "1604h Pdo map rule error.\nMap 2" << 4 << 7;
    QTest::newRow("equal entries name both and keep the page") << QStringList { "rx=1", "rx1=1601",
        "rx1601=3", "rx1601.1=" + e1, "rx1601.2=" + e2, "rx1601.3=" + e1 }
                                                               << same + e1 + " " + e1 << 7 << 7;
    // Entries are compared as text, so 6040001a and 6040001A pass the check although they are the
    // same number.
    QTest::newRow("letters of another case are not equal")
        << QStringList { "rx=1", "rx1=1601", "rx1601=2", "rx1601.1=6040001a", "rx1601.2=6040001A" }
        << QString() << 7 << 7;
    // Leaves three traps unreported: Map 2 of 1600h is too short but the count is 1, 1605h has a
    // count but no position names it, and 1A02h has twelve empty entries while the transmit count
    // is 0.
    QTest::newRow("beyond the count and unassigned objects are not looked at") << QStringList {
        "rx=1", "rx1=1600", "rx1600=1", "rx1600.1=" + e1, "rx1600.2=12", "rx1605=3", "tx1A02=12"
    } << QString() << 7 << 7;
    // The page follows the object and not the position: 1A02h stands in position 2 but is page 2
    // counted from 0, so the index is 2 and not 1.
    QTest::newRow("objects of the later positions") << QStringList { "tx=2", "tx1=1A05", "tx2=1A02",
        "tx1A05=1", "tx1A05.1=" + e1, "tx1A02=2", "tx1A02.1=" + e2 }
                                                    << "1A02h Pdo map rule error.\nMap 2" << 7 << 2;
    // Both sides are wrong here. The empty receive entry is reported and the empty transmit
    // position is not, so the receive side is checked through to its entries before the transmit
    // side is looked at.
    QTest::newRow("receive side first") << QStringList { "tx=1", "rx=1", "rx1=1602", "rx1602=1" }
                                        << "1602h Pdo map cannot be empty.\nMap 1" << 2 << 7;
    // Position 2 is empty and so is Map 1 of 1600h. The missing position is reported first, and
    // the check stops there with one message.
    QTest::newRow("assignment before mapping")
        << QStringList { "rx=2", "rx1=1600", "rx1600=1" } << empty + "Number 2" << 7 << 7;
}

void TestEcatMapping::rulesGiveTheirMessages()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, message);
    HubFixture f({}, 115200, HubLink::Serial, EtherCatFamily);
    ECAT_PAO_MAPMainWindow *w = f.hub()->ecatMappingWindow;
    auto *rxTabs = w->findChild<QTabWidget *>("tabWidget");
    auto *txTabs = w->findChild<QTabWidget *>("tabWidget_2");
    setFields(w, fields);

    // "Detection rules" and "Config" (with the link down: the rules come
    // first) show the same box; the check alone the success tip.
    for (const char *button : { "pushButton", "pushButton_2" }) {
        // Set again for each button, since the first check may already have turned the page and
        // the second would then appear to do so without acting.
        rxTabs->setCurrentIndex(7);
        txTabs->setCurrentIndex(7);
        RecordingSeam seam;
        // Makes the link count as failed. Valid rules followed by "Config" then end in the
        // communication message, which proves that the link is looked at after the rules and
        // before the question to the user.
        f.hub()->linkFailureCount = 1000;
        w->findChild<QPushButton *>(button)->click();
        QTEST(rxTabs->currentIndex(), "rxTab");
        QTEST(txTabs->currentIndex(), "txTab");
        if (message.isEmpty() && QByteArray(button) == "pushButton_2") {
            QCOMPARE(seam.messageCount(), 1);
            QCOMPARE(seam.last()->text, QStringLiteral("The current communication is abnormal!"));
            continue;
        }
        QCOMPARE(seam.messageCount(), 1);
        if (message.isEmpty()) {
            QCOMPARE(seam.last()->kind, RecordingSeam::Kind::Information);
            QCOMPARE(seam.last()->title, QStringLiteral("Tips"));
            QCOMPARE(seam.last()->text,
                QStringLiteral("Detection completed, PDO configuration in line with the rules! "
                               "\nHowever, the mapped object rules are not checked,\nUsers are "
                               "required to follow the Application Manual (if the mapping is "
                               "wrong, \neven if it is written into the drive, it will not take "
                               "effect)"));
        } else {
            QCOMPARE(seam.last()->kind, RecordingSeam::Kind::Critical);
            QCOMPARE(seam.last()->title, QStringLiteral("error"));
            QCOMPARE(seam.last()->text, message);
        }
    }
    RecordingSeam seam;
    // The return value is 0 when the rules hold and 1 after an error, so zero means success. The
    // fresh recorder takes the box that this direct call raises.
    QCOMPARE(w->checkEcatPdoRules(), message.isEmpty() ? 0 : 1);
}

void TestEcatMapping::configWritesInOrder_data()
{
    QTest::addColumn<int>("link");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("frames");
    // Map 3 with "12" lies beyond the count of 2, and 1A00h has a count but no position. Neither
    // may stop the write or appear among the frames.
    const QStringList example { "rx=1", "rx1=1602", "rx1602=2", "rx1602.1=60400010",
        "rx1602.2=607a0020", "rx1602.3=12", "tx1A00=3" };
    // A frame reads function, address, data: 6 for one register, 16 for the two of an entry, low
    // word first, so 60400010 goes out as 0010 6040. For a side the order is assigned count,
    // positions, then each object's entry count and entries; the receive side is done before the
    // transmit side begins.
    const QStringList exampleFrames { "6 308d 0001", "6 3096 1602", "6 3006 0002",
        "16 304a 0010 6040", "16 304c 0020 607a", "6 308c 0000" };
    QTest::newRow("receive 1602 with two entries")
        << int(HubLink::Serial) << example << exampleFrames;
    QTest::newRow("the same over USB") << int(HubLink::Usb) << example << exampleFrames;
    QTest::newRow("both counts 0")
        << int(HubLink::Serial) << QStringList {} << QStringList { "6 308d 0000", "6 308c 0000" };
    // Objects in the order of the positions naming them, entries as typed
    // (not filled up to eight digits: the rules require all eight).
    QTest::newRow("objects in position order")
        << int(HubLink::Serial)
        << QStringList { "tx=2", "tx1=1A05", "tx2=1A01", "tx1A05=1", "tx1A05.1=606C0020",
               "tx1A01=0", "tx1A06=1", "tx1A06.1=60410010" }
        << QStringList { "6 308d 0000", "6 308c 0002", "6 308e 1a05", "6 308f 1a01", "6 30a3 0001",
               "16 31a2 0020 606c", "6 3009 0000" };
}

void TestEcatMapping::configWritesInOrder()
{
    QFETCH(QStringList, fields);
    QFETCH(QStringList, frames);
    QFETCH(int, link);
    HubFixture f({}, 115200, HubLink(link), EtherCatFamily);
    QVERIFY(startLink(f));
    ECAT_PAO_MAPMainWindow *w = f.hub()->ecatMappingWindow;
    setFields(w, fields);
    // Drops the requests made while the link came up, so the frames compared below come from the
    // press of "Config".
    f.sim.clearRequests();
    RecordingSeam seam;
    // Answers the question with button 0, "Write to drive". It must be queued before the click,
    // because the question comes up while the click is handled.
    seam.choiceAnswers << 0;
    w->findChild<QPushButton *>("pushButton_2")->click();
    // Waits for the closing tip, which follows the last write. Reading the frames right after the
    // click would catch the sequence part way.
    QTRY_COMPARE_WITH_TIMEOUT(seam.ofKind(RecordingSeam::Kind::Information).size(), 1, 20000);
    const RecordingSeam::Entry question = seam.ofKind(RecordingSeam::Kind::Choice).value(0);
    QCOMPARE(question.title, QStringLiteral("Tips"));
    QCOMPARE(question.text, ConfigQuestion);
    QCOMPARE(question.buttons, (QStringList { "Write to drive", "return" }));
    QCOMPARE(seam.messageCount(), 2);
    QCOMPARE(seam.last()->title, QStringLiteral("Tips"));
    QCOMPARE(seam.last()->text, ConfigTip);
    QCOMPARE(driveWrites(f.sim), frames);
    QVERIFY(!w->writeRunning());
}

void TestEcatMapping::configSendsNothing_data()
{
    QTest::addColumn<QString>("fault");
    // Besides the texts, the test counts the writes: none for each fault except "twice", where the
    // first press goes through with its six frames.
    QTest::addColumn<QStringList>("texts"); // every box, question and notice, in order
    const QStringList example { "rx=1", "rx1=1602", "rx1602=2", "rx1602.1=60400010",
        "rx1602.2=607A0020" };
    QTest::newRow("return") << "return" << QStringList { ConfigQuestion };
    QTest::newRow("question closed") << "closed" << QStringList { ConfigQuestion };
    QTest::newRow("link refused") << "link"
                                  << QStringList { "The current communication is abnormal!" };
    QTest::newRow("broken rule") << "rule"
                                 << QStringList { "Allocation object cannot be empty.\nNumber 1" };
    // Another family's table: every address the write needs is named at once.
    QTest::newRow("standard family")
        << "standard"
        << QStringList { "The parameter table holds no parameter at 308D, 3096, 3006, 304A, "
                         "304C, 308C; nothing was sent to the drive." };
    QTest::newRow("second press while writing")
        << "twice"
        << QStringList { ConfigQuestion,
               "The mapping is still being written to the drive; please wait until it is done.",
               ConfigTip };
}

void TestEcatMapping::configSendsNothing()
{
    QFETCH(QString, fault);
    QFETCH(QStringList, texts);
    HubFixture f({}, 115200, HubLink::Serial, fault == "standard" ? 0 : EtherCatFamily);
    QVERIFY(startLink(f));
    ECAT_PAO_MAPMainWindow *w = f.hub()->ecatMappingWindow;
    w->loadEcatMapping();
    // Comes after the refresh, which would overwrite the widgets with the table's values. The
    // count tx=0 is set here as well, so the write does not depend on what the table holds at
    // 308C.
    setFields(
        w, { "rx=1", "rx1=1602", "rx1602=2", "rx1602.1=60400010", "rx1602.2=607A0020", "tx=0" });
    if (fault == "rule")
        setFields(w, { "rx1=" });
    if (fault == "link")
        f.hub()->linkFailureCount = 1000;
    f.sim.clearRequests();
    RecordingSeam seam;
    // 1 presses "return", -1 stands for a question closed without a choice, and 0 agrees to write.
    // For the broken rule, the refused link and the other family's table the answer stays unused.
    seam.choiceAnswers << (fault == "return" ? 1 : fault == "closed" ? -1 : 0);
    auto *config = w->findChild<QPushButton *>("pushButton_2");
    config->click();
    // The writes run on after click() has returned, so this second press meets a running sequence.
    // It gets a notice and no second question, hence one queued answer is enough.
    if (fault == "twice")
        config->click();
    QTRY_VERIFY_WITH_TIMEOUT(!w->writeRunning(), 20000);
    // When nothing was started the wait above ends at once. The extra time lets a late box or
    // write arrive, so that "nothing was sent" is not judged too early.
    QTest::qWait(200);
    QStringList shown;
    for (const RecordingSeam::Entry &e : seam.entries)
        shown << e.text;
    QCOMPARE(shown, texts);
    // The second press added nothing to the first one's writes.
    QCOMPARE(driveWrites(f.sim).size(), fault == "twice" ? 6 : 0);
}

void TestEcatMapping::countTheTableCouldNotGive_data()
{
    QTest::addColumn<bool>("userSetsIt");
    QTest::addColumn<int>("answer"); // to "Write 0?"
    QTest::addColumn<QStringList>("frames");
    QTest::newRow("return") << false << 1 << QStringList();
    QTest::newRow("Write 0") << false << 0 << QStringList { "6 308d 0000", "6 308c 0000" };
    // The -2 is not queued as an answer. Here the question "Write 0?" must not come up, and the
    // test queues a single answer, for the usual question.
    QTest::newRow("set by the user, not asked")
        << true << -2 << QStringList { "6 308d 0000", "6 308c 0000" };
}

void TestEcatMapping::countTheTableCouldNotGive()
{
    QFETCH(bool, userSetsIt);
    QFETCH(int, answer);
    HubFixture f({}, 115200, HubLink::Serial, EtherCatFamily);
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    ECAT_PAO_MAPMainWindow *w = hub->ecatMappingWindow;
    // A cell that holds no number, while 308C holds a real 0. The window shows 0 for both, yet the
    // question may name 308D alone.
    hub->valueItem("308D")->setText("n/a");
    hub->valueItem("308C")->setText("0");
    w->loadEcatMapping();
    QCOMPARE(w->rxSide.assignedCountSpin->value(), 0);
    if (userSetsIt) {
        // A spin box that already shows 0 reports no change when set to 0. Going through 1
        // produces real changes, as a user's input would, and ends on the value it started with.
        w->rxSide.assignedCountSpin->setValue(1);
        w->rxSide.assignedCountSpin->setValue(0);
    }
    f.sim.clearRequests();
    RecordingSeam seam;
    // Answers are used in the order queued: first for "Write 0?", then for the usual question.
    // With "return" to the first, the second question does not come and its answer is left over.
    if (!userSetsIt)
        seam.choiceAnswers << answer;
    seam.choiceAnswers << 0;
    w->findChild<QPushButton *>("pushButton_2")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!w->writeRunning(), 20000);
    QTest::qWait(100);
    const QList<RecordingSeam::Entry> asked = seam.ofKind(RecordingSeam::Kind::Choice);
    if (userSetsIt) {
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().text, ConfigQuestion);
    } else {
        QCOMPARE(asked.first().text,
            QStringLiteral("The parameter table holds no number at 308D; the window shows 0 "
                           "there.\nWrite 0 to the drive?"));
        QCOMPARE(asked.first().buttons, (QStringList { "Write 0", "return" }));
        // Agreeing to write 0 does not replace the usual question: two are asked. Declining ends
        // the press after one, with no frames sent.
        QCOMPARE(asked.size(), answer == 0 ? 2 : 1);
    }
    QTEST(driveWrites(f.sim), "frames");
}

void TestEcatMapping::silentDriveAfterTheFirstWrite()
{
    HubFixture f({}, 115200, HubLink::Serial, EtherCatFamily);
    QVERIFY(startLink(f));
    ECAT_PAO_MAPMainWindow *w = f.hub()->ecatMappingWindow;
    setFields(w, { "rx=1", "rx1=1602", "rx1602=1", "rx1602.1=60400010" });
    f.sim.clearRequests();
    // The drive falls silent as soon as a write has succeeded. The first one, 308D, is thus
    // answered, and 3096 is the first to get no reply.
    connect(f.hub()->writeQueue, &SingleWriteQueue::writeFinished, this, [&f](int, bool ok) {
        if (ok)
            f.sim.setSilent(true);
    });
    RecordingSeam seam;
    seam.choiceAnswers << 0;
    w->findChild<QPushButton *>("pushButton_2")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!w->writeRunning(), 20000);
    QTest::qWait(200);
    // The question, then one link error and no tip.
    QCOMPARE(seam.messageCount(), 2);
    QCOMPARE(seam.last()->kind, RecordingSeam::Kind::Notice);
    QCOMPARE(seam.last()->text, QStringLiteral("Communication timeout!  "));
    QCOMPARE(seam.ofKind(RecordingSeam::Kind::Information).size(), 0);
    // 308D went through; 3096 was tried; nothing after it.
    QStringList writes = driveWrites(f.sim);
    // A write without a reply may be sent again, so repeated frames are folded into one. The first
    // of each stays in place, which keeps the order comparable.
    writes.removeDuplicates();
    QCOMPARE(writes, (QStringList { "6 308d 0001", "6 3096 1602" }));
}

// Supplies main() with the application object the widgets need. The test class is declared in a
// source file and not in a header, so its moc output has to be included after it, as below.
QTEST_MAIN(TestEcatMapping)
#include "tst_ecatmapping.moc"
