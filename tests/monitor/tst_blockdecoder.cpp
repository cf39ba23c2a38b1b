/*
 * Checks the decoding of the monitor blocks on replies built in memory, so neither a window nor a
 * drive is needed. A sample reply goes through decodeBlock, and the registers that come out, with
 * their text, write and mirror rules and display steps, are flattened into strings and compared
 * with expected lists. Other tests decode a reply with a single register set, or call the
 * arithmetic and text helpers directly. The test functions share no members and can run in any
 * order.
 */
#include "jobs/blockdecoder.h"
#include "support/replybuilder.h"

#include <QtTest>

using namespace blockdecoder;

// The monitor blocks decoded without any window: the text of every register,
// how it reaches the table, and the display steps that follow it; the speed,
// angle and time arithmetic.
class TestBlockDecoder : public QObject
{
    Q_OBJECT
private slots:
    void blockRegisters_data();
    void blockRegisters();
    void blocksOutsideTheCycleDecodeNothing();
    void dischargeViewOnlyWithItsBit();
    void speedScaling_data();
    void speedScaling();
    void mechanicalAngle_data();
    void mechanicalAngle();
    void pulsesPerTurn_data();
    void pulsesPerTurn();
    void modeAndSourceTexts();
    void enabledTime_data();
    void enabledTime();
    void dischargeTexts_data();
    void dischargeTexts();
    void hexWords();
};

namespace
{

// Ten significant digits hide the binary rounding of a double: 1234 tenths print as 123.4, and a
// whole 48 prints without decimals.
QString number(double v)
{
    return QString::number(v, 'g', 10);
}

// Writes a step as its display's name with only the fields that display is checked for, so two
// steps can be compared as text. A step's unlisted fields, such as the value of a Signal, do not
// show up in a failure.
QString describe(const Step &s)
{
    // There is no default branch, so a compiler that checks switches over enums can point out a
    // new display that has no text here.
    switch (s.display) {
    case Display::Signal:
        return QStringLiteral("signal(%1,%2)").arg(s.number).arg(s.text);
    case Display::WizardField:
        return QStringLiteral("wizard(%1,%2)").arg(s.number).arg(s.text);
    case Display::Meter:
        return QStringLiteral("meter(%1,%2)").arg(s.number).arg(number(s.value));
    case Display::MeterWhole:
        return QStringLiteral("meterWhole(%1,%2)").arg(s.number).arg(number(s.value));
    case Display::MechanicalAngle:
        // Three decimals are enough to show one pulse out of 10000, which is 0.036 degrees.
        return QStringLiteral("mechanical(%1)").arg(QString::number(s.value, 'f', 3));
    case Display::ElectricAngle:
        return QStringLiteral("electric");
    case Display::StatusWord:
        return QStringLiteral("statusWord(%1,%2)").arg(s.number).arg(s.text);
    case Display::DischargeView:
        return QStringLiteral("discharge");
    case Display::EnabledTime:
        return QStringLiteral("enabledTime(%1)").arg(s.count);
    case Display::ControlSource:
        return QStringLiteral("controlSource(%1)").arg(s.text);
    case Display::OperatingMode:
        return QStringLiteral("mode(%1,%2)").arg(s.number).arg(s.text);
    case Display::DiDoStates:
        return QStringLiteral("dido");
    }
    return QString();
}

// "text write mirror [before: ...] [after: ...]"
QString describe(const Register &r)
{
    // Both tables are indexed by the enum's number, so their words must stand in the order of the
    // enumerators. One added in the middle would shift the words, and one past the end would read
    // outside the array.
    static const char *writes[] = { "none", "plain", "guarded" };
    static const char *mirrors[] = { "no", "yes", "withWrite" };
    QStringList parts { r.text, QLatin1String(writes[int(r.write)]),
        QLatin1String(mirrors[int(r.mirror)]) };
    if (r.textByRowType)
        parts << QStringLiteral("byRowType");
    auto steps = [](const QVector<Step> &list) {
        QStringList out;
        for (const Step &s : list)
            out << describe(s);
        return out.join(QLatin1Char(' '));
    };
    // The label appears only when there are steps, so a register without any is just its text and
    // the two rules, as in "0003 plain yes".
    if (!r.before.isEmpty())
        parts << QStringLiteral("before:") << steps(r.before);
    if (!r.after.isEmpty())
        parts << QStringLiteral("after:") << steps(r.after);
    return parts.join(QLatin1Char(' '));
}

// Builds the reply for one block with values chosen so that a mix-up shows: negative numbers,
// words with the top bit set, and neighbours that differ. An index without a case returns the
// reply as the builder made it.
ReadReply sampleBlock(int index)
{
    ReplyBuilder b(index);
    switch (index) {
    case 0:
        b.word(0x1301, 0x0003).word(0x1302, 0x0021).word(0x1303, 0x0009).word(0x1304, 0x0402);
        // As a 16-bit word, -100 is FF9C; the expected text "-100" shows that the decoder reads
        // this register as signed.
        b.word(0x1305, quint16(-100)).signedPair(0x1306, 1234).signedPair(0x1308, 10001);
        b.word(0x130A, 0x0100).word(0x130B, 0x00ab).word(0x130C, 0x8000);
        b.word(0x130D, 45).word(0x130E, quint16(-3)).word(0x130F, 52).word(0x1310, 4800);
        break;
    case 1:
        b.word(0x1311, quint16(-2));
        // Registers 1312 to 1318 get the low byte of their own address, 18 to 24, so two exchanged
        // registers would show in the texts.
        for (int a = 0x1312; a <= 0x1318; ++a)
            b.word(quint16(a), quint16(a - 0x1300));
        b.word(0x1319, 0x8000).word(0x131A, 0x1a2b).word(0x131B, 65535).word(0x131C, 0x00c0);
        b.word(0x131D, 7).pair(0x131E, 0x12345678).word(0x1320, 0xbeef);
        break;
    case 2:
        b.word(0x1321, 321).word(0x1322, 0x0022).word(0x1323, 0x0023).word(0x1324, 65000);
        b.word(0x1325, 0x000f).word(0x1326, 0x0001).word(0x1327, 0x0027).word(0x1328, 28);
        // 1329 gets a value although no register is expected for it. If the decoder took it up,
        // the list would have one entry too many.
        b.word(0x1329, 0xffff).pair(0x132A, 0xffffffff).signedPair(0x132C, -5);
        // 864000 tenths of a second make exactly one day.
        b.pair(0x132E, 864000).pair(0x1330, 70000);
        break;
    case 3:
        b.word(0x1332, 0x0032).word(0x1333, 0x0033).pair(0x1334, 0x7b);
        // A pair covers two addresses, hence the step of 2: k = 0 fills 1336 with A0000000, and k
        // = 5 fills 1340 with A0000005.
        for (int k = 0; k < 6; ++k)
            b.pair(quint16(0x1336 + 2 * k), 0xa0000000u + quint32(k));
        break;
    case 4:
        // Fills 1342 to 134A with 11111111 up to 55555555, so the empty register list expected for
        // this block is not due to an empty reply.
        for (int k = 0; k < 5; ++k)
            b.pair(quint16(0x1342 + 2 * k), 0x11111111u * quint32(k + 1));
        break;
    case 5:
        b.word(0x1000, 10).word(0x1001, quint16(-5)).signedPair(0x1002, -1234);
        b.signedPair(0x1004, 4).signedPair(0x1006, 6).signedPair(0x1008, 1000000);
        b.word(0x100A, 0x0013).word(0x100B, 0x0101).word(0x100C, 0x0002);
        b.word(0x100D, 13).word(0x100E, 14).word(0x100F, 65535);
        break;
    }
    return b.reply;
}

// The settings the decoder needs besides the reply. The speed unit makes 1306 count in tenths, so
// 1234 becomes 123.4. The 2500 lines give 10000 pulses per turn, so position 10001 is one pulse
// past a full turn, or 0.036 degrees. The divider has no effect with this feedback type.
Inputs sampleInputs()
{
    Inputs in;
    in.speedUnit = 0x0010;
    in.feedbackType = 0x0001;
    in.encoderLines = 2500;
    in.ssiDivider = 1;
    return in;
}

} // namespace

void TestBlockDecoder::blockRegisters_data()
{
    QTest::addColumn<int>("block");
    QTest::addColumn<QStringList>("registers"); // "ADDR description", in decoding order

    // The table text keeps the raw number while the steps carry the scaled one: 1305 turns -100
    // into -10, 1306 turns 1234 into 123.4, and 1310 turns 4800 into 48.
    QTest::newRow("block 0")
        << 0
        << QStringList {
               "1301 0003 plain yes",
               "1302 0021 plain yes",
               "1303 0009 plain yes after: signal(9,0009) wizard(2,0009)",
               "1304 0402 plain yes after: signal(1,0402)",
               "1305 -100 plain yes after: meter(1,-10) wizard(0,-10)",
               "1306 1234 plain yes after: meter(2,123.4) wizard(1,123.4)",
               "1308 10001 guarded no after: meterWhole(3,10001) wizard(3,10001) mechanical(0.036)",
               "130A 0100 plain yes after: signal(11,0100)",
               "130B 00AB plain yes",
               "130C 8000 plain yes after: signal(12,8000)",
               "130D 45 plain yes after: signal(2,45)",
               "130E -3 plain yes",
               "130F 52 plain yes after: signal(10,52)",
               "1310 4800 plain yes after: meter(0,48)",
           };
    QTest::newRow("block 1") << 1
                             << QStringList {
                                    "1311 -2 plain yes",
                                    "1312 18 plain yes",
                                    "1313 19 plain yes",
                                    "1314 20 plain yes",
                                    "1315 21 plain yes",
                                    "1316 22 plain yes",
                                    "1317 23 plain yes",
                                    "1318 24 plain yes",
                                    // Passed on as its own four digits, never sign-extended.
                                    "1319 8000 plain yes byRowType after: electric",
                                    "131A 1A2B plain yes",
                                    "131B 65535 plain yes",
                                    "131C 00C0 plain yes",
                                    "131D 7 plain yes",
                                    "131E 305419896 plain yes",
                                    "1320 BEEF plain yes",
                                };
    // 1324 with 65000 and 132A with 4294967295 would turn negative if read as signed, whereas 132C
    // has to come out as -5. Bit 0 of 1326 is set, which adds the discharge step.
    QTest::newRow("block 2") << 2
                             << QStringList {
                                    "1321 321 plain yes",
                                    "1322 0022 plain yes",
                                    "1323 0023 plain yes",
                                    "1324 65000 plain yes",
                                    "1325 000F plain yes after: statusWord(1,000F)",
                                    "1326 0001 plain yes after: statusWord(0,0001) discharge",
                                    "1327 0027 plain yes",
                                    "1328 28 plain yes",
                                    // 1329 is read with the block and not decoded.
                                    "132A 4294967295 plain yes",
                                    "132C -5 plain yes",
                                    "132E 864000 plain yes after: enabledTime(864000)",
                                    "1330 70000 plain yes",
                                };
    // 1334 holds only 7B, so the zeros in front show that a pair in hex is padded to eight digits.
    QTest::newRow("block 3") << 3
                             << QStringList {
                                    "1332 0032 plain yes",
                                    "1333 0033 plain yes",
                                    "1334 0000007B plain yes",
                                    "1336 A0000000 plain yes",
                                    "1338 A0000001 plain yes",
                                    "133A A0000002 plain yes",
                                    "133C A0000003 plain yes",
                                    "133E A0000004 plain yes",
                                    "1340 A0000005 plain yes",
                                };
    // No register comes out of this block; its only result is the showDriveModel flag, checked in
    // blockRegisters().
    QTest::newRow("block 4") << 4 << QStringList {};
    // Steps marked "before" belong ahead of the table write, those marked "after" behind it. In
    // 100A the word 0013 gives mode 3, while the text keeps all four digits.
    QTest::newRow("block 5") << 5
                             << QStringList {
                                    "1000 10 guarded no before: controlSource(SoftControlOpen)",
                                    "1001 -5 guarded no",
                                    "1002 -1234 guarded withWrite",
                                    "1004 4 guarded no",
                                    "1006 6 guarded no",
                                    "1008 1000000 guarded no",
                                    "100A 0013 guarded no before: mode(3,Retain)",
                                    "100B 0101 guarded yes",
                                    "100C 0002 guarded yes after: dido",
                                    "100D 13 guarded no",
                                    "100E 14 guarded no",
                                    "100F 65535 guarded no",
                                };
}

void TestBlockDecoder::blockRegisters()
{
    QFETCH(int, block);
    QFETCH(QStringList, registers);
    const Block decoded = decodeBlock(sampleBlock(block), block, sampleInputs());
    QStringList actual;
    // The address is put in front here, as describe() leaves it out. Comparing the whole list
    // finds missing, extra and reordered registers too.
    for (const Register &r : decoded.registers)
        actual << r.address + QLatin1Char(' ') + describe(r);
    QCOMPARE(actual, registers);
    // The flag has to be false for the other five blocks as well, not just true for block 4.
    QCOMPARE(decoded.showDriveModel, block == 4);
}

void TestBlockDecoder::blocksOutsideTheCycleDecodeNothing()
{
    // The numbers next to the valid range 0 to 5 on both sides, and one far from it.
    for (int index : { -1, 6, 100 }) {
        // The reply is a full block 0, so an empty result can come only from the index and not
        // from a lack of data.
        const Block b = decodeBlock(sampleBlock(0), index, sampleInputs());
        QVERIFY(b.registers.isEmpty());
        QVERIFY(!b.showDriveModel);
    }
}

void TestBlockDecoder::dischargeViewOnlyWithItsBit()
{
    ReplyBuilder b(2);
    // Bit 1 is set and bit 0 is not: the status word step must stay, but the discharge step that
    // 0001 brings must be gone.
    b.word(0x1326, 0x0002);
    const Block decoded = decodeBlock(b.reply, 2, {});
    for (const Register &r : decoded.registers)
        if (r.address == QLatin1String("1326"))
            QCOMPARE(describe(r), QStringLiteral("0002 plain yes after: statusWord(0,0002)"));
}

// "gauge" is the number for the meter and "field" the text for the wizard, which keeps one decimal
// even for a whole speed.
void TestBlockDecoder::speedScaling_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("speed");
    QTest::addColumn<double>("gauge");
    QTest::addColumn<QString>("field");
    QTest::newRow("0010") << 0x0010 << 1234 << 123.4 << "123.4";
    QTest::newRow("00F2") << 0x00F2 << -1234 << -123.4 << "-123.4";
    // Only bits 4-7 choose the tenths; the upper byte does not.
    QTest::newRow("0100") << 0x0100 << 1234 << 1234.0 << "1234.0";
    // The low digit does not count either: with 0002, bits 4-7 are zero and the 7 stays 7.
    QTest::newRow("0002") << 0x0002 << 7 << 7.0 << "7.0";
}

void TestBlockDecoder::speedScaling()
{
    QFETCH(int, unit);
    QFETCH(int, speed);
    QFETCH(double, gauge);
    QFETCH(QString, field);
    Inputs in;
    in.speedUnit = quint16(unit);
    ReplyBuilder b(0);
    b.signedPair(0x1306, speed);
    const Block decoded = decodeBlock(b.reply, 0, in);
    // 1306 is the sixth register of block 0, after 1301 to 1305. The address check that follows
    // guards this index if a register is ever added in front.
    const Register &r = decoded.registers.at(5);
    QCOMPARE(r.address, QStringLiteral("1306"));
    // The table text stays the raw count whatever the unit; only the two steps after it are
    // scaled.
    QCOMPARE(r.text, QString::number(speed));
    QCOMPARE(r.after.at(0).value, gauge);
    QCOMPARE(r.after.at(1).text, field);
}

// With 10000 pulses per turn, one pulse is 360 / 10000 = 0.036 degrees. Position 10001 leaves 1
// pulse over, so direction 0 gives 0.036 and direction 1 gives 360 - 0.036 = 359.964. A negative
// result is lifted by 360 in these two directions.
void TestBlockDecoder::mechanicalAngle_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("direction");
    QTest::addColumn<double>("angle");
    QTest::newRow("10001 direction 0") << 10001 << 0 << 0.036;
    QTest::newRow("10001 direction 1") << 10001 << 1 << 359.964;
    QTest::newRow("-1 direction 0") << -1 << 0 << 359.964;
    QTest::newRow("-1 direction 1") << -1 << 1 << 0.036;
    // A direction other than 0 and 1 keeps the sign and is not brought into the range from 0 to
    // 360.
    QTest::newRow("-1 other direction") << -1 << 2 << -0.036;
    QTest::newRow("whole turns") << 30000 << 0 << 0.0;
    QTest::newRow("half turn back") << -5000 << 0 << 180.0;
    // -2147483648 leaves -3648 pulses after whole turns. That is -131.328 degrees, and adding 360
    // gives 228.672.
    QTest::newRow("lowest position") << int(0x80000000) << 0 << 228.672;
}

void TestBlockDecoder::mechanicalAngle()
{
    QFETCH(int, position);
    QFETCH(int, direction);
    QFETCH(double, angle);
    // 1180 = 2500 lines and a 117D digit other than A: N = 10000.
    const qint64 n = blockdecoder::pulsesPerTurn(0x0001, 2500, 1);
    QCOMPARE(n, qint64(10000));
    // An absolute tolerance, since QCOMPARE weighs doubles relative to their size and is of little
    // use around the expected 0.0. The message adds the angle found, which QVERIFY2 would not
    // print by itself.
    QVERIFY2(qAbs(blockdecoder::mechanicalAngle(position, n, direction) - angle) < 1e-9,
        qPrintable(QString::number(blockdecoder::mechanicalAngle(position, n, direction))));
}

// When the last hex digit of the feedback type is A, the lines are divided by the divider;
// otherwise they are multiplied by 4. A result of zero is replaced by 10000, so the angle is never
// divided by zero.
void TestBlockDecoder::pulsesPerTurn_data()
{
    QTest::addColumn<int>("feedback");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("divider");
    QTest::addColumn<int>("pulses");
    // A divider of 0 leaves the lines undivided instead of dividing by zero.
    QTest::newRow("000A 10000 divider 0") << 0x000A << 10000 << 0 << 10000;
    QTest::newRow("000A 10000 divider 4") << 0x000A << 10000 << 4 << 2500;
    // Only the last digit counts, so 001A acts like 000A. The division drops the remainder: 10001
    // / 4 gives 2500.
    QTest::newRow("001A 10001 divider 4") << 0x001A << 10001 << 4 << 2500;
    QTest::newRow("no lines") << 0x0001 << 0 << 1 << 10000;
    QTest::newRow("000A no lines") << 0x000A << 0 << 4 << 10000;
    // 3 / 4 is 0 in whole numbers, which brings in the 10000 used for missing lines.
    QTest::newRow("000A fewer lines than divider") << 0x000A << 3 << 4 << 10000;
    // The A stands in the second digit, so the divider 4 is not used and 2500 lines give 2500 * 4
    // = 10000.
    QTest::newRow("00A1 is not A") << 0x00A1 << 2500 << 4 << 10000;
    // 131072 * 4 = 524288, more than 16 bits can hold.
    QTest::newRow("131072 lines") << 0x0008 << 131072 << 1 << 524288;
}

void TestBlockDecoder::pulsesPerTurn()
{
    QFETCH(int, feedback);
    QFETCH(int, lines);
    QFETCH(int, divider);
    QFETCH(int, pulses);
    QCOMPARE(
        blockdecoder::pulsesPerTurn(quint16(feedback), lines, quint16(divider)), qint64(pulses));
}

void TestBlockDecoder::modeAndSourceTexts()
{
    // The position in the list is the mode number; 3, 4 and 5 share one text.
    const QStringList modes { "Position loop", "Speed loop", "Current loop", "Retain", "Retain",
        "Retain", "Test current loop(internal)", "Electric angle to zero(internal)" };
    for (int m = 0; m < 8; ++m)
        QCOMPARE(operatingModeText(m), modes.at(m));

    // The upper bits of 100A never change the mode.
    auto modeOf = [](quint16 word) {
        // Goes through the whole decoder, not just the text function, because the decoder is what
        // cuts the mode out of the word. 100A is the seventh register of block 5, hence index 6,
        // and its mode is the first step before the write.
        ReplyBuilder b(5);
        b.word(0x100A, word);
        const Step s = decodeBlock(b.reply, 5, {}).registers.at(6).before.at(0);
        return QStringLiteral("%1 %2").arg(s.number).arg(s.text);
    };
    QCOMPARE(modeOf(0x0013), QStringLiteral("3 Retain"));
    QCOMPARE(modeOf(0x0011), QStringLiteral("1 Speed loop"));
    // FFF8 has all bits set but the lowest three, and those alone give mode 0.
    QCOMPARE(modeOf(0xFFF8), QStringLiteral("0 Position loop"));

    // Includes numbers next to the known ones, such as 2, 5, 9 and 11, to show that the gaps give
    // "Undefined". The keys are decimal, so 10 is the word 000A.
    const QMap<int, QString> sources { { 0, "DIControl" }, { 1, "SoftControlClose" },
        { 2, "Undefined" }, { 3, "CAN402Control" }, { 4, "EtherCATControl" }, { 5, "Undefined" },
        { 9, "Undefined" }, { 10, "SoftControlOpen" }, { 11, "Undefined" },
        { 65535, "Undefined" } };
    for (auto it = sources.cbegin(); it != sources.cend(); ++it)
        QCOMPARE(controlSourceText(quint16(it.key())), it.value());
}

// The count is in tenths of a second: 600 make a minute, 36000 an hour and 864000 a day. Hours,
// minutes and seconds have two digits; days and tenths are not padded.
void TestBlockDecoder::enabledTime_data()
{
    QTest::addColumn<uint>("count");
    QTest::addColumn<QString>("texts"); // days hours minutes seconds tenths
    QTest::newRow("zero") << 0u << "0 00 00 00 0";
    QTest::newRow("one day") << 864000u << "1 00 00 00 0";
    QTest::newRow("an hour and five tenths") << 36005u << "0 01 00 00 5";
    // 1234567 less one day leaves 370567, less 10 hours leaves 10567, less 17 minutes leaves 367,
    // which is 36 seconds and 7 tenths.
    QTest::newRow("mixed") << 1234567u << "1 10 17 36 7";
    // The count has to stay unsigned throughout, as this one would be -1 in a signed 32-bit
    // number.
    QTest::newRow("largest count") << 4294967295u << "4971 00 38 49 5";
}

void TestBlockDecoder::enabledTime()
{
    QFETCH(uint, count);
    QFETCH(QString, texts);
    const EnabledTimeTexts t = enabledTimeTexts(count);
    // Joined into one string, so a failure shows all five parts side by side.
    QCOMPARE(QStringList({ t.days, t.hours, t.minutes, t.seconds, t.tenths }).join(' '), texts);
}

// The conditions are weighed in a fixed order: a view not opened hides the state, then a lost link
// does, and only after that does the state choose between the last two texts.
void TestBlockDecoder::dischargeTexts_data()
{
    QTest::addColumn<bool>("open");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("linkOk");
    QTest::addColumn<QString>("text");
    QTest::newRow("not opened, discharging") << false << 1 << true << "NotStartDischarged";
    QTest::newRow("not opened, idle") << false << 0 << true << "NotStartDischarged";
    QTest::newRow("link lost") << true << 1 << false << "UnknownDischarge";
    QTest::newRow("discharging") << true << 1 << true << "Discharging(310V)";
    QTest::newRow("idle") << true << 0 << true << "Not discharged";
}

void TestBlockDecoder::dischargeTexts()
{
    QFETCH(bool, open);
    QFETCH(int, state);
    QFETCH(bool, linkOk);
    QFETCH(QString, text);
    // "310" is the voltage text, and it appears only while discharging.
    QCOMPARE(dischargeText(open, state, linkOk, QStringLiteral("310")), text);
}

void TestBlockDecoder::hexWords()
{
    QCOMPARE(hexWord("0402"), quint16(0x0402));
    QCOMPARE(hexWord("ffff"), quint16(0xFFFF));
    // Text that is not hex, an empty text and a number beyond four digits all give 0, so a caller
    // cannot tell them from a real 0000.
    QCOMPARE(hexWord("zz"), quint16(0));
    QCOMPARE(hexWord(""), quint16(0));
    QCOMPARE(hexWord("10000"), quint16(0));
    // Hex texts are in capitals and padded to their full width, four digits for a word and eight
    // for a pair.
    QCOMPARE(h4(0xab), QStringLiteral("00AB"));
    QCOMPARE(h8(0x7b), QStringLiteral("0000007B"));
    // The lowest values of both widths show that the top bit is read as the sign, while u32 keeps
    // the same kind of bits positive.
    QCOMPARE(s16(0x8000), QStringLiteral("-32768"));
    QCOMPARE(s32(0x80000000u), QStringLiteral("-2147483648"));
    QCOMPARE(u32(0xFFFFFFFFu), QStringLiteral("4294967295"));
    QCOMPARE(angleText(0.0), QStringLiteral("0.0"));
    // Rounded to one decimal without wrapping: an angle just below a full turn reads 360.0, not
    // 0.0.
    QCOMPARE(angleText(359.964), QStringLiteral("360.0"));
    QCOMPARE(angleText(0.036), QStringLiteral("0.0"));
    QCOMPARE(angleText(12.34), QStringLiteral("12.3"));
}

// Starts the tests without creating an application object, so nothing added here may need widgets
// or an event loop.
QTEST_APPLESS_MAIN(TestBlockDecoder)
#include "tst_blockdecoder.moc"
