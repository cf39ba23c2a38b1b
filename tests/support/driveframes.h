#pragma once

#include "support/drivesimfixture.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

// Request frames as they reached a simulated drive, in a short text form for
// comparisons: "6 1024 0004" (function, register, value), "16 1002 fffe
// ffff" (the registers' words in frame order), "3 1296 x1" (a read of one
// register).
inline QString describeFrame(const QByteArray &frame)
{
    auto word = [&frame](int at) {
        return (std::uint8_t(frame.at(at)) << 8) | std::uint8_t(frame.at(at + 1));
    };
    const int function = std::uint8_t(frame.at(1));
    QString text = QStringLiteral("%1 %2").arg(function).arg(word(2), 4, 16, QLatin1Char('0'));
    if (function == 6) {
        text += QStringLiteral(" %1").arg(word(4), 4, 16, QLatin1Char('0'));
    } else if (function == 16) {
        for (int i = 0; i < word(4); ++i)
            text += QStringLiteral(" %1").arg(word(7 + 2 * i), 4, 16, QLatin1Char('0'));
    } else if (function == 3) {
        text += QStringLiteral(" x%1").arg(word(4));
    }
    return text;
}

// The write frames (functions 6 and 16) that reached the drive, oldest first.
inline QStringList driveWrites(const DriveSimFixture &sim)
{
    QStringList out;
    for (const QByteArray &frame : sim.requests())
        if (frame.at(1) == 6 || frame.at(1) == 16)
            out << describeFrame(frame);
    return out;
}

// Every frame that reached the drive but the monitor poll's block reads.
inline QStringList driveFramesBesidesPoll(const DriveSimFixture &sim)
{
    static const int pollBlocks[] = { 0x1301, 0x1311, 0x1321, 0x1332, 0x1342, 0x1000 };
    QStringList out;
    for (const QByteArray &frame : sim.requests()) {
        const int reg = (std::uint8_t(frame.at(2)) << 8) | std::uint8_t(frame.at(3));
        bool poll = false;
        for (int block : pollBlocks)
            poll = poll || (frame.at(1) == 3 && reg == block);
        if (!poll)
            out << describeFrame(frame);
    }
    return out;
}
