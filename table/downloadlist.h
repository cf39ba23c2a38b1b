#pragma once

#include "link/pendingwrite.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The download list: the rows of a parameter workbook that a table download
// writes into the drive, and the register write each row becomes. Pure
// functions, no widget and no link, so that what a workbook would write can
// be checked before anything is sent.
namespace downloadlist
{

// What the download options dialog chose (MainWindow::downloadMode).
enum DownloadMode { DownloadAll = 0, PartialDownload = 1 };

// Workbook columns (1-based) the list takes from each row.
constexpr int AddressColumn = 1;
constexpr int ValueColumn = 3;
constexpr int TypeColumn = 5;
constexpr int RadixColumn = 10;

// The calibration register: its row is downloaded like any other, and its
// value is compared with the drive's before anything is written.
inline QString calibrationAddress()
{
    return QStringLiteral("1296");
}

struct Row {
    int sheetRow = 0; // 1-based row of the worksheet, for messages
    QString address; // as written in the workbook
    QString value;
    QString type;
    QString radixMark; // "D": the value is decimal; anything else hexadecimal
};

// Rows never downloaded: the drive's live counters, and in a partial download
// also the motor parameters that belong to the drive it was read from. The
// address texts are compared as the workbook writes them.
bool isLeftOut(const QString &address, int downloadMode);

struct LoadResult {
    bool ok = false;
    QString error; // why the file gave no list (a sentence naming the file)
    QVector<Row> rows; // the list, in workbook order, left-out rows removed
    int rowsRead = 0; // data rows of the last worksheet, left-out ones included
    bool hasCalibration = false;
    QString calibrationText; // value of the 1296 row as decimal text
};

// Reads every worksheet in turn; each one starts the list afresh, so the list
// ends as the rows of the last worksheet (rows 2, 3, ... up to the first empty
// address cell). A file that is not a readable workbook, or whose last
// worksheet holds no data row, is an error.
LoadResult loadWorkbook(const QString &path, int downloadMode);

struct PlannedWrite {
    bool ok = false;
    QString error; // why the row cannot be written
    PendingWrite write; // kind 1 (function 6) or 2 (function 16, two registers)
};

// The write of one row. The address must be four upper-case hex digits (the
// texts the left-out rows are known by), the type one the table knows
// ("Uint16", "Int16", "Uint32", "Int32", "Q0" ... "Q15"), and the value a
// number of that type: decimal with the mark "D", else the register's hex
// digits, 32-bit rows included. Nothing is ever wrapped or written as 0 in
// place of a value that does not parse.
PlannedWrite planWrite(
    const QString &address, const QString &type, const QString &radixMark, const QString &value);
PlannedWrite planWrite(const Row &row);

// One line per row that cannot be written ("row 5, address 10G0: ..."),
// empty when every row can.
QStringList rejectedRows(const QVector<Row> &rows);

// The text of the whole rejection: how many rows, then the lines (the first
// maxLines of them, and how many more there are).
QString rejectionMessage(const QStringList &lines, int maxLines = 20);

} // namespace downloadlist
