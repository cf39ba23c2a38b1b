#pragma once

#include <QString>

// What the value column's editors accept, by the row's data type: the spin
// box's range and the hex editor's pattern and padding.
namespace itemeditors
{

// Range of the spin box that edits a value of one data type. A type that
// does not begin with "Q" takes an integer spin box.
struct SpinSpec {
    bool isDouble = false;
    bool hasRange = false; // false: the widget's own default range
    double minimum = 0;
    double maximum = 0;
    int decimals = 0;
    double step = 1;
};

SpinSpec spinSpecFor(const QString &type);

// Pattern of the hexadecimal editor for a type; empty for a type that gets
// no validator.
QString hexPatternFor(const QString &type);

// A hexadecimal value text padded with leading zeros to its register width
// (4 digits for "Uint16", 8 for "Uint32"); longer texts and other types are
// returned as they are, letter case untouched.
QString padHexText(const QString &type, const QString &text);

} // namespace itemeditors
