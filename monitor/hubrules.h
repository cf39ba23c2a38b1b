#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Rules of the monitor's hub methods that need no window: the shell title,
// the curve-test word, the reset of the scope point buffers and the
// operation mode held in 100A.
namespace hubrules
{

// linkType DriveLink::Usb is USB, anything else serial; flag 1 adds the RS485 address
// conflict.
QString shellTitle(int linkType, int flag, const QString &driveModel);

// The curve type word (1254), left-padded with "0" to four characters:
// its last character picks the waveform, the one before it is the cycle.
struct CurveType {
    QString waveform; // combo text, empty for a digit other than 0-3
    QString cycle;
};
CurveType curveType(const QString &word);

enum class PointReset {
    None,
    Sweep, // point buffers 1-4 emptied, counter 0
    FirstPoint, // point buffers 1-4 and 7-10 emptied, counter kept
};
PointReset pointReset(int pointCount, int sweepLength);

struct OperationMode {
    int mode = 0; // 0-7
    int direction = 0; // 0 or 1
};
// Bits 2-0 are the mode, bit 4 the torque direction.
OperationMode operationModeOfWord(quint32 word);
// In description mode the value and description cells read "2: Current
// loop", "1: CW": the integer before the first ":"; 0 when there is none.
OperationMode operationModeOfDescriptions(const QString &valueText, const QString &directionText);
int leadingInteger(const QString &text);

// The DI0-DI9 and DO0-DO5 function registers, 1230 to 123F.
QStringList diDoFunctionAddresses();

// A 16-bit register value as the DI/DO dialog takes it: four upper-case hex
// digits, "0000" for a cell without a value, so that words put one after
// the other keep their places.
QString registerWordText(std::optional<quint32> value);

} // namespace hubrules
