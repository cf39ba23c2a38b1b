#pragma once

// The widget-free half of the CANopen mapping window: its configuration
// workbook, the PDO rule check and the recommended presets. The window binds
// these to its combos and spin boxes; tests call them directly.

#include <QMap>
#include <QString>
#include <QVector>

#include <array>
#include <cstdint>

// One object that may be mapped into a PDO, as the configuration workbook
// lists it.
struct CanopenMappableObject {
    // Object index in bits 16-31, sub-index in 8-15, length in bits in 0-7.
    // Unsigned: a signed parse would turn every value from 0x80000000 on
    // into 0 and so let it pass the byte rule.
    std::uint32_t value = 0;
    QString valueText; // eight upper-case hex digits, as the table shows an entry
    QString displayText;
};

// The table addresses behind one PDO's controls, in the workbook's column
// order (R to Y).
struct CanopenPdoAddresses {
    std::array<QString, 4> entries;
    QString transType;
    QString inhibitTime;
    QString eventTime;
    QString pdoNumber;
};

struct CanopenConfig {
    std::array<CanopenPdoAddresses, 4> rx;
    std::array<CanopenPdoAddresses, 4> tx;
    QVector<CanopenMappableObject> rxObjects;
    QVector<CanopenMappableObject> txObjects;
};

namespace canopen
{

QString configFileName(); // "CANOPEN_402_Config1.xlsx"

enum class ConfigRead { Ok, Missing, Refused };

// Reads the configuration workbook of `path`. Missing: the file does not
// exist (nothing read). Refused: it cannot be read, or a listed object's
// value text is not exactly eight hex digits; `error` names the row, and
// nothing of the workbook is taken, since the texts go verbatim to the drive
// and into the EDS file and skipping a row would shift the objects the
// presets pick by position.
ConfigRead readConfigWorkbook(const QString &path, CanopenConfig *config, QString *error);

// What the rule check and the EDS text need of one PDO's controls. An entry
// holds its combo index; `notConfigured` (the direction's object count) or
// any index without an object counts as described in checkPdoRules.
struct PdoSetting {
    int number = 0;
    std::array<int, 4> entries { { -1, -1, -1, -1 } };
    int transType = 255;
    int inhibitTime = 0;
    int eventTime = 0;
};

struct MappingState {
    std::array<PdoSetting, 4> rx;
    std::array<PdoSetting, 4> tx;
    QVector<CanopenMappableObject> rxObjects;
    QVector<CanopenMappableObject> txObjects;
    int rxNotConfigured = 0;
    int txNotConfigured = 0;
};

// The receive side first, PDO 1 to 4, then the transmit side. Within a PDO
// with n mapped objects, entries 1..n must each be configured and together
// map at most 8 bytes (bit lengths below 8 count 0 bytes; a combo index
// without an object counts 0). Empty when every PDO passes, else the message
// of the first violation, e.g.
// "RxPdo2 Discontinuity!\nParameters involved:PDONumber: 3".
QString checkPdoRules(const MappingState &state);

// The recommended settings of one preset (1 PP, 2 PV, 3 PT, 4 CSP) for one
// PDO (0-3) of a direction: entry indexes into the object list, -1 for "Not
// configured", and the number of mapped objects.
struct PresetPdo {
    std::array<int, 4> entries;
    int number;
};
bool presetKnown(int preset);
PresetPdo presetPdo(int preset, bool transmit, int pdo);
// Transmission type 255, event timer 50 ms on both sides; inhibit time 0 on
// the receive side, 10 (x 0.1 ms) on the transmit side.
constexpr int PresetTransType = 255;
constexpr int PresetEventTime = 50;
constexpr int presetInhibitTime(bool transmit)
{
    return transmit ? 10 : 0;
}

} // namespace canopen
