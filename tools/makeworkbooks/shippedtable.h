#pragma once

// The shipped parameter tables as the repository keeps them: UTF-8 text, one
// line per workbook row, cells separated by tabs, with "\n", "\t" and "\\"
// standing for a line feed, a tab and a backslash inside a cell. A family's
// workbook is made from one or more such files (a base table and the rows a
// family adds): their parameter rows follow each other, and so do their
// group-tree entries (columns 13 onward), which the workbook keeps in its
// rows 2, 3, ... whatever parameter rows they share a line with.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace shippedtable
{

// Workbook columns, 1-based as the spreadsheet counts them.
enum Column {
    AddressColumn = 1,
    NameColumn = 2,
    ValueColumn = 3,
    RangeColumn = 4,
    TypeColumn = 5,
    AccessColumn = 6,
    ColourColumn = 7,
    GroupColumn = 8,
    DescriptionColumn = 9,
    RadixColumn = 10,
    DecimalPlaceColumn = 11,
    RemarkColumn = 12,
    ClassificationColumn = 13, // group code; child names follow in 14, 15, ...
};
constexpr int ParameterColumns = 12;

struct Row {
    QString file;
    int line = 0;
    QStringList cells; // columns 1..12
};

struct TreeEntry {
    QString file;
    int line = 0;
    QStringList cells; // column 13 (the code) and the child names after it
};

struct Table {
    QStringList header; // row 1, every column
    QVector<Row> rows;
    QVector<TreeEntry> tree;
};

// Reads the files in order and joins them. Returns false with the reasons in
// errors ("file:line: text") when a file cannot be read or is not in the
// form above, or when the files' header lines differ.
bool readTable(const QStringList &files, Table *table, QStringList *errors);

// Checks everything the program relies on when it loads the workbook and
// writes its values: header texts, addresses, types, access, colour classes,
// groups, radix marks, values that convert by type and radix, registers that
// no two parameters share, the tree and the count of value descriptions.
bool validateTable(const Table &table, QStringList *errors);

// Start values of the drive's registers: a 16-bit parameter fills its
// register, a 32-bit one the register at its address with the low word and
// the next one with the high word. Only for a table that validates.
QMap<std::uint16_t, std::uint16_t> registerValues(const Table &table);

// Whole grid of the workbook: grid[r][c] is the text of cell (r + 1, c + 1).
QVector<QStringList> workbookGrid(const Table &table);

// The number of registers a data type occupies (2 for the 32-bit types).
int registerCount(const QString &type);

} // namespace shippedtable
