/*
 * Turns what was typed into a set-point field into a text to send, a warning or a validator
 * pattern, and works out the writes that must precede an enable. The functions keep no state and
 * queue nothing, so the caller acts on the result.
 */
#include "monitor/setpointrules.h"

#include <limits>

namespace setpoints
{

std::optional<QString> spinBoxSendText(int box, const QString &text)
{
    if (box < 1 || box > 3)
        return std::nullopt;
    QString t = text;
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    if (t == QLatin1String("+") || t == QLatin1String("-"))
        return std::nullopt;
    bool ok = false;
    // toInt() also fails on an empty text and on a value beyond 32 bits, so 2147483648 gives
    // nothing instead of a wrapped number.
    const int value = t.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return QString::number(value);
}

bool spinBoxSwallowsEnter(int box)
{
    return box == 2;
}

QString lineEditRangeWarning(int field, const QString &text)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    switch (field) {
    case 1:
        if (!ok || value < -32768 || value > 32767)
            return QStringLiteral("输入数值应在-32768----32767之间！");
        return {};
    case 2:
        if (!ok || value < -32768 || value > 32767)
            return QStringLiteral("输入数值应在-32768----32767");
        return {};
    case 3:
        if (!ok || value < std::numeric_limits<qint32>::min()
            || value > std::numeric_limits<qint32>::max())
            return QStringLiteral("输入数值应在-2147483648----- 2147483647之间！");
        return {};
    default:
        return {};
    }
}

QString lineEditPattern(int field, const QString &text)
{
    const QString digits = field == 3 ? QStringLiteral("{1,11}") : QStringLiteral("{1,8}");
    if (text.isEmpty())
        return QStringLiteral("[0-9-]{1,8}");
    // Once a sign leads, the pattern takes digits only, so a second "-" is refused: "-12" in field
    // 3 gives "[-][0-9]{1,11}".
    if (text.startsWith(QLatin1Char('-')))
        return QStringLiteral("[-][0-9]") + digits;
    return QStringLiteral("[0-9]") + digits;
}

QString initialLineEditPattern(int field)
{
    return field == 3 ? QStringLiteral("[-][0-9]{1,11}") : QStringLiteral("[-][0-9]{1,8}");
}

std::optional<QList<SetPointWrite>> enableSetPoints(
    std::optional<int> mode, const std::array<bool, 3> &given, std::optional<qint32> position)
{
    // A mode outside the five counts as unknown and turns on all three guards. Mode 2 with no
    // current given yields just {7, 0}.
    const bool known = mode && (*mode == 0 || *mode == 1 || *mode == 2 || *mode == 6 || *mode == 7);
    const bool currentLoop = !known || *mode == 2 || *mode == 6 || *mode == 7;
    const bool speedLoop = !known || *mode == 1 || *mode == 0;
    const bool positionLoop = !known || *mode == 0;
    QList<SetPointWrite> writes;
    if (currentLoop && !given[0])
        writes << SetPointWrite { 7, 0 };
    // In the position loop 1002 is the speed of the move.
    if (speedLoop && !given[1])
        writes << SetPointWrite { 8, 0 };
    if (positionLoop && !given[2]) {
        // Writes already collected are dropped here. No result forbids the enable, while an empty
        // list means that nothing needs writing first.
        if (!position)
            return std::nullopt;
        writes << SetPointWrite { 9, *position };
    }
    return writes;
}

} // namespace setpoints
