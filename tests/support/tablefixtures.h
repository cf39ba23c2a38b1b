#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// Parameter workbooks for tests, written by openpyxl (/usr/bin/python3), an
// independent writer, so the program's reader meets real files. Every cell is
// written as a text cell; an empty text leaves the cell out.
namespace tablefixtures
{

using Rows = QList<QStringList>;

// Writes each workbook (path -> rows of its only sheet, row 1 first) in one
// run of the interpreter; returns "" or the error.
QString writeWorkbooks(const QMap<QString, Rows> &workbooks);

// The header row of a parameter workbook, columns 1-23.
QStringList headerRow();

// A data row: columns 1-10, then 13 (classification) and 14.. (children).
QStringList parameterRow(const QString &address, const QString &name, const QString &value,
    const QString &type, const QString &access, const QString &colour, const QString &group,
    const QString &description = QString(), const QString &radix = QStringLiteral("D"),
    const QString &classification = QString(), const QStringList &children = {});

// Makes the current directory `dir` for its lifetime, so that a hub built
// meanwhile opens dir/file/<table workbook>. A fixture without a CANopen
// data folder (dir/file/CAN402DB) gets a link to the shipped one.
class CurrentDirectory
{
public:
    explicit CurrentDirectory(const QString &dir);
    ~CurrentDirectory();

private:
    QString m_previous;
};

} // namespace tablefixtures
