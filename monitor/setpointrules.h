#pragma once

#include <QString>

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

} // namespace setpoints
