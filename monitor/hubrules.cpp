/*
 * Turns register words, cell texts and counters into titles, modes and reset decisions. The
 * functions keep no state, so each result depends on the arguments alone.
 */
#include "monitor/hubrules.h"

#include "link/drivelink.h"

namespace hubrules
{

QString shellTitle(int linkType, int flag, const QString &driveModel)
{
    QString title = QStringLiteral("Servo monitoring system v2.0.A");
    title += linkType == DriveLink::Usb ? QStringLiteral("-------USB communication---------")
                           : QStringLiteral("-------Serial communication---------");
    if (flag == 1)
        title += QStringLiteral("********485地址设置有冲突********");
    title += QStringLiteral("--------Current drive model:");
    title += driveModel;
    return title;
}

CurveType curveType(const QString &word)
{
    // Padding guarantees that position 3 exists: "12" becomes "0012", giving the triangle wave and
    // cycle "1".
    const QString padded = word.rightJustified(4, QLatin1Char('0'));
    static const char *const names[] = { "0:方波", "1:正弦波", "2:三角波", "3:梯形波" };
    CurveType result;
    const QChar digit = padded.at(3);
    if (digit >= QLatin1Char('0') && digit <= QLatin1Char('3'))
        result.waveform = QString::fromUtf8(names[digit.unicode() - '0']);
    result.cycle = padded.mid(2, 1);
    return result;
}

PointReset pointReset(int pointCount, int sweepLength)
{
    // Four counts make one sweep step. With a sweep length of 100, 396 / 4 = 99 reaches the end,
    // while 395 / 4 rounds down to 98 and does not. This test goes first, so a count of 1 with
    // length 1 is a Sweep.
    if (pointCount / 4 >= sweepLength - 1)
        return PointReset::Sweep;
    if (pointCount == 1)
        return PointReset::FirstPoint;
    return PointReset::None;
}

OperationMode operationModeOfWord(quint32 word)
{
    // Word 0x12 gives mode 2 and direction 1; bit 3 and those above bit 4 are ignored.
    return { int(word & 7u), int((word >> 4) & 1u) };
}

int leadingInteger(const QString &text)
{
    bool ok = false;
    // Without a colon the whole text is taken, so "5" gives 5.
    const int value = text.section(QLatin1Char(':'), 0, 0).trimmed().toInt(&ok);
    return ok ? value : 0;
}

OperationMode operationModeOfDescriptions(const QString &valueText, const QString &directionText)
{
    return { leadingInteger(valueText), leadingInteger(directionText) };
}

QStringList diDoFunctionAddresses()
{
    QStringList addresses;
    for (int reg = 0x1230; reg <= 0x123F; ++reg)
        addresses << QString::number(reg, 16).toUpper();
    return addresses;
}

QString registerWordText(std::optional<quint32> value)
{
    // The mask keeps the width at four digits: 0x1A gives "001A" and 0x12345 gives "2345".
    return QStringLiteral("%1").arg(value.value_or(0) & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace hubrules
