/*
 * Computes scope samples from the live register bank just before they are read.
 * SimulatedDrive::serve asks readsScopeSamples about each frame and, on a match, calls
 * sampleScopeRegisters while holding its mutex and before modbus_reply, so the reply carries fresh
 * values. Nothing is kept here between calls; results live only in the bank, overwriting what
 * those registers held.
 */
#include "scopesignals.h"

#include "simulateddrive.h"

#include <algorithm>
#include <cstdint>

namespace drivesim
{

namespace
{

    // The low word sits at reg. Joining as unsigned lets the final conversion supply the sign:
    // high 0xFFFF with low 0xFFFE gives -2.
    std::int32_t int32At(const RegisterBank &r, std::uint16_t reg)
    {
        return std::int32_t(std::uint32_t(r.get(std::uint16_t(reg + 1))) << 16 | r.get(reg));
    }

    // Half-open ranges, so one register at 0x1FFF misses a block starting at 0x2000.
    bool overlaps(unsigned from, unsigned count, unsigned start, unsigned length)
    {
        return from < start + length && start < from + count;
    }

} // namespace

std::int32_t scopeSignal(const RegisterBank &r, std::uint16_t signal)
{
    auto speed = [&r](std::int32_t rpm) {
        // 64 bits are needed, as the product leaves 32 bits from 128 rpm up. With 3000 rated, 1500
        // rpm gives 8388608.
        const std::int64_t rated = r.get(scoperegs::RatedSpeed);
        // A multiplication, not a shift: shifting a negative speed is undefined.
        return rated == 0 ? rpm : std::int32_t(std::int64_t(rpm) * (std::int64_t(1) << 24) / rated);
    };
    switch (signal) {
    case 0:
        return speed(int32At(r, 0x1306));
    case 1:
        return speed(int32At(r, 0x1002));
    case 2:
        // The cast keeps the sign: 0xFFFF reads as -1, whereas signal 5 stays unsigned.
        return std::int16_t(r.get(0x1305));
    case 3:
        return std::int16_t(r.get(0x1001));
    case 5:
        return r.get(0x1319);
    case 8:
        return int32At(r, 0x1008);
    case 9:
        return int32At(r, 0x1308);
    default:
        return 0;
    }
}

std::int16_t serialScopeSignal(const RegisterBank &r, std::uint16_t signal)
{
    std::int32_t value = 0;
    switch (signal) {
    case 0:
        value = int32At(r, 0x1306);
        break;
    case 1:
        value = int32At(r, 0x1002);
        break;
    default:
        value = scopeSignal(r, signal);
        break;
    }
    // An angle of 40000 becomes 32767 here instead of wrapping negative.
    return std::int16_t(std::clamp<std::int32_t>(value, INT16_MIN, INT16_MAX));
}

bool readsScopeSamples(const std::vector<std::uint8_t> &frame)
{
    if (frame.size() < 8 || frame[1] != 3)
        return false;
    const unsigned start = unsigned(frame[2]) << 8 | frame[3];
    const unsigned count = unsigned(frame[4]) << 8 | frame[5];
    return overlaps(start, count, scoperegs::SampleBlock, scoperegs::SampleBlockCount)
        || overlaps(start, count, scoperegs::SerialPair, 2);
}

void sampleScopeRegisters(RegisterBank &r)
{
    for (int channel = 0; channel < 4; ++channel) {
        const std::uint16_t signal = r.get(std::uint16_t(scoperegs::ChannelSelect + 2 * channel));
        const std::uint32_t value = std::uint32_t(scopeSignal(r, signal));
        const std::uint16_t at = std::uint16_t(scoperegs::SampleBlock + 2 * channel);
        r.set(at, std::uint16_t(value & 0xFFFF));
        r.set(std::uint16_t(at + 1), std::uint16_t(value >> 16));
        if (channel < 2)
            r.set(std::uint16_t(scoperegs::SerialPair + channel),
                std::uint16_t(serialScopeSignal(r, signal)));
    }
    // Four channels of two registers fill offsets 0 to 7.
    for (int i = 8; i < scoperegs::SampleBlockCount; ++i)
        r.set(std::uint16_t(scoperegs::SampleBlock + i), 0);
}

} // namespace drivesim
