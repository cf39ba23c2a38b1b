/*
 * Builds a fresh AlarmShell for each test or data row, feeds the alarm window hex words as text
 * and compares what its widgets then show. Fault words come in by showFaultLamps() or the
 * monitor's recSignals(). Mask words come from the hub's parameter table when the shell's
 * on_pushButton_5_clicked() runs. Lamps and check boxes are reached through maps keyed by bit
 * number, 0 to 15, and judged by their exact style sheet text. The history is read from the model
 * behind the table view.
 */
#include "alarmshell.h"

#include "ui_alarmmainwindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QtTest>

// The alarm window inside the shell, without a drive: lamps, the mask boxes
// as the table shows them, the window's build and the history rows.
class TestAlarmWindow : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs each private slot as a test and takes its rows from the slot of the same name
    // ending in _data, so the two names have to change together.
    void lampsFollowTheWord_data();
    void lampsFollowTheWord();
    void namesInBitOrder();
    void builtHiddenWithItsTexts();
    void missing122CIsReported();
    void maskBoxesFollowTheTable_data();
    void maskBoxesFollowTheTable();
    void historyRows_data();
    void historyRows();
    void closingKeepsTheState();
};

namespace
{

// These are compared as text with what styleSheet() returns, so spacing counts: Blue has a space
// after the colon and the other three have none.
const QString Red = QStringLiteral("color:rgb(200, 0, 0);");
const QString Grey = QStringLiteral("color:rgb(105, 95, 77);");
const QString Green = QStringLiteral("color:rgb(0, 110, 0);");
const QString Blue = QStringLiteral("color: rgb(61, 0, 245);");

// Sixteen copies, one per bit of a word; the tests use it for a uniform column or as a base whose
// named bits are then overwritten.
QStringList repeated(const QString &text)
{
    QStringList out;
    for (int i = 0; i < 16; ++i)
        out << text;
    return out;
}

// Lists the style sheets in bit order so a whole column is compared at once. value() gives a null
// pointer for a missing key, so the map must hold all the bits 0 to 15.
QStringList styles(const QMap<int, QLabel *> &lamps)
{
    QStringList out;
    for (int bit = 0; bit < 16; ++bit)
        out << lamps.value(bit)->styleSheet();
    return out;
}

} // namespace

void TestAlarmWindow::lampsFollowTheWord_data()
{
    // The kind is also the index into the maps and lcds arrays of the test: 0 is Real Fault 1, 1
    // Internal Fault 1, 2 Internal Fault 2 and 3 Real Fault 2.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QList<int>>("red"); // bits shown red
    QTest::addColumn<int>("green"); // bit shown green, -1 none

    QTest::newRow("0000 all grey") << 0 << "0000" << QList<int> {} << -1;
    QTest::newRow("RF1 bit 8 red") << 0 << "0100" << QList<int> { 8 } << -1;
    // 0xA005 is 1010 0000 0000 0101 in binary, so bits 15, 13, 2 and 0 are red. The display must
    // keep the lower-case letter.
    QTest::newRow("RF1 lower case") << 0 << "a005" << QList<int> { 0, 2, 13, 15 } << -1;
    QTest::newRow("IF1 two bits") << 1 << "8001" << QList<int> { 0, 15 } << -1;
    QTest::newRow("IF2 bit 8 green") << 2 << "0100" << QList<int> {} << 8;
    // 0x0300 sets bits 8 and 9. In Internal Fault 2 a set bit 8 is green, while its neighbour 9 is
    // red like other faults.
    QTest::newRow("IF2 bit 8 and 9") << 2 << "0300" << QList<int> { 9 } << 8;
    QTest::newRow("RF2 all set") << 3 << "FFFF"
                                 << QList<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                                        15 }
                                 << -1;
    // A text that cannot be read as hex turns all sixteen lamps grey, yet the display still shows
    // it as it came.
    QTest::newRow("not hex") << 0 << "12G4" << QList<int> {} << -1;
    // 0x10000 is 65536, one more than sixteen bits can hold. The lamps are expected grey and the
    // display keeps all five digits.
    QTest::newRow("too long") << 3 << "10000" << QList<int> {} << -1;
    QTest::newRow("empty") << 1 << "" << QList<int> {} << -1;
}

void TestAlarmWindow::lampsFollowTheWord()
{
    QFETCH(int, kind);
    QFETCH(QString, word);
    QFETCH(QList<int>, red);
    QFETCH(int, green);
    AlarmShell s;
    AlarmMainWindow *w = s.alarms();
    // Ordered by kind, not by name: Real Fault 2 comes last, at index 3. The lcds array below must
    // keep the same order.
    const QMap<int, QLabel *> *maps[4] = { &w->realFault1Lamps, &w->internalFault1Lamps,
        &w->internalFault2Lamps, &w->realFault2Lamps };
    QLCDNumber *lcds[4]
        = { w->ui->lcdNumber_4, w->ui->lcdNumber_5, w->ui->lcdNumber_6, w->ui->lcdNumber_7 };
    // Real Fault 1 starts blue, the others in the default colour.
    QCOMPARE(styles(w->realFault1Lamps), repeated(Blue));
    // An empty style sheet means that no word has been shown yet; after the first word an unset
    // bit is grey instead, so the two states can be told apart.
    QCOMPARE(styles(w->realFault2Lamps), repeated(QString()));

    w->showFaultLamps(word, kind);
    QStringList expected;
    // Green is tested before red, and a green of -1 matches no bit. For 0300 with kind 2, bit 8
    // gives Green, bit 9 gives Red and the other fourteen give Grey.
    for (int bit = 0; bit < 16; ++bit)
        expected << (bit == green ? Green : red.contains(bit) ? Red : Grey);
    QCOMPARE(styles(*maps[kind]), expected);
    QCOMPARE(AlarmMainWindow::lcdText(lcds[kind]), word);
    // The other columns are untouched; a kind outside 0-3 changes nothing.
    for (int other = 0; other < 4; ++other)
        if (other != kind)
            QCOMPARE(AlarmMainWindow::lcdText(lcds[other]), QString());
    // Taken after the valid word was shown, so the two calls with kinds 4 and -1 are measured
    // against a column that is already coloured.
    const QStringList before = styles(*maps[kind]);
    w->showFaultLamps(QStringLiteral("FFFF"), 4);
    w->showFaultLamps(QStringLiteral("FFFF"), -1);
    QCOMPARE(styles(*maps[kind]), before);
}

// Ties each bit to one widget in three ways for the lamps (object name, caption, place in the
// layout) and in two for the mask boxes (object name, caption). A widget swapped in the form or in
// a map would show the wrong fault, and this test catches it.
void TestAlarmWindow::namesInBitOrder()
{
    AlarmShell s;
    AlarmMainWindow *w = s.alarms();
    // Captions are compared letter by letter, so the spellings here have to match the form
    // exactly, "Lacth" included.
    const QStringList rf1
        = { "PwrLow", "PosErr", "FdbErr", "CurOvr", "DrvOvr", "EromErr", "IGBTErr", "DrvHot",
              "MotErr", "CurErr", "SpdErr", "MotHot", "PwrHig", "RunErr", "Retain", "Lacth" };
    QStringList rf2 = repeated("Retain");
    rf2[0] = "ComErr";
    rf2[1] = "VersionErr";
    rf2[15] = "Lacth";
    // Bits 0 to 7 get the eight names below and bits 8 to 15 stay "Retain". In if2 the eleven
    // names cover bits 0 to 10 and leave 11 to 15.
    QStringList if1 = repeated("Retain");
    const QStringList if1Named
        = { "IU", "IW", "COS", "SIN", "_ADC", "RS422/485timeout", "Can_timeout", "Can102timeout" };
    for (int i = 0; i < if1Named.size(); ++i)
        if1[i] = if1Named[i];
    QStringList if2 = repeated("Retain");
    const QStringList if2Named = { "OverSpeed", "FullAbsoluteStatus", "CountingError",
        "CounterOverflow", "Overheat", "MultiturnError", "BatteryError", "BatteryAlarm",
        "SSI_READY", "SSI_Magnet_High", "SSI_Magnet_lOW" };
    for (int i = 0; i < if2Named.size(); ++i)
        if2[i] = if2Named[i];

    // Lamps by object name, bit 0 first, and their place in the column.
    struct Column {
        // A reference into the window's own map, so the shell declared above has to outlive the
        // columns.
        const QMap<int, QLabel *> &lamps;
        QStringList names;
        // The number in the lamp's object name, indexed by bit. The numbers do not rise with the
        // bits: bit 1 of Real Fault 2 is label_73 and bit 2 is label_70.
        QList<int> labels;
        QGroupBox *box;
    };
    const Column columns[] = {
        { w->realFault1Lamps, rf1,
            { 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 40, 41, 42 }, w->ui->groupBox_7 },
        { w->realFault2Lamps, rf2,
            { 69, 73, 70, 72, 71, 76, 74, 77, 79, 75, 80, 81, 78, 84, 82, 83 },
            w->ui->groupBox_10 },
        { w->internalFault1Lamps, if1,
            { 34, 38, 35, 37, 36, 44, 39, 45, 47, 43, 48, 49, 46, 52, 50, 51 }, w->ui->groupBox_8 },
        { w->internalFault2Lamps, if2,
            { 53, 57, 54, 56, 55, 60, 58, 61, 63, 59, 64, 65, 62, 68, 66, 67 }, w->ui->groupBox_9 },
    };
    int lamps = 0;
    for (const Column &c : columns) {
        // Checked before the bits are looked up, as a missing key would give a null lamp.
        QCOMPARE(c.lamps.size(), 16);
        auto *layout = qobject_cast<QBoxLayout *>(c.box->layout());
        for (int bit = 0; bit < 16; ++bit, ++lamps) {
            QLabel *lamp = c.lamps.value(bit);
            QCOMPARE(lamp->objectName(), QStringLiteral("label_%1").arg(c.labels[bit]));
            QCOMPARE(lamp->text(), c.names[bit]);
            // The layout index equals the bit number, so bit 0 is the first item; the column's
            // display follows the sixteen lamps at index 16.
            QCOMPARE(layout->itemAt(bit)->widget(), lamp);
        }
        QVERIFY(qobject_cast<QLCDNumber *>(layout->itemAt(16)->widget()));
    }
    QCOMPARE(lamps, 64);

    // The first box has no number in its name: 1 gives "checkBox" and 17 gives "checkBox_17".
    auto boxName = [](int n) {
        return n == 1 ? QStringLiteral("checkBox") : QStringLiteral("checkBox_%1").arg(n);
    };
    // The three masks of the first fault word come first, then the three of the second. The
    // caption check relies on this: indexes 0 to 2 use the rf1 names and 3 to 5 the rf2 names.
    const QMap<int, QCheckBox *> *maps[6] = { &w->warningShieldBoxes1, &w->faultShieldBoxes1,
        &w->faultLockBoxes1, &w->warningShieldBoxes2, &w->faultShieldBoxes2, &w->faultLockBoxes2 };
    // The number of the box for bit 0 of each mask; the others count up from it, so index 1 covers
    // checkBox_17 to checkBox_32.
    const int firsts[6] = { 1, 17, 33, 51, 69, 86 };
    int boxes = 0;
    for (int word = 0; word < 6; ++word) {
        QCOMPARE(maps[word]->size(), 16);
        for (int bit = 0; bit < 16; ++bit, ++boxes) {
            QCheckBox *box = maps[word]->value(bit);
            // Index 3 has one exception. Its bit 0 is checkBox_68, because checkBox_51 is one of
            // the three boxes kept hidden; bit 1 is back in the run as checkBox_52.
            QCOMPARE(box->objectName(),
                word == 3 && bit == 0 ? boxName(68) : boxName(firsts[word] + bit));
            QCOMPARE(box->text(), (word < 3 ? rf1 : rf2)[bit]);
        }
    }
    QCOMPARE(boxes, 96);
}

// Covers the state straight after construction, before any word or table value is shown. Building
// the window must not raise a message either.
void TestAlarmWindow::builtHiddenWithItsTexts()
{
    AlarmShell s;
    AlarmMainWindow *w = s.alarms();
    QVERIFY(w->isHidden());
    QCOMPARE(w->windowTitle(), QStringLiteral("Alarm configuration"));
    QCOMPARE(w->ui->tabWidget->tabText(0), QStringLiteral("Read-only parameter"));
    QCOMPARE(w->ui->tabWidget->tabText(1), QStringLiteral("Configuration parameter"));
    QCOMPARE(w->ui->tabWidget_2->tabText(1), QStringLiteral("Real Fault 2"));
    QCOMPARE(w->ui->groupBox_8->title(), QStringLiteral("Internal Fault 1"));
    QCOMPARE(w->ui->groupBox_6->title(), QStringLiteral("Fault lock-in"));
    QCOMPARE(w->ui->pushButton_19->text(), QStringLiteral("Clear"));
    QCOMPARE(w->ui->pushButton_20->text(), QStringLiteral("Save"));
    // isHidden() is true for a child that was hidden itself, not for one that is merely inside a
    // window not yet shown, so the check works although the whole window is hidden.
    for (QCheckBox *all : { w->ui->checkBox_49, w->ui->checkBox_50, w->ui->checkBox_51 })
        QVERIFY(all->isHidden());
    // Unchecked, the first set grey, the second set without a style.
    for (int bit = 0; bit < 16; ++bit) {
        QVERIFY(!w->faultShieldBoxes1.value(bit)->isChecked());
        QCOMPARE(w->faultLockBoxes1.value(bit)->styleSheet(),
            QStringLiteral("background-color: rgb(224, 224, 224);"));
        QCOMPARE(w->faultLockBoxes2.value(bit)->styleSheet(), QString());
    }
    QCOMPARE(w->historyModel->columnCount(), 3);
    QCOMPARE(w->historyModel->horizontalHeaderItem(1)->text(), QStringLiteral("Trouble code"));
    QCOMPARE(w->ui->tableView->columnWidth(2), 250);
    QCOMPARE(s.seam().messageCount(), 0);
}

// The address is checked while the window is being built, so a second window is made after the
// address has been taken out. The build reports it once and still finishes, with its title and all
// sixteen lamps.
void TestAlarmWindow::missing122CIsReported()
{
    AlarmShell s;
    // Must come before the second window is constructed, since the report is expected from its
    // constructor.
    s.hub()->addrToModel.remove(QStringLiteral("122C"));
    // Declared after the shell fixture and so destroyed before it, while the shell passed in still
    // exists.
    AlarmMainWindow second(s.shell.shell.get());
    QCOMPARE(s.seam().messageCount(), 1);
    const QList<RecordingSeam::Entry> boxes = s.seam().ofKind(RecordingSeam::Kind::Critical);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral("参数表"));
    QCOMPARE(boxes[0].text, QStringLiteral("初始化UI没有该地址，不符合规则！122C"));
    QCOMPARE(second.windowTitle(), QStringLiteral("Alarm configuration"));
    QCOMPARE(second.realFault1Lamps.size(), 16);
}

void TestAlarmWindow::maskBoxesFollowTheTable_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("lcd");
    QTest::addColumn<int>("setBits"); // the word the boxes stand for

    QTest::newRow("0000") << "0000"
                          << "0000" << 0x0000;
    QTest::newRow("FFFF") << "FFFF"
                          << "FFFF" << 0xFFFF;
    // 0x00A5 sets bits 0, 2, 5 and 7. The display shows the two characters without padding them to
    // four.
    QTest::newRow("a5 shown as it stands") << "a5"
                                           << "a5" << 0x00A5;
    // The table's text is shown; a text that is not a word counts as 0.
    QTest::newRow("not hex") << "zz"
                             << "zz" << 0x0000;
}

// Writes one word to six mask addresses, opens the alarms through the shell and checks the sixteen
// boxes and the display of each mask.
void TestAlarmWindow::maskBoxesFollowTheTable()
{
    QFETCH(QString, word);
    QFETCH(QString, lcd);
    QFETCH(int, setBits);
    AlarmShell s;
    AlarmMainWindow *w = s.alarms();
    // All six cells get the same text, so one setBits value describes the expected state of every
    // mask.
    for (const char *a : { "122C", "122D", "122E", "1245", "1246", "1247" })
        s.setCell(QLatin1String(a), word);
    s.hub()->linkFailureCount = 0; // the Refresh that follows is armed, not refused
    s.shell->on_pushButton_5_clicked();
    // Stopped before the comparisons so that the armed mask read goes no further here.
    s.hub()->alarmMaskTimer->stop();

    const QMap<int, QCheckBox *> *maps[6] = { &w->warningShieldBoxes1, &w->faultShieldBoxes1,
        &w->faultLockBoxes1, &w->warningShieldBoxes2, &w->faultShieldBoxes2, &w->faultLockBoxes2 };
    QLCDNumber *lcds[6] = { w->ui->lcdNumber, w->ui->lcdNumber_2, w->ui->lcdNumber_3,
        w->ui->lcdNumber_8, w->ui->lcdNumber_9, w->ui->lcdNumber_10 };
    for (int m = 0; m < 6; ++m) {
        // Lock-in boxes, at indexes 2 and 5, are checked when their bit is set. Shield boxes are
        // the other way round: with a5, bit 0 leaves a shield box unchecked and checks the lock-in
        // box.
        const bool lockIn = m == 2 || m == 5;
        for (int bit = 0; bit < 16; ++bit) {
            const bool set = setBits & (1 << bit);
            QCheckBox *box = maps[m]->value(bit);
            QCOMPARE(box->isChecked(), lockIn ? set : !set);
            // The colour follows the check state, not the bit, so a shield box for a set bit is
            // grey.
            QCOMPARE(box->styleSheet(),
                box->isChecked() ? QStringLiteral("background-color: rgb(122, 222, 255);")
                                 : QStringLiteral("background-color: rgb(224, 224, 224);"));
        }
        QCOMPARE(AlarmMainWindow::lcdText(lcds[m]), lcd);
    }
    // Showing the words never writes.
    QVERIFY(s.hub()->commandQueue->isEmpty());
    QCOMPARE(s.seam().messageCount(), 0);
}

void TestAlarmWindow::historyRows_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("codes"); // rows added, in order

    // Real Fault 1 arrives again with each poll, so an unchanged code must add one row and not one
    // per poll.
    QTest::newRow("steady fault") << QStringList { "0004", "0004", "0004" }
                                  << QStringList { "0004" };
    // 0000 adds no row itself but ends the fault, so the same code afterwards counts as a new one.
    QTest::newRow("back after 0000")
        << QStringList { "0004", "0000", "0004" } << QStringList { "0004", "0004" };
    QTest::newRow("changes") << QStringList { "0004", "0008", "0004" }
                             << QStringList { "0004", "0008", "0004" };
    // "000" differs from "0000" as text and therefore gets a row, although both are zero as
    // numbers. "0000" gets none, and the repeated "0008" gets one.
    QTest::newRow("compared as text")
        << QStringList { "000", "0000", "0008", "0008" } << QStringList { "000", "0008" };
    // Clear removes the first row and also forgets the last code; otherwise the unchanged 0004
    // would add nothing. Of the two that follow, the first is recorded.
    QTest::newRow("Clear, same code again")
        << QStringList { "0004", "clear", "0004", "0004" } << QStringList { "0004" };
}

void TestAlarmWindow::historyRows()
{
    QFETCH(QStringList, words);
    QFETCH(QStringList, codes);
    AlarmShell s;
    AlarmMainWindow *w = s.alarms();
    // Through the monitor, as the poll delivers Real Fault 1.
    for (const QString &word : words) {
        // "clear" is a marker in the data, not a word: it presses the Clear button between two
        // deliveries.
        if (word == QLatin1String("clear"))
            QTest::mouseClick(w->ui->pushButton_19, Qt::LeftButton);
        else
            s.shell->mainWindow1->recSignals(word, 9);
    }
    QStandardItemModel *model = w->historyModel;
    QCOMPARE(model->rowCount(), codes.size());
    // The counter has to follow the model, also after Clear, as the number column starts at 0 and
    // matches the row index.
    QCOMPARE(w->historyCount, codes.size());
    const QDateTime now = QDateTime::currentDateTime();
    for (int r = 0; r < codes.size(); ++r) {
        QCOMPARE(model->item(r, 0)->text(), QString::number(r));
        QCOMPARE(model->item(r, 1)->text(), codes[r]);
        const QString time = model->item(r, 2)->text();
        const QDateTime at
            = QDateTime::fromString(time.left(19), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        // The first 19 characters are the date and time. Up to 120 seconds of difference is
        // allowed, so a slow run still passes.
        QVERIFY2(at.isValid() && qAbs(at.secsTo(now)) < 120, qPrintable(time));
        // Position 19 is the separator, so the weekday starts at 20. Its short name comes from the
        // default locale, which keeps the test independent of the machine's language.
        QCOMPARE(time.mid(20), QLocale().toString(at.date(), QStringLiteral("ddd")));
        for (int c = 0; c < 3; ++c) {
            const QStandardItem *item = model->item(r, c);
            // The editable flag is missing, so rows cannot be changed in the view.
            QCOMPARE(
                item->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            QCOMPARE(item->textAlignment(), Qt::AlignCenter);
            QVERIFY(item->font().bold());
            QCOMPARE(item->font().pointSize(), 11);
            // The items are user-checkable but carry no check state, and without one the view
            // draws no check box.
            QVERIFY(!item->data(Qt::CheckStateRole).isValid());
        }
        // A header item must have been set for each row, as verticalHeaderItem() gives null
        // otherwise; its text is empty.
        QCOMPARE(model->verticalHeaderItem(r)->text(), QString());
    }
    QCOMPARE(model->horizontalHeaderItem(0)->text(), QStringLiteral("number"));
    QCOMPARE(model->horizontalHeaderItem(2)->text(), QStringLiteral("time"));
    QCOMPARE(model->horizontalHeaderItem(2)->font().pointSize(), 12);
    QCOMPARE(w->ui->tableView->model(), model);
}

// Closing with the window's own button hides the sub-window without resetting anything. Lamps,
// history, display and title must survive, and words that come in meanwhile must be taken in.
void TestAlarmWindow::closingKeepsTheState()
{
    AlarmShell s;
    AlarmMainWindow *w = s.alarms();
    s.shell->showSubWindow(1, w);
    QVERIFY(s.shell->subWindow(AlarmIndex)->isVisible());
    s.shell->mainWindow1->recSignals(QStringLiteral("0008"), 9);
    s.shell->mainWindow1->recSignals(QStringLiteral("0100"), 12);
    // Written directly, without a refresh report, so the test has a known title to find again
    // after reopening.
    w->setWindowTitle(QStringLiteral("Alarm configuration                   Refresh succeeded"));
    QTest::mouseClick(w->ui->pushButton_18, Qt::LeftButton);
    QVERIFY(!s.shell->subWindow(AlarmIndex)->isVisible());
    // Words keep arriving while hidden.
    s.shell->mainWindow1->recSignals(QStringLiteral("0010"), 9);
    s.shell->showSubWindow(1, w);
    QVERIFY(s.shell->subWindow(AlarmIndex)->isVisible());
    // One row for 0008 before closing and one for 0010 that came in while hidden. The 0100 went to
    // Internal Fault 2 and adds no row.
    QCOMPARE(w->historyModel->rowCount(), 2);
    // 0x0010 is bit 4, the word delivered while the window was hidden.
    QCOMPARE(w->realFault1Lamps.value(4)->styleSheet(), Red);
    QCOMPARE(w->internalFault2Lamps.value(8)->styleSheet(), Green);
    QCOMPARE(AlarmMainWindow::lcdText(w->ui->lcdNumber_4), QStringLiteral("0010"));
    QCOMPARE(w->windowTitle(),
        QStringLiteral("Alarm configuration                   Refresh succeeded"));
}

// Supplies main(). The class is declared in a .cpp with Q_OBJECT, so its generated moc code has to
// be included after this line.
QTEST_MAIN(TestAlarmWindow)
#include "tst_alarmwindow.moc"
