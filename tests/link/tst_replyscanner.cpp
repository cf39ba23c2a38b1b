/*
 * Drives a ReplyScanner with hand-built reply bytes and checks what it makes of them. scan_data
 * pairs a request with a list of chunks and the expected verdict, value and count of rejected
 * replies. scan feeds the chunks in order to a fresh scanner, which must stay undecided until the
 * last one. Frames are built by withCrc, so a row fails on its content and not on its checksum
 * unless the checksum is spoilt on purpose.
 */
#include "link/replyscanner.h"

#include <QtTest>

Q_DECLARE_METATYPE(ExchangeRequest)

namespace
{

// Takes the frame without its CRC, as hex with spaces for legibility, and appends the CRC low byte
// first, the Modbus RTU order. The length passed to modbusCrc16 is cut to 8 bits, so a frame here
// has to stay below 256 bytes.
QByteArray withCrc(const char *hex)
{
    QByteArray b = QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
    const std::uint16_t crc = modbusCrc16(b, std::uint8_t(b.size()));
    b.append(char(crc & 0xFF));
    b.append(char(crc >> 8));
    return b;
}

ExchangeRequest req(std::uint8_t function, std::uint16_t reg, std::uint16_t count)
{
    ExchangeRequest r;
    r.function = function;
    r.reg = reg;
    r.count = count;
    return r;
}

} // namespace

// The reply checks as byte vectors, in the chunks a port may deliver them.
class TestReplyScanner : public QObject
{
    Q_OBJECT
private slots:
    void scan_data();
    void scan();
};

void TestReplyScanner::scan_data()
{
    using V = ReplyScanner::Verdict;
    QTest::addColumn<ExchangeRequest>("request");
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<int>("value"); // first register of an answered read, or the code
    // Counts whole frames with a bad CRC or the wrong address, function, register or count. Stray
    // bytes in front of a reply do not count.
    QTest::addColumn<int>("rejected");

    const ExchangeRequest read2 = req(modbus::ReadHolding, 0x1301, 2);
    const ExchangeRequest write6 = req(modbus::WriteSingle, 0x1024, 1);
    const ExchangeRequest write16 = req(modbus::WriteMultiple, 0x1100, 2);
    // Nine bytes: station, function, byte count 4, registers 0x1234 and 0xABCD, two CRC bytes.
    const QByteArray good = withCrc("01 03 04 1234 ABCD");
    // XOR with a nonzero mask is sure to change the last CRC byte, whatever its value.
    const QByteArray bad = good.left(good.size() - 1) + char(good.back() ^ 0x55);

    QTest::newRow("read whole") << read2 << QByteArrayList { good } << int(V::Answered) << 0x1234
                                << 0;
    // Nine chunks of one byte; scan() thereby checks that the first eight leave the verdict open.
    QTest::newRow("read byte by byte") << read2 << [&] {
        QByteArrayList l;
        for (char c : good)
            l << QByteArray(1, c);
        return l;
    }() << int(V::Answered) << 0x1234 << 0;
    QTest::newRow("read short") << read2 << QByteArrayList { good.left(8) } << int(V::Incomplete)
                                << 0 << 0;
    QTest::newRow("read, idle byte after it")
        << read2 << QByteArrayList { good + '\0' } << int(V::Answered) << 0x1234 << 0;
    QTest::newRow("read, bad CRC then good")
        << read2 << QByteArrayList { bad, good } << int(V::Answered) << 0x1234 << 1;
    // The foreign reply carries zeros, so taking it by mistake would show as 0 instead of 0x1234.
    QTest::newRow("read, other station first")
        << read2 << QByteArrayList { withCrc("02 03 04 0000 0000"), good } << int(V::Answered)
        << 0x1234 << 1;
    // Byte count 2 is one register where two were asked for. Both frames come in one chunk, so the
    // scanner has to go on to the second within the same feed().
    QTest::newRow("read, reply of another count first")
        << read2 << QByteArrayList { withCrc("01 03 02 7777") + good } << int(V::Answered) << 0x1234
        << 1;
    // The last junk byte equals the station number, so the scanner must not settle on the first 01
    // it sees.
    QTest::newRow("read, junk in front")
        << read2 << QByteArrayList { QByteArray::fromHex("00ff01") + good } << int(V::Answered)
        << 0x1234 << 0;
    // 05 03 f0 reads as a header announcing 240 data bytes, a frame of 245 in all. Waiting for
    // those would leave the good reply behind it unseen.
    QTest::newRow("read, a long frame claimed by junk in front")
        << read2 << QByteArrayList { QByteArray::fromHex("0503f0") + good } << int(V::Answered)
        << 0x1234 << 0;
    QTest::newRow("read refused") << read2 << QByteArrayList { withCrc("01 83 02") }
                                  << int(V::Refused) << 2 << 0;
    QTest::newRow("refusal of another station")
        << read2 << QByteArrayList { withCrc("02 83 02") } << int(V::Incomplete) << 0 << 1;
    // 0x83 is function 3 with the top bit set; a refusal of this write would have to carry 0x86.
    QTest::newRow("refusal of another function")
        << write6 << QByteArrayList { withCrc("01 83 02") } << int(V::Incomplete) << 0 << 1;
    // This row echoes the value 9 and the next one 4 for the same request, and both are answered:
    // the echoed value does not decide the verdict.
    QTest::newRow("write echo") << write6 << QByteArrayList { withCrc("01 06 1024 0009") }
                                << int(V::Answered) << 0 << 0;
    QTest::newRow("write echo, idle byte after it")
        << write6 << QByteArrayList { withCrc("01 06 1024 0004") + '\0' } << int(V::Answered) << 0
        << 0;
    QTest::newRow("write echo of another register")
        << write6 << QByteArrayList { withCrc("01 06 1025 0004") } << int(V::Incomplete) << 0 << 1;
    QTest::newRow("write refused, code 4")
        << write6 << QByteArrayList { withCrc("01 86 04") } << int(V::Refused) << 4 << 0;
    // The echo of function 16 holds the start register and the count, not the values written.
    QTest::newRow("double write echo")
        << write16 << QByteArrayList { withCrc("01 10 1100 0002") } << int(V::Answered) << 0 << 0;
    QTest::newRow("double write echo of another count")
        << write16 << QByteArrayList { withCrc("01 10 1100 0001") } << int(V::Incomplete) << 0 << 1;
}

void TestReplyScanner::scan()
{
    QFETCH(ExchangeRequest, request);
    QFETCH(QByteArrayList, chunks);
    QFETCH(int, verdict);
    QFETCH(int, value);
    QFETCH(int, rejected);
    ReplyScanner scanner(request);
    ReplyScanner::Verdict got = ReplyScanner::Verdict::Incomplete;
    for (const QByteArray &chunk : chunks) {
        QCOMPARE(int(got), int(ReplyScanner::Verdict::Incomplete)); // not decided early
        got = scanner.feed(chunk);
    }
    QCOMPARE(int(got), verdict);
    QCOMPARE(scanner.rejectedReplies(), rejected);
    // Values are compared for answered reads and for refusals; the 0 in the write and Incomplete
    // rows is a filler.
    if (got == ReplyScanner::Verdict::Answered && request.function == modbus::ReadHolding) {
        QCOMPARE(int(readReplyRegister(scanner.reply(), 0)), value);
        // Fixed, because the rows with an answered read all end on the same good frame.
        QCOMPARE(int(readReplyRegister(scanner.reply(), 1)), 0xABCD);
        // The requested start register goes where the USB reply has it.
        QCOMPARE(scanner.reply()[3], std::uint8_t(request.reg >> 8));
        QCOMPARE(scanner.reply()[4], std::uint8_t(request.reg & 0xFF));
    }
    if (got == ReplyScanner::Verdict::Refused)
        QCOMPARE(int(scanner.code()), value);
}

QTEST_MAIN(TestReplyScanner)
#include "tst_replyscanner.moc"
