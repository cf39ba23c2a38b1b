// The table download of the shipped parameter table over the serial line at
// 115200 baud against the simulated drive, beside the same register writes
// made by mbpoll (one mbpoll run per row, as a script would make them).
// Figures are printed only.
//
//     build/bench_download [runs, default 3] [--no-mbpoll]

#include "monitor/mainwindow1.h"
#include "table/downloadlist.h"
#include "hub/mainwindow.h"
#include "table/valueconversions.h"
#include "support/hubfixture.h"
#include "support/recordingseam.h"

#include "summary.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

// Relative paths: they resolve against the current directory, which main() sets before either is
// used.
const QString Workbook = QStringLiteral("file/QM37H25_English.xlsx");
const QString Registers = QStringLiteral("file/QM37H25_English.registers");

// Takes its own copy, so sorting leaves the caller's order alone. An even count gives the upper of
// the two middle values: 10, 20, 30, 40 gives index 2, so 30. An empty list gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Time on the line of one row write at 115200 baud, 8N1: request and echo.
double lineMs(const std::vector<PendingWrite> &writes)
{
    // A byte takes 10 bits on the line (start, 8 data, stop). A write of kind 1 is 16 bytes both
    // ways, 160 bits or about 1.39 ms; the others are 21 bytes, about 1.82 ms. Pauses between
    // frames are not counted.
    double bytes = 0;
    for (const PendingWrite &w : writes)
        bytes += w.kind == 1 ? 8 + 8 : 13 + 8;
    return bytes * 10 / 115200.0 * 1000.0;
}

// One download as the user makes it, with the poll running beside it.
// Returns the time from the calibration answer to the end, or -1.
double timeProgramDownload(int *rows)
{
    // Built anew for each run and loaded from the register file, so a run does not start from what
    // the previous one wrote.
    HubFixture f;
    std::string error;
    if (!f.start() || !f.sim.drive().loadRegisters(Registers.toStdString(), &error)) {
        std::fprintf(stderr, "drive: %s %s\n", qPrintable(f.errorString()), error.c_str());
        return -1;
    }
    MainWindow *hub = f.hub();
    hub->linkFailureCount = 0;
    hub->housekeepingTimer->stop(); // no automatic table read meanwhile
    hub->pollTimer->start();
    RecordingSeam seam;
    seam.fileAnswers.enqueue(QDir::current().filePath(Workbook));
    hub->downloadMode = downloadlist::DownloadAll;
    hub->startDownload();
    if (!hub->downloadingTable) {
        std::fprintf(stderr, "the download did not start\n");
        return -1;
    }
    *rows = hub->downloadListModel->rowCount();
    // The clock starts only here, so starting the fixture and preparing the list stay out of the
    // figure.
    QElapsedTimer t;
    t.start();
    hub->confirmDownload(valueconv::formatHexPadded(QString::number(f.sim.reg(0x1296), 16), 4));
    // The download and the poll need this thread's event loop, so it is turned by hand, with a
    // short sleep to leave the processor to others. Both conditions count: the transfer timer may
    // still be active once the flag has dropped. After 120 s the run is given up as failed.
    while (hub->downloadingTable || hub->transferTimer->isActive()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
        if (t.elapsed() > 120000)
            return -1;
    }
    const double ms = t.nsecsElapsed() / 1e6;
    hub->pollTimer->stop();
    // The loop's end alone does not tell how the download went; the run counts only if an
    // information message with this title was recorded.
    bool succeeded = false;
    for (const RecordingSeam::Entry &e : seam.entries)
        succeeded |= e.title == QStringLiteral("Parameter table information")
            && e.kind == RecordingSeam::Kind::Information;
    return succeeded ? ms : -1;
}

// The same writes, one mbpoll run each.
double timeMbpoll(const std::vector<PendingWrite> &writes, int *failures)
{
    DriveSimFixture sim;
    if (!sim.start()) {
        std::fprintf(stderr, "drive: %s\n", qPrintable(sim.errorString()));
        return -1;
    }
    *failures = 0;
    QElapsedTimer t;
    t.start();
    for (const PendingWrite &w : writes) {
        const bool wide = w.kind == 2;
        // A 16-bit value is passed as a signed number: 65535 becomes -1. The "--" in the arguments
        // keeps mbpoll from taking the minus sign for an option.
        const qint64 value = wide ? qint64(w.value) : qint64(qint16(std::uint16_t(w.value)));
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("mbpoll"),
            { "-m", "rtu", "-b", "115200", "-P", "none", "-a", "1", "-0", "-1", "-o", "0.5", "-t",
                wide ? "4:int" : "4", "-r", QString::number(w.reg), sim.portName(), "--",
                QString::number(value) });
        // A program that cannot be started also ends up here, so without mbpoll installed each row
        // counts as a failure. The loop goes on regardless, and the time of failed rows stays in
        // the total.
        if (!p.waitForFinished(10000) || p.exitCode() != 0)
            ++*failures;
    }
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int runs = 3;
    bool withMbpoll = true;
    // The last positive number wins; text that is not a number, or a value of 0 or less, leaves
    // the count as it was.
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--no-mbpoll"))
            withMbpoll = false;
        else if (a.toInt() > 0)
            runs = a.toInt();
    }
    // The generated data files are under build/file/.
    QDir::setCurrent(QStringLiteral(SERVO_BUILD_DIR));

    const downloadlist::LoadResult list
        = downloadlist::loadWorkbook(Workbook, downloadlist::DownloadAll);
    if (!list.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(list.error));
        return 1;
    }
    // The planned writes serve both the line time and the mbpoll run. One row that cannot be
    // planned ends the benchmark, so neither figure covers just a part of the table.
    std::vector<PendingWrite> writes;
    int wide = 0;
    for (const downloadlist::Row &row : list.rows) {
        const downloadlist::PlannedWrite plan = downloadlist::planWrite(row);
        if (!plan.ok) {
            std::fprintf(stderr, "row %d: %s\n", row.sheetRow, qPrintable(plan.error));
            return 1;
        }
        writes.push_back(plan.write);
        wide += plan.write.kind == 2;
    }
    std::printf("table download of %s at 115200 baud, %zu rows (%d of them 32-bit)\n",
        qPrintable(Workbook), writes.size(), wide);
    std::printf("  line time of the frames alone      %9.1f ms\n", lineMs(writes));

    std::vector<double> program;
    int rows = 0;
    for (int i = 0; i < runs; ++i) {
        const double ms = timeProgramDownload(&rows);
        // A failed run is reported and left out of the median; the remaining runs still take
        // place.
        if (ms < 0) {
            std::printf("  program download run %d failed\n", i + 1);
            continue;
        }
        program.push_back(ms);
    }
    if (!program.empty())
        std::printf("  servotool download (poll running) %9.1f ms median, %.1f ms min of %zu runs, "
                    "%.2f ms per row\n",
            median(program), *std::min_element(program.begin(), program.end()), program.size(),
            median(program) / std::max(1, rows));

    // Stays negative when mbpoll is switched off or its simulated drive does not start; the
    // summary line then carries no reference.
    double mbpollMs = -1;
    if (withMbpoll) {
        int failures = 0;
        mbpollMs = timeMbpoll(writes, &failures);
        if (mbpollMs >= 0)
            std::printf("  mbpoll, one run per row            %9.1f ms, %.2f ms per row "
                        "(process start and port open included), %d failed\n",
                mbpollMs, mbpollMs / std::max<size_t>(1, writes.size()), failures);
    }
    if (!program.empty()) {
        char ours[64], reference[96];
        std::snprintf(ours, sizeof ours, "%.0f ms", median(program));
        std::snprintf(
            reference, sizeof reference, "mbpoll %.0f ms; wire %.0f ms", mbpollMs, lineMs(writes));
        summaryLine(
            "download of the shipped table, 115200 Bd", ours, mbpollMs >= 0 ? reference : "");
    }
    return 0;
}
