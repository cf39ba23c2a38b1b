// What the program costs around its own cadences, each figure beside a Qt
// hello-world measured in the same run with the same probe (a 5 ms precise
// timer on the GUI thread, whose longest gap is the longest freeze):
//  - start-up: the longest freeze from spawn until the shell is on screen
//    and the windows it builds after showing itself stand (and 50 ms after,
//    before the link-choice tick), with the shipped table and with a table
//    of 2,410 rows; the time from spawn to the first window;
//  - idle: the share of one core the program's threads use while connected
//    to the simulated drive and polling, once the automatic table read has
//    ended and its progress window closed (the drive runs on a thread of the
//    same process; its share is printed apart);
//  - memory: the resident size after that table read, and the cost of one
//    table row (the difference between the two tables' start-ups).
// Every figure is measured in a child process of its own, so that one does
// not inherit another's heap. Figures are printed, and where one misses its
// goal the line says so; nothing is asserted.
//
//     build/bench_startup [runs per figure, default 3] [idle seconds, default 6]

#include "summary.h"

#include "app/appfonts.h"
#include "app/appresources.h"
#include "app/mainmainwindow.h"
#include "monitor/mainwindow1.h"
#include "paramtable/initreadtablewindow.h"
#include "hub/mainwindow.h"
#include "support/recordingseam.h"
#include "support/scenariofixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QSplashScreen>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace
{

constexpr int ProbeMs = 5;
constexpr int LargeRows = 2410;
constexpr int StartTickMs = 200;

qint64 monotonicNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// The CPU time of this process's threads, in ms, from the scheduler's
// nanosecond count of each: those named `drivesim` (the simulated drive,
// which in the field is another box) apart from the others (the program).
struct CpuMs
{
    double program = 0;
    double drive = 0;
};

CpuMs processCpuMs()
{
    CpuMs cpu;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + QStringLiteral("/schedstat")));
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (!stat.open(QIODevice::ReadOnly) || !comm.open(QIODevice::ReadOnly))
            continue; // the thread ended meanwhile
        const double ms = stat.readAll().split(' ').value(0).toDouble() / 1e6;
        (comm.readAll().trimmed() == "drivesim" ? cpu.drive : cpu.program) += ms;
    }
    return cpu;
}

double residentMb()
{
    const long kb = residentKb();
    return kb < 0 ? 0 : kb / 1024.0;
}

// The probe: a 5 ms precise timer whose longest gap beyond its interval is
// the longest time the GUI thread did not come back to its event loop.
class Probe
{
public:
    Probe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(ProbeMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        m_last = monotonicNs();
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    // A gap still running counts too (the caller may stop inside one).
    double longestMs() const
    {
        return std::max(m_longestMs, (monotonicNs() - m_last) / 1e6 - ProbeMs);
    }

private:
    void tick()
    {
        const qint64 now = monotonicNs();
        m_longestMs = std::max(m_longestMs, (now - m_last) / 1e6 - ProbeMs);
        m_last = now;
    }
    QTimer m_timer;
    qint64 m_last = 0;
    double m_longestMs = 0;
};

// Notes the moment the first top-level widget is painted: the first window
// the user sees.
class FirstPaint : public QObject
{
public:
    qint64 atNs = 0;
    std::function<void()> onFirst;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!atNs && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->isWindow()) {
            atNs = monotonicNs();
            if (onFirst)
                onFirst();
        }
        return false;
    }
};

// Notes the first timer event of the object it watches, before the object
// handles it.
class TimerEventSeen : public QObject
{
public:
    qint64 atNs = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (!atNs && event->type() == QEvent::Timer)
            atNs = monotonicNs();
        return false;
    }
};

void report(const char *name, double value)
{
    std::printf("FIGURE|%s|%.3f\n", name, value);
    std::fflush(stdout);
}

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Idle: the process's CPU time (all its threads) over the wall time, with
// no probe running: 200 wake-ups a second cost a hello-world about 1 % of a
// core on their own.
void reportIdle(int seconds)
{
    const CpuMs cpu0 = processCpuMs();
    QElapsedTimer wall;
    wall.start();
    runFor(seconds * 1000);
    const CpuMs cpu1 = processCpuMs();
    const double wallMs = double(wall.elapsed());
    report("idle", 100.0 * (cpu1.program - cpu0.program) / wallMs);
    report("idleDrive", 100.0 * (cpu1.drive - cpu0.drive) / wallMs);
}

int childHello(int argc, char **argv, qint64 spawnNs, int idleSeconds)
{
    QApplication app(argc, argv);
    Probe probe;
    FirstPaint first;
    app.installEventFilter(&first);
    probe.start();
    QLabel label(QStringLiteral("Hello, world"));
    label.resize(300, 100);
    label.show();
    const qint64 loopNs = monotonicNs();
    QTimer::singleShot(0, [&] {
        runFor(StartTickMs + 50);
        report("freeze", probe.longestMs());
        report("firstWindow", (first.atNs - spawnNs) / 1e6);
        report("loopStart", (loopNs - spawnNs) / 1e6);
        report("rss", residentMb());
        if (idleSeconds > 0) {
            probe.stop();
            reportIdle(idleSeconds);
            report("rssIdle", residentMb());
        }
        app.quit();
    });
    return app.exec();
}

// The program started as its main starts it, the drive family answered at
// once through the dialog seam; measured until 50 ms after the shell is on
// screen and its start-up building has ended, before the link-choice tick.
int childStart(int argc, char **argv, qint64 spawnNs)
{
    registerResources();
    QApplication app(argc, argv);
    appfonts::installSubstitutions();
    Probe probe;
    probe.start();
    RecordingSeam seam;
    seam.dialogAnswers.enqueue([](QDialog *dialog) {
        dialog->findChild<QComboBox *>(QStringLiteral("comboBox"))->setCurrentIndex(0);
        dialog->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
        return int(QDialog::Accepted);
    });
    QPixmap pixmap(QStringLiteral("://images1/l888oad.png"));
    auto *splash = new QSplashScreen(pixmap);
    splash->show();
    splash->showMessage(
        QStringLiteral("加载中……，请稍后！"), Qt::AlignTop | Qt::AlignRight, Qt::blue);
    qint64 tickEndNs = 0;
    MainMainWindow shell(nullptr, QStringLiteral("GeneralServoParameter-KTR20E81-1_7.xls"));
    delete splash;
    // Watches the start-up tick from outside: it begins when the timer's
    // event arrives and ends when the shell has been painted.
    TimerEventSeen tickSeen;
    shell.startupTimer->installEventFilter(&tickSeen);
    FirstPaint shellShown;
    shell.installEventFilter(&shellShown);
    const qint64 loopNs = monotonicNs();
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The windows built after the frame is on screen count too.
        if (!shellShown.atNs || tickEndNs || shell.startupBuildRunning())
            return;
        tickEndNs = monotonicNs();
        watch.stop();
        QTimer::singleShot(50, [&] {
            shell.linkChoiceTimer->stop();
            report("freeze", probe.longestMs());
            report("firstWindow", (shellShown.atNs - spawnNs) / 1e6);
            report("loopStart", (loopNs - spawnNs) / 1e6);
            report("startTick", (shellShown.atNs - tickSeen.atNs) / 1e6);
            report("tickAt", (tickSeen.atNs - spawnNs) / 1e6);
            report("rss", residentMb());
            int rows = 0;
            for (QStandardItemModel *model : shell.mainWindow1->paraTableWindow->groupModels)
                rows += model ? model->rowCount() : 0;
            report("rows", rows);
            app.quit();
        });
    });
    watch.start();
    return app.exec();
}

// Connected to the simulated drive and polling, after the automatic table
// read: the resident size, then the idle share of a core.
int childConnected(int argc, char **argv, int idleSeconds)
{
    registerResources();
    QApplication app(argc, argv);
    appfonts::installSubstitutions();
    Scenario scenario(ScenarioLink::Serial, false);
    if (!scenario.startConnectedAndRead()) {
        std::printf("connected run: %s\n", qPrintable(scenario.errorString()));
        return 1;
    }
    // The read ends with its progress window closing a second later, which
    // repaints what it covered: that is the read's work, not the poll's.
    QElapsedTimer closing;
    closing.start();
    while (scenario.monitor()->initReadTableWindow->isVisible() && closing.elapsed() < 5000)
        runFor(20);
    // The read's last rows settle before the figures are taken.
    runFor(500);
    report("rss", residentMb());
    reportIdle(idleSeconds);
    return 0;
}

// The shipped table made 2,410 rows long: the shipped rows, then copies of
// them under free addresses, written by the project's workbook maker into a
// working folder whose other files are the shipped ones.
bool makeLargeTable(const QString &buildDir, const QDir &work, QString *error)
{
    QFile source(QStringLiteral(SERVO_SOURCE_DIR "/data/QM37H25_English.tsv"));
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = source.fileName() + QStringLiteral(": ") + source.errorString();
        return false;
    }
    QTextStream in(&source);
    in.setCodec("UTF-8");
    QStringList lines = in.readAll().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList original = lines.mid(1);
    QSet<QString> used;
    for (const QString &line : original)
        used.insert(line.section(QLatin1Char('\t'), 0, 0).toUpper());
    int address = 0x4000;
    for (int i = 0; lines.size() - 1 < LargeRows; ++i) {
        QStringList cells = original.at(i % original.size()).split(QLatin1Char('\t'));
        // Two registers apart, room for a 32-bit value.
        const auto hex = [](int a) {
            return QStringLiteral("%1").arg(a, 4, 16, QLatin1Char('0')).toUpper();
        };
        while (used.contains(hex(address)) || used.contains(hex(address + 1)))
            address += 2;
        cells[0] = hex(address);
        address += 2;
        cells[1] += QStringLiteral(" %1").arg(i / original.size() + 2);
        // The table keeps at most 100 value descriptions: the shipped rows'.
        if (cells.size() > 8 && cells[8].startsWith(QLatin1Char('*')))
            cells[8].clear();
        // The group tree is read from the shipped rows only.
        cells = cells.mid(0, 12);
        lines << cells.join(QLatin1Char('\t'));
    }
    const QString tsv = work.filePath(QStringLiteral("large.tsv"));
    QFile out(tsv);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) {
        *error = tsv + QStringLiteral(": ") + out.errorString();
        return false;
    }
    QTextStream o(&out);
    o.setCodec("UTF-8");
    o << lines.join(QLatin1Char('\n')) << '\n';
    out.close();

    const QDir shipped(buildDir + QStringLiteral("/file"));
    work.mkpath(QStringLiteral("file"));
    for (const QFileInfo &entry : shipped.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (!entry.fileName().startsWith(QLatin1String("QM37H25_English.")))
            QFile::link(entry.absoluteFilePath(), work.filePath(QStringLiteral("file/") + entry.fileName()));
    QProcess maker;
    maker.start(buildDir + QStringLiteral("/makeworkbooks"),
        { work.filePath(QStringLiteral("file")), QStringLiteral("QM37H25_English=") + tsv });
    if (!maker.waitForFinished(60000) || maker.exitCode() != 0) {
        *error = QStringLiteral("makeworkbooks: ") + QString::fromLocal8Bit(maker.readAllStandardError());
        return false;
    }
    return true;
}

using Figures = QMap<QString, std::vector<double>>;

// Runs one child and adds its figures; false when it failed.
bool runChild(const QStringList &arguments, const QString &workDir, Figures *figures)
{
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setWorkingDirectory(workDir);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setArguments(QStringList { QStringLiteral("--child") } << arguments
                       << QStringLiteral("--spawn") << QString::number(monotonicNs()));
    child.start();
    if (!child.waitForFinished(300000) || child.exitCode() != 0) {
        std::printf("  child %s failed: %s\n", qPrintable(arguments.join(QLatin1Char(' '))),
            child.readAllStandardOutput().constData());
        return false;
    }
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split('|');
        if (parts.size() == 3 && parts[0] == "FIGURE")
            (*figures)[QString::fromLatin1(parts[1])].push_back(parts[2].toDouble());
    }
    return true;
}

double worst(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

QString series(const std::vector<double> &v, const char *format)
{
    QStringList parts;
    for (double x : v)
        parts << QString::asprintf(format, x);
    return parts.join(QLatin1Char(' '));
}

// One summary line: the figure, its anchor and the ratio, with the goal and
// whether it was met.
void compare(const char *what, double ours, const char *unit, double anchor, double goal,
    const QString &goalText)
{
    char oursText[64];
    std::snprintf(oursText, sizeof oursText, "%.1f %s", ours, unit);
    QString beside;
    // An anchor that rounds to nothing (an idle hello-world) gives no ratio.
    if (anchor >= 0.05)
        beside = QStringLiteral("hello %1 %2, ratio %3; ")
                     .arg(anchor, 0, 'f', 1)
                     .arg(QLatin1String(unit))
                     .arg(ours / anchor, 0, 'f', 2);
    else if (anchor >= 0)
        beside = QStringLiteral("hello %1 %2; ").arg(anchor, 0, 'f', 2).arg(QLatin1String(unit));
    beside += goalText + (ours <= goal ? QStringLiteral(": met") : QStringLiteral(": MISSED"));
    summaryLine(what, oursText, qPrintable(beside));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 2 && QByteArray(argv[1]) == "--child") {
        const QByteArray mode = argv[2];
        qint64 spawnNs = monotonicNs();
        int idleSeconds = 0;
        for (int i = 3; i + 1 < argc; ++i) {
            if (QByteArray(argv[i]) == "--spawn")
                spawnNs = QByteArray(argv[i + 1]).toLongLong();
            if (QByteArray(argv[i]) == "--idle")
                idleSeconds = atoi(argv[i + 1]);
        }
        if (mode == "hello")
            return childHello(argc, argv, spawnNs, idleSeconds);
        if (mode == "start")
            return childStart(argc, argv, spawnNs);
        if (mode == "connected")
            return childConnected(argc, argv, idleSeconds);
        return 2;
    }

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const QString idle = QString::number(argc > 2 ? std::max(1, atoi(argv[2])) : 6);
    const QString buildDir = QCoreApplication::applicationDirPath();
    QTemporaryDir large;
    QString error;
    if (!large.isValid() || !makeLargeTable(buildDir, QDir(large.path()), &error)) {
        std::printf("no 2,410-row table: %s\n", qPrintable(error));
        return 1;
    }

    Figures hello, shipped, big, connected, helloIdle;
    // Interleaved, so that a busy spell of the machine touches all alike.
    for (int r = 0; r < runs; ++r) {
        runChild({ QStringLiteral("hello") }, buildDir, &hello);
        runChild({ QStringLiteral("start") }, buildDir, &shipped);
        runChild({ QStringLiteral("start") }, large.path(), &big);
    }
    runChild({ QStringLiteral("hello"), QStringLiteral("--idle"), idle }, buildDir, &helloIdle);
    runChild({ QStringLiteral("connected"), QStringLiteral("--idle"), idle }, buildDir, &connected);

    std::printf("start-up, %d runs each (figures of each run)\n", runs);
    std::printf("  hello-world:    first window %s ms (loop from %s ms), freeze %s ms, resident %s MB\n",
        qPrintable(series(hello["firstWindow"], "%.0f")),
        qPrintable(series(hello["loopStart"], "%.0f")), qPrintable(series(hello["freeze"], "%.1f")),
        qPrintable(series(hello["rss"], "%.1f")));
    std::printf("  shipped table:  first window %s ms (loop from %s ms, start tick at %s ms), freeze %s ms, start tick %s ms, resident %s MB, %s rows\n",
        qPrintable(series(shipped["firstWindow"], "%.0f")),
        qPrintable(series(shipped["loopStart"], "%.0f")),
        qPrintable(series(shipped["tickAt"], "%.0f")),
        qPrintable(series(shipped["freeze"], "%.1f")),
        qPrintable(series(shipped["startTick"], "%.1f")), qPrintable(series(shipped["rss"], "%.1f")),
        qPrintable(series(shipped["rows"], "%.0f")));
    std::printf("  2,410 rows:     first window %s ms (loop from %s ms, start tick at %s ms), freeze %s ms, start tick %s ms, resident %s MB, %s rows\n",
        qPrintable(series(big["firstWindow"], "%.0f")),
        qPrintable(series(big["loopStart"], "%.0f")),
        qPrintable(series(big["tickAt"], "%.0f")), qPrintable(series(big["freeze"], "%.1f")),
        qPrintable(series(big["startTick"], "%.1f")), qPrintable(series(big["rss"], "%.1f")),
        qPrintable(series(big["rows"], "%.0f")));
    std::printf("connected and polling, after the table read (%s s idle)\n", qPrintable(idle));
    std::printf("  program: resident %s MB, %s %% of a core (the simulated drive's thread: %s %%)\n",
        qPrintable(series(connected["rss"], "%.1f")), qPrintable(series(connected["idle"], "%.2f")),
        qPrintable(series(connected["idleDrive"], "%.2f")));
    std::printf("  hello-world: resident %s MB, %s %% of a core\n",
        qPrintable(series(helloIdle["rssIdle"], "%.1f")),
        qPrintable(series(helloIdle["idle"], "%.2f")));

    const double helloWindow = median(hello["firstWindow"]);
    compare("start-up freeze, shipped table (worst run)", worst(shipped["freeze"]), "ms",
        worst(hello["freeze"]), 50, QStringLiteral("goal <= 50 ms"));
    compare("start-up freeze, 2,410 rows (worst run)", worst(big["freeze"]), "ms",
        worst(hello["freeze"]), 100, QStringLiteral("goal <= 100 ms"));
    compare("first window after spawn (median)", median(shipped["firstWindow"]), "ms", helloWindow,
        1.5 * helloWindow + StartTickMs,
        QStringLiteral("goal <= 1.5 x hello + %1 ms = %2 ms")
            .arg(StartTickMs)
            .arg(1.5 * helloWindow + StartTickMs, 0, 'f', 0));
    compare("idle, connected and polling", median(connected["idle"]), "% core",
        median(helloIdle["idle"]), 1.0, QStringLiteral("goal < 1 % of a core"));
    const double helloRss = median(hello["rss"]);
    compare("resident after the table read", median(connected["rss"]), "MB", helloRss,
        2 * helloRss, QStringLiteral("goal <= 2 x hello"));
    const double rowsAdded = median(big["rows"]) - median(shipped["rows"]);
    const double perRowKb = rowsAdded > 0
        ? (median(big["rss"]) - median(shipped["rss"])) * 1024.0 / rowsAdded
        : 0;
    // No hello-world has rows: the figure stands beside the two start-ups it
    // comes from.
    compare("memory per table row", perRowKb, "kB", -1, 5,
        QStringLiteral("from resident %1 MB (%2 rows) and %3 MB (%4 rows); goal <= 5 kB")
            .arg(median(shipped["rss"]), 0, 'f', 1)
            .arg(median(shipped["rows"]), 0, 'f', 0)
            .arg(median(big["rss"]), 0, 'f', 1)
            .arg(median(big["rows"]), 0, 'f', 0));
    return 0;
}
