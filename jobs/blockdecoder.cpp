/*
 * Turns the words of one polled reply into register entries, each with its address, text and raw
 * value, and into the display steps that go before or after the table write. decodeBlock picks the
 * block's first address and a block function, which adds registers by index through BlockBuilder.
 * The small text and scaling functions below do the conversions and can also be called on their
 * own. Nothing is kept between calls: a result depends only on the reply, the index and the inputs
 * passed in.
 */
#include "jobs/blockdecoder.h"

namespace blockdecoder
{

namespace
{

    QString hexAddress(int address)
    {
        return QStringLiteral("%1").arg(address, 4, 16, QLatin1Char('0')).toUpper();
    }

    // Builds the registers of one block in order; k is the register's index in
    // the block (its bytes are 5 + 2k and 6 + 2k).
    class BlockBuilder
    {
    public:
        // Keeps a reference to the reply, so the reply must outlive the builder.
        BlockBuilder(const ReadReply &reply, int first) : m_reply(reply), m_first(first) { }

        quint16 word(int k) const { return readReplyRegister(m_reply, k); }
        quint32 pair(int k) const { return readReplyDouble(m_reply, k); }

        // The returned reference points into the vector, and the next add may move the storage.
        // Finish setting steps on one register before adding another; the callers' inner scopes
        // keep each reference that short.
        Register &add(int k, const QString &text, quint32 raw, TableWrite write = TableWrite::Plain,
            Mirror mirror = Mirror::Yes)
        {
            Register r;
            r.address = hexAddress(m_first + k);
            r.text = text;
            r.raw = raw;
            r.write = write;
            r.mirror = mirror;
            block.registers << r;
            return block.registers.last();
        }
        Register &addH4(int k) { return add(k, h4(word(k)), word(k)); }
        Register &addS16(int k) { return add(k, s16(word(k)), word(k)); }
        Register &addU16(int k) { return add(k, u16(word(k)), word(k)); }
        // A pair takes indexes k and k + 1, so the next register after a pair is k + 2.
        Register &addH8(int k) { return add(k, h8(pair(k)), pair(k)); }
        Register &addU32(int k) { return add(k, u32(pair(k)), pair(k)); }
        Register &addS32(int k) { return add(k, s32(pair(k)), pair(k)); }

        Block block;

    private:
        const ReadReply &m_reply;
        int m_first;
    };

    // Leaves count at 0; a step that needs it sets it afterwards, as EnabledTime does in block2.
    Step step(Display d, int number = 0, double value = 0, const QString &text = QString())
    {
        Step s;
        s.display = d;
        s.number = number;
        s.value = value;
        s.text = text;
        return s;
    }

    void block0(BlockBuilder &b, const Inputs &in)
    {
        b.addH4(0);
        b.addH4(1);
        {
            Register &r = b.addH4(2);
            r.after << step(Display::Signal, 9, 0, r.text)
                    << step(Display::WizardField, 2, 0, r.text);
        }
        {
            Register &r = b.addH4(3);
            r.after << step(Display::Signal, 1, 0, r.text);
        }
        {
            Register &r = b.addS16(4);
            // The table text stays the unscaled word, and only the steps get tenths: 0xFFF6 shows
            // as -10 in the table and as -1 on the meter and in the wizard field.
            const double current = qint16(b.word(4)) / 10.0;
            r.after << step(Display::Meter, 1, current)
                    << step(Display::WizardField, 0, 0, QString::number(current, 'g', 6));
        }
        {
            Register &r = b.addS32(5);
            // Scaled for the meter and wizard only: a pair of 1234 gives 123.4 when the unit digit
            // is set and 1234.0 otherwise, while the table text is 1234 in both cases.
            const double speed = scaledSpeed(qint32(b.pair(5)), in.speedUnit);
            r.after << step(Display::Meter, 2, speed)
                    << step(Display::WizardField, 1, 0, QString::number(speed, 'f', 1));
        }
        {
            // Guarded, so a value the user is typing into this row is not overwritten by the poll.
            Register &r = b.add(7, s32(b.pair(7)), b.pair(7), TableWrite::Guarded, Mirror::No);
            const qint32 position = qint32(b.pair(7));
            const qint64 n = pulsesPerTurn(in.feedbackType, in.encoderLines, in.ssiDivider);
            r.after << step(Display::MeterWhole, 3, position)
                    << step(Display::WizardField, 3, 0, r.text)
                    << step(Display::MechanicalAngle, 0,
                           mechanicalAngle(position, n, in.torqueDirection));
        }
        {
            Register &r = b.addH4(9);
            r.after << step(Display::Signal, 11, 0, r.text);
        }
        b.addH4(10);
        {
            Register &r = b.addH4(11);
            r.after << step(Display::Signal, 12, 0, r.text);
        }
        {
            Register &r = b.addS16(12);
            r.after << step(Display::Signal, 2, 0, r.text);
        }
        b.addS16(13);
        {
            Register &r = b.addS16(14);
            r.after << step(Display::Signal, 10, 0, r.text);
        }
        {
            Register &r = b.addU16(15);
            // Hundredths: a word of 2405 puts 24.05 on the gauge.
            r.after << step(Display::Meter, 0, b.word(15) / 100.0);
        }
    }

    void block1(BlockBuilder &b)
    {
        for (int k = 0; k < 8; ++k)
            b.addS16(k);
        {
            Register &r = b.addH4(8);
            // The hex text from addH4 is not the final form here. The angle step carries no value
            // of its own and works from the row's display text, so it has to come after the table
            // write.
            r.textByRowType = true;
            r.after << step(Display::ElectricAngle);
        }
        b.addH4(9);
        b.addU16(10);
        b.addH4(11);
        b.addU16(12);
        b.addU32(13);
        b.addH4(15);
    }

    void block2(BlockBuilder &b)
    {
        b.addU16(0);
        b.addH4(1);
        b.addH4(2);
        b.addU16(3);
        {
            Register &r = b.addH4(4);
            r.after << step(Display::StatusWord, 1, 0, r.text);
        }
        {
            Register &r = b.addH4(5);
            r.after << step(Display::StatusWord, 0, 0, r.text);
            // The step is added only while bit 0 is set; a word with the bit clear adds nothing.
            if (b.word(5) & 0x0001)
                r.after << step(Display::DischargeView);
        }
        b.addH4(6);
        b.addU16(7);
        // Register 1329 comes with the block and is not shown.
        b.addU32(9);
        b.addS32(11);
        {
            Register &r = b.addU32(13);
            Step s = step(Display::EnabledTime);
            // The count travels as the raw 32-bit value because enabledTimeTexts splits it by
            // integer division.
            s.count = r.raw;
            r.after << s;
        }
        b.addU32(15);
    }

    void block3(BlockBuilder &b)
    {
        b.addH4(0);
        b.addH4(1);
        // Seven pairs at indexes 2, 4 up to 14; the last one also uses word 15, and its address is
        // 1340.
        for (int k = 2; k <= 14; k += 2)
            b.addH8(k);
    }

    // Every register here is written guarded. The control source and mode steps go in before, so
    // they are made ahead of the table write, unlike the steps of the other blocks.
    void block5(BlockBuilder &b)
    {
        const TableWrite g = TableWrite::Guarded;
        {
            Register &r = b.add(0, u16(b.word(0)), b.word(0), g, Mirror::No);
            r.before << step(Display::ControlSource, 0, 0, controlSourceText(b.word(0)));
        }
        b.add(1, s16(b.word(1)), b.word(1), g, Mirror::No);
        // The read-only table gets this text only together with the guarded write, so the two do
        // not drift apart while the row is being edited.
        b.add(2, s32(b.pair(2)), b.pair(2), g, Mirror::WithWrite);
        for (int k = 4; k <= 8; k += 2)
            b.add(k, s32(b.pair(k)), b.pair(k), g, Mirror::No);
        {
            Register &r = b.add(10, h4(b.word(10)), b.word(10), g, Mirror::No);
            // Only the low three bits choose the mode: 0x0012 gives mode 2, "Current loop", while
            // the table still shows 0012.
            const int mode = b.word(10) & 7;
            r.before << step(Display::OperatingMode, mode, 0, operatingModeText(mode));
        }
        b.add(11, h4(b.word(11)), b.word(11), g, Mirror::Yes);
        {
            Register &r = b.add(12, h4(b.word(12)), b.word(12), g, Mirror::Yes);
            r.after << step(Display::DiDoStates);
        }
        for (int k = 13; k <= 15; ++k)
            b.add(k, u16(b.word(k)), b.word(k), g, Mirror::No);
    }

} // namespace

Block decodeBlock(const ReadReply &reply, int index, const Inputs &inputs)
{
    // In index order. A register's address is its block's entry plus k, so index 2 with k = 9 is
    // 132A. The k values in the block functions hold only for these starts.
    static constexpr int firsts[6] = { 0x1301, 0x1311, 0x1321, 0x1332, 0x1342, 0x1000 };
    // Must come before the array is indexed.
    if (index < 0 || index > 5)
        return {};
    BlockBuilder b(reply, firsts[index]);
    switch (index) {
    case 0:
        block0(b, inputs);
        break;
    case 1:
        block1(b);
        break;
    case 2:
        block2(b);
        break;
    case 3:
        block3(b);
        break;
    case 4:
        // The five 32-bit words of the drive's identity are read by the
        // version window itself; only its refresh is asked for here.
        b.block.showDriveModel = true;
        break;
    case 5:
        block5(b);
        break;
    }
    return b.block;
}

QString h4(quint16 word)
{
    return QStringLiteral("%1").arg(word, 4, 16, QLatin1Char('0')).toUpper();
}

QString h8(quint32 value)
{
    return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper();
}

// Reads the word as two's complement: 0xFFFE gives "-2", where u16 gives "65534".
QString s16(quint16 word)
{
    return QString::number(qint16(word));
}

QString u16(quint16 word)
{
    return QString::number(word);
}

QString s32(quint32 value)
{
    return QString::number(qint32(value));
}

QString u32(quint32 value)
{
    return QString::number(value);
}

double scaledSpeed(qint32 speed, quint16 speedUnit)
{
    // Only the unit digit (bits 4-7) chooses 0.1 steps; the upper byte has
    // other meanings.
    return (speedUnit & 0x00F0) ? speed / 10.0 : double(speed);
}

// Low digit A uses the divided line count, so 65536 lines with a divider of 4 give 16384; other
// types count four pulses per line, so 2500 lines give 10000. A zero divider counts as 1. The
// quotient is whole, so a divider larger than the line count gives 0 and ends as 10000 too.
qint64 pulsesPerTurn(quint16 feedbackType, qint64 encoderLines, quint16 ssiDivider)
{
    qint64 n;
    if ((feedbackType & 0x000F) == 0xA)
        n = encoderLines / (ssiDivider ? qint64(ssiDivider) : 1);
    else
        n = 4 * encoderLines;
    return n == 0 ? 10000 : n;
}

// With 10000 pulses a position of -2500 is -90 degrees. Direction 1 turns that into 90, direction
// 0 into 270, and any other value leaves -90. For 2500, direction 1 gives 270 and the others 90.
double mechanicalAngle(qint32 position, qint64 pulsesPerTurn, int torqueDirection)
{
    // Checked again because a caller may pass a count that did not come from pulsesPerTurn; a zero
    // would make the remainder undefined.
    const qint64 n = pulsesPerTurn ? pulsesPerTurn : 10000;
    // The remainder keeps the position's sign.
    const qint64 p = qint64(position) % n;
    double angle = double(p) / double(n) * 360.0;
    if (torqueDirection == 1)
        angle = angle < 0 ? -angle : 360.0 - angle;
    else if (torqueDirection == 0 && angle < 0)
        angle += 360.0;
    return angle;
}

QString controlSourceText(quint16 source)
{
    switch (source) {
    case 0:
        return QStringLiteral("DIControl");
    case 1:
        return QStringLiteral("SoftControlClose");
    case 3:
        return QStringLiteral("CAN402Control");
    case 4:
        return QStringLiteral("EtherCATControl");
    case 10:
        return QStringLiteral("SoftControlOpen");
    default:
        return QStringLiteral("Undefined");
    }
}

QString operatingModeText(int mode)
{
    // Masked here as well, so a whole register word may be passed. Values 3, 4 and 5 read
    // "Retain".
    switch (mode & 7) {
    case 0:
        return QStringLiteral("Position loop");
    case 1:
        return QStringLiteral("Speed loop");
    case 2:
        return QStringLiteral("Current loop");
    case 6:
        return QStringLiteral("Test current loop(internal)");
    case 7:
        return QStringLiteral("Electric angle to zero(internal)");
    default:
        return QStringLiteral("Retain");
    }
}

// Each unit is cut from the full count: 936125 tenths give 1 day, 02 hours, 00 minutes, 12 seconds
// and 5 tenths. Days are neither padded nor wrapped.
EnabledTimeTexts enabledTimeTexts(quint32 count)
{
    auto two = [](quint32 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    EnabledTimeTexts t;
    t.tenths = QString::number(count % 10);
    t.seconds = two((count / 10) % 60);
    t.minutes = two((count / 600) % 60);
    t.hours = two((count / 36000) % 24);
    t.days = QString::number(count / 10 / 60 / 60 / 24);
    return t;
}

QString angleText(double degrees)
{
    return QString::number(degrees, 'f', 1);
}

// The order of the tests decides the text: a lost link shows only when discharge is open and the
// state bit is 1. The voltage text goes in as it is, so "48" gives "Discharging(48V)".
QString dischargeText(bool open, int state, bool linkOk, const QString &voltage)
{
    if (!open)
        return QStringLiteral("NotStartDischarged");
    if (state != 1)
        return QStringLiteral("Not discharged");
    if (!linkOk)
        return QStringLiteral("UnknownDischarge");
    return QStringLiteral("Discharging(") + voltage + QStringLiteral("V)");
}

quint16 hexWord(const QString &text)
{
    bool ok = false;
    const uint v = text.trimmed().toUInt(&ok, 16);
    // "00AF" gives 175, but "12345" exceeds 16 bits and gives 0. A caller cannot tell such a text
    // from a real "0000".
    return ok && v <= 0xFFFF ? quint16(v) : 0;
}

} // namespace blockdecoder
