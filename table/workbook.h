#ifndef PARAMTABLE_WORKBOOK_H
#define PARAMTABLE_WORKBOOK_H

// Spreadsheet workbooks: reading the parameter, configuration and mapping
// workbooks, writing the saved table and alarm-history workbooks.
//
// Rows and columns are 1-based, as spreadsheet programs count them
// (cell (1, 1) is A1). A cell reads as the text its value gives through
// QVariant::toString(): a number cell holding 1 reads "1", 0.5 reads "0.5",
// a boolean "true" or "false", a string cell its text, a formula cell its
// cached value, and an empty or missing cell "".
//
// The reader chooses the format from the file's content, not its name: a zip
// package is read as .xlsx (Office Open XML), an OLE2 compound file as .xls
// (BIFF, through FreeXL). The writer always writes .xlsx.

#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <Qt>

#include <memory>

class WorkbookReaderBackend;

class WorkbookReader
{
public:
    WorkbookReader();
    ~WorkbookReader();
    WorkbookReader(const WorkbookReader &) = delete;
    WorkbookReader &operator=(const WorkbookReader &) = delete;

    // Opens the workbook and selects its first sheet. On failure returns false,
    // errorString() tells why and the reader holds no workbook.
    bool open(const QString &path);
    void close();
    bool isOpen() const;
    QString errorString() const;

    // Sheet names in workbook order.
    QStringList sheetNames() const;
    int sheetCount() const;

    // Loads a sheet's cells. On failure returns false, errorString() tells why
    // and no sheet is selected (every cell reads "").
    bool selectSheet(const QString &name);
    bool selectSheet(int index); // 0-based, in workbook order
    int currentSheetIndex() const; // -1 when none is selected

    // Text of cell (row, column) of the selected sheet; "" when empty, missing,
    // out of range or when no sheet is selected.
    QString cellText(int row, int column) const;

    // Used range of the selected sheet: the highest row and column holding a
    // non-empty cell; 0 for an empty sheet.
    int lastRow() const;
    int lastColumn() const;

private:
    bool fail(const QString &text);
    void clearSheet();

    std::unique_ptr<WorkbookReaderBackend> m_backend;
    QString m_path;
    QString m_error;
    QStringList m_sheetNames;
    int m_current = -1;
    QHash<quint64, QString> m_cells;
    int m_lastRow = 0;
    int m_lastColumn = 0;
};

// A cell format. The defaults leave every property as the library default
// (Calibri 11, black, not bold, general alignment, no fill, no borders).
struct CellFormat
{
    double fontSize = 0; // points; 0 keeps the default size
    QColor fontColor; // invalid keeps the default colour
    bool bold = false;
    Qt::Alignment alignment; // horizontal and vertical flags; none = general
    bool solidFill = false; // solid fill pattern, even with no colour set
    QColor fillColor; // colour of the solid fill (implies solidFill); invalid = none
    bool rightBorder = false; // thin right border
    bool bottomBorder = false; // thin bottom border
    QColor borderColor; // colour of both borders; invalid = automatic

    bool operator==(const CellFormat &other) const;
    bool operator!=(const CellFormat &other) const { return !(*this == other); }
};

class WorkbookWriter
{
public:
    WorkbookWriter();
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter &) = delete;
    WorkbookWriter &operator=(const WorkbookWriter &) = delete;

    // Adds a sheet and makes it the one written to; returns its 0-based index,
    // or -1 for a name the format refuses (empty, over 31 characters, one of
    // []:*?/\ , or already used). The first sheet, "Sheet1", is created on
    // demand when something is written before any addSheet.
    int addSheet(const QString &name);
    bool selectSheet(int index);

    // Cells of the current sheet. Text is always stored as a string (a text
    // beginning "=" stays text, never a formula). Returns false for a cell
    // outside 1..1048576 x 1..16384 or a text over 32767 characters; the
    // refusal is kept and saveAs then fails with it too.
    bool write(int row, int column, const QString &text, const CellFormat &format = {});
    bool writeNumber(int row, int column, double value, const CellFormat &format = {});

    // Row height in points; column width in character units, stored in the
    // file as given (the width attribute of the column).
    bool setRowHeight(int row, double height);
    bool setColumnWidth(int column, double width);

    // Writes the .xlsx package, whatever the extension of path. The file is
    // written beside the target under a temporary name and renamed into place,
    // so an existing file is left untouched when the write fails.
    bool saveAs(const QString &path);
    QString errorString() const;

private:
    struct Cell
    {
        int row;
        int column;
        bool isNumber;
        QString text;
        double number;
        int format; // index into m_formats
    };
    struct Sheet
    {
        QString name;
        QVector<Cell> cells;
        QVector<QPair<int, double>> rowHeights;
        QVector<QPair<int, double>> columnWidths;
    };

    Sheet *currentSheet();
    bool refuse(const QString &text);
    int formatIndex(const CellFormat &format);
    bool checkCell(int row, int column);

    QVector<Sheet> m_sheets;
    QVector<CellFormat> m_formats;
    int m_current = -1;
    QString m_error;
    QString m_refusal; // first refused call, reported again by saveAs
};

#endif // PARAMTABLE_WORKBOOK_H
