/*
 * Turns a parameter's address, type, radix mark and typed text into a plan for one register write,
 * or into a refusal with its reason. Nothing is sent here. Uint32 and Int32 take the 32-bit path;
 * any other type, known or not, is planned as 16 bits.
 */
#include "table/rowwrite.h"

#include "table/valueconversions.h"

namespace {

// Empty text succeeds as zero; callers that treat a blank differently must test for it themselves.
bool parseHex(const QString &text, int maxDigits, quint32 &value)
{
    if (text.isEmpty()) {
        value = 0;
        return true;
    }
    if (text.size() > maxDigits)
        return false;
    bool ok = false;
    value = text.toUInt(&ok, 16);
    return ok;
}

RowWritePlan refused(const QString &reason)
{
    RowWritePlan plan;
    plan.error = reason;
    return plan;
}

} // namespace

bool isWideType(const QString &type)
{
    return type == QLatin1String("Uint32") || type == QLatin1String("Int32");
}

RowWritePlan planRowWrite(const QString &address, const QString &type, const QString &radixMark,
                          const QString &valueText)
{
    bool addressOk = false;
    const uint reg = address.toUInt(&addressOk, 16);
    // The length test also turns away short forms such as "12", and keeps the register within 16
    // bits for the cast below.
    if (!addressOk || address.size() != 4)
        return refused(QStringLiteral("the address is not four hexadecimal digits"));

    const QString v = valueText.trimmed();
    const bool decimal = radixMark == valueconv::decimalMark();
    RowWritePlan plan;
    plan.write.reg = std::uint16_t(reg);

    if (!isWideType(type)) {
        QString hex = v;
        if (decimal && !v.isEmpty()) {
            bool ok = false;
            hex = valueconv::rowDecimalToHex(type, v, &ok);
            if (!ok)
                return refused(QStringLiteral("\"%1\" is not a %2 value").arg(v, type));
        }
        quint32 value = 0;
        if (!parseHex(hex, 4, value))
            return refused(QStringLiteral("\"%1\" is not a 16-bit hexadecimal value").arg(v));
        // "1F" at address "0100" gives the row text "01000001F"; blank input stays blank, leaving
        // the address alone although the value written is 0.
        const QString digits = hex.isEmpty() ? hex : hex.rightJustified(4, QLatin1Char('0'));
        plan.cellText = decimal ? valueText : (radixMark == QLatin1String("H") ? digits : valueText);
        plan.rowWriteText = address + digits;
        plan.write.kind = 1;
        plan.write.value = std::int32_t(value);
        plan.ok = true;
        return plan;
    }

    quint32 value = 0;
    // Int32 text is read as decimal whatever the radix mark says.
    if (type == QLatin1String("Int32")) {
        if (!v.isEmpty()) {
            bool ok = false;
            const QString hex = valueconv::rowDecimalToHex(type, v, &ok);
            if (!ok || !parseHex(hex, 8, value))
                return refused(QStringLiteral("\"%1\" is not an Int32 value").arg(v));
        }
        plan.cellText = valueText;
    } else if (decimal) {
        if (!v.isEmpty()) {
            bool ok = false;
            const QString hex = valueconv::rowDecimalToHex(type, v, &ok);
            if (!ok || !parseHex(hex, 8, value))
                return refused(QStringLiteral("\"%1\" is not a Uint32 value").arg(v));
        }
        plan.cellText = QString::number(value);
    } else {
        if (!parseHex(v, 8, value))
            return refused(QStringLiteral("\"%1\" is not a 32-bit hexadecimal value").arg(v));
        // A blank cell becomes "00000000" here, but "0" in the decimal branch, and stays as typed
        // for Int32.
        plan.cellText = v.rightJustified(8, QLatin1Char('0'));
    }
    plan.rowWriteText = address;
    plan.write.kind = 2;
    // Keeps the bit pattern: FFFFFFFF is carried as -1.
    plan.write.value = std::int32_t(value);
    plan.ok = true;
    return plan;
}
