#pragma once

#include <QIcon>
#include <QMap>
#include <QString>

class QLabel;
class QPushButton;

// The lamp rows of the monitor: one flat icon button per bit of a drive word,
// lit (enabled) when the bit is set, greyed when it is clear, with a name
// label whose colour follows the bit.
class QLCDNumber;

namespace statuslamps
{

// Names by bit, bit 0 first; a null name marks a pair that stays hidden.
extern const char *const statusWordNames[16]; // Real State 1 (1304)
extern const char *const realFault1Names[16]; // 1303
extern const char *const realFault2Names[16]; // 1325
extern const char *const realState2Names[16]; // 1326

inline constexpr const char *greenLamp = ":/images2/green_point_1.png";
inline constexpr const char *redLamp = ":/images2/red_point_2.png";

inline constexpr const char *blackText = "color: rgb(0,0,0);";
inline constexpr const char *greenText = "color: rgb(0,110,0);";
inline constexpr const char *redText = "color: rgb(200,0,0);";

// Shows `word` on a row of lamps: set bits light their lamp and colour their
// label with setStyle (bit 10 of the status word with red: pass a function
// of the bit), clear bits grey the lamp and turn the label black. Missing
// lamps or labels are skipped.
template<typename SetStyle>
void showWord(const QMap<int, QPushButton *> &lamps, const QMap<int, QLabel *> &labels,
    quint16 word, SetStyle setStyle);

void setLamp(QPushButton *lamp, bool lit);

// The icon of a lamp: a saturated disc when lit (red for a fault lamp, green
// for a state lamp, as the lamp's resource says), a dark one when greyed, so
// that on and off tell apart at a glance.
QIcon lampIcon(const char *resource);

// What a lamp shows, for its tool tip: its name, what it means and where it
// comes from ("SRDY: servo ready\nReal State 1 (1304), bit 0").
enum class Word { Status, Fault1, Fault2, State2 };
QString lampToolTip(Word word, int bit);
void setLabelStyle(QLabel *label, const char *style);

// A word on its 4-digit hexadecimal LCD, leading zeros kept ("0042").
void showLcdWord(QLCDNumber *lcd, quint16 word);

} // namespace statuslamps

#include <QLabel>
#include <QPushButton>

template<typename SetStyle>
void statuslamps::showWord(const QMap<int, QPushButton *> &lamps, const QMap<int, QLabel *> &labels,
    quint16 word, SetStyle setStyle)
{
    for (int bit = 0; bit < 16; ++bit) {
        const bool set = word & (1u << bit);
        setLamp(lamps.value(bit, nullptr), set);
        setLabelStyle(labels.value(bit, nullptr), set ? setStyle(bit) : blackText);
    }
}
