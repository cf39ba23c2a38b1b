// The serial exchange, before (the blocking SerialTransport) and after (the
// event-driven SerialExchange), against the simulated drive on a pty:
//  - the cost of one answered exchange beside a one-process libmodbus master
//    on the same pty and beside the bytes' wire time at 115200 Bd;
//  - how long the GUI thread is held up while the drive answers, is late, is
//    silent or is gone: the longest stall of a 1 ms probe timer and the share
//    of each second the thread is busy (its own CPU time over the wall time),
//    with a poll of 16 registers every 100 ms as the program runs it.
// A pty carries bytes without pacing them, so what is measured is software.
// Every master leaves the same 3.5-character gap before each request (outside
// the measured time), and the wire time counts two such gaps per exchange.
// Figures are printed only.
//
//     build/bench_exchange [exchanges per kind, default 400]

#include "summary.h"

#include "link/replyscanner.h"
#include "link/serialexchange.h"
#include "link/serialtransport.h"
#include "support/drivesimfixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QTimer>

#include <modbus.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace
{

constexpr int Baud = 115200;

double wireMs(int requestBytes, int replyBytes)
{
    // 10 bits a character (8N1); each frame is followed by the inter-frame gap.
    const double charMs = 10.0 * 1000.0 / Baud;
    return (requestBytes + replyBytes) * charMs + 2 * modbus::interFrameGapUs(Baud) / 1000.0;
}

void gap()
{
    std::this_thread::sleep_for(std::chrono::microseconds(modbus::interFrameGapUs(Baud) + 250));
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double p95(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(0.95 * double(v.size())))];
}

struct Kind {
    const char *name;
    std::uint8_t function;
    std::uint16_t reg;
    std::int32_t value;
    std::uint16_t count;
    int requestBytes;
    int replyBytes;
};

bool openPort(QSerialPort &port, const QString &name)
{
    port.setPortName(name);
    port.setBaudRate(Baud);
    return port.open(QIODevice::ReadWrite);
}

std::vector<double> libmodbusTimes(const QString &path, const Kind &k, int n)
{
    std::vector<double> times;
    modbus_t *ctx = modbus_new_rtu(qPrintable(path), Baud, 'N', 8, 1);
    if (!ctx || modbus_set_slave(ctx, 1) != 0 || modbus_connect(ctx) != 0) {
        if (ctx)
            modbus_free(ctx);
        return times;
    }
    modbus_set_response_timeout(ctx, 0, 200000);
    std::uint16_t regs[32];
    QElapsedTimer clock;
    for (int i = 0; i < n; ++i) {
        gap();
        clock.start();
        int rc = -1;
        if (k.function == modbus::ReadHolding)
            rc = modbus_read_registers(ctx, k.reg, k.count, regs);
        else if (k.function == modbus::WriteSingle)
            rc = modbus_write_register(ctx, k.reg, std::uint16_t(k.value));
        else {
            const std::uint16_t words[2]
                = { std::uint16_t(k.value & 0xFFFF), std::uint16_t(std::uint32_t(k.value) >> 16) };
            rc = modbus_write_registers(ctx, k.reg, 2, words);
        }
        if (rc < 0)
            break;
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    modbus_close(ctx);
    modbus_free(ctx);
    return times;
}

std::vector<double> blockingTimes(QSerialPort &port, const Kind &k, int n)
{
    std::vector<double> times;
    SerialTransport transport(&port);
    ReadReply reply {};
    QElapsedTimer clock;
    for (int i = 0; i < n; ++i) {
        gap();
        clock.start();
        if (!transport.transact(1, k.function, k.reg, k.value, k.count, reply, 200))
            break;
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    return times;
}

std::vector<double> engineTimes(QSerialPort &port, const Kind &k, int n)
{
    std::vector<double> times;
    SerialExchange link(&port);
    ExchangeRequest request;
    request.function = k.function;
    request.reg = k.reg;
    request.value = k.value;
    request.count = k.count;
    request.timeoutMs = 200;
    QElapsedTimer clock;
    bool failed = false;
    std::function<void()> next = [&] {
        if (int(times.size()) >= n || failed) {
            QCoreApplication::exit(0);
            return;
        }
        gap();
        clock.start();
        link.start(request);
    };
    QObject::connect(&link, &SerialExchange::finished, [&](const ExchangeOutcome &outcome) {
        if (!outcome.answered())
            failed = true;
        else
            times.push_back(clock.nsecsElapsed() / 1e6);
        QTimer::singleShot(0, next);
    });
    QTimer::singleShot(0, next);
    QCoreApplication::exec();
    return times;
}

bool benchOverhead(int n)
{
    DriveSimFixture sim;
    if (!sim.start()) {
        std::printf("overhead: %s\n", qPrintable(sim.errorString()));
        return false;
    }
    const Kind kinds[] = {
        { "read 1 register (fn 3)", 3, 0x1301, 0, 1, 8, 7 },
        { "read 16 registers (fn 3)", 3, 0x1301, 0, 16, 8, 37 },
        { "read 28 registers (fn 3)", 3, 0x1301, 0, 28, 8, 61 },
        { "write 1 register (fn 6)", 6, 0x1100, 0x1234, 1, 8, 8 },
        { "write 2 registers (fn 16)", 16, 0x1100, 0x12345678, 2, 13, 8 },
    };
    std::printf("one answered exchange on a pty, median ms of %d (p95), %d Bd wire time with two "
                "%.2f ms gaps\n",
        n, Baud, modbus::interFrameGapUs(Baud) / 1000.0);
    std::printf("  %-27s %15s %15s %15s %8s %11s %11s\n", "", "libmodbus", "blocking", "engine",
        "wire", "engine/lmb", "engine/wire");
    for (const Kind &k : kinds) {
        const std::vector<double> lmb = libmodbusTimes(sim.portName(), k, n);
        QSerialPort port;
        if (!openPort(port, sim.portName())) {
            std::printf("  cannot open %s\n", qPrintable(sim.portName()));
            return false;
        }
        const std::vector<double> blocking = blockingTimes(port, k, n);
        const std::vector<double> engine = engineTimes(port, k, n);
        if (int(lmb.size()) < n || int(blocking.size()) < n || int(engine.size()) < n) {
            std::printf("  %s: an exchange failed (%zu, %zu, %zu)\n", k.name, lmb.size(),
                blocking.size(), engine.size());
            return false;
        }
        const double wire = wireMs(k.requestBytes, k.replyBytes);
        char a[32], b[32], c[32];
        std::snprintf(a, sizeof a, "%.3f (%.3f)", median(lmb), p95(lmb));
        std::snprintf(b, sizeof b, "%.3f (%.3f)", median(blocking), p95(blocking));
        std::snprintf(c, sizeof c, "%.3f (%.3f)", median(engine), p95(engine));
        std::printf("  %-27s %15s %15s %15s %8.3f %11.2f %11.2f\n", k.name, a, b, c, wire,
            median(engine) / median(lmb), median(engine) / wire);
        if (k.count == 1 && k.function == modbus::ReadHolding) {
            char ours[64], reference[64];
            std::snprintf(
                ours, sizeof ours, "%.3f ms (blocking %.3f)", median(engine), median(blocking));
            std::snprintf(
                reference, sizeof reference, "libmodbus %.3f ms, wire %.2f ms", median(lmb), wire);
            summaryLine("answered exchange on a pty (read 1 register)", ours, reference);
        }
    }
    return true;
}

double threadCpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

enum class Drive { Answering, Late, Silent, Gone };

struct Responsiveness {
    double longestStallMs = 0;
    double busyShare = 0;
    int answered = 0;
};

// A poll of 16 registers every 100 ms with the monitor's time-out, for
// `seconds`, while a 1 ms probe timer notes how late it fires.
Responsiveness poll(Drive drive, bool engine, int seconds)
{
    Responsiveness r;
    drivesim::DriveOptions options;
    if (drive == Drive::Late)
        options.faults.delayMs = serialTimeoutsForBaud(Baud)[6] * 3 / 2;
    options.faults.silent = drive == Drive::Silent;
    DriveSimFixture sim(options);
    QSerialPort port;
    if (!sim.start() || !openPort(port, sim.portName()))
        return r;
    if (drive == Drive::Gone)
        sim.drive().dropPort(std::chrono::milliseconds(60000));

    const int t = serialTimeoutsForBaud(Baud)[6];
    SerialTransport transport(&port);
    // Only one of them on the port: the engine reads every byte that comes.
    std::unique_ptr<SerialExchange> link;
    if (engine) {
        link = std::make_unique<SerialExchange>(&port);
        QObject::connect(link.get(), &SerialExchange::finished,
            [&](const ExchangeOutcome &outcome) { r.answered += outcome.answered(); });
    }
    ExchangeRequest request;
    request.reg = 0x1301;
    request.count = 16;
    request.timeoutMs = t;

    QTimer pollTimer;
    pollTimer.setInterval(100);
    QObject::connect(&pollTimer, &QTimer::timeout, [&] {
        if (engine) {
            // The exchange guard: a tick that finds one in flight does nothing.
            if (!link->busy())
                link->start(request);
        } else {
            ReadReply reply {};
            r.answered += transport.transact(1, 3, 0x1301, 0, 16, reply, std::uint16_t(t));
        }
    });
    QElapsedTimer wall;
    QElapsedTimer sinceTick;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        r.longestStallMs = std::max(r.longestStallMs, sinceTick.nsecsElapsed() / 1e6 - 1.0);
        sinceTick.start();
    });
    // Settle first: the drive's port is gone only once its thread saw it.
    QTimer::singleShot(200, [&] {
        wall.start();
        sinceTick.start();
        const double cpu0 = threadCpuMs();
        pollTimer.start();
        probe.start();
        QTimer::singleShot(seconds * 1000, [&, cpu0] {
            r.busyShare = (threadCpuMs() - cpu0) / double(wall.elapsed());
            QCoreApplication::exit(0);
        });
    });
    QCoreApplication::exec();
    return r;
}

void benchResponsiveness(int seconds)
{
    std::printf("\nthe GUI thread while polling 16 registers every 100 ms (t = %d ms), %d s each;"
                " longest stall of a 1 ms timer, share of the thread busy, polls answered\n",
        serialTimeoutsForBaud(Baud)[6], seconds);
    std::printf("  %-30s %22s %22s\n", "", "blocking", "engine");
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
        const Responsiveness before = poll(d.drive, false, seconds);
        const Responsiveness after = poll(d.drive, true, seconds);
        char a[48], b[48];
        std::snprintf(a, sizeof a, "%6.1f ms %5.1f%% %4d", before.longestStallMs,
            100 * before.busyShare, before.answered);
        std::snprintf(b, sizeof b, "%6.1f ms %5.1f%% %4d", after.longestStallMs,
            100 * after.busyShare, after.answered);
        std::printf("  %-30s %22s %22s\n", d.name, a, b);
        char what[96], ours[64], reference[64];
        std::snprintf(what, sizeof what, "GUI stall / busy share, %s", d.name);
        std::snprintf(
            ours, sizeof ours, "%.1f ms / %.1f%%", after.longestStallMs, 100 * after.busyShare);
        std::snprintf(reference, sizeof reference, "blocking %.1f ms / %.1f%%",
            before.longestStallMs, 100 * before.busyShare);
        summaryLine(what, ours, reference);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::max(10, atoi(argv[1])) : 400;
    if (!benchOverhead(n))
        return 1;
    benchResponsiveness(3);
    return 0;
}
