#pragma once

#include <QMap>
#include <QString>
#include <QVector>

// What the values of an enumerated or bit-field parameter mean, parsed from
// the set-value description cell of the parameter workbook (a cell whose text
// begins with "*"). Lines are separated by a line feed:
//
//   *Bit0~Bit3          line 0: "*", or the bit range of the main entries
//   0:Position loop     main entries "value:text" up to an empty line
//   1:Speed loop
//
//   &Bit4~Bit7          a "&" block: its bit range, then entries keyed by
//   0 ...               their first character, up to "$$$" or an empty line
//   $$$
//   #Bit8~Bit9          a "#" block, the same way
//   ...
//
// A bit range "<mark>Bit" a "~Bit" b gives the single characters a (position
// 4 of the line) and b (position 9, taken only when position 5 is "~").
struct ValueDescription {
    int groupIndex = -1; // group number - 1
    int row = -1; // row of the parameter in its group model
    bool inAmpBlock = false; // the cell has a "&" block
    bool inHashBlock = false; // the cell has a "#" block
    QString starBits; // a + b of line 0
    QString ampBits; // a + b of the "&" block
    QString valueText; // workbook column 3
    QString column4Text; // workbook column 4
    QString address;
    QString description; // the whole cell
    QString hashBits; // a + b of the "#" block
    QMap<QString, QString> entries; // main entries: text before the first ":" -> line
    QMap<QString, QString> hashEntries; // "#" block: first character -> line
    QMap<QString, QString> ampEntries; // "&" block: first character -> line
};

// Parses one description cell. groupText is the parameter's group number
// (1-based, decimal); a text that is not a number gives group index -1.
ValueDescription parseValueDescription(const QString &address, const QString &groupText, int row,
    const QString &column4, const QString &column3, const QString &description);

// The parsed descriptions of a workbook with their address-keyed views. The
// records grow with the workbook; there is no fixed limit.
struct ValueDescriptionSet {
    QVector<ValueDescription> records;
    QMap<QString, QString> addrToStarBits; // a + b of line 0
    QMap<QString, QString> addrToHashBits; // a + b of the "#" block
    QMap<QString, QString> addrToAmpBits; // "&" + a + b of the "&" block
    int opModeRecordIndex = -1; // record of the operation mode, parameter 100A

    // Appends the record and updates the views; returns its index.
    int add(const ValueDescription &record);
    void clear();
};

// Address of the operation-mode parameter, whose record the operation-mode
// dialog reads.
inline QString operationModeAddress()
{
    return QStringLiteral("100A");
}
