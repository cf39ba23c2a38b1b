// Reading .xls (BIFF, Excel 97-2003) workbooks through FreeXL.

#include "table/workbookbackend.h"

#include "table/readersandbox.h"

#include <QFile>
#include <QVector>

#include <freexl.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace
{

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

// FreeXL can crash on a damaged or crafted file (a bad record length inside
// the workbook stream reads past its buffers), and a workbook the user picks
// must never take the program down with it. So the file is read in a child
// process that sends every sheet's cells through a pipe; when it dies, the
// file is reported as damaged and the program goes on.
//
// The child runs only FreeXL, plain memory and write(2); it touches no Qt
// object, so forking a threaded Qt process is safe for it. Since a crafted
// file can take over the child, the child is confined before it opens the
// file (readersandbox.h): no other descriptor, no new file once the workbook
// is open, no writes but to its pipe, bounded memory.

// Room the child may map beyond what it inherits; FreeXL keeps a sheet's
// cells in memory (a full 65536 x 256 sheet of numbers is about 400 MB).
constexpr std::size_t kChildAddressSpaceBudget = std::size_t(1) << 30;

// The most the parent takes from the child: far more than any parameter
// workbook's cells, and bounded so a crafted file cannot fill our memory.
constexpr int kMaxChildStream = 256 * 1024 * 1024;

XlsChildProbe g_childProbe = nullptr;

namespace wire
{

    enum Tag : char {
        SheetName = 'N', // u32 length, bytes
        OpenFailed = 'F', // i32 FreeXL code
        Protected = 'P',
        SheetStart = 'S', // u32 index
        SheetFailed = 'E', // i32 FreeXL code
        SheetTooLarge = 'L', // u32 rows, u32 columns
        IntCell = 'I', // u32 row, u32 column, i32 value
        DoubleCell = 'D', // u32 row, u32 column, f64 value
        TextCell = 'T', // u32 row, u32 column, u32 length, bytes
        Done = 'X',
    };

    class Writer
    {
    public:
        explicit Writer(int fd) : m_fd(fd) { }
        ~Writer() { flush(); }
        template<typename T> void put(T value) { bytes(&value, sizeof value); }
        void bytes(const void *data, std::size_t size)
        {
            const char *p = static_cast<const char *>(data);
            while (size > 0) {
                const std::size_t n = std::min(size, sizeof m_buffer - m_used);
                std::memcpy(m_buffer + m_used, p, n);
                m_used += n;
                p += n;
                size -= n;
                if (m_used == sizeof m_buffer)
                    flush();
            }
        }
        void flush()
        {
            const char *p = m_buffer;
            while (m_used > 0) {
                const ssize_t n = ::write(m_fd, p, m_used);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    _exit(3);
                p += n;
                m_used -= std::size_t(n);
            }
        }

    private:
        int m_fd;
        char m_buffer[65536];
        std::size_t m_used = 0;
    };

    // The child's whole work; never returns.
    [[noreturn]] void readInChild(const char *path, int fd)
    {
        // A file that keeps the reader looping is as damaged as one that crashes
        // it; no parameter workbook takes anywhere near this long.
        alarm(30);
        readersandbox::preloadConverters();
        if (!readersandbox::enter(fd, kChildAddressSpaceBudget))
            _exit(4);
        Writer out(0);
        const void *handle = nullptr;
        const int opened = freexl_open(path, &handle);
        if (g_childProbe)
            g_childProbe();
        if (opened != FREEXL_OK) {
            out.put(OpenFailed);
            out.put(std::int32_t(opened));
            out.flush();
            _exit(0);
        }
        unsigned int info = 0;
        if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK
            && info == FREEXL_BIFF_OBFUSCATED) {
            out.put(Protected);
            out.flush();
            _exit(0);
        }
        unsigned int count = 0;
        int result = freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count);
        if (result != FREEXL_OK) {
            out.put(OpenFailed);
            out.put(std::int32_t(result));
            out.flush();
            _exit(0);
        }
        count = std::min(count, 0xffffu);
        for (unsigned int i = 0; i < count; ++i) {
            const char *name = nullptr;
            result = freexl_get_worksheet_name(handle, static_cast<unsigned short>(i), &name);
            if (result != FREEXL_OK) {
                out.put(OpenFailed);
                out.put(std::int32_t(result));
                out.flush();
                _exit(0);
            }
            const std::uint32_t length = name ? std::uint32_t(std::strlen(name)) : 0;
            out.put(SheetName);
            out.put(length);
            out.bytes(name ? name : "", length);
        }
        for (unsigned int i = 0; i < count; ++i) {
            out.put(SheetStart);
            out.put(std::uint32_t(i));
            result = freexl_select_active_worksheet(handle, static_cast<unsigned short>(i));
            unsigned int rows = 0;
            unsigned short columns = 0;
            if (result == FREEXL_OK)
                result = freexl_worksheet_dimensions(handle, &rows, &columns);
            if (result != FREEXL_OK) {
                out.put(SheetFailed);
                out.put(std::int32_t(result));
                continue;
            }
            if (rows > kMaxXlsRows || columns > kMaxXlsColumns) {
                out.put(SheetTooLarge);
                out.put(std::uint32_t(rows));
                out.put(std::uint32_t(columns));
                continue;
            }
            for (unsigned int row = 0; row < rows && result == FREEXL_OK; ++row) {
                for (unsigned short column = 0; column < columns; ++column) {
                    FreeXL_CellValue value;
                    result = freexl_get_cell_value(handle, row, column, &value);
                    if (result != FREEXL_OK) {
                        out.put(SheetFailed);
                        out.put(std::int32_t(result));
                        break;
                    }
                    switch (value.type) {
                    case FREEXL_CELL_INT:
                        out.put(IntCell);
                        out.put(std::uint32_t(row));
                        out.put(std::uint32_t(column));
                        out.put(std::int32_t(value.value.int_value));
                        break;
                    case FREEXL_CELL_DOUBLE:
                        out.put(DoubleCell);
                        out.put(std::uint32_t(row));
                        out.put(std::uint32_t(column));
                        out.put(value.value.double_value);
                        break;
                    case FREEXL_CELL_TEXT:
                    case FREEXL_CELL_SST_TEXT:
                    case FREEXL_CELL_DATE:
                    case FREEXL_CELL_DATETIME:
                    case FREEXL_CELL_TIME: {
                        const char *text = value.value.text_value ? value.value.text_value : "";
                        const std::uint32_t length = std::uint32_t(std::strlen(text));
                        out.put(TextCell);
                        out.put(std::uint32_t(row));
                        out.put(std::uint32_t(column));
                        out.put(length);
                        out.bytes(text, length);
                        break;
                    }
                    default: // FREEXL_CELL_NULL
                        break;
                    }
                }
            }
        }
        // No freexl_close: closing descriptors is not allowed in here, and the
        // process ends anyway.
        out.put(Done);
        out.flush();
        _exit(0);
    }

    // Reads the child's stream from the parent side.
    class Reader
    {
    public:
        explicit Reader(const QByteArray &data) : m_data(data) { }
        bool atEnd() const { return m_pos >= m_data.size(); }
        template<typename T> bool get(T *value)
        {
            if (m_data.size() - m_pos < int(sizeof(T)))
                return false;
            std::memcpy(value, m_data.constData() + m_pos, sizeof(T));
            m_pos += int(sizeof(T));
            return true;
        }
        bool text(std::uint32_t length, QString *out)
        {
            if (std::uint32_t(m_data.size() - m_pos) < length)
                return false;
            *out = QString::fromUtf8(m_data.constData() + m_pos, int(length));
            m_pos += int(length);
            return true;
        }

    private:
        const QByteArray &m_data;
        int m_pos = 0;
    };

} // namespace wire

class XlsBackend : public WorkbookReaderBackend
{
public:
    bool open(const QString &path, QString *error);
    QStringList sheetNames() const override { return m_names; }
    bool loadSheet(int index, SheetCells *cells, QString *error) override;

private:
    struct Sheet {
        SheetCells cells;
        QString error; // empty when the sheet was read
    };
    bool parse(const QByteArray &data, QString *error);

    QStringList m_names;
    QVector<Sheet> m_sheets;
};

bool XlsBackend::open(const QString &path, QString *error)
{
    const QByteArray nativePath = QFile::encodeName(path);
    int fds[2];
    if (::pipe(fds) != 0) {
        *error = QStringLiteral("the .xls reader could not start (%1)").arg(qt_error_string(errno));
        return false;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        *error = QStringLiteral("the .xls reader could not start (%1)").arg(qt_error_string(errno));
        return false;
    }
    if (child == 0) {
        ::close(fds[0]);
        wire::readInChild(nativePath.constData(), fds[1]);
    }
    ::close(fds[1]);
    QByteArray data;
    char buffer[65536];
    bool tooLarge = false;
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        if (data.size() + n > kMaxChildStream) {
            tooLarge = true;
            ::kill(child, SIGKILL);
            break;
        }
        data.append(buffer, int(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    if (tooLarge) {
        *error = QStringLiteral("the .xls workbook holds more cells than a parameter workbook can");
        return false;
    }
    const bool finished
        = WIFEXITED(status) && WEXITSTATUS(status) == 0 && data.endsWith(wire::Done);
    if (!parse(data, error))
        return false;
    if (!finished) {
        *error = QStringLiteral("the .xls workbook is damaged (its reader stopped on it)");
        return false;
    }
    return true;
}

bool XlsBackend::parse(const QByteArray &data, QString *error)
{
    wire::Reader in(data);
    Sheet *sheet = nullptr;
    char tag = 0;
    while (in.get(&tag)) {
        std::uint32_t a = 0, b = 0, length = 0;
        std::int32_t code = 0;
        QString text;
        switch (tag) {
        case wire::OpenFailed:
            in.get(&code);
            *error = freexlErrorText(code);
            return false;
        case wire::Protected:
            *error = QStringLiteral("the .xls workbook is password-protected");
            return false;
        case wire::SheetName:
            if (!in.get(&length) || !in.text(length, &text))
                return true; // cut short: open() reports it
            m_names.append(text);
            m_sheets.append(Sheet());
            break;
        case wire::SheetStart:
            if (!in.get(&a) || int(a) >= m_sheets.size())
                return true;
            sheet = &m_sheets[int(a)];
            break;
        case wire::SheetFailed:
            if (sheet && in.get(&code)) {
                sheet->error = freexlErrorText(code);
                sheet->cells = SheetCells();
            }
            break;
        case wire::SheetTooLarge:
            if (sheet && in.get(&a) && in.get(&b))
                sheet->error = QStringLiteral("the sheet claims %1 rows and %2 columns, more "
                                              "than an .xls sheet can hold")
                                   .arg(a)
                                   .arg(b);
            break;
        case wire::IntCell:
        case wire::DoubleCell:
        case wire::TextCell: {
            if (!in.get(&a) || !in.get(&b) || !sheet)
                return true;
            if (tag == wire::IntCell) {
                if (!in.get(&code))
                    return true;
                text = workbookNumberText(code);
            } else if (tag == wire::DoubleCell) {
                double value = 0;
                if (!in.get(&value))
                    return true;
                text = workbookNumberText(value);
            } else if (!in.get(&length) || !in.text(length, &text)) {
                return true;
            }
            if (sheet->error.isEmpty() && sheet->cells.cells.size() >= kMaxSheetCells) {
                sheet->error = QStringLiteral("the sheet holds more than %1 cells").arg(kMaxSheetCells);
                sheet->cells = SheetCells();
            }
            if (sheet->error.isEmpty())
                sheet->cells.set(int(a) + 1, int(b) + 1, text);
            break;
        }
        case wire::Done:
            return true;
        default:
            return true;
        }
    }
    return true;
}

bool XlsBackend::loadSheet(int index, SheetCells *cells, QString *error)
{
    if (index < 0 || index >= m_sheets.size()) {
        *error = QStringLiteral("there is no sheet %1").arg(index + 1);
        return false;
    }
    const Sheet &sheet = m_sheets[index];
    if (!sheet.error.isEmpty()) {
        *error = sheet.error;
        return false;
    }
    *cells = sheet.cells;
    return true;
}

} // namespace

void setXlsChildProbe(XlsChildProbe probe)
{
    g_childProbe = probe;
}

std::unique_ptr<WorkbookReaderBackend> openXlsWorkbook(const QString &path, QString *error)
{
    auto backend = std::make_unique<XlsBackend>();
    if (!backend->open(path, error))
        return nullptr;
    return backend;
}
