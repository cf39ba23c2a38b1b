/*
 * Merges the serial ports Qt reports with paths added by the program, and picks the entry a list
 * should preselect. Two function-local statics hold the state shared by the whole process: the
 * extra paths and an optional replacement for the system's ports. The order in which paths were
 * added is kept, because preferredIndex() ranks them by it.
 */
#include "link/portlist.h"

#include <QSerialPortInfo>

namespace serialports
{

namespace
{

    QStringList &extras()
    {
        static QStringList paths;
        return paths;
    }

    std::optional<QStringList> &systemPortsForTests()
    {
        static std::optional<QStringList> names;
        return names;
    }

} // namespace

void addExtraPorts(const QStringList &paths)
{
    for (const QString &path : paths)
        if (!path.isEmpty() && !extras().contains(path))
            extras() << path;
}

QStringList extraPorts()
{
    return extras();
}

void clearExtraPorts()
{
    extras().clear();
}

QStringList portNames()
{
    QStringList names;
    // An engaged optional counts even when its list is empty, which stands for a machine without
    // ports; only nullopt reaches QSerialPortInfo.
    if (systemPortsForTests()) {
        names = *systemPortsForTests();
    } else {
        const auto ports = QSerialPortInfo::availablePorts();
        for (const QSerialPortInfo &info : ports)
            names << info.portName();
    }
    for (const QString &path : extras())
        if (!names.contains(path))
            names << path;
    return names;
}

void setSystemPortsForTests(const std::optional<QStringList> &names)
{
    systemPortsForTests() = names;
}

int preferredIndex(const QStringList &names, const QString &lastConnected)
{
    if (names.isEmpty())
        return -1;
    // Walks the extras, not `names`: with extras B, A and names A, B the result is 1.
    for (const QString &path : extras())
        if (names.contains(path))
            return int(names.indexOf(path));
    if (!lastConnected.isEmpty() && names.contains(lastConnected))
        return int(names.indexOf(lastConnected));
    return 0;
}

QString noPortText()
{
    // The option on a line of its own, where no wrap breaks it at its dash.
    return QStringLiteral("No serial port was found. Connect the USB-serial adapter and press "
                          "\"Refresh\", or start the program with\n--serial-port PATH");
}

} // namespace serialports
