/*
 * Runs blocking modbusTransact() calls of the hub against a simulated drive and compares the reply
 * buffer, the drive's registers and the number of attempts. Each of these tests starts its own
 * HubFixture, then sets registers or faults on the drive, then transacts. Register text is read
 * both by the blocking call and by the callback one, which must agree. replyChecks needs no drive:
 * it hands byte arrays straight to the check functions of SerialTransport.
 */
#include "link/serialtransport.h"
#include "hub/mainwindow.h"
#include "support/hubfixture.h"
#include "link/drivelink.h"

#include <QtTest>

// Real exchanges with the simulated drive on a pty; its fault options stand
// for a drive that answers wrongly.
class TestSerialTransport : public QObject
{
    Q_OBJECT
private slots:
    void readBlockInReplyLayout();
    void writesReachRegisters();
    void silentDriveGetsThreeFrames();
    void badRepliesRefused_data();
    void badRepliesRefused();
    void trailingByte();
    void splitReplyAssembled();
    void readRegisterText();
    void noSecondExchangeWhileOneIsInProgress();
    void replyChecks_data();
    void replyChecks();
};

// The reply buffer is not the wire frame: bytes 3 and 4 hold the start register, which a Modbus
// read reply lacks, and readReplyRegister() finds the data behind them.
void TestSerialTransport::readBlockInReplyLayout()
{
    HubFixture f;
    QVERIFY2(f.start(), qPrintable(f.errorString()));
    // High and low byte differ in each value, so swapped bytes show: k = 3 gives 0x0307, not
    // 0x0703.
    for (int k = 0; k < 16; ++k)
        f.sim.setReg(quint16(0x1301 + k), quint16(0x0100 * k + 7));
    ReadReply reply{};
    QVERIFY(f.hub()->modbusTransact(1, 3, 0x1301, 0, 16, reply, 120));
    QCOMPARE(reply[0], std::uint8_t(1));
    QCOMPARE(reply[1], std::uint8_t(3));
    // Byte count: 16 registers of 2 bytes.
    QCOMPARE(reply[2], std::uint8_t(32));
    QCOMPARE(reply[3], std::uint8_t(0x13));
    QCOMPARE(reply[4], std::uint8_t(0x01));
    for (int k = 0; k < 16; ++k)
        QCOMPARE(readReplyRegister(reply, k), std::uint16_t(0x0100 * k + 7));
    QCOMPARE(f.hub()->lastSerialAttempts(), 1);
}

void TestSerialTransport::writesReachRegisters()
{
    HubFixture f;
    QVERIFY2(f.start(), qPrintable(f.errorString()));
    ReadReply reply{};
    QVERIFY(f.hub()->modbusTransact(1, 6, 0x1024, 4, 1, reply, 30));
    QCOMPARE(f.sim.reg(0x1024), quint16(4));
    // A 32-bit value goes out low word first: 0x56781234 puts 0x1234 in 0x1100 and 0x5678 in
    // 0x1101.
    QVERIFY(f.hub()->modbusTransact(1, 16, 0x1100, 0x56781234, 2, reply, 50));
    QCOMPARE(f.sim.reg(0x1100), quint16(0x1234));
    QCOMPARE(f.sim.reg(0x1101), quint16(0x5678));
    // -2 is 0xFFFFFFFE in 32 bits, so the sign fills the high word.
    QVERIFY(f.hub()->modbusTransact(1, 16, 0x1100, -2, 2, reply, 50));
    QCOMPARE(f.sim.reg(0x1100), quint16(0xFFFE));
    QCOMPARE(f.sim.reg(0x1101), quint16(0xFFFF));
}

void TestSerialTransport::silentDriveGetsThreeFrames()
{
    HubFixture f;
    QVERIFY2(f.start(), qPrintable(f.errorString()));
    f.sim.setSilent(true);
    // Frames recorded since the start would otherwise add to the three expected below.
    f.sim.clearRequests();
    ReadReply reply{};
    QVERIFY(!f.hub()->modbusTransact(1, 3, 0x1301, 0, 16, reply, 120));
    QCOMPARE(f.hub()->lastSerialAttempts(), 3);
    // Polled, since the drive may take in the last frame only after the call has given up.
    QTRY_COMPARE(f.sim.requestCount(), 3);
}

void TestSerialTransport::badRepliesRefused_data()
{
    QTest::addColumn<int>("fault");
    QTest::newRow("wrong CRC") << 0;
    QTest::newRow("wrong station") << 1;
    QTest::newRow("exception reply") << 2;
}

void TestSerialTransport::badRepliesRefused()
{
    QFETCH(int, fault);
    HubFixture f;
    QVERIFY2(f.start(), qPrintable(f.errorString()));
    drivesim::DriveFaults faults;
    if (fault == 0)
        faults.badCrcEvery = 1;
    else if (fault == 1)
        faults.wrongStation = true;
    else
        faults.exceptionRegister = 0x1024;
    f.sim.setFaults(faults);
    ReadReply reply{};
    QVERIFY(!f.hub()->modbusTransact(1, 3, 0x1024, 0, 1, reply, 60));
    QVERIFY(!f.hub()->modbusTransact(1, 6, 0x1024, 9, 1, reply, 60));
    // Holds for the write just made, not for the sum of both calls. An exception reply also uses
    // up all three attempts on this blocking path, whereas SerialExchange takes it as final after
    // one.
    QCOMPARE(f.hub()->lastSerialAttempts(), 3);
    // The drive answers normally again: the next exchange passes.
    f.sim.setFaults({});
    QVERIFY(f.hub()->modbusTransact(1, 6, 0x1024, 9, 1, reply, 60));
}

void TestSerialTransport::trailingByte()
{
    HubFixture f;
    QVERIFY2(f.start(), qPrintable(f.errorString()));
    drivesim::DriveFaults faults;
    faults.extraByte = true;
    f.sim.setFaults(faults);
    f.sim.setReg(0x1000, 0x000A);
    ReadReply reply{};
    // A read looks at the bytes it expects only; a write's CRC covers all.
    QVERIFY(f.hub()->modbusTransact(1, 3, 0x1000, 0, 1, reply, 60));
    QCOMPARE(readReplyRegister(reply, 0), std::uint16_t(0x000A));
    // The echo is 9 bytes instead of 8, so the CRC taken over all of them no longer matches.
    QVERIFY(!f.hub()->modbusTransact(1, 6, 0x1000, 1, 1, reply, 60));
}

// The reply of 3 + 32 + 2 = 37 bytes arrives in two parts with a pause between them; the transport
// has to join them instead of taking the pause for the end.
void TestSerialTransport::splitReplyAssembled()
{
    HubFixture f;
    QVERIFY2(f.start(), qPrintable(f.errorString()));
    drivesim::DriveFaults faults;
    faults.splitMs = 15;   // well inside the 80 quiet polls of a 120 ms budget
    f.sim.setFaults(faults);
    f.sim.setReg(0x1311, 0xBEEF);
    ReadReply reply{};
    QVERIFY(f.hub()->modbusTransact(1, 3, 0x1311, 0, 16, reply, 120));
    QCOMPARE(readReplyRegister(reply, 0), std::uint16_t(0xBEEF));
}

void TestSerialTransport::readRegisterText()
{
    HubFixture f;
    QVERIFY2(f.start(), qPrintable(f.errorString()));
    f.sim.setReg(0x1334, 0x000A);
    f.sim.setReg(0x1336, 0x0001);
    f.sim.setReg(0x1337, 0xFFFF);
    // The hub's own polling would compete with this test for the line. Stopping the timer does not
    // end an exchange already under way, hence the wait that follows.
    f.hub()->pollTimer->stop();
    QTRY_VERIFY(!f.hub()->link().exchangeBusy() && !DriveLink::exchangeInProgress());
    // The same text from the blocking read and from the one that returns at
    // once and tells by its callback.
    auto textOf = [&f](const QString &address, int count) {
        const QString blocking = f.hub()->readRegisterText(address, count);
        QString told = QStringLiteral("(not told)");
        bool done = false;
        QObject context;
        if (!f.hub()->link().startTextRead(address, count, &context, [&](const QString &text) {
                told = text;
                done = true;
            }))
            return QStringLiteral("(not started)");
        // The callback writes to told and done by reference, so these locals have to live until it
        // has run. Waiting for the link to be idle as well lets the next textOf() start on a free
        // line.
        if (!QTest::qWaitFor([&] { return done && !f.hub()->link().exchangeBusy(); }, 5000))
            return QStringLiteral("(no callback)");
        // On a mismatch both texts are returned, so the failed comparison shows which way
        // differed.
        return blocking == told ? told : blocking + QStringLiteral(" / ") + told;
    };
    // One register is given as four hex digits, two registers as a signed decimal number.
    QCOMPARE(textOf("1334", 1), QStringLiteral("000A"));
    // Low word 0x0001, high word 0xFFFF: 0xFFFF0001 as a signed value.
    QCOMPARE(textOf("1336", 2), QStringLiteral("-65535"));
    f.sim.setSilent(true);
    // The callback has to run for a silent drive too, with an empty text; without it textOf()
    // would return one of its bracketed strings.
    QCOMPARE(textOf("1334", 1), QString());
    // One and two registers are accepted above; a count of 3 is turned down by the return value.
    QVERIFY(!f.hub()->link().startTextRead("1334", 3, nullptr, [](const QString &) {}));
}

void TestSerialTransport::noSecondExchangeWhileOneIsInProgress()
{
    HubFixture f;
    QVERIFY2(f.start(), qPrintable(f.errorString()));
    f.sim.clearRequests();
    ReadReply reply{};
    {
        // Marks the line as taken until the closing brace, where the destructor frees it again.
        ExchangeGuard::Scope inProgress;
        QVERIFY(MainWindow::exchangeInProgress());
        QVERIFY(!f.hub()->modbusTransact(1, 3, 0x1000, 0, 1, reply, 60));
        // Zero attempts: the call was turned away before a frame went out, and the counter does
        // not keep an older result.
        QCOMPARE(f.hub()->lastSerialAttempts(), 0);
    }
    QVERIFY(!MainWindow::exchangeInProgress());
    QVERIFY(f.hub()->modbusTransact(1, 3, 0x1000, 0, 1, reply, 60));
    // Covers both calls, so the refused one left no frame at the drive.
    QCOMPARE(f.sim.requestCount(), 1);
}

void TestSerialTransport::replyChecks_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("function");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("ok");
    auto withCrc = [](QByteArray b) {
        const std::uint16_t crc = modbusCrc16(b, std::uint8_t(b.size()));
        b.append(char(crc & 0xFF));
        b.append(char(crc >> 8));
        return b;
    };
    // One register makes 3 + 2 + 2 = 7 bytes, the length given as expected in the read rows.
    const QByteArray read = withCrc(QByteArray::fromHex("010302000A"));
    QTest::newRow("read ok") << read << 3 << 7 << true;
    QTest::newRow("read with extra byte") << read + QByteArray(1, '\0') << 3 << 7 << true;
    QTest::newRow("read short") << read.left(6) << 3 << 7 << false;
    // An exception frame has 5 bytes, fewer than the 7 of the reply asked for.
    QTest::newRow("read exception") << withCrc(QByteArray::fromHex("018302")) << 3 << 7 << false;
    const QByteArray write = withCrc(QByteArray::fromHex("010610240004"));
    QTest::newRow("write ok") << write << 6 << 8 << true;
    // Passes because checkWriteReply() is given station, function and register but not the value.
    QTest::newRow("write other value echoed") << withCrc(QByteArray::fromHex("010610240009")) << 6 << 8 << true;
    QTest::newRow("write other register") << withCrc(QByteArray::fromHex("010610250004")) << 6 << 8 << false;
    QTest::newRow("write with extra byte") << write + QByteArray(1, '\0') << 6 << 8 << false;
    QTest::newRow("write bad crc") << write.left(7) + QByteArray(1, '\x55') << 6 << 8 << false;
}

void TestSerialTransport::replyChecks()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, function);
    QFETCH(int, expected);
    QFETCH(bool, ok);
    // The expected length goes to the read check only. Write rows are all checked against register
    // 0x1024, so a new row has to be written for that register.
    const bool result = function == 3
                            ? SerialTransport::checkReadReply(reply, 1, expected)
                            : SerialTransport::checkWriteReply(reply, 1, std::uint16_t(function), 0x1024);
    QCOMPARE(result, ok);
}

QTEST_MAIN(TestSerialTransport)
#include "tst_serialtransport.moc"
