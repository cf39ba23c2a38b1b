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
    // Help, version and a command line in error are answered before the
    // application object exists: making it needs a display, and none of
    // them may.
    if (const std::optional<int> status = answerWithoutDisplay(argc, argv))
        return *status;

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
