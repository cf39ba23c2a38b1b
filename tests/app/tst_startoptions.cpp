/*
 * Checks what the program settles before its windows exist: parsing of the command line, the extra
 * serial ports, and the built-in pictures. Parsing and the port list are called directly in the
 * test process, while help, version and faulty command lines are tried on the built servotool as a
 * child process. The port list and the resources belong to the whole process, so the port test
 * clears its entries before and after use.
 */
#include "app/appresources.h"
#include "app/startoptions.h"
#include "link/portlist.h"
#include "link/stationaddress.h"

#include <QCommandLineParser>
#include <QFile>
#include <QProcess>
#include <QtTest>

// The command line, the extra serial ports it adds, and what the program
// finds in its resources before any window exists.
class TestStartOptions : public QObject
{
    Q_OBJECT
private slots:
    void serialPortsRepeat();
    void extraPortsJoinThePortList();
    void programAnswersHelpAndVersion();
    void commandLinesNotRunNeedNoDisplay_data();
    void commandLinesNotRunNeedNoDisplay();
    void startValuesBeforeAnyWindow();
};

void TestStartOptions::serialPortsRepeat()
{
    QCommandLineParser parser;
    // The parser knows only options added beforehand; without this call parse() would refuse
    // --serial-port as unknown.
    addStartOptions(parser);
    QVERIFY(parser.parse(
        { "servotool", "--serial-port", "/dev/pts/7", "--serial-port=/tmp/ttyDrive" }));
    // Both spellings, with a space and with "=", are collected in the order given.
    QCOMPARE(startOptionsFrom(parser).serialPorts, (QStringList { "/dev/pts/7", "/tmp/ttyDrive" }));

    QCommandLineParser none;
    addStartOptions(none);
    QVERIFY(none.parse({ "servotool" }));
    QVERIFY(startOptionsFrom(none).serialPorts.isEmpty());

    QCommandLineParser missing;
    addStartOptions(missing);
    // An option that needs a value and ends the line makes parse() itself fail, so no empty port
    // name gets as far as startOptionsFrom().
    QVERIFY(!missing.parse({ "servotool", "--serial-port" }));
}

void TestStartOptions::extraPortsJoinThePortList()
{
    serialports::clearExtraPorts();
    // The empty name is dropped and the second "/dev/pts/7" ignored: four names in, two out, in
    // the order of first appearance.
    serialports::addExtraPorts({ "/dev/pts/7", "", "/tmp/ttyDrive", "/dev/pts/7" });
    QCOMPARE(serialports::extraPorts(), (QStringList { "/dev/pts/7", "/tmp/ttyDrive" }));
    // The list offered to the user has to hold each extra port once, also beside the ports the
    // system reports.
    const QStringList names = serialports::portNames();
    QCOMPARE(names.count("/dev/pts/7"), 1);
    QCOMPARE(names.count("/tmp/ttyDrive"), 1);
    serialports::clearExtraPorts();
}

void TestStartOptions::programAnswersHelpAndVersion()
{
    const QString program = QStringLiteral(SERVO_BUILD_DIR "/servotool");
    // No display of any kind: help and version must not need one.
    QProcessEnvironment headless = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too: a test run that sets it, for instance to offscreen, would pass it
    // on and hide a need for a display.
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        headless.remove(QString::fromLatin1(name));
    QProcess version;
    version.setProcessEnvironment(headless);
    version.start(program, { "--version" });
    QVERIFY(version.waitForFinished(30000));
    QCOMPARE(version.exitCode(), 0);
    QVERIFY(version.readAllStandardOutput().contains("2.3.6"));

    QProcess help;
    help.setProcessEnvironment(headless);
    help.start(program, { "--help" });
    QVERIFY(help.waitForFinished(30000));
    QCOMPARE(help.exitCode(), 0);
    const QByteArray text = help.readAllStandardOutput();
    QVERIFY(text.contains("--serial-port <PATH>"));

    // Runs with the inherited environment and only asks for a failure status; the exact status and
    // message are checked in the rows below.
    QProcess wrong;
    wrong.start(program, { "--no-such-option" });
    QVERIFY(wrong.waitForFinished(30000));
    QVERIFY(wrong.exitCode() != 0);
}

void TestStartOptions::commandLinesNotRunNeedNoDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("output"); // standard output and error together
    QTest::newRow("help") << QStringList { "--help" } << 0 << "--serial-port <PATH>";
    QTest::newRow("help, short") << QStringList { "-h" } << 0 << "--help-all";
    QTest::newRow("help with Qt's options")
        << QStringList { "--help-all" } << 0 << "--platform <platformName[:options]>";
    QTest::newRow("version") << QStringList { "--version" } << 0 << "servotool 2.3.6";
    // Qt's own options have to be accepted ahead of --version, and naming xcb must not make the
    // program connect to a display before it answers.
    QTest::newRow("version after Qt's own options")
        << QStringList { "-style", "fusion", "-platform", "xcb", "--version" } << 0
        << "servotool 2.3.6";
    QTest::newRow("unknown option") << QStringList { "--no-such-option" } << 1
                                    << "Unknown option 'no-such-option'.";
    QTest::newRow("missing value") << QStringList { "--serial-port" } << 1
                                   << "Missing value after '--serial-port'.";
    // The bad option decides the status, 1 and not 0, even though help was asked for as well.
    QTest::newRow("help beside a bad option")
        << QStringList { "--help", "--no-such-option" } << 1 << "--help";
}

// With no display of any kind, every command line the program does not run
// gets its answer and a status of 0 or 1, never an abort.
void TestStartOptions::commandLinesNotRunNeedNoDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, output);
    QProcessEnvironment headless = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        headless.remove(QString::fromLatin1(name));
    QProcess program;
    program.setProcessEnvironment(headless);
    // Help and version may go to one channel and errors to the other; merged, a single search
    // covers both.
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(SERVO_BUILD_DIR "/servotool"), arguments);
    QVERIFY(program.waitForFinished(30000));
    const QString text = QString::fromLocal8Bit(program.readAll());
    // Comes before the exit code, which is meaningful only if the process ended by itself; an
    // abort shows up here as a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    QVERIFY2(text.contains(output), qPrintable(text));
}

void TestStartOptions::startValuesBeforeAnyWindow()
{
    QCOMPARE(stationAddressText, QStringLiteral("01"));
    registerResources();
    registerResources(); // a second call is harmless
    // pixmap() gives a null picture for a path that is not registered, so this proves each file is
    // present and can be decoded. Paths with one slash and with two are both in use and both have
    // to resolve.
    for (const char *path : { "://images1/123.png", "://images2/错误1.png", "://images2/警告1.png",
             "://images2/提示1.png", "://images2/退出1.png", ":/images2/Monitor2.png",
             ":/images2/SaveEEP1.png", ":/images2/Config_DiDo1.png", ":/images2/red_point_1.png",
             "://images2/ParamTable1.png" })
        QVERIFY2(!QIcon(QString::fromUtf8(path)).pixmap(16, 16).isNull(), path);
    // Named by the splash screen, the status bar and the exit dialog, but
    // never part of the program: those show no picture.
    for (const char *path :
        { "://images1/l888oad.png", ":/images1/log21.png", ":/images1/backgroud1.png" })
        QVERIFY2(!QFile::exists(QString::fromUtf8(path)), path);
}

// Creates the application object before the tests run, which the pictures in
// startValuesBeforeAnyWindow need. This executable therefore needs a Qt platform itself, unlike
// the child processes it starts.
QTEST_MAIN(TestStartOptions)
#include "tst_startoptions.moc"
