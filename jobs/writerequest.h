#pragma once

#include "link/replyscanner.h"

#include <cstdint>

// The exchange of one parameter write: function 6 for a 16-bit value, or
// function 16 of two registers, low word first, for a 32-bit one.
inline ExchangeRequest writeRequest(
    std::uint16_t reg, std::int32_t value, bool wide, int serialTimeoutMs, int serialAttempts = 3)
{
    ExchangeRequest r;
    r.function = wide ? modbus::WriteMultiple : modbus::WriteSingle;
    r.reg = reg;
    r.value = wide ? value : std::int32_t(std::uint16_t(value));
    r.count = wide ? 2 : 1;
    r.timeoutMs = serialTimeoutMs;
    r.attempts = serialAttempts;
    return r;
}
