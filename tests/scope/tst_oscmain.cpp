// The oscilloscope window against the simulated drive (serial line and the
// fake USB bus): channel set-up, Read / Stop, Suspend / Continue, gains,
// sampling time, axis limits, a live sweep, the curve-test sends and the
// "Curve test" switch, and hiding.
#include "table/cellmarks.h"
#include "support/scopefixture.h"

#include "drivefunctions/drivefunctionplaceholders.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "table/parametercells.h"
#include "jobs/scopesamples.h"
#include "scope/osc_fftwmainwindow.h"
#include "scope/osc_main.h"
#include "scope/plot.h"

#include <qwt_scale_div.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

namespace
{

// The window title tests compare the full text, so this gap must be exactly 38 spaces between the
// base title and the status text.
const QString Blanks(38, QLatin1Char(' '));

// Reads the cell through the hub's address lookup. The result is the table's text, which can
// differ from what the simulated drive holds until a write has gone through.
QString tableText(MainWindow *hub, const QString &address)
{
    return hub->valueText(address);
}

// Puts text straight into the table's model. No write to the drive follows from it, as the exact
// write list in enterSendsOnlyAfterAChange shows, so tests that also need the register to match
// set it with rig.sim.setReg.
void setTableText(MainWindow *hub, const QString &address, const QString &text)
{
    paramcells::setRowValueText(hub->modelOf(address), hub->rowOf(address), text);
}

// Waits until the hub's write queue and command queue have nothing left.
bool queuesDrained(MainWindow *hub, int timeoutMs = 10000)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        // Both timers are checked along with the queues, because an empty queue alone does not
        // show that the last transfer has finished: a timer may still be running for it.
        if (hub->writeQueue->isEmpty() && hub->commandQueue->isEmpty()
            && !hub->singleWriteTimer->isActive() && !hub->commandTimer->isActive())
            return true;
        // qWait runs the event loop, which the hub's timers need in order to fire. A plain sleep
        // here would block them until the time-out.
        QTest::qWait(5);
    }
    // A time-out is reported as false rather than failing here, so callers wrap the call in
    // QVERIFY.
    return false;
}

// Curves are numbered from 0 and channels from 1, so the samples of channel 1 are counted with
// curve 0. The cast to int lets QCOMPARE take plain integer literals.
int curvePoints(OSC_MAIN *osc, int curve)
{
    return int(osc->m_plot->curve(curve)->dataSize());
}

} // namespace

// Each test builds its own ScopeRig, so tests can run alone or in a different order. Those that
// exchange data with the simulated drive call rig.start() first; the others work on the widgets
// and feed samples directly into the hub. A slot ending in _data supplies the rows for the test of
// the same name.
class TestOscMain : public QObject
{
    Q_OBJECT
private slots:
    void builtHidden();
    void setChannelWritesTheDrive();
    void serialSetChannelWritesNothing();
    void readStopSuspendContinue();
    void liveRampFillsASweep_data();
    void liveRampFillsASweep();
    void axisLimits_data();
    void axisLimits();
    void samplingTimeAndGain();
    void curveTypeSends_data();
    void curveTypeSends();
    void samplingTimeAndPeakSends_data();
    void samplingTimeAndPeakSends();
    void enterSendsOnlyAfterAChange();
    void emptyFieldsAndMissingRows_data();
    void emptyFieldsAndMissingRows();
    void curveTestSwitch();
    void silentDriveShowsNoSuccess();
    void replotsCoalescedAndSkippedWhileHidden();
    void escapeAndCloseHide();
};

void TestOscMain::builtHidden()
{
    ScopeRig rig(HubLink::Usb);
    OSC_MAIN *osc = rig.osc();
    QVERIFY(osc->isHidden());
    QCOMPARE(osc->windowTitle(), QStringLiteral("Oscilloscope"));
    QCOMPARE(osc->m_plot->curveCount(), 6);
    QCOMPARE(osc->gainSpinBoxes[0]->minimum(), 0.01);
    QCOMPARE(osc->gainSpinBoxes[0]->maximum(), 1000.0);
    QCOMPARE(osc->gainSpinBoxes[1]->maximum(), 100000.0);
    // The sweep length starts equal to the upper end of the default x axis, so an untouched window
    // draws 1000 points per sweep.
    QCOMPARE(rig.hub()->scopeSweepLength, 1000);
    QVERIFY(osc->m_curePanel->isHidden());
    QCOMPARE(osc->m_curePanel->size(), QSize(800, 160));
    QVERIFY(osc->m_spectrumButton->isHidden() && osc->m_canConfigButton->isHidden());
    // The trailing space belongs to the item's text, and the comparison is exact.
    QCOMPARE(osc->m_cure_WaveformChooseComboBox->itemText(0), QStringLiteral("0:Square "));
    QCOMPARE(osc->m_cure_Waveform_CycleChooseComboBox->count(), 10);
    QVERIFY(!osc->m_cureValleyLineEdit->isEnabled());
    QTest::mouseClick(osc->m_cureButton, Qt::LeftButton);
    // isHidden() is used instead of isVisible() because the oscilloscope window itself is still
    // hidden. A child of a hidden window is never visible, whereas isHidden() reports the panel's
    // own state.
    QVERIFY(osc->m_curePanelShown && !osc->m_curePanel->isHidden());
    QTest::mouseClick(osc->m_cureButton, Qt::LeftButton);
    QVERIFY(!osc->m_curePanelShown && osc->m_curePanel->isHidden());
}

void TestOscMain::setChannelWritesTheDrive()
{
    ScopeRig rig(HubLink::Usb);
    QVERIFY2(rig.start(), qPrintable(rig.errorString()));
    OSC_MAIN *osc = rig.osc();
    MainWindow *hub = rig.hub();
    // Entry 0 of the selector is empty, so the signal number is the index minus one: index 9 is
    // signal 8 and ends up as 1248=0008.
    osc->channelSignalCombos[0]->setCurrentIndex(9); // "8:position ref"
    // The empty entry writes 0000, the same value as "0:Speed" on the next channel. The registers
    // therefore cannot tell the two apart; isChannelSelected further down does.
    osc->channelSignalCombos[1]->setCurrentIndex(0); // empty: signal 0, not selected
    osc->channelSignalCombos[2]->setCurrentIndex(1); // "0:Speed"
    osc->channelSignalCombos[3]->setCurrentIndex(10); // "9:position fdb"
    // A leftover name is planted here so that the later check for an empty label proves the label
    // was cleared, not merely that it was never filled.
    osc->channelNameLabels[1]->setText("Vout1");
    QTest::mouseClick(osc->m_cureConfigOkButton, Qt::LeftButton);
    // Nothing claims success before the drive has it.
    QVERIFY(!osc->windowTitle().contains(QStringLiteral("通道内容设置成功")));
    QTRY_COMPARE_WITH_TIMEOUT(osc->windowTitle(),
        QStringLiteral("示波器") + Blanks + QStringLiteral("通道内容设置成功"), 5000);
    // The list is compared in order: four signal registers first, then 1250 and 1251. Values
    // appear as four hex digits.
    QCOMPARE(rig.writesSeen(),
        (QStringList {
            "1248=0008", "124A=0000", "124C=0000", "124E=0009", "1250=1000", "1251=1000" }));
    QCOMPARE(tableText(hub, "1248"), QStringLiteral("8"));
    QCOMPARE(tableText(hub, "124A"), QStringLiteral("0"));
    QCOMPARE(tableText(hub, "1250"), QStringLiteral("1000"));
    QCOMPARE(osc->channelNameLabels[0]->text(), QStringLiteral("8:position ref"));
    QCOMPARE(osc->channelNameLabels[1]->text(), QString());
    // isChannelSelected counts from 1, so channel 2 is the second selector with its empty entry.
    // Channel 5 counts as selected although this test never touched its selector.
    QVERIFY(!osc->isChannelSelected(2));
    QVERIFY(osc->isChannelSelected(1) && osc->isChannelSelected(5));
    // The title comes back after its second.
    QTRY_COMPARE_WITH_TIMEOUT(osc->windowTitle(), QStringLiteral("示波器"), 3000);
}

void TestOscMain::serialSetChannelWritesNothing()
{
    ScopeRig rig(HubLink::Serial);
    QVERIFY2(rig.start(), qPrintable(rig.errorString()));
    OSC_MAIN *osc = rig.osc();
    osc->channelSignalCombos[0]->setCurrentIndex(3);
    QTest::mouseClick(osc->m_cureConfigOkButton, Qt::LeftButton);
    // The wait gives a delayed send the chance to show up. Checking the request count directly
    // after the click would pass even if a timer were about to write.
    QTest::qWait(200);
    QCOMPARE(rig.sim.requestCount(), 0);
    QVERIFY(!rig.hub()->scopeSetupTimer->isActive());
    QCOMPARE(osc->windowTitle(), QStringLiteral("Oscilloscope"));
    QCOMPARE(tableText(rig.hub(), "1248"), QStringLiteral("2"));
}

void TestOscMain::readStopSuspendContinue()
{
    ScopeRig rig(HubLink::Usb);
    QVERIFY2(rig.start(), qPrintable(rig.errorString()));
    OSC_MAIN *osc = rig.osc();
    MainWindow *hub = rig.hub();
    MainWindow1 *monitor = rig.monitor();
    // The value set here becomes the interval of the hub's sampling timer in milliseconds, which
    // is checked after Read is pressed.
    osc->m_oscChannelCollectTimeSpinBox->setValue(7);
    osc->channelSignalCombos[0]->setCurrentIndex(10);

    QTest::mouseClick(osc->m_readCureDataPushButton, Qt::LeftButton);
    QCOMPARE(osc->m_readCureDataPushButton->text(), QStringLiteral("Stop"));
    QVERIFY(hub->readingScopeData);
    QVERIFY(hub->scopeTimer->isActive());
    QCOMPARE(hub->scopeTimer->interval(), 7);
    // At least four samples are needed so that "fewer than before" means something after Continue.
    QTRY_VERIFY_WITH_TIMEOUT(monitor->scopeSamples.channel(1)->size() > 3, 5000);

    // Suspend keeps sampling but stores nothing; Continue starts a new sweep.
    QTest::mouseClick(osc->m_suspendButton, Qt::LeftButton);
    QCOMPARE(osc->m_suspendButton->text(), QStringLiteral("Continue"));
    QVERIFY(monitor->scopePaused && osc->m_paused);
    const int held = monitor->scopeSamples.channel(1)->size();
    // At an interval of 7 ms this wait spans about eight timer periods, enough for the buffer to
    // grow if pausing did not hold it.
    QTest::qWait(60);
    QCOMPARE(monitor->scopeSamples.channel(1)->size(), held);
    QTest::mouseClick(osc->m_suspendButton, Qt::LeftButton);
    QCOMPARE(osc->m_suspendButton->text(), QStringLiteral("Suspend"));
    QVERIFY(!monitor->scopePaused && !osc->m_paused);
    // A size below the held one shows that the buffer was emptied on Continue; appending to the
    // old sweep could only have kept or raised it.
    QVERIFY(monitor->scopeSamples.channel(1)->size() < held);

    // Stop: idle again, the screen cleared.
    QTRY_VERIFY_WITH_TIMEOUT(monitor->scopeSamples.channel(1)->size() > 0, 5000);
    // A full sweep of 1000 samples has not been reached, so the curve is drawn by hand. Without
    // points in it, the check that Stop clears the screen would prove nothing.
    osc->drawScopeChannel(1);
    QVERIFY(curvePoints(osc, 0) > 0);
    QTest::mouseClick(osc->m_readCureDataPushButton, Qt::LeftButton);
    QCOMPARE(osc->m_readCureDataPushButton->text(), QStringLiteral("Read"));
    QVERIFY(!hub->readingScopeData);
    QVERIFY(!hub->scopeTimer->isActive());
    QCOMPARE(curvePoints(osc, 0), 0);
    QVERIFY(monitor->scopeSamples.channel(1)->isEmpty());

    // With the link abnormal, Read is refused and changes nothing.
    hub->linkFailureCount = 10;
    // A failure count of 10 is enough for the hub to treat the link as abnormal. The button must
    // keep its "Read" text, since a refused start must not look like a running one.
    QTest::mouseClick(osc->m_readCureDataPushButton, Qt::LeftButton);
    QCOMPARE(osc->m_readCureDataPushButton->text(), QStringLiteral("Read"));
    QVERIFY(!hub->scopeTimer->isActive());
    QCOMPARE(rig.seam().last()->text, QStringLiteral("The current communication is abnormal!"));
}

void TestOscMain::liveRampFillsASweep_data()
{
    QTest::addColumn<int>("link");
    // The link is stored as an int because the column is declared as one; the test converts it
    // back to HubLink.
    QTest::newRow("USB") << int(HubLink::Usb);
    QTest::newRow("serial") << int(HubLink::Serial);
}

void TestOscMain::liveRampFillsASweep()
{
    QFETCH(int, link);
    // The braces matter. With round brackets, ScopeRig rig(HubLink(link)) would be read as the
    // declaration of a function with a parameter named link, and no rig would be built.
    ScopeRig rig { HubLink(link) };
    QVERIFY2(rig.start(), qPrintable(rig.errorString()));
    OSC_MAIN *osc = rig.osc();
    MainWindow *hub = rig.hub();
    // The drive's position reference rises by one per request it serves.
    rig.sim.drive().setLiveUpdate([n = 0](drivesim::RegisterBank &r, auto) mutable {
        ++n;
        // The counter is split into a low word at 1008 and a high word at 1009. A count of 70000
        // gives 4464 in the low word and 1 in the high word, so the ramp goes on rising past
        // 65535.
        r.set(0x1008, std::uint16_t(n));
        r.set(0x1009, std::uint16_t(n >> 16));
    });
    // The drive's register, the table cell and the selector must name the same signal. They are
    // set by hand here because this test does not press the channel set-up button; index 9 of the
    // selector is signal 8.
    rig.sim.setReg(0x1248, 8);
    setTableText(hub, "1248", "8");
    osc->channelSignalCombos[0]->setCurrentIndex(9);
    osc->show();
    QTest::mouseClick(osc->m_readCureDataPushButton, Qt::LeftButton);
    // The curve must reach the default sweep length of 1000 points. The limit of 30 seconds leaves
    // room for the slower of the two links.
    QTRY_COMPARE_WITH_TIMEOUT(curvePoints(osc, 0), 1000, 30000);
    // Held as drawn (Stop would clear the screen).
    hub->scopeTimer->stop();
    // Newest first: the values fall by one from point to point.
    Curve *curve = osc->m_plot->curve(0);
    // The loop starts at 1 because each point is compared with the one before it. The ramp moves
    // by one per served request, so a lost sample, a repeated one or an extra request in between
    // would break the step.
    for (int i = 1; i < 1000; ++i) {
        QCOMPARE(curve->sample(size_t(i)).x(), double(i));
        QCOMPARE(curve->sample(size_t(i)).y(), curve->sample(size_t(i - 1)).y() - 1);
    }
    // The spectrum of that sweep: bin 0 is the sum of its samples.
    double sum = 0;
    for (int i = 0; i < 1000; ++i)
        sum += curve->sample(size_t(i)).y();
    const QVector<double> &spectrum = rig.shell()->fftWindow->spectrum();
    // The spectrum keeps half as many bins as the sweep has samples: 1000 samples give 500 bins.
    QCOMPARE(spectrum.size(), 500);
    // Bin 0 is compared with the plain sum, so the spectrum is not divided by the number of
    // samples. QCOMPARE allows a tiny relative difference between doubles, which absorbs rounding.
    QCOMPARE(spectrum[0], std::abs(sum));
    QCOMPARE(int(rig.shell()->fftWindow->m_spectrumPlot->curve(0)->dataSize()), 500);
    QCOMPARE(rig.seam().messageCount(), 0);
}

void TestOscMain::axisLimits_data()
{
    // The four numbers are x lower, x upper, y lower and y upper. An empty warning marks a range
    // that must be accepted.
    QTest::addColumn<QList<int>>("limits");
    QTest::addColumn<QString>("warning");
    QTest::newRow("x equal") << QList<int> { 500, 500, -3000, 3000 }
                             << "X轴设置范围不正确，请重新核对！";
    QTest::newRow("y equal") << QList<int> { 0, 1000, 7, 7 } << "Y轴设置范围不正确，请重新核对！";
    // Both axes are wrong in this row, and exactly one message is expected. It shows that the x
    // check comes first and ends the handling.
    QTest::newRow("both: x first")
        << QList<int> { 9, 1, 7, 7 } << "X轴设置范围不正确，请重新核对！";
    QTest::newRow("100..500") << QList<int> { 100, 500, -20, 20 } << "";
    // An upper limit of 0 passes the range check because it lies above -10, and it then becomes a
    // sweep length of 0.
    QTest::newRow("-10..0: sweeps of 0") << QList<int> { -10, 0, -20, 20 } << "";
}

void TestOscMain::axisLimits()
{
    QFETCH(QList<int>, limits);
    QFETCH(QString, warning);
    ScopeRig rig(HubLink::Usb);
    OSC_MAIN *osc = rig.osc();
    MainWindow *hub = rig.hub();
    osc->channelSignalCombos[0]->setCurrentIndex(1);
    // One sample is stored before the limits change. A refused range must keep it; an accepted one
    // must draw it and then drop it.
    hub->receive_to_read_return_data(1, 5);
    osc->m_xLowerSpinBox->setValue(limits[0]);
    osc->m_xUpperSpinBox->setValue(limits[1]);
    osc->m_yLowerSpinBox->setValue(limits[2]);
    osc->m_yUpperSpinBox->setValue(limits[3]);
    // Earlier messages are dropped so that the count below covers the click alone.
    rig.seam().clear();
    QTest::mouseClick(osc->m_SurePushButton, Qt::LeftButton);
    const QwtScaleDiv &x = osc->m_plot->axisScaleDiv(QwtPlot::xBottom);
    if (!warning.isEmpty()) {
        QCOMPARE(rig.seam().messageCount(), 1);
        QCOMPARE(rig.seam().last()->title, QStringLiteral("警告"));
        QCOMPARE(rig.seam().last()->text, warning);
        // A refusal leaves the axes, the sweep length and the stored sample as they were.
        QCOMPARE(qMakePair(x.lowerBound(), x.upperBound()), qMakePair(0.0, 1000.0));
        QCOMPARE(hub->scopeSweepLength, 1000);
        QCOMPARE(rig.monitor()->scopeSamples.channel(1)->size(), 1);
        return;
    }
    QCOMPARE(rig.seam().messageCount(), 0);
    QCOMPARE(
        qMakePair(x.lowerBound(), x.upperBound()), qMakePair(double(limits[0]), double(limits[1])));
    // The sweep length is the upper limit, not the width of the range: 100..500 gives 500 samples,
    // not 400.
    QCOMPARE(hub->scopeSweepLength, limits[1]);
    // The channels were redrawn (from the sweep so far), then the buffers cleared.
    QCOMPARE(curvePoints(osc, 0), 1);
    QVERIFY(rig.monitor()->scopeSamples.channel(1)->isEmpty());
    if (limits[1] == 500) {
        // The buffer was cleared by the click, so exactly 500 new samples are needed to end a
        // sweep. The last point then has x 499, because x counts positions in the sweep from 0 and
        // does not start at the lower limit of 100.
        for (int i = 0; i < 500; ++i)
            hub->receive_to_read_return_data(1, i);
        QCOMPARE(curvePoints(osc, 0), 500);
        QCOMPARE(osc->m_plot->curve(0)->sample(499).x(), 499.0);
    } else {
        // Every channel-1 sample ends a sweep.
        hub->receive_to_read_return_data(1, 3);
        QCOMPARE(curvePoints(osc, 0), 1);
        // With length 0 the count goes straight back to 0 after the single sample, so it does not
        // run on without end.
        QCOMPARE(hub->scopeSampleCount, 0);
    }
}

void TestOscMain::samplingTimeAndGain()
{
    ScopeRig rig(HubLink::Usb);
    OSC_MAIN *osc = rig.osc();
    MainWindow *hub = rig.hub();
    // A new sampling time takes effect as soon as the value changes: the axis title and the timer
    // interval follow without a button being pressed.
    osc->m_oscChannelCollectTimeSpinBox->setValue(5);
    QCOMPARE(osc->m_plot->axisTitle(QwtPlot::xBottom).text(), QStringLiteral("Time [5ms]"));
    QCOMPARE(hub->scopeTimer->interval(), 5);

    osc->gainSpinBoxes[0]->setValue(2.5);
    // 0.125 needs three decimals. A box with two would round it, and the comparison below would
    // fail.
    osc->gainSpinBoxes[3]->setValue(0.125);
    QTest::mouseClick(osc->m_configFactorButton, Qt::LeftButton);
    QCOMPARE(hub->scopeGain[0], 2.5);
    QCOMPARE(hub->scopeGain[3], 0.125);
    // A gain whose box was not touched keeps the neutral value 1.0.
    QCOMPARE(hub->scopeGain[1], 1.0);
    QCOMPARE(
        osc->windowTitle(), QStringLiteral("示波器") + Blanks + QStringLiteral("倍率设置成功"));

    // While paused, "Set" changes the axes and the sweep but keeps the buffers.
    osc->channelSignalCombos[0]->setCurrentIndex(1);
    hub->receive_to_read_return_data(1, 4);
    // The sample above was stored before the pause, with the gain of 2.5 already applied: 4 * 2.5
    // = 10, the value read back after "Set".
    QTest::mouseClick(osc->m_suspendButton, Qt::LeftButton);
    osc->m_xUpperSpinBox->setValue(700);
    QTest::mouseClick(osc->m_SurePushButton, Qt::LeftButton);
    QCOMPARE(hub->scopeSweepLength, 700);
    QCOMPARE(rig.monitor()->scopeSamples.channel(1)->yNewestFirst(0), 10.0);
    // The stored sample was not drawn either: while paused, "Set" leaves out the redraw as well as
    // the clearing.
    QCOMPARE(curvePoints(osc, 0), 0);
}

void TestOscMain::curveTypeSends_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("which"); // 0 waveform, 1 cycle
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("status");
    // The waveform index replaces the lowest hex digit of 1254: 1234 with index 3 becomes 1233.
    QTest::newRow("trapezoid") << "1234" << 0 << 3 << "1233" << 1;
    // The cycle goes into the second lowest hex digit as index plus one: index 6 gives 7, so 1234
    // becomes 1274. For index 9 the digit is 10, written as A, which gives 12A4.
    QTest::newRow("cycle 7") << "1234" << 1 << 6 << "1274" << 7;
    QTest::newRow("cycle 10") << "1234" << 1 << 9 << "12A4" << 7;
    // Text shorter than four digits is taken as a number, so "3" counts as 0003. Its lowest digit
    // is replaced and the result is padded to 0001.
    QTest::newRow("short text, by value") << "3" << 0 << 1 << "0001" << 1;
}

void TestOscMain::curveTypeSends()
{
    QFETCH(QString, before);
    QFETCH(int, which);
    QFETCH(int, index);
    QFETCH(QString, after);
    QFETCH(int, status);
    ScopeRig rig(HubLink::Serial);
    QVERIFY2(rig.start(), qPrintable(rig.errorString()));
    OSC_MAIN *osc = rig.osc();
    MainWindow *hub = rig.hub();
    // Just the table cell is prepared, not the drive's register, so the digits kept in the result
    // must come from the table.
    setTableText(hub, "1254", before);
    QComboBox *combo = which == 0 ? osc->m_cure_WaveformChooseComboBox
                                  : osc->m_cure_Waveform_CycleChooseComboBox;
    QPushButton *ok = which == 0 ? osc->m_cure_WaveformChooseQPushButton
                                 : osc->m_cure_Waveform_CycleChooseQPushButton;
    combo->setCurrentIndex(index);
    QTest::mouseClick(ok, Qt::LeftButton);
    // The new text is in the cell right after the click, before the write has been drained.
    QCOMPARE(tableText(hub, "1254"), after);
    QVERIFY(queuesDrained(hub));
    QCOMPARE(rig.sim.reg(0x1254), quint16(after.toUInt(nullptr, 16)));
    QCOMPARE(osc->windowTitle(), QStringLiteral("示波器") + Blanks + OSC_MAIN::statusText(status));
}

void TestOscMain::samplingTimeAndPeakSends_data()
{
    QTest::addColumn<int>("field"); // 0 sampling time, 1 peak
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("written"); // -1: refused
    // The ends of the 16-bit ranges are refused themselves: 0 and 65535 for the time, -32768 and
    // 32767 for the peak. Their inner neighbours are the first values that pass.
    QTest::newRow("time 0") << 0 << "0" << -1;
    QTest::newRow("time 65535") << 0 << "65535" << -1;
    QTest::newRow("time 1") << 0 << "1" << 1;
    QTest::newRow("time 65534") << 0 << "65534" << 65534;
    QTest::newRow("peak -32768") << 1 << "-32768" << -1;
    QTest::newRow("peak 32767") << 1 << "32767" << -1;
    // Negative peaks are written in two's complement: 65536 - 32767 = 32769, which is 0x8001.
    QTest::newRow("peak -32767") << 1 << "-32767" << 0x8001;
    QTest::newRow("peak 32766") << 1 << "32766" << 0x7FFE;
}

void TestOscMain::samplingTimeAndPeakSends()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(int, written);
    ScopeRig rig(HubLink::Usb);
    QVERIFY2(rig.start(), qPrintable(rig.errorString()));
    OSC_MAIN *osc = rig.osc();
    MainWindow *hub = rig.hub();
    const quint16 reg = field == 0 ? 0x1255 : 0x1256;
    const QString address = field == 0 ? "1255" : "1256";
    // The register starts with a value that no row writes, so a refused entry can be recognised by
    // the register still holding it.
    rig.sim.setReg(reg, 0x4444);
    QLineEdit *edit = field == 0 ? osc->m_cureSampingTimeLineEdit : osc->m_curePeakLineEdit;
    edit->clear();
    QTest::keyClicks(edit, text);
    // This proves that the field accepted all the typed characters. A refusal then comes from the
    // range check on Return and not from the validator swallowing a key.
    QCOMPARE(edit->text(), text);
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(queuesDrained(hub));
    if (written < 0) {
        QCOMPARE(rig.seam().last()->text, QStringLiteral("该数值已超过范围！"));
        QCOMPARE(rig.seam().last()->title, QStringLiteral("警告"));
        QCOMPARE(rig.sim.reg(reg), quint16(0x4444));
        QVERIFY(!osc->windowTitle().contains(QStringLiteral("成功")));
        return;
    }
    QCOMPARE(rig.sim.reg(reg), quint16(written));
    // The cell keeps the decimal text as typed, for example -32767, while the register holds 8001.
    QCOMPARE(tableText(hub, address), text);
    QCOMPARE(osc->windowTitle(),
        QStringLiteral("示波器") + Blanks + OSC_MAIN::statusText(field == 0 ? 2 : 3));
    QCOMPARE(rig.seam().messageCount(), 0);
}

void TestOscMain::enterSendsOnlyAfterAChange()
{
    ScopeRig rig(HubLink::Usb);
    QVERIFY2(rig.start(), qPrintable(rig.errorString()));
    OSC_MAIN *osc = rig.osc();
    MainWindow *hub = rig.hub();
    QTest::keyClicks(osc->m_cureSampingTimeLineEdit, "20");
    QTest::keyClick(osc->m_cureSampingTimeLineEdit, Qt::Key_Return);
    // The second Return follows without an edit in between and must not add a write. The list
    // below holds one entry, 20 written as hex 0014.
    QTest::keyClick(osc->m_cureSampingTimeLineEdit, Qt::Key_Return);
    QVERIFY(queuesDrained(hub));
    QCOMPARE(rig.writesSeen(), (QStringList { "1255=0014" }));

    // The waveform selector: Enter after a change sends, a second Enter not.
    setTableText(hub, "1254", "0011");
    osc->m_cure_WaveformChooseComboBox->setCurrentIndex(2);
    QTest::keyClick(osc->m_cure_WaveformChooseComboBox, Qt::Key_Return);
    QTest::keyClick(osc->m_cure_WaveformChooseComboBox, Qt::Key_Return);
    QVERIFY(queuesDrained(hub));
    // writesSeen collects over the whole test, so the earlier write is still in the list. Index 2
    // changed the last digit of 0011 to give 0012.
    QCOMPARE(rig.writesSeen(), (QStringList { "1255=0014", "1254=0012" }));
    // The "Ok" button sends every time.
    QTest::mouseClick(osc->m_cure_WaveformChooseQPushButton, Qt::LeftButton);
    QVERIFY(queuesDrained(hub));
    QCOMPARE(rig.writesSeen().size(), 3);

    // The peak's validator follows its first character.
    osc->m_curePeakLineEdit->clear();
    QTest::keyClicks(osc->m_curePeakLineEdit, "-123456");
    // A minus sign leaves room for five digits, so the sixth is dropped. In the next case the
    // minus sign comes after a digit and is itself rejected.
    QCOMPARE(osc->m_curePeakLineEdit->text(), QStringLiteral("-12345"));
    osc->m_curePeakLineEdit->clear();
    QTest::keyClicks(osc->m_curePeakLineEdit, "12-3");
    QCOMPARE(osc->m_curePeakLineEdit->text(), QStringLiteral("123"));
}

void TestOscMain::emptyFieldsAndMissingRows_data()
{
    QTest::addColumn<int>("send"); // 0 waveform, 1 cycle, 2 sampling time, 3 peak
    QTest::addColumn<QString>("removed"); // the table row taken away, or ""
    QTest::addColumn<QString>("message");
    const QString empty = QStringLiteral("当前内容为空，不能发送！");
    QTest::newRow("empty sampling time") << 2 << "" << empty;
    QTest::newRow("empty peak") << 3 << "" << empty;
    QTest::newRow("no 1254: waveform")
        << 0 << "1254"
        << "Parameter 1254 is not in the parameter table; nothing was sent to the drive.";
    QTest::newRow("no 1254: cycle")
        << 1 << "1254"
        << "Parameter 1254 is not in the parameter table; nothing was sent to the drive.";
    QTest::newRow("no 1255")
        << 2 << "1255"
        << "Parameter 1255 is not in the parameter table; nothing was sent to the drive.";
    QTest::newRow("no 1256")
        << 3 << "1256"
        << "Parameter 1256 is not in the parameter table; nothing was sent to the drive.";
}

void TestOscMain::emptyFieldsAndMissingRows()
{
    QFETCH(int, send);
    QFETCH(QString, removed);
    ScopeRig rig(HubLink::Usb);
    QVERIFY2(rig.start(), qPrintable(rig.errorString()));
    OSC_MAIN *osc = rig.osc();
    MainWindow *hub = rig.hub();
    if (!removed.isEmpty()) {
        // An address is found through two maps, model and row, so it is taken out of both to make
        // the parameter unknown.
        hub->addrToModel.remove(removed);
        hub->addrToRow.remove(removed);
        // The fields are filled here so that the check for empty input cannot answer first and
        // hide the message about the missing row.
        osc->m_cureSampingTimeLineEdit->setText("30");
        osc->m_curePeakLineEdit->setText("30");
    } else {
        osc->m_cureSampingTimeLineEdit->clear();
        osc->m_curePeakLineEdit->clear();
    }
    rig.seam().clear();
    // The handlers are called directly, so the outcome does not depend on the rule that Return
    // sends after a change.
    switch (send) {
    case 0:
        osc->m_cure_WaveformChooseQPushButtonClicked();
        break;
    case 1:
        osc->m_cure_Waveform_CycleChooseQPushButtonClicked();
        break;
    case 2:
        osc->m_cureSampingTimeLineEditReturnPressed();
        break;
    default:
        osc->m_curePeakLineEditReturnPressed();
        break;
    }
    QCOMPARE(rig.seam().messageCount(), 1);
    QTEST(rig.seam().last()->text, "message");
    // This is checked without running the event loop first, so a write queued by the handler would
    // still be there.
    QVERIFY(hub->writeQueue->isEmpty());
    QCOMPARE(osc->windowTitle(), QStringLiteral("Oscilloscope"));
}

void TestOscMain::curveTestSwitch()
{
    ScopeRig rig(HubLink::Usb);
    QVERIFY2(rig.start(), qPrintable(rig.errorString()));
    OSC_MAIN *osc = rig.osc();
    MainWindow *hub = rig.hub();
    DixDoxConfigDialog *dido = rig.monitor()->dixDoxConfigDialog;
    QCheckBox *diDoBox = dido->commandBoxes.value(15);
    // value() gives a null pointer when there is no such box, so this check has to come before the
    // pointer is used.
    QVERIFY(diDoBox);
    // The table and the drive start from the same word with other bits set. Switching on must add
    // bit 15 and keep the rest: 0003 becomes 8003, and switching off must bring back 0003.
    setTableText(hub, "100C", "0003");
    rig.sim.setReg(0x100C, 0x0003);
    QTest::mouseClick(osc->m_cureRecordCheckBox, Qt::LeftButton);
    QVERIFY(osc->m_cureRecordCheckBox->isChecked());
    // The box in the other dialog follows at once, before the write has reached the drive.
    QVERIFY(diDoBox->isChecked());
    QCOMPARE(diDoBox->styleSheet(), QStringLiteral("color: rgb(46,138,46);"));
    QVERIFY(queuesDrained(hub));
    QCOMPARE(rig.sim.reg(0x100C), quint16(0x8003));
    QCOMPARE(tableText(hub, "100C"), QStringLiteral("8003"));
    QCOMPARE(
        osc->windowTitle(), QStringLiteral("示波器") + Blanks + QStringLiteral("曲线测试打开成功"));

    QTest::mouseClick(osc->m_cureRecordCheckBox, Qt::LeftButton);
    QVERIFY(queuesDrained(hub));
    QCOMPARE(rig.sim.reg(0x100C), quint16(0x0003));
    QVERIFY(!diDoBox->isChecked());
    QCOMPARE(osc->m_cureRecordCheckBox->styleSheet(), QStringLiteral("color: rgb(0, 0, 51);"));
    QCOMPARE(
        osc->windowTitle(), QStringLiteral("示波器") + Blanks + QStringLiteral("曲线测试已取消"));

    // Link abnormal: the box goes back and nothing is sent.
    hub->linkFailureCount = 10;
    // The requests of the two earlier clicks are forgotten, so a count of 0 speaks for this click
    // alone.
    rig.sim.clearRequests();
    QTest::mouseClick(osc->m_cureRecordCheckBox, Qt::LeftButton);
    QVERIFY(!osc->m_cureRecordCheckBox->isChecked());
    QVERIFY(queuesDrained(hub));
    QCOMPARE(rig.sim.requestCount(), 0);
}

void TestOscMain::silentDriveShowsNoSuccess()
{
    ScopeRig rig(HubLink::Serial);
    QVERIFY2(rig.start(), qPrintable(rig.errorString()));
    OSC_MAIN *osc = rig.osc();
    MainWindow *hub = rig.hub();
    // This is the last known value, which the field has to return to after the failed write.
    setTableText(hub, "1255", "10");
    osc->m_cureSampingTimeLineEdit->setText("10");
    // The drive is silenced before the new value is sent, so the write gets no reply.
    rig.sim.setSilent(true);
    osc->m_cureSampingTimeLineEdit->setText("300");
    QTest::keyClick(osc->m_cureSampingTimeLineEdit, Qt::Key_Return);
    // The cell shows the value while it is on its way.
    QCOMPARE(tableText(hub, "1255"), QStringLiteral("300"));
    // The queues must drain even though no answer comes. A write that stayed queued after its
    // time-out would make this fail.
    QVERIFY(queuesDrained(hub));
    QCOMPARE(osc->windowTitle(), QStringLiteral("Oscilloscope"));
    // Not confirmed: the field back to the last known value, the cell with
    // no value until the register is read back, one link error.
    QVERIFY(cellmarks::isValueUnknown(hub->valueItem("1255")));
    QCOMPARE(osc->m_cureSampingTimeLineEdit->text(), QStringLiteral("10"));
    QCOMPARE(rig.seam().messageCount(), 1);
    QCOMPARE(rig.seam().last()->text, QStringLiteral("Communication timeout!  "));

    // The curve test box: no success text either.
    setTableText(hub, "100C", "0000");
    QTest::mouseClick(osc->m_cureRecordCheckBox, Qt::LeftButton);
    // The drive is still silent, so the time-outs have to run out again; this wait is given twice
    // the usual limit.
    QVERIFY(queuesDrained(hub, 20000));
    QCOMPARE(osc->windowTitle(), QStringLiteral("Oscilloscope"));
}

void TestOscMain::replotsCoalescedAndSkippedWhileHidden()
{
    ScopeRig rig(HubLink::Usb);
    OSC_MAIN *osc = rig.osc();
    MainWindow *hub = rig.hub();
    osc->channelSignalCombos[0]->setCurrentIndex(1);
    // With a length of 2, every second sample ends a sweep, so the six samples below make three
    // sweeps.
    hub->scopeSweepLength = 2;
    // Hidden: sweeps end and the spectrum follows, but nothing is replotted.
    for (int i = 0; i < 6; ++i)
        hub->receive_to_read_return_data(1, 1000);
    // The replot timer must have run out before the counter is read, or a replot still pending
    // would be missed.
    QTRY_VERIFY(!osc->m_replotTimer->isActive());
    QCOMPARE(osc->replotsDone(), 0);
    // The last sweep holds two samples of 1000 at gain 1, so bin 0 is their sum, 2000.
    QCOMPARE(rig.shell()->fftWindow->spectrum().value(0), 2000.0);
    // Shown: the one replot it owes.
    rig.shell()->showSubWindow(1, osc);
    // The owed replot is done as part of showing the window; no wait is needed before reading the
    // counter.
    QCOMPARE(osc->replotsDone(), 1);
    // Several requests in one turn of the event loop make one replot.
    osc->replotScope();
    osc->replotScope();
    osc->redrawScopeChannels();
    QTRY_VERIFY(!osc->m_replotTimer->isActive());
    // Three requests raise the counter from 1 to 2, whether they come from replotScope or from
    // redrawScopeChannels.
    QCOMPARE(osc->replotsDone(), 2);
}

void TestOscMain::escapeAndCloseHide()
{
    ScopeRig rig(HubLink::Usb);
    OSC_MAIN *osc = rig.osc();
    rig.shell()->showSubWindow(1, osc);
    QVERIFY(osc->isVisible());
    QTest::keyClick(osc, Qt::Key_Escape);
    QVERIFY(osc->isHidden());
    // The window sits inside an MDI frame. The frame has to be hidden too, or an empty frame would
    // stay on the screen.
    auto *frame = qobject_cast<QMdiSubWindow *>(osc->parentWidget());
    QVERIFY(frame && frame->isHidden());
    rig.shell()->showSubWindow(1, osc);
    QVERIFY(osc->isVisible());
    // close() returns false because the window turns the close event down and hides instead. The
    // object lives on and can be shown again.
    QVERIFY(!osc->close());
    QVERIFY(osc->isHidden());
}

QTEST_MAIN(TestOscMain)
#include "tst_oscmain.moc"
