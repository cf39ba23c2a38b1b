// The set-up wizard's window and its motor type and feedback step against the
// simulated drive: the start with its software disable, the step tabs, the
// motor/feedback word read from the table and written back with its
// parameters in order, a drive that stops answering during a step, refused
// values, the power-off save, the monitor fields and closing.
#include "app/shellfixture.h"

#include "app/mainmainwindow.h"
#include "app/ttkgiflabelwidget.h"
#include "monitor/mainwindow1.h"
#include "table/cellmarks.h"
#include "hub/mainwindow.h"
#include "table/parametercells.h"
#include "support/driveframes.h"
#include "support/hubfixture.h"
#include "support/recordingseam.h"
#include "wizard/configguideinfordialog.h"
#include "wizard/motorfeedback.h"
#include "wizard/wizardmainwindow.h"

#include "ui_configguideinfordialog.h"
#include "ui_wizardmainwindow.h"

#include <QMdiSubWindow>
#include <QTimer>
#include <QtTest>

namespace
{

// Compared as a whole by linkErrors(), so the two trailing spaces have to stay.
const QString kLinkError = QStringLiteral("Communication timeout!  ");
// The title before a guide is started; once steps run, the wizard shows the Chinese one instead.
const QString kGuideTitle = QStringLiteral("Configuration Guide");

// The hub on a simulated drive, with the step's parameters in its table:
// the word as hex, the numbers as decimal text.
struct Rig {
    HubFixture f;
    RecordingSeam seam;
    MainWindow *hub = nullptr;
    WizardMainWindow *wizard = nullptr;
    Ui_WizardMainWindow *ui = nullptr;

    // The type of 1180 can be chosen because it decides both how the number is sent and how large
    // it may be. As Uint32 it goes out as two words with function 16; as Uint16 it refuses
    // anything above 65535.
    bool start(const QString &lineType = QStringLiteral("Uint32"))
    {
        if (!startLink(f))
            return false;
        hub = f.hub();
        wizard = hub->wizardWindow;
        ui = wizard->ui;
        addRow(hub, "117D", "Uint16", "H", "0002");
        addRow(hub, "1184", "Uint16", "D", "4");
        addRow(hub, "1180", lineType, "D", "2500");
        addRow(hub, "139C", "Uint32", "D", "5");
        addRow(hub, "1199", "Uint16", "D", "1");
        // Forgets the traffic of connecting, so the tests see only the writes they cause.
        f.sim.clearRequests();
        return true;
    }

    // The wizard started in a mode, as Start -> chooser -> "Yes" leaves it.
    bool started(int mode)
    {
        // Both members are set directly so that the Start button goes straight to the question,
        // without a chooser that this helper would have to click through.
        wizard->guideMode = mode;
        wizard->noPromptAgain = true;
        // Queued before the click, because the question is asked and answered while click() is
        // still running.
        seam.boxAnswers.enqueue(QMessageBox::Yes);
        ui->pushButton_11->click();
        // The guide becomes active only after the drive has taken the software disable, so this
        // waits on the event loop and gives up after ten seconds.
        if (!QTest::qWaitFor([this] { return hub->wizardActive; }, 10000))
            return false;
        // Removes the question and the disable write, so tests can expect a message count of 0 and
        // a write list that starts with their own step.
        seam.clear();
        f.sim.clearRequests();
        return true;
    }

    // Lets a test require exactly one link error, whatever other messages were recorded.
    int linkErrors() const
    {
        int n = 0;
        for (const RecordingSeam::Entry &e : seam.entries)
            n += e.text == kLinkError;
        return n;
    }
};

// Gives one flag per tab in index order, so a single comparison covers both which tabs are open
// and how many there are.
QList<bool> tabStates(const QTabWidget *tabs)
{
    QList<bool> states;
    for (int i = 0; i < tabs->count(); ++i)
        states << tabs->isTabEnabled(i);
    return states;
}

} // namespace

// Every slot starts from a fresh Rig, or from a full application shell in the closing test, so a
// guide left active in one test cannot affect the next.
class tst_WizardWindow : public QObject
{
    Q_OBJECT

private slots:
    void wordDecodesByTheBitTable_data();
    void wordDecodesByTheBitTable();
    void startOpensTheGuide_data();
    void startOpensTheGuide();
    void loadMotorFeedback_data();
    void loadMotorFeedback();
    void motorStepWritesInOrder_data();
    void motorStepWritesInOrder();
    void secondOkWhileRunningIsRefused();
    void silentDriveKeepsTheStep();
    void stepAndModeTabs_data();
    void stepAndModeTabs();
    void refusedValueSendsNothing();
    void powerOffSave_data();
    void powerOffSave();
    void monitorFieldsOnlyWhileActive();
    void closingHidesAndEndsTheGuide();
};

// The last hex digit selects the feedback tab and the two bits above it the motor type. In 0x001A
// the A means SSI, tab 8, and the 1 a DC brush motor. 0x0026 matches no entry in either part and
// gives -1 twice; 0xFFC2 is read as 0x02.
void tst_WizardWindow::wordDecodesByTheBitTable_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("motorType");
    QTest::addColumn<int>("tab");
    QTest::newRow("0x0013: DC brush, AB") << 0x0013 << motorfeedback::DcBrush << 3;
    QTest::newRow("0x001A: DC brush, SSI") << 0x001A << motorfeedback::DcBrush << 8;
    QTest::newRow("0x0001: three-phase, ABZ+UVW") << 0x0001 << motorfeedback::ThreePhase << 0;
    QTest::newRow("0x0009: AB+UVW") << 0x0009 << motorfeedback::ThreePhase << 1;
    QTest::newRow("0x0000: UVW") << 0x0000 << motorfeedback::ThreePhase << 4;
    QTest::newRow("0x0004: resolver") << 0x0004 << motorfeedback::ThreePhase << 5;
    QTest::newRow("0x0005: analog") << 0x0005 << motorfeedback::ThreePhase << 6;
    QTest::newRow("0x0008: RS485") << 0x0008 << motorfeedback::ThreePhase << 7;
    QTest::newRow("0x0026: neither") << 0x0026 << -1 << -1;
    QTest::newRow("0x003F: neither") << 0x003F << -1 << -1;
    QTest::newRow("high bits ignored") << 0xFFC2 << motorfeedback::ThreePhase << 2;
}

void tst_WizardWindow::wordDecodesByTheBitTable()
{
    QFETCH(int, word);
    QFETCH(int, motorType);
    QFETCH(int, tab);
    const motorfeedback::Decoded d = motorfeedback::decode(quint16(word));
    QCOMPARE(d.motorType, motorType);
    QCOMPARE(d.tab, tab);
    // Where both parts are known, encoding them must give back the low six bits: DC brush with tab
    // 3 returns 0x13. The mask is there for 0xFFC2, whose high bits decode() drops. Words that
    // decode to -1 have nothing to encode.
    if (motorType >= 0 && tab >= 0)
        QCOMPARE(int(motorfeedback::encode(motorType, tab)), word & 0x3F);
}

// Answering No is tried in skilled mode only; the two Yes rows cover the different tab states of
// both modes.
void tst_WizardWindow::startOpensTheGuide_data()
{
    QTest::addColumn<bool>("skilled");
    QTest::addColumn<bool>("yes");
    QTest::newRow("guided, Yes") << false << true;
    QTest::newRow("skilled, Yes") << true << true;
    QTest::newRow("skilled, No") << true << false;
}

// Start -> mode chooser -> question: "Yes" sends the software disable, and the
// guide opens once the drive took it.
void tst_WizardWindow::startOpensTheGuide()
{
    QFETCH(bool, skilled);
    QFETCH(bool, yes);
    Rig r;
    QVERIFY(r.start());
    // Starts from the enabled value, so that the 1 found later proves the disable reached the
    // drive.
    r.f.sim.setReg(0x1000, 10);
    r.hub->setToolWindowShown(1, r.wizard); // no shell: shows nothing
    r.wizard->show();
    QCOMPARE(r.wizard->windowTitle(), kGuideTitle);
    QVERIFY(r.ui->groupBox_config->isVisible());

    r.ui->pushButton_11->click();
    // The chooser is open once click() returns, so it does not block, and the guided mode is
    // preselected.
    QVERIFY(r.wizard->guideInfoDialog->isVisible());
    QVERIFY(r.wizard->guideInfoDialog->ui->radioButton->isChecked());
    if (skilled)
        r.wizard->guideInfoDialog->ui->radioButton_2->setChecked(true);
    // The answer has to be waiting before the chooser is confirmed, because that click asks the
    // question straight away.
    r.seam.boxAnswers.enqueue(yes ? QMessageBox::Yes : QMessageBox::No);
    r.wizard->guideInfoDialog->ui->pushButton->click();
    QVERIFY(r.wizard->guideInfoDialog->isHidden());
    QCOMPARE(r.wizard->guideMode, skilled ? 1 : 0);
    const RecordingSeam::Entry *question = r.seam.last();
    QVERIFY(question);
    QCOMPARE(question->title, QStringLiteral("Tips"));
    // The space before the line break is part of the text and is compared too.
    QCOMPARE(question->text,
        QStringLiteral("Is the configuration on and will automatically cut "
                       "off \nthe motor output (off enable) when it is on?"));

    // No must leave everything as it was: nothing sent, no active guide and the start page still
    // in front. The wait gives a stray write time to show up.
    if (!yes) {
        QTest::qWait(300);
        QCOMPARE(driveWrites(r.f.sim), QStringList());
        QVERIFY(!r.hub->wizardActive);
        QVERIFY(r.ui->groupBox_config->isVisible());
        QVERIFY(r.ui->tabWidget->isHidden());
        return;
    }
    // The guide opens on the drive's answer and not on the click, so the state has to be waited
    // for.
    QTRY_VERIFY(r.hub->wizardActive);
    QCOMPARE(driveWrites(r.f.sim), QStringList { "6 1000 0001" });
    QCOMPARE(r.f.sim.reg(0x1000), quint16(1));
    QVERIFY(r.ui->groupBox_config->isHidden());
    QVERIFY(r.ui->tabWidget->isVisible());
    QCOMPARE(r.ui->tabWidget->currentIndex(), 0);
    QCOMPARE(r.seam.messageCount(), 1); // the question only
    // Skilled users may visit the tabs in any order. In guided mode only the first step is open
    // and later ones are unlocked as the guide advances, which is why the confirm button
    // pushButton_22 is offered there alone.
    if (skilled) {
        QCOMPARE(tabStates(r.ui->tabWidget), QList<bool>({ true, true, true, true }));
        QCOMPARE(tabStates(r.ui->tabWidget_3), QList<bool>({ true, true }));
        QCOMPARE(tabStates(r.ui->tabWidget_4), QList<bool>({ true, true, true, true, true }));
        QVERIFY(r.ui->pushButton_22->isHidden());
    } else {
        QCOMPARE(tabStates(r.ui->tabWidget), QList<bool>({ true, false, false, false }));
        // isHidden() is used since the button sits on a page that is not in front: isVisible()
        // would be false for it in either mode.
        QVERIFY(!r.ui->pushButton_22->isHidden());
    }
    // The monitor fields follow the drive now.
    r.wizard->updateMonitorField(1, QStringLiteral("1500"));
    // The field takes the value because the guide is active; before the start, the same call would
    // have changed nothing.
    QCOMPARE(r.ui->lineEdit_2->text(), QStringLiteral("1500"));
}

void tst_WizardWindow::loadMotorFeedback_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("motorType");
    QTest::addColumn<int>("tab");
    // Before the load: DC brush on the ABZ tab.
    QTest::newRow("001A: DC brush, SSI") << "001A" << 1 << 8;
    QTest::newRow("0013: DC brush, AB") << "0013" << 1 << 3;
    QTest::newRow("0004: three-phase, resolver tab") << "0004" << 0 << 5;
    // A word with unknown motor and feedback parts keeps both choices, here the DC brush and tab 2
    // set before the load.
    QTest::newRow("0026: both unchanged") << "0026" << 1 << 2;
    QTest::newRow("0008: three-phase, RS485") << "0008" << 0 << 7;
}

void tst_WizardWindow::loadMotorFeedback()
{
    QFETCH(QString, word);
    QFETCH(int, motorType);
    QFETCH(int, tab);
    Rig r;
    QVERIFY(r.start());
    // Both choices differ from what most rows load, so a load that did nothing would be noticed.
    r.ui->comboBox_13->setCurrentIndex(1);
    r.ui->tabWidget_2->setCurrentIndex(2);
    // The cell shows a description; the register value beside it counts.
    paramcells::setRegisterValue(
        r.hub->valueItem("117D"), QStringLiteral("word ") + word, word.toUInt(nullptr, 16));
    // All four numbers differ from those of start(), so a box that matches must have been filled
    // by this load.
    r.hub->valueItem("1184")->setText(QStringLiteral("7"));
    r.hub->valueItem("1180")->setText(QStringLiteral("131072"));
    r.hub->valueItem("139C")->setText(QStringLiteral("65536"));
    r.hub->valueItem("1199")->setText(QStringLiteral("16"));

    // The motor and feedback choice comes from the word, while the numbers go to the boxes of
    // every tab, not just the one the word selects. The user can then switch tabs and still find
    // the drive's values.
    r.wizard->loadMotorFeedback();
    QCOMPARE(r.ui->comboBox_13->currentIndex(), motorType);
    QCOMPARE(r.ui->tabWidget_2->currentIndex(), tab);
    // Pole pairs of ABZ and AB are hidden for a brushed DC motor.
    QCOMPARE(r.ui->spinBox_46->isHidden(), motorType == 1);
    QCOMPARE(r.ui->label_110->isHidden(), motorType == 1);
    // One pole pair number feeds seven boxes. Those hidden for the DC brush motor are filled as
    // well, so they are right if the motor type is changed back.
    for (QSpinBox *box : { r.ui->spinBox_42, r.ui->spinBox_45, r.ui->spinBox_46, r.ui->spinBox_47,
             r.ui->spinBox_44, r.ui->spinBox_50, r.ui->spinBox_48 })
        QCOMPARE(box->value(), 7);
    for (QSpinBox *box : { r.ui->spinBox_41, r.ui->spinBox_43, r.ui->spinBox_51, r.ui->spinBox_52,
             r.ui->spinBox_55, r.ui->spinBox_54 })
        QCOMPARE(box->value(), 131072);
    QCOMPARE(r.ui->spinBox_53->value(), 65536);
    // The factor is matched by the item's text, not by its position in the list.
    QCOMPARE(r.ui->comboBox->currentText(), QStringLiteral("16"));

    // A factor that is not one of the items leaves the choice alone.
    r.hub->valueItem("1199")->setText(QStringLiteral("3"));
    // The second load meets a factor of 3, for which there is no item; the 16 from the first load
    // has to remain.
    r.wizard->loadMotorFeedback();
    QCOMPARE(r.ui->comboBox->currentText(), QStringLiteral("16"));
}

// In every row the word in 117D goes last, after the parameters that belong to it, so a step that
// breaks off has not yet switched the drive to a new feedback type. The order of lines and pole
// pairs differs between tabs and is part of what is tested.
void tst_WizardWindow::motorStepWritesInOrder_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("motorType");
    QTest::addColumn<QStringList>("writes");
    // Pole pairs 6, lines 3000 (0x0BB8, a 32-bit row: low word first),
    // multi-turn 4096, SSI factor 32.
    QTest::newRow("ABZ+UVW") << 0 << 0
                             << QStringList { "6 1184 0006", "16 1180 0bb8 0000", "6 117d 0001" };
    QTest::newRow("AB+UVW") << 1 << 0
                            << QStringList { "6 1184 0006", "16 1180 0bb8 0000", "6 117d 0009" };
    QTest::newRow("ABZ three-phase")
        << 2 << 0 << QStringList { "16 1180 0bb8 0000", "6 1184 0006", "6 117d 0002" };
    // The brushed motor hides the pole pairs on this tab, so they are not sent; the word 0012 is
    // the 0002 of the row above plus the motor's 0x10.
    QTest::newRow("ABZ DC brush: no pole pairs")
        << 2 << 1 << QStringList { "16 1180 0bb8 0000", "6 117d 0012" };
    QTest::newRow("AB DC brush: no pole pairs")
        << 3 << 1 << QStringList { "16 1180 0bb8 0000", "6 117d 0013" };
    QTest::newRow("UVW") << 4 << 0 << QStringList { "6 1184 0006", "6 117d 0000" };
    // Pole pairs are filled in by the test but do not belong to this tab's step, so the word is
    // the only write.
    QTest::newRow("resolver: the word only") << 5 << 0 << QStringList { "6 117d 0004" };
    QTest::newRow("RS485") << 7 << 0
                           << QStringList { "16 1180 0bb8 0000", "16 139c 1000 0000", "6 1184 0006",
                                  "6 117d 0008" };
    // Unlike on the ABZ and AB tabs, a DC brush motor on the SSI tab still sends its pole pairs.
    // The factor 32 appears as 0020 and goes out before them.
    QTest::newRow("SSI DC brush") << 8 << 1
                                  << QStringList { "16 1180 0bb8 0000", "6 1199 0020",
                                         "6 1184 0006", "6 117d 001a" };
}

void tst_WizardWindow::motorStepWritesInOrder()
{
    QFETCH(int, tab);
    QFETCH(int, motorType);
    QFETCH(QStringList, writes);
    Rig r;
    QVERIFY(r.start());
    // Guided mode is needed for the end of the test, where the wizard has to move on by itself.
    QVERIFY(r.started(0));
    r.ui->comboBox_13->setCurrentIndex(motorType);
    r.ui->tabWidget_2->setCurrentIndex(tab);
    // Sets all boxes of the page first and then overwrites those for lines and multi-turn. In the
    // opposite order the 3000 and 4096 would be lost.
    for (QSpinBox *box : r.ui->tab->findChildren<QSpinBox *>())
        box->setValue(6);
    for (QSpinBox *box : { r.ui->spinBox_41, r.ui->spinBox_43, r.ui->spinBox_51, r.ui->spinBox_52,
             r.ui->spinBox_55, r.ui->spinBox_54 })
        box->setValue(3000);
    r.ui->spinBox_53->setValue(4096);
    r.ui->comboBox->setCurrentText(QStringLiteral("32"));

    r.ui->pushButton_78->click();
    // The title changes when the step's last write has been answered, so the list compared next is
    // complete.
    QTRY_VERIFY_WITH_TIMEOUT(r.wizard->windowTitle().contains(QStringLiteral("正在配置")), 10000);
    QCOMPARE(r.wizard->windowTitle(), QStringLiteral("配置向导------->>正在配置"));
    QCOMPARE(driveWrites(r.f.sim), writes);
    // The table shows the word as four hex digits.
    QCOMPARE(r.hub->valueText("117D"), writes.last().right(4).toUpper());
    // The busy indicator stays on through the delay between the last write and the change of page.
    QVERIFY(!r.wizard->busyIndicator->isHidden());
    QCOMPARE(r.seam.messageCount(), 0);
    // The guided wizard then opens the current parameters.
    QTRY_COMPARE(r.ui->tabWidget->currentIndex(), 1);
    // The finished step is locked again: in guided mode exactly one tab is open at a time, on the
    // outer and on the inner tabs.
    QCOMPARE(tabStates(r.ui->tabWidget), QList<bool>({ false, true, false, false }));
    QCOMPARE(r.ui->tabWidget_3->currentIndex(), 0);
    QCOMPARE(tabStates(r.ui->tabWidget_3), QList<bool>({ true, false }));
    // With the page change the added part about configuring disappears from the title.
    QCOMPARE(r.wizard->windowTitle(), QStringLiteral("配置向导"));
}

void tst_WizardWindow::secondOkWhileRunningIsRefused()
{
    Rig r;
    QVERIFY(r.start());
    // Skilled mode is enough here, since the test concerns two clicks on one step and not the move
    // to the next.
    QVERIFY(r.started(1));
    r.ui->tabWidget_2->setCurrentIndex(4);
    r.ui->spinBox_44->setValue(3);

    r.ui->pushButton_78->click();
    // The step is marked as running inside click(), before any answer. No event is processed
    // before the second click, so that click is certain to meet a running step.
    QVERIFY(r.wizard->stepRunning());
    QVERIFY(r.hub->wizardBusy);
    r.ui->pushButton_78->click();
    // The refusal is the only message, and the first run goes on undisturbed.
    QCOMPARE(r.seam.messageCount(), 1);
    QCOMPARE(r.seam.last()->text,
        QStringLiteral("The wizard is currently being configured. \nPlease try again later!"));
    QTRY_VERIFY_WITH_TIMEOUT(!r.wizard->stepRunning(), 10000);
    // One set of writes for two clicks: the second one was dropped, not queued behind the first.
    QCOMPARE(driveWrites(r.f.sim), QStringList({ "6 1184 0003", "6 117d 0000" }));
    QVERIFY(!r.hub->wizardBusy);
}

// A drive that stops answering during a step: one link error, the steps
// after the failed one never sent, the step stays and says nothing of
// configuring.
void tst_WizardWindow::silentDriveKeepsTheStep()
{
    Rig r;
    QVERIFY(r.start());
    QVERIFY(r.started(0));
    // On this tab the pole pairs in 1184 are sent first, followed by 1180 and the word. The
    // silence therefore hits the first write, and the two after it are the ones that must never
    // appear.
    r.ui->tabWidget_2->setCurrentIndex(0);
    r.ui->spinBox_42->setValue(8);
    r.ui->spinBox_41->setValue(1000);
    r.f.sim.setSilent(true);

    r.ui->pushButton_78->click();
    // Leaves time for the unanswered request to time out before the step counts as ended.
    QTRY_VERIFY_WITH_TIMEOUT(!r.wizard->stepRunning(), 30000);
    QTest::qWait(700); // longer than the step delay
    QCOMPARE(r.linkErrors(), 1);
    QVERIFY(!r.wizard->windowTitle().contains(QStringLiteral("正在配置")));
    QVERIFY(r.wizard->busyIndicator->isHidden());
    QCOMPARE(r.ui->tabWidget->currentIndex(), 0);
    QCOMPARE(tabStates(r.ui->tabWidget), QList<bool>({ true, false, false, false }));
    // Every logged write must be for 1184. The loop fixes no number of them, so it holds whether
    // that request was logged once, several times or not at all.
    for (const QString &w : driveWrites(r.f.sim))
        QVERIFY2(w.startsWith(QLatin1String("6 1184")), qPrintable(w));
    // The write that got no answer may have landed: no value until read
    // back; the word never sent keeps its text.
    QVERIFY(cellmarks::isValueUnknown(r.hub->valueItem("1184")));
    QCOMPARE(r.hub->valueText("117D"), QStringLiteral("0002"));
    // The hub has to be released after a failure as well, or it would go on treating the wizard as
    // busy.
    QVERIFY(!r.hub->wizardBusy);
}

// A value its parameter's type refuses stops the step before anything is sent.
void tst_WizardWindow::refusedValueSendsNothing()
{
    Rig r;
    // The narrower type for 1180 is what makes 100000 a refused value; with the default Uint32 it
    // would be accepted.
    QVERIFY(r.start(QStringLiteral("Uint16")));
    QVERIFY(r.started(0));
    r.ui->tabWidget_2->setCurrentIndex(0);
    r.ui->spinBox_41->setValue(100000); // above 65535

    r.ui->pushButton_78->click();
    // Allows time for a write that should not exist to arrive, so the empty list means something.
    QTest::qWait(300);
    QVERIFY(!r.wizard->stepRunning());
    // 1184 comes before 1180 on this tab and its value is fine, yet it is not sent either: all
    // values are checked before the first write.
    QCOMPARE(driveWrites(r.f.sim), QStringList());
    // There is one message, and it names the parameter so the user knows which box to correct.
    QCOMPARE(r.seam.messageCount(), 1);
    QVERIFY2(r.seam.last()->text.contains(QLatin1String("1180")), qPrintable(r.seam.last()->text));
    QVERIFY(r.wizard->busyIndicator->isHidden());
    QVERIFY(!r.wizard->windowTitle().contains(QStringLiteral("正在配置")));
    // The table keeps the drive's number; the refused input must not appear there as if it had
    // been written.
    QCOMPARE(r.hub->valueText("1180"), QStringLiteral("2500"));
}

// An action is a short command: "steps" with the two arguments of setStepTabs, "combo" with a box
// and an index, or "click" with a button. The remaining columns name the tab widget to look at and
// the state it must end in.
void tst_WizardWindow::stepAndModeTabs_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("tabs");
    QTest::addColumn<int>("current");
    QTest::addColumn<QList<bool>>("enabled");
    // From everything enabled on tab 0.
    QTest::newRow("0,2") << "steps 0 2"
                         << "tabWidget" << 2 << QList<bool> { false, false, true, false };
    QTest::newRow("2,1") << "steps 2 1"
                         << "tabWidget_3" << 1 << QList<bool> { false, true };
    QTest::newRow("4,3") << "steps 4 3"
                         << "tabWidget_4" << 3 << QList<bool> { false, false, false, true, false };
    // tabWidget_3 has tabs 0 and 1 only. An index beyond them must leave it alone instead of
    // locking every tab.
    QTest::newRow("2,2 does nothing") << "steps 2 2"
                                      << "tabWidget_3" << 0 << QList<bool> { true, true };
    // Here two tabs stay open: the chosen one and tab 3, which does not depend on the link.
    QTest::newRow("link Custom Can")
        << "combo comboBox_14 1"
        << "tabWidget_5" << 1 << QList<bool> { false, true, false, true };
    QTest::newRow("RS422/485 current loop")
        << "combo comboBox_15 2"
        << "tabWidget_6" << 2 << QList<bool> { false, false, true };
    QTest::newRow("custom CAN current loop")
        << "combo comboBox_16 2"
        << "tabWidget_7" << 2 << QList<bool> { false, false, true };
    // The combo's index is not the tab's index: item 3 leads to tab 0.
    QTest::newRow("CAN 402 cyclic sync position")
        << "combo comboBox_17 3"
        << "tabWidget_8" << 0 << QList<bool> { true, false, false };
    QTest::newRow("speed loop confirmed")
        << "click pushButton_22"
        << "tabWidget" << 3 << QList<bool> { false, false, false, true };
    QTest::newRow("back from the test run") << "click pushButton_13"
                                            << "tabWidget_3" << 1 << QList<bool> { false, true };
}

// The step tabs and the link and mode tabs that follow their combos.
void tst_WizardWindow::stepAndModeTabs()
{
    QFETCH(QString, action);
    QFETCH(QString, tabs);
    QFETCH(int, current);
    QFETCH(QList<bool>, enabled);
    Rig r;
    QVERIFY(r.start());
    // Opens everything first, so each locked tab found afterwards was locked by the action and not
    // by the wizard's own start.
    for (QTabWidget *t : r.wizard->findChildren<QTabWidget *>()) {
        for (int i = 0; i < t->count(); ++i)
            t->setTabEnabled(i, true);
        t->setCurrentIndex(0);
    }
    // The second word is an object name or a number depending on the first; a click has no third
    // word.
    const QStringList a = action.split(QLatin1Char(' '));
    if (a[0] == QLatin1String("steps"))
        r.wizard->setStepTabs(a[1].toInt(), a[2].toInt());
    else if (a[0] == QLatin1String("combo"))
        r.wizard->findChild<QComboBox *>(a[1])->setCurrentIndex(a[2].toInt());
    else
        r.wizard->findChild<QPushButton *>(a[1])->click();
    auto *w = r.wizard->findChild<QTabWidget *>(tabs);
    // A misspelt widget name in a data row stops here rather than at a null pointer.
    QVERIFY(w);
    QCOMPARE(w->currentIndex(), current);
    QCOMPARE(tabStates(w), enabled);
    QCOMPARE(r.seam.messageCount(), 0);
}

// The number is the position of the pressed button: 0 is 确定, the first, and 1 is 我在想想, the second.
void tst_WizardWindow::powerOffSave_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("确定") << 0;
    QTest::newRow("我在想想") << 1;
}

// After the application step the step timer asks for the power-off save.
void tst_WizardWindow::powerOffSave()
{
    QFETCH(int, answer);
    Rig r;
    QVERIFY(r.start());
    QVERIFY(r.started(1));
    // Saves are compared with this count, so any made while connecting do not matter.
    const int savesBefore = r.f.sim.eepromSaves();
    // Puts the guide at the application step directly; walking through the earlier steps would add
    // writes that have nothing to do with the save.
    r.wizard->guideStep = 3;
    // Must be queued before the timer is started, because the question comes from the timer and
    // has no one else to answer it.
    r.seam.choiceAnswers.enqueue(answer);
    r.wizard->setGuideTitle(1, 1, QStringLiteral("正在配置"), 10);

    QTRY_COMPARE(r.seam.ofKind(RecordingSeam::Kind::Choice).size(), 1);
    // A copy, since ofKind() returns a list whose first entry would not outlive this statement if
    // it were only referred to.
    const RecordingSeam::Entry question = r.seam.ofKind(RecordingSeam::Kind::Choice).first();
    QCOMPARE(question.title, QStringLiteral("断电保存"));
    QCOMPARE(question.text,
        QStringLiteral("为保证参数在下次重新上电仍然有效\n必须对驱动器进行“断电保存”"));
    QCOMPARE(question.buttons, QStringList({ "确定", "我在想想" }));
    // Declining ends the step without a trace: no write, no save, no notice, and the busy
    // indicator is off.
    if (answer == 1) {
        QTest::qWait(300);
        QCOMPARE(driveWrites(r.f.sim), QStringList());
        QCOMPARE(r.f.sim.eepromSaves(), savesBefore);
        QVERIFY(r.wizard->busyIndicator->isHidden());
        QVERIFY(r.wizard->savedNoticeDialog->isHidden());
        return;
    }
    // The notice comes after the drive has carried out the save, so by then the counter and the
    // log can be read without waiting.
    QTRY_VERIFY_WITH_TIMEOUT(!r.wizard->savedNoticeDialog->isHidden(), 10000);
    QCOMPARE(r.f.sim.eepromSaves(), savesBefore + 1);
    // The save is a single write to 1297. Its value is left open here, while the drive's own
    // counter proves that it had the intended effect.
    QCOMPARE(driveWrites(r.f.sim).size(), 1);
    QVERIFY(driveWrites(r.f.sim).first().startsWith(QLatin1String("6 1297")));
    QVERIFY(r.wizard->busyIndicator->isHidden());
    QCOMPARE(r.wizard->savedNoticeDialog->windowTitle(), QStringLiteral("提示"));
    QCOMPARE(r.wizard->savedNoticeDialog->label->text(),
        QStringLiteral("保存成功！已配置的参数重上后仍然有效。"));
    QCOMPARE(r.linkErrors(), 0);
}

// The same values are offered twice, first with the guide inactive and then active, so the
// difference is due to that flag alone.
void tst_WizardWindow::monitorFieldsOnlyWhileActive()
{
    Rig r;
    QVERIFY(r.start());
    // The field numbers known to the wizard, each with its line edit. They are not consecutive: 14
    // follows 3.
    const QList<QPair<int, QLineEdit *>> fields { { 0, r.ui->lineEdit }, { 1, r.ui->lineEdit_2 },
        { 2, r.ui->lineEdit_11 }, { 3, r.ui->lineEdit_26 }, { 14, r.ui->lineEdit_25 } };
    for (const auto &f : fields)
        r.wizard->updateMonitorField(f.first, QStringLiteral("x%1").arg(f.first));
    // Looks for the x prefix instead of an empty text, so a field may hold some other text from
    // the start.
    for (const auto &f : fields)
        QVERIFY(!f.second->text().startsWith(QLatin1Char('x')));

    // Set directly, without the Start dialogue, because the flag is all that updateMonitorField()
    // depends on here.
    r.hub->wizardActive = true;
    for (const auto &f : fields)
        r.wizard->updateMonitorField(f.first, QStringLiteral("x%1").arg(f.first));
    // Number 4 belongs to none of the fields, so its text must not turn up anywhere in the group.
    r.wizard->updateMonitorField(4, QStringLiteral("other"));
    for (const auto &f : fields)
        QCOMPARE(f.second->text(), QStringLiteral("x%1").arg(f.first));
    for (QLineEdit *edit : r.ui->groupBox_36->findChildren<QLineEdit *>())
        QVERIFY(edit->text() != QLatin1String("other"));
}

void tst_WizardWindow::closingHidesAndEndsTheGuide()
{
    // A full shell is needed here because closing concerns the sub-window around the wizard, which
    // the bare fixture does not provide.
    StartedShell s;
    MainWindow *hub = s->mainWindow1->paraTableWindow;
    WizardMainWindow *wizard = hub->wizardWindow;
    s->showSubWindow(1, wizard);
    // A widget shown in an MDI area has its sub-window as parent. The cast gives null if the
    // wizard was not placed in one.
    auto *sub = qobject_cast<QMdiSubWindow *>(wizard->parentWidget());
    QVERIFY(sub);
    QVERIFY(sub->isVisible());
    // Marks the guide as running, so that the close has something to end.
    hub->wizardActive = true;

    wizard->close();
    // Closing hides the window and keeps it alive: hub and wizard go on using the same object, and
    // this test does too.
    QVERIFY(sub->isHidden());
    QVERIFY(!wizard->isVisible());
    QVERIFY(!hub->wizardActive);
    // Readings may still arrive after the close; with the guide ended they have to be ignored, so
    // the field stays empty.
    wizard->updateMonitorField(0, QStringLiteral("9.9"));
    QVERIFY(wizard->ui->lineEdit->text().isEmpty());
    // The next opening starts at the start page.
    s->showSubWindow(1, wizard);
    // The reopened wizard shows the start page and not the step it was left on, so a new guide has
    // to begin with the question and the disable again.
    QVERIFY(wizard->ui->groupBox_config->isVisible());
    QVERIFY(wizard->ui->tabWidget->isHidden());
}

// Creates the application object the windows need and runs all slots; the moc output is included
// after it because the test class lives in this source file.
QTEST_MAIN(tst_WizardWindow)
#include "tst_wizardwindow.moc"
