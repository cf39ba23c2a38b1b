#pragma once

#include <QList>
#include <QString>

#include <cstdint>

// The board fixture test's result word (0x138C bits 15-0, 0x138D bits
// 31-16) read as the lines the operator sees. Bit 31 set: still running.
namespace fixtureverdict {

enum Colour { Progress = 0, Fault = 1, Passed = 2 };

struct Line
{
    QString text;
    int colour = Progress;
    bool operator==(const Line &o) const { return text == o.text && colour == o.colour; }
};

constexpr std::uint32_t RunningBit = 0x80000000u;

QList<Line> powerBoard(std::uint32_t result);
QList<Line> controlBoard(std::uint32_t result);
// One paragraph of 22 pt type in the line's colour; other colours get the
// text without markup.
QString lineHtml(const QString &text, int colour);

} // namespace fixtureverdict
