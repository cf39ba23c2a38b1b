// The frequency view: the 1000-point transform of channel 1 (newest samples
// first, zero-padded when the sweep is shorter), its axis checks, clearing,
// and the window's place in the shell.
#include "app/shellfixture.h"

#include "monitor/mainwindow1.h"
#include "jobs/scopesamples.h"
#include "scope/osc_fftwmainwindow.h"
#include "scope/plot.h"
#include "support/recordingseam.h"

#include <qwt_scale_div.h>

#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <cmath>

namespace
{

// Samples are appended with index 0 first, so the highest index is the newest. The transform reads
// them newest first and so sees a test signal reversed in time, which leaves the magnitudes
// unchanged.
ScopeChannel channelOf(const std::function<double(int)> &signal, int count)
{
    ScopeChannel channel;
    for (int i = 0; i < count; ++i)
        channel.append(i, signal(i));
    return channel;
}

// Largest magnitude outside one bin.
double largestOutside(const QVector<double> &amplitudes, int bin)
{
    // Magnitudes are never negative, so starting from 0 cannot hide a peak.
    double largest = 0;
    for (int k = 0; k < amplitudes.size(); ++k)
        if (k != bin)
            largest = std::max(largest, amplitudes[k]);
    return largest;
}

} // namespace

// Qt Test runs the private slots in order of declaration and feeds each one from the slot of the
// same name ending in _data, if there is one. Each test builds its own window or shell, so no
// state passes between them.
class TestFrequencyView : public QObject
{
    Q_OBJECT
private slots:
    void transformOfKnownSignals_data();
    void transformOfKnownSignals();
    void shortAndEmptySweeps();
    void axisChecks_data();
    void axisChecks();
    void clearAndClose();
    void readsTheMonitorsChannelOne();
};

void TestFrequencyView::transformOfKnownSignals_data()
{
    QTest::addColumn<int>("kind"); // 0 constant, 1 sine
    QTest::addColumn<double>("value"); // constant or amplitude
    QTest::addColumn<int>("bin");
    QTest::addColumn<double>("expected");
    // A constant adds up in bin 0 as 1000 times its value: 2.5 gives 2500. The -3 row gives +3000
    // because the view holds magnitudes, not signed sums.
    QTest::newRow("constant 2.5") << 0 << 2.5 << 0 << 2500.0;
    QTest::newRow("constant -3") << 0 << -3.0 << 0 << 3000.0;
    // A sine's energy is split between bin k and its mirror 1000 - k, so each gets amplitude *
    // 1000 / 2: 100 gives 50000.
    QTest::newRow("sine 1 period") << 1 << 100.0 << 1 << 50000.0;
    QTest::newRow("sine 50 periods") << 1 << 7.0 << 50 << 3500.0;
    // Bin 499 is the last of the 500 kept, so this row covers the upper edge.
    QTest::newRow("sine 499 periods") << 1 << 1.0 << 499 << 500.0;
}

void TestFrequencyView::transformOfKnownSignals()
{
    QFETCH(int, kind);
    QFETCH(double, value);
    QFETCH(int, bin);
    QFETCH(double, expected);
    // Each sine fits a whole number of periods into the 1000 samples. A fractional count would
    // leak into neighbouring bins and break the check on the other bins below.
    const ScopeChannel channel = channelOf(
        [&](int i) { return kind == 0 ? value : value * std::sin(2 * M_PI * bin * i / 1000.0); },
        1000);
    OSC_FFTWMainWindow window;
    window.updateSpectrumFrom(channel);
    const QVector<double> &amplitudes = window.spectrum();
    QCOMPARE(amplitudes.size(), 500);
    // The tolerance scales with the expected peak: for 2500 it is 0.0025.
    QVERIFY2(std::abs(amplitudes[bin] - expected) < 1e-6 * expected,
        qPrintable(QString::number(amplitudes[bin])));
    QVERIFY(largestOutside(amplitudes, bin) < 1e-6 * expected);

    // Curve 0 draws bin k at x = k.
    Curve *curve = window.m_spectrumPlot->curve(0);
    QCOMPARE(int(curve->dataSize()), 500);
    QCOMPARE(curve->sample(bin), QPointF(bin, amplitudes[bin]));
}

void TestFrequencyView::shortAndEmptySweeps()
{
    OSC_FFTWMainWindow window;
    // Ten samples of 4, zero-padded: every bin of the short pulse, bin 0 the sum.
    window.updateSpectrumFrom(channelOf([](int) { return 4.0; }, 10));
    QCOMPARE(window.spectrum().size(), 500);
    QCOMPARE(window.spectrum()[0], 40.0);
    // Ten samples turn only slightly against each other in bin 1, so their sum is about 39.99,
    // just below the 40 of bin 0.
    QVERIFY(window.spectrum()[1] > 30 && window.spectrum()[1] < 40);
    Curve *curve = window.m_spectrumPlot->curve(0);
    QCOMPARE(int(curve->dataSize()), 500);

    // No samples: the plot keeps what it showed.
    window.updateSpectrumFrom(ScopeChannel());
    QCOMPARE(int(curve->dataSize()), 500);
    QCOMPARE(curve->sample(0).y(), 40.0);

    // More than 1000: the newest 1000 count (here all of value 1).
    window.updateSpectrumFrom(channelOf([](int i) { return i < 500 ? 9.0 : 1.0; }, 1500));
    // Samples 500 to 1499 are all 1 and sum to 1000. Taking the oldest 1000 instead would give 500
    // * 9 + 500 = 5000.
    QCOMPARE(window.spectrum()[0], 1000.0);
}

void TestFrequencyView::axisChecks_data()
{
    QTest::addColumn<QList<int>>("limits"); // x lower, x upper, y lower, y upper
    // An empty warning marks limits that must be accepted.
    QTest::addColumn<QString>("warning");
    QTest::newRow("x equal") << QList<int> { 1000, 1000, -3000, 3000 } << "X Axis Error";
    QTest::newRow("x reversed") << QList<int> { 10, 5, -3000, 3000 } << "X Axis Error";
    QTest::newRow("y reversed") << QList<int> { 0, 1000, 5, 4 } << "Y Axis Error";
    // With both axes wrong only the x warning is expected, so x has to be checked before y.
    QTest::newRow("both wrong") << QList<int> { 7, 7, 5, 4 } << "X Axis Error";
    QTest::newRow("good") << QList<int> { 100, 600, -50, 50 } << "";
}

void TestFrequencyView::axisChecks()
{
    QFETCH(QList<int>, limits);
    QFETCH(QString, warning);
    RecordingSeam seam;
    OSC_FFTWMainWindow window;
    window.m_xLowerSpinBox->setValue(limits[0]);
    window.m_xUpperSpinBox->setValue(limits[1]);
    window.m_yLowerSpinBox->setValue(limits[2]);
    window.m_yUpperSpinBox->setValue(limits[3]);
    QTest::mouseClick(window.m_SurePushButton, Qt::LeftButton);
    // The scales are read after the click, because that is what applies or refuses the limits.
    const QwtScaleDiv &x = window.m_spectrumPlot->axisScaleDiv(QwtPlot::xBottom);
    const QwtScaleDiv &y = window.m_spectrumPlot->axisScaleDiv(QwtPlot::yLeft);
    if (warning.isEmpty()) {
        QCOMPARE(seam.messageCount(), 0);
        QCOMPARE(qMakePair(x.lowerBound(), x.upperBound()), qMakePair(100.0, 600.0));
        QCOMPARE(qMakePair(y.lowerBound(), y.upperBound()), qMakePair(-50.0, 50.0));
        return;
    }
    QCOMPARE(seam.messageCount(), 1);
    QCOMPARE(int(seam.last()->kind), int(RecordingSeam::Kind::Warning));
    QCOMPARE(seam.last()->title, QStringLiteral("Warning"));
    QCOMPARE(seam.last()->text, warning);
    // Refused limits leave the axes at their starting ranges.
    QCOMPARE(qMakePair(x.lowerBound(), x.upperBound()), qMakePair(0.0, 1000.0));
    QCOMPARE(qMakePair(y.lowerBound(), y.upperBound()), qMakePair(-3000.0, 3000.0));
}

void TestFrequencyView::clearAndClose()
{
    OSC_FFTWMainWindow window;
    QCOMPARE(window.windowTitle(), QStringLiteral("频谱分析"));
    QCOMPARE(window.size(), QSize(743, 562));
    QVERIFY(window.isHidden());
    window.updateSpectrumFrom(channelOf([](int) { return 1.0; }, 1000));
    QTest::mouseClick(window.m_clearScreenButton, Qt::LeftButton);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(int(window.m_spectrumPlot->curve(i)->dataSize()), 0);
    // The next sweep draws again.
    window.updateSpectrumFrom(channelOf([](int) { return 1.0; }, 1000));
    QCOMPARE(int(window.m_spectrumPlot->curve(0)->dataSize()), 500);
}

void TestFrequencyView::readsTheMonitorsChannelOne()
{
    StartedShell s;
    // Stopped so that its timeout cannot come in while the test runs.
    s->linkChoiceTimer->stop();
    OSC_FFTWMainWindow *window = s->fftWindow;
    QVERIFY(window && window->isHidden());
    QCOMPARE(window->m_mainMainWindow, s.shell.get());
    ScopeChannel *one = s->mainWindow1->scopeSamples.channel(1);
    for (int i = 0; i < 1000; ++i)
        one->append(i, 2.0);
    // Hidden, the amplitudes are still computed.
    window->updateSpectrum(1);
    // value(0) returns 0 for an empty spectrum, so a missing transform fails the comparison
    // instead of reading out of range.
    QCOMPARE(window->spectrum().value(0), 2000.0);
    // A call for channel 2 must leave the result of channel 1 standing.
    window->updateSpectrum(2);
    QCOMPARE(window->spectrum().value(0), 2000.0);

    // Shown as sub-window 10; closing hides it and its frame.
    s->showSubWindow(1, window);
    QVERIFY(window->isVisible());
    // close() returns false when the window refuses the close event, yet the window must end up
    // hidden.
    QVERIFY(!window->close());
    QVERIFY(window->isHidden());
    // The cast gives null if the parent is not an MDI frame, and the next check tests that before
    // using it.
    QMdiSubWindow *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget());
    QVERIFY(frame && frame->isHidden());
}

// The class is declared in a .cpp file, so its moc output has to be included here for the slots to
// be found.
QTEST_MAIN(TestFrequencyView)
#include "tst_frequencyview.moc"
