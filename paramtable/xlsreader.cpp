// Reading .xls (BIFF, Excel 97-2003) workbooks through FreeXL.

#include "paramtable/workbookbackend.h"

#include <QFile>

#include <freexl.h>

namespace {

// BIFF8 sheets hold at most 65536 rows of 256 columns; larger dimensions are
// a damaged file, and scanning them cell by cell would take forever.
constexpr unsigned int kMaxXlsRows = 65536;
constexpr unsigned int kMaxXlsColumns = 256;

QString freexlErrorText(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral("the file cannot be opened");
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("not enough memory to read it");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_CFBF_INVALID_SECTOR_SIZE:
    case FREEXL_CFBF_EMPTY_FAT_CHAIN:
    case FREEXL_CFBF_ILLEGAL_FAT_ENTRY:
    case FREEXL_CFBF_ILLEGAL_MINI_FAT_ENTRY:
    case FREEXL_INVALID_MINI_STREAM:
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR:
        return QStringLiteral("the .xls file is truncated or damaged (error %1)").arg(code);
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return QStringLiteral("the file is an OLE2 document but not an .xls workbook");
    case FREEXL_BIFF_INVALID_BOF:
    case FREEXL_BIFF_INVALID_SST:
    case FREEXL_BIFF_ILLEGAL_SST_INDEX:
    case FREEXL_ILLEGAL_RK_VALUE:
    case FREEXL_ILLEGAL_CELL_ROW_COL:
        return QStringLiteral("the .xls workbook is damaged (error %1)").arg(code);
    case FREEXL_INVALID_CHARACTER:
    case FREEXL_UNSUPPORTED_CHARSET:
        return QStringLiteral("the .xls workbook uses a character set that cannot be read");
    case FREEXL_CRAFTED_FILE:
        return QStringLiteral("the .xls workbook is severely damaged");
    default:
        return QStringLiteral("the .xls workbook cannot be read (error %1)").arg(code);
    }
}

class XlsBackend : public WorkbookReaderBackend
{
public:
    ~XlsBackend() override
    {
        if (m_handle)
            freexl_close(m_handle);
    }

    bool open(const QString &path, QString *error);
    QStringList sheetNames() const override { return m_names; }
    bool loadSheet(int index, SheetCells *cells, QString *error) override;

private:
    const void *m_handle = nullptr;
    QStringList m_names;
};

bool XlsBackend::open(const QString &path, QString *error)
{
    // FreeXL expects a close even after a failed open.
    const int opened = freexl_open(QFile::encodeName(path).constData(), &m_handle);
    if (opened != FREEXL_OK) {
        *error = freexlErrorText(opened);
        return false;
    }
    unsigned int info = 0;
    if (freexl_get_info(m_handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK
        && info == FREEXL_BIFF_OBFUSCATED) {
        *error = QStringLiteral("the .xls workbook is password-protected");
        return false;
    }
    unsigned int count = 0;
    const int counted = freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count);
    if (counted != FREEXL_OK) {
        *error = freexlErrorText(counted);
        return false;
    }
    for (unsigned int i = 0; i < count && i <= 0xffff; ++i) {
        const char *name = nullptr;
        const int named = freexl_get_worksheet_name(m_handle, static_cast<unsigned short>(i), &name);
        if (named != FREEXL_OK) {
            *error = freexlErrorText(named);
            return false;
        }
        m_names.append(QString::fromUtf8(name ? name : ""));
    }
    return true;
}

bool XlsBackend::loadSheet(int index, SheetCells *cells, QString *error)
{
    int result = freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(index));
    if (result != FREEXL_OK) {
        *error = freexlErrorText(result);
        return false;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    result = freexl_worksheet_dimensions(m_handle, &rows, &columns);
    if (result != FREEXL_OK) {
        *error = freexlErrorText(result);
        return false;
    }
    if (rows > kMaxXlsRows || columns > kMaxXlsColumns) {
        *error = QStringLiteral("the sheet claims %1 rows and %2 columns, more than an .xls "
                                "sheet can hold")
                         .arg(rows)
                         .arg(columns);
        return false;
    }
    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue value;
            result = freexl_get_cell_value(m_handle, row, column, &value);
            if (result != FREEXL_OK) {
                *error = freexlErrorText(result);
                cells->cells.clear();
                return false;
            }
            QString text;
            switch (value.type) {
            case FREEXL_CELL_INT:
                text = workbookNumberText(value.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                text = workbookNumberText(value.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                text = QString::fromUtf8(value.value.text_value ? value.value.text_value : "");
                break;
            default: // FREEXL_CELL_NULL
                continue;
            }
            cells->set(int(row) + 1, int(column) + 1, text);
        }
    }
    return true;
}

} // namespace

std::unique_ptr<WorkbookReaderBackend> openXlsWorkbook(const QString &path, QString *error)
{
    auto backend = std::make_unique<XlsBackend>();
    if (!backend->open(path, error))
        return nullptr;
    return backend;
}
