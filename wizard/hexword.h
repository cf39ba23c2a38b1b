#pragma once

#include <QString>

#include <optional>

class MainWindow;

// Several drive words pack one setting per hex digit (the loop reference
// sources 1065, 108C, 108D among them); the wizard changes one digit and
// keeps the others.
namespace hexword
{

// The 16-bit word with its hex digit `position` (0 the lowest) set to
// `digit` (0-15).
quint16 withDigit(quint16 word, int position, int digit);

// The value text for the table row of `address` after setting the lowest
// hex digit of its register value (the number the cell keeps, not its
// display text) to `digit`: four upper-case hex digits for a hex row, the
// decimal text for a decimal one. Empty when the address is not in the
// table or its cell holds no value of its type.
std::optional<QString> lowDigitText(const MainWindow &hub, const QString &address, int digit);

} // namespace hexword
