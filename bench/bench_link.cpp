// The cost of one Modbus exchange through the program's serial transaction
// against the simulated drive, beside the time its bytes take on a 115200 Bd
// line; and the start-up of the shell (time to the shell shown, resident
// memory after it). Figures are printed only.
//
// A pseudo-terminal carries bytes without pacing them at the baud rate, so
// the time measured on it is the software's own cost (program and simulated
// drive) that a real line adds to the wire time.
//
//     build/bench_link [exchanges per kind, default 400]

#include "summary.h"

#include "app/initloadparadialog.h"
#include "link/replyscanner.h"
#include "app/mainmainwindow.h"
#include "hub/mainwindow.h"
#include "support/hubfixture.h"
#include "support/recordingseam.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{

constexpr int Baud = 115200;

// Bits of one byte on the line: start, 8 data, no parity, 1 stop.
double wireMs(int requestBytes, int replyBytes)
{
    const double charMs = 10.0 * 1000.0 / Baud;
    // Both frames end with the inter-frame gap, counted as in every benchmark.
    return (requestBytes + replyBytes) * charMs + 2 * modbus::interFrameGapUs(Baud) / 1000.0;
}

struct Kind {
    const char *name;
    std::uint16_t function;
    std::uint16_t reg;
    std::int32_t value;
    std::uint16_t count;
    int requestBytes;
    int replyBytes;
};

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

bool benchExchanges(int exchanges)
{
    RecordingSeam seam;
    HubFixture fixture({}, Baud);
    if (!fixture.start()) {
        std::printf("exchanges: %s\n", qPrintable(fixture.errorString()));
        return false;
    }
    MainWindow *hub = fixture.hub();
    const Kind kinds[] = {
        { "read 1 register (fn 3)", 3, 0x1301, 0, 1, 8, 7 },
        { "read 16 registers (fn 3)", 3, 0x1301, 0, 16, 8, 37 },
        { "read 28 registers (fn 3)", 3, 0x1301, 0, 28, 8, 61 },
        { "write 1 register (fn 6)", 6, 0x1100, 0x1234, 1, 8, 8 },
        { "write 2 registers (fn 16)", 16, 0x1100, 0x12345678, 2, 13, 8 },
    };
    std::printf(
        "one exchange through the serial transaction, %d per kind, %d Bd\n", exchanges, Baud);
    std::printf(
        "  %-28s %10s %10s %10s %12s\n", "", "median ms", "p95 ms", "wire ms", "median/wire");
    for (const Kind &k : kinds) {
        std::vector<double> times;
        times.reserve(size_t(exchanges));
        ReadReply reply {};
        QElapsedTimer clock;
        for (int i = 0; i < exchanges; ++i) {
            clock.start();
            if (!hub->modbusTransact(1, k.function, k.reg, k.value, k.count, reply, 200)) {
                std::printf("  %s failed\n", k.name);
                return false;
            }
            times.push_back(clock.nsecsElapsed() / 1e6);
        }
        const double wire = wireMs(k.requestBytes, k.replyBytes);
        const double median = percentile(times, 0.5);
        std::printf("  %-28s %10.3f %10.3f %10.3f %12.2f\n", k.name, median,
            percentile(times, 0.95), wire, median / wire);
        if (k.function == 3 && k.count == 1) {
            char ours[64], reference[64];
            std::snprintf(ours, sizeof ours, "%.2f ms overhead", median);
            std::snprintf(reference, sizeof reference, "wire %.2f ms", wire);
            summaryLine("one exchange (read 1 register) over its wire time", ours, reference);
        }
    }
    return true;
}

void benchStartUp()
{
    const long before = residentKb();
    RecordingSeam seam;
    // The drive-family question is answered with its first entry, as a user
    // pressing "Ok" at once.
    seam.dialogAnswers.enqueue([](QDialog *dialog) {
        dialog->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
        return int(QDialog::Accepted);
    });
    QElapsedTimer clock;
    clock.start();
    auto shell = std::make_unique<MainMainWindow>(
        nullptr, QStringLiteral("GeneralServoParameter-KTR20E81-1_7.xls"));
    const double constructed = clock.nsecsElapsed() / 1e6;
    shell->set_timer2();
    while (!shell->isVisible() && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    const double shown = clock.nsecsElapsed() / 1e6;
    std::printf("start-up of the shell (family answered at once, offscreen; the 200 ms start-up "
                "timer not waited for)\n");
    std::printf("  %-36s %10.1f ms\n", "shell constructed", constructed);
    std::printf("  %-36s %10.1f ms\n", "shown, all tool windows (tick run at once)", shown);
    char ours[64];
    std::snprintf(ours, sizeof ours, "%.0f ms", shown);
    summaryLine("start-up to the shell shown", ours);
    std::snprintf(ours, sizeof ours, "%ld MB", residentKb() / 1024);
    summaryLine("resident memory after start-up", ours);
    std::printf("  %-36s %10ld kB (%ld kB before the shell)\n", "resident memory after start-up",
        residentKb(), before);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int exchanges = argc > 1 ? std::max(10, atoi(argv[1])) : 400;
    QDir::setCurrent(QStringLiteral(SERVO_BUILD_DIR));
    // Start-up first, so its memory figure is not that of a process that has
    // already run the other benchmarks.
    benchStartUp();
    std::printf("\n");
    return benchExchanges(exchanges) ? 0 : 1;
}
