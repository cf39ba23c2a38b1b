#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>

// Modbus RTU request frames of the three functions the drive is spoken to
// with (3 read holding registers, 6 write single register, 16 write a 32-bit
// value as two registers), and the CRC-16/MODBUS that closes every frame.
// Pure functions: no port, no widget.

namespace modbus {

constexpr std::uint8_t ReadHolding = 0x03;
constexpr std::uint8_t WriteSingle = 0x06;
constexpr std::uint8_t WriteMultiple = 0x10;

// A read asks for at most 28 registers so that the USB reply (2n + 7 bytes)
// fits the 64-byte ReadReply buffer and the 64-byte bulk read.
constexpr int MaxReadRegisters = 28;
constexpr int ReadReplySize = 64;

// Value written into 0x1297 to make the drive save its parameters to EEPROM.
constexpr std::uint16_t EepromSaveRegister = 0x1297;
constexpr std::uint16_t EepromSaveCommand = 1;

} // namespace modbus

// The buffer in which both links deliver a register read:
//   0 station, 1 function 0x03, 2 byte count (2n), 3-4 start register,
//   5 + 2k, 6 + 2k register k, high byte first.
// A 32-bit parameter read as two registers has its low word first.
using ReadReply = std::array<std::uint8_t, modbus::ReadReplySize>;

// Register k of a ReadReply (0-based), or 0 when k lies outside the buffer.
std::uint16_t readReplyRegister(const ReadReply &reply, int k);
// 32-bit value of registers k (low word) and k + 1 (high word).
std::uint32_t readReplyDouble(const ReadReply &reply, int k);

std::uint16_t modbusCrc16(const std::uint8_t *data, std::uint8_t length);
inline std::uint16_t modbusCrc16(const QByteArray &data, std::uint8_t length)
{
    return modbusCrc16(reinterpret_cast<const std::uint8_t *>(data.constData()), length);
}

// An empty array when the count is 0 or above modbus::MaxReadRegisters.
QByteArray buildReadFrame(std::uint8_t station, std::uint16_t startRegister, std::uint16_t count);
QByteArray buildWriteSingleFrame(std::uint8_t station, std::uint16_t reg, std::uint16_t value);
// Low word into the first register, high word into the next.
QByteArray buildWriteDoubleFrame(std::uint8_t station, std::uint16_t firstRegister, std::int32_t value);
