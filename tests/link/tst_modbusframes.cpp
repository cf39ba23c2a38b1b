/*
 * Compares the Modbus frames built for reads and writes with known bytes, and checks the checksum,
 * the limit on a read's length and the way registers are taken from a reply. The functions work on
 * plain byte arrays, so no port, drive or event loop is involved.
 */
#include "link/modbusframes.h"

#include <QtTest>

class TestModbusFrames : public QObject
{
    Q_OBJECT
private slots:
    void frames_data();
    void frames();
    void crcCheckValue();
    void readCountLimit();
    void replyLayout();
};

void TestModbusFrames::frames_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("read 16 at 1301, station 1")
        << buildReadFrame(1, 0x1301, 16) << QByteArray::fromHex("010313010010 1142");
    QTest::newRow("read 16 at 1301, station 8")
        << buildReadFrame(8, 0x1301, 16) << QByteArray::fromHex("080313010010 11DB");
    QTest::newRow("write 4 to 1024")
        << buildWriteSingleFrame(1, 0x1024, 4) << QByteArray::fromHex("010610240004 CCC2");
    // The low word goes first: 0x56781234 is sent as 12 34 56 78.
    QTest::newRow("write 32-bit 0x56781234 to 1100")
        << buildWriteDoubleFrame(1, 0x1100, 0x56781234)
        << QByteArray::fromHex("01101100000204 12345678 48CB");
    // Values wider than the field keep their low 16 bits; -1 is FF FF.
    QTest::newRow("function 6 keeps low 16 bits")
        << buildWriteSingleFrame(1, 0x1024, std::uint16_t(0x12345))
        << buildWriteSingleFrame(1, 0x1024, 0x2345);
    // Bytes 4 and 5 are the value, after station, function and register.
    QTest::newRow("function 6 negative")
        << buildWriteSingleFrame(1, 0x1024, std::uint16_t(-1)).mid(4, 2) << QByteArray::fromHex("FFFF");
    // The data starts at byte 7, after the register count and the byte count.
    QTest::newRow("function 16 negative")
        << buildWriteDoubleFrame(1, 0x1100, -2).mid(7, 4) << QByteArray::fromHex("FFFEFFFF");
}

void TestModbusFrames::frames()
{
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, expected);
    // Compared as hex text so that a failure shows readable bytes.
    QCOMPARE(frame.toHex(' '), expected.toHex(' '));
}

void TestModbusFrames::crcCheckValue()
{
    QCOMPARE(modbusCrc16(QByteArray("123456789"), 9), std::uint16_t(0x4B37));
    // Only the first `length` bytes count.
    QCOMPARE(modbusCrc16(QByteArray("123456789xyz"), 9), std::uint16_t(0x4B37));
}

// A read may ask for 1 to 28 registers; other counts give an empty frame, not a shortened read.
void TestModbusFrames::readCountLimit()
{
    QCOMPARE(buildReadFrame(1, 0x2000, 28).size(), 8);
    QVERIFY(buildReadFrame(1, 0x2000, 29).isEmpty());
    QVERIFY(buildReadFrame(1, 0x2000, 0).isEmpty());
    QVERIFY(buildReadFrame(1, 0x2000, 0xFFFF).isEmpty());
}

void TestModbusFrames::replyLayout()
{
    // A serial reply 01 03 04 D1 D2 D3 D4 for 2 registers at 0x3078 is
    // delivered with the start register after the byte count.
    ReadReply reply{};
    // Data starts at byte 5, so register n sits at 5 + 2n.
    const QByteArray expected = QByteArray::fromHex("0103043078D1D2D3D4");
    std::copy(expected.begin(), expected.end(), reply.begin());
    QCOMPARE(readReplyRegister(reply, 0), std::uint16_t(0xD1D2));
    QCOMPARE(readReplyRegister(reply, 1), std::uint16_t(0xD3D4));
    // The second register is the high half.
    QCOMPARE(readReplyDouble(reply, 0), std::uint32_t(0xD3D4D1D2));
    QCOMPARE(readReplyRegister(reply, 29), std::uint16_t(0));
    // A negative index reads as 0.
    QCOMPARE(readReplyRegister(reply, -1), std::uint16_t(0));
}

QTEST_APPLESS_MAIN(TestModbusFrames)
#include "tst_modbusframes.moc"
