// Reading .xlsx (Office Open XML) workbooks: a zip package of XML parts,
// opened with libzip and parsed with QXmlStreamReader.

#include "table/workbookbackend.h"

#include <QFile>
#include <QUrl>
#include <QVector>
#include <QXmlStreamReader>

#include <zip.h>

namespace {

// No part of a real workbook comes near this; a larger one is a damaged or
// crafted archive (a "zip bomb"), refused before it exhausts memory.
constexpr qint64 kMaxPartSize = 128 * 1024 * 1024;

// libzip keeps the message inside the zip_error_t, so the text is copied into a QString before
// zip_error_fini() releases it.
QString zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// Attribute without a namespace (the plain ones such as r, t, name).
QStringRef plainAttribute(const QXmlStreamAttributes &attributes, QLatin1String name)
{
    // The returned reference points into the string data held by the attributes, so callers keep
    // the QXmlStreamAttributes in a local variable for as long as they use the result.
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (attribute.namespaceUri().isEmpty() && attribute.name() == name)
            return attribute.value();
    }
    // A null reference means the attribute is absent; parseSheet() tests isNull() to decide
    // whether to count rows and cells itself.
    return QStringRef();
}

// The relationship id of a <sheet>, r:id whatever prefix the writer chose.
QString relationshipId(const QXmlStreamAttributes &attributes)
{
    // Any namespaced attribute with the local name "id" matches, so r:id and x:id both work, while
    // the plain sheetId and name attributes are passed over.
    for (const QXmlStreamAttribute &attribute : attributes) {
        if (!attribute.namespaceUri().isEmpty() && attribute.name() == QLatin1String("id"))
            return attribute.value().toString();
    }
    return QString();
}

QString xmlErrorText(const QXmlStreamReader &xml, const QString &part)
{
    // A custom error comes from refuse() in parseSheet(), whose message is already complete; it is
    // returned as it is, without the part name, line number or the claim that the XML is
    // malformed.
    if (xml.error() == QXmlStreamReader::CustomError)
        return xml.errorString();
    return QStringLiteral("%1 is not well-formed XML (%2, line %3)")
            .arg(part, xml.errorString())
            .arg(xml.lineNumber());
}

// Folder of a part name, with its trailing slash ("xl/" for "xl/workbook.xml").
QString partFolder(const QString &part)
{
    // A name without a slash lies at the package root and gives an empty folder, which
    // resolveTarget() can prepend without effect.
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash + 1);
}

// A relationship target resolved against the folder of its source part.
QString resolveTarget(const QString &folder, const QString &target)
{
    // With the folder "xl/", the target "worksheets/sheet1.xml" gives "xl/worksheets/sheet1.xml",
    // "../docs/a.xml" gives "docs/a.xml", and "/xl/a.xml" ignores the folder and gives "xl/a.xml".
    // Zip entry names carry no leading slash, so the result never has one either.
    QString path = QUrl::fromPercentEncoding(target.toUtf8());
    if (path.startsWith(QLatin1Char('/')))
        path = path.mid(1);
    else
        path.prepend(folder);
    QStringList segments;
    for (const QString &segment : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (segment == QLatin1String("."))
            continue;
        if (segment == QLatin1String("..")) {
            // A ".." at the root has nothing to remove and is dropped, so a target cannot climb
            // above the package root.
            if (!segments.isEmpty())
                segments.removeLast();
            continue;
        }
        segments.append(segment);
    }
    return segments.join(QLatin1Char('/'));
}

// Text of a rich or plain string (<si> or <is>): its <t> children and the <t>
// of its runs; phonetic runs (<rPh>) are not part of the text. Reads to the
// end of the current element.
QString readStringItem(QXmlStreamReader &xml)
{
    QString text;
    // readNextStartElement() returns false at the end tag of the enclosing element, so each child
    // has to be consumed whole, by reading its text or skipping it. Otherwise the loop would stop
    // at a child's end tag and lose the rest of the string.
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("t")) {
            text += xml.readElementText(QXmlStreamReader::SkipChildElements);
        } else if (xml.name() == QLatin1String("r")) {
            // One run: its text is joined to the previous runs with nothing between them, so runs
            // "ab" and "c" give "abc". Formatting properties beside the <t> are skipped.
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("t"))
                    text += xml.readElementText(QXmlStreamReader::SkipChildElements);
                else
                    xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    return text;
}

// "B12" -> row 12, column 2, within Excel's limits.
bool parseCellReference(const QStringRef &reference, int *row, int *column)
{
    // Letters are read as a base-26 number with digits 1 to 26, then decimal digits as the row.
    // Lower-case letters are accepted. The outputs are written only on success, so a refused
    // reference leaves the caller's row and column as they were.
    const int size = reference.size();
    int i = 0;
    qint64 col = 0;
    for (; i < size; ++i) {
        const QChar ch = reference.at(i).toUpper();
        if (ch < QLatin1Char('A') || ch > QLatin1Char('Z'))
            break;
        // For "AB" this gives 1 and then 1 * 26 + 2 = 28. Checking the limit after each letter
        // keeps a very long run of letters from overflowing the sum.
        col = col * 26 + (ch.unicode() - 'A' + 1);
        if (col > kMaxWorkbookColumns)
            return false;
    }
    if (i == 0)
        return false;
    qint64 r = 0;
    const int digitsStart = i;
    for (; i < size; ++i) {
        const QChar ch = reference.at(i);
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
        r = r * 10 + (ch.unicode() - '0');
        if (r > kMaxWorkbookRows)
            return false;
    }
    // Refuses a reference with letters only, such as "B", and row 0, since rows count from 1.
    if (i == digitsStart || r < 1)
        return false;
    *row = int(r);
    *column = int(col);
    return true;
}

// The reverse of parseCellReference(), used to name a cell in error messages.
QString cellName(int row, int column)
{
    QString letters;
    // The letters have no zero digit, hence the c - 1 in both places. Column 28 gives 'B' (27 % 26
    // = 1), then c = 27 / 26 = 1 gives 'A', so "AB". Column 26 gives 'Z' and stops, as 25 / 26 is
    // 0.
    for (int c = column; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar('A' + (c - 1) % 26));
    return letters + QString::number(row);
}

// One <sheet> of the workbook part, with its relationship id already resolved to the part that
// stores the cells.
struct SheetEntry
{
    QString name;
    QString part; // empty when the relationship does not resolve
};

// open() must succeed before the other methods are used: it opens the archive, lists the sheets
// and reads the shared strings. The cells themselves are read from the archive by each loadSheet()
// call and not kept here, so the archive stays open as long as the object lives.
class XlsxBackend : public WorkbookReaderBackend
{
public:
    ~XlsxBackend() override
    {
        // m_zip is null when the archive could not be opened. The archive was opened read-only, so
        // it is discarded rather than closed with a commit of changes.
        if (m_zip)
            zip_discard(m_zip);
    }

    bool open(const QString &path, QString *error);
    QStringList sheetNames() const override;
    bool loadSheet(int index, SheetCells *cells, QString *error) override;

private:
    bool readPart(const QString &name, QByteArray *data, QString *error) const;
    bool hasPart(const QString &name) const;
    bool readRelationships(const QString &part, QHash<QString, QPair<QString, QString>> *targets,
                           QString *error) const;
    bool readWorkbook(const QString &part, QString *error);
    bool readSharedStrings(const QString &part, QString *error);
    bool parseSheet(const QByteArray &data, const QString &part, SheetCells *cells,
                    QString *error) const;
    bool cellValue(const QStringRef &type, const QString &value, QString *text,
                   QString *error) const;

    // Owned by this object; set by open() and released in the destructor.
    zip_t *m_zip = nullptr;
    // In the order of the <sheet> elements; the index given to loadSheet() is a position in this
    // list, as in sheetNames().
    QVector<SheetEntry> m_sheets;
    // A cell of type "s" holds a position in this list, counted from 0, so the list must stay
    // complete and in file order.
    QStringList m_sharedStrings;
};

bool XlsxBackend::hasPart(const QString &name) const
{
    // Letter case is ignored here just as in readPart(), so a part found by this check is also
    // found when it is read.
    return zip_name_locate(m_zip, name.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
}

// Reads one part whole into *data. On failure *data is left empty and *error names the part, so
// callers can return false without adding anything.
bool XlsxBackend::readPart(const QString &name, QByteArray *data, QString *error) const
{
    data->clear();
    const zip_int64_t index = zip_name_locate(m_zip, name.toUtf8().constData(), ZIP_FL_NOCASE);
    if (index < 0) {
        *error = QStringLiteral("the part %1 is missing").arg(name);
        return false;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    // This refuses an oversized part before anything is inflated. When the size is unknown or the
    // lookup fails, reading goes on and the limit in the loop below decides.
    if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)
        && stat.size > zip_uint64_t(kMaxPartSize)) {
        *error = QStringLiteral("the part %1 is too large (%2 bytes)").arg(name).arg(stat.size);
        return false;
    }
    zip_file_t *file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file) {
        *error = QStringLiteral("the part %1 cannot be opened (%2)")
                         .arg(name, QString::fromUtf8(zip_strerror(m_zip)));
        return false;
    }
    // The declared size may lie; the cap holds on what is actually inflated.
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const zip_int64_t got = zip_fread(file, buffer, sizeof buffer);
        // The message belongs to the open file, so it has to be fetched before zip_fclose().
        if (got < 0) {
            *error = QStringLiteral("the part %1 is damaged (%2)")
                             .arg(name, QString::fromUtf8(zip_error_strerror(zip_file_get_error(file))));
            ok = false;
            break;
        }
        if (got == 0)
            break;
        // Tested before the append, so *data never grows beyond kMaxPartSize, not even by one
        // buffer.
        if (data->size() + got > kMaxPartSize) {
            *error = QStringLiteral("the part %1 is too large").arg(name);
            ok = false;
            break;
        }
        data->append(buffer, int(got));
    }
    zip_fclose(file);
    if (!ok)
        data->clear();
    return ok;
}

// Relationship id -> (type, resolved target part).
bool XlsxBackend::readRelationships(const QString &part,
                                    QHash<QString, QPair<QString, QString>> *targets,
                                    QString *error) const
{
    // The relationships of "xl/workbook.xml" are in "xl/_rels/workbook.xml.rels". An empty part
    // stands for the package itself and gives "_rels/.rels", which is how open() asks for the root
    // relationships.
    const QString relsPart = partFolder(part) + QStringLiteral("_rels/")
            + part.mid(part.lastIndexOf(QLatin1Char('/')) + 1) + QStringLiteral(".rels");
    QByteArray data;
    if (!readPart(relsPart, &data, error))
        return false;
    QXmlStreamReader xml(data);
    // atEnd() also becomes true on an XML error, so the loop ends on malformed input and the error
    // is looked at once, after it.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement
            || xml.name() != QLatin1String("Relationship"))
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        // An external target is not a part of the package, so resolving it against the folder
        // would give a meaningless part name. Without a TargetMode the relationship counts as
        // internal.
        if (plainAttribute(attributes, QLatin1String("TargetMode")) == QLatin1String("External"))
            continue;
        // If an Id occurs twice, the later relationship replaces the earlier one.
        targets->insert(plainAttribute(attributes, QLatin1String("Id")).toString(),
                        qMakePair(plainAttribute(attributes, QLatin1String("Type")).toString(),
                                  resolveTarget(partFolder(part),
                                                plainAttribute(attributes, QLatin1String("Target"))
                                                        .toString())));
    }
    if (xml.hasError()) {
        *error = xmlErrorText(xml, relsPart);
        return false;
    }
    return true;
}

// Finds the workbook part and hands it to readWorkbook(). It is meant to run once per object,
// since it sets m_zip and the lists are appended to.
bool XlsxBackend::open(const QString &path, QString *error)
{
    int code = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!m_zip) {
        *error = QStringLiteral("the zip archive is truncated or damaged (%1)").arg(zipErrorText(code));
        return false;
    }

    // The package's root relationships name the workbook part; writers that
    // leave them out put it at the usual place.
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    QHash<QString, QPair<QString, QString>> rootRels;
    if (hasPart(QStringLiteral("_rels/.rels"))) {
        if (!readRelationships(QString(), &rootRels, error))
            return false;
        for (const auto &rel : qAsConst(rootRels)) {
            // Only the end of the type is compared, because the transitional and strict forms of
            // the format use different namespace URIs before it.
            if (rel.first.endsWith(QLatin1String("/officeDocument"))) {
                workbookPart = rel.second;
                break;
            }
        }
    }
    if (!hasPart(workbookPart)) {
        *error = QStringLiteral("the file is a zip archive but not an .xlsx workbook");
        return false;
    }
    return readWorkbook(workbookPart, error);
}

bool XlsxBackend::readWorkbook(const QString &part, QString *error)
{
    QByteArray data;
    if (!readPart(part, &data, error))
        return false;

    // Collected locally first: the ids can be turned into part names only after the relationships
    // have been read, further down.
    QVector<QPair<QString, QString>> sheets; // name, relationship id
    bool isWorkbook = false;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("workbook")) {
            isWorkbook = true;
        } else if (isWorkbook && xml.name() == QLatin1String("sheet")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            sheets.append(qMakePair(plainAttribute(attributes, QLatin1String("name")).toString(),
                                    relationshipId(attributes)));
        }
    }
    // Checked before isWorkbook, so a part cut off before its root element is reported as
    // malformed XML rather than as some other kind of zip archive.
    if (xml.hasError()) {
        *error = xmlErrorText(xml, part);
        return false;
    }
    if (!isWorkbook) {
        *error = QStringLiteral("the file is a zip archive but not an .xlsx workbook");
        return false;
    }

    QHash<QString, QPair<QString, QString>> rels;
    // Unlike the root relationships in open(), these are required: without them no sheet could be
    // traced to its part, so a missing .rels part fails the open.
    if (!readRelationships(part, &rels, error))
        return false;
    for (const auto &sheet : qAsConst(sheets)) {
        // An unknown id yields a default pair with an empty part. The sheet is still listed, and
        // only loadSheet() on it fails, so one bad entry does not block the other sheets.
        const auto rel = rels.value(sheet.second);
        m_sheets.append(SheetEntry{sheet.first, rel.second});
    }
    for (const auto &rel : qAsConst(rels)) {
        if (rel.first.endsWith(QLatin1String("/sharedStrings")))
            return readSharedStrings(rel.second, error);
    }
    // A workbook without a shared string relationship is accepted with an empty table; a cell of
    // type "s" is then refused in cellValue().
    return true;
}

bool XlsxBackend::readSharedStrings(const QString &part, QString *error)
{
    QByteArray data;
    if (!readPart(part, &data, error))
        return false;
    // The declared count is not trusted for any allocation: the table grows
    // with the items actually present.
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si")) {
            // The list grows by one item at a time, so testing for equality before the append is
            // enough to hold the limit.
            if (m_sharedStrings.size() == kMaxSharedStrings) {
                *error = QStringLiteral("it holds more than %1 shared strings").arg(kMaxSharedStrings);
                return false;
            }
            // Empty items are appended too; leaving one out would shift the index of every later
            // string. readStringItem() stops at the </si>, from where the loop goes on to the next
            // item.
            m_sharedStrings.append(readStringItem(xml));
        }
    }
    if (xml.hasError()) {
        *error = xmlErrorText(xml, part);
        return false;
    }
    return true;
}

QStringList XlsxBackend::sheetNames() const
{
    QStringList names;
    for (const SheetEntry &sheet : m_sheets)
        names.append(sheet.name);
    return names;
}

bool XlsxBackend::loadSheet(int index, SheetCells *cells, QString *error)
{
    const SheetEntry &sheet = m_sheets.at(index);
    // readWorkbook() left the part empty because the relationship was not found; reported here,
    // when the sheet is asked for.
    if (sheet.part.isEmpty()) {
        *error = QStringLiteral("the workbook does not say where the sheet is stored");
        return false;
    }
    QByteArray data;
    if (!readPart(sheet.part, &data, error))
        return false;
    return parseSheet(data, sheet.part, cells, error);
}

// The text a cell's value gives, by the cell's type attribute.
bool XlsxBackend::cellValue(const QStringRef &type, const QString &value, QString *text,
                            QString *error) const
{
    // The value is an index, not text: "3" stands for the fourth shared string. An empty or
    // non-numeric value is refused, as is an index past the end of the table.
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int index = value.trimmed().toInt(&ok);
        if (!ok || index < 0 || index >= m_sharedStrings.size()) {
            *error = QStringLiteral("a cell refers to shared string \"%1\", but the workbook "
                                    "has %2")
                             .arg(value.left(20))
                             .arg(m_sharedStrings.size());
            return false;
        }
        *text = m_sharedStrings.at(index);
    } else if (type == QLatin1String("b")) {
        const QString v = value.trimmed();
        if (v == QLatin1String("1") || v == QLatin1String("true"))
            *text = QStringLiteral("true");
        else if (v == QLatin1String("0") || v == QLatin1String("false"))
            *text = QStringLiteral("false");
        else {
            *error = QStringLiteral("a boolean cell holds \"%1\"").arg(value.left(20));
            return false;
        }
    } else if (type.isEmpty() || type == QLatin1String("n")) {
        const QString v = value.trimmed();
        // A number cell without a value, for instance one that carries only formatting, gives
        // empty text and is not an error. This also covers a cell with no type attribute, as
        // numbers are the default.
        if (v.isEmpty()) {
            text->clear();
            return true;
        }
        bool ok = false;
        const double number = v.toDouble(&ok);
        if (!ok) {
            *error = QStringLiteral("a number cell holds \"%1\"").arg(value.left(20));
            return false;
        }
        *text = workbookNumberText(number);
    } else {
        // "str" (formula text), "e" (error such as #N/A), "d" (ISO date) and
        // "inlineStr" with a <v>: the text as stored.
        *text = value;
    }
    return true;
}

// Cells are added to *cells without emptying it first. Any failure, in the XML or in a value,
// rejects the whole sheet: *cells is emptied and *error says why.
bool XlsxBackend::parseSheet(const QByteArray &data, const QString &part, SheetCells *cells,
                             QString *error) const
{
    QXmlStreamReader xml(data);
    QString cellError;
    // Raising the error on the reader gives bad values and bad XML one common exit: each loop
    // tests hasError(), so a break from the innermost one unwinds them all. The guard keeps the
    // first error, which is the cause, from being replaced by a later one.
    auto refuse = [&](const QString &text) {
        if (!xml.hasError())
            xml.raiseError(text);
    };

    while (!xml.atEnd() && !xml.hasError()) {
        if (xml.readNext() != QXmlStreamReader::StartElement
            || xml.name() != QLatin1String("sheetData"))
            continue;
        int row = 0;
        while (!xml.hasError() && xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("row")) {
                xml.skipCurrentElement();
                continue;
            }
            const QXmlStreamAttributes rowAttributes = xml.attributes();
            const QStringRef rowAttribute = plainAttribute(rowAttributes, QLatin1String("r"));
            if (rowAttribute.isNull()) {
                // A row without a number follows the previous one: after row 5 it is row 6, and
                // the first one is row 1.
                ++row;
            } else {
                bool ok = false;
                row = rowAttribute.toInt(&ok);
                if (!ok || row < 1 || row > kMaxWorkbookRows) {
                    refuse(QStringLiteral("bad row number \"%1\"").arg(rowAttribute.left(20)));
                    break;
                }
            }
            // Catches the counted case above; a number given in the file has already been checked.
            if (row > kMaxWorkbookRows) {
                refuse(QStringLiteral("too many rows"));
                break;
            }
            int column = 0;
            while (!xml.hasError() && xml.readNextStartElement()) {
                if (xml.name() != QLatin1String("c")) {
                    xml.skipCurrentElement();
                    continue;
                }
                const QXmlStreamAttributes attributes = xml.attributes();
                const QStringRef reference = plainAttribute(attributes, QLatin1String("r"));
                // The cell's own reference takes precedence over the row element: "B7" inside row
                // 3 is stored in row 7. It also sets the column, so a following cell without a
                // reference goes to column C, but in row 3.
                int cellRow = row;
                if (reference.isNull()) {
                    // Without a reference a cell follows the previous one.
                    if (++column > kMaxWorkbookColumns) {
                        refuse(QStringLiteral("too many columns in row %1").arg(row));
                        break;
                    }
                } else if (!parseCellReference(reference, &cellRow, &column)) {
                    refuse(QStringLiteral("bad cell reference \"%1\"").arg(reference.left(20)));
                    break;
                }
                const QString type = plainAttribute(attributes, QLatin1String("t")).toString();
                QString value;
                bool inlineText = false;
                // Reads all children up to the </c>, which the loop over the row's cells relies on
                // to find the next cell.
                while (xml.readNextStartElement()) {
                    if (xml.name() == QLatin1String("v")) {
                        value = xml.readElementText(QXmlStreamReader::SkipChildElements);
                    } else if (xml.name() == QLatin1String("is")) {
                        value = readStringItem(xml);
                        inlineText = true;
                    } else {
                        xml.skipCurrentElement(); // formula, extensions
                    }
                }
                // The value may be cut short when the XML broke inside the cell, so it is not
                // interpreted.
                if (xml.hasError())
                    break;
                QString text;
                // Inline text is taken literally, so "007" keeps its zeros. Anything else,
                // including an <is> under another type, is interpreted by cellValue().
                if (inlineText && type == QLatin1String("inlineStr")) {
                    text = value;
                } else if (!cellValue(QStringRef(&type), value, &text, &cellError)) {
                    refuse(QStringLiteral("cell %1: %2").arg(cellName(cellRow, column), cellError));
                    break;
                }
                // Empty text does not trip the limit, so a sheet with many cells that are merely
                // formatted is not refused for them.
                if (cells->cells.size() >= kMaxSheetCells && !text.isEmpty()) {
                    refuse(QStringLiteral("more than %1 cells").arg(kMaxSheetCells));
                    break;
                }
                cells->set(cellRow, column, text);
            }
        }
    }
    if (xml.hasError()) {
        *error = xmlErrorText(xml, part);
        // The rows before the error have already been stored; dropping them keeps a caller from
        // taking part of a sheet for the whole.
        cells->cells.clear();
        return false;
    }
    return true;
}

} // namespace

// Returns null with *error set on any failure; the half-opened backend is destroyed on the way
// out, which also releases the archive.
std::unique_ptr<WorkbookReaderBackend> openXlsxWorkbook(const QString &path, QString *error)
{
    auto backend = std::make_unique<XlsxBackend>();
    if (!backend->open(path, error))
        return nullptr;
    return backend;
}
