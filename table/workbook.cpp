/*
 * Reads a workbook through a backend chosen by the first bytes of the file, and holds one sheet of
 * it in memory as a hash of cell texts. open() takes the backend and its sheet names, then loads
 * sheet 0; selectSheet() replaces the held cells. Failures pass through fail(), which builds the
 * message from the stored path and returns false. The cell format comparison at the end serves the
 * writer.
 */
#include "table/workbook.h"

#include "table/workbookbackend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariant>

void SheetCells::set(int row, int column, const QString &text)
{
    const quint64 key = workbookCellKey(row, column);
    if (text.isEmpty()) {
        // A later empty cell at the same place wins as well; the range is
        // recomputed once the sheet is complete.
        cells.remove(key);
        return;
    }
    // The range only grows here; removing a cell does not shrink it.
    cells.insert(key, text);
    lastRow = qMax(lastRow, row);
    lastColumn = qMax(lastColumn, column);
}

void SheetCells::recomputeRange()
{
    // Starts from zero so that cells removed by set() no longer count. The key holds the row in
    // its upper 32 bits and the column in the lower: cell (3, 2) has key 0x300000002.
    lastRow = 0;
    lastColumn = 0;
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        lastRow = qMax(lastRow, int(it.key() >> 32));
        lastColumn = qMax(lastColumn, int(it.key() & 0xffffffffu));
    }
}

QString workbookNumberText(double value)
{
    return QVariant(value).toString();
}

namespace {

enum class FileKind { Missing, Unreadable, Empty, Zip, Ole, Other };

// Sets *reason only for Unreadable; open() words the other failures itself.
FileKind sniff(const QString &path, QString *reason)
{
    const QFileInfo info(path);
    if (!info.exists())
        return FileKind::Missing;
    if (!info.isFile()) {
        *reason = QStringLiteral("it is not a file");
        return FileKind::Unreadable;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *reason = file.errorString();
        return FileKind::Unreadable;
    }
    const QByteArray head = file.read(8);
    if (head.isEmpty())
        return FileKind::Empty;
    // Local file header, or the end record of an archive with no entries.
    if (head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06"))
        return FileKind::Zip;
    // All 8 bytes must match, so a shorter file ends up as Other.
    if (head == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        return FileKind::Ole;
    return FileKind::Other;
}

} // namespace

WorkbookReader::WorkbookReader() = default;
// Defined here, where the backend class is complete, because the unique_ptr member has to delete
// it.
WorkbookReader::~WorkbookReader() = default;

bool WorkbookReader::fail(const QString &text)
{
    // Both texts go in with one arg() call, so a "%2" inside the path is not taken for a
    // placeholder.
    m_error = QStringLiteral("Cannot read the workbook \"%1\": %2.")
                      .arg(QDir::toNativeSeparators(m_path), text);
    return false;
}

void WorkbookReader::clearSheet()
{
    m_current = -1;
    m_cells.clear();
    m_lastRow = 0;
    m_lastColumn = 0;
}

void WorkbookReader::close()
{
    // Leaves m_error alone: open() relies on this to keep the message when it closes after a
    // failed first sheet.
    clearSheet();
    m_backend.reset();
    m_sheetNames.clear();
}

bool WorkbookReader::open(const QString &path)
{
    close();
    // Must be set before the first fail(), which puts it in the message.
    m_path = path;
    m_error.clear();

    QString reason;
    // Stays local until the sheet names are known, so an earlier failure leaves the reader closed.
    std::unique_ptr<WorkbookReaderBackend> backend;
    switch (sniff(path, &reason)) {
    case FileKind::Missing:
        return fail(QStringLiteral("the file does not exist"));
    case FileKind::Unreadable:
        return fail(reason);
    case FileKind::Empty:
        return fail(QStringLiteral("the file is empty"));
    case FileKind::Other:
        return fail(QStringLiteral("the file is not an .xlsx or .xls workbook"));
    case FileKind::Zip:
        backend = openXlsxWorkbook(path, &reason);
        break;
    case FileKind::Ole:
        backend = openXlsWorkbook(path, &reason);
        break;
    }
    if (!backend)
        return fail(reason);
    const QStringList names = backend->sheetNames();
    if (names.isEmpty())
        return fail(QStringLiteral("the workbook has no sheets"));

    // The backend and names must be in place before selectSheet(), which uses both.
    m_backend = std::move(backend);
    m_sheetNames = names;
    if (!selectSheet(0)) {
        close();
        return false;
    }
    return true;
}

bool WorkbookReader::isOpen() const
{
    return m_backend != nullptr;
}

QString WorkbookReader::errorString() const
{
    return m_error;
}

QStringList WorkbookReader::sheetNames() const
{
    return m_sheetNames;
}

int WorkbookReader::sheetCount() const
{
    return m_sheetNames.size();
}

bool WorkbookReader::selectSheet(const QString &name)
{
    const int index = m_sheetNames.indexOf(name);
    if (index < 0) {
        clearSheet();
        // Without a workbook the name list is empty, so that case lands here too and gets its own
        // message.
        if (!m_backend)
            return fail(QStringLiteral("no workbook is open"));
        return fail(QStringLiteral("it has no sheet named \"%1\"").arg(name));
    }
    return selectSheet(index);
}

bool WorkbookReader::selectSheet(int index)
{
    // Cleared before any check, so that every failure below leaves no sheet selected.
    clearSheet();
    if (!m_backend)
        return fail(QStringLiteral("no workbook is open"));
    if (index < 0 || index >= m_sheetNames.size())
        return fail(QStringLiteral("it has no sheet number %1").arg(index + 1));

    // Filled apart from the members: a load that fails midway leaves none of its cells behind.
    SheetCells sheet;
    QString reason;
    if (!m_backend->loadSheet(index, &sheet, &reason))
        return fail(QStringLiteral("sheet \"%1\": %2").arg(m_sheetNames.at(index), reason));
    // Has to run before the cells are moved out, since it walks them.
    sheet.recomputeRange();
    m_cells = std::move(sheet.cells);
    m_lastRow = sheet.lastRow;
    m_lastColumn = sheet.lastColumn;
    m_current = index;
    m_error.clear();
    return true;
}

int WorkbookReader::currentSheetIndex() const
{
    return m_current;
}

QString WorkbookReader::cellText(int row, int column) const
{
    // With no sheet selected both limits are 0, so every call returns here.
    if (row < 1 || column < 1 || row > m_lastRow || column > m_lastColumn)
        return QString();
    return m_cells.value(workbookCellKey(row, column));
}

int WorkbookReader::lastRow() const
{
    return m_lastRow;
}

int WorkbookReader::lastColumn() const
{
    return m_lastColumn;
}

bool CellFormat::operator==(const CellFormat &other) const
{
    // The writer finds formats to share with this. Every field counts, so formats that differ only
    // in borderColor are unequal even when neither has a border.
    return fontSize == other.fontSize && fontColor == other.fontColor && bold == other.bold
            && alignment == other.alignment && solidFill == other.solidFill
            && fillColor == other.fillColor && rightBorder == other.rightBorder
            && bottomBorder == other.bottomBorder && borderColor == other.borderColor;
}
