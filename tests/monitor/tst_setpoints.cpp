// The monitor's set-point fields and drive command buttons up to the request
// queue (what reaches the drive is tested against the simulated drive in
// tests/paramtable/tst_requestjobs), and the gauge scales taken from the
// parameter table.

#include "drivefunctions/drivefunctionplaceholders.h"
#include "monitor/mainwindow1.h"
#include "monitor/qmeter.h"
#include "monitor/setpointrules.h"
#include "hub/mainwindow.h"
#include "table/parametercells.h"
#include "support/recordingseam.h"

#include "ui_mainwindow1.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace
{

// The set-point rows as the dashboard lays them out, for a monitor whose
// dashboard has not made them: spin boxes with their ranges, hidden line
// edits, the position check box and the "Success" labels.
void ensureSetPointWidgets(MainWindow1 &monitor)
{
    // Indexes 0, 1 and 2 are current, speed and position. The current must fit a signed 16-bit
    // word, the speed box goes to a million either way, and position uses the full int range.
    const int minimum[3] = { -32768, -1000000, std::numeric_limits<int>::min() };
    const int maximum[3] = { 32767, 1000000, std::numeric_limits<int>::max() };
    for (int i = 0; i < 3; ++i) {
        // Only missing widgets are made, so those the monitor already has keep their own set-up.
        // The new ones are children of the monitor and are deleted with it.
        if (!monitor.setValueBoxes[i]) {
            auto *box = new QSpinBox(&monitor);
            box->setRange(minimum[i], maximum[i]);
            monitor.setValueBoxes[i] = box;
        }
        if (!monitor.setValueEdits[i]) {
            monitor.setValueEdits[i] = new QLineEdit(&monitor);
            // Hidden explicitly, because a child that is not hidden appears together with its
            // parent, and positionCheckBoxSwapsTheFields shows the monitor.
            monitor.setValueEdits[i]->hide();
        }
        if (!monitor.successLabels[i]) {
            monitor.successLabels[i] = new QLabel(QStringLiteral("Success"), &monitor);
            monitor.successLabels[i]->hide();
        }
    }
    if (!monitor.checkBox3) {
        monitor.checkBox3 = new QCheckBox(&monitor);
        monitor.checkBox3->hide();
    }
    // Comes last because the handlers can be connected only to widgets that exist by now.
    monitor.connectSetPointFields();
}

// Writes the waiting requests in queue order as code:value:text, separated by spaces, so one
// comparison covers number, order and content. A speed of 1500 reads "8:1500:1500", a current of
// 300 "7:300:" with no text, and an empty queue "".
QString queued(const MainWindow *hub)
{
    QStringList out;
    // The text is inserted last, so a percent sign in it cannot be taken for the place of a later
    // argument.
    for (const JobQueue::Entry &e : hub->requestQueue->entries())
        out << QStringLiteral("%1:%2:%3").arg(e.code).arg(e.value).arg(e.text);
    return out.join(QLatin1Char(' '));
}

} // namespace

// Qt Test runs init() and cleanup() around every data row, so a row starts with a new monitor, an
// empty queue and no messages, whatever the row before it did.
class TestSetPoints : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void enterInSpinBoxes_data();
    void enterInSpinBoxes();
    void otherKeysPassUntouched();
    void lineEditRanges_data();
    void lineEditRanges();
    void lineEditValidatorsFollowTheText_data();
    void lineEditValidatorsFollowTheText();
    void positionCheckBoxSwapsTheFields();
    void driveCommandButtons_data();
    void driveCommandButtons();
    void eepromQuestion_data();
    void eepromQuestion();

    void gaugeScales_data();
    void gaugeScales();
    void gaugeScalesNameAMissingAddress();

private:
    std::unique_ptr<RecordingSeam> m_seam;
    std::unique_ptr<MainWindow1> m_monitor;
    // A plain pointer into the current monitor, set again by init(). It must not be used once
    // cleanup() has destroyed that monitor.
    MainWindow *m_hub = nullptr;
};

// The seam has to exist before the monitor, so that messages raised during construction are
// recorded too.
void TestSetPoints::init()
{
    m_seam = std::make_unique<RecordingSeam>();
    m_monitor = std::make_unique<MainWindow1>(nullptr, QString());
    m_hub = m_monitor->paraTableWindow;
    ensureSetPointWidgets(*m_monitor);
    // Zero failures count as a working link. Tests that need a refused one raise this number
    // themselves.
    m_hub->linkFailureCount = 0;
    // Building the monitor must raise no message; later checks can then count from zero.
    QCOMPARE(m_seam->messageCount(), 0);
}

// The reverse of init(): the monitor goes first, while the seam is still there to record what its
// destruction may raise.
void TestSetPoints::cleanup()
{
    m_monitor.reset();
    m_seam.reset();
}

// Request codes are 7 for current, 8 for speed and 9 for position. The rows also fix what becomes
// of the Enter key, which differs between the fields: with a working link the speed box keeps it
// to itself, while current and position pass it on when there is any text.
void TestSetPoints::enterInSpinBoxes_data()
{
    QTest::addColumn<int>("box"); // 1 current, 2 speed, 3 position
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("linkUp");
    QTest::addColumn<QString>("queued"); // code:value:text
    QTest::addColumn<bool>("keyPassed"); // the spin box saw Enter too
    QTest::addColumn<int>("notices");

    QTest::newRow("current -0 sends 0") << 1 << "-0" << true << "7:0:" << true << 0;
    // As a 16-bit pattern, -1 is 65536 - 1 = 65535. Speed and position carry a decimal text as
    // well, which the current request leaves empty.
    QTest::newRow("current -1 sends 65535") << 1 << "-1" << true << "7:65535:" << true << 0;
    QTest::newRow("current 300") << 1 << "300" << true << "7:300:" << true << 0;
    QTest::newRow("current + sends nothing") << 1 << "+" << true << "" << true << 0;
    QTest::newRow("current empty is swallowed") << 1 << "" << true << "" << false << 0;
    QTest::newRow("speed 1500") << 2 << "1500" << true << "8:1500:1500" << false << 0;
    // The queued text is "0" although "-0" was typed, so it is made from the converted number and
    // not copied from the field.
    QTest::newRow("speed -0 sends 0") << 2 << "-0" << true << "8:0:0" << false << 0;
    QTest::newRow("speed - is swallowed") << 2 << "-" << true << "" << false << 0;
    QTest::newRow("speed empty is swallowed") << 2 << "" << true << "" << false << 0;
    QTest::newRow("position -0 sends 0") << 3 << "-0" << true << "9:0:0" << true << 0;
    QTest::newRow("position 2147483647")
        << 3 << "2147483647" << true << "9:2147483647:2147483647" << true << 0;
    // A lone minus sends nothing in either field, but position passes the key on where speed
    // swallows it.
    QTest::newRow("position -") << 3 << "-" << true << "" << true << 0;
    QTest::newRow("current, link refused") << 1 << "5" << false << "" << true << 1;
    QTest::newRow("speed, link refused") << 2 << "5" << false << "" << true << 1;
    // No notice appears although the link is down: an empty field is dealt with before the link is
    // looked at.
    QTest::newRow("empty, link refused") << 2 << "" << false << "" << false << 0;
}

void TestSetPoints::enterInSpinBoxes()
{
    QFETCH(int, box);
    QFETCH(QString, typed);
    QFETCH(bool, linkUp);
    // This local hides the helper function of the same name, so the call below has to be written
    // ::queued.
    QFETCH(QString, queued);
    QFETCH(bool, keyPassed);
    QFETCH(int, notices);
    QSpinBox *spin = m_monitor->setValueBoxes[box - 1];
    // clear() empties the text without putting a 0 there, so the field holds just what is typed
    // next.
    spin->clear();
    QTest::keyClicks(spin, typed);
    // The box's own validation may refuse a key. Checking the text first makes sure that the row
    // tests the input it names.
    QCOMPARE(spin->text(), typed);
    if (!linkUp)
        m_hub->linkFailureCount = 10;
    // A spin box emits editingFinished when Enter reaches it, so the signal's absence shows that
    // the key was swallowed. The spy must be connected before the key is sent.
    QSignalSpy passed(spin, &QAbstractSpinBox::editingFinished);
    QTest::keyClick(spin, Qt::Key_Return);

    // The current queues its 16-bit pattern, speed and position their
    // decimal text.
    QCOMPARE(::queued(m_hub), queued);
    QCOMPARE(passed.size(), keyPassed ? 1 : 0);
    QCOMPARE(m_seam->messageCount(), notices);
    if (notices)
        QCOMPARE(m_seam->last()->text, QStringLiteral("The current communication is abnormal!"));
    // Nothing is marked before the drive has taken it.
    for (QLabel *label : m_monitor->successLabels)
        QVERIFY(!label->isVisible());
    // A queued request must also have its timer running, at the first serial time-out; otherwise
    // it would wait in the queue.
    if (!queued.isEmpty()) {
        QCOMPARE(m_hub->requestTimer->interval(), m_hub->serialTimeouts[0]);
        QVERIFY(m_hub->requestTimer->isActive());
    }
}

void TestSetPoints::otherKeysPassUntouched()
{
    QSpinBox *spin = m_monitor->setValueBoxes[1];
    spin->clear();
    QTest::keyClicks(spin, QStringLiteral("12"));
    QTest::keyClick(spin, Qt::Key_Up);
    // Up still steps the box from 12 to 13, so keys other than Enter get their normal handling,
    // and stepping alone queues nothing.
    QCOMPARE(spin->value(), 13);
    QVERIFY(m_hub->requestQueue->isEmpty());
    QCOMPARE(m_seam->messageCount(), 0);
}

// The line edits check ranges of their own. Speed is held to 16 bits here although its spin box
// accepts a million, and position is held to 32 bits.
void TestSetPoints::lineEditRanges_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("warning"); // "" sends
    QTest::addColumn<QString>("queued");
    const QString current = QStringLiteral("输入数值应在-32768----32767之间！");
    const QString speed = QStringLiteral("输入数值应在-32768----32767");
    const QString position = QStringLiteral("输入数值应在-2147483648----- 2147483647之间！");
    // The lowest current allowed: its 16-bit pattern is 65536 - 32768 = 32768, the value queued.
    QTest::newRow("current -32768") << 1 << "-32768"
                                    << ""
                                    << "7:32768:";
    QTest::newRow("current 32768") << 1 << "32768" << current << "";
    // Text that does not convert to a number gets the same warning as a number out of range.
    QTest::newRow("current not a number") << 1 << "12-3" << current << "";
    QTest::newRow("speed 32767") << 2 << "32767"
                                 << ""
                                 << "8:32767:32767";
    QTest::newRow("speed -32769") << 2 << "-32769" << speed << "";
    QTest::newRow("speed -") << 2 << "-" << speed << "";
    QTest::newRow("position 2147483647") << 3 << "2147483647"
                                         << ""
                                         << "9:2147483647:2147483647";
    // Eleven digits pass the field's input pattern but exceed 32 bits, so the range check has to
    // catch them.
    QTest::newRow("position eleven digits") << 3 << "21474836470" << position << "";
    QTest::newRow("position -2147483649") << 3 << "-2147483649" << position << "";
    QTest::newRow("position empty does nothing") << 3 << ""
                                                 << ""
                                                 << "";
}

void TestSetPoints::lineEditRanges()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, warning);
    QFETCH(QString, queued);
    QLineEdit *edit = m_monitor->setValueEdits[field - 1];
    // setText() is not held back by the validator, so texts that could not be typed still reach
    // the handler.
    edit->setText(text);
    // Emitted by hand because a line edit sends returnPressed on a real Enter only when its
    // validator accepts the text. "12-3" would never get that far.
    emit edit->returnPressed();
    QCOMPARE(::queued(m_hub), queued);
    if (warning.isEmpty()) {
        QCOMPARE(m_seam->messageCount(), 0);
    } else {
        QCOMPARE(m_seam->messageCount(), 1);
        QCOMPARE(m_seam->last()->kind, RecordingSeam::Kind::Warning);
        QCOMPARE(m_seam->last()->title, QStringLiteral("警告"));
        QCOMPARE(m_seam->last()->text, warning);
    }
}

// The start of the text chooses the pattern: empty allows digits and minus signs, a leading minus
// is followed by digits alone, and anything else is digits alone. Position allows up to 11 digits,
// but while empty it has the same 8-character pattern as current.
void TestSetPoints::lineEditValidatorsFollowTheText_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("1 empty") << 1 << ""
                             << "[0-9-]{1,8}";
    QTest::newRow("1 negative") << 1 << "-5"
                                << "[-][0-9]{1,8}";
    QTest::newRow("2 positive") << 2 << "5"
                                << "[0-9]{1,8}";
    QTest::newRow("3 empty") << 3 << ""
                             << "[0-9-]{1,8}";
    QTest::newRow("3 negative") << 3 << "-5"
                                << "[-][0-9]{1,11}";
    QTest::newRow("3 positive") << 3 << "5"
                                << "[0-9]{1,11}";
}

void TestSetPoints::lineEditValidatorsFollowTheText()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QLineEdit *edit = m_monitor->setValueEdits[field - 1];
    // A line edit reports a change only when its text differs. The field starts empty, so without
    // this detour the empty rows would never run the handler.
    edit->setText(QStringLiteral("x"));
    edit->setText(text);
    const auto *validator = qobject_cast<const QRegularExpressionValidator *>(edit->validator());
    QVERIFY(validator);
    QCOMPARE(validator->regularExpression().pattern(), pattern);
    // One validator per field, reused.
    QCOMPARE(edit->findChildren<QValidator *>().size(), 1);
}

void TestSetPoints::positionCheckBoxSwapsTheFields()
{
    // isVisible() is true only when the parents are visible too, so the monitor itself has to be
    // shown.
    m_monitor->show();
    QCheckBox *box = m_monitor->checkBox3;
    // The dashboard makes it hidden and disabled; nothing in the program
    // shows it, so the test does, to reach its handler.
    box->setEnabled(true);
    box->show();
    // Starts from the arrangement that belongs to an unchecked box, so the first click has to
    // change both fields.
    m_monitor->setValueEdits[2]->show();
    m_monitor->setValueBoxes[2]->hide();
    box->click();
    QVERIFY(box->isChecked());
    QVERIFY(m_monitor->setValueBoxes[2]->isVisible());
    QVERIFY(!m_monitor->setValueEdits[2]->isVisible());
    // The second click must restore the line edit, which shows that the handler follows the check
    // state and does not merely show the spin box once.
    box->click();
    QVERIFY(!m_monitor->setValueBoxes[2]->isVisible());
    QVERIFY(m_monitor->setValueEdits[2]->isVisible());
}

// Codes are 5, 4 and 3 for the three buttons. Monitoring stops in one case, CloseEnable with a
// working link; with a refused link its request is queued but the monitor timer goes on.
void TestSetPoints::driveCommandButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("linkUp");
    QTest::addColumn<QString>("queued");
    QTest::addColumn<bool>("monitorTimerRuns");
    QTest::newRow("OpenEnable") << "pushButton_3" << true << "5:0:" << true;
    QTest::newRow("OpenEnable, link refused") << "pushButton_3" << false << "" << true;
    QTest::newRow("CloseEnable") << "pushButton_4" << true << "4:0:" << false;
    // For the motor's safety the disable is queued even then.
    QTest::newRow("CloseEnable, link refused") << "pushButton_4" << false << "4:0:" << true;
    QTest::newRow("FaultReset") << "pushButton_35" << true << "3:0:" << true;
    QTest::newRow("FaultReset, link refused") << "pushButton_35" << false << "" << true;
}

void TestSetPoints::driveCommandButtons()
{
    QFETCH(QString, button);
    QFETCH(bool, linkUp);
    QFETCH(QString, queued);
    QFETCH(bool, monitorTimerRuns);
    if (!linkUp)
        m_hub->linkFailureCount = 1000;
    // An arbitrary interval, so that the change to the first serial time-out can be seen.
    m_hub->requestTimer->setInterval(500);
    // The timer has to be running beforehand, or its stopping could not be told from never having
    // started.
    m_monitor->monitorTimer->start();
    auto *push = m_monitor->findChild<QPushButton *>(button);
    QVERIFY(push);
    QTest::mouseClick(push, Qt::LeftButton);
    QCOMPARE(::queued(m_hub), queued);
    // A refused link brings one message for each of the buttons, including CloseEnable, which
    // queues its request all the same.
    QCOMPARE(m_seam->messageCount(), linkUp ? 0 : 1);
    QCOMPARE(m_monitor->monitorTimer->isActive(), monitorTimerRuns);
    if (!queued.isEmpty()) {
        QCOMPARE(m_hub->requestTimer->interval(), m_hub->serialTimeouts[0]);
        // A new command starts with a fresh retry count, so earlier failed attempts are not held
        // against it.
        QCOMPARE(m_hub->requestRetryCount, 0);
    }
}

// Only the first button queues the save. Closing the question counts as a refusal, the same as the
// second button.
void TestSetPoints::eepromQuestion_data()
{
    QTest::addColumn<int>("answer"); // 0 "是", 1 "否", -1 closed
    QTest::addColumn<QString>("queued");
    QTest::newRow("是") << 0 << "2:0:";
    QTest::newRow("否") << 1 << "";
    QTest::newRow("closed") << -1 << "";
}

void TestSetPoints::eepromQuestion()
{
    QFETCH(int, answer);
    QFETCH(QString, queued);
    m_hub->requestTimer->setInterval(123);
    // The answer must be waiting before the action is triggered, because the question is asked and
    // answered inside trigger().
    m_seam->choiceAnswers.enqueue(answer);
    m_monitor->eepromAction->trigger();
    QCOMPARE(m_seam->messageCount(), 1);
    QCOMPARE(m_seam->last()->kind, RecordingSeam::Kind::Choice);
    QCOMPARE(m_seam->last()->title, QStringLiteral("提示"));
    QCOMPARE(m_seam->last()->text, QStringLiteral("是否保存EEPROM数据"));
    // The order matters as well as the words: the answer is the button's index, so swapping them
    // would turn a refusal into a save.
    QCOMPARE(m_seam->last()->buttons, (QStringList { "是", "否" }));
    QCOMPARE(::queued(m_hub), queued);
    if (!queued.isEmpty()) {
        QCOMPARE(m_hub->eepromRequester, 2);
        // Unlike the drive command buttons, the save leaves the request timer's interval as it
        // was, hence the odd 123 set above.
        QCOMPARE(m_hub->requestTimer->interval(), 123);
    }
}

void TestSetPoints::gaugeScales_data()
{
    QTest::addColumn<QString>("speedLimit"); // 1182
    QTest::addColumn<QString>("maxCurrent"); // 100E, 0.1 A
    QTest::addColumn<double>("speedMax");
    QTest::addColumn<double>("speedThreshold");
    QTest::addColumn<double>("currentMax");
    QTest::addColumn<double>("currentThreshold");
    // Thresholds are 80 % of full scale: 3000 * 0.8 = 2400. The current is stored in tenths, so 85
    // is 8.5 A and its threshold 8.5 * 0.8 = 6.8.
    QTest::newRow("3000 rpm, 8.5 A") << "3000"
                                     << "85" << 3000.0 << 2400.0 << 8.5 << 6.8;
    // A limit of 0 leaves both the scale and the threshold as they were, so a gauge never gets an
    // empty range from it.
    QTest::newRow("0 keeps the old scale") << "0"
                                           << "0" << 1234.0 << 1000.0 << 12.3 << 10.0;
}

void TestSetPoints::gaugeScales()
{
    QFETCH(QString, speedLimit);
    QFETCH(QString, maxCurrent);
    QFETCH(double, speedMax);
    QFETCH(double, speedThreshold);
    QFETCH(double, currentMax);
    QFETCH(double, currentThreshold);
    auto set = [this](const char *address, const QString &text) {
        const QString a = QLatin1String(address);
        paramcells::setRowValueText(m_hub->modelOf(a), m_hub->rowOf(a), text);
    };
    QMeter *speed = m_monitor->meters[2];
    QMeter *current = m_monitor->meters[1];
    // The old thresholds are deliberately not 80 % of the old scales (1234 * 0.8 would be 987.2),
    // so recalculating them in the zero row would be noticed.
    speed->setMaxValue(1234.0);
    speed->setThreshold(1000.0);
    current->setMaxValue(12.3);
    current->setThreshold(10.0);
    set("1182", speedLimit);
    set("100E", maxCurrent);
    set("1001", QStringLiteral("-40000")); // not an Int16: the box gets 0
    set("1002", QStringLiteral("-1500"));
    set("1008", QStringLiteral("2000000"));
    set("1000", QStringLiteral("0"));
    QPushButton *diEnable = m_monitor->dixDoxConfigDialog->findChild<QPushButton *>("pushButton");

    m_monitor->updateGaugeScales();
    QCOMPARE(m_seam->messageCount(), 0);
    // The scales are floating-point results, so they are compared with a relative tolerance.
    // qFuzzyCompare is unsuited to 0, which none of the rows expects.
    QVERIFY(qFuzzyCompare(speed->maxValue(), speedMax));
    QVERIFY(qFuzzyCompare(speed->threshold(), speedThreshold));
    QVERIFY(qFuzzyCompare(current->maxValue(), currentMax));
    QVERIFY(qFuzzyCompare(current->threshold(), currentThreshold));
    QCOMPARE(m_monitor->setValueBoxes[0]->value(), 0);
    QCOMPARE(m_monitor->setValueBoxes[1]->value(), -1500);
    // Two million is far beyond 16 bits, so the position box must be filled from a wider
    // conversion than the current box.
    QCOMPARE(m_monitor->setValueBoxes[2]->value(), 2000000);
    // 1000 = 0: the DI enable is active (green).
    QCOMPARE(diEnable->styleSheet(), QStringLiteral("background-color: rgb(61, 245, 0);"));

    set("1000", QStringLiteral("10"));
    // Only address 1000 has changed since the first call, from 0 to a non-zero value, so the
    // button must turn from green to white.
    m_monitor->updateGaugeScales();
    QCOMPARE(diEnable->styleSheet(), QStringLiteral("background-color: rgb(255, 255, 255);"));
    // Nothing was sent to the drive.
    QVERIFY(m_hub->requestQueue->isEmpty());
}

// An address the table does not know must be reported by name without cutting the update short.
void TestSetPoints::gaugeScalesNameAMissingAddress()
{
    // Of the addresses updateGaugeScales reads, one that is reported first and one reported later
    // are taken out, so the steps between them and after the first failure are tested too.
    for (const char *address : { "1182", "1000" })
        m_hub->addrToModel.remove(QLatin1String(address));
    paramcells::setRowValueText(m_hub->modelOf("100E"), m_hub->rowOf("100E"), "85");
    QPushButton *diEnable = m_monitor->dixDoxConfigDialog->findChild<QPushButton *>("pushButton");
    // The style before the call is kept for comparison, because without address 1000 the button
    // must be left alone, turning neither green nor white.
    const QString untouched = diEnable->styleSheet();
    m_monitor->updateGaugeScales();
    QCOMPARE(m_seam->messageCount(), 2);
    // Two messages in total and two of kind Critical: there is one box per missing address and
    // nothing else. The order checked below is the order of the steps.
    const QList<RecordingSeam::Entry> boxes = m_seam->ofKind(RecordingSeam::Kind::Critical);
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[0].title, QStringLiteral("参数表"));
    QCOMPARE(boxes[0].text, QStringLiteral("初始化UI没有该地址，不符合规则！1182"));
    QCOMPARE(boxes[1].text, QStringLiteral("初始化UI没有该地址，不符合规则！1000"));
    // The other steps still ran.
    QVERIFY(qFuzzyCompare(m_monitor->meters[1]->maxValue(), 8.5));
    QCOMPARE(diEnable->styleSheet(), untouched);
}

QTEST_MAIN(TestSetPoints)
#include "tst_setpoints.moc"
