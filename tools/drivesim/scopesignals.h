#pragma once

#include <cstdint>
#include <vector>

namespace drivesim
{

class RegisterBank;

// The drive's scope registers, sampled at the moment a request reads them:
// the signal numbers in 0x1248, 0x124A, 0x124C, 0x124E choose what channels
// 1-4 carry; the USB sample block at 0x2000 holds them as signed 32-bit
// values, low word first (12 registers, the last four zero), and the serial
// pair at 0x3078 holds channels 1 and 2 as signed 16-bit values in the units
// the program shows them in unscaled: the speed signals in rpm (a 16-bit
// register cannot carry 2^-24 of the rated speed), every value held at the
// ends of the 16-bit range.
//
// Signals and their sources: 0 speed (0x1306) and 1 speed set-point (0x1002)
// in units of 2^-24 of the rated speed in 0x117E (as read when 0x117E is 0),
// 2 Q axis current (0x1305), 3 its set-point (0x1001), 5 electric angle
// (0x1319), 8 position reference (0x1008), 9 position feedback (0x1308);
// 4, 6, 7 and numbers above 9 read 0.
namespace scoperegs
{
    constexpr std::uint16_t ChannelSelect = 0x1248; // every second register, four
    constexpr std::uint16_t SampleBlock = 0x2000;
    constexpr int SampleBlockCount = 12;
    constexpr std::uint16_t SerialPair = 0x3078;
    constexpr std::uint16_t RatedSpeed = 0x117E;
} // namespace scoperegs

// The value of scope signal `signal` now.
std::int32_t scopeSignal(const RegisterBank &registers, std::uint16_t signal);
// The same as the serial pair carries it.
std::int16_t serialScopeSignal(const RegisterBank &registers, std::uint16_t signal);

// True for a function-3 request whose registers meet the sample block or the
// serial pair.
bool readsScopeSamples(const std::vector<std::uint8_t> &frame);

// Fills the sample block and the serial pair from the chosen signals.
void sampleScopeRegisters(RegisterBank &registers);

} // namespace drivesim
