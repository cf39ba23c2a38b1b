#pragma once

#include <QString>

#include <optional>

// The curve-type word of register 0x1254: bits 0-3 the waveform (0 square,
// 1 sine, 2 triangular, 3 trapezoidal), bits 4-7 the number of waveform
// cycles (1 to 10), bits 8-15 kept as they are.
namespace curvetest
{

inline quint16 withWaveform(quint16 word, int waveform)
{
    return quint16((word & 0xFFF0) | (waveform & 0xF));
}

inline quint16 withCycles(quint16 word, int cycles)
{
    return quint16((word & 0xFF0F) | ((cycles & 0xF) << 4));
}

// Four upper-case hex digits, as the table shows 16-bit hex parameters.
inline QString wordText(quint16 word)
{
    return QStringLiteral("%1").arg(word, 4, 16, QLatin1Char('0')).toUpper();
}

// The word of a table text of up to four hex digits; nothing for any other
// text.
inline std::optional<quint16> parseWord(const QString &text)
{
    bool ok = false;
    const uint value = text.trimmed().toUInt(&ok, 16);
    if (!ok || text.trimmed().size() > 4)
        return std::nullopt;
    return quint16(value);
}

// Selector indexes the word stands for: waveform 0-3 and cycle count 1-10
// (index count - 1); -1 where the word holds no such item.
inline int waveformIndex(quint16 word)
{
    const int w = word & 0xF;
    return w <= 3 ? w : -1;
}

inline int cycleIndex(quint16 word)
{
    const int c = (word >> 4) & 0xF;
    return c >= 1 && c <= 10 ? c - 1 : -1;
}

} // namespace curvetest
