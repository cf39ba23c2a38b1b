#include "fieldbus/canopenconfig.h"

#include "table/workbook.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace canopen
{

namespace
{

    // Workbook layout, 1-based as the spreadsheet counts.
    constexpr int FirstRow = 4;
    constexpr int RxMarkerColumn = 1, RxValueColumn = 2, RxDisplayColumn = 4;
    constexpr int TxMarkerColumn = 10, TxValueColumn = 11, TxDisplayColumn = 13;
    constexpr int FirstAddressColumn = 18; // R

    CanopenPdoAddresses readAddresses(const WorkbookReader &reader, int row)
    {
        CanopenPdoAddresses a;
        for (int e = 0; e < 4; ++e)
            a.entries[e] = reader.cellText(row, FirstAddressColumn + e);
        a.transType = reader.cellText(row, FirstAddressColumn + 4);
        a.inhibitTime = reader.cellText(row, FirstAddressColumn + 5);
        a.eventTime = reader.cellText(row, FirstAddressColumn + 6);
        a.pdoNumber = reader.cellText(row, FirstAddressColumn + 7);
        return a;
    }

    bool readObjects(const WorkbookReader &reader, int markerColumn, int valueColumn,
        int displayColumn, QVector<CanopenMappableObject> *objects, QString *error)
    {
        static const QRegularExpression eightHex(QStringLiteral("^[0-9A-Fa-f]{8}$"));
        // The list ends at the first empty marker cell, so a sheet with a very
        // long list still ends at its used range.
        for (int row = FirstRow; row <= reader.lastRow() + 1; ++row) {
            if (reader.cellText(row, markerColumn).isEmpty())
                return true;
            CanopenMappableObject o;
            o.valueText = reader.cellText(row, valueColumn);
            o.displayText = reader.cellText(row, displayColumn);
            if (!eightHex.match(o.valueText).hasMatch()) {
                *error = QStringLiteral("Row %1: the mapping value \"%2\" is not eight hex digits; "
                                        "the configuration workbook was not loaded.")
                             .arg(row)
                             .arg(o.valueText);
                return false;
            }
            o.value = o.valueText.toUInt(nullptr, 16);
            objects->append(o);
        }
        return true;
    }

} // namespace

QString configFileName()
{
    return QStringLiteral("CANOPEN_402_Config1.xlsx");
}

ConfigRead readConfigWorkbook(const QString &path, CanopenConfig *config, QString *error)
{
    *config = CanopenConfig();
    if (!QFileInfo::exists(path))
        return ConfigRead::Missing;
    WorkbookReader reader;
    // A workbook without a worksheet holds no addresses and no objects.
    if (!reader.open(path)) {
        *error = path + QStringLiteral("\ncannot be read: ") + reader.errorString();
        return ConfigRead::Refused;
    }
    if (reader.currentSheetIndex() < 0)
        return ConfigRead::Ok;
    CanopenConfig read;
    for (int i = 0; i < 4; ++i) {
        read.rx[i] = readAddresses(reader, FirstRow + i);
        read.tx[i] = readAddresses(reader, FirstRow + 4 + i);
    }
    QString why;
    if (!readObjects(reader, RxMarkerColumn, RxValueColumn, RxDisplayColumn, &read.rxObjects, &why)
        || !readObjects(
            reader, TxMarkerColumn, TxValueColumn, TxDisplayColumn, &read.txObjects, &why)) {
        *error = path + QStringLiteral("\n") + why;
        return ConfigRead::Refused;
    }
    *config = read;
    return ConfigRead::Ok;
}

QString checkPdoRules(const MappingState &state)
{
    for (const bool transmit : { false, true }) {
        const auto &pdos = transmit ? state.tx : state.rx;
        const auto &objects = transmit ? state.txObjects : state.rxObjects;
        const int notConfigured = transmit ? state.txNotConfigured : state.rxNotConfigured;
        const QString prefix = transmit ? QStringLiteral("TxPdo") : QStringLiteral("RxPdo");
        for (int p = 0; p < 4; ++p) {
            const PdoSetting &pdo = pdos[p];
            const int n = qBound(0, pdo.number, 4);
            int bytes = 0;
            for (int e = 0; e < n; ++e) {
                QString rule;
                const int index = pdo.entries[e];
                if (index == notConfigured) {
                    rule = QStringLiteral(" Discontinuity!");
                } else {
                    if (index >= 0 && index < objects.size())
                        bytes += int((objects.at(index).value & 0xFF) >> 3);
                    if (bytes > 8)
                        rule = QStringLiteral(" The limit of 8 bytes has been exceeded!");
                }
                if (!rule.isEmpty())
                    return prefix + QString::number(p + 1) + rule
                        + QStringLiteral("\nParameters involved:PDONumber: ")
                        + QString::number(pdo.number);
            }
        }
    }
    return {};
}

bool presetKnown(int preset)
{
    return preset >= 1 && preset <= 4;
}

PresetPdo presetPdo(int preset, bool transmit, int pdo)
{
    constexpr int NC = -1;
    // [preset - 1][pdo]: entries and number, as the recommended mappings of
    // the four modes use the shipped object lists.
    static const PresetPdo rx[4][4] = {
        { { { 0, 1, 2, NC }, 3 }, { { 7, 5, NC, NC }, 2 }, { { 8, 6, NC, NC }, 2 },
            { { 9, 10, NC, NC }, 2 } },
        { { { 0, 1, 2, NC }, 3 }, { { 12, 13, NC, NC }, 2 }, { { NC, NC, NC, NC }, 0 },
            { { 9, 10, NC, NC }, 2 } },
        { { { 0, 1, 2, NC }, 3 }, { { 3, 4, NC, NC }, 2 }, { { NC, NC, NC, NC }, 0 },
            { { 9, 10, NC, NC }, 2 } },
        { { { 0, 1, 2, NC }, 3 }, { { 5, 6, NC, NC }, 2 }, { { 27, NC, NC, NC }, 1 },
            { { 9, 10, NC, NC }, 2 } },
    };
    static const PresetPdo tx[4][4] = {
        { { { 0, 1, 2, NC }, 3 }, { { 5, 6, NC, NC }, 2 }, { { 9, 10, NC, NC }, 2 },
            { { NC, NC, NC, NC }, 0 } },
        { { { 0, 1, 2, NC }, 3 }, { { 3, 4, NC, NC }, 2 }, { { 9, 10, NC, NC }, 2 },
            { { NC, NC, NC, NC }, 0 } },
        { { { 0, 1, 2, NC }, 3 }, { { 11, 12, NC, NC }, 2 }, { { 9, 10, NC, NC }, 2 },
            { { NC, NC, NC, NC }, 0 } },
        { { { 0, 1, 2, NC }, 3 }, { { 5, 6, NC, NC }, 2 }, { { 9, 10, NC, NC }, 2 },
            { { NC, NC, NC, NC }, 0 } },
    };
    if (!presetKnown(preset) || pdo < 0 || pdo > 3)
        return { { { NC, NC, NC, NC } }, 0 };
    return transmit ? tx[preset - 1][pdo] : rx[preset - 1][pdo];
}

} // namespace canopen
