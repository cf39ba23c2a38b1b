/*
 * Turns register texts into 16-bit words, and words into lamp colours and check-box states. A text
 * goes through parseWord, then lampColour or boxChecked reads one bit of the word; for a click,
 * toggledWord gives the new word and wordText its text. The tables are constant, so no call
 * depends on an earlier one.
 */
#include "alarms/alarmwords.h"

#include <QRegularExpression>

namespace alarmwords
{

QString lampStyle(int colour)
{
    switch (colour) {
    case Green:
        return QStringLiteral("color:rgb(0, 110, 0);");
    case Red:
        return QStringLiteral("color:rgb(200, 0, 0);");
    case Grey:
        return QStringLiteral("color:rgb(105, 95, 77);");
    default:
        return QString();
    }
}

QString initialRealFault1Style()
{
    return QStringLiteral("color: rgb(61, 0, 245);");
}

// The position in a list is the bit number: "CurOvr" is entry 3 of realFault1, so word 0008 names
// it. An unknown lampWord gives an empty list, which must not be indexed.
const QStringList &bitNames(int lampWord)
{
    static const QStringList realFault1
        = { "PwrLow", "PosErr", "FdbErr", "CurOvr", "DrvOvr", "EromErr", "IGBTErr", "DrvHot",
              "MotErr", "CurErr", "SpdErr", "MotHot", "PwrHig", "RunErr", "Retain", "Lacth" };
    static const QStringList realFault2
        = { "ComErr", "VersionErr", "Retain", "Retain", "Retain", "Retain", "Retain", "Retain",
              "Retain", "Retain", "Retain", "Retain", "Retain", "Retain", "Retain", "Lacth" };
    static const QStringList internalFault1
        = { "IU", "IW", "COS", "SIN", "_ADC", "RS422/485timeout", "Can_timeout", "Can102timeout",
              "Retain", "Retain", "Retain", "Retain", "Retain", "Retain", "Retain", "Retain" };
    static const QStringList internalFault2
        = { "OverSpeed", "FullAbsoluteStatus", "CountingError", "CounterOverflow", "Overheat",
              "MultiturnError", "BatteryError", "BatteryAlarm", "SSI_READY", "SSI_Magnet_High",
              "SSI_Magnet_lOW", "Retain", "Retain", "Retain", "Retain", "Retain" };
    static const QStringList none;
    switch (lampWord) {
    case RealFault1:
        return realFault1;
    case InternalFault1:
        return internalFault1;
    case InternalFault2:
        return internalFault2;
    case RealFault2:
        return realFault2;
    default:
        return none;
    }
}

std::optional<quint16> parseWord(const QString &text)
{
    static const QRegularExpression hexWord(QStringLiteral("^[0-9A-Fa-f]{1,4}$"));
    if (!hexWord.match(text).hasMatch())
        return std::nullopt;
    // At most four digits got this far, so the value is at most FFFF and the cast loses nothing.
    return quint16(text.toUInt(nullptr, 16));
}

quint16 wordOrZero(const QString &text)
{
    return parseWord(text).value_or(0);
}

QString wordText(quint16 word)
{
    return QStringLiteral("%1").arg(word, 4, 16, QLatin1Char('0')).toUpper();
}

// Word 0100 makes bit 8 green for InternalFault2 but red for the other words.
int lampColour(int lampWord, quint16 word, int bit)
{
    if (!((word >> bit) & 1))
        return Grey;
    return lampWord == InternalFault2 && bit == 8 ? Green : Red;
}

namespace
{
    // The order carries meaning: isLockIn picks indexes 2 and 5, and maskedWord splits the table
    // at 3.
    const char *const maskAddresses[MaskWordCount]
        = { "122C", "122D", "122E", "1245", "1246", "1247" };
}

QString maskAddress(int maskWord)
{
    if (maskWord < 0 || maskWord >= MaskWordCount)
        return QString();
    return QLatin1String(maskAddresses[maskWord]);
}

int maskWordOf(const QString &address)
{
    for (int w = 0; w < MaskWordCount; ++w)
        if (address == QLatin1String(maskAddresses[w]))
            return w;
    return -1;
}

bool isLockIn(int maskWord)
{
    return maskWord == 2 || maskWord == 5;
}

int maskedWord(int maskWord)
{
    return maskWord < 3 ? RealFault1 : RealFault2;
}

bool boxChecked(int maskWord, quint16 word, int bit)
{
    const bool set = (word >> bit) & 1;
    return isLockIn(maskWord) ? set : !set;
}

// Inverse of boxChecked; both must keep the same polarity. Unchecking bit 1 of word 0005 gives
// 0007 for maskWord 0, where unchecked means set, but leaves 0005 for maskWord 2.
quint16 toggledWord(int maskWord, quint16 word, int bit, bool checked)
{
    const bool set = isLockIn(maskWord) ? checked : !checked;
    const quint16 mask = quint16(1u << bit);
    return set ? quint16(word | mask) : quint16(word & ~mask);
}

} // namespace alarmwords
