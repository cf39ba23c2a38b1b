// The wizard's ratings and test-run steps against the simulated drive: the
// ratings read from the table and written back in order, the five enable
// toggles with their full sequence (the safety write of the current set
// value before the enable), the disable that is never dropped, a drive that
// stops answering during an enable, refused values, and the checks' verdict.
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "support/driveframes.h"
#include "support/hubfixture.h"
#include "support/recordingseam.h"
#include "wizard/hexword.h"
#include "wizard/wizardmainwindow.h"
#include "wizard/wizardtestdialog.h"

#include "ui_wizardmainwindow.h"

#include <QtTest>

namespace
{

// The two trailing spaces belong to the text: count() compares whole strings, so trimming them
// here would make the count 0.
const QString kLinkError = QStringLiteral("Communication timeout!  ");
const QString kLinkAbnormal = QStringLiteral("The current communication is abnormal!");

// A hub connected to a simulated drive, with the parameters the wizard's steps read already in its
// table. The three pointers are null until start() succeeds and point into objects reached through
// the fixture, so the Rig deletes none of them.
struct Rig {
    HubFixture f;
    RecordingSeam seam;
    MainWindow *hub = nullptr;
    WizardMainWindow *wizard = nullptr;
    Ui_WizardMainWindow *ui = nullptr;

    // Returns false with the pointers still null when the link does not come up, so each test
    // verifies the result before it touches hub, wizard or ui.
    bool start()
    {
        if (!startLink(f))
            return false;
        hub = f.hub();
        wizard = hub->wizardWindow;
        ui = wizard->ui;
        // Ratings are stored as whole tenths: 40 in 100F stands for 4.0 A. The expected writes and
        // the test current of 20 further down are derived from these numbers, so changing a row
        // here changes those expectations too.
        addRow(hub, "100F", "Uint16", "D", "40");
        addRow(hub, "100E", "Uint16", "D", "80");
        addRow(hub, "100D", "Uint16", "D", "60");
        addRow(hub, "1010", "Uint16", "D", "3");
        addRow(hub, "117E", "Uint16", "D", "3000");
        addRow(hub, "1182", "Uint16", "D", "4500");
        addRow(hub, "1000", "Uint16", "D", "1");
        addRow(hub, "1001", "Int16", "D", "0");
        addRow(hub, "1002", "Int16", "D", "0");
        addRow(hub, "1008", "Int32", "D", "0");
        addRow(hub, "1062", "Uint16", "D", "0");
        // These three words are hex text because the enable sequences replace just their last
        // digit. Starting from 0012, 1234 and 0121 leaves the other digits recognisable in what is
        // written, as in 1234 becoming 123f.
        addRow(hub, "1065", "Uint16", "H", "0012");
        addRow(hub, "108D", "Uint16", "H", "1234");
        addRow(hub, "108C", "Uint16", "H", "0121");
        addRow(hub, "10D0", "Uint16", "D", "0");
        addRow(hub, "1184", "Uint16", "D", "4");
        addRow(hub, "1295", "Uint16", "D", "200");
        // Cleared last, so the traffic of connecting does not show up in the write lists the tests
        // compare.
        f.sim.clearRequests();
        return true;
    }

    // Counts recorded entries whose text equals the given one exactly; the comparison's bool adds
    // 0 or 1. Tests use it to tell a message shown once from one repeated for each failed request.
    int count(const QString &text) const
    {
        int n = 0;
        for (const RecordingSeam::Entry &e : seam.entries)
            n += e.text == text;
        return n;
    }

    // Maps the page number of the enable rows, 0 to 4, to that page's toggle. There is no range
    // check, so a new page needs an entry here first.
    QPushButton *toggle(int page) const
    {
        QPushButton *t[] = { ui->pushButton_17, ui->pushButton_24, ui->pushButton_35,
            ui->pushButton_41, ui->pushButton_47 };
        return t[page];
    }
};

} // namespace

// Each slot builds its own Rig, so no register, table row or recorded message carries over between
// tests or data rows. Qt Test pairs a slot ending in _data with the slot of the same name and runs
// the latter once per row.
class tst_WizardTestRun : public QObject
{
    Q_OBJECT

private slots:
    void hexDigitHelper();
    void ratingsLoadAndWriteInOrder_data();
    void ratingsLoadAndWriteInOrder();
    void refusedRatingSendsNothing();
    void enableSequence_data();
    void enableSequence();
    void testCurrentRoundsHalfToEven_data();
    void testCurrentRoundsHalfToEven();
    void disableIsNeverDropped();
    void silentDriveDuringEnable();
    void setValues_data();
    void setValues();
    void verdict_data();
    void verdict();
};

// Digit position 0 is the lowest and 3 the highest; the other three digits must survive. For
// example, putting 0 at position 2 of 0xFFFF gives 0xF0FF.
void tst_WizardTestRun::hexDigitHelper()
{
    QCOMPARE(int(hexword::withDigit(0x0012, 0, 0xF)), 0x001F);
    QCOMPARE(int(hexword::withDigit(0x1234, 0, 0x2)), 0x1232);
    QCOMPARE(int(hexword::withDigit(0xFFFF, 2, 0x0)), 0xF0FF);
    QCOMPARE(int(hexword::withDigit(0x0000, 3, 0xA)), 0xA000);
}

// A write is listed as function code, register and value, the last two in hex. The 123 tenths in
// 100F thus appear as 007b, and 2.5 A becomes 25 tenths, 0019; the other three ratings stay at 80,
// 60 and 3.
void tst_WizardTestRun::ratingsLoadAndWriteInOrder_data()
{
    QTest::addColumn<double>("ratedAmperes"); // < 0: leave what the table loaded
    QTest::addColumn<QStringList>("currentWrites");
    QTest::newRow("loaded 123 writes 123")
        << -1.0 << QStringList { "6 100f 007b", "6 100e 0050", "6 100d 003c", "6 1010 0003" };
    QTest::newRow("2.5 A writes 25")
        << 2.5 << QStringList { "6 100f 0019", "6 100e 0050", "6 100d 003c", "6 1010 0003" };
}

void tst_WizardTestRun::ratingsLoadAndWriteInOrder()
{
    QFETCH(double, ratedAmperes);
    QFETCH(QStringList, currentWrites);
    Rig r;
    QVERIFY(r.start());
    // Differs from the 40 that start() put there, so the 12.3 below can come only from reading the
    // table at load time.
    r.hub->valueItem("100F")->setText(QStringLiteral("123"));
    r.wizard->loadRatings(0);
    r.wizard->loadRatings(1);
    // The two current boxes show amperes, a tenth of the stored number, while pole pairs and
    // speeds are shown unscaled.
    QCOMPARE(r.ui->doubleSpinBox_6->value(), 12.3);
    QCOMPARE(r.ui->doubleSpinBox_3->value(), 8.0);
    QCOMPARE(r.ui->spinBox_17->value(), 3);
    QCOMPARE(r.ui->spinBox_5->value(), 3000);
    QCOMPARE(r.ui->spinBox_4->value(), 4500);
    // A marker that differs from the table's 3: if the call with page 2 reloaded anything from the
    // table, the 7 would be gone.
    r.ui->spinBox_17->setValue(7);
    r.wizard->loadRatings(2); // no such page: nothing changes
    QCOMPARE(r.ui->spinBox_17->value(), 7);
    // Puts back the table's value, since the expected list ends with 1010 written as 0003.
    r.ui->spinBox_17->setValue(3);
    if (ratedAmperes >= 0)
        r.ui->doubleSpinBox_6->setValue(ratedAmperes);

    r.ui->pushButton_5->click();
    QTRY_COMPARE(driveWrites(r.f.sim), currentWrites);
    // The title changes after the writes have been answered, so it is waited for. The guide
    // position is already set by then and can be compared without another wait.
    QTRY_VERIFY(r.wizard->windowTitle().contains(QStringLiteral("正在配置")));
    QCOMPARE(r.wizard->guideStep, 1);
    QCOMPARE(r.wizard->guideSubStep, 1);

    // Drops the first page's writes so that the second page's list is compared on its own.
    r.f.sim.clearRequests();
    // Changes one of the two speeds: 2800 goes out as 0af0, while the untouched 4500 is still
    // written, as 1194. The step sends both values, not just the edited one.
    r.ui->spinBox_5->setValue(2800);
    // The second page is confirmed only after the first step has ended, so that the click meets an
    // idle wizard and its writes cannot mix with the earlier ones.
    QTRY_VERIFY(!r.wizard->stepRunning());
    r.ui->pushButton_8->click();
    QTRY_COMPARE(driveWrites(r.f.sim), QStringList({ "6 117e 0af0", "6 1182 1194" }));
    // The guide moves on some time after the last write, hence the wait; the sub-step is back at 0
    // as soon as the step number is 2.
    QTRY_COMPARE(r.wizard->guideStep, 2);
    QCOMPARE(r.wizard->guideSubStep, 0);
}

// A rating its parameter's type refuses stops the step before anything is
// sent, with a message naming the parameter.
void tst_WizardTestRun::refusedRatingSendsNothing()
{
    Rig r;
    QVERIFY(r.start());
    r.ui->doubleSpinBox_4->setValue(7000.0); // 70000 tenths: above Uint16
    r.ui->pushButton_5->click();
    // Gives a write that was queued by mistake time to reach the drive before the log is checked.
    QTest::qWait(300);
    // 100F and 100E come before 100D in the write order, so an empty log shows that the whole set
    // is checked before its first value is sent. The drive is never left with half of the ratings.
    QCOMPARE(driveWrites(r.f.sim), QStringList());
    // last() gives a pointer, tested here before the next line reads through it.
    QVERIFY(r.seam.last());
    QVERIFY2(r.seam.last()->text.contains(QLatin1String("100D")), qPrintable(r.seam.last()->text));
    QVERIFY(!r.wizard->stepRunning());
}

// With the table from start(), 1065 goes from 0012 to 001f and 108D from 1234 to 123f, or to 1232
// on the position page. In every row 1001 is written before 1000 receives 000a, so the motor never
// starts on an old current set value.
void tst_WizardTestRun::enableSequence_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("writes");
    // The test current is half of the rated 40 tenths: 20, or 0014. It goes out before the enable
    // and again after it, here following a second write of the mode 0006.
    QTest::newRow("test current loop")
        << 0
        << QStringList { "6 1062 0002", "6 1065 001f", "6 108d 123f", "6 100a 0006", "6 1001 0014",
               "6 1000 000a", "6 100a 0006", "6 1001 0014" };
    // Same preparation as page 0 but with mode 0007, and the after-steps repeat the current twice
    // without the mode.
    QTest::newRow("electric angle to zero")
        << 1
        << QStringList { "6 1062 0002", "6 1065 001f", "6 108d 123f", "6 100a 0007", "6 1001 0014",
               "6 1000 000a", "6 1001 0014", "6 1001 0014" };
    // This page leaves 108D alone. Its 1001 is written as 0, the set value start() put in the
    // table, rather than half the rated current.
    QTest::newRow("current loop") << 2
                                  << QStringList { "6 1062 0002", "6 1065 001f", "6 100a 0002",
                                         "6 1001 0000", "6 1000 000a" };
    // Here 108C changes its last digit as well, 0121 to 0122. The write before the enable is still
    // the current in 1001, although this page runs a speed loop.
    QTest::newRow("speed loop") << 3
                                << QStringList { "6 1065 001f", "6 108d 123f", "6 108c 0122",
                                       "6 100a 0001", "6 1001 0000", "6 1000 000a" };
    QTest::newRow("position loop")
        << 4
        << QStringList { "6 1065 001f", "6 108d 1232", "6 108c 0122", "6 10d0 0002", "6 100a 0000",
               "6 1001 0000", "6 1000 000a" };
}

// "开使能" sends the page's writes, the mode, the current set value the
// motor starts on, the enable and the after-steps, in that order; "关使能"
// then disables.
void tst_WizardTestRun::enableSequence()
{
    QFETCH(int, page);
    QFETCH(QStringList, writes);
    Rig r;
    QVERIFY(r.start());
    QPushButton *toggle = r.toggle(page);
    QCOMPARE(toggle->text(), QStringLiteral("开使能"));
    toggle->click();
    // The caption changes once the full sequence is through, after-steps included, which is why
    // the next line compares the complete list without waiting.
    QTRY_COMPARE(toggle->text(), QStringLiteral("关使能"));
    QCOMPARE(driveWrites(r.f.sim), writes);
    QCOMPARE(r.f.sim.reg(0x1000), quint16(10));
    // The hub's table must follow what was sent, as four upper-case digits, while the write log
    // prints the same word in lower case.
    QCOMPARE(r.hub->valueText("1065"), QStringLiteral("001F"));
    // Pages 0 and 1 show the derived test current, 20 tenths as 2.0, and unlock their check
    // button. They lock the buttons that leave the page, so the user cannot walk away from an
    // enabled motor. Page 3 only unlocks its check; pages 2 and 4 have nothing extra to compare.
    if (page == 0) {
        QCOMPARE(r.ui->doubleSpinBox_7->value(), 2.0);
        QVERIFY(r.ui->pushButton_19->isEnabled());
        QVERIFY(!r.ui->pushButton_13->isEnabled());
        QVERIFY(!r.ui->pushButton_14->isEnabled());
    } else if (page == 1) {
        QCOMPARE(r.ui->doubleSpinBox_12->value(), 2.0);
        QVERIFY(r.ui->pushButton_26->isEnabled());
        QVERIFY(!r.ui->pushButton_21->isEnabled());
    } else if (page == 3) {
        QVERIFY(r.ui->pushButton_42->isEnabled());
    }

    r.f.sim.clearRequests();
    toggle->click();
    // The caption goes back within the click itself, before the drive has answered. The write
    // follows through the queue, so the next line has to wait for it.
    QCOMPARE(toggle->text(), QStringLiteral("开使能"));
    QTRY_COMPARE(driveWrites(r.f.sim), QStringList { "6 1000 0001" });
    // The disable must undo each button state the enable set, or the user would stay locked on the
    // page.
    if (page == 0) {
        QVERIFY(!r.ui->pushButton_19->isEnabled());
        QVERIFY(r.ui->pushButton_13->isEnabled());
        QVERIFY(r.ui->pushButton_14->isEnabled());
    } else if (page == 1) {
        QVERIFY(!r.ui->pushButton_26->isEnabled());
        QVERIFY(r.ui->pushButton_21->isEnabled());
    } else if (page == 3) {
        QVERIFY(!r.ui->pushButton_42->isEnabled());
    }
    // Neither direction may show a message when the drive answers normally.
    QCOMPARE(r.seam.messageCount(), 0);
}

// Half of 35 is 17.5 and goes to the even 18; half of 25 is 12.5 and goes to the even 12. Both
// rows are needed: cutting off would give 17 for the first, rounding halves up would give 13 for
// the second.
void tst_WizardTestRun::testCurrentRoundsHalfToEven_data()
{
    QTest::addColumn<QString>("rated");
    QTest::addColumn<QString>("written");
    QTest::addColumn<double>("shown");
    QTest::newRow("40 -> 20") << "40"
                              << "6 1001 0014" << 2.0;
    QTest::newRow("35 -> 18") << "35"
                              << "6 1001 0012" << 1.8;
    QTest::newRow("25 -> 12") << "25"
                              << "6 1001 000c" << 1.2;
}

void tst_WizardTestRun::testCurrentRoundsHalfToEven()
{
    QFETCH(QString, rated);
    QFETCH(QString, written);
    QFETCH(double, shown);
    Rig r;
    QVERIFY(r.start());
    // Sets this row's rated current before the click, because the test current is worked out from
    // 100F when the toggle is pressed.
    addRow(r.hub, "100F", "Uint16", "D", rated);
    r.ui->pushButton_17->click();
    QTRY_COMPARE(r.ui->pushButton_17->text(), QStringLiteral("关使能"));
    // The last write of this page's sequence is the repeated set value in 1001, so last() picks
    // out the rounded current without listing the other writes.
    QCOMPARE(driveWrites(r.f.sim).last(), written);
    // Compares the text with one decimal instead of the double, so what the user reads is tested:
    // 18 tenths must appear as 1.8.
    QCOMPARE(r.ui->doubleSpinBox_7->text(), QString::number(shown, 'f', 1));
}

// "关使能" queues the disable even when its link check refuses; it reaches
// the drive once the link answers.
void tst_WizardTestRun::disableIsNeverDropped()
{
    Rig r;
    QVERIFY(r.start());
    r.ui->pushButton_41->click();
    QTRY_COMPARE(r.ui->pushButton_41->text(), QStringLiteral("关使能"));
    r.f.sim.clearRequests();
    r.seam.clear();

    // Makes the hub's link check refuse while the simulated drive itself keeps answering, so the
    // refusal can be switched on and off at an exact moment.
    r.hub->linkFailureCount = 100;
    r.ui->pushButton_41->click();
    // The caption changes even though the check refused, and the user is told once that the link
    // is abnormal.
    QCOMPARE(r.ui->pushButton_41->text(), QStringLiteral("开使能"));
    QCOMPARE(r.count(kLinkAbnormal), 1);
    // From here the check passes again and the queued disable can go out without a second click.
    r.hub->linkFailureCount = 0;
    QTRY_COMPARE(r.f.sim.reg(0x1000), quint16(1));
    // Exactly one: the disable must be neither lost nor queued a second time when the link
    // recovers.
    QCOMPARE(driveWrites(r.f.sim).count(QStringLiteral("6 1000 0001")), 1);
}

// A drive that stops answering during "开使能" never sees the enable; the
// button stays "开使能" and the link error is shown once.
void tst_WizardTestRun::silentDriveDuringEnable()
{
    Rig r;
    QVERIFY(r.start());
    r.f.sim.setSilent(true);
    r.ui->pushButton_17->click();
    // The long limit leaves room for the requests to time out before the wizard gives the step up.
    QTRY_VERIFY_WITH_TIMEOUT(!r.wizard->stepRunning(), 30000);
    // The drive answers again on purpose: an enable left in the queue would land during the wait
    // that follows and show in the log and in register 1000.
    r.f.sim.setSilent(false);
    QTest::qWait(300);
    QCOMPARE(r.ui->pushButton_17->text(), QStringLiteral("开使能"));
    QVERIFY(!driveWrites(r.f.sim).contains(QStringLiteral("6 1000 000a")));
    QCOMPARE(r.f.sim.reg(0x1000), quint16(0));
    QCOMPARE(r.count(kLinkError), 1);
    // Leaving the page is locked only by an enable that succeeded, so after this failed one the
    // way back must still be open.
    QVERIFY(r.ui->pushButton_13->isEnabled());
}

// Currents are sent as tenths in two's complement: -2.5 A is -25, or ffe7. Speed goes unscaled,
// -1200 as fb50. The position is a 32-bit value written with function 16, low word first: 70000 is
// 0x11170, sent as 1170 0001.
void tst_WizardTestRun::setValues_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("write");
    QTest::addColumn<QString>("monitor");
    QTest::newRow("current -2.5 A") << "pushButton_36" << -2.5 << "6 1001 ffe7"
                                    << "-25";
    QTest::newRow("test current 1.5 A") << "pushButton_18" << 1.5 << "6 1001 000f"
                                        << "15";
    QTest::newRow("speed") << "pushButton_49" << -1200.0 << "6 1002 fb50"
                           << "-1200";
    QTest::newRow("position") << "pushButton_51" << 70000.0 << "16 1008 1170 0001"
                              << "70000";
}

// The set values go out whatever the toggle shows, and the monitor shows them.
void tst_WizardTestRun::setValues()
{
    QFETCH(QString, button);
    QFETCH(double, value);
    QFETCH(QString, write);
    QFETCH(QString, monitor);
    Rig r;
    QVERIFY(r.start());
    // Pairs each send button with the box it takes its value from. A new data row needs an entry
    // here, since value() returns null for an unknown button.
    const QMap<QString, QWidget *> boxes { { "pushButton_36", r.ui->doubleSpinBox_8 },
        { "pushButton_18", r.ui->doubleSpinBox_7 }, { "pushButton_49", r.ui->spinBox_9 },
        { "pushButton_51", r.ui->spinBox_11 } };
    QWidget *box = boxes.value(button);
    if (auto *d = qobject_cast<QDoubleSpinBox *>(box))
        d->setValue(value);
    else
        qobject_cast<QSpinBox *>(box)->setValue(int(value));
    r.wizard->findChild<QPushButton *>(button)->click();
    // The list must hold this one write: sending a set value neither changes the mode nor enables
    // the motor.
    QTRY_COMPARE(driveWrites(r.f.sim), QStringList { write });
    // Derives the set value's index from the register in the expected write: 0 for current in
    // 1001, 1 for speed in 1002, 2 for position in 1008. The monitor's setValueBoxes uses the same
    // order.
    const int which = write.contains("1008") ? 2 : write.contains("1002") ? 1 : 0;
    QCOMPARE(r.hub->valueText(which == 2 ? "1008" : which == 1 ? "1002" : "1001"), monitor);
    // The hub's table is checked in every case, the monitor's box only where one exists for this
    // index.
    if (QSpinBox *shown = r.f.monitor()->setValueBoxes[which])
        QCOMPARE(shown->text(), monitor);
}

// Each row feeds the check one set of readings and lists the lines it must show, in order; an
// empty list means passed. The last two rows carry bad readings on purpose, to show which of them
// pages 1 and 3 ignore.
void tst_WizardTestRun::verdict_data()
{
    QTest::addColumn<int>("page"); // 0 test current, 1 electric angle, 3 speed loop
    QTest::addColumn<QString>("enabled"); // 1000
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("frequency"); // 1295
    QTest::addColumn<QString>("poles"); // 1184
    QTest::addColumn<QString>("measured");
    QTest::addColumn<QStringList>("lines");

    // The texts are compared character by character with what the dialog shows, so a change of
    // wording there has to be repeated here.
    const QString notEnabled = QStringLiteral("当前未开启使能，请开启使能之后重试！");
    const QString fault = QStringLiteral("故障码不为0，请查看监视器右侧显示的具体故障类型");
    const QString negative
        = QStringLiteral("当前转速为负转，请检查电机动力线U与驱动器的接口是否相符");
    const QString zero
        = QStringLiteral("当前转速为0，请检查反馈线是否接触良好或反馈类型是否选择正确");
    const QString implausible
        = QStringLiteral("转速波动很大，请检查输入的电机极对数是否与电机参数匹配");
    const QString current = QStringLiteral("反馈电流波动幅度较大，请检查电机动力线是否接触良好");

    // Fault, speed and current are all bad here too, yet a drive that is not enabled gets one
    // line, because the other readings mean nothing without a running motor.
    QTest::newRow("disabled: only that line") << 0 << "1"
                                              << "0001"
                                              << "-3"
                                              << "200"
                                              << "4"
                                              << "9" << QStringList { notEnabled };
    QTest::newRow("all good") << 0 << "10"
                              << "0000"
                              << "1500.7"
                              << "200"
                              << "4"
                              << "2.3" << QStringList();
    // The set current is 2.0 A and the measured one may differ by up to 20 %, which is 0.4 A. So
    // 2.5 is reported, while 2.4 in the next row still passes.
    QTest::newRow("current 2.5 A of 2.0") << 0 << "10"
                                          << "0000"
                                          << "1500.7"
                                          << "200"
                                          << "4"
                                          << "2.5" << QStringList { current };
    QTest::newRow("exactly 20 % passes") << 0 << "10"
                                         << "0000"
                                         << "1500"
                                         << "200"
                                         << "4"
                                         << "2.4" << QStringList();
    // A speed of -3 earns two lines: it is negative, and it is also far from the 1500 that fits
    // 200 and 4 pole pairs.
    QTest::newRow("negative speed") << 0 << "10"
                                    << "0000"
                                    << "-3"
                                    << "200"
                                    << "4"
                                    << "2.0" << QStringList { negative, implausible };
    // The speed may lie up to 10 from 1500 on either side, bounds included: 1490 and 1510 pass,
    // 1489 is reported.
    QTest::newRow("x = 10") << 0 << "10"
                            << "0000"
                            << "1490"
                            << "200"
                            << "4"
                            << "2.0" << QStringList();
    QTest::newRow("x = -10") << 0 << "10"
                             << "0000"
                             << "1510"
                             << "200"
                             << "4"
                             << "2.0" << QStringList();
    QTest::newRow("x = 11") << 0 << "10"
                            << "0000"
                            << "1489"
                            << "200"
                            << "4"
                            << "2.0" << QStringList { implausible };
    // With 0 pole pairs no expected speed can be worked out, so the check reports a mismatch even
    // though the speed is a plausible 1500.
    QTest::newRow("0 pole pairs fail") << 0 << "10"
                                       << "0000"
                                       << "1500"
                                       << "200"
                                       << "0"
                                       << "2.0" << QStringList { implausible };
    // 00a0 has to count as a fault despite its lower-case digit, and an empty speed field is
    // treated as 0.
    QTest::newRow("lower-case fault word, no speed")
        << 0 << "10"
        << "00a0"
        << ""
        << "200"
        << "4"
        << "2.0" << QStringList { fault, zero, implausible };
    // The angle page judges the current alone: 1.0 A against 2.0 A is reported, while the fault
    // word, negative speed and 0 pole pairs are not.
    QTest::newRow("angle: current only") << 1 << "10"
                                         << "0001"
                                         << "-3"
                                         << "200"
                                         << "0"
                                         << "1.0" << QStringList { current };
    // On the speed loop page being enabled is enough; none of the other readings here changes the
    // verdict.
    QTest::newRow("speed loop enabled: green") << 3 << "10"
                                               << "0001"
                                               << "-3"
                                               << "200"
                                               << "0"
                                               << "0" << QStringList();
}

void tst_WizardTestRun::verdict()
{
    QFETCH(int, page);
    QFETCH(QString, enabled);
    QFETCH(QString, fault);
    QFETCH(QString, speed);
    QFETCH(QString, frequency);
    QFETCH(QString, poles);
    QFETCH(QString, measured);
    QFETCH(QStringList, lines);
    Rig r;
    QVERIFY(r.start());
    addRow(r.hub, "1000", "Uint16", "D", enabled);
    // 20 tenths is the 2.0 A the measured current is compared with.
    addRow(r.hub, "1001", "Int16", "D", "20");
    addRow(r.hub, "1295", "Uint16", "D", frequency);
    addRow(r.hub, "1184", "Uint16", "D", poles);
    // Fault, speed and measured current are taken from the wizard's monitor fields, whereas the
    // enable state, frequency and pole pairs come from the hub's table.
    r.ui->lineEdit_11->setText(fault);
    r.ui->lineEdit_2->setText(speed);
    r.ui->lineEdit->setText(measured);
    // A run before leaves nothing behind.
    r.wizard->testResultDialog->showCheckResult(55, 0, 0, QString(), 0);

    // Indexed by page. Page 2 has no check button, so its slot is null and no data row may use it.
    QPushButton *check[]
        = { r.ui->pushButton_19, r.ui->pushButton_26, nullptr, r.ui->pushButton_42 };
    // No enable was run in this test, so the button is still locked, and click() on a disabled
    // button does nothing.
    check[page]->setEnabled(true);
    check[page]->click();
    WizardTestDialog *dialog = r.wizard->testResultDialog;
    // The dialog is open as soon as click() returns, so showing it must not block the caller.
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("检测结果"));
    QCOMPARE(dialog->shownLines(), lines);
    // The passed verdict needs both an empty list and an enabled drive.
    QCOMPARE(dialog->verdictShown(), lines.isEmpty() && enabled == "10");
    // A check only reads what is already known; it must not write to the drive.
    QCOMPARE(driveWrites(r.f.sim), QStringList());
    dialog->findChild<QPushButton *>("pushButton")->click();
    QVERIFY(dialog->isHidden());
}

// Supplies a main() with an application object, which the widgets need. The moc include after it
// is required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_WizardTestRun)
#include "tst_wizardtestrun.moc"
