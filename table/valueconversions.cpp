#include "table/valueconversions.h"

#include <QFont>
#include <QStandardItem>
#include <QStandardItemModel>

#include <algorithm>
#include <cmath>
#include <limits>

namespace valueconv {

namespace {

enum class Kind { Uint16, Int16, Uint32, Int32, Fixed, Other };

struct DataType
{
    Kind kind = Kind::Other;
    int q = 0; // fraction bits of a fixed-point type
};

// Type texts are compared exactly: the workbooks spell them this way, and
// "int16" is not a type of theirs.
DataType dataTypeOf(const QString &type)
{
    if (type == QLatin1String("Uint16"))
        return {Kind::Uint16, 0};
    if (type == QLatin1String("Int16"))
        return {Kind::Int16, 0};
    if (type == QLatin1String("Uint32"))
        return {Kind::Uint32, 0};
    if (type == QLatin1String("Int32"))
        return {Kind::Int32, 0};
    if (type.startsWith(QLatin1Char('Q'))) {
        // "Q15" -> 15; an unreadable number counts as 0. Types with more
        // fraction bits than a 16-bit register holds are not converted.
        const int q = type.section(QLatin1Char('Q'), 1, 1).toInt();
        if (q <= 15)
            return {Kind::Fixed, q};
    }
    return {};
}

bool isHexDigit(QChar c)
{
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// Unsigned value of a hex text of 1 to 16 digits.
std::optional<quint64> parseHex(const QString &text)
{
    if (text.isEmpty() || text.size() > 16)
        return std::nullopt;
    for (const QChar c : text)
        if (!isHexDigit(c))
            return std::nullopt;
    bool ok = false;
    const quint64 v = text.toULongLong(&ok, 16);
    if (!ok)
        return std::nullopt;
    return v;
}

// Value of a hex text read as a two's complement number of 4 bits per digit:
// the first digit 8-F makes it negative. Computed in 64 bits, so that
// "80000000" is -2147483648 rather than a magnitude too big for an int.
std::optional<qint64> signedFromHex(const QString &text)
{
    const std::optional<quint64> v = parseHex(text);
    if (!v)
        return std::nullopt;
    const int bits = 4 * text.size();
    const bool negative = (*v >> (bits - 1)) & 1u;
    if (!negative)
        return qint64(*v);
    if (bits == 64)
        return qint64(*v);
    return qint64(*v) - (qint64(1) << bits);
}

QString lowerHex(quint64 v)
{
    return QString::number(v, 16);
}

void setOk(bool *ok, bool value)
{
    if (ok)
        *ok = value;
}

// A decimal integer text: optional sign, digits, surrounding blanks allowed.
std::optional<qint64> parseInteger(const QString &text)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}

// How a negative 16-bit integer text is printed: the transfer prints the
// register pattern as a number ("-0" gives "0"); the row write and the
// monitor build it digit by digit on 16 binary digits, so it always has 4.
enum class Negative16 { Unpadded, FourDigits };

QString integerToDrive(Kind kind, const QString &decimal, Negative16 negativeForm, bool *ok)
{
    setOk(ok, false);
    const std::optional<qint64> v = parseInteger(decimal);
    if (!v)
        return QString();
    const bool negativeText = decimal.trimmed().startsWith(QLatin1Char('-'));
    switch (kind) {
    case Kind::Uint16:
        if (*v < 0 || *v > 0xFFFF)
            return QString();
        setOk(ok, true);
        return lowerHex(quint64(*v));
    case Kind::Int16: {
        if (*v < -32768 || *v > 32767)
            return QString();
        setOk(ok, true);
        const QString text = lowerHex(quint16(qint16(*v)));
        if (negativeText && negativeForm == Negative16::FourDigits)
            return text.rightJustified(4, QLatin1Char('0'));
        return text;
    }
    case Kind::Uint32:
        if (*v < 0 || *v > qint64(0xFFFFFFFFu))
            return QString();
        setOk(ok, true);
        return lowerHex(quint64(*v)).rightJustified(8, QLatin1Char('0'));
    case Kind::Int32:
        if (*v < std::numeric_limits<qint32>::min() || *v > std::numeric_limits<qint32>::max())
            return QString();
        setOk(ok, true);
        return lowerHex(quint32(qint32(*v))).rightJustified(8, QLatin1Char('0'));
    default:
        return QString();
    }
}

QString decimalToDrive(const QString &type, const QString &decimal, Negative16 negativeForm,
                       bool *ok)
{
    const DataType t = dataTypeOf(type);
    switch (t.kind) {
    case Kind::Fixed:
        return signedDecimalToHex(decimal, t.q, ok);
    case Kind::Other:
        // Not a type these conversions know: the text goes on as it is.
        setOk(ok, true);
        return decimal;
    default:
        return integerToDrive(t.kind, decimal, negativeForm, ok);
    }
}

QString cellText(const QStandardItemModel *model, int row, int column)
{
    if (!model)
        return QString();
    const QStandardItem *item = model->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

QString upperHexText(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const ushort u = c.unicode();
        if (u >= 'a' && u <= 'f')
            c = QChar(u - 'a' + 'A');
    }
    return out;
}

QString formatHexPadded(const QString &text, int n)
{
    return upperHexText(text).rightJustified(n, QLatin1Char('0'));
}

QString storeReadValue(const QString &type, const QString &radixMark, const QString &registerText)
{
    if (radixMark != decimalMark())
        return registerText;
    const DataType t = dataTypeOf(type);
    switch (t.kind) {
    case Kind::Uint16: {
        const std::optional<quint64> v = parseHex(registerText);
        return QString::number(v ? *v : 0);
    }
    case Kind::Int16:
        return hexToSigned16(registerText);
    case Kind::Int32:
    case Kind::Uint32: {
        const std::optional<quint64> v = parseHex(registerText);
        if (!v || *v > 0xFFFFFFFFu)
            return QStringLiteral("0");
        // "Uint32" values above 7FFFFFFF are shown as their unsigned value:
        // read as signed they would not fit and be lost.
        if (t.kind == Kind::Uint32)
            return QString::number(*v);
        return QString::number(qint32(quint32(*v)));
    }
    case Kind::Fixed:
        return hexTextToDecimal(registerText, t.q);
    case Kind::Other:
        break;
    }
    return registerText;
}

QString storeReadValue(const QStandardItemModel *model, int row, const QString &registerText)
{
    return storeReadValue(cellText(model, row, TypeColumn), cellText(model, row, RadixColumn),
                          registerText);
}

QString hexTextToDecimal(const QString &registerText, int q)
{
    const std::optional<qint64> v = signedFromHex(registerText);
    const qint64 raw = v ? *v : 0;
    // Q0 is a whole number: every digit, never an exponent ("12345", not
    // "1.234e+04", which a saved table would download as 12340).
    if (q == 0)
        return QString::number(raw);
    // The table's usual 6 (Q15) or 4 significant digits, or as many more as
    // it takes for the text to stand for this register and no other, so a
    // value read, saved and downloaded reaches the drive unchanged.
    const double r = std::ldexp(double(raw), -q);
    for (int digits = q == 15 ? 6 : 4; digits < 17; ++digits) {
        const QString text = QString::number(r, 'g', digits);
        if (std::round(std::ldexp(text.toDouble(), q)) == double(raw))
            return text;
    }
    return QString::number(r, 'g', 17);
}

QString decimalTextToHex(const QString &type, const QString &decimal, bool *ok)
{
    return decimalToDrive(type, decimal, Negative16::Unpadded, ok);
}

QString rowDecimalToHex(const QString &type, const QString &decimal, bool *ok)
{
    return decimalToDrive(type, decimal, Negative16::FourDigits, ok);
}

QString rowDecimalToHex(const QStandardItemModel *model, int row, const QString &decimal, bool *ok)
{
    return rowDecimalToHex(cellText(model, row, TypeColumn), decimal, ok);
}

QString signedDecimalToHex(const QString &decimal, int q, bool *ok)
{
    setOk(ok, false);
    bool parsed = false;
    const QString text = decimal.trimmed();
    const double x = text.toDouble(&parsed);
    // toDouble takes "nan" and "inf" as numbers; neither is a register value.
    if (!parsed || !std::isfinite(x))
        return QString();
    // Nearest step rather than toward zero: the table shows Q values with 6
    // (Q15) or 4 significant digits at least, and truncating such a text lost one step
    // on about half the values read from the drive and written back (a saved
    // and downloaded table changed the drive). Everything accepted before is
    // still accepted; a value just past the end takes the end.
    const double raw = std::ldexp(x, q);
    if (!std::isfinite(raw) || std::trunc(raw) < -32768.0 || std::trunc(raw) > 32767.0)
        return QString();
    const qint32 v = qint32(std::clamp(std::round(raw), -32768.0, 32767.0));
    setOk(ok, true);
    if (text.startsWith(QLatin1Char('-')))
        return lowerHex(quint16(qint16(v))).rightJustified(4, QLatin1Char('0'));
    return lowerHex(quint64(v));
}

QString hexToSigned16(const QString &hex)
{
    const std::optional<qint64> v = signedFromHex(hex);
    return QString::number(v ? *v : 0);
}

QString hexToSigned32(const QString &hex)
{
    return hexToSigned16(hex);
}

QString decimalToHex(const QString &type, const QString &decimal, bool *ok)
{
    return rowDecimalToHex(type, decimal, ok);
}

QString toBinary16(int value)
{
    const qint64 magnitude = value < 0 ? -qint64(value) : qint64(value);
    return QString::number(magnitude, 2).rightJustified(16, QLatin1Char('0'));
}

void rebuildReadOnlyModel(const QMap<int, QStandardItemModel *> &groupModels, int groupCount,
                          QStandardItemModel *readOnlyModel, QMap<QString, int> &readOnlyAddrToRow)
{
    readOnlyAddrToRow.clear();
    if (!readOnlyModel)
        return;
    readOnlyModel->clear();

    QFont headerFont;
    headerFont.setPointSize(14);
    headerFont.setWeight(50);
    if (const QStandardItemModel *first = groupModels.value(0, nullptr)) {
        for (int i = 0; i < first->columnCount() - 1; ++i) {
            const QStandardItem *source = first->horizontalHeaderItem(i);
            auto *header = new QStandardItem(source ? source->text() : QString());
            header->setFont(headerFont);
            readOnlyModel->setHorizontalHeaderItem(i, header);
        }
    }
    constexpr int columns = 11;
    readOnlyModel->setColumnCount(columns);

    QFont cellFont;
    cellFont.setPointSize(12);
    cellFont.setWeight(59);
    const QString readOnlyAccess = QStringLiteral("读");
    for (int g = 0; g < groupCount; ++g) {
        const QStandardItemModel *group = groupModels.value(g, nullptr);
        if (!group)
            continue;
        for (int i = 0; i < group->rowCount(); ++i) {
            if (cellText(group, i, AccessColumn) != readOnlyAccess)
                continue;
            QList<QStandardItem *> items;
            for (int c = 0; c < columns; ++c) {
                auto *item = new QStandardItem(cellText(group, i, c));
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
                item->setTextAlignment(Qt::AlignCenter);
                item->setFont(cellFont);
                if (c == 1)
                    item->setToolTip(item->text());
                items << item;
            }
            readOnlyModel->appendRow(items);
            readOnlyAddrToRow.insert(cellText(group, i, AddressColumn),
                                     readOnlyModel->rowCount() - 1);
        }
    }
}

std::optional<TableReadPlan> planTableRead(const QMap<int, QStandardItemModel *> &groupModels,
                                           int rangeSelector)
{
    int low = 0x1000;
    int high = 0x3000;
    if (rangeSelector == 1) {
        low = 0x3000;
        high = 0x5000;
    } else if (rangeSelector == 2) {
        low = 0x5000;
        high = 0x7000;
    }

    bool found = false;
    int first = 0;
    int last = 0;
    TableReadPlan plan;
    QString lastType;
    for (const QStandardItemModel *group : groupModels) {
        if (!group)
            continue;
        for (int i = 0; i < group->rowCount(); ++i) {
            const QString address = cellText(group, i, AddressColumn);
            bool ok = false;
            const int a = address.toInt(&ok, 16);
            if (!ok || a < low || a >= high)
                continue;
            if (!found || a < first) {
                first = a;
                plan.firstAddress = address;
            }
            if (!found || a > last) {
                last = a;
                plan.lastAddress = address;
                lastType = cellText(group, i, TypeColumn);
            }
            found = true;
        }
    }
    if (!found)
        return std::nullopt;

    const bool wide = lastType == QLatin1String("Uint32") || lastType == QLatin1String("Int32");
    plan.registerCount = last - first + (wide ? 2 : 1);
    plan.fullBlocks = plan.registerCount / plan.blockSize;
    plan.remainder = plan.registerCount % plan.blockSize;
    return plan;
}

} // namespace valueconv
