/*
 * Checks a simulated Modbus RTU drive from two sides: as a separate program on a pseudo-terminal,
 * and as an object inside the test process. Requests reach it by mbpoll, by raw frames that
 * exchange() sends over a serial port, or straight through serveFrame() with no port at all. The
 * tests then compare the reply bytes with hand-written frames, and look at the registers, the
 * request log and the counters the drive keeps. Each test builds its own drive, so registers,
 * faults and counts do not carry over from one test to the next. With live values on, reads also
 * move the simulated motor forward, so loops of reads stand for time passing.
 */
#include "link/modbusframes.h"
#include "support/drivesimfixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

// Lets the fault set travel through QVariant, which addColumn and QFETCH use for test data. It has
// to stand at global scope, ahead of the first use as a column type.
Q_DECLARE_METATYPE(drivesim::DriveFaults)

namespace
{

// Appends the checksum low byte first, the order Modbus RTU puts on the wire. The length goes in
// as a quint8, so a body may have at most 255 bytes.
QByteArray withCrc(QByteArray body)
{
    const quint16 crc = modbusCrc16(body, quint8(body.size()));
    body.append(char(crc & 0xFF));
    body.append(char(crc >> 8));
    return body;
}

// Recomputes the checksum over all but the last two bytes and compares whole frames. The size test
// must come first: chopped(2) needs at least two bytes, and a timed-out exchange passes in an
// empty array.
bool crcValid(const QByteArray &frame)
{
    return frame.size() >= 4 && withCrc(frame.chopped(2)) == frame;
}

// Opens the port and sets 115200 8N1 without flow control. On failure the reason stays in
// port.errorString(), which callers print. The name may also be a full path, so the tests can pass
// a symbolic link to the terminal.
bool openPort(QSerialPort &port, const QString &name)
{
    port.setPortName(name);
    if (!port.open(QIODevice::ReadWrite))
        return false;
    port.setBaudRate(QSerialPort::Baud115200);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    return true;
}

// Sends a frame and collects the reply: until `size` bytes came or `windowMs`
// passed (the whole window when no reply is expected), then whatever else
// follows within a short quiet time, so a trailing byte shows.
QByteArray exchange(QSerialPort &port, const QByteArray &frame, int size, int windowMs,
    QByteArray *firstChunk = nullptr)
{
    // Throws away what an earlier exchange left behind, so a late reply is not taken for the
    // answer to this frame.
    port.clear();
    port.write(frame);
    port.waitForBytesWritten(1000);
    QByteArray got;
    QElapsedTimer clock;
    clock.start();
    // With no expected size the loop below would not run at all, so the wait for unwanted bytes
    // happens here. It ends early if something does arrive.
    if (size == 0) {
        port.waitForReadyRead(windowMs);
        got = port.readAll();
    }
    while (got.size() < size && clock.elapsed() < windowMs) {
        // The time left is kept at 1 ms or more, because the clock may pass the window after the
        // loop's own check, and waitForReadyRead takes -1 as "wait for ever".
        if (port.waitForReadyRead(int(std::max<qint64>(1, windowMs - clock.elapsed())))) {
            const QByteArray chunk = port.readAll();
            // Keeps just the first batch of bytes, which shows whether a reply came in pieces.
            if (got.isEmpty() && firstChunk)
                *firstChunk = chunk;
            got += chunk;
        }
    }
    // Each arrival starts a new 100 ms of waiting, so the reply counts as finished after 100 ms of
    // quiet.
    while (port.waitForReadyRead(100))
        got += port.readAll();
    return got + port.readAll();
}

// An exit code of -1 covers a poll that did not start, ran too long or crashed. The output then
// helps to tell these from an error that mbpoll reported itself.
struct MbpollResult {
    int exitCode = -1;
    QString output;
};

// mbpoll as an independent Modbus master: RTU, station 1, 0-based register
// numbers, one poll, 0.5 s time-out.
MbpollResult mbpoll(const QString &port, const QStringList &options, const QStringList &values = {})
{
    QProcess process;
    // Results and error messages may come on different streams; merged, one search of the output
    // finds either.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The order matters to mbpoll: options, then the device, then the values. With values present
    // it writes, without them it reads.
    process.start(QStringLiteral("mbpoll"),
        QStringList {
            "-m", "rtu", "-b", "115200", "-P", "none", "-a", "1", "-0", "-1", "-o", "0.5" }
            + options + QStringList { port } + values);
    MbpollResult result;
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        result.output = QStringLiteral("mbpoll did not run: ") + process.errorString();
        return result;
    }
    // After a crash exitCode() means nothing, so it is replaced by -1 and cannot pass for a
    // success.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = QString::fromLocal8Bit(process.readAll());
    return result;
}

// Turns hex text into bytes. The spaces let a frame be written field by field: "01 03 04 05DC
// 0000" gives seven bytes.
QByteArray fromHex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot whose name ends in _data fills the
// table for the test of the same name, which then runs once per row.
class TestDriveSim : public QObject
{
    Q_OBJECT
private slots:
    void mbpollReadsAndWrites();
    void mbpollSeesFaults_data();
    void mbpollSeesFaults();
    void programEndsCleanly();
    void programEndsWhenPortIsClosed();
    void programRefusesBadInput_data();
    void programRefusesBadInput();

    void faultReplies_data();
    void faultReplies();
    void presetRegisters();
    void everyNthCountsRequests();
    void silentCanBeToggled();
    void servedButNotAnsweredAndSilentAfter();
    void portDropsAndComesBack();
    void programDropsItsPortAndCountsFrames();
    void writesLogAndEepromSaves();
    void liveUpdateRunsBeforeServing();
    void liveValuesAreReproducible();
    void liveSpeedFollowsItsSetPoint();
    void injectedFaultLatchesUntilReset();
    void programInjectsFaults();
    void registerText_data();
    void registerText();
};

// --- the program, against an independent master --------------------------

void TestDriveSim::mbpollReadsAndWrites()
{
    QTemporaryDir dir;
    QFile file(dir.filePath("regs.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The text mixes what the format allows: a comment line, lower case, a trailing comment and a
    // blank line. 1303 is left out on purpose, to be read back as 0.
    file.write("# monitor block\n1301 1234\n1302 abcd  # lower case too\n\n1310 FFFF\n");
    file.close();

    DriveSimProcess sim;
    QVERIFY2(sim.start({ "--registers", file.fileName() }), qPrintable(sim.errorString()));
    QVERIFY2(sim.portName().startsWith("/dev/pts/"), qPrintable(sim.portName()));

    // Sixteen registers from 0x1301 end exactly at 0x1310, so one poll covers the whole file.
    // mbpoll labels registers in decimal, 0x1301 as 4865, which is why the expected texts are
    // built with arg().
    MbpollResult read
        = mbpoll(sim.portName(), { "-t", "4:hex", "-r", QString::number(0x1301), "-c", "16" });
    QCOMPARE(read.exitCode, 0);
    QVERIFY2(read.output.contains(QString("[%1]: \t0x1234").arg(0x1301)), qPrintable(read.output));
    QVERIFY2(read.output.contains(QString("[%1]: \t0xABCD").arg(0x1302)), qPrintable(read.output));
    QVERIFY2(read.output.contains(QString("[%1]: \t0x0000").arg(0x1303)), qPrintable(read.output));
    QVERIFY2(read.output.contains(QString("[%1]: \t0xFFFF").arg(0x1310)), qPrintable(read.output));

    // A write followed by a separate poll shows that the value was stored and not merely
    // acknowledged.
    MbpollResult write = mbpoll(sim.portName(), { "-r", QString::number(0x1024) }, { "4" });
    QVERIFY2(write.exitCode == 0 && write.output.contains("Written 1 references"),
        qPrintable(write.output));
    MbpollResult back = mbpoll(sim.portName(), { "-r", QString::number(0x1024) });
    QCOMPARE(back.exitCode, 0);
    QVERIFY2(back.output.contains(QString("[%1]: \t4\n").arg(0x1024)), qPrintable(back.output));

    QVERIFY(sim.terminate());
}

void TestDriveSim::mbpollSeesFaults_data()
{
    // The first column holds the program's arguments, the second the text mbpoll must print for
    // the fault.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("drop") << QStringList { "--drop-every", "1" } << "Connection timed out";
    QTest::newRow("bad crc") << QStringList { "--bad-crc-every", "1" } << "Invalid CRC";
    QTest::newRow("exception") << QStringList { "--exception-register", "1301" }
                               << "Illegal data address";
    // The polls go to station 1, so a drive at station 2 stays quiet and the master sees a
    // time-out, not an error reply.
    QTest::newRow("other station") << QStringList { "--station", "2" } << "Connection timed out";
    // The form is REGISTER:CONDITION=VALUE. Here the register is its own condition, and since
    // registers start at 0 the refusal applies from the first poll.
    QTest::newRow("refused while 1301 holds 0")
        << QStringList { "--refuse-while", "1301:1301=0" } << "Illegal data address";
}

void TestDriveSim::mbpollSeesFaults()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    DriveSimProcess sim;
    QVERIFY2(sim.start(arguments), qPrintable(sim.errorString()));
    MbpollResult result = mbpoll(sim.portName(), { "-r", QString::number(0x1301), "-c", "2" });
    // The exit code alone would not do: a poll that failed to start gives -1 as well. The message
    // shows that the intended fault was seen.
    QVERIFY2(result.exitCode != 0 && result.output.contains(message), qPrintable(result.output));
}

void TestDriveSim::programEndsCleanly()
{
    // A link left by a drive that was killed is taken over; SIGTERM ends the
    // program with status 0 and removes its link.
    QTemporaryDir dir;
    const QString link = dir.filePath("drive");
    // The target does not exist, so the program meets a dangling link and not a free name.
    QVERIFY(QFile::link("/dev/pts/nonexistent", link));

    DriveSimProcess sim;
    QVERIFY2(sim.start({ "--link", link }), qPrintable(sim.errorString()));
    QCOMPARE(QFileInfo(link).symLinkTarget(), sim.portName());
    QSerialPort port;
    QVERIFY2(openPort(port, link), qPrintable(port.errorString()));
    // A single-register write (function 6) is answered with a copy of the request, so the same
    // frame serves as request and expected reply.
    const QByteArray echo = buildWriteSingleFrame(1, 0x1024, 4);
    QCOMPARE(exchange(port, echo, echo.size(), 3000).toHex(' '), echo.toHex(' '));

    QVERIFY(sim.terminate());
    // exists() follows the link and is false for a dangling one too, so isSymLink() is needed to
    // show that the link itself is gone.
    QVERIFY(!QFileInfo::exists(link) && !QFileInfo(link).isSymLink());
}

void TestDriveSim::programEndsWhenPortIsClosed()
{
    DriveSimProcess sim;
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));
    {
        QSerialPort port;
        QVERIFY2(openPort(port, sim.portName()), qPrintable(port.errorString()));
        // Closed and reopened at once, as the program does on new settings:
        // the drive stays.
        port.close();
        QVERIFY(openPort(port, sim.portName()));
        const QByteArray echo = buildWriteSingleFrame(1, 0x1024, 4);
        QCOMPARE(exchange(port, echo, echo.size(), 3000).toHex(' '), echo.toHex(' '));
    }
    // Leaving the block destroyed the port and closed it. No signal is sent here: the closed port
    // alone must end the program, with status 0.
    QVERIFY(sim.process().waitForFinished(10000));
    QCOMPARE(sim.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(sim.process().exitCode(), 0);
}

void TestDriveSim::programRefusesBadInput_data()
{
    // The message is a piece of text that standard error must contain, mostly the name of the
    // option at fault. %DIR% stands for a temporary directory that does not exist until the test
    // itself runs.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("station 0") << QStringList { "--station", "0" } << "--station";
    QTest::newRow("delay not a number") << QStringList { "--delay", "12ms" } << "--delay";
    QTest::newRow("register not hex")
        << QStringList { "--exception-register", "x12" } << "--exception-register";
    // 10000 is valid hex but one more than FFFF, the highest 16-bit address.
    QTest::newRow("register too wide")
        << QStringList { "--delay-register", "10000" } << "--delay-register";
    QTest::newRow("unknown option") << QStringList { "--bogus" } << "--bogus";
    QTest::newRow("stray argument") << QStringList { "extra" } << "extra";
    QTest::newRow("bad register file")
        << QStringList { "--registers", "%DIR%/bad.txt" } << "line 3:";
    QTest::newRow("missing register file")
        << QStringList { "--registers", "%DIR%/none.txt" } << "none.txt";
    QTest::newRow("refusal without its condition")
        << QStringList { "--refuse-while", "1001:1000" } << "--refuse-while";
    // 1304 with a mask is well formed; it is refused because that register is not a fault word,
    // while 1303 is accepted elsewhere in these tests.
    QTest::newRow("fault word unknown") << QStringList { "--fault", "1304:0001" } << "--fault";
    QTest::newRow("fault without mask") << QStringList { "--fault", "1303" } << "--fault";
    QTest::newRow("seed not a number") << QStringList { "--seed", "x1" } << "--seed";
    QTest::newRow("live step zero") << QStringList { "--live-step", "0" } << "--live-step";
    // The terminal may have another name when it returns, so a client needs the link to find the
    // drive again.
    QTest::newRow("port dropped without a link")
        << QStringList { "--drop-port-after", "3" } << "--link";
    QTest::newRow("silent after zero") << QStringList { "--silent-after", "0" } << "--silent-after";
    QTest::newRow("link over a file")
        << QStringList { "--link", "%DIR%/plain" } << "not a symbolic link";
}

void TestDriveSim::programRefusesBadInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QFile bad(dir.filePath("bad.txt"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // The last value has five digits and does not fit a register; the lines before it are valid.
    bad.write("1000 000A\n\n1001 12345\n");
    bad.close();
    QFile plain(dir.filePath("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write("keep me");
    plain.close();
    arguments.replaceInStrings("%DIR%", dir.path());

    // Started directly and not through DriveSimProcess, because here the program is expected to
    // end by itself without offering a port.
    QProcess process;
    process.start(DriveSimProcess::programPath(), arguments);
    QVERIFY(process.waitForFinished(10000));
    QVERIFY(process.exitCode() != 0);
    // Standard output must stay empty on a refusal; the message belongs on standard error.
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    QVERIFY2(err.contains(message), qPrintable(err));
    // Whatever the row, the ordinary file must keep its contents. This matters for the row that
    // asks for a link under its name.
    QVERIFY(plain.open(QIODevice::ReadOnly));
    QCOMPARE(plain.readAll(), QByteArray("keep me"));
}

// --- the drive in-process, raw frames -------------------------------------

// Registers preset in the options are there from the first request: a
// set-point left in the drive from before, read back over the line.
void TestDriveSim::presetRegisters()
{
    drivesim::DriveOptions options;
    options.registers = { { 0x1002, 1500 }, { 0x1008, 0x4E20 } };
    DriveSimFixture sim(options);
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));
    QSerialPort port;
    QVERIFY2(openPort(port, sim.portName()), qPrintable(port.errorString()));
    // 1500 is 0x05DC, sent high byte first. The read also covers 0x1003, which was not preset and
    // gives 0000; 04 counts the data bytes.
    const QByteArray expected = withCrc(fromHex("01 03 04 05DC 0000"));
    QCOMPARE(exchange(port, buildReadFrame(1, 0x1002, 2), expected.size(), 3000).toHex(' '),
        expected.toHex(' '));
    QCOMPARE(int(sim.reg(0x1008)), 0x4E20);
}

void TestDriveSim::faultReplies_data()
{
    using drivesim::DriveFaults;
    // One row is one fault set, one request and the exact reply. The last three columns choose
    // extra checks and are false or 0 where those do not apply.
    QTest::addColumn<DriveFaults>("faults");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("expected"); // empty: no reply at all
    QTest::addColumn<bool>("corruptCrc"); // expected's body with a CRC that does not check
    QTest::addColumn<int>("quietMs"); // nothing may arrive this long
    QTest::addColumn<bool>("split"); // the first bytes come without the rest

    // The read covers 0x1301 and 0x1302. Faults below are often tied to 0x1302, to show that they
    // act on any register in the range and not just on the first.
    const QByteArray read = buildReadFrame(1, 0x1301, 2);
    const QByteArray readReply = withCrc(fromHex("01 03 04 1234 ABCD"));
    const QByteArray write = buildWriteSingleFrame(1, 0x1024, 4);
    // Shared by the rows and copied into each one. It is set back to {} before a new kind of
    // fault; where that is left out, the next row builds on the fields already set.
    DriveFaults f;

    QTest::newRow("read") << f << read << readReply << false << 0 << false;
    QTest::newRow("write single") << f << write << write << false << 0 << false;
    // A double write (function 0x10) is answered with the start address and the register count,
    // not with the data.
    QTest::newRow("write double") << f << buildWriteDoubleFrame(1, 0x1100, 0x56781234)
                                  << withCrc(fromHex("01 10 1100 0002")) << false << 0 << false;
    // An exception reply sets the top bit of the function, so 08 comes back as 88, followed by the
    // code: 01 for an unknown function.
    QTest::newRow("unknown function") << f << withCrc(fromHex("01 08 0000 1234"))
                                      << withCrc(fromHex("01 88 01")) << false << 0 << false;
    // 0x7E is 126, one more than the 125 registers a Modbus read may ask for, so the count is
    // refused with code 03.
    QTest::newRow("read 126 registers") << f << withCrc(fromHex("01 03 1301 007E"))
                                        << withCrc(fromHex("01 83 03")) << false << 0 << false;
    QTest::newRow("other station")
        << f << buildReadFrame(5, 0x1301, 2) << QByteArray() << false << 0 << false;

    f = {};
    f.wrongStation = true;
    // The checksum is right for the changed frame, so a master can notice the fault only by the
    // station byte.
    QTest::newRow("wrong station")
        << f << read << withCrc(fromHex("02 03 04 1234 ABCD")) << false << 0 << false;
    f = {};
    f.extraByte = true;
    // The extra byte follows the checksum: ten bytes come where nine are due. It is found because
    // exchange() goes on listening after the expected size.
    QTest::newRow("extra byte") << f << read << readReply + '\0' << false << 0 << false;
    f = {};
    f.splitMs = 400;
    QTest::newRow("split") << f << read << readReply << false << 0 << true;
    f = {};
    f.badCrcEvery = 1;
    QTest::newRow("bad crc") << f << read << readReply << true << 0 << false;
    f = {};
    f.exceptionRegister = 0x1302;
    QTest::newRow("exception on read")
        << f << read << withCrc(fromHex("01 83 02")) << false << 0 << false;
    // f is not cleared here: the register is replaced and the code added, while the default code
    // gave 02 in the row above.
    f.exceptionRegister = 0x1024;
    f.exceptionCode = 4;
    QTest::newRow("exception code 4 on write")
        << f << write << withCrc(fromHex("01 86 04")) << false << 0 << false;
    f = {};
    // The read touches neither 0x1400 nor 0x1500. It is refused through the second entry of the
    // list, so the list works beside the single register.
    f.exceptionRegister = 0x1400;
    f.exceptionRegisters = { 0x1500, 0x1302 };
    f.exceptionCode = 3;
    QTest::newRow("one of several refused registers")
        << f << read << withCrc(fromHex("01 83 03")) << false << 0 << false;
    // This read ends at 0x1301, one short of the refused 0x1302, and so checks the upper edge of
    // the range.
    QTest::newRow("not one of the refused registers")
        << f << buildReadFrame(1, 0x1300, 2) << withCrc(fromHex("01 03 04 0000 1234")) << false
        << 0 << false;
    // Refused only while another register holds a value: 1301 holds 1234
    // here, and a write of 1024 touches neither.
    f = {};
    // The three numbers are the refused register, the register that is looked at, and the value it
    // must hold.
    f.refusedWhile = { { 0x1302, 0x1301, 0x1234 } };
    QTest::newRow("refused while 1301 = 1234")
        << f << read << withCrc(fromHex("01 83 02")) << false << 0 << false;
    QTest::newRow("refusal while: other register written")
        << f << write << write << false << 0 << false;
    f.refusedWhile = { { 0x1302, 0x1301, 0x000A } };
    QTest::newRow("not refused while 1301 is not A")
        << f << read << readReply << false << 0 << false;
    f = {};
    f.lostReplyRegister = 0x1302;
    QTest::newRow("reply lost") << f << read << QByteArray() << false << 0 << false;
    f = {};
    // Nothing may come in the first 300 ms, yet the full reply must follow; the wide gap to 1500
    // ms leaves room for a slow machine.
    f.delayMs = 1500;
    QTest::newRow("delay") << f << read << readReply << false << 300 << false;
    f.delayRegister = 0x1302;
    QTest::newRow("delay on its register") << f << read << readReply << false << 300 << false;
    // The 20 s delay is longer than the 10 s the test waits, so the row fails if the delay is
    // applied to a register it was not set for.
    f.delayMs = 20000;
    f.delayRegister = 0x2000;
    QTest::newRow("delay on another register") << f << read << readReply << false << 0 << false;
    f = {};
    f.dropEvery = 1;
    QTest::newRow("drop") << f << read << QByteArray() << false << 0 << false;
    f = {};
    f.silent = true;
    QTest::newRow("silent") << f << write << QByteArray() << false << 0 << false;
}

void TestDriveSim::faultReplies()
{
    QFETCH(drivesim::DriveFaults, faults);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, expected);
    QFETCH(bool, corruptCrc);
    QFETCH(int, quietMs);
    QFETCH(bool, split);

    drivesim::DriveOptions options;
    options.faults = faults;
    DriveSimFixture sim(options);
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));
    // Set after the start and before the first request, so the replies in the table can rely on
    // 1234 and ABCD.
    sim.setReg(0x1301, 0x1234);
    sim.setReg(0x1302, 0xABCD);
    QSerialPort port;
    QVERIFY2(openPort(port, sim.portName()), qPrintable(port.errorString()));

    // The request is sent here and then emptied, so exchange() writes nothing and just collects.
    // Its clear() must run before the reply is due, which holds with 300 ms of quiet against a
    // 1500 ms delay.
    if (quietMs > 0) {
        port.write(request);
        QVERIFY(!port.waitForReadyRead(quietMs));
        request.clear(); // already sent: collect the late reply below
    }
    QByteArray first;
    // Silence is watched for 500 ms to keep those rows short. An expected reply gets up to 10 s,
    // since the wait ends as soon as it is complete.
    const QByteArray reply
        = exchange(port, request, expected.size(), expected.isEmpty() ? 500 : 10000, &first);
    // The body must be right and the checksum wrong; which wrong value it has is left open.
    if (corruptCrc) {
        QCOMPARE(reply.size(), expected.size());
        QCOMPARE(reply.chopped(2).toHex(' '), expected.chopped(2).toHex(' '));
        QVERIFY(!crcValid(reply));
    } else {
        QCOMPARE(reply.toHex(' '), expected.toHex(' '));
    }
    if (split)
        QVERIFY2(first.size() < expected.size(), first.toHex(' ').constData());
    QCOMPARE(sim.requestCount(), 1); // served or not, it reached the drive
}

void TestDriveSim::everyNthCountsRequests()
{
    DriveSimFixture sim;
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));
    QSerialPort port;
    QVERIFY(openPort(port, sim.portName()));
    const QByteArray write = buildWriteSingleFrame(1, 0x1024, 4);

    drivesim::DriveFaults f;
    // Counting starts at 1, so of four requests the second and the fourth are dropped.
    f.dropEvery = 2;
    sim.setFaults(f);
    QList<bool> answered;
    for (int i = 0; i < 4; ++i)
        answered << !exchange(port, write, write.size(), 400).isEmpty();
    QCOMPARE(answered, (QList<bool> { true, false, true, false }));

    f = {};
    f.badCrcEvery = 3;
    // The count for the new fault starts here. Were it taken from the running total, requests 6
    // and 9 would be spoilt, which are the second and fifth of this loop, not the third and sixth.
    sim.setFaults(f);
    QList<bool> valid;
    for (int i = 0; i < 6; ++i)
        valid << crcValid(exchange(port, write, write.size(), 3000));
    QCOMPARE(valid, (QList<bool> { true, true, false, true, true, false }));
    // Four and six requests: the total runs on across setFaults() and includes the dropped ones.
    QCOMPARE(sim.requestCount(), 10);
}

void TestDriveSim::silentCanBeToggled()
{
    DriveSimFixture sim;
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));
    QSerialPort port;
    QVERIFY(openPort(port, sim.portName()));
    const QByteArray write = buildWriteSingleFrame(1, 0x1024, 4);

    sim.setSilent(true);
    QVERIFY(exchange(port, write, 0, 400).isEmpty());
    QVERIFY(exchange(port, write, 0, 400).isEmpty());
    QCOMPARE(sim.reg(0x1024), quint16(0)); // an unplugged drive does nothing
    QCOMPARE(sim.requestCount(), 2); // but the log shows what was sent
    sim.setSilent(false);
    // Replies held back from the silent time would show up here as extra bytes.
    QCOMPARE(exchange(port, write, write.size(), 3000).toHex(' '), write.toHex(' '));
    QCOMPARE(sim.reg(0x1024), quint16(4));
}

void TestDriveSim::servedButNotAnsweredAndSilentAfter()
{
    DriveSimFixture sim;
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));
    QSerialPort port;
    QVERIFY(openPort(port, sim.portName()));

    // A write whose reply is lost has still been carried out.
    drivesim::DriveFaults f;
    f.lostReplyRegister = 0x1024;
    sim.setFaults(f);
    const QByteArray lost = buildWriteSingleFrame(1, 0x1024, 4);
    QVERIFY(exchange(port, lost, 0, 400).isEmpty());
    QCOMPARE(sim.reg(0x1024), quint16(4));

    // Two answered, then silence; nothing after the second is served.
    f = {};
    // The lost write before this does not use up one of the two: counting begins when the faults
    // are set.
    f.silentAfter = 2;
    sim.setFaults(f);
    QList<bool> answered;
    for (int value = 1; value <= 4; ++value) {
        const QByteArray write = buildWriteSingleFrame(1, 0x1100, quint16(value));
        answered << (exchange(port, write, write.size(), 400) == write);
    }
    QCOMPARE(answered, (QList<bool> { true, true, false, false }));
    // The register holds 2, the last value served; 3 and 4 reached the drive but were not carried
    // out.
    QCOMPARE(sim.reg(0x1100), quint16(2));
    // One lost write and four in the loop: requests after the silence began are still counted.
    QCOMPARE(sim.requestCount(), 5);
}

void TestDriveSim::portDropsAndComesBack()
{
    QTemporaryDir dir;
    drivesim::DriveOptions options;
    options.linkPath = dir.filePath("drive").toStdString();
    const QString link = QString::fromStdString(options.linkPath);
    DriveSimFixture sim(options);
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));
    QSerialPort port;
    QVERIFY(openPort(port, link));
    const QByteArray write = buildWriteSingleFrame(1, 0x1024, 4);
    QCOMPARE(exchange(port, write, write.size(), 3000), write);

    // The spy can record the error argument only if its type is registered with the meta-object
    // system.
    qRegisterMetaType<QSerialPort::SerialPortError>();
    QSignalSpy errors(&port, &QSerialPort::errorOccurred);
    // The drop is carried out in the background, hence the polling checks that follow. The 700 ms
    // must be long enough for one of them to catch the link missing.
    sim.drive().dropPort(std::chrono::milliseconds(700));
    QTRY_COMPARE(sim.drive().portDrops(), 1);
    // Gone as an unplugged adapter: the client's port fails, the name is gone.
    QTRY_VERIFY(!QFileInfo(link).isSymLink());
    QTRY_VERIFY(!errors.isEmpty());
    // A pty's hang-up reads as EIO: a read error (an unplugged USB adapter
    // gives a resource error).
    const auto error = errors.first().first().value<QSerialPort::SerialPortError>();
    QVERIFY2(error == QSerialPort::ReadError || error == QSerialPort::ResourceError,
        qPrintable(QString::number(error)));
    // Closed so that the same object can be opened again on the new terminal.
    port.close();

    QTRY_COMPARE_WITH_TIMEOUT(sim.drive().portReturns(), 1, 5000);
    QVERIFY(QFileInfo(link).isSymLink());
    // After the return, portName() and the link must agree on the terminal now in use.
    QCOMPARE(QFileInfo(link).symLinkTarget(), sim.portName());
    QVERIFY(openPort(port, link));
    // The kernel may hand out the same pty number again: the link is what
    // stays stable, not the name behind it.
    QCOMPARE(exchange(port, write, write.size(), 3000), write);
}

void TestDriveSim::programDropsItsPortAndCountsFrames()
{
    QTemporaryDir dir;
    const QString link = dir.filePath("drive");
    const QString counts = dir.filePath("frames");
    DriveSimProcess sim;
    QVERIFY2(sim.start({ "--link", link, "--drop-port-after", "2", "--port-down", "600",
                         "--count-file", counts }),
        qPrintable(sim.errorString()));
    QSerialPort port;
    QVERIFY(openPort(port, link));
    const QByteArray write = buildWriteSingleFrame(1, 0x1024, 4);
    QCOMPARE(exchange(port, write, write.size(), 3000), write);
    // The second request is still answered; then the port goes away.
    QCOMPARE(exchange(port, write, write.size(), 3000), write);
    QTRY_VERIFY(!QFileInfo(link).isSymLink());
    // The terminal behind the open port is gone for good, so the client has to close it and go
    // through the link again.
    port.close();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(link).isSymLink(), 5000);
    QVERIFY(openPort(port, link));
    QCOMPARE(exchange(port, write, write.size(), 3000), write);
    QFile file(counts);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Two frames before the drop and one after it: the count is not restarted. The file is read
    // while the program still runs, so it must be up to date without a shutdown.
    QCOMPARE(file.readAll().trimmed(), QByteArray("3"));
    QVERIFY(sim.terminate());

    QProcess help;
    help.start(DriveSimProcess::programPath(), { "--help" });
    QVERIFY(help.waitForFinished(10000));
    const QString text = QString::fromLocal8Bit(help.readAllStandardOutput());
    for (const char *option : { "--silent-after", "--drop-port-after", "--port-down",
             "--count-file", "--lost-reply-register", "may be repeated" })
        QVERIFY2(text.contains(QLatin1String(option)), option);
}

void TestDriveSim::writesLogAndEepromSaves()
{
    drivesim::DriveOptions options;
    options.station = 8;
    DriveSimFixture sim(options);
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));
    QSerialPort port;
    QVERIFY(openPort(port, sim.portName()));

    const QList<QByteArray> sent = {
        buildWriteDoubleFrame(8, 0x1100, 0x56781234),
        buildWriteSingleFrame(1, 0x1024, 4), // another station: ignored
        buildWriteSingleFrame(8, modbus::EepromSaveRegister, modbus::EepromSaveCommand),
        buildWriteSingleFrame(8, modbus::EepromSaveRegister, 0),
        // Two registers from 0x1296: the save command lands in 0x1297.
        buildWriteDoubleFrame(8, 0x1296, std::int32_t(modbus::EepromSaveCommand) << 16),
    };
    // The first byte is the station. Both kinds of write reply are 8 bytes long; the frame for
    // station 1 gets no answer and is watched for 300 ms.
    for (const QByteArray &frame : sent)
        exchange(port, frame, frame.at(0) == 8 ? 8 : 0, frame.at(0) == 8 ? 3000 : 300);

    QCOMPARE(sim.reg(0x1100), quint16(0x1234)); // low word first
    QCOMPARE(sim.reg(0x1101), quint16(0x5678));
    QCOMPARE(sim.reg(0x1024), quint16(0));
    // The single write of 0 had cleared this register. The command is back because of the last
    // frame, whose high word goes to the second register.
    QCOMPARE(sim.reg(modbus::EepromSaveRegister), modbus::EepromSaveCommand);
    // The single and the double write each count as a save; writing 0 to the register does not.
    QCOMPARE(sim.eepromSaves(), 2);
    // The log keeps the order of arrival and also holds the frame meant for another station.
    QCOMPARE(sim.requests(), sent);

    // Refused with an exception, the command is neither stored nor counted.
    sim.clearRequests();
    drivesim::DriveFaults f;
    f.exceptionRegister = modbus::EepromSaveRegister;
    sim.setFaults(f);
    // Puts the register at 0 first, because it already holds the command and a wrongly stored one
    // would not show.
    sim.setReg(modbus::EepromSaveRegister, 0);
    const QByteArray save = buildWriteSingleFrame(8, modbus::EepromSaveRegister, 1);
    QCOMPARE(exchange(port, save, 5, 3000).toHex(' '), withCrc(fromHex("08 86 02")).toHex(' '));
    QCOMPARE(sim.reg(modbus::EepromSaveRegister), quint16(0));
    QCOMPARE(sim.eepromSaves(), 2);
    QCOMPARE(sim.requests(), QList<QByteArray> { save });
}

void TestDriveSim::liveUpdateRunsBeforeServing()
{
    DriveSimFixture sim;
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));
    int calls = 0;
    // Puts the number of calls in the register that is read next. Replies of 1 and then 2 show
    // that the update runs once per request and before the reply is built.
    sim.drive().setLiveUpdate(
        [&calls](drivesim::RegisterBank &regs, auto) { regs.set(0x1301, quint16(++calls)); });
    QSerialPort port;
    QVERIFY(openPort(port, sim.portName()));
    const QByteArray read = buildReadFrame(1, 0x1301, 1);
    QCOMPARE(exchange(port, read, 7, 3000), withCrc(fromHex("01 03 02 0001")));
    QCOMPARE(exchange(port, read, 7, 3000), withCrc(fromHex("01 03 02 0002")));
    // The callback refers to calls, which is declared after sim and so is destroyed before it; the
    // drive is therefore stopped while the variable still exists.
    sim.stop();
}

namespace
{

// Hands a frame to the drive without port or timing and returns the reply as it would go on the
// line. These tests run in one thread and do not wait.
QByteArray serve(drivesim::SimulatedDrive &drive, const QByteArray &frame)
{
    const std::vector<std::uint8_t> reply
        = drive.serveFrame(std::vector<std::uint8_t>(frame.begin(), frame.end()));
    return QByteArray(reinterpret_cast<const char *>(reply.data()), int(reply.size()));
}

drivesim::DriveOptions liveOptions(std::uint32_t seed)
{
    drivesim::DriveOptions o;
    o.live.enabled = true;
    o.live.seed = seed;
    // A fixed step ties the simulated time to the requests served and not to the clock, so a run
    // gives the same values on a fast or a slow machine.
    o.live.stepMs = 20;
    return o;
}

// Reads one register pair (low word first) as the drive serves it.
qint32 readPair(drivesim::SimulatedDrive &drive, quint16 reg)
{
    // The reply is not used: serving the read moves the live values on, and the registers are then
    // looked at directly. Calling this therefore changes the state of the drive.
    serve(drive, buildReadFrame(1, reg, 2));
    // Put together unsigned and converted at the end, so negative values come out right: 05DC and
    // 0000 give 1500, FFFF and FFFF give -1.
    return qint32(quint32(drive.reg(reg)) | (quint32(drive.reg(quint16(reg + 1))) << 16));
}

// Writes the set-point first and then 10 to 0x1000, which switches the live drive on, so that it
// has a speed to run to from the start.
void enable(drivesim::SimulatedDrive &drive, qint32 speed)
{
    serve(drive, buildWriteDoubleFrame(1, 0x1002, speed));
    serve(drive, buildWriteSingleFrame(1, 0x1000, 10));
}

} // namespace

void TestDriveSim::liveValuesAreReproducible()
{
    auto run = [](std::uint32_t seed) {
        drivesim::SimulatedDrive drive(liveOptions(seed));
        enable(drive, 1500);
        QByteArray replies;
        for (int i = 0; i < 40; ++i)
            replies += serve(drive, buildReadFrame(1, 0x1301, 16));
        return replies;
    };
    const QByteArray first = run(7);
    // A reply is 37 bytes: station, function, byte count, 32 data bytes and two for the checksum.
    // The size rules out that equal runs are merely equally empty.
    QCOMPARE(first.size(), 40 * 37);
    QCOMPARE(run(7), first);
    QVERIFY(run(8) != first); // the noise follows the seed
}

void TestDriveSim::liveSpeedFollowsItsSetPoint()
{
    drivesim::SimulatedDrive drive(liveOptions(1));
    // With 1 in this register the drive is not enabled, and the set-point alone must not move it.
    drive.setReg(0x1000, 1);
    serve(drive, buildWriteDoubleFrame(1, 0x1002, 1500));
    for (int i = 0; i < 10; ++i)
        QCOMPARE(readPair(drive, 0x1306), 0); // not enabled: standing still
    QCOMPARE(drive.reg(0x1304) & 0x0002, 0);
    QCOMPARE(drive.reg(0x1305), quint16(0));

    serve(drive, buildWriteSingleFrame(1, 0x1000, 10));
    qint32 last = 0;
    // Taken before the run-up, to compare the position with afterwards.
    const qint32 position = readPair(drive, 0x1308);
    for (int i = 0; i < 10; ++i) {
        const qint32 speed = readPair(drive, 0x1306);
        // The speed must rise with each read and stay below the set-point for ten reads. As last
        // starts at 0, the first read must already show movement.
        QVERIFY2(speed > last && speed < 1500, qPrintable(QString::number(speed)));
        last = speed;
    }
    // Accelerating takes current; the position moves forward.
    QVERIFY(qint16(drive.reg(0x1305)) > 0);
    QVERIFY(readPair(drive, 0x1308) > position);
    QCOMPARE(drive.reg(0x1304) & 0x0002, 0x0002); // SON
    // A hundred further reads let the speed settle; the check after them leaves 1 either way.
    for (int i = 0; i < 100; ++i)
        readPair(drive, 0x1306);
    QVERIFY(qAbs(readPair(drive, 0x1306) - 1500) <= 1);
    QCOMPARE(drive.reg(0x1304) & 0x0008, 0x0008); // TSPD: speed reached
    QVERIFY(readPair(drive, 0x132E) > 0); // enabled time counts
    QVERIFY(qAbs(int(drive.reg(0x1310)) - 4800) < 200);

    serve(drive, buildWriteSingleFrame(1, 0x1000, 1));
    // The drive needs time to run down after it is switched off, so it is given 150 reads before
    // standstill is checked.
    for (int i = 0; i < 150; ++i)
        readPair(drive, 0x1306);
    QCOMPARE(readPair(drive, 0x1306), 0);
    // The mask covers two bits, 0x0002 and 0x0004, so one comparison shows standstill set and
    // enabled cleared.
    QCOMPARE(drive.reg(0x1304) & 0x0006, 0x0004); // ZSPD, not SON
}

void TestDriveSim::injectedFaultLatchesUntilReset()
{
    // Default options leave the live values off, and a fault cannot be injected then.
    drivesim::SimulatedDrive plain;
    QVERIFY(!plain.injectFault(0x1303, 0x0008)); // no live values

    drivesim::SimulatedDrive drive(liveOptions(1));
    // 0x1304 is the status word and not a fault word, so the injection is refused even with live
    // values on.
    QVERIFY(!drive.injectFault(0x1304, 0x0001));
    enable(drive, 1000);
    // Sixty reads bring the speed above 900 of the 1000 set; the later comparison needs a drive
    // that is really turning.
    for (int i = 0; i < 60; ++i)
        readPair(drive, 0x1306);
    const qint32 running = readPair(drive, 0x1306);
    QVERIFY(running > 900);

    QVERIFY(drive.injectFault(0x1303, 0x0008));
    QVERIFY(drive.injectFault(0x1325, 0x0004));
    serve(drive, buildReadFrame(1, 0x1301, 16));
    QCOMPARE(drive.reg(0x1303), quint16(0x0008));
    QCOMPARE(drive.reg(0x1325), quint16(0x0004));
    // The mask 0x0043 joins 0x0040, 0x0002 and 0x0001. Only the alarm bit may be left, so ready
    // and on must both have gone.
    QCOMPARE(drive.reg(0x1304) & 0x0043, 0x0040); // ALRM; not ready, not on
    QVERIFY(readPair(drive, 0x1306) < running); // the tripped drive coasts

    // The program's fault reset clears the latch.
    serve(drive, buildWriteSingleFrame(1, 0x1024, 4));
    serve(drive, buildReadFrame(1, 0x1301, 16));
    QCOMPARE(drive.reg(0x1303), quint16(0));
    QCOMPARE(drive.reg(0x1325), quint16(0));
    // The reset command clears itself, so the register is back at 0 for the next reset.
    QCOMPARE(drive.reg(0x1024), quint16(0));
    // Ready and on again with no alarm: 0x1000 was not written again, so the enable given before
    // the fault still holds.
    QCOMPARE(drive.reg(0x1304) & 0x0043, 0x0003);
}

void TestDriveSim::programInjectsFaults()
{
    DriveSimProcess sim;
    // Repeated --fault options add up, and the address may be in lower case, as 130a shows.
    QVERIFY2(sim.start({ "--fault", "1303:0008", "--fault", "130a:0100", "--seed", "3" }),
        qPrintable(sim.errorString()));
    // Eight registers from 0x1303 end at 0x130A, so one poll shows both fault words.
    MbpollResult read
        = mbpoll(sim.portName(), { "-t", "4:hex", "-r", QString::number(0x1303), "-c", "8" });
    QCOMPARE(read.exitCode, 0);
    QVERIFY2(read.output.contains(QString("[%1]: \t0x0008").arg(0x1303)), qPrintable(read.output));
    QVERIFY2(read.output.contains(QString("[%1]: \t0x0100").arg(0x130A)), qPrintable(read.output));
    QVERIFY(sim.terminate());
}

void TestDriveSim::registerText_data()
{
    using Values = QList<QPair<int, int>>;
    // The error column is empty for a valid text; the test takes from that whether the parser must
    // succeed.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Values>("values");
    QTest::addColumn<QString>("error");
    // Also covers leading blanks, a comment behind a value, lower-case digits, and FFFF as the top
    // of both ranges.
    QTest::newRow("values, comments, blanks, CRLF")
        << QByteArray("# defaults\r\n1000 000A\r\n\n  100a 1 # mode\nFFFF ffff\n")
        << Values { { 0x1000, 0x000A }, { 0x100A, 1 }, { 0xFFFF, 0xFFFF } } << QString();
    QTest::newRow("every bad line by number")
        << QByteArray("1000 000A\n1001\n1002 0x10\n1003 1 2\n10000 1\n1004 0001\n") << Values {}
        << QString("line 2: expected \"ADDR VALUE\" in hex, got \"1001\"\n"
                   "line 3: expected \"ADDR VALUE\" in hex, got \"1002 0x10\"\n"
                   "line 4: expected \"ADDR VALUE\" in hex, got \"1003 1 2\"\n"
                   "line 5: expected \"ADDR VALUE\" in hex, got \"10000 1\"");
}

void TestDriveSim::registerText()
{
    using Values = QList<QPair<int, int>>;
    QFETCH(QByteArray, text);
    // The alias is needed: the comma in QPair<int, int> would otherwise split the macro's
    // arguments.
    QFETCH(Values, values);
    QFETCH(QString, error);
    std::vector<std::pair<std::uint16_t, std::uint16_t>> parsed;
    std::string message;
    // Success and an empty message must go together, and all bad lines are reported in one call,
    // not just the first.
    QCOMPARE(drivesim::parseRegisterText(text.toStdString(), &parsed, &message), error.isEmpty());
    QCOMPARE(QString::fromStdString(message), error);
    Values got;
    // Widened to int pairs to match the table's type. The lists are compared in order, so the
    // entries must keep the order of the text.
    for (const auto &[address, value] : parsed)
        got << qMakePair(int(address), int(value));
    QCOMPARE(got, values);
}

// Gives the tests an event loop without needing a display; the serial port signals and the QTRY
// checks depend on one. The moc file is included below because the Q_OBJECT class is declared in a
// source file.
QTEST_GUILESS_MAIN(TestDriveSim)
#include "tst_drivesim.moc"
