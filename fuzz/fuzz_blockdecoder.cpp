// Any 64-byte reply buffer through the monitor-block decoder, with any of the
// parameters it reads (speed unit, feedback type, encoder lines, divider).
#include "jobs/blockdecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // 1180 is a 32-bit parameter, so its value always fits 32 bits.
    constexpr std::size_t header = 1 + 2 + 2 + 4 + 2 + 1;
    if (size < header)
        return 0;
    blockdecoder::Inputs inputs;
    const int index = data[0] % 8; // 6 and 7 stand for indexes outside the blocks
    std::memcpy(&inputs.speedUnit, data + 1, 2);
    std::memcpy(&inputs.feedbackType, data + 3, 2);
    std::int32_t lines = 0;
    std::memcpy(&lines, data + 5, 4);
    inputs.encoderLines = lines;
    std::memcpy(&inputs.ssiDivider, data + 9, 2);
    inputs.torqueDirection = data[11] & 1;
    ReadReply reply {};
    std::memcpy(reply.data(), data + header, std::min(reply.size(), size - header));
    const blockdecoder::Block block = blockdecoder::decodeBlock(reply, index, inputs);
    (void)block;
    return 0;
}
