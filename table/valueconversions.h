#pragma once

#include <QMap>
#include <QString>

#include <optional>

class QStandardItemModel;

// Conversions of parameter values between the drive's register texts and the
// texts the tables show and the user types, by data type ("Uint16", "Int16",
// "Uint32", "Int32" and the fixed-point types "Q<n>", which hold
// value x 2^n cut toward zero in one signed 16-bit register).
//
// Register texts read from the drive are hex digits, 4 for one register and
// 8 for a 32-bit pair (most significant first); either case is accepted.
// Texts made for the drive are lower-case hex.
//
// Conversions toward the drive refuse a text that is not a number or lies
// outside its type's range: they return an empty text and set *ok to false,
// so a write path can name the parameter and send nothing. A value that does
// not fit is never wrapped or replaced by 0.
//
// Pure functions, no widget; the hub windows forward their members of the
// same names here.
namespace valueconv {

// Columns of a group model row that the conversions read.
constexpr int AddressColumn = 0;
constexpr int ValueColumn = 2;
constexpr int TypeColumn = 4;
constexpr int AccessColumn = 5;
constexpr int RadixColumn = 9;

// The radix mark that makes a row show its value in decimal.
inline QString decimalMark() { return QStringLiteral("D"); }

// The text with every a-f raised to A-F; nothing else changes ("0x1f" gives
// "0x1F").
QString upperHexText(const QString &text);
// upperHexText(text) left-padded with "0" to n characters; a longer text is
// kept whole ("ab", 4 gives "00AB"; "12345", 4 gives "12345").
QString formatHexPadded(const QString &text, int n);

// Display text of a register text read from the drive for a row of the given
// type and radix mark. A mark other than "D" and unknown types keep the
// register text as it is. "Uint32" values above 7FFFFFFF show unsigned.
// 16-bit register texts must be padded to 4 digits first: the sign is taken
// from the first digit ("FF" would read as -1).
QString storeReadValue(const QString &type, const QString &radixMark, const QString &registerText);
// The same for row `row` of a group model (type column 4, mark column 9).
QString storeReadValue(const QStandardItemModel *model, int row, const QString &registerText);

// Decimal text of the signed register value / 2^q: the text is a two's
// complement number of 4 bits per digit; printed in the shortest general
// form with 6 significant digits for q = 15 and 4 otherwise ("4000", 15
// gives "0.5"; "7530", 0 gives "3e+04").
QString hexTextToDecimal(const QString &registerText, int q);

// Decimal text to register text for the table transfer. Non-negative 16-bit
// values unpadded ("10" gives "a"), negative "Int16" values as their 16-bit
// pattern ("-1" gives "ffff", "-0" gives "0"); 32-bit values as 8 digits;
// "Q" types through signedDecimalToHex. Unknown types and "Q" types with
// more than 15 fraction bits return the text unchanged.
QString decimalTextToHex(const QString &type, const QString &decimal, bool *ok);

// Decimal text to register text for the row write. As decimalTextToHex,
// except that a negative text of a 16-bit integer type always gives 4 digits
// ("-0" gives "0000").
QString rowDecimalToHex(const QString &type, const QString &decimal, bool *ok);
// The same for row `row` of a group model (type column 4).
QString rowDecimalToHex(const QStandardItemModel *model, int row, const QString &decimal,
                        bool *ok);

// Register text of round-toward-zero(value x 2^q), which must fit a signed
// 16-bit register: non-negative values unpadded ("0.5", 15 gives "4000"),
// negative texts as 4 digits of 16-bit two's complement ("-0.5", 15 gives
// "c000"; a magnitude that truncates to 0 gives "0000").
QString signedDecimalToHex(const QString &decimal, int q, bool *ok);

// Signed decimal text of a two's complement hex text of 4 bits per digit
// ("FFFF" gives "-1", a lone "8" gives "-8", "" gives "0"). One routine; the
// two names say the width the callers use. A text that is not hex, or has
// more than 16 digits, gives "0".
QString hexToSigned16(const QString &hex);
QString hexToSigned32(const QString &hex);

// Decimal text to register text for the monitor's set-points: the same
// results as rowDecimalToHex.
QString decimalToHex(const QString &type, const QString &decimal, bool *ok);

// Binary digits of the value's magnitude, left-padded with "0" to 16
// characters; wider values are not cut.
QString toBinary16(int value);

// Refills `readOnlyModel` with the rows of the group models (keys 0 to
// groupCount - 1, in order) whose access cell is exactly "读", columns 0-10,
// under the header of group model 0, and refills `readOnlyAddrToRow` with
// each row's address.
void rebuildReadOnlyModel(const QMap<int, QStandardItemModel *> &groupModels, int groupCount,
                          QStandardItemModel *readOnlyModel, QMap<QString, int> &readOnlyAddrToRow);

// What a table read asks of the drive: registers from the lowest address of
// the range to the end of the parameter at the highest one, in blocks.
struct TableReadPlan
{
    QString firstAddress; // address texts as in the table
    QString lastAddress;
    int registerCount = 0;
    int blockSize = 16;
    int fullBlocks = 0;
    int remainder = 0;
};

// Address ranges of planTableRead: 0 gives 0x1000-0x2FFF, 1 0x3000-0x4FFF,
// 2 0x5000-0x6FFF, any other value as 0. Empty when no row lies in the range.
std::optional<TableReadPlan> planTableRead(const QMap<int, QStandardItemModel *> &groupModels,
                                           int rangeSelector = 0);

} // namespace valueconv
