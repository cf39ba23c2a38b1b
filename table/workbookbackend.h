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
constexpr int kMaxSheetCells = 1000000;
constexpr int kMaxSharedStrings = 1000000;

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

#endif // PARAMTABLE_WORKBOOKBACKEND_H
