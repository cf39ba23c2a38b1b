// A full read of the shipped parameter table against the simulated drive at
// 115200 Bd, beside the same registers read one row at a time by two
// independent Modbus masters: a one-process libmodbus master on the same
// pseudo-terminal (the fair comparison) and mbpoll, one process per row (as
// a user would type it; mostly process start and mbpoll's own pause after
// opening the port). The frames' time on a real 115200 Bd line is printed
// beside them. Figures are printed only.
//
//     build/bench_tableread [runs, default 3]

#include "summary.h"

#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "table/rowwrite.h"
#include "support/drivesimfixture.h"
#include "support/hubfixture.h"
#include "support/recordingseam.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardItemModel>

#include <modbus.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace
{

const QString registersFile()
{
    return QDir::currentPath() + QStringLiteral("/file/QM37H25_English.registers");
}

struct Row {
    quint16 reg;
    int count;
};

// Times one whole-table read by the program; -1 when it did not complete.
double timeProgramRead(QList<Row> *rows)
{
    RecordingSeam seam; // boxes are recorded, never shown
    HubFixture fixture;
    std::string error;
    if (!fixture.start()
        || !fixture.sim.drive().loadRegisters(registersFile().toStdString(), &error)) {
        std::printf("program read: %s %s\n", qPrintable(fixture.errorString()), error.c_str());
        return -1;
    }
    MainWindow *hub = fixture.hub();
    hub->linkFailureCount = 0;
    if (rows && rows->isEmpty()) {
        for (QStandardItemModel *model : hub->groupModels)
            for (int r = 0; r < model->rowCount(); ++r)
                rows->append({ quint16(model->item(r, 0)->text().toUInt(nullptr, 16)),
                    isWideType(model->item(r, 4)->text()) ? 2 : 1 });
    }
    QElapsedTimer clock;
    clock.start();
    hub->recTableModle();
    while (hub->readingTable)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double ms = double(clock.elapsed());
    return seam.messageCount() == 0 ? ms : -1;
}

// Times the same rows read by mbpoll, one process per row as a user would
// type them; -1 when a read failed.
double timeMbpollRead(const QList<Row> &rows)
{
    DriveSimProcess sim;
    if (!sim.start({ QStringLiteral("--registers"), registersFile() })) {
        std::printf("mbpoll read: %s\n", qPrintable(sim.errorString()));
        return -1;
    }
    QElapsedTimer clock;
    clock.start();
    for (const Row &row : rows) {
        QProcess mbpoll;
        mbpoll.start(QStringLiteral("mbpoll"),
            { QStringLiteral("-m"), QStringLiteral("rtu"), QStringLiteral("-a"),
                QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("115200"),
                QStringLiteral("-P"), QStringLiteral("none"), QStringLiteral("-0"),
                QStringLiteral("-1"), QStringLiteral("-o"), QStringLiteral("0.5"),
                QStringLiteral("-r"), QString::number(row.reg), QStringLiteral("-c"),
                QString::number(row.count), sim.portName() });
        if (!mbpoll.waitForFinished(10000) || mbpoll.exitCode() != 0) {
            std::printf("mbpoll failed at register %04X: %s\n", row.reg,
                mbpoll.readAllStandardError().constData());
            return -1;
        }
    }
    return double(clock.elapsed());
}

// Times the same rows read by one libmodbus master that stays connected;
// -1 when a read failed.
double timeLibmodbusRead(const QList<Row> &rows)
{
    DriveSimProcess sim;
    if (!sim.start({ QStringLiteral("--registers"), registersFile() })) {
        std::printf("libmodbus read: %s\n", qPrintable(sim.errorString()));
        return -1;
    }
    const QByteArray port = sim.portName().toLocal8Bit();
    modbus_t *ctx = modbus_new_rtu(port.constData(), 115200, 'N', 8, 1);
    if (!ctx || modbus_set_slave(ctx, 1) != 0 || modbus_connect(ctx) != 0) {
        std::printf("libmodbus read: cannot open %s\n", port.constData());
        if (ctx)
            modbus_free(ctx);
        return -1;
    }
    QElapsedTimer clock;
    clock.start();
    bool ok = true;
    for (const Row &row : rows) {
        uint16_t values[2];
        if (modbus_read_registers(ctx, row.reg, row.count, values) != row.count) {
            std::printf("libmodbus failed at register %04X: %s\n", row.reg,
                modbus_strerror(errno));
            ok = false;
            break;
        }
    }
    const double ms = double(clock.elapsed());
    modbus_close(ctx);
    modbus_free(ctx);
    return ok ? ms : -1;
}

// The frames' own time on a 115200 Bd line (10 bits a byte) with the 3.5
// characters of silence before each frame.
double wireMs(const QList<Row> &rows)
{
    double bits = 0;
    for (const Row &row : rows)
        bits += 10.0 * (8 + 5 + 2 * row.count + 2 * 3.5);
    return 1000.0 * bits / 115200.0;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    QDir::setCurrent(QStringLiteral(SERVO_BUILD_DIR));

    QList<Row> rows;
    std::vector<double> program, mbpoll, libmodbus;
    for (int i = 0; i < runs; ++i) {
        const double p = timeProgramRead(&rows);
        if (p < 0)
            return 1;
        program.push_back(p);
    }
    int registers = 0;
    for (const Row &row : rows)
        registers += row.count;
    for (int i = 0; i < runs; ++i) {
        const double l = timeLibmodbusRead(rows);
        if (l < 0)
            return 1;
        libmodbus.push_back(l);
    }
    for (int i = 0; i < runs; ++i) {
        const double m = timeMbpollRead(rows);
        if (m < 0)
            return 1;
        mbpoll.push_back(m);
    }
    std::printf("full read of the shipped table (%lld rows, %d registers), serial 115200 Bd, "
                "%d runs\n",
        static_cast<long long>(rows.size()), registers, runs);
    std::printf("  %-36s %10s %10s %10s\n", "", "min ms", "median ms", "max ms");
    const auto line = [](const char *what, const std::vector<double> &v) {
        std::printf("  %-36s %10.0f %10.0f %10.0f\n", what, *std::min_element(v.begin(), v.end()),
            median(v), *std::max_element(v.begin(), v.end()));
    };
    line("servotool table read", program);
    line("libmodbus, one process", libmodbus);
    line("mbpoll, one call per row", mbpoll);
    std::printf("  %-36s %10.0f\n", "frames on a 115200 Bd line", wireMs(rows));
    char ours[64], reference[160];
    std::snprintf(ours, sizeof ours, "%.0f ms", median(program));
    std::snprintf(reference, sizeof reference,
        "libmodbus, one process: %.0f ms; mbpoll per row: %.0f ms; line time: %.0f ms",
        median(libmodbus), median(mbpoll), wireMs(rows));
    summaryLine("full read of the shipped table, 115200 Bd", ours, reference);
    return 0;
}
