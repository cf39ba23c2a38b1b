#pragma once

#include "link/modbusframes.h"

#include <QMetaType>
#include <QString>

#include <cstdint>

// The one result every drive exchange ends with, on the serial line and on USB
// alike. Jobs decide on it, never on a bare bool: a drive that refuses a
// request has answered, so a refusal is final (no retry) and is no link
// failure, while silence and a lost port are.
enum class ExchangeResult {
    Answered,   // the reply arrived whole and passed its checks
    Refused,    // the drive sent an exception reply (function | 0x80)
    NoAnswer,   // time-out, short or bad reply after every attempt
    PortLost,   // I/O error, port or device gone
};

struct ExchangeOutcome
{
    ExchangeResult result = ExchangeResult::NoAnswer;
    std::uint8_t exceptionCode = 0;   // set when Refused
    ReadReply reply{};                // the checked reply when Answered
    int attempts = 0;                 // frames written for this exchange

    bool answered() const { return result == ExchangeResult::Answered; }
    bool refused() const { return result == ExchangeResult::Refused; }
    // Counts toward the link's failure count (refusals do not).
    bool linkFailure() const
    {
        return result == ExchangeResult::NoAnswer || result == ExchangeResult::PortLost;
    }
};

// Carried by queued signals (the USB transfers end on a worker thread).
Q_DECLARE_METATYPE(ExchangeOutcome)

// The meaning of a Modbus exception code as the user reads it:
// 01 illegal function, 02 illegal data address, 03 illegal data value,
// 04 device failure, others by number.
inline QString exceptionMeaning(std::uint8_t code)
{
    switch (code) {
    case 1:
        return QStringLiteral("illegal function");
    case 2:
        return QStringLiteral("illegal data address");
    case 3:
        return QStringLiteral("illegal data value");
    case 4:
        return QStringLiteral("device failure");
    default:
        return QStringLiteral("exception code %1").arg(code);
    }
}
