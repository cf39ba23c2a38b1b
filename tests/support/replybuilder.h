#pragma once

#include "link/modbusframes.h"
#include "link/monitorblocks.h"

#include <cstdint>

// A 64-byte poll reply of one monitor block as the poll hands it to the
// decoder: station 1, function 3, byte count, the block's first register in
// bytes 3-4, then the registers high byte first. Registers are set by their
// address; 32-bit values low word first, as the drive sends them.
class ReplyBuilder
{
public:
    explicit ReplyBuilder(int blockIndex) : m_block(monitorBlocks[std::size_t(blockIndex)])
    {
        reply.fill(0);
        reply[0] = 1;
        reply[1] = 3;
        reply[2] = std::uint8_t(2 * m_block.count);
        reply[3] = std::uint8_t(m_block.start >> 8);
        reply[4] = std::uint8_t(m_block.start & 0xFF);
    }

    ReplyBuilder &word(std::uint16_t address, std::uint16_t value)
    {
        const int at = 5 + 2 * (address - m_block.start);
        reply[std::size_t(at)] = std::uint8_t(value >> 8);
        reply[std::size_t(at + 1)] = std::uint8_t(value & 0xFF);
        return *this;
    }
    ReplyBuilder &pair(std::uint16_t address, std::uint32_t value)
    {
        word(address, std::uint16_t(value & 0xFFFF));
        return word(std::uint16_t(address + 1), std::uint16_t(value >> 16));
    }
    ReplyBuilder &signedPair(std::uint16_t address, std::int32_t value)
    {
        return pair(address, std::uint32_t(value));
    }

    ReadReply reply {};

private:
    MonitorBlock m_block;
};
