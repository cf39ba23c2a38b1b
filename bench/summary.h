#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>

#include <cstdio>

// One line of the table bench/run prints after every benchmark's own
// figures: what was measured, the program's figure, and the reference it is
// set beside (an independent tool, the wire time, or nothing).
inline void summaryLine(const char *what, const char *ours, const char *reference = "")
{
    std::printf("SUMMARY|%s|%s|%s\n", what, ours, reference);
}

// This process's resident size in kB, from /proc/self/status (-1 when it
// cannot be read).
inline long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}
