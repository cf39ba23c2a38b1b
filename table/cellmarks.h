#pragma once

#include <QString>
#include <Qt>

#include <cstdint>

class QStandardItem;

// Marks on a parameter's value cell that say the table does not know what the
// drive holds, and the text a drive's refusal is told by. Shared by every job
// that writes or reads a parameter, so a cell in doubt looks the same
// wherever the doubt came from.
namespace cellmarks
{

// Set on a value cell whose drive value is unknown (see markValueUnknown).
constexpr int ValueUnknownRole = Qt::UserRole + 3;

// The tooltip of a cell whose write got no answer: the drive may have
// carried it out, so neither the old nor the new text can be trusted.
QString unknownAfterWriteTip();

// Empties the cell's text and its register value (so no code takes a number
// from it) and puts `why` in its tooltip. Any later value set through
// paramcells::setRegisterValue clears the mark.
void markValueUnknown(QStandardItem *cell, const QString &why = unknownAfterWriteTip());
// True while the mark is on and nobody has typed into the cell since.
bool isValueUnknown(const QStandardItem *cell);
// Takes the mark and its tooltip off (the text stays).
void clearValueUnknown(QStandardItem *cell);

// What the user is told when the drive refused a request for a parameter
// (an exception reply): "The drive refused parameter 1100 (Speed gain):
// illegal data value (code 03)." `name` may be empty.
QString refusalText(const QString &address, const QString &name, std::uint8_t code);
// The same for a register as a number (4 upper-case hex digits).
QString refusalText(std::uint16_t reg, const QString &name, std::uint8_t code);

} // namespace cellmarks
