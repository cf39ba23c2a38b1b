#pragma once

#include <QString>

// The serial line settings chosen in the settings dialog; the source of every
// port opening. Numeric fields hold QSerialPort's enum values.
struct SettingsRecord
{
    QString portName;
    qint32 baudRate = 57600;
    QString baudRateText = QStringLiteral("57600");
    int dataBits = 8;
    QString dataBitsText = QStringLiteral("8");
    int parity = 0;
    QString parityText = QStringLiteral("None");
    int stopBits = 1;
    QString stopBitsText = QStringLiteral("1");
    int flowControl = 0;
    QString flowControlText = QStringLiteral("None");
};
