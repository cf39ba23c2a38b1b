#include "table/editorrules.h"

namespace itemeditors
{

SpinSpec spinSpecFor(const QString &type)
{
    SpinSpec s;
    s.isDouble = type.startsWith(QLatin1Char('Q'));
    auto ranged = [&s](double minimum, double maximum, int decimals, double step) {
        s.hasRange = true;
        s.minimum = minimum;
        s.maximum = maximum;
        s.decimals = decimals;
        s.step = step;
    };
    if (type == QLatin1String("Uint16"))
        ranged(0, 65535, 0, 1);
    else if (type == QLatin1String("Int16"))
        ranged(-32768, 32767, 0, 1);
    else if (type == QLatin1String("Int32"))
        ranged(-2147483648.0, 2147483647.0, 0, 1);
    else if (type == QLatin1String("Uint32"))
        // The drive keeps 32-bit unsigned parameters below 2^29.
        ranged(0, 536870911, 0, 1);
    else if (type == QLatin1String("Q15"))
        ranged(-0.99996, 0.99996, 6, 0.000001);
    else if (type == QLatin1String("Q13"))
        ranged(-3.45, 3.45, 4, 0.0001);
    else if (type == QLatin1String("Q10"))
        ranged(-31.5, 31.5, 4, 0.0001);
    else if (type == QLatin1String("Q0"))
        ranged(-32768, 32767, 0, 1);
    else if (s.isDouble) {
        s.decimals = 4;
        s.step = 0.0001;
    }
    return s;
}

QString hexPatternFor(const QString &type)
{
    if (type == QLatin1String("Uint32"))
        return QStringLiteral("[0-9A-Fa-f]{1,8}");
    if (type == QLatin1String("Uint16"))
        return QStringLiteral("[0-9A-Fa-f]{1,4}");
    return QString();
}

QString padHexText(const QString &type, const QString &text)
{
    if (type == QLatin1String("Uint32"))
        return text.rightJustified(8, QLatin1Char('0'));
    if (type == QLatin1String("Uint16"))
        return text.rightJustified(4, QLatin1Char('0'));
    return text;
}

} // namespace itemeditors
