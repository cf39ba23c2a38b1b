#pragma once

#include "link/modbusframes.h"

#include <QByteArray>

#include <cstdint>

// What one drive exchange asks: the request of function 3, 6 or 16, how long
// each attempt waits for its reply, and how many attempts there are.
struct ExchangeRequest {
    std::uint8_t station = 1;
    std::uint8_t function = modbus::ReadHolding;
    std::uint16_t reg = 0;
    std::int32_t value = 0; // function 6: low 16 bits; function 16: all 32 bits
    std::uint16_t count = 1; // function 3 only, 1..modbus::MaxReadRegisters
    int timeoutMs = 50; // t: the reply's first byte may come any time within it
    int attempts = 3;

    // A function-3 read of `count` registers from `reg`.
    static ExchangeRequest read(std::uint16_t reg, std::uint16_t count, int timeoutMs)
    {
        ExchangeRequest r;
        r.function = modbus::ReadHolding;
        r.reg = reg;
        r.count = count;
        r.timeoutMs = timeoutMs;
        return r;
    }

    // The request frame, or an empty array when it cannot be built (another
    // function, a read count outside 1..28).
    QByteArray frame() const;
    // Bytes of the full reply: 2 x count + 5 for function 3, 8 for a write.
    int replyLength() const;
};

namespace modbus
{

// The silence that separates two RTU frames: 3.5 characters of 11 bits,
// fixed at 1750 us above 19200 Bd where the character time gets too short
// for a receiver's timer. Always rounded up because the line asks for at
// least that much.
int interFrameGapUs(int baudRate);

// Length of the frame starting at bytes[0] by its layout as a reply: 5 for
// an exception reply, 2 x n + 5 for a function-3 reply (from its byte count),
// 8 for a write echo; 0 when more bytes are needed to tell, -1 for a function
// no reply of ours has.
int replyFrameLength(const QByteArray &bytes);

} // namespace modbus

// Takes replies out of the bytes received so far, the way the serial-line
// guide asks of a master: as soon as the buffer holds the whole reply of the
// request and it passes its checks, the exchange is answered (bytes after it
// are ignored); a frame from another station, or one failing its checks, is
// dropped while the attempt's timer runs. Pure, so that it can be tested on
// frames and fuzzed on its own.
class ReplyScanner
{
public:
    enum class Verdict {
        Incomplete, // nothing decided yet: wait for more bytes
        Answered, // the reply is whole and checked; see reply()
        Refused, // an exception reply of our station and function; see code()
    };

    explicit ReplyScanner(const ExchangeRequest &request) : m_request(request) { }

    // Appends the bytes and scans; dropped bytes leave the buffer.
    Verdict feed(const QByteArray &bytes);
    void clear() { m_buffer.clear(); }

    // The checked reply in the ReadReply layout (function 3: station,
    // function, byte count, requested start register, data; a write: its
    // echo's first bytes).
    const ReadReply &reply() const { return m_reply; }
    std::uint8_t code() const { return m_code; }
    // Whole frames with a valid CRC that were not the answer (another
    // station, a reply of another layout or register) plus frames of our
    // reply's layout that failed their CRC: replies the drive sent that this
    // exchange could not take.
    int rejectedReplies() const { return m_rejected; }
    // The buffer starts with what may become our reply (station and
    // function match, and for function 3 the byte count): a reply under way.
    bool replyUnderWay() const;
    int buffered() const { return int(m_buffer.size()); }

private:
    Verdict scan();
    bool ours(int length) const;

    ExchangeRequest m_request;
    QByteArray m_buffer;
    ReadReply m_reply {};
    std::uint8_t m_code = 0;
    int m_rejected = 0;
};

// Counts whole frames (any station or function a reply can have, valid CRC)
// in bytes that nobody awaits, dropping junk a byte at a time; a frame still
// arriving stays in the buffer. Used to discard surplus replies.
int takeWholeFrames(QByteArray &buffer);
