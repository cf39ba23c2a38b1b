/*
 * Builds Modbus RTU request frames and takes register values out of replies. Each builder appends
 * the station, the function and its words high byte first, then the CRC, which covers every byte
 * before it and so must come last. A 32-bit value spans two registers, low word first, both when
 * written and when read.
 */
#include "link/modbusframes.h"

namespace {

void appendCrc(QByteArray &frame)
{
    const std::uint16_t crc = modbusCrc16(frame, std::uint8_t(frame.size()));
    // The CRC goes low byte first, unlike the words.
    frame.append(char(crc & 0xFF));
    frame.append(char(crc >> 8));
}

void appendWord(QByteArray &frame, std::uint16_t word)
{
    frame.append(char(word >> 8));
    frame.append(char(word & 0xFF));
}

} // namespace

std::uint16_t readReplyRegister(const ReadReply &reply, int k)
{
    // Register 1 sits in bytes 7 and 8; an index outside the reply gives 0, just like a register
    // holding 0.
    const int at = 5 + 2 * k;
    if (k < 0 || at + 1 >= int(reply.size()))
        return 0;
    return std::uint16_t((reply[at] << 8) | reply[at + 1]);
}

std::uint32_t readReplyDouble(const ReadReply &reply, int k)
{
    // Words 0x0001, 0x0002 give 0x00020001.
    return std::uint32_t(readReplyRegister(reply, k)) |
           (std::uint32_t(readReplyRegister(reply, k + 1)) << 16);
}

std::uint16_t modbusCrc16(const std::uint8_t *data, std::uint8_t length)
{
    std::uint16_t crc = 0xFFFF;
    for (int i = 0; i < length; ++i) {
        crc ^= data[i];
        // Bits leave at the low end, hence the reflected polynomial.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? std::uint16_t((crc >> 1) ^ 0xA001) : std::uint16_t(crc >> 1);
    }
    return crc;
}

QByteArray buildReadFrame(std::uint8_t station, std::uint16_t startRegister, std::uint16_t count)
{
    // A count out of range yields an empty frame.
    if (count == 0 || count > modbus::MaxReadRegisters)
        return {};
    QByteArray frame;
    frame.append(char(station));
    frame.append(char(modbus::ReadHolding));
    appendWord(frame, startRegister);
    appendWord(frame, count);
    appendCrc(frame);
    return frame;
}

QByteArray buildWriteSingleFrame(std::uint8_t station, std::uint16_t reg, std::uint16_t value)
{
    QByteArray frame;
    frame.append(char(station));
    frame.append(char(modbus::WriteSingle));
    appendWord(frame, reg);
    appendWord(frame, value);
    appendCrc(frame);
    return frame;
}

QByteArray buildWriteDoubleFrame(std::uint8_t station, std::uint16_t firstRegister, std::int32_t value)
{
    // For example, -2 becomes 0xFFFFFFFE and goes out as FFFE, then FFFF.
    const auto bits = std::uint32_t(value);
    QByteArray frame;
    frame.append(char(station));
    frame.append(char(modbus::WriteMultiple));
    appendWord(frame, firstRegister);
    appendWord(frame, 2);
    frame.append(char(4));
    appendWord(frame, std::uint16_t(bits & 0xFFFF));
    appendWord(frame, std::uint16_t(bits >> 16));
    appendCrc(frame);
    return frame;
}
