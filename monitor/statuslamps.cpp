/*
 * Draws the monitor's lamp icons, words their tooltips from a status word and a bit number, and
 * switches lamps on and off. A lamp is a button whose enabled state is its light: lampIcon() puts
 * the lit disc in the icon's normal mode and the dark one in its disabled mode, so setLamp() needs
 * no icon change.
 */
#include "monitor/statuslamps.h"

#include "hub/restyle.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace statuslamps
{

// The index is the bit number, so the order must not change, and each entry must match the one at
// the same place in the meanings table.
const char *const statusWordNames[16] = { "SRDY", "SON", "ZSPD", "TSPD", "TPOS", "TQL", "ALRM",
    "BRKR", "HOME", "OLW", "WARN", "CMDOK", "CWLOCK", "CCWLOCK", "NP", "Zpulse" };
const char *const realFault1Names[16]
    = { "PwrLow", "PosErr", "FdbErr", "CurOvr", "DrvOvr", "EromErr", "IGBTErr", "DrvHot", "MotErr",
          "CurErr", "SpdErr", "MotHot", "PwrHig", "RunErr", "nFTSi", "Lacth" };
// Entries not listed are null, which lampToolTip() takes as a bit without a name.
const char *const realFault2Names[16] = { "ComErr", "VersionErr", "EncErr", "MultiturnEncErr" };
const char *const realState2Names[16] = { "Discharge", "MultiturnEncAlarm" };

namespace
{

const char *const statusMeanings[16] = { "servo ready", "servo on", "zero speed",
    "target speed reached", "target position reached", "torque limited", "alarm",
    "brake output", "homing done", "over the overload threshold", "warning", "command done",
    "reverse stall", "forward stall", "reverse indication", "forward output" };
const char *const fault1Meanings[16] = { "supply undervoltage", "position error",
    "feedback error", "overcurrent", "overload", "EEPROM fault", "IGBT fault",
    "drive overheated", "motor phase lost", "current deviation", "speed deviation",
    "motor overheated", "supply overvoltage", "runaway", "(reserved)", "locked" };
const char *const fault2Meanings[16] = { "communication error", "version mismatch",
    "encoder error", "multiturn encoder error" };
const char *const state2Meanings[16] = { "discharging", "multiturn encoder alarm" };

QPixmap disc(const QColor &fill, const QColor &rim)
{
    // Drawn at twice the lamp's 16 px so it stays sharp at 200 %.
    QPixmap pixmap(32, 32);
    // A new pixmap has undefined contents; without this the corners around the disc could show
    // garbage.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient shine(QPointF(12, 11), 16);
    shine.setColorAt(0, fill.lighter(150));
    shine.setColorAt(1, fill);
    painter.setPen(QPen(rim, 2));
    painter.setBrush(shine);
    painter.drawEllipse(QRectF(3, 3, 26, 26));
    return pixmap;
}

} // namespace

QIcon lampIcon(const char *resource)
{
    // Compares the characters, not the pointers. Any resource other than redLamp gets the green
    // disc.
    const bool fault = QLatin1String(resource) == QLatin1String(redLamp);
    const QColor on = fault ? QColor(230, 20, 20) : QColor(0, 190, 40);
    QIcon icon;
    icon.addPixmap(disc(on, on.darker(160)), QIcon::Normal);
    icon.addPixmap(disc(QColor(70, 70, 70), QColor(30, 30, 30)), QIcon::Disabled);
    return icon;
}

QString lampToolTip(Word word, int bit)
{
    const char *const *names = statusWordNames;
    const char *const *meanings = statusMeanings;
    const char *source = "Real State 1 (1304)";
    switch (word) {
    case Word::Status:
        break;
    case Word::Fault1:
        names = realFault1Names;
        meanings = fault1Meanings;
        source = "Real Fault 1 (1303)";
        break;
    case Word::Fault2:
        names = realFault2Names;
        meanings = fault2Meanings;
        source = "Real Fault 2 (1325)";
        break;
    case Word::State2:
        names = realState2Names;
        meanings = state2Meanings;
        source = "Real State 2 (1326)";
        break;
    }
    // The bit range is tested first, as it guards the array access. For Fault2, bit 3 gives
    // "MultiturnEncErr: multiturn encoder error", while bit 4 has a null name and gives an empty
    // text.
    if (bit < 0 || bit > 15 || !names[bit])
        return QString();
    return QStringLiteral("%1: %2\n%3, bit %4")
        .arg(QLatin1String(names[bit]), QLatin1String(meanings[bit]), QLatin1String(source))
        .arg(bit);
}

// A null lamp is skipped. An unlit lamp is a disabled button, so it takes no clicks either.
void setLamp(QPushButton *lamp, bool lit)
{
    if (lamp)
        lamp->setEnabled(lit);
}

void setLabelStyle(QLabel *label, const char *style)
{
    restyle(label, QString::fromLatin1(style));
}

} // namespace statuslamps
