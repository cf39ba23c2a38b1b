#include "table/jobvalues.h"

#include <QRegularExpression>

namespace jobvalues
{

bool requestCodeKnown(int code)
{
    return code >= 2 && code <= 11;
}

bool requestTakesValue(int code)
{
    return code == 6 || code == 7 || code == 8 || code == 9 || code == 11;
}

bool requestValueFits(int code, const QString &value, int *parsed)
{
    if (!requestTakesValue(code))
        return true;
    bool ok = false;
    const int v = value.trimmed().toInt(&ok, 10);
    const bool wide = code == 8 || code == 9;
    if (!ok || (!wide && (v < -32768 || v > 65535)))
        return false;
    if (parsed)
        *parsed = v;
    return true;
}

bool commandStepKnown(int step)
{
    return step >= 1 && step <= 5;
}

bool commandValueFits(int step, int value, const QString &wordText)
{
    if (step == 1)
        return value >= -32768 && value <= 65535;
    if (step == 2) {
        static const QRegularExpression eightHexDigits(QStringLiteral("^[0-9A-Fa-f]{8}$"));
        return eightHexDigits.match(wordText).hasMatch();
    }
    return true;
}

} // namespace jobvalues
