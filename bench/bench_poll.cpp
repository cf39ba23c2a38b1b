// The GUI thread while the program's own poll runs (the hub inside a shown
// monitor window, its poll timer at 100 ms, every good block decoded into
// the table and the dashboard), against the simulated drive answering, late
// (1.5 times the poll's time-out), silent and gone (its port dropped): the
// longest stall of a 1 ms probe timer, the share of each second the thread is
// busy (its own CPU time over the wall time) and the blocks read. The same
// figures of the bare exchange engine are bench_exchange's. Printed only.
//
//     build/bench_poll [seconds per case, default 3]

#include "summary.h"

#include "link/serialtransport.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "jobs/polljob.h"
#include "support/hubfixture.h"
#include "support/recordingseam.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace
{

constexpr int Baud = 115200;

double threadCpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

enum class Drive { Answering, Late, Silent, Gone };

struct Figures {
    bool ran = false;
    double longestStallMs = 0;
    double busyShare = 0;
    int blocksRead = 0;
};

Figures measure(Drive drive, int seconds)
{
    Figures f;
    RecordingSeam seam; // the link-lost notice is recorded, never shown
    drivesim::DriveOptions options;
    if (drive == Drive::Late)
        options.faults.delayMs = serialTimeoutsForBaud(Baud)[6] * 3 / 2;
    HubFixture fixture(options, Baud);
    if (!fixture.start()) {
        std::printf("  %s\n", qPrintable(fixture.errorString()));
        return f;
    }
    MainWindow *hub = fixture.hub();
    // Only the poll: no automatic table read after a quiet spell.
    hub->housekeepingTimer->stop();
    fixture.monitor()->resize(1100, 780);
    fixture.monitor()->show();
    QCoreApplication::processEvents();
    if (drive == Drive::Silent)
        fixture.sim.setSilent(true);
    if (drive == Drive::Gone)
        fixture.sim.drive().dropPort(std::chrono::milliseconds(60000));

    QObject context;
    QObject::connect(hub->pollJob, &PollJob::blockRead, &context, [&] { ++f.blocksRead; });
    QElapsedTimer wall;
    QElapsedTimer sinceTick;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, &context, [&] {
        f.longestStallMs = std::max(f.longestStallMs, sinceTick.nsecsElapsed() / 1e6 - 1.0);
        sinceTick.start();
    });
    hub->linkFailureCount = 0;
    hub->pollTimer->start();
    // Settle first: the port is gone only once the drive's thread dropped it
    // and the hub saw it.
    QTimer::singleShot(300, &context, [&] {
        f.blocksRead = 0;
        wall.start();
        sinceTick.start();
        const double cpu0 = threadCpuMs();
        probe.start();
        QTimer::singleShot(seconds * 1000, &context, [&, cpu0] {
            f.busyShare = (threadCpuMs() - cpu0) / double(wall.elapsed());
            QCoreApplication::exit(0);
        });
    });
    QCoreApplication::exec();
    hub->pollTimer->stop();
    hub->reconnectTimer->stop();
    f.ran = true;
    return f;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    std::printf("the GUI thread with the program's poll running (100 ms, t = %d ms, %d Bd), "
                "%d s each;\nlongest stall of a 1 ms timer, share of the thread busy, "
                "monitor blocks read\n",
        serialTimeoutsForBaud(Baud)[6], Baud, seconds);
    const struct {
        const char *name;
        Drive drive;
    } drives[] = {
        { "drive answering", Drive::Answering },
        { "drive late (1.5 t)", Drive::Late },
        { "drive silent", Drive::Silent },
        { "port gone", Drive::Gone },
    };
    for (const auto &d : drives) {
        const Figures f = measure(d.drive, seconds);
        if (!f.ran)
            return 1;
        std::printf("  %-24s %7.1f ms %6.1f%% %5d\n", d.name, f.longestStallMs, 100 * f.busyShare,
            f.blocksRead);
        char what[96], ours[64];
        std::snprintf(what, sizeof what, "GUI stall / busy share, poll, %s", d.name);
        std::snprintf(ours, sizeof ours, "%.1f ms / %.1f%%", f.longestStallMs, 100 * f.busyShare);
        summaryLine(what, ours, "bench_exchange: the bare engine");
    }
    return 0;
}
