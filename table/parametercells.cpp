#include "table/parametercells.h"

#include "table/cellmarks.h"
#include "table/valueconversions.h"

#include <QStandardItem>
#include <QStandardItemModel>

#include <cmath>

namespace paramcells
{

namespace
{

    enum class Kind { Uint16, Int16, Uint32, Int32, Fixed, Other };

    struct TypeInfo {
        Kind kind = Kind::Other;
        int q = 0;
    };

    // The types the conversions know, spelt exactly as the workbooks do.
    TypeInfo typeInfo(const QString &type)
    {
        if (type == QLatin1String("Uint16"))
            return { Kind::Uint16, 0 };
        if (type == QLatin1String("Int16"))
            return { Kind::Int16, 0 };
        if (type == QLatin1String("Uint32"))
            return { Kind::Uint32, 0 };
        if (type == QLatin1String("Int32"))
            return { Kind::Int32, 0 };
        if (type.startsWith(QLatin1Char('Q'))) {
            const int q = type.section(QLatin1Char('Q'), 1, 1).toInt();
            if (q <= 15)
                return { Kind::Fixed, q };
        }
        return {};
    }

    std::optional<quint32> hexValue(const QString &text)
    {
        if (text.isEmpty() || text.size() > 8)
            return std::nullopt;
        for (const QChar c : text) {
            const ushort u = c.unicode();
            if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')))
                return std::nullopt;
        }
        bool ok = false;
        const quint32 v = text.toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        return v;
    }

    QString cellText(const QStandardItemModel *model, int row, int column)
    {
        const QStandardItem *item = model ? model->item(row, column) : nullptr;
        return item ? item->text() : QString();
    }

} // namespace

std::optional<quint32> registerValueOfText(
    const QString &type, const QString &radixMark, const QString &displayText)
{
    if (radixMark != valueconv::decimalMark())
        return hexValue(displayText);
    if (typeInfo(type).kind == Kind::Other)
        return std::nullopt;
    bool ok = false;
    const QString hex = valueconv::rowDecimalToHex(type, displayText, &ok);
    if (!ok)
        return std::nullopt;
    return hexValue(hex);
}

double typedValue(quint32 registerValue, const QString &type)
{
    const TypeInfo t = typeInfo(type);
    switch (t.kind) {
    case Kind::Uint16:
        return double(registerValue & 0xFFFFu);
    case Kind::Int16:
        return double(qint16(quint16(registerValue)));
    case Kind::Uint32:
        return double(registerValue);
    case Kind::Int32:
        return double(qint32(registerValue));
    case Kind::Fixed:
        return std::ldexp(double(qint16(quint16(registerValue))), -t.q);
    case Kind::Other:
        break;
    }
    return double(registerValue);
}

void setRegisterValue(
    QStandardItem *item, const QString &displayText, std::optional<quint32> registerValue)
{
    if (!item)
        return;
    item->setText(displayText);
    // A value given to the cell ends any doubt about it.
    cellmarks::clearValueUnknown(item);
    if (registerValue) {
        item->setData(*registerValue, RegisterValueRole);
        item->setData(displayText, RegisterTextRole);
    } else {
        item->setData(QVariant(), RegisterValueRole);
        item->setData(QVariant(), RegisterTextRole);
    }
}

void setValueText(
    QStandardItem *item, const QString &type, const QString &radixMark, const QString &displayText)
{
    setRegisterValue(item, displayText, registerValueOfText(type, radixMark, displayText));
}

std::optional<quint32> registerValue(
    const QStandardItem *item, const QString &type, const QString &radixMark)
{
    if (!item)
        return std::nullopt;
    const QVariant value = item->data(RegisterValueRole);
    if (value.isValid() && item->data(RegisterTextRole).toString() == item->text())
        return value.toUInt();
    return registerValueOfText(type, radixMark, item->text());
}

void setRowValueText(QStandardItemModel *model, int row, const QString &displayText)
{
    QStandardItem *item = model ? model->item(row, ValueColumn) : nullptr;
    setValueText(
        item, cellText(model, row, TypeColumn), cellText(model, row, RadixColumn), displayText);
}

void storeRegisterText(QStandardItemModel *model, int row, const QString &registerText)
{
    QStandardItem *item = model ? model->item(row, ValueColumn) : nullptr;
    if (!item)
        return;
    setRegisterValue(
        item, valueconv::storeReadValue(model, row, registerText), hexValue(registerText));
}

std::optional<quint32> rowRegisterValue(const QStandardItemModel *model, int row)
{
    const QStandardItem *item = model ? model->item(row, ValueColumn) : nullptr;
    return registerValue(item, cellText(model, row, TypeColumn), cellText(model, row, RadixColumn));
}

std::optional<double> rowValue(const QStandardItemModel *model, int row)
{
    const std::optional<quint32> v = rowRegisterValue(model, row);
    if (!v)
        return std::nullopt;
    return typedValue(*v, cellText(model, row, TypeColumn));
}

} // namespace paramcells
