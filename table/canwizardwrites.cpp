/*
 * Builds the ordered address and text pairs for the wizard's CAN dialogs; nothing is sent from
 * here. The two address functions run the matching write builder with empty texts and keep only
 * the addresses, so the list checked beforehand cannot drift from the list written. Texts pass
 * through without a check of their content.
 */
#include "table/canwizardwrites.h"

#include <QStringList>

namespace canwizard
{

QList<ParameterPut> canSettingsWrites(int mode, const QString &nodeText,
    const QString &baudIndexText, const QString &reportTime1Text, const QString &reportTime2Text,
    const QString &reportTime3Text)
{
    switch (mode) {
    case CustomCan:
        return { { QStringLiteral("1154"), nodeText }, { QStringLiteral("1156"), baudIndexText },
            { QStringLiteral("1157"), reportTime1Text },
            { QStringLiteral("1158"), reportTime2Text },
            { QStringLiteral("1159"), reportTime3Text },
            { QStringLiteral("1155"), QStringLiteral("0") } };
    case CanOpen:
        return { { QStringLiteral("1154"), nodeText }, { QStringLiteral("1156"), baudIndexText },
            { QStringLiteral("1155"), QStringLiteral("1") } };
    case ScopeFunction:
        // This mode leaves the node address 1154 and the report times 1158 and 1159 as they are.
        return { { QStringLiteral("1156"), baudIndexText },
            { QStringLiteral("1157"), reportTime1Text },
            { QStringLiteral("1155"), QStringLiteral("2") } };
    default:
        return {};
    }
}

QStringList canSettingsAddresses(int mode)
{
    QStringList addresses;
    // Empty texts will do because no mode's addresses depend on them.
    for (const ParameterPut &put : canSettingsWrites(mode, {}, {}, {}, {}, {}))
        addresses << put.address;
    return addresses;
}

QList<ParameterPut> canFunctionWrites(int which, const QString &current108CText)
{
    switch (which) {
    case 0:
        return { { QStringLiteral("1000"), QStringLiteral("3") } };
    case 1:
        // "1230" becomes "1232". left(3) takes what there is, so an empty text gives just "2";
        // canFunctionAddresses passes one and ignores the result, but a caller that writes must
        // pass the row's full text.
        return { { QStringLiteral("1062"), QStringLiteral("2") },
            { QStringLiteral("108C"), current108CText.left(3) + QLatin1Char('2') },
            { QStringLiteral("10D0"), QStringLiteral("2") } };
    default:
        return {};
    }
}

QStringList canFunctionAddresses(int which)
{
    QStringList addresses;
    for (const ParameterPut &put : canFunctionWrites(which, {}))
        addresses << put.address;
    return addresses;
}

} // namespace canwizard
