// Paint time of one analog-gauge repaint, and the CPU time the monitor spends
// on 100 poll cycles against the simulated drive. Figures are printed only.
//
//     build/bench_gauges [repaints per gauge, default 400]

#include "summary.h"

#include "monitor/qmeter.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "support/hubfixture.h"
#include "support/recordingseam.h"
#include "monitor/form.h"
#include "monitor/knobbox.h"
#include "monitor/wheelbox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QVBoxLayout>

#include <qwt_knob.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include <sys/resource.h>
#include <time.h>

namespace
{

double threadCpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double processCpuMs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

const char *typeName(int type)
{
    static const char *names[] = { "voltage", "current", "speed", "position" };
    return names[type];
}

// One gauge in a slot of the dashboard's size, repainted into an image with a
// new value each time.
void benchGaugeRepaints(int repaints)
{
    std::printf("gauge repaint into a QImage (%d repaints per gauge)\n", repaints);
    std::printf("  %-9s %9s %9s %11s %11s\n", "type", "width", "height", "min us", "median us");
    for (int type = 0; type < 4; ++type) {
        QWidget slot;
        slot.resize(type == 3 ? 260 : 207, 191);
        auto *layout = new QVBoxLayout(&slot);
        auto *meter = new QMeter(&slot, type);
        layout->addWidget(meter);
        layout->activate();
        QImage image(meter->size(), QImage::Format_ARGB32_Premultiplied);
        // Let the title settle its font first, as it does on screen.
        for (int i = 0; i < 20; ++i)
            meter->render(&image);

        std::vector<double> times;
        times.reserve(size_t(repaints));
        QElapsedTimer clock;
        for (int i = 0; i < repaints; ++i) {
            meter->setValue(meter->maxValue() * (i % 100) / 100.0);
            clock.start();
            meter->render(&image);
            times.push_back(clock.nsecsElapsed() / 1e3);
        }
        std::sort(times.begin(), times.end());
        std::printf("  %-9s %9d %9d %11.1f %11.1f\n", typeName(type), meter->width(),
            meter->height(), times.front(), times[times.size() / 2]);
        if (type == 2) {
            char ours[64];
            std::snprintf(ours, sizeof ours, "%.2f ms", times[times.size() / 2] / 1000.0);
            summaryLine("one gauge repaint (speed gauge)", ours);
        }
    }
}

struct CpuFigures {
    double guiThreadMs;
    double processMs;
    double wallMs;
};

template<typename Tick> CpuFigures measureCycles(int cycles, Tick tick)
{
    const double thread0 = threadCpuMs();
    const double process0 = processCpuMs();
    QElapsedTimer wall;
    wall.start();
    for (int i = 0; i < cycles; ++i) {
        tick(i);
        // Let the repaints that the cycle scheduled happen, as the event loop
        // would between two ticks.
        QCoreApplication::processEvents();
    }
    return { threadCpuMs() - thread0, processCpuMs() - process0, double(wall.elapsed()) };
}

void printFigures(const char *what, int cycles, const CpuFigures &f)
{
    std::printf("  %-34s GUI thread %8.1f ms (%6.2f ms/cycle)  process %8.1f ms  wall %8.1f ms\n",
        what, f.guiThreadMs, f.guiThreadMs / cycles, f.processMs, f.wallMs);
}

bool benchPollCycles(int cycles)
{
    RecordingSeam seam; // boxes are recorded, never shown
    HubFixture fixture;
    if (!fixture.start()) {
        std::printf("poll cycles: %s\n", qPrintable(fixture.errorString()));
        return false;
    }
    MainWindow1 *monitor = fixture.monitor();
    MainWindow *hub = fixture.hub();
    // Only the polling: the first-connect table read is a job of its own.
    monitor->tableReadRequest = 0;
    monitor->resize(1100, 780);
    monitor->show();
    QCoreApplication::processEvents();

    std::printf("monitor over %d poll cycles against drivesim (serial, 115200 Bd)\n", cycles);
    const CpuFigures polled = measureCycles(cycles, [&](int) { pollTick(hub); });
    printFigures("poll only", cycles, polled);

    // The same cycles with every gauge, dial and column of the dashboard given
    // a new value, as the monitor decoder does with the polled values.
    const CpuFigures fed = measureCycles(cycles, [&](int i) {
        pollTick(hub);
        const double f = (i % 50) / 50.0;
        for (QMeter *meter : monitor->meters)
            if (meter)
                meter->setValue(meter->maxValue() * f);
        if (monitor->electricAngleKnob)
            monitor->electricAngleKnob->setKnobValue(360 * f);
        if (monitor->mechanicalAngleKnob)
            monitor->mechanicalAngleKnob->setKnobValue(360 * (1 - f));
        if (monitor->cpuTemperatureWheel)
            monitor->cpuTemperatureWheel->recSignal1(20 + 60 * f);
        if (monitor->driveTemperatureWheel)
            monitor->driveTemperatureWheel->recSignal1(20 + 80 * f);
    });
    printFigures("poll + dashboard fed each cycle", cycles, fed);
    char ours[64];
    std::snprintf(ours, sizeof ours, "%.0f ms CPU", fed.guiThreadMs);
    summaryLine("monitor, 100 poll cycles with the dashboard fed", ours);
    // A poll that got no reply counts here; 0 means every cycle was answered.
    std::printf("  failed polls in a row at the end: %d\n", int(hub->linkFailureCount));
    std::printf("  (GUI thread: the monitor's own work; process: also the drive's thread)\n");
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The monitor's parameter table is looked up under the working directory.
    QDir::setCurrent(QStringLiteral(SERVO_BUILD_DIR));

    const int repaints = argc > 1 ? std::max(1, std::atoi(argv[1])) : 400;
    benchGaugeRepaints(repaints);
    std::printf("\n");
    return benchPollCycles(100) ? 0 : 1;
}
