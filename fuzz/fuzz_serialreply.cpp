// Every byte string a drive (or line noise) can send back through the reply
// checks of the serial transaction, and a reply that passed them into the
// 64-byte reply buffer.
#include "link/modbusframes.h"
#include "link/serialtransport.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 3)
        return 0;
    // The first three bytes choose the request the reply answers.
    const std::uint8_t station = data[0];
    const std::uint16_t count = std::uint16_t(1 + data[1] % 28);
    const std::uint16_t reg = std::uint16_t(data[2] << 8 | data[1]);
    const QByteArray reply(reinterpret_cast<const char *>(data + 3), int(size - 3));

    const int expected = 5 + 2 * count;
    if (SerialTransport::checkReadReply(reply, station, expected)) {
        ReadReply out{};
        SerialTransport::fillReadReply(reply, reg, count, out);
    }
    SerialTransport::checkWriteReply(reply, station, 6, reg);
    SerialTransport::checkWriteReply(reply, station, 16, reg);
    return 0;
}
