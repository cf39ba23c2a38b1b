#include "app/startoptions.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>

namespace
{

const char *const serialPortOption = "serial-port";

// The options the application object takes for itself (QGuiApplication,
// QApplication and the X11 platform): flags, then those that take a value.
// The check of the command line must know them, or it would refuse
// "-platform offscreen" as an unknown option.
const char *const qtFlagOptions[] = { "reverse", "widgetcount", "nograb", "dograb", "sync",
    "testability" };
const char *const qtValueOptions[] = { "platform", "platformpluginpath", "platformtheme",
    "plugin", "qmljsdebugger", "qwindowgeometry", "qwindowicon", "qwindowtitle", "session",
    "style", "stylesheet", "display", "geometry", "title", "icon", "name", "visual", "ncols",
    "cmap", "im", "inputstyle" };

void addQtOptions(QCommandLineParser &parser)
{
    for (const char *name : qtFlagOptions)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));
    for (const char *name : qtValueOptions)
        parser.addOption(
            QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
}

} // namespace

void addStartOptions(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Commissioning, tuning and monitoring of servo drives over Modbus RTU."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(QCommandLineOption(QString::fromLatin1(serialPortOption),
        QStringLiteral("Offer PATH (for example a pseudo-terminal) in every serial port list. "
                       "May be given more than once."),
        QStringLiteral("PATH")));
}

StartOptions startOptionsFrom(const QCommandLineParser &parser)
{
    StartOptions options;
    options.serialPorts = parser.values(QString::fromLatin1(serialPortOption));
    return options;
}

std::optional<int> answerWithoutDisplay(int &argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser check;
    // Qt's own options ("-stylesheet") are single-dash words, not a row of
    // one-letter options that could spell "-h".
    check.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    addStartOptions(check);
    addQtOptions(check);
    if (!check.parse(arguments)) {
        const QString program = QFileInfo(arguments.value(0)).fileName();
        std::fprintf(stderr, "%s: %s\nTry '%s --help' for the options.\n",
            qPrintable(program), qPrintable(check.errorText()), qPrintable(program));
        return 1;
    }
    // The help and version texts come from a parser of the program's own
    // options; showHelp and showVersion end the program.
    QCommandLineParser own;
    addStartOptions(own);
    if (check.isSet(QStringLiteral("help-all"))) {
        // Qt lists its options only through a GUI application, which the
        // offscreen platform gives without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        own.process(app);
    }
    if (check.isSet(QStringLiteral("help")) || check.isSet(QStringLiteral("version"))) {
        // The parser names the program from the application's arguments; a
        // core application needs no display.
        QCoreApplication core(argc, argv);
        if (check.isSet(QStringLiteral("help")))
            own.showHelp(0);
        own.showVersion();
    }
    return std::nullopt;
}
