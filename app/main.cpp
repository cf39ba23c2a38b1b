#include "app/appfonts.h"
#include "app/appresources.h"
#include "app/mainmainwindow.h"
#include "app/startoptions.h"
#include "link/portlist.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPixmap>
#include <QSplashScreen>

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("servotool"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.3.6"));
    {
        // --help and --version answer before the application object exists:
        // making it needs a display, and asking for help must not.
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        QCommandLineParser early;
        // Qt's own options ("-stylesheet") are single-dash words, not a row
        // of one-letter options that could spell "-h".
        early.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        addStartOptions(early);
        early.parse(arguments);
        if (early.isSet(QStringLiteral("help")) || early.isSet(QStringLiteral("version"))) {
            // The parser names the program from the application's arguments;
            // a core application needs no display.
            QCoreApplication core(argc, argv);
            if (early.isSet(QStringLiteral("help")))
                early.showHelp(0);
            early.showVersion();
        }
    }

    registerResources();
    QApplication app(argc, argv);
    appfonts::installSubstitutions();

    QCommandLineParser parser;
    addStartOptions(parser);
    parser.process(app);
    serialports::addExtraPorts(startOptionsFrom(parser).serialPorts);

    // No picture is stored under this path: the splash carries only its text.
    QPixmap pixmap(QStringLiteral("://images1/l888oad.png"));
    auto *splash = new QSplashScreen(pixmap);
    splash->show();
    splash->showMessage(
        QStringLiteral("加载中……，请稍后！"), Qt::AlignTop | Qt::AlignRight, Qt::blue);

    // Stays hidden until its start-up tick has asked for the drive family.
    MainMainWindow shell(nullptr, QStringLiteral("GeneralServoParameter-KTR20E81-1_7.xls"));
    delete splash;
    return app.exec();
}
