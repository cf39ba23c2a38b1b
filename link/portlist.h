#pragma once

#include <QStringList>

#include <optional>

// Serial ports named on the command line (--serial-port). QSerialPortInfo does
// not list pseudo-terminals, so every port list the program shows offers these
// paths as well.
namespace serialports
{

// Adds paths in order, skipping empty ones and ones already known.
void addExtraPorts(const QStringList &paths);
QStringList extraPorts();
void clearExtraPorts();
// The ports QSerialPortInfo finds, then the extra paths not among them.
QStringList portNames();

// Which of `names` a port list offers first: the first port given on the
// command line, else the port over which the drive last answered
// (`lastConnected`), else the first; -1 for an empty list.
int preferredIndex(const QStringList &names, const QString &lastConnected);
// What to tell a user whose system lists no serial port.
QString noPortText();

// Tests: the ports taken for the system's (a machine without any, or with
// given ones); nullopt gives QSerialPortInfo's again.
void setSystemPortsForTests(const std::optional<QStringList> &names);

} // namespace serialports
