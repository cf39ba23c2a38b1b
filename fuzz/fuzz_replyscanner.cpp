// Every byte string a drive (or line noise) can send while an exchange
// awaits its reply, in the chunks a port may deliver it, through the reply
// scanner; and the same bytes as surplus to be discarded.
#include "link/replyscanner.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 4)
        return 0;
    // The first four bytes choose the request and the chunk size.
    ExchangeRequest request;
    request.station = data[0];
    const std::uint8_t functions[]
        = { modbus::ReadHolding, modbus::WriteSingle, modbus::WriteMultiple };
    request.function = functions[data[1] % 3];
    request.count = std::uint16_t(1 + data[1] % 28);
    request.reg = std::uint16_t(data[2] << 8 | data[1]);
    const int chunk = 1 + data[3] % 16;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 4), int(size - 4));

    ReplyScanner scanner(request);
    for (int at = 0; at < bytes.size(); at += chunk) {
        const ReplyScanner::Verdict verdict = scanner.feed(bytes.mid(at, chunk));
        if (verdict == ReplyScanner::Verdict::Answered)
            (void)readReplyRegister(scanner.reply(), request.count - 1);
        if (verdict != ReplyScanner::Verdict::Incomplete)
            break;
        (void)scanner.replyUnderWay();
    }
    QByteArray surplus = bytes;
    takeWholeFrames(surplus);
    return 0;
}
