#pragma once

#include "table/parameterworkbook.h"
#include "table/valuedescriptions.h"

#include <QColor>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QStandardItem;
class QStandardItemModel;
class WorkbookReader;

// The drive's parameters as the program knows them: one model per group,
// the address maps and their lookups, the value descriptions, the read-only
// mirror and the conversions by data type. No widget: the table window shows
// these models, the jobs read and fill them. Address maps are looked up
// without inserting; a missing address gives nullptr / -1 / an empty text.
class ParameterTable : public QObject
{
    Q_OBJECT

public:
    explicit ParameterTable(QObject *parent = nullptr);

    // Builds the group models of the selected sheet (groupCount groups, from
    // the group tree), replacing those of an earlier load; the old models are
    // deleted later, so a view still showing one is not left dangling. Gives
    // the content errors found, as the texts of their boxes.
    // The problems of the load gathered in one text (the first few, then
    // how many more), empty when there were none.
    QString load(const WorkbookReader &sheet, const QMap<int, QColor> &rowColours);
    // The same with the sheet's table made ahead by paramworkbook::
    // loadParameterSheet (this groupCount, models parented to this object).
    QString load(paramworkbook::ParameterTable table);

    QStandardItemModel *modelOf(const QString &address) const
    {
        return addrToModel.value(address, nullptr);
    }
    int rowOf(const QString &address) const { return addrToRow.value(address, -1); }
    QStandardItem *valueItem(const QString &address, int column = 2) const;
    QString valueText(const QString &address) const;
    // The value of a parameter as its type reads it (signed, unsigned or
    // fixed point), from the register value kept beside the value text.
    std::optional<double> parameterValue(const QString &address) const;

    // Conversions by data type (table/valueconversions.h).
    QString storeReadValue(QStandardItemModel *model, int row, const QString &registerText) const;
    QString rowDecimalToHex(
        QStandardItemModel *model, int row, const QString &decimal, bool *ok) const;
    // The read-only mirror of every group's rows.
    void rebuildReadOnlyModel();

    QMap<int, QStandardItemModel *> groupModels; // keyed by group number - 1
    int groupCount = 0;
    QMap<QString, QStandardItemModel *> addrToModel;
    QMap<QString, int> addrToRow;
    QMap<QString, QString> addrToGroup;
    QMap<QString, QString> addrToType;
    QMap<QString, QString> addrToFormat;
    QMap<QString, QString> addrToEditMark;
    QString highestAddress = QStringLiteral("0");
    QMap<int, int> groupNextRow;
    QMap<int, int> groupNextColumn;
    QStandardItemModel *downloadListModel = nullptr;
    QStandardItemModel *readOnlyModel = nullptr;
    QMap<QString, int> readOnlyAddrToRow;
    QString tableWorkbookPath;

    // Value descriptions.
    QVector<ValueDescription> valueDescriptions;
    QMap<QString, QString> addrToStarBits;
    QMap<QString, QString> addrToHashBits;
    QMap<QString, QString> addrToAmpBits;
    int opModeRecordIndex = -1;
};
