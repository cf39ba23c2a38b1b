// The monitor's doors to the oscilloscope's curve-test panel, read button,
// progress bar and record box, and the reset of the scope point buffers.
#include "app/shellfixture.h"

#include "monitor/hubrules.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "table/parametercells.h"
#include "scope/osc_main.h"
#include "support/recordingseam.h"
#include "drivefunctions/commandsourcedialogs.h"
#include "drivefunctions/dischargeform.h"
#include "drivefunctions/dixdoxconfigdialog.h"
#include "drivefunctions/operationmodedialog.h"
#include "drivefunctions/voltagedetectconfigdialog.h"
#include "scope/osc_fftwmainwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace
{

// The signal names the lamp set-up gives the monitor; filled here when the
// monitor does not have them yet.
void ensureChannelNames(MainWindow1 *monitor)
{
    // A monitor that already has names keeps them, so a test can call this on a fully started
    // shell without overwriting what start-up filled in.
    if (!monitor->scopeChannelNames.isEmpty())
        return;
    // The position in this list is the key: item 5 is stored under "5", and a signal number read
    // from the table as "5" is expected to show as "5:Electric angle". Reordering the list breaks
    // the channel expectations below.
    const QStringList names = { "0:Speed", "1:Speed set", "2:Q axis current",
        "3:Q axis current set", "4:D axis current", "5:Electric angle", "6:acceleration",
        "7:position error", "8:position ref", "9:position fdb" };
    for (int i = 0; i < names.size(); ++i)
        monitor->scopeChannelNames.insert(QString::number(i), names[i]);
}

// Puts text straight into the table row of an address, as a finished read would leave it. It does
// not go through prepareRowWrite, so no write is started; the panel changes when showTestWaveform
// or finishTableRead runs.
void setValue(MainWindow *hub, const QString &address, const QString &text)
{
    paramcells::setRowValueText(hub->modelOf(address), hub->rowOf(address), text);
}

} // namespace

// The first two tests call the rules in hubrules directly, and pointReset also checks the monitor
// that applies them. The rest start a whole shell and look at the panel's widgets. Qt Test pairs a
// test with its rows by name, so renaming one means renaming its _data slot too.
class TestScopeHub : public QObject
{
    Q_OBJECT
private slots:
    void curveTypeWord_data();
    void curveTypeWord();
    void pointReset_data();
    void pointReset();
    void waveformShapeKinds_data();
    void waveformShapeKinds();
    void testWaveformFromTheTable();
    void scopeBuiltLaterShowsWhatItWasTold();
    void tableWriteMirrorsTheCurveType();
    void readButtonProgressAndRecordBox();
};

// The word is padded on the left to four digits; the third gives the cycle and the fourth the
// waveform. "12" becomes "0012": cycle 1, waveform 2. "1A53" gives cycle 5, waveform 3, and the
// first two digits play no part.
void TestScopeHub::curveTypeWord_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("waveform");
    QTest::addColumn<QString>("cycle");
    QTest::newRow("12 padded") << "12"
                               << "2:三角波"
                               << "1";
    QTest::newRow("0 padded") << "0"
                              << "0:方波"
                              << "0";
    QTest::newRow("0010") << "0010"
                          << "0:方波"
                          << "1";
    QTest::newRow("0031 sine") << "0031"
                               << "1:正弦波"
                               << "3";
    QTest::newRow("1A53 trapezoid") << "1A53"
                                    << "3:梯形波"
                                    << "5";
    // Digits past 3 name no waveform and give an empty text, yet the cycle is still taken from the
    // same word: here 2.
    QTest::newRow("digit 4: no waveform") << "0024"
                                          << ""
                                          << "2";
    // Padding turns an empty word into "0000", so the result is waveform 0 and cycle 0 rather than
    // an empty pair.
    QTest::newRow("empty") << ""
                           << "0:方波"
                           << "0";
    // Shows that digits are counted from the left after padding. In "12345" the third is 3, the
    // cycle, and the fourth is 4, which is no waveform. Counting from the right would give cycle 4
    // instead.
    QTest::newRow("longer text keeps its own digits") << "12345"
                                                      << ""
                                                      << "3";
}

void TestScopeHub::curveTypeWord()
{
    QFETCH(QString, word);
    const hubrules::CurveType curve = hubrules::curveType(word);
    QTEST(curve.waveform, "waveform");
    QTEST(curve.cycle, "cycle");
}

// With four points counted per sweep step, the limit for a sweep of 1000 is 4 * (1000 - 1) = 3996.
// At or above it the count returns to 0 and buffers 1-4 are emptied; 3995 changes nothing.
void TestScopeHub::pointReset_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("sweep");
    QTest::addColumn<int>("reset"); // hubrules::PointReset
    QTest::addColumn<int>("countAfter");
    QTest::addColumn<QString>("emptied"); // buffers 1-12 emptied: "1"
    const QString none = "000000000000";
    QTest::newRow("4000 of 1000") << 4000 << 1000 << int(hubrules::PointReset::Sweep) << 0
                                  << "111100000000";
    QTest::newRow("3996 of 1000 (999 = 1000 - 1)")
        << 3996 << 1000 << int(hubrules::PointReset::Sweep) << 0 << "111100000000";
    QTest::newRow("3995 of 1000") << 3995 << 1000 << int(hubrules::PointReset::None) << 3995
                                  << none;
    // The first point empties buffers 1-4 and 7-10 but keeps the count at 1, since that point has
    // already been counted. Buffers 5, 6, 11 and 12 survive both kinds of reset.
    QTest::newRow("first point") << 1 << 1000 << int(hubrules::PointReset::FirstPoint) << 1
                                 << "111100111100";
    // A sweep length of 0 puts the limit below zero, so a count of 1 is already past it. The row
    // also fixes the precedence: Sweep wins over FirstPoint when both would apply.
    QTest::newRow("no sweep yet") << 1 << 0 << int(hubrules::PointReset::Sweep) << 0
                                  << "111100000000";
    QTest::newRow("midway") << 2 << 1000 << int(hubrules::PointReset::None) << 2 << none;
}

// Checks the decision first and then its effect on a real monitor, so a failure tells whether the
// rule or resetScopePoints is at fault.
void TestScopeHub::pointReset()
{
    QFETCH(int, count);
    QFETCH(int, sweep);
    QFETCH(int, reset);
    QFETCH(int, countAfter);
    QFETCH(QString, emptied);
    QCOMPARE(int(hubrules::pointReset(count, sweep)), reset);

    // Declared before the monitor, and therefore destroyed after it: the seam is in place during
    // the monitor's whole life.
    RecordingSeam seam;
    MainWindow1 monitor(nullptr, QString());
    monitor.paraTableWindow->scopeSweepLength = sweep;
    // One point in each buffer makes an emptied buffer distinguishable from an untouched one. The
    // loop needs the non-const reference to change the monitor's own buffers.
    for (QVector<QPointF> &points : monitor.scopePoints)
        points = { QPointF(1, 2) };
    monitor.scopePointCount = count;
    monitor.resetScopePoints();
    QCOMPARE(monitor.scopePointCount, countAfter);
    QString after;
    for (const QVector<QPointF> &points : monitor.scopePoints)
        after += points.isEmpty() ? '1' : '0';
    // Comparing one string checks the whole set at once, including the number of buffers: a
    // thirteenth would lengthen it and fail the rows.
    QCOMPARE(after, emptied);
}

// The kind picks the panel field: 1 the curve type word, 2 the sampling time, 3 the peak, 5 to 8
// the signal of channels 1 to 4, 9 and 10 the two Vout addresses. Kinds 4 and 11 stand for numbers
// with no effect on the field looked at.
void TestScopeHub::waveformShapeKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    // The widget written and the text it then shows.
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("shown");
    QTest::newRow("1 waveform") << 1 << "12"
                                << "waveform"
                                << "2:Triangular wave";
    QTest::newRow("1 table read 0023: waveform by index") << 1 << "0023"
                                                          << "waveform"
                                                          << "3:Trapezoidal wave";
    QTest::newRow("1 table read 0023: cycle by index") << 1 << "0023"
                                                       << "cycle"
                                                       << "2";
    // Cycle digits are hexadecimal in the word but decimal in the list: the third digit of "12A1"
    // is A, shown as 10.
    QTest::newRow("1 cycle A is 10") << 1 << "12A1"
                                     << "cycle"
                                     << "10";
    // The fourth digit, 5, has no list entry, so the box stays on its first item. The trailing
    // space belongs to that item's text and has to match.
    QTest::newRow("1 waveform digit 5 leaves it") << 1 << "0035"
                                                  << "waveform"
                                                  << "0:Square ";
    QTest::newRow("1 cycle") << 1 << "12"
                             << "cycle"
                             << "1";
    // "0" pads to "0000". Cycle 0 is not in the list, so the box keeps the 1 it started with.
    QTest::newRow("1 cycle 0 is no item") << 1 << "0"
                                          << "cycle"
                                          << "1";
    QTest::newRow("2 sampling time") << 2 << "250"
                                     << "sampling"
                                     << "250";
    QTest::newRow("3 peak") << 3 << "-300"
                            << "peak"
                            << "-300";
    QTest::newRow("3 leaves the valley") << 3 << "-300"
                                         << "valley"
                                         << "";
    QTest::newRow("5 channel 1 combo") << 5 << "5"
                                       << "combo1"
                                       << "5:Electric angle";
    QTest::newRow("5 channel 1 label") << 5 << "5"
                                       << "label1"
                                       << "5:Electric angle";
    QTest::newRow("8 channel 4 label") << 8 << "9"
                                       << "label4"
                                       << "9:position fdb";
    // For a channel, a number without a name clears the label and the combo box instead of leaving
    // the old signal standing, unlike the waveform and cycle boxes.
    QTest::newRow("6 outside 0-9: empty name") << 6 << "12"
                                               << "label2"
                                               << "";
    QTest::newRow("6 outside 0-9: empty item") << 6 << "12"
                                               << "combo2"
                                               << "";
    QTest::newRow("9 Vout4") << 9 << "1305"
                             << "vout4"
                             << "1305";
    QTest::newRow("10 Vout5") << 10 << "130A"
                              << "vout5"
                              << "130A";
    QTest::newRow("4 nothing") << 4 << "7"
                               << "peak"
                               << "";
    // "1000" is the text the Vout5 field starts with, so seeing it again means that kind 11 did
    // not write there.
    QTest::newRow("11 nothing") << 11 << "7"
                                << "vout5"
                                << "1000";
}

void TestScopeHub::waveformShapeKinds()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, widget);
    StartedShell s;
    // Stopped straight after start-up, so that its time-out cannot act on the shell while the test
    // is handling events.
    s->linkChoiceTimer->stop();
    MainWindow1 *monitor = s->mainWindow1;
    ensureChannelNames(monitor);
    // Taking the window as a pointer builds it if need be. That is why this test can read the
    // widgets at once, while scopeBuiltLaterShowsWhatItWasTold uses peek().
    OSC_MAIN *osc = s->oscWindow;
    // Channels 2 and 4 start elsewhere, so that an empty result is seen.
    osc->channelSignalCombos[1]->setCurrentIndex(3);
    osc->channelNameLabels[1]->setText("x");
    monitor->showWaveformShape(kind, text);
    // Reads the candidate widgets after the call, under the names used in the data rows. A new row
    // can then look at another widget without more test code.
    const QMap<QString, QString> shown {
        { "waveform", osc->m_cure_WaveformChooseComboBox->currentText() },
        { "cycle", osc->m_cure_Waveform_CycleChooseComboBox->currentText() },
        { "sampling", osc->m_cureSampingTimeLineEdit->text() },
        { "peak", osc->m_curePeakLineEdit->text() },
        { "valley", osc->m_cureValleyLineEdit->text() },
        { "combo1", osc->channelSignalCombos[0]->currentText() },
        { "combo2", osc->channelSignalCombos[1]->currentText() },
        { "label1", osc->channelNameLabels[0]->text() },
        { "label2", osc->channelNameLabels[1]->text() },
        { "label4", osc->channelNameLabels[3]->text() },
        { "vout4", osc->voutAddressEdits[0]->text() }, { "vout5", osc->voutAddressEdits[1]->text() }
    };
    // value() returns an empty string for an unknown key, so a misspelt widget name would pass in
    // the rows that expect an empty text. This check stops that.
    QVERIFY(shown.contains(widget));
    QTEST(shown.value(widget), "shown");
}

void TestScopeHub::testWaveformFromTheTable()
{
    StartedShell s;
    s->linkChoiceTimer->stop();
    MainWindow1 *monitor = s->mainWindow1;
    ensureChannelNames(monitor);
    MainWindow *hub = monitor->paraTableWindow;
    OSC_MAIN *osc = s->oscWindow;
    // Cycle digit 7 and waveform digit 2, both different from what the panel starts with.
    setValue(hub, "1254", "0072");
    setValue(hub, "1255", "20");
    setValue(hub, "1256", "-450");
    // The channel signals sit two addresses apart, from 1248 for channel 1 to 124E for channel 4.
    // Four different numbers reveal channels that have been swapped.
    setValue(hub, "1248", "0");
    setValue(hub, "124A", "3");
    setValue(hub, "124C", "7");
    setValue(hub, "124E", "9");
    setValue(hub, "1250", "1305");
    setValue(hub, "1251", "1310");
    monitor->showTestWaveform();
    QCOMPARE(osc->m_cure_WaveformChooseComboBox->currentText(), QStringLiteral("2:Triangular wave"));
    QCOMPARE(osc->m_cure_Waveform_CycleChooseComboBox->currentText(), QStringLiteral("7"));
    QCOMPARE(osc->m_cureSampingTimeLineEdit->text(), QStringLiteral("20"));
    QCOMPARE(osc->m_curePeakLineEdit->text(), QStringLiteral("-450"));
    // The valley shows the peak's value from 1256 here, whereas showWaveformShape with kind 3
    // leaves the valley alone.
    QCOMPARE(osc->m_cureValleyLineEdit->text(), QStringLiteral("-450"));
    const QStringList names
        = { "0:Speed", "3:Q axis current set", "7:position error", "9:position fdb" };
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(osc->channelSignalCombos[i]->currentText(), names[i]);
        QCOMPARE(osc->channelNameLabels[i]->text(), names[i]);
    }
    QCOMPARE(osc->voutAddressEdits[0]->text(), QStringLiteral("1305"));
    QCOMPARE(osc->voutAddressEdits[1]->text(), QStringLiteral("1310"));

    // A table read ends with it.
    setValue(hub, "1255", "33");
    // Just the sampling time was changed since the last display, from 20 to 33, so the new text
    // proves that the panel was filled again.
    hub->finishTableRead();
    QCOMPARE(osc->m_cureSampingTimeLineEdit->text(), QStringLiteral("33"));
}

// The oscilloscope is built when it is first opened: what the table read and
// the DI/DO dialog told its panel before then is on it when it is.
void TestScopeHub::scopeBuiltLaterShowsWhatItWasTold()
{
    StartedShell s;
    s->linkChoiceTimer->stop();
    MainWindow1 *monitor = s->mainWindow1;
    ensureChannelNames(monitor);
    MainWindow *hub = monitor->paraTableWindow;
    // The precondition of the whole test. If start-up built the window, the calls below would
    // write to live widgets and the keeping of values would go untested.
    QVERIFY(!s->oscWindow.isBuilt());
    setValue(hub, "1254", "0072");
    setValue(hub, "1255", "20");
    setValue(hub, "1256", "-450");
    setValue(hub, "124A", "3");
    hub->finishTableRead();
    // Later calls of one kind replace earlier ones; a word whose cycle digit
    // is no item leaves the cycle count of the word before.
    monitor->showWaveformShape(2, QStringLiteral("25"));
    // Waveform digit 1 replaces the 2 from "0072". Cycle digit F is no item, so the 7 from that
    // earlier word must still be there when the window opens.
    monitor->showWaveformShape(1, QStringLiteral("00F1"));
    monitor->setScopeRecordBox(1);
    // Telling the panel something must not build the window as a side effect; the values wait
    // until it is opened.
    QVERIFY(!s->oscWindow.isBuilt());

    s->oscilloscopeAction->trigger();
    // peek() hands out the window without building it, so a null here would mean that the action
    // itself had not done so.
    OSC_MAIN *osc = s->oscWindow.peek();
    QVERIFY(osc && osc->isVisible());
    QCOMPARE(osc->m_cure_WaveformChooseComboBox->currentText(), QStringLiteral("1:Sine wave"));
    QCOMPARE(osc->m_cure_Waveform_CycleChooseComboBox->currentText(), QStringLiteral("7"));
    // 25 from the direct call, not 20 from the table read: the later value of a kind wins.
    QCOMPARE(osc->m_cureSampingTimeLineEdit->text(), QStringLiteral("25"));
    QCOMPARE(osc->m_curePeakLineEdit->text(), QStringLiteral("-450"));
    QCOMPARE(osc->m_cureValleyLineEdit->text(), QStringLiteral("-450"));
    QCOMPARE(osc->channelSignalCombos[1]->currentText(), QStringLiteral("3:Q axis current set"));
    QCOMPARE(osc->m_cureRecordCheckBox->checkState(), Qt::Checked);
}

// Editing the curve type in the table must show on the panel as soon as the write is prepared,
// without waiting for an answer from the drive.
void TestScopeHub::tableWriteMirrorsTheCurveType()
{
    StartedShell s;
    s->linkChoiceTimer->stop();
    MainWindow *hub = s->mainWindow1->paraTableWindow;
    OSC_MAIN *osc = s->oscWindow;
    QStandardItemModel *model = hub->modelOf("1254");
    const int row = hub->rowOf("1254");
    QVERIFY(model && row >= 0);
    // Column 2 holds the value that prepareRowWrite takes up, so the text has to be there before
    // the call. "0053" means cycle 5, waveform 3.
    model->item(row, 2)->setText(QStringLiteral("0053"));
    QVERIFY(hub->prepareRowWrite(row, 2, hub->groupModels.key(model)));
    // Nothing may reach a drive: there is no link.
    hub->singleWriteTimer->stop();
    QCOMPARE(osc->m_cure_WaveformChooseComboBox->currentText(), QStringLiteral("3:Trapezoidal wave"));
    QCOMPARE(osc->m_cure_Waveform_CycleChooseComboBox->currentText(), QStringLiteral("5"));
}

void TestScopeHub::readButtonProgressAndRecordBox()
{
    StartedShell s;
    s->linkChoiceTimer->stop();
    MainWindow1 *monitor = s->mainWindow1;
    OSC_MAIN *osc = s->oscWindow;
    // A text that neither state 1 nor state 2 writes, so that state 3 can be seen to leave the
    // button alone.
    osc->m_readCureDataPushButton->setText(QStringLiteral("Reading..."));
    monitor->setScopeReadButton(3);
    QCOMPARE(osc->m_readCureDataPushButton->text(), QStringLiteral("Reading..."));
    monitor->setScopeReadButton(2);
    QCOMPARE(osc->m_readCureDataPushButton->text(), QStringLiteral("Stop"));
    monitor->setScopeReadButton(1);
    QCOMPARE(osc->m_readCureDataPushButton->text(), QStringLiteral("Read"));

    // A leftover value, to show that starting a run sets the bar back to 0.
    osc->m_readProgressBar->setValue(50);
    monitor->updateScopeProgress(1);
    // isHidden() reads the widget's own flag. isVisible() would also depend on the oscilloscope
    // window being shown, which this test does not do.
    QVERIFY(!osc->m_readProgressBar->isHidden() && !osc->m_readProgressCompanion->isHidden());
    QCOMPARE(osc->m_readProgressBar->maximum(), 399);
    QCOMPARE(osc->m_readProgressBar->value(), 0);
    monitor->updateScopeProgress(3);
    monitor->updateScopeProgress(3);
    monitor->updateScopeProgress(3);
    // Three steps end on 2, so the value runs one behind the number of steps. At that pace the
    // maximum of 399 is reached on step 400.
    QCOMPARE(osc->m_readProgressBar->value(), 2);
    monitor->updateScopeProgress(2);
    QVERIFY(osc->m_readProgressBar->isHidden() && osc->m_readProgressCompanion->isHidden());

    QCheckBox *box = osc->m_cureRecordCheckBox;
    monitor->setScopeRecordBox(1);
    QCOMPARE(box->checkState(), Qt::Checked);
    QCOMPARE(box->styleSheet(), QStringLiteral("color: rgb(46,138,46);"));
    // Tried while the box is checked, and state 0 below while it is unchecked: values other than 1
    // and 2 neither clear the box nor set it.
    monitor->setScopeRecordBox(3);
    QCOMPARE(box->checkState(), Qt::Checked);
    monitor->setScopeRecordBox(2);
    QCOMPARE(box->checkState(), Qt::Unchecked);
    QCOMPARE(box->styleSheet(), QStringLiteral("color: rgb(0, 0, 51);"));
    monitor->setScopeRecordBox(0);
    QCOMPARE(box->checkState(), Qt::Unchecked);

    // The link time-out handling ends a sampling run through them.
    osc->m_readCureDataPushButton->setText(QStringLiteral("Reading..."));
    // State 2 hid the bar above; it has to be showing again for the time-out's hiding of it to be
    // noticed.
    osc->m_readProgressBar->show();
    monitor->paraTableWindow->handleLinkTimeout(2);
    QCOMPARE(osc->m_readCureDataPushButton->text(), QStringLiteral("Read"));
    QVERIFY(osc->m_readProgressBar->isHidden());
}

// QTEST_MAIN supplies main() with an application object, which the widgets need. The .moc include
// below it is required because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestScopeHub)
#include "tst_scopehub.moc"
