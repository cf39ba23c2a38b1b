// Reading .xls (BIFF, Excel 97-2003) workbooks through FreeXL.

#include "table/workbookbackend.h"

#include "table/readersandbox.h"

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QVector>

#include <freexl.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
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

// A parameter workbook is read in well under a second; a file that keeps the
// reader busy this long is damaged or crafted. The parent waits no longer
// than this, and the child's CPU limit ends it at the same mark should the
// parent itself be stopped.
constexpr int kChildDeadlineMs = 10000;
constexpr int kChildCpuSeconds = kChildDeadlineMs / 1000;

// The most the parent takes from the child: many times the cells of any
// parameter workbook, and bounded so that a crafted file cannot swell the
// program (what it gives is held as cells, about twice its size).
constexpr qint64 kMaxChildStream = 32 * 1024 * 1024;
// Excel's own limits on a sheet name (31 characters) and a cell's text
// (32767), in UTF-8 with room to spare; a longer record is malformed.
constexpr std::uint32_t kMaxXlsNameBytes = 1024;
constexpr std::uint32_t kMaxXlsTextBytes = 32767 * 4;
constexpr int kMaxXlsSheets = 1024;

XlsChildProbe g_childProbe = nullptr;
std::atomic<int> g_deadlineMs { kChildDeadlineMs };
thread_local XlsChildEnd g_lastEnd;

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
    [[noreturn]] void readInChild(const char *path, int fd, pid_t parent)
    {
        // The child never outlives the program that waits for it.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            _exit(5);
        readersandbox::preloadConverters();
        if (!readersandbox::enter(fd, kChildAddressSpaceBudget, kChildCpuSeconds))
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

} // namespace wire

// Reaps the child. One that is to be stopped, or that has not ended by the
// deadline after closing its pipe, is killed first: SIGKILL cannot be
// blocked, caught or ignored, so the wait after it is short. Returns the wait
// status.
int endChild(pid_t child, bool stop, const QElapsedTimer &clock, qint64 deadline)
{
    int status = 0;
    if (!stop) {
        for (;;) {
            const pid_t ended = ::waitpid(child, &status, WNOHANG);
            if (ended == child) {
                g_lastEnd = XlsChildEnd { int(child), status, false };
                return status;
            }
            // Reaped elsewhere (a host that ignores SIGCHLD): the number may
            // already be another process's, so it is never signalled.
            if (ended < 0 && errno == ECHILD) {
                g_lastEnd = XlsChildEnd { int(child), 0, false };
                return 0;
            }
            if (clock.elapsed() >= deadline)
                break;
            ::poll(nullptr, 0, 2);
        }
    }
    ::kill(child, SIGKILL);
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    g_lastEnd = XlsChildEnd { int(child), status, true };
    return status;
}

// The parent's side: it reads the child's records as they arrive, so no more
// than one pipe buffer of raw stream is ever held, and it owns the child's
// life: its own deadline, after which the child is killed whatever it does
// with its signals, and a cap on what it takes.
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
    // Takes every complete record of the pending bytes; false when the stream
    // is refused (m_refusal says why) or has ended.
    bool takeRecords();
    // Length of the record at p when all of it is there, 0 when more is to
    // come, -1 when it is malformed.
    static int recordLength(const char *p, int available);
    void takeRecord(const char *p);
    void refuse(const QString &why)
    {
        if (m_refusal.isEmpty())
            m_refusal = why;
    }

    QByteArray m_pending;
    QStringList m_names;
    QVector<Sheet> m_sheets;
    Sheet *m_sheet = nullptr;
    int m_cells = 0;
    qint64 m_received = 0;
    bool m_done = false;
    QString m_refusal;
};

template<typename T> T takeValue(const char *p)
{
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

int XlsBackend::recordLength(const char *p, int available)
{
    if (available < 1)
        return 0;
    auto withText = [&](int fixed, std::uint32_t most) {
        if (available < fixed)
            return 0;
        const std::uint32_t length = takeValue<std::uint32_t>(p + fixed - 4);
        if (length > most)
            return -1;
        return available < fixed + int(length) ? 0 : fixed + int(length);
    };
    auto fixed = [&](int size) { return available < size ? 0 : size; };
    switch (p[0]) {
    case wire::SheetName:
        return withText(1 + 4, kMaxXlsNameBytes);
    case wire::TextCell:
        return withText(1 + 12, kMaxXlsTextBytes);
    case wire::OpenFailed:
    case wire::SheetStart:
    case wire::SheetFailed:
        return fixed(1 + 4);
    case wire::SheetTooLarge:
        return fixed(1 + 8);
    case wire::IntCell:
        return fixed(1 + 12);
    case wire::DoubleCell:
        return fixed(1 + 16);
    case wire::Protected:
    case wire::Done:
        return 1;
    default:
        return -1;
    }
}

void XlsBackend::takeRecord(const char *p)
{
    const char tag = p[0];
    switch (tag) {
    case wire::OpenFailed:
        refuse(freexlErrorText(takeValue<std::int32_t>(p + 1)));
        return;
    case wire::Protected:
        refuse(QStringLiteral("the .xls workbook is password-protected"));
        return;
    case wire::SheetName:
        if (m_sheets.size() >= kMaxXlsSheets) {
            refuse(QStringLiteral("the .xls workbook has more than %1 sheets").arg(kMaxXlsSheets));
            return;
        }
        m_names.append(QString::fromUtf8(p + 5, int(takeValue<std::uint32_t>(p + 1))));
        m_sheets.append(Sheet());
        return;
    case wire::SheetStart: {
        const std::uint32_t index = takeValue<std::uint32_t>(p + 1);
        if (index >= std::uint32_t(m_sheets.size()))
            refuse(QStringLiteral("the .xls workbook is damaged (its reader sent sheet %1 of %2)")
                       .arg(index + 1)
                       .arg(m_sheets.size()));
        else
            m_sheet = &m_sheets[int(index)];
        return;
    }
    case wire::SheetFailed:
        if (m_sheet && m_sheet->error.isEmpty()) {
            m_sheet->error = freexlErrorText(takeValue<std::int32_t>(p + 1));
            m_cells -= m_sheet->cells.cells.size();
            m_sheet->cells = SheetCells();
        }
        return;
    case wire::SheetTooLarge:
        if (m_sheet)
            m_sheet->error = QStringLiteral("the sheet claims %1 rows and %2 columns, more "
                                            "than an .xls sheet can hold")
                                 .arg(takeValue<std::uint32_t>(p + 1))
                                 .arg(takeValue<std::uint32_t>(p + 5));
        return;
    case wire::IntCell:
    case wire::DoubleCell:
    case wire::TextCell: {
        const std::uint32_t row = takeValue<std::uint32_t>(p + 1);
        const std::uint32_t column = takeValue<std::uint32_t>(p + 5);
        if (!m_sheet || row >= kMaxXlsRows || column >= kMaxXlsColumns) {
            refuse(QStringLiteral("the .xls workbook is damaged (its reader sent a cell "
                                  "outside any sheet)"));
            return;
        }
        if (!m_sheet->error.isEmpty())
            return;
        if (m_cells >= kMaxWorkbookCells) {
            refuse(QStringLiteral("the .xls workbook holds more than %1 cells, more than a "
                                  "parameter workbook can")
                       .arg(kMaxWorkbookCells));
            return;
        }
        QString text;
        if (tag == wire::IntCell)
            text = workbookNumberText(takeValue<std::int32_t>(p + 9));
        else if (tag == wire::DoubleCell)
            text = workbookNumberText(takeValue<double>(p + 9));
        else
            text = QString::fromUtf8(p + 13, int(takeValue<std::uint32_t>(p + 9)));
        const int before = m_sheet->cells.cells.size();
        m_sheet->cells.set(int(row) + 1, int(column) + 1, text);
        m_cells += m_sheet->cells.cells.size() - before;
        return;
    }
    case wire::Done:
        m_done = true;
        return;
    }
}

bool XlsBackend::takeRecords()
{
    int pos = 0;
    while (m_refusal.isEmpty() && !m_done) {
        const int length = recordLength(m_pending.constData() + pos, m_pending.size() - pos);
        if (length < 0)
            refuse(QStringLiteral("the .xls workbook is damaged (its reader sent a malformed "
                                  "record)"));
        if (length <= 0)
            break;
        takeRecord(m_pending.constData() + pos);
        pos += length;
    }
    m_pending.remove(0, pos);
    return m_refusal.isEmpty() && !m_done;
}

bool XlsBackend::open(const QString &path, QString *error)
{
    const QByteArray nativePath = QFile::encodeName(path);
    const pid_t parent = ::getpid();
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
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
        wire::readInChild(nativePath.constData(), fds[1], parent);
    }
    ::close(fds[1]);

    QElapsedTimer clock;
    clock.start();
    const qint64 deadline = g_deadlineMs.load();
    bool timedOut = false;
    bool tooLarge = false;
    // One read from the pipe; false once the stream is over (ended, refused,
    // too large, or the pipe failed).
    auto takeChunk = [&]() {
        char buffer[65536];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            return true;
        if (n <= 0)
            return false;
        m_received += n;
        if (m_received > kMaxChildStream) {
            tooLarge = true;
            return false;
        }
        m_pending.append(buffer, int(n));
        return takeRecords();
    };

    auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (gui && QThread::currentThread() == gui->thread()) {
        // On the GUI thread the wait is event-driven: windows repaint and
        // timers run while the child reads, with the busy cursor; only input
        // waits, so nothing can be started on the half-read workbook.
        QEventLoop loop;
        QSocketNotifier readable(fds[0], QSocketNotifier::Read);
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&readable, &QSocketNotifier::activated, &loop, [&] {
            if (!takeChunk()) {
                readable.setEnabled(false);
                loop.quit();
            }
        });
        QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
            timedOut = true;
            readable.setEnabled(false);
            loop.quit();
        });
        limit.start(int(deadline));
        QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        QGuiApplication::restoreOverrideCursor();
    } else {
        for (;;) {
            const qint64 left = deadline - clock.elapsed();
            if (left <= 0) {
                timedOut = true;
                break;
            }
            struct pollfd wait = { fds[0], POLLIN, 0 };
            const int ready = ::poll(&wait, 1, int(std::min<qint64>(left, 100)));
            if (ready < 0 && errno != EINTR)
                break;
            if (ready <= 0)
                continue;
            if (!takeChunk())
                break;
        }
    }
    ::close(fds[0]);
    const bool killed = timedOut || tooLarge || !m_refusal.isEmpty();
    const int status = endChild(child, killed, clock, deadline);

    if (timedOut) {
        *error = QStringLiteral("the .xls reader did not finish within %1 s: the file is damaged "
                                "or far larger than a parameter workbook")
                     .arg(deadline / 1000.0);
        return false;
    }
    if (tooLarge) {
        *error = QStringLiteral("the .xls workbook holds more cells than a parameter workbook can");
        return false;
    }
    if (!m_refusal.isEmpty()) {
        *error = m_refusal;
        return false;
    }
    if (WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL)) {
        *error = QStringLiteral("the .xls reader used up its %1 s of processor time on it: the "
                                "file is damaged or far larger than a parameter workbook")
                     .arg(kChildCpuSeconds);
        return false;
    }
    if (WIFSIGNALED(status)) {
        *error = QStringLiteral("the .xls workbook is damaged: its reader crashed on it (signal %1)")
                     .arg(WTERMSIG(status));
        return false;
    }
    if (!m_done || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = QStringLiteral("the .xls workbook is damaged (its reader stopped on it)");
        return false;
    }
    m_pending = QByteArray();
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

void setXlsChildDeadline(int milliseconds)
{
    g_deadlineMs = milliseconds > 0 ? milliseconds : kChildDeadlineMs;
}

XlsChildEnd lastXlsChildEnd()
{
    return g_lastEnd;
}

std::unique_ptr<WorkbookReaderBackend> openXlsWorkbook(const QString &path, QString *error)
{
    auto backend = std::make_unique<XlsBackend>();
    if (!backend->open(path, error))
        return nullptr;
    return backend;
}
