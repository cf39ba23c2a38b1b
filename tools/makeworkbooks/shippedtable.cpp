/*
 * Turns tab-separated parameter tables into one in-memory Table, checks it, and derives from it
 * the drive's start values and the cells of a workbook. Data runs from readTable, which parses and
 * joins the files, through validateTable to registerValues and workbookGrid. registerValues does
 * no checking of its own, so a table has to pass validateTable first. Both of them get a value's
 * register digits from registerText, so what is checked is also what is written. Reading and
 * checking append their messages to the caller's list and carry on, so one run can report many
 * faults.
 */
#include "shippedtable.h"

#include "table/valueconversions.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace shippedtable
{

namespace
{

    const QString kReadWrite = QStringLiteral("读写");
    const QString kReadOnly = QStringLiteral("读");

    // The loader of the parameter table keeps at most this many value
    // descriptions (cells beginning "*").
    constexpr int kMaxValueDescriptions = 100;

    QString where(const QString &file, int line)
    {
        return QStringLiteral("%1:%2: ").arg(QFileInfo(file).fileName()).arg(line);
    }

    // "\n", "\t" and "\\" stand for a line feed, a tab and a backslash; any other
    // backslash is a typing error.
    bool unescape(const QString &cell, QString *out)
    {
        out->clear();
        for (int i = 0; i < cell.size(); ++i) {
            const QChar c = cell.at(i);
            if (c != QLatin1Char('\\')) {
                out->append(c);
                continue;
            }
            // Steps onto the character after the backslash, so an escaped backslash is consumed as
            // a pair: the text \\n gives a backslash and the letter n, not a line feed. A
            // backslash that ends the cell has no partner and fails.
            if (++i == cell.size())
                return false;
            switch (cell.at(i).unicode()) {
            case 'n':
                out->append(QLatin1Char('\n'));
                break;
            case 't':
                out->append(QLatin1Char('\t'));
                break;
            case '\\':
                out->append(QLatin1Char('\\'));
                break;
            default:
                return false;
            }
        }
        return true;
    }

    // The length must match exactly and lower case is refused: with 4 digits "00FF" passes, while
    // "FF" and "00ff" do not.
    bool isUpperHex(const QString &text, int digits)
    {
        if (text.size() != digits)
            return false;
        for (const QChar c : text) {
            const ushort u = c.unicode();
            if (!((u >= '0' && u <= '9') || (u >= 'A' && u <= 'F')))
                return false;
        }
        return true;
    }

    // registerCount takes an unknown type for a 16-bit one without complaint, so this list is what
    // catches a misspelt type.
    bool isKnownType(const QString &type)
    {
        static const QStringList types { QStringLiteral("Uint16"), QStringLiteral("Int16"),
            QStringLiteral("Uint32"), QStringLiteral("Int32"), QStringLiteral("Q15"),
            QStringLiteral("Q13"), QStringLiteral("Q10"), QStringLiteral("Q0") };
        return types.contains(type);
    }

    // Register text (4 or 8 upper-case hex digits) of a row's value, as a table
    // read would get it from the drive, or empty when the value does not convert.
    QString registerText(const Row &row)
    {
        const QString &value = row.cells.at(ValueColumn - 1);
        const QString &type = row.cells.at(TypeColumn - 1);
        // Each 16-bit register takes four hex digits, so a Uint32 needs 8 and a Q15 needs 4.
        const int digits = 4 * registerCount(type);
        // Without the decimal mark the cell already is register text, so it is taken as it stands,
        // provided it has the full width.
        if (row.cells.at(RadixColumn - 1) != valueconv::decimalMark())
            return isUpperHex(value, digits) ? value : QString();
        bool ok = false;
        const QString hex = valueconv::decimalTextToHex(type, value, &ok);
        // A result wider than the type's registers is refused rather than cut, since cutting would
        // give a different value.
        if (!ok || hex.isEmpty() || hex.size() > digits)
            return QString();
        // Padding to full width matters to registerValues, which tells a 32-bit value from a
        // 16-bit one by the length of this text.
        return valueconv::formatHexPadded(hex, digits);
    }

    // Length of the number at the start of a group code. isDigit also accepts digits of other
    // scripts, so the limit of 128 keeps the count to ASCII 0-9.
    int leadingDigits(const QString &code)
    {
        int n = 0;
        while (n < code.size() && code.at(n).isDigit() && code.at(n).unicode() < 128)
            ++n;
        return n;
    }

} // namespace

int registerCount(const QString &type)
{
    return (type == QLatin1String("Uint32") || type == QLatin1String("Int32")) ? 2 : 1;
}

bool readTable(const QStringList &files, Table *table, QStringList *errors)
{
    *table = Table();
    // The caller's list may already hold messages; success means that this call added none.
    const int before = errors->size();
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            errors->append(QStringLiteral("%1: %2").arg(path, file.errorString()));
            continue;
        }
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // Starts afresh for each file, so an added file can bring its own group codes even though
        // the base file's codes ended long before its last line.
        bool treeEnded = false; // the loader stops the tree at the first empty code
        for (int i = 0; i < lines.size(); ++i) {
            QString line = lines.at(i);
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            const int number = i + 1;
            if (line.isEmpty()) {
                // A final line feed leaves one empty piece after the split, which is no error; an
                // empty line anywhere else is.
                if (i != lines.size() - 1)
                    errors->append(where(path, number) + QStringLiteral("empty line"));
                continue;
            }
            QStringList cells;
            // The split comes before unescaping, so a "\t" written inside a cell becomes a tab in
            // its text and does not start a new cell.
            for (const QString &raw : line.split(QLatin1Char('\t'))) {
                QString cell;
                if (!unescape(raw, &cell))
                    errors->append(where(path, number)
                        + QStringLiteral("a backslash other than \\n, \\t or \\\\"));
                // A cell with a bad escape is still added, with the text decoded so far, so the
                // cells after it keep their columns.
                cells.append(cell);
            }
            if (number == 1) {
                // The first header read becomes the table's; later files are compared with it cell
                // by cell, after unescaping.
                if (table->header.isEmpty())
                    table->header = cells;
                else if (cells != table->header)
                    errors->append(where(path, number)
                        + QStringLiteral("header differs from the first file's"));
                continue;
            }
            // Short lines are filled up so that every row has exactly 12 cells. The code below
            // indexes cells with at(), which requires the cell to exist.
            while (cells.size() < ParameterColumns)
                cells.append(QString());
            table->rows.append({ path, number, cells.mid(0, ParameterColumns) });
            const QStringList tree = cells.mid(ParameterColumns);
            if (!tree.isEmpty() && !tree.first().isEmpty()) {
                if (treeEnded)
                    errors->append(where(path, number)
                        + QStringLiteral("group codes must fill the first lines without a gap"));
                table->tree.append({ path, number, tree });
            } else {
                treeEnded = true;
                if (tree.size() > 1)
                    errors->append(
                        where(path, number) + QStringLiteral("child names without a group code"));
            }
        }
    }
    return errors->size() == before;
}

bool validateTable(const Table &table, QStringList *errors)
{
    const int before = errors->size();
    // File named in messages about the table as a whole; it is empty when there are no rows.
    const QString first = table.rows.isEmpty() ? QString() : table.rows.first().file;

    // The header cells the tree loader checks before it builds anything.
    const QVector<QPair<int, QString>> checked { { AddressColumn, QStringLiteral("Address") },
        { NameColumn, QStringLiteral("Name") },
        { DecimalPlaceColumn, QStringLiteral("Decimal place") },
        { ClassificationColumn, QStringLiteral("Parameter classification") } };
    // value() gives an empty string past the end, so a header that is too short is reported like
    // one with a wrong text.
    for (const auto &check : checked)
        if (table.header.value(check.first - 1) != check.second)
            errors->append(where(first, 1)
                + QStringLiteral("column %1 of the header must read \"%2\"")
                      .arg(check.first)
                      .arg(check.second));

    // The tree: one group per line from row 2 on, numbered in order; the
    // loader stops at the first empty code or child name.
    const int groupCount = table.tree.size();
    for (int g = 0; g < groupCount; ++g) {
        const TreeEntry &entry = table.tree.at(g);
        const QString at = where(entry.file, entry.line);
        const QString code = entry.cells.first();
        const int digits = leadingDigits(code);
        // Numbers run on across joined files: if the base table has 10 groups, the first code of
        // the next file must begin with 11. A code without digits converts to 0, which matches no
        // group.
        if (code.left(digits).toInt() != g + 1)
            errors->append(at
                + QStringLiteral("group code \"%1\" must begin with its number %2")
                      .arg(code)
                      .arg(g + 1));
        QString name = code.mid(digits);
        if (name.startsWith(QLatin1Char('*'))) // a login-only group
            name.remove(0, 1);
        if (name.isEmpty())
            errors->append(at + QStringLiteral("group \"%1\" has no name").arg(code));
        const QStringList children = entry.cells.mid(1);
        // An empty child name is an error if some later one has text; empty cells at the end of
        // the line pass.
        for (int c = 0; c < children.size(); ++c)
            if (children.at(c).isEmpty() && children.mid(c).join(QString()).size() > 0)
                errors->append(at + QStringLiteral("a gap among the child names"));
    }
    if (groupCount == 0)
        errors->append(where(first, 2) + QStringLiteral("no group codes in column 13"));

    QSet<QString> addresses;
    QMap<int, QString> occupied; // register -> address of the parameter that holds it
    int descriptions = 0;
    for (const Row &row : table.rows) {
        const QString at = where(row.file, row.line);
        const QStringList &c = row.cells;
        const QString address = c.at(AddressColumn - 1);
        if (!isUpperHex(address, 4)) {
            errors->append(
                at + QStringLiteral("address \"%1\" is not 4 upper-case hex digits").arg(address));
            // Without a usable address the row can claim no registers, so its other cells are not
            // checked until this is put right.
            continue;
        }
        if (addresses.contains(address)) {
            errors->append(at + QStringLiteral("address %1 appears twice").arg(address));
            continue;
        }
        addresses.insert(address);
        if (c.at(NameColumn - 1).trimmed().isEmpty())
            errors->append(at + QStringLiteral("%1 has no name").arg(address));
        const QString type = c.at(TypeColumn - 1);
        if (!isKnownType(type))
            errors->append(at + QStringLiteral("%1: unknown data type \"%2\"").arg(address, type));
        const QString access = c.at(AccessColumn - 1);
        if (access != kReadWrite && access != kReadOnly)
            errors->append(at + QStringLiteral("%1: access must be 读写 or 读").arg(address));
        bool ok = false;
        const int colour = c.at(ColourColumn - 1).toInt(&ok);
        if (!ok || colour < 1 || colour > 6)
            errors->append(at + QStringLiteral("%1: colour class must be 1 to 6").arg(address));
        const int group = c.at(GroupColumn - 1).toInt(&ok);
        // The upper limit is the number of group codes found, so in a table without a tree every
        // group number is reported.
        if (!ok || group < 1 || group > groupCount)
            errors->append(
                at + QStringLiteral("%1: group must be 1 to %2").arg(address).arg(groupCount));
        const QString radix = c.at(RadixColumn - 1);
        if (radix != QLatin1String("D") && radix != QLatin1String("H"))
            errors->append(at + QStringLiteral("%1: radix mark must be D or H").arg(address));
        // A table download reads Int32 values as decimal whatever the mark.
        if (type == QLatin1String("Int32") && radix != QLatin1String("D"))
            errors->append(
                at + QStringLiteral("%1: an Int32 value must be decimal (D)").arg(address));
        // Just the conversion matters here; toUInt also refuses an empty cell and a negative
        // number.
        c.at(DecimalPlaceColumn - 1).toUInt(&ok);
        if (!ok)
            errors->append(at + QStringLiteral("%1: decimal place must be a number").arg(address));
        if (c.at(DescriptionColumn - 1).startsWith(QLatin1Char('*')))
            ++descriptions;

        // The value must be what a table read shows for the register text it
        // gives, so the drive's start values read back as the shipped ones.
        const QString reg = isKnownType(type) ? registerText(row) : QString();
        if (reg.isEmpty())
            errors->append(at
                + QStringLiteral("%1: value \"%2\" does not fit %3 with radix %4")
                      .arg(address, c.at(ValueColumn - 1), type, radix));
        else if (valueconv::storeReadValue(type, radix, reg) != c.at(ValueColumn - 1))
            errors->append(at
                + QStringLiteral("%1: value \"%2\" reads back as \"%3\"")
                      .arg(address, c.at(ValueColumn - 1),
                          valueconv::storeReadValue(type, radix, reg)));

        // The address passed the hex check above, so this conversion cannot fail.
        const int first = address.toInt(nullptr, 16);
        // Counting in int lets the register after FFFF show up as 0x10000 instead of wrapping to
        // 0. An Int32 at 1000 claims 1000 and 1001, so a parameter at 1001 clashes with it
        // whichever row comes first.
        for (int r = first; r < first + registerCount(type); ++r) {
            if (r > 0xFFFF) {
                errors->append(
                    at + QStringLiteral("%1: the high word lies past FFFF").arg(address));
                continue;
            }
            if (occupied.contains(r))
                errors->append(at
                    + QStringLiteral("%1: register %2 is already held by %3")
                          .arg(address)
                          .arg(QString::number(r, 16).toUpper())
                          .arg(occupied.value(r)));
            // On a clash the later parameter replaces the holder, and a third one is reported
            // against that.
            occupied.insert(r, address);
        }
    }
    if (descriptions > kMaxValueDescriptions)
        errors->append(where(first, 1)
            + QStringLiteral("%1 value descriptions; the table keeps at most %2")
                  .arg(descriptions)
                  .arg(kMaxValueDescriptions));
    return errors->size() == before;
}

QMap<std::uint16_t, std::uint16_t> registerValues(const Table &table)
{
    QMap<std::uint16_t, std::uint16_t> values;
    for (const Row &row : table.rows) {
        const QString reg = registerText(row);
        const std::uint16_t address
            = std::uint16_t(row.cells.at(AddressColumn - 1).toUInt(nullptr, 16));
        // Eight digits mean two registers. The value 123456 is 0001E240: at address 2000, register
        // 2000 gets E240 and register 2001 gets 0001.
        if (reg.size() == 8) {
            // Low word first: the register at the address holds bits 0-15.
            values.insert(address, std::uint16_t(reg.mid(4).toUInt(nullptr, 16)));
            values.insert(
                std::uint16_t(address + 1), std::uint16_t(reg.left(4).toUInt(nullptr, 16)));
        } else {
            values.insert(address, std::uint16_t(reg.toUInt(nullptr, 16)));
        }
    }
    return values;
}

QVector<QStringList> workbookGrid(const Table &table)
{
    QVector<QStringList> grid;
    grid.append(table.header);
    for (const Row &row : table.rows)
        grid.append(row.cells);
    // Tree entry g lives in row g + 2 whatever parameter shares that row.
    for (int g = 0; g < table.tree.size(); ++g) {
        // Index 0 is the header, so entry 0 goes to index 1, which is workbook row 2. If a base
        // file has 200 parameters and 10 groups, the added file's first group is entry 10 and
        // lands at index 11, beside the eleventh base parameter.
        const int index = g + 1;
        // readTable stores a row for each tree entry, so its tables need no extra lines here; a
        // table filled in another way may.
        while (grid.size() <= index)
            grid.append(QStringList());
        QStringList &cells = grid[index];
        while (cells.size() < ParameterColumns)
            cells.append(QString());
        // Cutting and filling to 12 cells makes the group code fall in column 13, with its child
        // names from column 14 on.
        cells = cells.mid(0, ParameterColumns) + table.tree.at(g).cells;
    }
    return grid;
}

} // namespace shippedtable
