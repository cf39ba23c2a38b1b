#include "app/startoptions.h"

#include <QCommandLineParser>

namespace
{

const char *const serialPortOption = "serial-port";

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
