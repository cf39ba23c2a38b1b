#pragma once

#include <array>
#include <cstdint>

// The six blocks of monitor registers the poll reads in turn, one per tick.
struct MonitorBlock
{
    std::uint16_t start;
    int count;
};

constexpr std::array<MonitorBlock, 6> monitorBlocks{{
    {0x1301, 16}, {0x1311, 16}, {0x1321, 17}, {0x1332, 16}, {0x1342, 10}, {0x1000, 16}}};
