/*
 * Turns the sectioned text into a jagged grid of cell texts in a single pass: fixed headings
 * first, then each data line placed according to the section heading above it, then checks that
 * nothing is missing. Mistakes in the data do not stop the pass; they are collected so that one
 * run reports them together. The grid may therefore be partly filled when the result is false, and
 * is meant for use only after true.
 */
#include "configsheet.h"

#include <QFile>
#include <QRegularExpression>

namespace configsheet
{

namespace
{

    // Workbook layout, 1-based as the spreadsheet counts.
    constexpr int FirstListRow = 4;
    // Columns 3 and 12, between value and display, get no text here.
    constexpr int RxMarker = 1, RxValue = 2, RxDisplay = 4;
    constexpr int TxMarker = 10, TxValue = 11, TxDisplay = 13;
    constexpr int FirstAddressColumn = 18; // R; eight columns to Y
    constexpr int PdoCount = 8;

    // Row and column are 1-based and must be at least 1. The grid grows just as far as needed: on
    // an empty grid, row 4, column 10 gives three empty rows and a fourth with nine empty cells
    // before the text. A cell already filled is overwritten.
    void put(QVector<QStringList> *grid, int row, int column, const QString &text)
    {
        while (grid->size() < row)
            grid->append(QStringList());
        // Taken after the rows are appended, since growing the vector could move them and leave
        // the reference dangling.
        QStringList &cells = (*grid)[row - 1];
        while (cells.size() < column)
            cells.append(QString());
        cells[column - 1] = text;
    }

} // namespace

bool readConfigText(const QString &path, QVector<QStringList> *grid, QStringList *errors)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errors->append(QStringLiteral("%1: %2").arg(path, file.errorString()));
        return false;
    }
    // Empty lines are kept in the split so that n + 1 stays the line number in the file.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    const QRegularExpression address(QStringLiteral("^[0-9A-F]{4}$"));
    const QRegularExpression mapping(QStringLiteral("^[0-9A-F]{8}$"));
    // The position in this list decides the sheet row: TPDO1 has index 4 and lands on row 8.
    const QStringList pdoNames { "RPDO1", "RPDO2", "RPDO3", "RPDO4", "TPDO1", "TPDO2", "TPDO3",
        "TPDO4" };

    grid->clear();
    put(grid, 1, RxMarker, QStringLiteral("RPDO mappable objects"));
    put(grid, 1, TxMarker, QStringLiteral("TPDO mappable objects"));
    put(grid, 1, FirstAddressColumn, QStringLiteral("PDO parameters (table addresses)"));
    put(grid, 3, RxMarker, QStringLiteral("No."));
    put(grid, 3, RxValue, QStringLiteral("Mapping value"));
    put(grid, 3, RxDisplay, QStringLiteral("Object"));
    put(grid, 3, TxMarker, QStringLiteral("No."));
    put(grid, 3, TxValue, QStringLiteral("Mapping value"));
    put(grid, 3, TxDisplay, QStringLiteral("Object"));
    const QStringList heads { "Entry 1", "Entry 2", "Entry 3", "Entry 4", "TransType",
        "InhibitTime", "EventTime", "PDONumber" };
    for (int i = 0; i < heads.size(); ++i)
        put(grid, 3, FirstAddressColumn + i, heads.at(i));
    put(grid, 3, FirstAddressColumn - 1, QStringLiteral("PDO"));

    QString section;
    QVector<bool> pdoSeen(PdoCount, false);
    int rxCount = 0;
    int txCount = 0;
    // The caller's list may already hold messages, so success is judged by growth, not by
    // emptiness.
    const int errorsBefore = errors->size();
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines.at(n);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString where = QStringLiteral("%1:%2: ").arg(path).arg(n + 1);
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // The name is not checked here; data lines under an unknown one are reported by the
            // last branch below.
            section = line;
            continue;
        }
        const QStringList f = line.split(QLatin1Char('\t'));
        if (section == QLatin1String("[PDO parameters]")) {
            const int pdo = pdoNames.indexOf(f.first());
            if (pdo < 0 || f.size() != 9) {
                errors->append(where + QStringLiteral("expected a PDO name and eight addresses"));
                continue;
            }
            // A repeated name is an error, yet its addresses are still checked and replace the
            // earlier ones.
            if (pdoSeen.at(pdo))
                errors->append(where + f.first() + QStringLiteral(" is given twice"));
            pdoSeen[pdo] = true;
            put(grid, FirstListRow + pdo, FirstAddressColumn - 1, f.first());
            for (int i = 1; i < 9; ++i) {
                if (!address.match(f.at(i)).hasMatch())
                    errors->append(
                        where + QStringLiteral("\"%1\" is not a four-digit address").arg(f.at(i)));
                // Field 1 goes to column 18 and field 8 to column 25.
                put(grid, FirstListRow + pdo, FirstAddressColumn + i - 1, f.at(i));
            }
        } else if (section == QLatin1String("[RPDO objects]")
            || section == QLatin1String("[TPDO objects]")) {
            const bool rx = section.startsWith(QLatin1String("[R"));
            if (f.size() != 2 || f.at(1).trimmed().isEmpty()) {
                errors->append(where + QStringLiteral("expected a mapping value and a name"));
                continue;
            }
            if (!mapping.match(f.at(0)).hasMatch())
                errors->append(where
                    + QStringLiteral("\"%1\" is not eight upper-case hex digits").arg(f.at(0)));
            // A reference, so the increment advances the right list: the first object finds count
            // 0, takes row 4 and is numbered 1.
            int &count = rx ? rxCount : txCount;
            const int row = FirstListRow + count;
            ++count;
            put(grid, row, rx ? RxMarker : TxMarker, QString::number(count));
            put(grid, row, rx ? RxValue : TxValue, f.at(0));
            put(grid, row, rx ? RxDisplay : TxDisplay, f.at(1));
        } else {
            errors->append(where + QStringLiteral("line outside a known section"));
        }
    }
    // Also catches an absent parameter section, with one message per PDO.
    for (int pdo = 0; pdo < PdoCount; ++pdo)
        if (!pdoSeen.at(pdo))
            errors->append(path + QStringLiteral(": no addresses for ") + pdoNames.at(pdo));
    if (rxCount == 0 || txCount == 0)
        errors->append(path + QStringLiteral(": both object lists need at least one object"));
    return errors->size() == errorsBefore;
}

} // namespace configsheet
