#pragma once

#include <QMap>
#include <QString>

// The catalogue entry of the drive model in the motor initial-configuration
// workbook: its initial parameter sets, by index, each a display name and
// the file name of its parameter workbook under the "file" folder.
struct InitParameterSet {
    int count = 0;
    QString modelName;
    QMap<int, QString> displayNames;
    QMap<int, QString> fileNames;
};

// Reads the sets of `set->modelName` from the catalogue workbook at `path`
// (first sheet; the catalogue ends at the first empty model cell, the first
// matching row wins). Returns why no usable set came ("" when one did);
// `set->count` is 0 then.
QString readInitCatalogue(const QString &path, InitParameterSet *set);
