#pragma once

#include "link/modbusframes.h"

#include <QString>
#include <QVector>

#include <cstdint>

// Decoding of the six polled blocks of monitor registers into the texts the
// parameter table shows and the display steps the monitor window takes.
// Plain functions with no widget: the hub applies a decoded block to its
// table and to the monitor in the order given here, register by register.
namespace blockdecoder
{

// How a register's text reaches its parameter-table row.
enum class TableWrite {
    None,
    Plain,
    // Skipped while the user has the row open for editing and not committed.
    Guarded,
};

// Whether the text is also copied into the read-only table.
enum class Mirror {
    No,
    Yes,
    // Only when the (guarded) table write was made.
    WithWrite,
};

enum class Display {
    Signal, // MainWindow::emitSignals(text, number)
    WizardField, // the wizard's updateMonitorField(number, text)
    Meter, // gauge `number` setValue(value)
    MeterWhole, // gauge `number` setValue(int(value))
    MechanicalAngle, // knob and read-out, value in degrees
    ElectricAngle, // from the row's display text (fraction of a turn)
    StatusWord, // showStatusWord(number, text)
    DischargeView, // the discharge form's controlDischargeView(1)
    EnabledTime, // showEnabledTime(count), count in `count`
    ControlSource, // showControlSource(text)
    OperatingMode, // mode label `text`, then showModePanels(number)
    DiDoStates, // refreshDiDoStates()
};

struct Step {
    Display display = Display::Signal;
    int number = 0;
    double value = 0;
    QString text;
    quint32 count = 0;
};

struct Register {
    QString address; // four upper-case hex digits; a 32-bit pair by its first register
    QString text;
    // The register word, or the 32-bit value of a pair (high word above).
    quint32 raw = 0;
    TableWrite write = TableWrite::Plain;
    Mirror mirror = Mirror::Yes;
    // The electric angle's text is the row's own display form of the word.
    bool textByRowType = false;
    QVector<Step> before; // steps made before the table write
    QVector<Step> after;
};

struct Block {
    QVector<Register> registers;
    bool showDriveModel = false;
};

// Parameters of the table the decoding depends on, by their register values
// (missing parameters count as 0).
struct Inputs {
    quint16 speedUnit = 0; // 108C: bits 4-7 non-zero give speeds in 0.1
    quint16 feedbackType = 0; // 117D: low digit A divides the lines by 1199
    qint64 encoderLines = 0; // 1180
    quint16 ssiDivider = 0; // 1199, low 16 bits
    int torqueDirection = 0; // of the monitor window: 1 mirrors the angle
};

// The registers and steps of block `index` (0-5) of a reply; an index outside
// 0-5 gives an empty block.
Block decodeBlock(const ReadReply &reply, int index, const Inputs &inputs);

// Text forms (32-bit values are passed as their unsigned value).
QString h4(quint16 word);
QString h8(quint32 value);
QString s16(quint16 word);
QString u16(quint16 word);
QString s32(quint32 value);
QString u32(quint32 value);

double scaledSpeed(qint32 speed, quint16 speedUnit);
// Pulses per mechanical turn; never 0 (10000 stands in).
qint64 pulsesPerTurn(quint16 feedbackType, qint64 encoderLines, quint16 ssiDivider);
double mechanicalAngle(qint32 position, qint64 pulsesPerTurn, int torqueDirection);

QString controlSourceText(quint16 source);
QString operatingModeText(int mode);

struct EnabledTimeTexts {
    QString days, hours, minutes, seconds, tenths;
};
// count in tenths of a second.
EnabledTimeTexts enabledTimeTexts(quint32 count);

// One decimal, fixed notation.
QString angleText(double degrees);

// The discharge read-out: `open` when parameter 12BD is 1, state the discharge
// bit of Real State 2, voltage the text of parameter 12B2.
QString dischargeText(bool open, int state, bool linkOk, const QString &voltage);

// A word text of the drive (hex digits); anything else reads as 0.
quint16 hexWord(const QString &text);

} // namespace blockdecoder
