#pragma once

#include <cstdint>

// One single-parameter write on its way to the drive: kind 1 is a 16-bit
// value (function 6), kind 2 a 32-bit value (function 16, low word first).
struct PendingWrite
{
    int kind = 0;
    std::uint16_t reg = 0;
    std::int32_t value = 0;
    // Sent once, with one attempt, and never again: for factory data where a
    // repeat after a lost reply could write twice. A failure gives up at once.
    bool oneShot = false;
};
