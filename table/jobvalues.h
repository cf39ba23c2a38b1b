#pragma once

#include <QString>

// What the request and command queues take, as plain rules, so that a caller
// can check a whole list of them before the first one is queued.
namespace jobvalues
{

// Request codes the request job knows how to send (2 EEPROM save ...
// 11 DI filter time).
bool requestCodeKnown(int code);
// Codes 6, 7 and 11 take a 16-bit decimal value (-32768..65535, the signed
// form of the same pattern); 8 and 9 a signed 32-bit decimal; the others
// take none, so any text fits them. `parsed` gets the number when it fits.
bool requestValueFits(int code, const QString &value, int *parsed = nullptr);
bool requestTakesValue(int code);

// Command steps 1..5 of the command job.
bool commandStepKnown(int step);
// Step 1 writes a 16-bit value, step 2 eight hexadecimal digits of command
// words; the other steps take neither.
bool commandValueFits(int step, int value, const QString &wordText);

} // namespace jobvalues
