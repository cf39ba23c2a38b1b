#pragma once

#include <QStringList>

class QCommandLineParser;

// What the command line may ask: --help, --version and any number of
// --serial-port PATH.
struct StartOptions {
    QStringList serialPorts;
};

void addStartOptions(QCommandLineParser &parser);
StartOptions startOptionsFrom(const QCommandLineParser &parser);
