#pragma once

#include <QString>
#include <Qt>

#include <optional>

class QStandardItem;
class QStandardItemModel;

// The value cell (model column 2) of a parameter row shows a text whose base
// depends on the row's data type and radix mark. Beside that text the cell
// keeps the register value it stands for, so that code needing the number
// does not parse the display text again:
//
//   RegisterValueRole  the register value as an unsigned number (a 32-bit
//                      pair as its 8-digit register text reads, high word
//                      first)
//   RegisterTextRole   the display text that value belongs to
//
// A cell whose text was changed without going through these functions no
// longer matches its RegisterTextRole; registerValue() then reads the new
// text by the row's type and mark instead of returning the stale number.
namespace paramcells
{

constexpr int RegisterValueRole = Qt::UserRole + 1;
constexpr int RegisterTextRole = Qt::UserRole + 2;

// Columns of a group model row used here.
constexpr int ValueColumn = 2;
constexpr int TypeColumn = 4;
constexpr int RadixColumn = 9;

// Register value a display text stands for: with the mark "D" the text is a
// decimal of the type ("-1" of an "Int16" is FFFF, "0.5" of a "Q15" is
// 4000); with any other mark it is the register text itself (hex). Empty for
// a text that is not such a number, a value outside its type, or a decimal
// text of a type these conversions do not know.
std::optional<quint32> registerValueOfText(
    const QString &type, const QString &radixMark, const QString &displayText);

// The number a register value means for the type: unsigned for "Uint16" and
// "Uint32", signed for "Int16" and "Int32", value / 2^q for "Q<q>"; other
// types give the register value unchanged.
double typedValue(quint32 registerValue, const QString &type);

// Sets the cell's text and the register value it stands for (none when the
// text is not a value of the row's type).
void setValueText(
    QStandardItem *item, const QString &type, const QString &radixMark, const QString &displayText);
// Sets the text and an already known register value.
void setRegisterValue(
    QStandardItem *item, const QString &displayText, std::optional<quint32> registerValue);

// The register value of the cell; see the class comment for a changed text.
std::optional<quint32> registerValue(
    const QStandardItem *item, const QString &type, const QString &radixMark);

// The same for the value cell of row `row` of a group model, whose type and
// mark come from columns 4 and 9. A missing row or cell gives nothing.
void setRowValueText(QStandardItemModel *model, int row, const QString &displayText);
// Stores a register text read from the drive (4 or 8 hex digits): the cell
// shows it as the row's type and mark say and keeps its value.
void storeRegisterText(QStandardItemModel *model, int row, const QString &registerText);
std::optional<quint32> rowRegisterValue(const QStandardItemModel *model, int row);
// typedValue of the row's register value.
std::optional<double> rowValue(const QStandardItemModel *model, int row);

} // namespace paramcells
