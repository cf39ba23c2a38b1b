#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// The words the command-source dialogs build. 100A holds the operating mode
// in bits 0-3 and the torque direction in bit 4; 108C holds the speed loop's
// command source in bits 0-3. The dialogs replace only those fields and carry
// the other bits over from what the drive holds.
namespace commandsource {

// Speed and torque loop source codes (108C bits 0-3, 1062).
constexpr int SourceUsbRs485 = 2;
constexpr int SourceAnalog0 = 3;
constexpr int SourceAnalog1 = 4;
constexpr int SourcePwm = 5;

// 100A with the mode field cleared: the position loop.
inline std::uint16_t positionLoopWord(std::uint16_t current)
{
    return std::uint16_t(current & 0xFFF0);
}

// 100A for the loop combo of the analog and PWM dialogs: item 0 the speed
// loop (1), item 1 the current loop (2), anything else 0.
inline std::uint16_t loopModeWord(std::uint16_t current, int loopIndex)
{
    const int mode = loopIndex == 0 ? 1 : loopIndex == 1 ? 2 : 0;
    return std::uint16_t((current & 0xFFF0) | mode);
}

// 108C with the speed loop's source replaced.
inline std::uint16_t speedSourceWord(std::uint16_t current, int source)
{
    return std::uint16_t((current & 0xFFF0) | (source & 0x0F));
}

// 100A of the USB/RS422/RS485 dialog, built from nothing: the working mode
// item gives bits 0-3 (0, 1, 2, then 6 and 7 for the internal modes) and the
// direction item bit 4, which the internal modes never get.
inline std::uint16_t usbModeWord(int modeIndex, int directionIndex)
{
    static const int modes[] = {0, 1, 2, 6, 7};
    if (modeIndex < 0 || modeIndex > 4)
        return 0;
    const int direction = modeIndex <= 2 ? (directionIndex & 1) : 0;
    return std::uint16_t(modes[modeIndex] | (direction << 4));
}

// What the enable choice writes to 1000, in order: off "1"; on "1" then
// "10"; through the digital inputs "0"; ignore nothing.
inline QStringList enableWrites(bool defaultOff, bool defaultOn, bool externalIo)
{
    if (defaultOff)
        return {QStringLiteral("1")};
    if (defaultOn)
        return {QStringLiteral("1"), QStringLiteral("10")};
    if (externalIo)
        return {QStringLiteral("0")};
    return {};
}

inline QString hex4(std::uint16_t word)
{
    return QStringLiteral("%1").arg(word, 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace commandsource
