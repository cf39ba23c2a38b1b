/*
 * Puts the unknown-value mark on a table cell, tests it and takes it off, and words the drive's
 * refusals. The mark is a flag in an item data role together with an empty text and a tooltip, so
 * the functions must keep the three in step.
 */
#include "table/cellmarks.h"

#include "link/exchangeoutcome.h"
#include "table/parametercells.h"

#include <QStandardItem>

namespace cellmarks
{

QString unknownAfterWriteTip()
{
    return QStringLiteral("The drive did not confirm the last write of this parameter; its value "
                          "is unknown until it is read back.");
}

void markValueUnknown(QStandardItem *cell, const QString &why)
{
    if (!cell)
        return;
    paramcells::setRegisterValue(cell, QString(), std::nullopt);
    // The flag goes on after setRegisterValue, because setting a register value clears the mark.
    cell->setData(true, ValueUnknownRole);
    cell->setToolTip(why);
}

bool isValueUnknown(const QStandardItem *cell)
{
    // The flag alone is not enough: it may still be set after the user has typed a text.
    return cell && cell->data(ValueUnknownRole).toBool() && cell->text().isEmpty();
}

void clearValueUnknown(QStandardItem *cell)
{
    // A cell that never carried the mark returns here and keeps its own tooltip.
    if (!cell || !cell->data(ValueUnknownRole).isValid())
        return;
    cell->setData(QVariant(), ValueUnknownRole);
    cell->setToolTip(QString());
}

QString refusalText(const QString &address, const QString &name, std::uint8_t code)
{
    const QString who = name.isEmpty() ? address : QStringLiteral("%1 (%2)").arg(address, name);
    return QStringLiteral("The drive refused parameter %1: %2 (code %3).")
        .arg(who, exceptionMeaning(code))
        .arg(code, 2, 10, QLatin1Char('0'));
}

QString refusalText(std::uint16_t reg, const QString &name, std::uint8_t code)
{
    // Padded to four digits and upper-cased, so register 0x10D reads "010D".
    return refusalText(
        QStringLiteral("%1").arg(reg, 4, 16, QLatin1Char('0')).toUpper(), name, code);
}

} // namespace cellmarks
