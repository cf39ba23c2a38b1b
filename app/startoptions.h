#pragma once

#include <QStringList>

#include <optional>

class QCommandLineParser;

// What the command line may ask: --help, --version and any number of
// --serial-port PATH.
struct StartOptions {
    QStringList serialPorts;
};

void addStartOptions(QCommandLineParser &parser);
StartOptions startOptionsFrom(const QCommandLineParser &parser);

// Answers a command line the program does not run (--help, --help-all,
// --version, an unknown option, a missing value) before any window system is
// asked for, and returns the exit status (0 or 1); nothing for a command line
// the program runs. Qt's own options (-platform, -style, ...) are let through
// for the application object.
std::optional<int> answerWithoutDisplay(int &argc, char **argv);
