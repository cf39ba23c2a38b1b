/*
 * Turns a saved parameter table into register writes, and finds the rows that cannot be written
 * before any is sent. loadWorkbook gathers the rows as text, planWrite converts one row or gives
 * the reason it cannot, and rejectedRows applies planWrite to the whole list and adds the check
 * for repeated addresses. rejectionMessage then words the outcome for the user. Nothing here talks
 * to the drive.
 */
#include "table/downloadlist.h"

#include "table/valueconversions.h"
#include "table/workbook.h"

#include <QDir>
#include <QHash>

#include <algorithm>
#include <limits>

namespace downloadlist
{

namespace
{

    // Used for addresses, which are stricter than values: "108c" is refused as an address, while
    // "00ff" passes as a value.
    bool isUpperHexDigit(QChar c)
    {
        const ushort u = c.unicode();
        return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'F');
    }

    bool isHexDigit(QChar c)
    {
        const ushort u = c.unicode();
        return isUpperHexDigit(c) || (u >= 'a' && u <= 'f');
    }

    // Hex digits only (no sign, no "0x"), at most `maxValue`; leading zeros are
    // allowed ("0000FFFF" is a 16-bit value).
    bool parseHexValue(const QString &text, quint32 maxValue, quint32 &value)
    {
        if (text.isEmpty())
            return false;
        // toULongLong in base 16 would also take a sign, blanks or "0x", so each character is
        // checked first.
        for (const QChar c : text)
            if (!isHexDigit(c))
                return false;
        bool ok = false;
        // Parsing in 64 bits lets "1FFFFFFFF" be seen as too large instead of being cut to 32
        // bits. `value` is written only on success.
        const qulonglong v = text.toULongLong(&ok, 16);
        if (!ok || v > maxValue)
            return false;
        value = quint32(v);
        return true;
    }

    enum class Width { None, Narrow, Wide };

    // The types a download writes; "Q" types need a fraction count a 16-bit
    // register holds.
    Width widthOf(const QString &type)
    {
        if (type == QLatin1String("Uint16") || type == QLatin1String("Int16"))
            return Width::Narrow;
        if (type == QLatin1String("Uint32") || type == QLatin1String("Int32"))
            return Width::Wide;
        // Accepts "Q0" to "Q15". The digit tests stop forms that toInt would take, such as "Q+5";
        // "Q16" fails the range.
        if (type.size() >= 2 && type.size() <= 3 && type.startsWith(QLatin1Char('Q'))) {
            bool ok = false;
            const int q = type.mid(1).toInt(&ok, 10);
            if (ok && q >= 0 && q <= 15 && type.at(1).isDigit()
                && type.at(type.size() - 1).isDigit())
                return Width::Narrow;
        }
        return Width::None;
    }

    PlannedWrite refused(const QString &reason)
    {
        PlannedWrite plan;
        plan.error = reason;
        return plan;
    }

    PlannedWrite accepted(int kind, std::uint16_t reg, quint32 value)
    {
        PlannedWrite plan;
        plan.ok = true;
        // `kind` is 1 for a 16-bit and 2 for a 32-bit write. The cast keeps the bit pattern:
        // 0xFFFFFFFF is stored as -1, and a cast back to quint32 restores it.
        plan.write = PendingWrite { kind, reg, std::int32_t(value) };
        return plan;
    }

} // namespace

bool isLeftOut(const QString &address, int downloadMode)
{
    static const QStringList always = { QStringLiteral("1342"), QStringLiteral("1344"),
        QStringLiteral("1346"), QStringLiteral("1348"), QStringLiteral("134A") };
    static const QStringList motor
        = { QStringLiteral("117B"), QStringLiteral("12BE"), QStringLiteral("12C1") };
    // Addresses are compared exactly, case included. The motor addresses are left out only in a
    // partial download.
    return always.contains(address) || (downloadMode == PartialDownload && motor.contains(address));
}

// `ok` turns true only at the very end, so each earlier return leaves it false with the reason in
// `error`.
LoadResult loadWorkbook(const QString &path, int downloadMode)
{
    LoadResult result;
    WorkbookReader reader;
    if (!reader.open(path)) {
        result.error = reader.errorString();
        return result;
    }
    if (reader.sheetCount() == 0) {
        result.error = QStringLiteral("The workbook \"%1\" holds no worksheet.")
                           .arg(QDir::toNativeSeparators(path));
        return result;
    }
    bool lastHasHeaders = false;
    for (int sheet = 0; sheet < reader.sheetCount(); ++sheet) {
        // Each worksheet starts the list afresh: the last one is downloaded.
        result.rows.clear();
        // The count and the calibration are reset with the rows; otherwise an earlier sheet's
        // calibration would be paired with the last sheet's values.
        result.rowsRead = 0;
        result.hasCalibration = false;
        result.calibrationText.clear();
        if (!reader.selectSheet(sheet)) {
            result.error = reader.errorString();
            return result;
        }
        // The headers the start-up table is checked for, but for column 13
        // (the tree's), which a saved table does not carry.
        lastHasHeaders = reader.cellText(1, AddressColumn) == QLatin1String("Address")
            && reader.cellText(1, 2) == QLatin1String("Name")
            && reader.cellText(1, 11) == QLatin1String("Decimal place");
        // Data starts in row 2, below the headers. The first empty address ends the sheet, so rows
        // below a gap are not read.
        for (int r = 2; r <= reader.lastRow(); ++r) {
            Row row;
            row.sheetRow = r;
            row.address = reader.cellText(r, AddressColumn);
            if (row.address.isEmpty())
                break;
            row.value = reader.cellText(r, ValueColumn);
            row.type = reader.cellText(r, TypeColumn);
            row.radixMark = reader.cellText(r, RadixColumn);
            // Counted before the left-out test, so a sheet with nothing but left-out rows still
            // loads, with an empty list, and is not reported as having no rows.
            ++result.rowsRead;
            // Stands before the left-out test too, so the calibration is noted whether or not its
            // row is downloaded. If the address occurs twice, the later row wins.
            if (row.address == calibrationAddress()) {
                // Kept as the decimal value of the register it writes, so the
                // comparison with the drive holds for a row in hex as well.
                const PlannedWrite plan = planWrite(row);
                result.hasCalibration = true;
                // A hex row "00FF" is kept as "255". A row that cannot be planned keeps its raw
                // text.
                result.calibrationText
                    = plan.ok ? QString::number(quint32(plan.write.value) & 0xFFFF) : row.value;
            }
            if (isLeftOut(row.address, downloadMode))
                continue;
            result.rows << row;
        }
    }
    // Columns are taken by position, so a sheet laid out otherwise (another
    // program's export, a shifted column) would write the wrong cells.
    if (!lastHasHeaders) {
        result.rows.clear();
        result.error = QStringLiteral("The last worksheet of \"%1\" is not a parameter table: "
                                      "its row 1 does not hold the table's headers (\"Address\", "
                                      "\"Name\", ..., \"Decimal place\").")
                           .arg(QDir::toNativeSeparators(path));
        return result;
    }
    if (result.rowsRead == 0) {
        result.error = QStringLiteral("The last worksheet of \"%1\" holds no parameter row "
                                      "(its row 2 has no address).")
                           .arg(QDir::toNativeSeparators(path));
        return result;
    }
    result.ok = true;
    return result;
}

// Checks run in the order address, type, empty value, number, and the first failure gives the
// reason, so a row with several errors reports one of them.
PlannedWrite planWrite(
    const QString &address, const QString &type, const QString &radixMark, const QString &valueText)
{
    if (address.size() != 4 || !std::all_of(address.begin(), address.end(), isUpperHexDigit))
        return refused(QStringLiteral("the address is not four upper-case hexadecimal digits"));
    // The check above guarantees four hex digits, so the conversion cannot fail and the result
    // fits 16 bits.
    const std::uint16_t reg = std::uint16_t(address.toUInt(nullptr, 16));

    const Width width = widthOf(type);
    if (width == Width::None)
        return refused(QStringLiteral("the data type \"%1\" is not known").arg(type));

    // Only the value is trimmed; a blank around the address or the type makes the row fail.
    const QString value = valueText.trimmed();
    if (value.isEmpty())
        return refused(QStringLiteral("the value is empty"));
    const bool decimal = radixMark == valueconv::decimalMark();

    if (width == Width::Narrow) {
        QString hex = value;
        // Decimal text is turned into hex first, so both notations pass through the same 16-bit
        // limit below.
        if (decimal) {
            bool ok = false;
            hex = valueconv::decimalTextToHex(type, value, &ok);
            if (!ok)
                return refused(QStringLiteral("\"%1\" is not a %2 value").arg(value, type));
        }
        quint32 v = 0;
        if (!parseHexValue(hex, 0xFFFF, v))
            return refused(QStringLiteral("\"%1\" is not a 16-bit hexadecimal value").arg(value));
        return accepted(1, reg, v);
    }

    quint32 v = 0;
    if (!decimal) {
        if (!parseHexValue(value, 0xFFFFFFFFu, v))
            return refused(QStringLiteral("\"%1\" is not a 32-bit hexadecimal value").arg(value));
        return accepted(2, reg, v);
    }
    bool ok = false;
    // Read as 64 bits because 4294967295, the largest Uint32, does not fit a signed 32-bit number.
    // `ok` is false for text such as "1.5", which both branches test before the range.
    const qlonglong n = value.toLongLong(&ok, 10);
    if (type == QLatin1String("Uint32")) {
        if (!ok || n < 0 || n > qlonglong(0xFFFFFFFFu))
            return refused(
                QStringLiteral("\"%1\" is not a Uint32 value (0 to 4294967295)").arg(value));
    } else if (!ok || n < std::numeric_limits<qint32>::min()
        || n > std::numeric_limits<qint32>::max()) {
        return refused(QStringLiteral("\"%1\" is not an Int32 value").arg(value));
    }
    // Negative numbers become their two's complement: -1 gives 0xFFFFFFFF.
    return accepted(2, reg, quint32(qint64(n) & 0xFFFFFFFF));
}

PlannedWrite planWrite(const Row &row)
{
    return planWrite(row.address, row.type, row.radixMark, row.value);
}

// An empty result means that every row can be planned and no address repeats.
QStringList rejectedRows(const QVector<Row> &rows)
{
    QStringList lines;
    // A second row of one address would overwrite the first in the drive:
    // which value was meant cannot be known.
    QHash<QString, int> firstRow;
    for (const Row &row : rows) {
        const PlannedWrite plan = planWrite(row);
        if (!plan.ok) {
            lines << QStringLiteral("row %1, address %2: %3")
                         .arg(row.sheetRow)
                         .arg(row.address, plan.error);
            // A row that fails is not remembered, so a later valid row with its address does not
            // count as a repeat.
            continue;
        }
        // Only the first valid row of an address is stored: if rows 5, 9 and 12 share one, rows 9
        // and 12 are both reported against row 5.
        const auto earlier = firstRow.constFind(row.address);
        if (earlier != firstRow.constEnd())
            lines << QStringLiteral("row %1, address %2: the address is already in row %3")
                         .arg(row.sheetRow)
                         .arg(row.address)
                         .arg(earlier.value());
        else
            firstRow.insert(row.address, row.sheetRow);
    }
    return lines;
}

QString rejectionMessage(const QStringList &lines, int maxLines)
{
    QString text = lines.size() == 1
        ? QStringLiteral("1 row of the download list cannot be written")
        : QStringLiteral("%1 rows of the download list cannot be written").arg(lines.size());
    text += QStringLiteral(", so nothing was written to the drive:\n");
    // With 25 lines and maxLines 20, the text lists 20 and ends in "... and 5 more."; the count in
    // the first sentence is still 25.
    text += lines.mid(0, maxLines).join(QLatin1Char('\n'));
    if (lines.size() > maxLines)
        text += QStringLiteral("\n... and %1 more.").arg(lines.size() - maxLines);
    return text;
}

} // namespace downloadlist
