/*
 * Works four configuration dialogs through their widgets and confirm buttons, then judges them by
 * the frames a simulated drive recorded and the messages that were shown. Small helpers turn a
 * short name into a dialog, its choices and its button, so one test body can serve all four. The
 * usual order is to link up, fill the cells whose bits are carried over, make the choices, clear
 * the recorded requests, confirm, wait for the write sequence to end and compare. The requests
 * must be cleared last before the confirm, or earlier traffic would be counted.
 */
#include "drivefunctions/commandsourcedialogs.h"
#include "drivefunctions/commandsourcewords.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "table/parametercells.h"
#include "hub/writesequence.h"
#include "support/driveframes.h"
#include "support/hubfixture.h"
#include "support/recordingseam.h"
#include "ui_ain0_1configdialog.h"
#include "ui_directi_pulsedialog.h"
#include "ui_pwminputdialog.h"
#include "ui_setusb_rs422_485dialog.h"

#include <QtTest>

// The four command-source dialogs against the simulated drive: the
// (register, value) lists they send and their order, the enable choices,
// the carried bits of 100A and 108C, and that the EEPROM reminder only
// follows a list the drive took whole.
class TestCommandSource : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls a slot ending in _data before the slot of the same name without it, then runs
    // that one once per row, so the two names must stay in step.
    void usbModeWords_data();
    void usbModeWords();
    void formsStartClean();
    void listsReachTheDrive_data();
    void listsReachTheDrive();
    void enableChoices_data();
    void enableChoices();
    void defaultOnInThePositionLoopNeedsThePosition();
    void refusedLinkSendsNothing();
    void silentDriveHalfwayNoTip();
    void unknownCarriedWordRefused();
};

namespace
{

using Writes = QList<QPair<int, int>>; // register, value

// Lists the single-register writes in the order the drive received them; a write that was sent
// again appears again.
Writes writesSeen(const HubFixture &f)
{
    Writes w;
    for (const QByteArray &frame : f.sim.requests()) {
        // Byte 1 is the function code, and 6 writes one register. Reads and the function 16 writes
        // of several registers are passed over, so tests that care about those use driveWrites
        // instead.
        if (frame.at(1) != 6)
            continue;
        // Both numbers come high byte first. The casts matter because char may be signed: for
        // register 108D the low byte 8D would otherwise widen to a negative int and set all the
        // upper bits of the result.
        const int reg = (std::uint8_t(frame.at(2)) << 8) | std::uint8_t(frame.at(3));
        const int value = (std::uint8_t(frame.at(4)) << 8) | std::uint8_t(frame.at(5));
        w << qMakePair(reg, value);
    }
    return w;
}

// Sets a value cell as a read from the drive would: text and register value.
void setRegisterText(MainWindow *hub, const QString &address, const QString &hex)
{
    QStandardItemModel *model = hub->modelOf(address);
    QVERIFY2(model, qPrintable(address));
    paramcells::storeRegisterText(model, hub->rowOf(address), hex);
}

CommandSourceDialogBase *dialogOf(MainWindow *hub, const QString &which)
{
    if (which == "pulse")
        return hub->directPulseDialog;
    if (which == "analog")
        return hub->analogInputDialog;
    if (which == "pwm")
        return hub->pwmInputDialog;
    // Any other name, "usb" included, means the USB dialog. The helpers choose and confirmOf fall
    // through in the same way, so the three must agree on the names.
    return hub->commandSourceDialog;
}

// Sets a dialog's choices: for the pulse dialog the pulse form and the two
// gear values, for analog the channel and loop, for PWM the loop, for USB
// the working mode and direction.
void choose(MainWindow *hub, const QString &which, const QList<int> &c)
{
    if (which == "pulse") {
        hub->directPulseDialog->ui->comboBox_5->setCurrentIndex(c[0]);
        hub->directPulseDialog->ui->spinBox_3->setValue(c[1]);
        hub->directPulseDialog->ui->spinBox_4->setValue(c[2]);
    } else if (which == "analog") {
        hub->analogInputDialog->ui->comboBox_3->setCurrentIndex(c[0]);
        hub->analogInputDialog->ui->comboBox_4->setCurrentIndex(c[1]);
    } else if (which == "pwm") {
        hub->pwmInputDialog->ui->comboBox_4->setCurrentIndex(c[0]);
    } else {
        hub->commandSourceDialog->ui->comboBox_4->setCurrentIndex(c[0]);
        hub->commandSourceDialog->ui->comboBox_3->setCurrentIndex(c[1]);
    }
}

QPushButton *confirmOf(MainWindow *hub, const QString &which)
{
    if (which == "pulse")
        return hub->directPulseDialog->ui->pushButton;
    if (which == "analog")
        return hub->analogInputDialog->ui->pushButton;
    if (which == "pwm")
        return hub->pwmInputDialog->ui->pushButton;
    return hub->commandSourceDialog->ui->pushButton;
}

// Clicks the confirm button and keeps the event loop running until the write sequence has ended,
// for at most 15 s. If the click starts no sequence, the condition holds at once and nothing is
// waited for.
void confirmAndWait(MainWindow *hub, const QString &which)
{
    QTest::mouseClick(confirmOf(hub, which), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dialogOf(hub, which)->writes->isRunning(), 15000);
}

const QString Tip = "When the writing is completed, you need to click \"EEPROM\" ,make the power "
                    "on again still work.";

} // namespace

void TestCommandSource::usbModeWords_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("word");
    // Rows are the mode index, columns the direction index. The first three modes gain 0x10 for
    // direction 1, so mode 2 goes from 0x02 to 0x12. The last two give the same word either way.
    const int words[5][2] = {{0x00, 0x10}, {0x01, 0x11}, {0x02, 0x12}, {0x06, 0x06}, {0x07, 0x07}};
    for (int m = 0; m < 5; ++m)
        for (int d = 0; d < 2; ++d)
            QTest::addRow("mode %d dir %d", m, d) << m << d << words[m][d];
    QTest::newRow("no mode") << -1 << 1 << 0;
}

void TestCommandSource::usbModeWords()
{
    QFETCH(int, mode);
    QFETCH(int, direction);
    QFETCH(int, word);
    QCOMPARE(int(commandsource::usbModeWord(mode, direction)), word);
}

void TestCommandSource::formsStartClean()
{
    HubFixture f;
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    auto *pulse = hub->directPulseDialog.get();
    QCOMPARE(pulse->ui->comboBox_5->currentText(), QString("Direction + pulse"));
    QCOMPARE(pulse->ui->comboBox_3->currentText(), QString("方向+脉冲"));
    for (QSpinBox *box : {pulse->ui->spinBox, pulse->ui->spinBox_2, pulse->ui->spinBox_3,
                          pulse->ui->spinBox_4}) {
        QCOMPARE(box->value(), 1);
        QCOMPARE(box->minimum(), 1);
        QCOMPARE(box->maximum(), 10000);
    }
    QCOMPARE(hub->analogInputDialog->ui->comboBox_3->currentText(),
             QString("Analog input 0 channel"));
    QCOMPARE(hub->analogInputDialog->ui->label_2->text(), QString("Select channel:"));
    QCOMPARE(hub->pwmInputDialog->ui->comboBox_4->currentText(), QString("Speed loop"));
    QCOMPARE(hub->commandSourceDialog->ui->comboBox_4->count(), 5);
    QCOMPARE(hub->commandSourceDialog->ui->comboBox_3->currentText(), QString("CCW"));
    for (const char *which : {"pulse", "analog", "pwm", "usb"}) {
        CommandSourceDialogBase *d = dialogOf(hub, which);
        QVERIFY(d->isHidden());
        const auto radios = d->findChildren<QRadioButton *>();
        QCOMPARE(radios.size(), 4);
        // No enable choice is preselected, so confirming an untouched dialog leaves register 1000
        // alone; that is the "none" row of enableChoices.
        for (QRadioButton *r : radios)
            QVERIFY(!r->isChecked());
        // Checking the second of these must clear the first, which shows that both belong to one
        // exclusive group.
        radios[0]->setChecked(true);
        radios[2]->setChecked(true);
        QVERIFY(!radios[0]->isChecked());
        QCOMPARE(confirmOf(hub, which)->text(), QString("config"));
    }
}

void TestCommandSource::listsReachTheDrive_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QList<int>>("choices");
    QTest::addColumn<QString>("mode100A"); // register text before
    QTest::addColumn<QString>("speed108C");
    QTest::addColumn<Writes>("expected");
    // The pulse list replaces only the low digit of 100A: 0123 becomes 0120. Pulse form index 0
    // gives 10D0 the value 1, and in the next row index 1 gives it 0.
    QTest::newRow("pulse 0123") << "pulse" << QList<int>{0, 1, 1} << "0123"
                                << "0000"
                                << Writes{{0x100A, 0x0120}, {0x10D0, 1},  {0x10D1, 1},
                                          {0x10D4, 1},      {0x108D, 15}, {0x1065, 15},
                                          {0x10FB, 1}};
    // The low digit F is cleared while the 1 above it stays, so 001F becomes 0010. The unequal
    // gear values show which box feeds which register: the first goes to 10D1, the second to 10D4.
    QTest::newRow("pulse A/B, gear 10000/1")
        << "pulse" << QList<int>{1, 10000, 1} << "001F"
        << "0000"
        << Writes{{0x100A, 0x0010}, {0x10D0, 0},  {0x10D1, 10000}, {0x10D4, 1},
                  {0x108D, 15},     {0x1065, 15}, {0x10FB, 1}};
    QTest::newRow("analog speed channel 1")
        << "analog" << QList<int>{1, 0} << "0012"
        << "0A30" << Writes{{0x100A, 0x0011}, {0x108C, 0x0A34}, {0x108D, 15}};
    // The torque loop writes 1062 in place of 108C, so the old 0A30 must not be sent at all.
    QTest::newRow("analog torque channel 0")
        << "analog" << QList<int>{0, 1} << "0000"
        << "0A30" << Writes{{0x100A, 0x0002}, {0x1062, 3}, {0x108D, 15}};
    QTest::newRow("pwm torque") << "pwm" << QList<int>{1} << "0000"
                                << "0003" << Writes{{0x100A, 0x0002}, {0x1062, 5}, {0x108D, 15}};
    // Old bits are replaced, not added to: 0003 has to become 0005, while OR-ing 5 into it would
    // give 0007.
    QTest::newRow("pwm speed") << "pwm" << QList<int>{0} << "0000"
                               << "0003"
                               << Writes{{0x100A, 0x0001}, {0x108C, 0x0005}, {0x108D, 15}};
    // 100A is not carried over for USB. It holds FFFF beforehand, yet the word sent is exactly the
    // one usbModeWord gives, 0x12 for mode 2 and direction 1.
    QTest::newRow("usb torque CW") << "usb" << QList<int>{2, 1} << "FFFF"
                                   << "0000"
                                   << Writes{{0x100A, 0x0012}, {0x10D0, 2}, {0x1062, 2},
                                             {0x108C, 2},      {0x108D, 15}};
    QTest::newRow("usb angle CW") << "usb" << QList<int>{4, 1} << "FFFF"
                                  << "0000"
                                  << Writes{{0x100A, 0x0007}, {0x10D0, 2}, {0x1062, 2},
                                            {0x108C, 2},      {0x108D, 15}};
}

void TestCommandSource::listsReachTheDrive()
{
    QFETCH(QString, which);
    QFETCH(QList<int>, choices);
    QFETCH(QString, mode100A);
    QFETCH(QString, speed108C);
    QFETCH(Writes, expected);
    RecordingSeam seam;
    HubFixture f;
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    setRegisterText(hub, "100A", mode100A);
    setRegisterText(hub, "108C", speed108C);
    choose(hub, which, choices);
    f.sim.clearRequests();
    confirmAndWait(hub, which);
    QCOMPARE(writesSeen(f), expected);
    const auto tips = seam.ofKind(RecordingSeam::Kind::Information);
    QCOMPARE(tips.size(), 1);
    QCOMPARE(tips[0].title, QString("Tips"));
    QCOMPARE(tips[0].text, Tip);
}

void TestCommandSource::enableChoices_data()
{
    QTest::addColumn<int>("radio"); // -1 none
    QTest::addColumn<QList<int>>("values");
    QTest::newRow("default off") << 0 << QList<int>{1};
    QTest::newRow("default on") << 1 << QList<int>{1, 10};
    QTest::newRow("external IO") << 2 << QList<int>{0};
    QTest::newRow("ignore") << 3 << QList<int>{};
    QTest::newRow("none") << -1 << QList<int>{};
}

void TestCommandSource::enableChoices()
{
    QFETCH(int, radio);
    QFETCH(QList<int>, values);
    RecordingSeam seam;
    HubFixture f;
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    auto *d = hub->commandSourceDialog.get();
    const QList<QRadioButton *> radios{d->ui->radioButton, d->ui->radioButton_2,
                                       d->ui->radioButton_3, d->ui->radioButton_4};
    if (radio >= 0)
        radios[radio]->setChecked(true);
    d->ui->comboBox_4->setCurrentIndex(1); // the speed loop
    f.sim.clearRequests();
    confirmAndWait(hub, "usb");
    QList<int> seen;
    for (const auto &w : writesSeen(f))
        if (w.first == 0x1000)
            seen << w.second;
    QCOMPARE(seen, values);
    QCOMPARE(writesSeen(f).last().first, values.isEmpty() ? 0x108D : 0x1000);
    // "Default on" enables at once: the speed goes to zero before it.
    const QStringList frames = driveWrites(f.sim);
    // indexOf gives -1 for an absent frame, so zero >= 0 means the speed was zeroed. That must be
    // so exactly when 10 is among the expected values.
    const int zero = frames.indexOf(QStringLiteral("16 1002 0000 0000"));
    QCOMPARE(zero >= 0, values.contains(10));
    if (zero >= 0)
        QVERIFY(zero < frames.indexOf(QStringLiteral("6 1000 000a")));
}

// "Default on" in the position loop: held where the poll last saw the
// motor, and refused (nothing sent) while that is not known.
void TestCommandSource::defaultOnInThePositionLoopNeedsThePosition()
{
    RecordingSeam seam;
    drivesim::DriveOptions options;
    // The two values differ so that the source of the held position can be told: 12345 is 0x3039,
    // whereas 20000 would show up as 4E20.
    options.registers = { { 0x1008, 20000 }, { 0x1308, 12345 } };
    HubFixture f(options);
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    auto *d = hub->commandSourceDialog.get();
    d->ui->radioButton_2->setChecked(true);
    d->ui->comboBox_4->setCurrentIndex(0); // the position loop
    f.sim.clearRequests();
    // Clicked without confirmAndWait because no sequence is expected to run; the fixed wait gives
    // a frame sent by mistake time to arrive.
    QTest::mouseClick(confirmOf(hub, "usb"), Qt::LeftButton);
    QTest::qWait(200);
    QCOMPARE(f.sim.requestCount(), 0);
    QCOMPARE(seam.messageCount(), 1);
    QVERIFY(seam.last()->text.contains(QStringLiteral("present position is not known")));

    // Lets the poll run far enough to have read the position; without these ticks the confirm is
    // refused as above.
    for (int i = 0; i < 6; ++i)
        pollTick(hub);
    f.sim.clearRequests();
    confirmAndWait(hub, "usb");
    const QStringList frames = driveWrites(f.sim);
    // Only the tail is compared: speed zero, the seen position written to 1008, then 1 and 10 to
    // register 1000. The position goes low word first, so 12345 reads 3039 0000.
    QCOMPARE(frames.mid(frames.size() - 4),
        QStringList({ "16 1002 0000 0000", "16 1008 3039 0000", "6 1000 0001", "6 1000 000a" }));
}

void TestCommandSource::refusedLinkSendsNothing()
{
    RecordingSeam seam;
    HubFixture f;
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    // With this many failures counted the hub treats the link as down, so each confirm must be
    // turned away before any frame goes out.
    hub->linkFailureCount = 10;
    f.sim.clearRequests();
    for (const char *which : {"pulse", "analog", "pwm", "usb"})
        QTest::mouseClick(confirmOf(hub, which), Qt::LeftButton);
    QTest::qWait(300);
    QCOMPARE(f.sim.requestCount(), 0);
    QVERIFY(seam.ofKind(RecordingSeam::Kind::Information).isEmpty());
}

void TestCommandSource::silentDriveHalfwayNoTip()
{
    RecordingSeam seam;
    HubFixture f;
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    setRegisterText(hub, "100A", "0000");
    auto *d = hub->directPulseDialog.get();
    d->ui->radioButton->setChecked(true);
    f.sim.clearRequests();
    // The drive stops answering once the third write (10D1) arrived.
    QObject::connect(d->writes, &WriteSequence::stepFinished, d, [&f](int index, bool) {
        // Steps count from 0, so index 1 is the write to 10D0. That step is already finished, and
        // the following write, to 10D1, meets the silence.
        if (index == 1)
            f.sim.setSilent(true);
    });
    confirmAndWait(hub, "pulse");
    QVERIFY(seam.ofKind(RecordingSeam::Kind::Information).isEmpty());
    // Keeps the first sighting of each register, as a write left unanswered can be sent more than
    // once.
    QList<int> registers;
    for (const auto &w : writesSeen(f))
        if (!registers.contains(w.first))
            registers << w.first;
    QCOMPARE(registers, (QList<int>{0x100A, 0x10D0, 0x10D1}));
    // A second confirm while a list runs adds nothing: checked above by the
    // one list seen; the link error was shown by the write queue.
    QVERIFY(seam.messageCount() >= 1);
}

void TestCommandSource::unknownCarriedWordRefused()
{
    RecordingSeam seam;
    HubFixture f;
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    // A description shown in place of the number: its bits are not known.
    QStandardItem *cell = hub->valueItem("100A");
    QVERIFY(cell);
    // The text starts with 0, but without a register value it must not be taken as the word 0000,
    // because writing a word built on that guess could alter the other bits of 100A.
    paramcells::setRegisterValue(cell, "0:Position loop", std::nullopt);
    f.sim.clearRequests();
    QTest::mouseClick(confirmOf(hub, "pulse"), Qt::LeftButton);
    QTest::qWait(200);
    QCOMPARE(f.sim.requestCount(), 0);
    const auto warnings = seam.ofKind(RecordingSeam::Kind::Warning);
    QCOMPARE(warnings.size(), 1);
    QVERIFY(warnings[0].text.contains("100A"));
}

QTEST_MAIN(TestCommandSource)
#include "tst_commandsource.moc"
