#pragma once

#include <QColor>
#include <QIcon>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

class QStandardItem;
class QStandardItemModel;
class WorkbookReader;

// The parameter groups of a workbook, read from its classification column
// (13) and the child-name columns (14 onward). A classification code is the
// group number's decimal digits followed either by "*" and the shown name (a
// group shown only after sign-in) or by the name directly: "1Basic",
// "12*Factory".
namespace grouptree
{

constexpr int ClassificationColumn = 13;
constexpr int FirstChildColumn = 14;

inline QString headerMismatchTitle()
{
    return QStringLiteral("Open parameter table");
}
inline QString headerMismatchText()
{
    return QStringLiteral(
        "Initialization parameter table classification \ndoes not conform to the rules!");
}

// Highlight of the group shown, and the background of the others.
inline QColor highlightColour()
{
    return QColor(51, 194, 255);
}
inline QColor plainColour()
{
    return QColor(255, 255, 255);
}

// Row 1 of a parameter sheet: "Address", "Name", "Decimal place" (column 11)
// and "Parameter classification" (column 13).
bool hasTableHeaders(const WorkbookReader &sheet);

struct GroupEntry {
    QString code; // the whole classification cell
    int digitCount = 0; // leading decimal digits of the code
    bool loginOnly = false; // "*" after the digits
    QString name; // shown text
    QStringList children; // columns 14.. up to the first empty cell
};

// A drive family has a few dozen groups; a tree of more is a damaged or
// crafted workbook, and every group costs a table model.
constexpr int MaxGroups = 256;
constexpr int MaxChildren = 64;

// One entry per row from row 2 to the first row whose column 13 is empty, at
// most MaxGroups entries of at most MaxChildren children; `cut` (when given)
// tells whether the sheet had more.
QVector<GroupEntry> readGroupEntries(const WorkbookReader &sheet, bool *cut = nullptr);
GroupEntry parseClassification(const QString &code);

// The part of a code kept in the login-only list: the digits and the next
// character ("12*" for "12*Factory", "1B" for "1Basic").
QString loginCode(const GroupEntry &entry);
// Tree rows (group number - 1) of the "-"-separated codes that end in "*".
QVector<int> loginOnlyRows(const QString &loginOnlyCodes);

// Children of one group item: their count and the items by child index.
struct GroupChildren {
    int count = 0;
    QMap<int, QStandardItem *> items;
};

// A top-level item of the tree (or a child: tips are set on groups only).
QStandardItem *makeTreeItem(const QIcon &icon, const QString &text, bool withTips);

} // namespace grouptree
