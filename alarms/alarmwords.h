#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The drive's alarm words and the rules by which the alarm window shows and
// changes them. Pure: no widget, no hub.
//
// Real-time words (one lamp column each): 1303 Real Fault 1, 1325 Real Fault
// 2, 130A Internal Fault 1, 130C Internal Fault 2. Configuration words (one
// check-box column each): 122C/122D/122E warning shield, fault shielding and
// fault lock-in of fault word 1, 1245/1246/1247 the same for fault word 2.
namespace alarmwords
{

// The `showFaultLamps` kinds, in the order the monitor numbers them.
enum LampWord { RealFault1 = 0, InternalFault1 = 1, InternalFault2 = 2, RealFault2 = 3 };
constexpr int LampWordCount = 4;

// Colour codes of a lamp; the lamp label's whole style sheet.
enum LampColour { Green = 0, Red = 1, Grey = 2 };
QString lampStyle(int colour); // empty outside 0-2
// Real Fault 1's lamps until the first word arrives.
QString initialRealFault1Style();

// The English bit names of a real-time word, bit 0 first (16 names).
const QStringList &bitNames(int lampWord);

// A word as the table and the monitor pass it: hexadecimal text of one 16-bit
// register. Empty for a text that is not 1-4 hex digits (no sign, blank or
// "0x").
std::optional<quint16> parseWord(const QString &text);
// The text's word, 0 when it is not one (so all its lamps show grey).
quint16 wordOrZero(const QString &text);
// Four upper-case hex digits.
QString wordText(quint16 word);

// A set bit is red, except bit 8 of Internal Fault 2 (SSI ready), which is
// green; a clear bit grey.
int lampColour(int lampWord, quint16 word, int bit);

// The six configuration words, in box-map order.
constexpr int MaskWordCount = 6;
QString maskAddress(int maskWord); // "122C" ... "1247"; empty outside 0-5
int maskWordOf(const QString &address); // -1 for another address
// 122E and 1247: a box is checked when its bit is 1. The shield words: when
// it is 0.
bool isLockIn(int maskWord);
// Real-time word whose bit names the boxes of a configuration word carry.
int maskedWord(int maskWord);
bool boxChecked(int maskWord, quint16 word, int bit);
// The word after a click left the box of `bit` checked or unchecked.
quint16 toggledWord(int maskWord, quint16 word, int bit, bool checked);

} // namespace alarmwords
