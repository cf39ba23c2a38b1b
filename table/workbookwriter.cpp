// Writing .xlsx workbooks with cell formats through libxlsxwriter.

#include "table/workbook.h"

#include "table/workbookbackend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kMaxSheetName = 31;
constexpr int kMaxCellText = 32767; // Excel's limit for one cell

lxw_color_t lxwColor(const QColor &color)
{
    // Drops the alpha byte, leaving 0xRRGGBB; pure red gives 0xFF0000.
    const lxw_color_t rgb = color.rgb() & 0xffffff;
    // 0 means "no colour" to libxlsxwriter; black has its own value.
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : rgb;
}

// Sets only what the format asks for; every property skipped here stays at the library's default.
void applyFormat(lxw_format *target, const CellFormat &format)
{
    if (format.fontSize > 0)
        format_set_font_size(target, format.fontSize);
    if (format.fontColor.isValid())
        format_set_font_color(target, lxwColor(format.fontColor));
    if (format.bold)
        format_set_bold(target);

    // The flags hold both directions in one value, so each is masked out and set by its own call.
    // Qt::AlignCenter gives centre in both; a direction with no flag gets no call. If several
    // flags of one direction are set, the first branch that matches wins.
    const Qt::Alignment horizontal = format.alignment & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignHCenter)
        format_set_align(target, LXW_ALIGN_CENTER);
    else if (horizontal & Qt::AlignRight)
        format_set_align(target, LXW_ALIGN_RIGHT);
    else if (horizontal & Qt::AlignJustify)
        format_set_align(target, LXW_ALIGN_JUSTIFY);
    else if (horizontal & Qt::AlignLeft)
        format_set_align(target, LXW_ALIGN_LEFT);
    const Qt::Alignment vertical = format.alignment & Qt::AlignVertical_Mask;
    if (vertical & Qt::AlignVCenter)
        format_set_align(target, LXW_ALIGN_VERTICAL_CENTER);
    else if (vertical & Qt::AlignTop)
        format_set_align(target, LXW_ALIGN_VERTICAL_TOP);
    else if (vertical & Qt::AlignBottom)
        format_set_align(target, LXW_ALIGN_VERTICAL_BOTTOM);

    // A valid fill colour is enough to switch the pattern on; solidFill alone gives the pattern
    // without a colour.
    if (format.solidFill || format.fillColor.isValid())
        format_set_pattern(target, LXW_PATTERN_SOLID);
    // For a solid pattern libxlsxwriter stores this as the pattern's
    // foreground, the colour a solid fill shows.
    if (format.fillColor.isValid())
        format_set_bg_color(target, lxwColor(format.fillColor));

    // The colour is set only along with its border, so a borderColor without a border has no
    // effect.
    if (format.rightBorder) {
        format_set_right(target, LXW_BORDER_THIN);
        if (format.borderColor.isValid())
            format_set_right_color(target, lxwColor(format.borderColor));
    }
    if (format.bottomBorder) {
        format_set_bottom(target, LXW_BORDER_THIN);
        if (format.borderColor.isValid())
            format_set_bottom_color(target, lxwColor(format.borderColor));
    }
}

// libxlsxwriter takes the width Excel shows and stores it with the cell
// padding added (16 becomes 16.71). The file should hold the width as given,
// as other spreadsheet libraries store it, so undo that conversion (Calibri 11:
// 7 pixels a digit, 5 pixels of padding).
double libxlsxwriterWidth(double width)
{
    if (width <= 0)
        return 0;
    // 16 becomes 15.29, which is 107 pixels; with 5 of padding that makes 112, stored as 112 / 7 =
    // 16.
    const double shown = width - 5.0 / 7.0;
    // Below one shown character the library counts 12 pixels a unit instead of 7 plus padding. A
    // width of 1 would show 0.29, so 1 * 7 / 12 = 0.583 is passed: 7 pixels, stored as 1.
    return shown >= 1 ? shown : width * 7.0 / 12.0;
}

// Returns the first problem found, or an empty text for a usable name. Whether the name is already
// taken is checked by addSheet(), which knows the other sheets.
QString sheetNameProblem(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("a sheet name cannot be empty");
    if (name.size() > kMaxSheetName)
        return QStringLiteral("the sheet name \"%1\" is longer than %2 characters")
                .arg(name)
                .arg(kMaxSheetName);
    for (const QChar ch : name) {
        if (QStringLiteral("[]:*?/\\").contains(ch))
            return QStringLiteral("the sheet name \"%1\" contains \"%2\"").arg(name, ch);
    }
    if (name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        return QStringLiteral("the sheet name \"%1\" begins or ends with an apostrophe").arg(name);
    return QString();
}

} // namespace

WorkbookWriter::WorkbookWriter() = default;
WorkbookWriter::~WorkbookWriter() = default;

// m_error follows the latest refusal while m_refusal keeps the first. Nothing resets m_refusal, so
// after one refused call every saveAs() of this writer fails with that text.
bool WorkbookWriter::refuse(const QString &text)
{
    m_error = text;
    if (m_refusal.isEmpty())
        m_refusal = text;
    return false;
}

int WorkbookWriter::addSheet(const QString &name)
{
    QString problem = sheetNameProblem(name);
    for (const Sheet &sheet : qAsConst(m_sheets)) {
        // Case is ignored: after "Data", the name "data" is refused. A problem already found with
        // the name itself is kept.
        if (problem.isEmpty() && sheet.name.compare(name, Qt::CaseInsensitive) == 0)
            problem = QStringLiteral("the sheet name \"%1\" is already used").arg(name);
    }
    if (!problem.isEmpty()) {
        // A refused sheet is not a refused cell: later writes go to the sheet
        // that was current, so the caller decides whether to go on.
        m_error = problem;
        return -1;
    }
    m_sheets.append(Sheet{name, {}, {}, {}});
    m_current = m_sheets.size() - 1;
    return m_current;
}

bool WorkbookWriter::selectSheet(int index)
{
    if (index < 0 || index >= m_sheets.size()) {
        // Sets m_error only, so a wrong index does not make saveAs() fail; the current sheet stays
        // as it was.
        m_error = QStringLiteral("there is no sheet number %1").arg(index + 1);
        return false;
    }
    m_current = index;
    return true;
}

WorkbookWriter::Sheet *WorkbookWriter::currentSheet()
{
    // m_current is negative only until the first sheet is added, so "Sheet1" cannot clash with
    // another name here. The returned pointer points into m_sheets and may dangle after the next
    // addSheet().
    if (m_current < 0)
        addSheet(QStringLiteral("Sheet1"));
    return &m_sheets[m_current];
}

bool WorkbookWriter::checkCell(int row, int column)
{
    // Keeps the later casts to the library's row and column types in range once 1 is subtracted.
    if (row < 1 || row > kMaxWorkbookRows || column < 1 || column > kMaxWorkbookColumns)
        return refuse(QStringLiteral("cell (%1, %2) is outside the sheet").arg(row).arg(column));
    return true;
}

int WorkbookWriter::formatIndex(const CellFormat &format)
{
    // Equal formats share one entry. Entries are never removed or reordered, so an index stored in
    // a cell stays valid until saveAs() uses it.
    const int index = m_formats.indexOf(format);
    if (index >= 0)
        return index;
    m_formats.append(format);
    return m_formats.size() - 1;
}

bool WorkbookWriter::write(int row, int column, const QString &text, const CellFormat &format)
{
    if (!checkCell(row, column))
        return false;
    if (text.size() > kMaxCellText)
        return refuse(QStringLiteral("the text of cell (%1, %2) is longer than %3 characters")
                              .arg(row)
                              .arg(column)
                              .arg(kMaxCellText));
    // Cells are only collected here, in call order; libxlsxwriter first sees them in saveAs().
    currentSheet()->cells.append(Cell{row, column, false, text, 0.0, formatIndex(format)});
    return true;
}

bool WorkbookWriter::writeNumber(int row, int column, double value, const CellFormat &format)
{
    if (!checkCell(row, column))
        return false;
    // Refuses NaN and both infinities.
    if (!qIsFinite(value))
        return refuse(QStringLiteral("cell (%1, %2): a workbook cannot hold %3")
                              .arg(row)
                              .arg(column)
                              .arg(value));
    currentSheet()->cells.append(Cell{row, column, true, QString(), value, formatIndex(format)});
    return true;
}

bool WorkbookWriter::setRowHeight(int row, double height)
{
    // Written as a negated range so that NaN, for which every comparison is false, is refused as
    // well.
    if (row < 1 || row > kMaxWorkbookRows || !(height >= 0 && height <= 409))
        return refuse(QStringLiteral("row %1 cannot have height %2").arg(row).arg(height));
    currentSheet()->rowHeights.append(qMakePair(row, height));
    return true;
}

bool WorkbookWriter::setColumnWidth(int column, double width)
{
    // The negated range refuses NaN here too.
    if (column < 1 || column > kMaxWorkbookColumns || !(width >= 0 && width <= 255))
        return refuse(QStringLiteral("column %1 cannot have width %2").arg(column).arg(width));
    currentSheet()->columnWidths.append(qMakePair(column, width));
    return true;
}

QString WorkbookWriter::errorString() const
{
    return m_error;
}

namespace
{

QString systemReason(int error)
{
    const QString text = QString::fromLocal8Bit(std::strerror(error));
    // An exhausted disk quota is reported as a full disk too, with the system's own text in
    // brackets.
    if (error == ENOSPC || error == EDQUOT)
        return QStringLiteral("the disk is full (%1)").arg(text);
    return text;
}

} // namespace

bool WorkbookWriter::saveAs(const QString &path)
{
    auto failSave = [&](const QString &text) {
        // Sets m_error but not m_refusal, so a save that failed for an outside reason, such as a
        // missing folder, can be tried again on the same writer.
        m_error = QStringLiteral("Cannot save the workbook \"%1\": %2.")
                          .arg(QDir::toNativeSeparators(path), text);
        return false;
    };
    // Checked before the disk is touched, so a workbook with a refused call leaves no file behind.
    if (!m_refusal.isEmpty())
        return failSave(m_refusal);
    if (path.isEmpty())
        return failSave(QStringLiteral("no file name given"));
    currentSheet(); // a workbook needs at least one sheet

    // Saving onto a symbolic link updates the file it points to, as QSaveFile
    // does; renaming over the link itself would leave that file old.
    QString targetPath = path;
    const QFileInfo asGiven(path);
    if (asGiven.isSymLink()) {
        targetPath = asGiven.canonicalFilePath();
        if (targetPath.isEmpty()) // a dangling link: create what it names
            targetPath = asGiven.symLinkTarget();
    }
    const QFileInfo target(targetPath);
    // The folder of the resolved target, not of the link: the temporary file must be in the same
    // file system for the rename to work.
    const QString folder = target.absolutePath();
    if (!QFileInfo(folder).isDir())
        return failSave(QStringLiteral("the folder does not exist"));
    if (target.isDir())
        return failSave(QStringLiteral("it is a folder"));

    // Write beside the target under a new name, then rename over it: the
    // rename is atomic, so an existing file is either replaced whole or kept.
    QString temporaryPath;
    QFile temporary;
    // NewOnly makes open() fail if the name is taken; only then is another random name tried. Any
    // other error, such as a folder without write permission, is reported at once, and the count
    // keeps the loop finite.
    for (int attempt = 0; attempt < 100 && temporaryPath.isEmpty(); ++attempt) {
        const QString candidate = QStringLiteral("%1/.%2.%3.tmp")
                                          .arg(folder, target.fileName())
                                          .arg(QRandomGenerator::global()->generate(), 8, 16,
                                               QLatin1Char('0'));
        temporary.setFileName(candidate);
        if (temporary.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            temporaryPath = candidate;
        else if (temporary.exists())
            continue;
        else
            return failSave(temporary.errorString());
    }
    if (temporaryPath.isEmpty())
        return failSave(QStringLiteral("no temporary file can be created beside it"));
    // Closed but left on disk, empty, so that the name stays reserved until the library writes to
    // it by path.
    temporary.close();
    // The rename puts a new file in place of the old one, so the old file's permissions have to be
    // carried over.
    if (target.exists())
        QFile::setPermissions(temporaryPath, QFile::permissions(targetPath));

    const QByteArray nativeTemporary = QFile::encodeName(temporaryPath);
    lxw_workbook *book = workbook_new(nativeTemporary.constData());
    if (!book) {
        QFile::remove(temporaryPath);
        return failSave(QStringLiteral("the workbook cannot be created"));
    }
    // Runs parallel to m_formats, so a cell's format index picks the matching library format. Null
    // stands for the default format, which needs no entry in the book.
    QVector<lxw_format *> formats;
    formats.reserve(m_formats.size());
    for (const CellFormat &format : qAsConst(m_formats)) {
        lxw_format *made = nullptr; // the default format
        if (format != CellFormat()) {
            made = workbook_add_format(book);
            applyFormat(made, format);
        }
        formats.append(made);
    }

    // Holds the first failure. The loops are left early on it, but the function goes on, because
    // the book still has to be closed.
    QString problem;
    for (const Sheet &sheet : qAsConst(m_sheets)) {
        const QByteArray name = sheet.name.toUtf8();
        lxw_worksheet *worksheet = workbook_add_worksheet(book, name.constData());
        if (!worksheet) {
            problem = QStringLiteral("the sheet \"%1\" cannot be added").arg(sheet.name);
            break;
        }
        // Rows and columns are 1-based in this class and 0-based in the library, hence the - 1
        // here and below.
        for (const auto &height : sheet.rowHeights)
            worksheet_set_row(worksheet, lxw_row_t(height.first - 1), height.second, nullptr);
        for (const auto &width : sheet.columnWidths) {
            const auto column = lxw_col_t(width.first - 1);
            // First and last column are the same, so each stored width applies to one column.
            worksheet_set_column(worksheet, column, column, libxlsxwriterWidth(width.second),
                                 nullptr);
        }
        for (const Cell &cell : sheet.cells) {
            const auto row = lxw_row_t(cell.row - 1);
            const auto column = lxw_col_t(cell.column - 1);
            lxw_format *format = formats.at(cell.format);
            lxw_error result;
            if (cell.isNumber) {
                result = worksheet_write_number(worksheet, row, column, cell.number, format);
            } else {
                // Held in a variable so that the pointer stays valid during the call.
                const QByteArray text = cell.text.toUtf8();
                result = worksheet_write_string(worksheet, row, column, text.constData(), format);
            }
            // The message gives the 1-based row and column the caller used.
            if (result != LXW_NO_ERROR) {
                problem = QStringLiteral("cell (%1, %2): %3")
                                  .arg(cell.row)
                                  .arg(cell.column)
                                  .arg(QString::fromUtf8(lxw_strerror(result)));
                break;
            }
        }
        if (!problem.isEmpty())
            break;
    }

    // The workbook is freed by workbook_close whether or not it wrote. Its
    // own texts for a failed write ("Zip generic error ZIP_ERRNO") do not say
    // why; the system's error number does.
    errno = 0;
    // Called even after a problem, since it frees the book; whatever it writes then goes only to
    // the temporary file, which is removed below.
    const lxw_error closed = workbook_close(book);
    // Saved at once, before another call can change errno.
    const int closeErrno = errno;
    if (problem.isEmpty() && closed != LXW_NO_ERROR)
        problem = closeErrno != 0 ? systemReason(closeErrno)
                                  : QString::fromUtf8(lxw_strerror(closed));
    // Runs only when all went well so far. std::rename replaces an existing file on POSIX systems,
    // whereas QFile::rename refuses to.
    if (problem.isEmpty() && std::rename(nativeTemporary.constData(),
                                         QFile::encodeName(targetPath).constData())
                != 0)
        problem = systemReason(errno);
    if (!problem.isEmpty()) {
        // Every failure since the book was made ends here: the temporary file goes and the target
        // keeps its old content.
        QFile::remove(temporaryPath);
        return failSave(problem);
    }
    // Sheets and formats are kept, so the same writer can take more cells and save again.
    m_error.clear();
    return true;
}
