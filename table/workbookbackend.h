#ifndef PARAMTABLE_WORKBOOKBACKEND_H
#define PARAMTABLE_WORKBOOKBACKEND_H

// Internal to the workbook module: one backend per file format.

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

// Excel's own limits; references beyond them mark a damaged or crafted file.
constexpr int kMaxWorkbookRows = 1048576;
constexpr int kMaxWorkbookColumns = 16384;

// Far beyond any workbook the program reads (a parameter table is a few
// thousand rows of 23 cells), and low enough that a crafted file of tiny
// cells or strings cannot make the reader take gigabytes: about 100 bytes of
// memory each.
// Cells and strings are bounded by what a parameter workbook can hold (a few
// thousand rows of 23 cells) with a wide margin, so that a crafted file
// cannot make the reader take more than some tens of megabytes: about 100
// bytes of memory each. A workbook read whole (.xls) holds at most
// kMaxWorkbookCells over all its sheets; text is bounded by characters.
constexpr int kMaxSheetCells = 500000;
constexpr int kMaxWorkbookCells = 500000;
constexpr int kMaxSharedStrings = 250000;
constexpr qint64 kMaxSheetTextCharacters = 16 * 1024 * 1024;

inline quint64 workbookCellKey(int row, int column)
{
    return (quint64(quint32(row)) << 32) | quint32(column);
}

// The non-empty cells of one sheet.
struct SheetCells
{
    QHash<quint64, QString> cells;
    int lastRow = 0;
    int lastColumn = 0;

    void set(int row, int column, const QString &text);
    void recomputeRange();
};

class WorkbookReaderBackend
{
public:
    virtual ~WorkbookReaderBackend() = default;
    virtual QStringList sheetNames() const = 0;
    // Fills cells with sheet index's cells; on failure returns false with a
    // reason (without the file name) in error.
    virtual bool loadSheet(int index, SheetCells *cells, QString *error) = 0;
};

// The text QVariant(double).toString() gives, as a cell holding the number
// reads.
QString workbookNumberText(double value);

// Both return null with the reason in error (without the file name).
std::unique_ptr<WorkbookReaderBackend> openXlsxWorkbook(const QString &path, QString *error);
std::unique_ptr<WorkbookReaderBackend> openXlsWorkbook(const QString &path, QString *error);

// Tests only: a function the .xls reader's child process runs right after it
// opened the workbook, inside its confinement (null: none).
using XlsChildProbe = void (*)();
void setXlsChildProbe(XlsChildProbe probe);
// Tests only: the parent's deadline for the child in milliseconds (0: the
// program's own).
void setXlsChildDeadline(int milliseconds);

// How the last .xls reader child of this thread ended: its wait status, and
// whether the parent killed it (deadline passed, stream refused). Fuzzing
// looks at it to see a child that died by a signal of its own.
struct XlsChildEnd
{
    int pid = 0;
    int status = 0;
    bool killedByParent = false;
};
XlsChildEnd lastXlsChildEnd();

#endif // PARAMTABLE_WORKBOOKBACKEND_H
