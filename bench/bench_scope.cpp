// Figures of the oscilloscope's drawing road, printed only:
//  - the 1000-point spectrum of one sweep (transform and 500 magnitudes);
//  - a replot of four 10,000-point curves on an offscreen scope plot;
//  - the intake of one 10,000-sample sweep of four channels into the
//    monitor's scope buffers (the hub's sample store, the sweep's hand-off to
//    the oscilloscope included);
//  - the oscilloscope's redraw of four 10,000-sample channels (curves given
//    the sweep, replot and paint), offscreen.
//
//     build/bench_scope [rounds, default 200]

#include "summary.h"

#include "app/shellfixture.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "scope/osc_fftwmainwindow.h"
#include "scope/osc_main.h"

#include <QComboBox>

#include "jobs/scopesamples.h"
#include "scope/plot.h"
#include "scope/scopeseries.h"
#include "scope/fouriermagnitudes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace
{

// Takes its own copy, so sorting leaves the caller's order alone. An even count gives the upper of
// the two middle values: ten figures yield index 5, the sixth smallest. An empty list gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Sample i sits at x = i, and the count spans the given number of periods. A whole number of
// periods therefore puts the sine in a single spectrum bin: 37 periods over 1000 samples land in
// bin 37.
ScopeChannel sineChannel(int count, double periods, double amplitude)
{
    ScopeChannel channel;
    channel.reserve(count);
    for (int i = 0; i < count; ++i)
        channel.append(i, amplitude * std::sin(2 * M_PI * periods * i / count));
    return channel;
}

// Planning is timed apart from the rounds, since the one transform object serves them all and its
// plan is paid for once.
void benchSpectrum(int rounds)
{
    QElapsedTimer planning;
    planning.start();
    FourierMagnitudes transform(1000);
    transform.isValid(); // makes the plan
    const double planMs = planning.nsecsElapsed() / 1e6;
    const ScopeChannel channel = sineChannel(1000, 37, 1500);
    std::vector<double> us;
    double sink = 0;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        // Fetching the samples in order lies inside the timed span, so the figure covers it as
        // well as the transform.
        const QVector<double> m
            = transform.magnitudesNewestFirst(channel.yOldestFirst().constData(), channel.size());
        us.push_back(t.nsecsElapsed() / 1e3);
        // Summing one bin puts every round's result to use. The printed mean is also a check, as
        // bin 37 is where the input's 37 periods belong.
        sink += m.value(37);
    }
    std::printf("spectrum of one 1000-sample sweep (%d rounds)\n", rounds);
    std::printf("  plan made once (FFTW_MEASURE): %.1f ms\n", planMs);
    std::printf("  transform + 500 magnitudes: median %.1f us, min %.1f us (bin 37 = %.0f)\n",
        median(us), *std::min_element(us.begin(), us.end()), sink / rounds);
    char ours[64];
    std::snprintf(ours, sizeof ours, "%.3f ms", median(us) / 1e3);
    summaryLine("spectrum of a 1000-sample sweep (median)", ours, "expected < 1 ms");
}

// Needs at least one round, because the minimum is read straight from the list of times.
void benchReplot(int rounds)
{
    Plot plot(nullptr, Plot::ScopeKind);
    plot.applySettings(Settings());
    plot.setAxisScale(QwtPlot::xBottom, 0, 10000);
    plot.resize(800, 460);
    plot.show();
    QApplication::processEvents();
    std::vector<ScopeChannel> channels;
    // The curves get 3, 4, 5 and 6 periods with amplitudes 2500, 2100, 1700 and 1300, so they
    // cross without covering one another.
    for (int c = 0; c < 4; ++c)
        channels.push_back(sineChannel(10000, 3 + c, 2500 - 400 * c));
    // Qwt's setData takes ownership of the series, so nothing here deletes it.
    for (int c = 0; c < 4; ++c)
        plot.curve(c)->setData(new SharedSeriesData(
            channels[c].xValues(), channels[c].yOldestFirst(), SharedSeriesData::YOrder::Reversed));
    std::vector<double> ms;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        plot.replot();
        // repaint() paints before it returns, where update() would wait for the event loop and
        // leave the drawing outside the timed span.
        plot.canvas()->repaint();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    const double m = median(ms);
    std::printf("replot of four 10,000-point curves, 800 x 460 offscreen (%d rounds)\n", rounds);
    std::printf("  median %.2f ms, min %.2f ms: %.0f frames/s\n", m,
        *std::min_element(ms.begin(), ms.end()), 1000.0 / m);
    char ours[64];
    std::snprintf(ours, sizeof ours, "%.0f frames/s", 1000.0 / m);
    summaryLine("scope replot, 4 x 10,000 points (offscreen)", ours, "expected >= 30 frames/s");
}

void benchSweepIntake(int sweeps)
{
    StartedShell s;
    s->linkChoiceTimer->stop();
    MainWindow *hub = s->mainWindow1->paraTableWindow;
    for (int i = 0; i < 4; ++i)
        s->oscWindow->channelSignalCombos[i]->setCurrentIndex(1 + i);
    // Must equal the sample count of the inner loop below, so that each timed round is one whole
    // sweep.
    hub->scopeSweepLength = 10000;
    hub->clearScopeBuffers();
    std::vector<double> ms;
    for (int sweep = 0; sweep < sweeps; ++sweep) {
        QElapsedTimer t;
        t.start();
        // Samples arrive interleaved, all four channels for one index before the next index. The
        // values differ by channel: index 100 gives 100, 200, 300 and 400.
        for (int i = 0; i < 10000; ++i)
            for (int channel = 1; channel <= 4; ++channel)
                hub->receive_to_read_return_data(channel, i * channel);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    const double m = median(ms);
    std::printf("intake of one 10,000-sample sweep of four channels (%d sweeps)\n", sweeps);
    // A sweep is 4 x 10,000 = 40,000 samples, so a median of 2 ms prints as 50 ns per sample.
    std::printf("  median %.2f ms per sweep, %.0f ns per sample\n", m, m * 1e6 / 40000);
    char ours[64];
    std::snprintf(ours, sizeof ours, "%.2f ms", m);
    summaryLine("scope intake, one 4 x 10,000-sample sweep", ours, "");
}

// Fills the monitor's sample store directly instead of through the hub, so the intake has no part
// in this figure.
void benchRedraw(int rounds)
{
    StartedShell s;
    s->linkChoiceTimer->stop();
    OSC_MAIN *osc = s->oscWindow;
    MainWindow1 *monitor = s->mainWindow1;
    for (int c = 1; c <= 4; ++c) {
        osc->channelSignalCombos[c - 1]->setCurrentIndex(c);
        ScopeChannel *channel = monitor->scopeSamples.channel(c);
        channel->reserve(10000);
        for (int i = 0; i < 10000; ++i)
            channel->append(i, (2500 - 400 * c) * std::sin(2 * M_PI * (3 + c) * i / 10000.0));
    }
    osc->m_plot->setAxisScale(QwtPlot::xBottom, 0, 10000);
    s->showSubWindow(1, osc);
    // Handles the events of showing the window before the clock starts, so the first round does
    // not pay for them.
    QApplication::processEvents();
    std::vector<double> ms;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        // The curves must have their data before the replot, which draws what they hold at that
        // moment.
        for (int c = 1; c <= 4; ++c)
            osc->drawScopeChannel(c);
        osc->m_plot->replot();
        osc->m_plot->canvas()->repaint();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    const double m = median(ms);
    std::printf("oscilloscope redraw of four 10,000-sample channels, offscreen (%d rounds;\n"
                "  channel 1's spectrum included)\n",
        rounds);
    std::printf("  median %.2f ms, min %.2f ms: %.0f frames/s\n", m,
        *std::min_element(ms.begin(), ms.end()), 1000.0 / m);
    char ours[64];
    std::snprintf(ours, sizeof ours, "%.0f frames/s", 1000.0 / m);
    summaryLine("oscilloscope redraw, 4 x 10,000 samples", ours, "expected >= 30 frames/s");
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Text that is not a number reads as 0 and is raised to 1. The default 200 gives 50 replots,
    // 10 sweeps and 50 redraws; the lower bounds below keep enough rounds for a median when the
    // argument is small.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 200;
    benchSpectrum(rounds);
    std::printf("\n");
    benchReplot(std::max(10, rounds / 4));
    std::printf("\n");
    benchSweepIntake(std::max(5, rounds / 20));
    std::printf("\n");
    benchRedraw(std::max(10, rounds / 4));
    return 0;
}
