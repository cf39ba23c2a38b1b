/*
 * Builds request frames and picks their replies out of a byte stream that may also hold junk,
 * partial frames or other stations' traffic. feed() appends to the buffer and scan() works on its
 * head: measure it by layout, wait if it is short, check the CRC, then match it against the
 * request. Answered and Refused both empty the buffer. The rejected count survives clear(), so
 * SerialExchange can compare it between tries. takeWholeFrames() walks a buffer in a similar way
 * without a request to match.
 */
#include "link/replyscanner.h"

#include <cmath>

namespace
{

// QByteArray holds plain char, which may be signed: without the cast 0x83 could read as -125 and
// match no function code.
std::uint8_t at(const QByteArray &b, int i)
{
    return std::uint8_t(b.at(i));
}

bool crcMatches(const QByteArray &b, int length)
{
    if (length < 4 || b.size() < length)
        return false;
    const std::uint16_t crc = modbusCrc16(b, std::uint8_t(length - 2));
    // The CRC travels low byte first: 0x1234 ends the frame as 34 12.
    return at(b, length - 2) == (crc & 0xFF) && at(b, length - 1) == (crc >> 8);
}

} // namespace

QByteArray ExchangeRequest::frame() const
{
    switch (function) {
    case modbus::ReadHolding:
        return buildReadFrame(station, reg, count);
    case modbus::WriteSingle:
        // The cast keeps the low 16 bits, so -1 goes out as 0xFFFF.
        return buildWriteSingleFrame(station, reg, std::uint16_t(value));
    case modbus::WriteMultiple:
        return buildWriteDoubleFrame(station, reg, value);
    default:
        return {};
    }
}

int ExchangeRequest::replyLength() const
{
    return function == modbus::ReadHolding ? 2 * count + 5 : 8;
}

int modbus::interFrameGapUs(int baudRate)
{
    // Catching zero and negative rates here also keeps the division below valid. At 9600 Bd that
    // gives 4010.4, rounded up to 4011 us.
    if (baudRate <= 0 || baudRate > 19200)
        return 1750;
    return int(std::ceil(3.5 * 11.0 * 1e6 / baudRate));
}

int modbus::replyFrameLength(const QByteArray &bytes)
{
    if (bytes.size() < 2)
        return 0;
    const std::uint8_t function = at(bytes, 1);
    // An exception reply is the function with its top bit set, one code byte and the CRC, hence 5
    // bytes whatever was asked.
    if (function & 0x80)
        return 5;
    if (function == ReadHolding)
        return bytes.size() < 3 ? 0 : at(bytes, 2) + 5;
    if (function == WriteSingle || function == WriteMultiple)
        return 8;
    return -1;
}

bool ReplyScanner::replyUnderWay() const
{
    const QByteArray &b = m_buffer;
    if (b.isEmpty() || at(b, 0) != m_request.station)
        return false;
    if (b.size() < 2)
        return true;
    const std::uint8_t function = at(b, 1);
    if (function == (m_request.function | 0x80))
        return true;
    if (function != m_request.function)
        return false;
    // Until the byte count arrives the benefit of the doubt holds; then a read of 16 registers
    // needs 32 here.
    return m_request.function != modbus::ReadHolding || b.size() < 3
        || at(b, 2) == 2 * m_request.count;
}

bool ReplyScanner::ours(int length) const
{
    // Reads bytes 0 and 1 unchecked, so the buffer must hold at least two.
    return at(m_buffer, 0) == m_request.station && at(m_buffer, 1) == m_request.function
        && length == m_request.replyLength();
}

ReplyScanner::Verdict ReplyScanner::feed(const QByteArray &bytes)
{
    m_buffer += bytes;
    return scan();
}

ReplyScanner::Verdict ReplyScanner::scan()
{
    const ExchangeRequest &r = m_request;
    QByteArray &b = m_buffer;
    while (b.size() >= 2) {
        const int length = modbus::replyFrameLength(b);
        if (length == 0)
            return Verdict::Incomplete;
        if (length < 0) {
            b.remove(0, 1);
            continue;
        }
        if (b.size() < length) {
            if (replyUnderWay())
                return Verdict::Incomplete;
            // A head that cannot become our reply but claims a long frame
            // must not hold up a whole reply behind it.
            int start = -1;
            // Stops where fewer than 5 bytes remain, the shortest reply. For station 1, a head 07
            // 03 FF claims 260 bytes; a valid write echo starting at index 3 is still found.
            for (int i = 1; i + 4 < b.size() && start < 0; ++i) {
                const QByteArray rest = b.mid(i);
                const int n = modbus::replyFrameLength(rest);
                if (n >= 5 && rest.size() >= n && at(rest, 0) == r.station && crcMatches(rest, n))
                    start = i;
            }
            if (start < 0)
                return Verdict::Incomplete;
            b.remove(0, start);
            continue;
        }
        if (!crcMatches(b, length)) {
            // Counted only with our layout, since SerialExchange takes each count as a try that
            // got its reply.
            if (ours(length))
                ++m_rejected;
            // One byte only: what looked like a frame may be junk in front
            // of the real reply.
            b.remove(0, 1);
            continue;
        }
        const std::uint8_t station = at(b, 0);
        const std::uint8_t function = at(b, 1);
        if (station == r.station && function == (r.function | 0x80)) {
            m_code = at(b, 2);
            b.clear();
            return Verdict::Refused;
        }
        bool answer = ours(length);
        // A read reply does not name its start register, so only a write echo can be checked
        // against it.
        if (answer && r.function != modbus::ReadHolding) {
            const std::uint16_t echoed = std::uint16_t((at(b, 2) << 8) | at(b, 3));
            const std::uint16_t count = std::uint16_t((at(b, 4) << 8) | at(b, 5));
            answer = echoed == r.reg && (r.function != modbus::WriteMultiple || count == 2);
        }
        if (!answer) {
            ++m_rejected;
            // The CRC matched, so the frame's end is known and it goes as a whole.
            b.remove(0, length);
            continue;
        }
        m_reply.fill(0);
        if (r.function == modbus::ReadHolding) {
            m_reply[0] = station;
            m_reply[1] = function;
            m_reply[2] = at(b, 2);
            // The wire reply has no start register; inserting it moves the data up by two, from
            // byte 3 to byte 5. 28 registers fill bytes 5 to 60.
            m_reply[3] = std::uint8_t(r.reg >> 8);
            m_reply[4] = std::uint8_t(r.reg & 0xFF);
            for (int i = 0; i < 2 * r.count && 5 + i < int(m_reply.size()); ++i)
                m_reply[std::size_t(5 + i)] = at(b, 3 + i);
        } else {
            for (int i = 0; i < length; ++i)
                m_reply[std::size_t(i)] = at(b, i);
        }
        // Whatever follows (an idle byte after the CRC) is not looked at.
        b.clear();
        return Verdict::Answered;
    }
    return Verdict::Incomplete;
}

int takeWholeFrames(QByteArray &b)
{
    int frames = 0;
    while (b.size() >= 2) {
        const int length = modbus::replyFrameLength(b);
        if (length == 0)
            break;
        if (length < 0) {
            b.remove(0, 1);
            continue;
        }
        // The partial frame stays for the caller to append to: two write echoes and 3 bytes of a
        // third return 2 and leave 3.
        if (b.size() < length)
            break;
        if (crcMatches(b, length)) {
            ++frames;
            b.remove(0, length);
        } else {
            b.remove(0, 1);
        }
    }
    return frames;
}
