// The hub's doors to the value conversions; the logic lives in valueconv.
#include "hub/hubdoors.h"

#include "table/valueconversions.h"

QString HubTableDoors::upperHexText(const QString &text) const
{
    return valueconv::upperHexText(text);
}

QString HubTableDoors::formatHexPadded(const QString &text, int n) const
{
    return valueconv::formatHexPadded(text, n);
}

// Goes through m_table, not valueconv, because the result depends on the row as well as the text.
// The method is const for the hub only: the model is passed on as a mutable pointer.
QString HubTableDoors::storeReadValue(
    QStandardItemModel *model, int row, const QString &registerText) const
{
    return m_table.storeReadValue(model, row, registerText);
}

QString HubTableDoors::hexTextToDecimal(const QString &registerText, int q) const
{
    return valueconv::hexTextToDecimal(registerText, q);
}

QString HubTableDoors::decimalTextToHex(const QString &type, const QString &decimal, bool *ok) const
{
    return valueconv::decimalTextToHex(type, decimal, ok);
}

QString HubTableDoors::rowDecimalToHex(
    QStandardItemModel *model, int row, const QString &decimal, bool *ok) const
{
    return m_table.rowDecimalToHex(model, row, decimal, ok);
}

QString HubTableDoors::signedDecimalToHex(const QString &decimal, int q, bool *ok) const
{
    return valueconv::signedDecimalToHex(decimal, q, ok);
}

// The hub's readOnlyModel and readOnlyAddrToRow are references into m_table, so they show what the
// rebuild leaves there without being bound again.
void HubTableDoors::rebuildReadOnlyModel()
{
    m_table.rebuildReadOnlyModel();
}
