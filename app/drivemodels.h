#pragma once

#include <QString>
#include <QtGlobal>

// The drive models the version information knows, keyed by the model code
// the drive reports in register 0x133E.
struct DriveModel {
    quint32 code;
    QString name;
    // Series, rating, feedback and temperature lines, each ending in a line
    // feed.
    QString description;
};

// The entry of a model code; nullptr for an unlisted code (0 included).
const DriveModel *findDriveModel(quint32 code);
// All entries in code order.
const QList<DriveModel> &driveModels();

// The identification registers of a drive as the version text shows them.
struct DriveIdentity {
    QString versionNumber; // 0x1338
    QString versionDate; // 0x133C
    quint32 factoryNumber = 0; // 0x1334, shown in decimal
    QString manufactureDate; // 0x133A
    QString productEncoding; // 0x1336
    QString encodingDate; // 0x1340
};

// The model's description followed by its three identification lines; the
// last line ends without a line feed.
QString driveVersionText(const DriveModel &model, const DriveIdentity &identity);
