#pragma once

#include <QList>
#include <QString>

#include <array>
#include <optional>

// What the monitor's set-point fields do with the text the user typed, as
// plain functions. Fields and boxes are numbered 1 current, 2 speed,
// 3 position.
namespace setpoints
{

// The text Enter in set-point spin box `box` sends: "-0" becomes "0", the
// number is printed again in base 10 ("007" gives "7"). Nothing for a lone
// "+" or "-", and for a text that is not a decimal number in the 32-bit
// range (the value would otherwise go out as 0).
std::optional<QString> spinBoxSendText(int box, const QString &text);

// True when box `box` keeps the Enter key from the spin box itself (the
// speed box does).
bool spinBoxSwallowsEnter(int box);

// The warning Enter in set-point line edit `field` shows, or an empty text
// when the value may be sent. A text that is not a decimal number is refused
// with the same warning as one outside the range.
QString lineEditRangeWarning(int field, const QString &text);

// The pattern of the validator a line edit gets after its text changed.
QString lineEditPattern(int field, const QString &text);
// The pattern a line edit starts with.
QString initialLineEditPattern(int field);

// One set-point request (7 current 1001, 8 speed 1002, 9 position 1008) and
// its value.
struct SetPointWrite {
    int request = 0;
    qint64 value = 0;
    bool operator==(const SetPointWrite &o) const
    {
        return request == o.request && value == o.value;
    }
};

// What goes to the drive before an enable, so that it starts on no set-point
// the user did not give in this run. `mode`: the operating mode (lowest hex
// digit of 100A: 0 position, 1 speed, 2, 6, 7 current loops), none when not
// known, which guards them all. `given`: current, speed and position set by
// the user in this run. The current or the speed of the loop goes to 0; the
// position loop is held at `position` (where the motor stands). None when
// the position loop needs a position and none is known: nothing may enable.
std::optional<QList<SetPointWrite>> enableSetPoints(
    std::optional<int> mode, const std::array<bool, 3> &given, std::optional<qint32> position);

} // namespace setpoints
