// The set-up wizard's Designer forms: every widget the wizard's code finds by
// name exists with its class, ranges, items, initial pages and tab titles;
// the automatic on_<object>_<signal> connections reach the window, and none
// of them runs while the form is being built.
#include "ui_configguideinfordialog.h"
#include "ui_wizardmainwindow.h"
#include "ui_wizardtestdialog.h"

#include <QtTest>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

// Hosts the form the way the wizard window does and records which of its
// slots ran. The slot list is the form's complete set of automatic
// connections; on_pushButton_2_clicked names a button the form does not
// have and must stay unconnected.
class FormHost : public QMainWindow
{
    Q_OBJECT
public:
    // All members exist before setupUi() runs, so a slot fired while the form is being built can
    // already append to calls. The copy taken straight afterwards keeps those early entries apart
    // from what a test triggers later.
    FormHost()
    {
        ui.setupUi(this);
        duringSetup = calls;
    }
    Ui_WizardMainWindow ui;
    // Slot names in the order they ran, repeats included, so a slot that runs twice leaves two
    // entries.
    QStringList calls;
    QStringList duringSetup;

private:
    // The text has to equal the slot's own name, because connections() compares it with a name put
    // together from the widget's name and its signal.
    void hit(const char *slot) { calls << QString::fromLatin1(slot); }

private slots:
    void on_pushButton_11_clicked() { hit("on_pushButton_11_clicked"); }
    void on_tabWidget_currentChanged(int) { hit("on_tabWidget_currentChanged"); }
    // The parameter type takes part in matching by name: with int, the slot binds to the signal
    // overload that carries the index.
    void on_comboBox_13_currentIndexChanged(int) { hit("on_comboBox_13_currentIndexChanged"); }
    void on_comboBox_currentIndexChanged(int) { hit("on_comboBox_currentIndexChanged"); }
    void on_pushButton_78_clicked() { hit("on_pushButton_78_clicked"); }
    void on_tabWidget_3_currentChanged(int) { hit("on_tabWidget_3_currentChanged"); }
    void on_pushButton_5_clicked() { hit("on_pushButton_5_clicked"); }
    void on_pushButton_6_clicked() { hit("on_pushButton_6_clicked"); }
    void on_pushButton_7_clicked() { hit("on_pushButton_7_clicked"); }
    void on_pushButton_8_clicked() { hit("on_pushButton_8_clicked"); }
    void on_doubleSpinBox_3_valueChanged(double) { hit("on_doubleSpinBox_3_valueChanged"); }
    void on_doubleSpinBox_4_valueChanged(double) { hit("on_doubleSpinBox_4_valueChanged"); }
    void on_doubleSpinBox_6_valueChanged(double) { hit("on_doubleSpinBox_6_valueChanged"); }
    // The QString parameter selects the overload of valueChanged that carries the box's text.
    // Changing it to int would bind the slot to the other overload.
    void on_spinBox_4_valueChanged(const QString &) { hit("on_spinBox_4_valueChanged"); }
    void on_spinBox_5_valueChanged(const QString &) { hit("on_spinBox_5_valueChanged"); }
    void on_spinBox_17_valueChanged(const QString &) { hit("on_spinBox_17_valueChanged"); }
    void on_pushButton_13_clicked() { hit("on_pushButton_13_clicked"); }
    void on_pushButton_14_clicked() { hit("on_pushButton_14_clicked"); }
    void on_pushButton_15_clicked() { hit("on_pushButton_15_clicked"); }
    void on_pushButton_16_clicked() { hit("on_pushButton_16_clicked"); }
    void on_pushButton_17_clicked() { hit("on_pushButton_17_clicked"); }
    void on_pushButton_18_clicked() { hit("on_pushButton_18_clicked"); }
    void on_pushButton_19_clicked() { hit("on_pushButton_19_clicked"); }
    void on_pushButton_20_clicked() { hit("on_pushButton_20_clicked"); }
    void on_pushButton_21_clicked() { hit("on_pushButton_21_clicked"); }
    void on_pushButton_22_clicked() { hit("on_pushButton_22_clicked"); }
    void on_pushButton_24_clicked() { hit("on_pushButton_24_clicked"); }
    void on_pushButton_26_clicked() { hit("on_pushButton_26_clicked"); }
    void on_pushButton_35_clicked() { hit("on_pushButton_35_clicked"); }
    void on_pushButton_36_clicked() { hit("on_pushButton_36_clicked"); }
    void on_pushButton_41_clicked() { hit("on_pushButton_41_clicked"); }
    void on_pushButton_42_clicked() { hit("on_pushButton_42_clicked"); }
    void on_pushButton_47_clicked() { hit("on_pushButton_47_clicked"); }
    void on_pushButton_49_clicked() { hit("on_pushButton_49_clicked"); }
    void on_pushButton_50_clicked() { hit("on_pushButton_50_clicked"); }
    void on_pushButton_51_clicked() { hit("on_pushButton_51_clicked"); }
    void on_doubleSpinBox_7_valueChanged(double) { hit("on_doubleSpinBox_7_valueChanged"); }
    void on_doubleSpinBox_8_valueChanged(double) { hit("on_doubleSpinBox_8_valueChanged"); }
    void on_spinBox_9_valueChanged(const QString &) { hit("on_spinBox_9_valueChanged"); }
    void on_spinBox_10_valueChanged(const QString &) { hit("on_spinBox_10_valueChanged"); }
    void on_spinBox_11_valueChanged(const QString &) { hit("on_spinBox_11_valueChanged"); }
    void on_comboBox_14_currentIndexChanged(int) { hit("on_comboBox_14_currentIndexChanged"); }
    void on_comboBox_15_currentIndexChanged(int) { hit("on_comboBox_15_currentIndexChanged"); }
    void on_comboBox_16_currentIndexChanged(int) { hit("on_comboBox_16_currentIndexChanged"); }
    void on_comboBox_17_currentIndexChanged(int) { hit("on_comboBox_17_currentIndexChanged"); }
    void on_pushButton_clicked() { hit("on_pushButton_clicked"); }
    void on_pushButton_4_clicked() { hit("on_pushButton_4_clicked"); }
    void on_pushButton_23_clicked() { hit("on_pushButton_23_clicked"); }
    void on_pushButton_37_clicked() { hit("on_pushButton_37_clicked"); }
    void on_pushButton_38_clicked() { hit("on_pushButton_38_clicked"); }
    void on_pushButton_2_clicked() { hit("on_pushButton_2_clicked"); }
};

namespace
{

// Every widget of the window form, by class. Qt's own inner widgets (the
// spin boxes' line edits, the tab bars, ...) carry names starting "qt_"
// or sit inside a tab bar.
const struct {
    // The exact class reported by the meta object, not a base class. That is why the tab pages are
    // listed under QWidget while group boxes, which are QWidgets too, have their own entry.
    const char *cls;
    // Names separated by spaces. Where a list runs over several literals, every piece but the last
    // ends with a space; without it the last name of one piece and the first of the next would
    // fuse into one.
    const char *names;
} kWidgets[] = {
    { "QWidget",
        "centralwidget tab tab_2 tab_3 tab_4 tab_5 tab_6 tab_7 tab_8 tab_9 tab_10 tab_11 "
        "tab_12 tab_13 tab_14 tab_15 tab_16 tab_17 tab_18 tab_19 tab_20 tab_21 tab_22 "
        "tab_23 tab_24 tab_25 tab_26 tab_27 tab_28 tab_29 tab_30 tab_31 tab_32 tab_33" },
    { "QGroupBox",
        "groupBox_2 groupBox_3 groupBox_4 groupBox_5 groupBox_6 groupBox_7 groupBox_8 "
        "groupBox_20 groupBox_22 groupBox_23 groupBox_24 groupBox_25 groupBox_27 "
        "groupBox_28 groupBox_30 groupBox_31 groupBox_33 groupBox_34 groupBox_35 "
        "groupBox_36 groupBox_37 groupBox_38 groupBox_39 groupBox_40 groupBox_41 "
        "groupBox_42 groupBox_43 groupBox_44 groupBox_45 groupBox_46 groupBox_47 "
        "groupBox_48 groupBox_49 groupBox_50 groupBox_51 groupBox_52 groupBox_53 "
        "groupBox_54 groupBox_55 groupBox_56 groupBox_57 groupBox_58 groupBox_59 "
        "groupBox_60 groupBox_61 groupBox_62 groupBox_63 groupBox_64 groupBox_65 "
        "groupBox_66 groupBox_67 groupBox_68 groupBox_config" },
    { "QPushButton",
        "pushButton pushButton_4 pushButton_5 pushButton_6 pushButton_7 pushButton_8 "
        "pushButton_11 pushButton_13 pushButton_14 pushButton_15 pushButton_16 "
        "pushButton_17 pushButton_18 pushButton_19 pushButton_20 pushButton_21 "
        "pushButton_22 pushButton_23 pushButton_24 pushButton_26 pushButton_35 "
        "pushButton_36 pushButton_37 pushButton_38 pushButton_41 pushButton_42 "
        "pushButton_47 pushButton_49 pushButton_50 pushButton_51 pushButton_78" },
    { "QTextEdit",
        "textEdit textEdit_2 textEdit_3 textEdit_4 textEdit_5 textEdit_6 textEdit_7 "
        "textEdit_8 textEdit_9 textEdit_10 textEdit_11 textEdit_12 textEdit_13 "
        "textEdit_14 textEdit_15 textEdit_16 textEdit_17 textEdit_18 textEdit_19 "
        "textEdit_20 textEdit_21 textEdit_22 textEdit_23 textEdit_24 textEdit_25 "
        "textEdit_26 textEdit_27 textEdit_28" },
    { "QTabWidget",
        "tabWidget tabWidget_2 tabWidget_3 tabWidget_4 tabWidget_5 tabWidget_6 tabWidget_7 "
        "tabWidget_8" },
    { "QSpinBox",
        "spinBox_4 spinBox_5 spinBox_9 spinBox_10 spinBox_11 spinBox_17 spinBox_40 "
        "spinBox_41 spinBox_42 spinBox_43 spinBox_44 spinBox_45 spinBox_46 spinBox_47 "
        "spinBox_48 spinBox_50 spinBox_51 spinBox_52 spinBox_53 spinBox_54 spinBox_55 "
        "spinBox_59 spinBox_60 spinBox_61 spinBox_62 spinBox_63 spinBox_64 spinBox_65 "
        "spinBox_66 spinBox_67 spinBox_68 spinBox_69 spinBox_70 spinBox_71 spinBox_72 "
        "spinBox_73 spinBox_74 spinBox_75" },
    { "QLabel",
        "label label_2 label_3 label_4 label_5 label_6 label_7 label_8 label_9 label_10 "
        "label_11 label_12 label_13 label_14 label_15 label_16 label_17 label_18 "
        "label_19 label_20 label_21 label_22 label_23 label_24 label_25 label_26 "
        "label_27 label_29 label_31 label_32 label_33 label_34 label_35 label_36 "
        "label_37 label_38 label_39 label_63 label_82 label_83 label_90 label_104 "
        "label_105 label_106 label_107 label_108 label_109 label_110 label_111 label_112 "
        "label_113 label_114 label_115 label_116 label_118 label_119 label_126 label_127 "
        "label_128 label_130" },
    { "QComboBox", "comboBox comboBox_13 comboBox_14 comboBox_15 comboBox_16 comboBox_17" },
    { "QDoubleSpinBox",
        "doubleSpinBox_3 doubleSpinBox_4 doubleSpinBox_6 doubleSpinBox_7 "
        "doubleSpinBox_8 doubleSpinBox_12" },
    { "QLineEdit",
        "lineEdit lineEdit_2 lineEdit_11 lineEdit_12 lineEdit_25 lineEdit_26 lineEdit_27" },
    { "QCheckBox", "checkBox checkBox_2 checkBox_3 checkBox_4 checkBox_5" },
    { "QMenuBar", "menubar" },
    { "QStatusBar", "statusbar" },
};

// Splits a list of names at its spaces. Empty parts are dropped, so a doubled or trailing space
// does not produce an empty name that findChild() would treat as a wildcard.
QStringList words(const char *text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Walks all descendants, not just direct children, and leaves out root itself. The names come back
// in tree order with duplicates kept, so the caller has to sort them before comparing and can
// still notice a name used twice.
QStringList ownWidgetNames(const QWidget &root)
{
    QStringList names;
    for (const QWidget *w : root.findChildren<QWidget *>()) {
        // The tab bars' scroll buttons are Qt's too.
        if (qobject_cast<const QTabBar *>(w->parentWidget()))
            continue;
        // Widgets without a name are skipped as well, so a nameless widget added to the form would
        // not be noticed by this list.
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            names << w->objectName();
    }
    return names;
}

// Looks through all descendants for a T, or a class derived from it, with this name. It returns
// null after a warning when there is none, because a helper that returns a value cannot end the
// test itself; callers follow up with QVERIFY. The widget still belongs to its window.
template<typename T> T *child(const QWidget &root, const QString &name)
{
    T *w = root.findChild<T *>(name);
    if (!w)
        qWarning("no %s named %s", T::staticMetaObject.className(), qPrintable(name));
    return w;
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name plus _data first to
// get its rows. Every test builds its form from scratch, so a value changed in one row cannot leak
// into the next.
class tst_WizardForms : public QObject
{
    Q_OBJECT

private slots:
    void everyWidgetHasItsNameAndClass();
    void pushButtons_data();
    void pushButtons();
    void initialPages_data();
    void initialPages();
    void tabTitles_data();
    void tabTitles();
    void fieldRanges_data();
    void fieldRanges();
    void comboItems_data();
    void comboItems();
    void slotsRunOnlyAfterTheFormIsBuilt();
    void connections_data();
    void connections();
    void testDialogLabels_data();
    void testDialogLabels();
    void guideDialogStartsUnchosen();
};

void tst_WizardForms::everyWidgetHasItsNameAndClass()
{
    QMainWindow window;
    Ui_WizardMainWindow ui;
    ui.setupUi(&window);
    QCOMPARE(window.objectName(), QStringLiteral("WizardMainWindow"));
    QCOMPARE(window.windowTitle(), QStringLiteral("MainWindow"));
    QCOMPARE(window.size(), QSize(2461, 3418));

    QStringList expected;
    // The check runs from table to form first: a missing widget fails with its name, and a widget
    // of another class fails on the class comparison. The reverse direction, form to table,
    // follows below.
    for (const auto &group : kWidgets) {
        for (const QString &name : words(group.names)) {
            expected << name;
            QWidget *w = window.findChild<QWidget *>(name);
            QVERIFY2(w, qPrintable(name));
            QCOMPARE(
                QString::fromLatin1(w->metaObject()->className()), QString::fromLatin1(group.cls));
        }
    }
    // The form's own count: 278 widgets, no layouts, no radio buttons.
    QCOMPARE(expected.size(), 278);
    // Both lists are sorted because the table is grouped by class while the form is walked in tree
    // order; unsorted, equal sets would still compare as different.
    QStringList actual = ownWidgetNames(window);
    actual.sort();
    expected.sort();
    // What remains after taking out each expected name once is what the table does not know.
    // removeOne() takes a single occurrence, so if two widgets were both called label, one would
    // be left over and reported.
    QStringList extra = actual;
    for (const QString &name : qAsConst(expected))
        extra.removeOne(name);
    // This comes before the full comparison because it prints all surplus names at once, while a
    // failed QCOMPARE of two lists points at the first difference only.
    QVERIFY2(extra.isEmpty(), qPrintable(extra.join(QLatin1Char(' '))));
    QCOMPARE(actual, expected);
    QVERIFY(window.findChildren<QRadioButton *>().isEmpty());
    // One layout is tolerated because QMainWindow creates its own to place the central widget and
    // the bars. The search covers direct children only, so layouts inside Qt's composite widgets
    // do not count.
    QVERIFY(window.findChildren<QLayout *>(QString(), Qt::FindDirectChildrenOnly).size() <= 1);
    QCOMPARE(window.centralWidget(), ui.centralwidget);

    // A few placements the window's code relies on.
    QCOMPARE(ui.groupBox_config->geometry(), QRect(40, 10, 580, 350));
    QCOMPARE(ui.tabWidget->geometry(), QRect(700, 10, 980, 630));
    QCOMPARE(ui.pushButton_11->parentWidget(), ui.groupBox_config);
    QCOMPARE(ui.label_109->parentWidget(), ui.groupBox_31);
    QCOMPARE(ui.spinBox_47->parentWidget(), ui.groupBox_34);
    QCOMPARE(ui.lineEdit_26->text(), QStringLiteral("位置反馈"));
    // The search also returns the line edits inside the spin boxes, which have to stay editable.
    // The name prefix limits the check to the form's own fields.
    for (QLineEdit *edit : window.findChildren<QLineEdit *>()) {
        if (edit->objectName().startsWith(QLatin1String("lineEdit")))
            QVERIFY2(edit->isReadOnly(), qPrintable(edit->objectName()));
    }
    for (QTextEdit *panel : window.findChildren<QTextEdit *>())
        QVERIFY2(panel->isReadOnly(), qPrintable(panel->objectName()));
    QVERIFY(ui.textEdit_3->toPlainText().startsWith(QStringLiteral("注意：")));
}

void tst_WizardForms::pushButtons_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    // Each pair is a widget name and its caption. Several buttons share a caption, so the name,
    // which is unique, serves as the row's tag.
    const char *rows[][2] = {
        { "pushButton", "通讯超时" },
        { "pushButton_4", "通讯参数" },
        { "pushButton_5", "确定配置" },
        { "pushButton_6", "返回上一级" },
        { "pushButton_7", "返回上一级" },
        { "pushButton_8", "确定配置" },
        { "pushButton_11", "开启" },
        { "pushButton_13", "返回上一级" },
        { "pushButton_14", "确认正常" },
        { "pushButton_15", "返回上一级" },
        { "pushButton_16", "返回上一级" },
        { "pushButton_17", "开使能" },
        { "pushButton_18", "确定" },
        { "pushButton_19", "检测是否正常" },
        { "pushButton_20", "确定" },
        { "pushButton_21", "确认正常" },
        { "pushButton_22", "确认正常" },
        { "pushButton_23", "配置" },
        { "pushButton_24", "开使能" },
        { "pushButton_26", "检测是否正常" },
        { "pushButton_35", "开使能" },
        { "pushButton_36", "确定" },
        { "pushButton_37", "配置" },
        { "pushButton_38", "配置" },
        { "pushButton_41", "开使能" },
        { "pushButton_42", "检测速度是否正常" },
        { "pushButton_47", "开使能" },
        { "pushButton_49", "确定" },
        { "pushButton_50", "确定" },
        { "pushButton_51", "确定" },
        { "pushButton_78", "确定配置" },
    };
    // The captions are UTF-8 in the source, so they are decoded with fromUtf8; fromLatin1 would
    // turn each Chinese character into several wrong ones.
    for (const auto &row : rows)
        QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << QString::fromUtf8(row[1]);
}

// The 31 buttons and no other: the wizard's slots for any other button name
// must stay unconnected.
void tst_WizardForms::pushButtons()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QMainWindow window;
    Ui_WizardMainWindow ui;
    ui.setupUi(&window);
    // The count takes in buttons on all pages, hidden ones too. Together with the 31 rows, each of
    // which must find its own button, it leaves no room for an extra one.
    const QList<QPushButton *> buttons = window.findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 31);
    QPushButton *button = child<QPushButton>(window, name);
    QVERIFY(button);
    QCOMPARE(button->text(), text);
}

// Indexes count from 0 in the page order that tabTitles_data() lists: index 2 of tabWidget_2 is
// tab_6, titled ABZ. Most of these start pages are not the first, so reordering pages in the form
// changes what opens first.
void tst_WizardForms::initialPages_data()
{
    QTest::addColumn<QString>("tabs");
    QTest::addColumn<int>("index");
    QTest::newRow("steps") << "tabWidget" << 0;
    QTest::newRow("feedback: ABZ") << "tabWidget_2" << 2;
    QTest::newRow("ratings: speed") << "tabWidget_3" << 1;
    QTest::newRow("test run: electric angle") << "tabWidget_4" << 1;
    // The link combo, comboBox_14, starts at item 0, RS422/485, while this page set starts at Can
    // 402. The form alone does not keep the two in step.
    QTest::newRow("link: Can 402") << "tabWidget_5" << 2;
    QTest::newRow("RS422/485 mode") << "tabWidget_6" << 1;
    QTest::newRow("custom CAN mode") << "tabWidget_7" << 1;
    QTest::newRow("CAN 402 mode") << "tabWidget_8" << 1;
}

void tst_WizardForms::initialPages()
{
    QFETCH(QString, tabs);
    QFETCH(int, index);
    QMainWindow window;
    Ui_WizardMainWindow ui;
    ui.setupUi(&window);
    QTabWidget *w = child<QTabWidget>(window, tabs);
    QVERIFY(w);
    QCOMPARE(w->currentIndex(), index);
}

void tst_WizardForms::tabTitles_data()
{
    QTest::addColumn<QString>("tabs");
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QStringList>("titles");
    // Splits the page names with words(), so page i and title i describe the same tab. Both lists
    // of a row need the same length, since the test walks them with one index.
    auto row = [](const char *tabs, const char *pages, QStringList titles) {
        QTest::newRow(tabs) << QString::fromLatin1(tabs) << words(pages) << titles;
    };
    row("tabWidget", "tab tab_2 tab_11 tab_12",
        { "电机参数1", "电机参数2", "电机试运行", "应用配置" });
    row("tabWidget_2", "tab_3 tab_4 tab_6 tab_7 tab_8 tab_5 tab_30 tab_31 tab_32",
        { "ABZ+UVW", "AB+UVW", "ABZ", "AB", "UVW", "旋变", "模拟通道0", "RS485绝对值",
            "SSI绝对值" });
    row("tabWidget_3", "tab_9 tab_10", { "电流参数", "速度参数" });
    row("tabWidget_4", "tab_13 tab_14 tab_15 tab_16 tab_17",
        { "测试电流环", "电角度对零", "电流环", "速度环", "位置环" });
    // Four pages stand against three items in the link combo; EtherCAT has a page here but no item
    // there.
    row("tabWidget_5", "tab_18 tab_19 tab_20 tab_33",
        { "RS422/485", "自定义Can", "Can 402", "EtherCAT" });
    row("tabWidget_6", "tab_21 tab_22 tab_23", { "位置环", "速度环", "电流环" });
    row("tabWidget_7", "tab_24 tab_25 tab_26", { "位置环", "速度环", "电流环" });
    // Three pages serve the four modes of comboBox_17: PP and CSP share the first one, so item 3
    // of the combo has no page with the same index.
    row("tabWidget_8", "tab_27 tab_28 tab_29",
        { "行规位置环(PP)/周期同步位置环(CSP)", "行规速度环(PV)", "行规电流环(TQ)" });
}

void tst_WizardForms::tabTitles()
{
    QFETCH(QString, tabs);
    QFETCH(QStringList, pages);
    QFETCH(QStringList, titles);
    QMainWindow window;
    Ui_WizardMainWindow ui;
    ui.setupUi(&window);
    QTabWidget *w = child<QTabWidget>(window, tabs);
    QVERIFY(w);
    // Has to come before the loop: with fewer tabs than expected, widget(i) would return null and
    // the next line would dereference it.
    QCOMPARE(w->count(), pages.size());
    for (int i = 0; i < pages.size(); ++i) {
        QCOMPARE(w->widget(i)->objectName(), pages.at(i));
        QCOMPARE(w->tabText(i), titles.at(i));
    }
}

void tst_WizardForms::fieldRanges_data()
{
    // The limits are doubles so that one set of columns serves both kinds of spin box. A double
    // holds every 32-bit int exactly, so nothing is lost for the integer boxes.
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("value");
    // Adds one row for each name in the list, all with the same limits and start value. The name
    // is also the tag, so a failure points at the single field.
    auto rows = [](const char *names, double lo, double hi, double value) {
        for (const QString &name : words(names))
            QTest::newRow(qPrintable(name)) << name << lo << hi << value;
    };
    rows("spinBox_42 spinBox_45 spinBox_46 spinBox_50 spinBox_48", 1, 1000, 5); // pole pairs
    rows("spinBox_47 spinBox_44", 0, 1000, 5); // pole pairs on AB and UVW
    rows("spinBox_41 spinBox_43 spinBox_51 spinBox_52 spinBox_55 spinBox_54", 0, 10000000, 2500);
    rows("spinBox_53", 0, 100000000, 5);
    rows("doubleSpinBox_6 doubleSpinBox_3 doubleSpinBox_4 doubleSpinBox_7 doubleSpinBox_12", 0,
        10000, 0);
    rows("doubleSpinBox_8", -10000, 10000, 0);
    rows("spinBox_17", 0, 30000, 0);
    rows("spinBox_4 spinBox_5 spinBox_10", 0, 100000, 0);
    rows("spinBox_9", -30000, 30000, 0);
    // The range is symmetric: its minimum is one above the smallest int, so negating any value it
    // accepts cannot overflow.
    rows("spinBox_11", -2147483647, 2147483647, 0);
    rows("spinBox_60 spinBox_64 spinBox_70", 0, 100000000, 5);
    rows("spinBox_61 spinBox_65 spinBox_71", 0, 1000000, 1000);
    rows("spinBox_62 spinBox_66 spinBox_72 spinBox_63 spinBox_67 spinBox_73", 0, 10000, 0);
    rows("spinBox_40 spinBox_68 spinBox_74 spinBox_59 spinBox_69 spinBox_75", 0, 5000000, 10000);
}

void tst_WizardForms::fieldRanges()
{
    QFETCH(QString, name);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(double, value);
    QMainWindow window;
    Ui_WizardMainWindow ui;
    ui.setupUi(&window);
    // Uses findChild() directly because a miss is normal here: rows for integer boxes fall through
    // to the second half, and child() would print a warning for each of them.
    if (auto *box = window.findChild<QDoubleSpinBox *>(name)) {
        QCOMPARE(box->minimum(), minimum);
        QCOMPARE(box->maximum(), maximum);
        QCOMPARE(box->value(), value);
        QCOMPARE(box->decimals(), 1);
        QCOMPARE(box->singleStep(), 0.1);
        // 12.34 lies inside the range of every decimal box in the table, so only the rounding to
        // one decimal can change it, to 12.3, and not a limit.
        box->setValue(12.34); // one decimal kept
        QCOMPARE(box->value(), 12.3);
        return;
    }
    // By now the name has to belong to a QSpinBox. child() warns if it does not, which also covers
    // a name that neither class has.
    auto *box = child<QSpinBox>(window, name);
    QVERIFY(box);
    // QCOMPARE wants both sides of the same type, so the int is widened to match the column.
    QCOMPARE(double(box->minimum()), minimum);
    QCOMPARE(double(box->maximum()), maximum);
    QCOMPARE(double(box->value()), value);
}

void tst_WizardForms::comboItems_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("items");
    // Motor type: the item index is the motor-type field of the drive's
    // motor/feedback word (bits 4-5: 0 three-phase, 1 brushed DC).
    QTest::newRow("motor type") << "comboBox_13" << QStringList { "三相电机", "直流有刷电机" };
    // The item at index i reads 2 to the power i, for example 8 at index 3 and 128 at index 7.
    QTest::newRow("SSI division") << "comboBox"
                                  << QStringList { "1", "2", "4", "8", "16", "32", "64", "128" };
    QTest::newRow("link") << "comboBox_14" << QStringList { "RS422/485", "Custom Can", "Can 402" };
    QTest::newRow("RS422/485 mode")
        << "comboBox_15" << QStringList { "位置环", "速度环", "电流环" };
    QTest::newRow("custom CAN mode")
        << "comboBox_16" << QStringList { "位置环", "速度环", "电流环" };
    // The first three items keep the order position, speed, current of the other mode combos. CSP
    // comes last, at index 3, although it is a position mode too.
    QTest::newRow("CAN 402 mode") << "comboBox_17"
                                  << QStringList { "行规位置环(PP)", "行规速度环(PV)",
                                         "行规电流环(TQ)", "周期同步位置环(CSP)" };
}

void tst_WizardForms::comboItems()
{
    QFETCH(QString, name);
    QFETCH(QStringList, items);
    QMainWindow window;
    Ui_WizardMainWindow ui;
    ui.setupUi(&window);
    auto *combo = child<QComboBox>(window, name);
    QVERIFY(combo);
    // All texts are gathered before comparing, so a missing, surplus or reordered item fails the
    // one comparison.
    QStringList actual;
    for (int i = 0; i < combo->count(); ++i)
        actual << combo->itemText(i);
    QCOMPARE(actual, items);
    QCOMPARE(combo->currentIndex(), 0);
}

void tst_WizardForms::slotsRunOnlyAfterTheFormIsBuilt()
{
    // Has to be set before the host exists, because the warning is printed inside setupUi(). An
    // announced message that never arrives fails the test, so this is also the check that the slot
    // stays unconnected.
    QTest::ignoreMessage(QtWarningMsg,
        "QMetaObject::connectSlotsByName: No matching signal for "
        "on_pushButton_2_clicked()");
    FormHost host;
    // uic's setupUi() connects slots by name as its last step, after start values and pages are
    // set. A connection made earlier would let those settings run slots on a half-built form, and
    // the message would list them.
    QVERIFY2(host.duringSetup.isEmpty(), qPrintable(host.duringSetup.join(QLatin1Char(' '))));
    QVERIFY(host.calls.isEmpty());
}

void tst_WizardForms::connections_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("slot");
    // One entry for each FormHost slot except on_pushButton_2_clicked, whose button does not
    // exist. A slot added there needs its widget added here, or it stays untested.
    const char *objects[] = {
        "pushButton_11",
        "tabWidget",
        "comboBox_13",
        "comboBox",
        "pushButton_78",
        "tabWidget_3",
        "pushButton_5",
        "pushButton_6",
        "pushButton_7",
        "pushButton_8",
        "doubleSpinBox_3",
        "doubleSpinBox_4",
        "doubleSpinBox_6",
        "spinBox_4",
        "spinBox_5",
        "spinBox_17",
        "pushButton_13",
        "pushButton_14",
        "pushButton_15",
        "pushButton_16",
        "pushButton_17",
        "pushButton_18",
        "pushButton_19",
        "pushButton_20",
        "pushButton_21",
        "pushButton_22",
        "pushButton_24",
        "pushButton_26",
        "pushButton_35",
        "pushButton_36",
        "pushButton_41",
        "pushButton_42",
        "pushButton_47",
        "pushButton_49",
        "pushButton_50",
        "pushButton_51",
        "doubleSpinBox_7",
        "doubleSpinBox_8",
        "spinBox_9",
        "spinBox_10",
        "spinBox_11",
        "comboBox_14",
        "comboBox_15",
        "comboBox_16",
        "comboBox_17",
        "pushButton",
        "pushButton_4",
        "pushButton_23",
        "pushButton_37",
        "pushButton_38",
    };
    // Ties the list to the expected number of connections, so a line dropped by accident does not
    // just mean one test fewer.
    QCOMPARE(int(sizeof objects / sizeof *objects), 50);
    for (const char *o : objects) {
        const QString name = QString::fromLatin1(o);
        // The signal follows from the widget's name, with clicked as the default for buttons.
        // Searching for pinBox without its first letter covers both spinBox and doubleSpinBox:
        // doubleSpinBox_3 gives on_doubleSpinBox_3_valueChanged.
        QString signal = QStringLiteral("clicked");
        if (name.startsWith(QLatin1String("tabWidget")))
            signal = QStringLiteral("currentChanged");
        else if (name.startsWith(QLatin1String("comboBox")))
            signal = QStringLiteral("currentIndexChanged");
        else if (name.contains(QLatin1String("pinBox")))
            signal = QStringLiteral("valueChanged");
        QTest::newRow(o) << name << QStringLiteral("on_%1_%2").arg(name, signal);
    }
}

// Each automatic connection reaches its slot, and only its slot.
void tst_WizardForms::connections()
{
    QFETCH(QString, object);
    QFETCH(QString, slot);
    // Needed once per row, as each row builds its own host and each host prints the warning again.
    QTest::ignoreMessage(QtWarningMsg,
        "QMetaObject::connectSlotsByName: No matching signal for "
        "on_pushButton_2_clicked()");
    FormHost host;
    QWidget *w = host.findChild<QWidget *>(object);
    QVERIFY(w);
    // Every branch has to make a real change, because setting a value a widget already has emits
    // nothing. Tab widgets start on different pages, so the target is 1 from page 0 and 0 from any
    // other; the combos all start at 0, and the spin boxes start below their maximum.
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        button->click();
    else if (auto *tabs = qobject_cast<QTabWidget *>(w))
        tabs->setCurrentIndex(tabs->currentIndex() == 0 ? 1 : 0);
    else if (auto *combo = qobject_cast<QComboBox *>(w))
        combo->setCurrentIndex(1);
    else if (auto *dbox = qobject_cast<QDoubleSpinBox *>(w))
        dbox->setValue(dbox->value() + 1.0);
    else if (auto *box = qobject_cast<QSpinBox *>(w))
        box->setValue(box->value() + 1);
    // Comparing the whole list catches a slot that did not run, one that ran twice, and a second
    // slot set off by the first.
    QCOMPARE(host.calls, QStringList { slot });
}

void tst_WizardForms::testDialogLabels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("verdict");
    QTest::newRow("line 0") << "label" << QRect(40, 30, 401, 16) << "TextLabel" << false;
    QTest::newRow("line 1") << "label_2" << QRect(40, 60, 401, 16) << "TextLabel" << false;
    QTest::newRow("line 2") << "label_3" << QRect(40, 90, 401, 16) << "TextLabel" << false;
    QTest::newRow("line 3") << "label_4" << QRect(40, 120, 401, 16) << "TextLabel" << false;
    QTest::newRow("line 4") << "label_5" << QRect(40, 150, 401, 16) << "TextLabel" << false;
    QTest::newRow("line 5") << "label_7" << QRect(40, 180, 401, 16) << "TextLabel" << false;
    QTest::newRow("verdict") << "label_6" << QRect(110, 70, 181, 71) << "检测正常" << true;
}

void tst_WizardForms::testDialogLabels()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(bool, verdict);
    QDialog dialog;
    Ui_WizardTestDialog ui;
    ui.setupUi(&dialog);
    QCOMPARE(dialog.objectName(), QStringLiteral("WizardTestDialog"));
    QCOMPARE(dialog.size(), QSize(466, 282));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Dialog"));
    QCOMPARE(ui.pushButton->geometry(), QRect(350, 240, 75, 23));
    QCOMPARE(ui.pushButton->text(), QStringLiteral("关闭窗口"));
    auto *label = child<QLabel>(dialog, name);
    QVERIFY(label);
    QCOMPARE(label->parentWidget(), &dialog);
    QCOMPARE(label->geometry(), geometry);
    QCOMPARE(label->text(), text);
    // Works for both kinds of row: the verdict label has to be bold, and the plain lines must not
    // be.
    QCOMPARE(label->font().bold(), verdict);
    if (verdict) {
        QCOMPARE(label->font().pointSize(), 24);
        // 75 is bold on QFont's scale from 0 to 99, in agreement with the check of bold() above.
        QCOMPARE(label->font().weight(), 75);
        QCOMPARE(label->alignment(), Qt::AlignCenter);
    } else {
        // The plain lines set no size of their own. They are compared with the dialog's font
        // rather than with a number because the default size depends on the platform.
        QCOMPARE(label->font().pointSize(), dialog.font().pointSize());
    }
}

void tst_WizardForms::guideDialogStartsUnchosen()
{
    QDialog dialog;
    Ui_ConfigGuideInforDialog ui;
    ui.setupUi(&dialog);
    QCOMPARE(dialog.objectName(), QStringLiteral("ConfigGuideInforDialog"));
    QCOMPARE(dialog.size(), QSize(420, 218));
    // Radio buttons exclude each other among siblings, so the shared parent is what makes the last
    // check of this test hold.
    QCOMPARE(ui.radioButton->parentWidget(), ui.groupBox);
    QCOMPARE(ui.radioButton_2->parentWidget(), ui.groupBox);
    QCOMPARE(ui.radioButton->text(), QStringLiteral("1、首次匹配电机和驱动"));
    QCOMPARE(ui.radioButton_2->text(), QStringLiteral("2、熟练的工程师选我"));
    QCOMPARE(ui.checkBox->text(), QStringLiteral("本次使用不在提示"));
    QCOMPARE(ui.pushButton->text(), QStringLiteral("确定"));
    // Neither choice is preset, so code that reads this dialog has to cope with the user choosing
    // nothing.
    QVERIFY(!ui.radioButton->isChecked());
    QVERIFY(!ui.radioButton_2->isChecked());
    QVERIFY(!ui.checkBox->isChecked());
    QVERIFY(ui.textEdit->isReadOnly());
    QCOMPARE(ui.textEdit->frameShape(), QFrame::Box);
    // toPlainText() joins paragraphs with a newline, so the three lines compare as one string
    // whatever markup the form uses.
    QCOMPARE(ui.textEdit->toPlainText(),
        QStringLiteral("1、首次匹配电机的客户请选择1\n2、对电机驱动不熟悉的客户请选择1\n"
                       "3、配置一些应用参数请选择2"));
    // The two choices exclude each other.
    ui.radioButton->setChecked(true);
    // The second setChecked() has to clear the first button by itself; nothing in the test
    // unchecks it.
    ui.radioButton_2->setChecked(true);
    QVERIFY(!ui.radioButton->isChecked());
}

// Supplies main() with an application object, which has to exist before any widget is created. The
// moc include after it has to stay at the end, since it needs the full definitions of both
// Q_OBJECT classes above.
QTEST_MAIN(tst_WizardForms)
#include "tst_wizardforms.moc"
