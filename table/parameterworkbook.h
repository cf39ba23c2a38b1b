#pragma once

#include "table/valuedescriptions.h"

#include <QColor>
#include <QFont>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

class QObject;
class QStandardItemModel;
class WorkbookReader;

// The parameter workbook of a drive family: one data row per parameter on
// the first sheet (header in row 1, data from row 2 to the first row whose
// address cell is empty), columns 1-based:
//
//   1 address (4 upper-case hex digits)   7 colour class 1..6
//   2 name                                8 group number, 1-based
//   3 value text                          9 set-value description / notes
//   4 unit or range text                 10 radix mark ("D" decimal)
//   5 data type                          11 decimal places
//   6 access ("读写" editable)            13 tree classification, 14.. children
//
// Columns 1-23 of a row become model columns 0-22 of its group's model.
namespace paramworkbook
{

constexpr int ModelColumns = 23;

// Model columns of a group model row.
constexpr int AddressColumn = 0;
constexpr int NameColumn = 1;
constexpr int ValueColumn = 2;
constexpr int TypeColumn = 4;
constexpr int AccessColumn = 5;
constexpr int GroupColumn = 7;
constexpr int NoteColumn = 8;
constexpr int RadixColumn = 9;

// Title of the boxes that report a content error of the table.
inline QString problemTitle()
{
    return QStringLiteral("参数表");
}
inline QString editableAccess()
{
    return QStringLiteral("读写");
}

// A drive's table has a few thousand parameters at most; a sheet with more
// rows is refused before any model is built.
constexpr int MaxParameterRows = 10000;

// How many problems of one load the box lists by name.
constexpr int ListedProblems = 10;

// What one sheet gives: one model per group (keys 0..groupCount-1), the
// address maps, the parsed descriptions, and the content errors found, in
// the order met, as the texts of their boxes. The models are children of
// the object given to loadParameterSheet.
struct ParameterTable {
    QMap<int, QStandardItemModel *> groupModels;
    QMap<QString, QStandardItemModel *> addrToModel;
    QMap<QString, int> addrToRow;
    QMap<QString, QString> addrToGroup; // column-8 text
    QMap<QString, QString> addrToType; // column-5 text
    QMap<QString, QString> addrToFormat; // column-10 text
    QMap<QString, QString> addrToEditMark; // "F" for every loaded parameter
    QString highestAddress = QStringLiteral("0");
    QMap<int, int> groupNextRow;
    QMap<int, int> groupNextColumn;
    ValueDescriptionSet descriptions;
    QStringList problems; // the first ListedProblems, in the order met
    qint64 problemCount = 0; // all of them

    void addProblem(const QString &text, qint64 times = 1);
};

// The text of the one box that reports a load's problems: the listed ones,
// one a line, and how many more there were; "" when there were none.
QString problemsText(const ParameterTable &table);

// Builds the group models of the selected sheet of `sheet`.
//
// Content errors are collected, and loading goes on: a duplicate address
// (one text per earlier row holding it; both rows are loaded), an address not
// 4 characters long, an unknown data type, and a group number that is not a
// number in 1..groupCount, whose row is skipped (there is no model for it).
// A sheet of more than MaxParameterRows data rows gives empty group models
// and that one problem.
ParameterTable loadParameterSheet(const WorkbookReader &sheet, int groupCount,
    const QMap<int, QColor> &rowColours, QObject *modelParent);

// The same load a few rows at a time, for a caller that keeps the GUI thread
// free between two calls. The sheet must stay open and selected until done.
class SheetLoad
{
public:
    SheetLoad(const WorkbookReader &sheet, int groupCount, const QMap<int, QColor> &rowColours,
        QObject *modelParent);
    ~SheetLoad();
    SheetLoad(const SheetLoad &) = delete;
    SheetLoad &operator=(const SheetLoad &) = delete;
    // Loads up to `rows` more rows; true once the whole sheet is loaded.
    bool loadRows(int rows);
    bool done() const;
    // The table loaded, once done.
    ParameterTable take();

private:
    struct State;
    std::unique_ptr<State> d;
};

// The fonts of the table's shown columns: 11 points for the cells (the
// loader gives them to the cells it makes), 14 for the headers.
QFont cellFont();
QFont headerFont();
// Fonts of the visible columns 0-4: header 14 points, cells 11 points, both
// weight 60.
void setTableFonts(const QMap<int, QStandardItemModel *> &groupModels);

} // namespace paramworkbook
