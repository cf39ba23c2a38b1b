#pragma once

#include "link/modbusframes.h"
#include "link/serialsettings.h"

#include <array>
#include <cstdint>

class QSerialPort;

// Reply time-outs T1..T7 in ms, chosen by baud rate. T1: function-6 writes
// and most job periods; T2: function-16 writes, table reads, single register
// reads; T3: the alarm-mask read; T7: the monitor poll. T4..T6 are carried
// along unused.
using SerialTimeouts = std::array<int, 7>;
SerialTimeouts serialTimeoutsForBaud(int baudRate);

// Marks one drive exchange in progress. Jobs run processEvents, so another
// job's tick can fire while an exchange waits (for example inside a USB
// transfer); that tick must leave the link alone and try again next time.
class ExchangeGuard
{
public:
    static bool busy() { return depth > 0; }

    class Scope
    {
    public:
        Scope() { ++depth; }
        ~Scope() { --depth; }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;
    };

private:
    static inline int depth = 0;
};

// One blocking Modbus RTU request/reply transaction on a serial port, with up
// to three attempts. The port is only polled (no signal is connected): all
// reading happens inside transact().
class SerialTransport
{
public:
    explicit SerialTransport(QSerialPort *port) : m_port(port) {}

    // (Re)opens the port with the record's settings; false when it cannot be
    // opened.
    bool open(const SettingsRecord &settings);

    // function 3 (count registers into reply), 6 (low 16 bits of value) or 16
    // (all 32 bits of value as two registers, low word first). True means a
    // reply that passed its checks was received. Refused at once while another
    // exchange is in progress, and for a read count outside 1..28.
    // `attempts` frames at most (1..3).
    bool transact(std::uint8_t station, std::uint16_t function, std::uint16_t reg,
                  std::int32_t value, std::uint16_t count, ReadReply &reply,
                  std::uint16_t timeoutMs, int attempts = 3);

    // Frames written by the last transact() (one per attempt).
    int lastAttempts() const { return m_lastAttempts; }

    // The reply checks, pure so they can be tested and fuzzed on their own.
    // `reply` is every byte received; `expected` the reply length of the
    // request. Function 3 looks at the first `expected` bytes only.
    static bool checkReadReply(const QByteArray &reply, std::uint8_t station, int expected);
    static bool checkWriteReply(const QByteArray &reply, std::uint8_t station,
                                std::uint16_t function, std::uint16_t reg);
    // Copies a checked function-3 reply into the ReadReply layout, with the
    // requested start register at bytes 3-4.
    static void fillReadReply(const QByteArray &reply, std::uint16_t startRegister,
                              std::uint16_t count, ReadReply &out);

private:
    enum class Attempt { Passed, Failed };
    Attempt attempt(const QByteArray &frame, std::uint8_t station, std::uint16_t function,
                    std::uint16_t reg, std::uint16_t count, ReadReply &reply, int timeoutMs);

    QSerialPort *m_port;
    int m_lastAttempts = 0;
};
