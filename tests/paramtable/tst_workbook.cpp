// The workbook module against independent writers and readers: workbooks
// written by openpyxl and xlwt are read back cell by cell, workbooks written
// here are read back by openpyxl, and damaged files give an error text.

#include "table/workbook.h"
#include "table/workbookbackend.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Makes the fixtures into a folder, or dumps what openpyxl reads from a file.
const char kFixtureScript[] = SERVO_SOURCE_DIR "/tests/paramtable/workbook_fixtures.py";

} // namespace

// Runs WorkbookReader and WorkbookWriter over files in one temporary folder, which initTestCase
// fills through a Python script before the other slots run. Read tests open a fixture and compare
// cells, extents or error text. The write test saves a workbook, has the same script dump it as
// JSON and compares that with what was asked for. The child tests hang a probe function into the
// .xls reader, open a good file and judge by the result whether the probe got through. Tests that
// count or replace files use temporary folders of their own.
class tst_Workbook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void readsLikeTheSpreadsheetLibrary_data();
    void readsLikeTheSpreadsheetLibrary();
    void xlsxStructure();
    void writtenWorkbookReadsBackInOpenpyxl();
    void failedSaveKeepsTheExistingFile();
    void damagedFilesGiveAnError_data();
    void damagedFilesGiveAnError();
    void inputsThatCrashedTheReaderGiveAnError();
    void saveOntoALinkUpdatesTheLinkedFile();
    void failedWriteGivesTheSystemsReason();
    void xlsReaderChildIsConfined_data();
    void xlsReaderChildIsConfined();

private:
    // Only joins the name to the folder's path and does not look whether the file exists, so it
    // also serves for the output path of written.xls.
    QString fixture(const QString &name) const { return m_dir.filePath(name); }
    QByteArray runScript(const QStringList &arguments);

    // Lives as long as the test object and deletes the folder with everything in it when
    // destroyed.
    QTemporaryDir m_dir;
};

// Returns the script's standard output, or an empty array on any failure. A run that prints
// nothing looks the same, so callers check something else: initTestCase a file, the write test the
// parsed JSON.
QByteArray tst_Workbook::runScript(const QStringList &arguments)
{
    QProcess python;
    // Python's error output goes straight to the test's own, so a traceback is visible and cannot
    // mix with the JSON on standard output.
    python.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    python.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QString::fromUtf8(kFixtureScript)} + arguments);
    // The wait is also false when python3 could not be started or ran past four minutes. The exit
    // code means something only after a normal exit, so the status is tested before it.
    if (!python.waitForFinished(240000) || python.exitStatus() != QProcess::NormalExit
        || python.exitCode() != 0)
        return QByteArray();
    return python.readAllStandardOutput();
}

void tst_Workbook::initTestCase()
{
    QVERIFY(m_dir.isValid());
    runScript({m_dir.path()});
    // The script's result is not looked at above; this one file stands for the whole run. A
    // failure here makes Qt Test skip the remaining test functions.
    QVERIFY2(QFile::exists(fixture(QStringLiteral("second-broken.xlsx"))),
             "the fixture script failed (needs /usr/bin/python3 with openpyxl and xlwt)");
}

void tst_Workbook::readsLikeTheSpreadsheetLibrary_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("openpyxl .xlsx") << QStringLiteral("openpyxl.xlsx");
    QTest::newRow("xlwt .xls") << QStringLiteral("xlwt.xls");
    // In this row and the next the name and the content disagree, so they pass only if the reader
    // goes by the content.
    QTest::newRow("zip named .xls") << QStringLiteral("zip-named.xls");
    QTest::newRow("BIFF named .xlsx") << QStringLiteral("ole-named.xlsx");
}

void tst_Workbook::readsLikeTheSpreadsheetLibrary()
{
    QFETCH(QString, file);
    WorkbookReader reader;
    QVERIFY2(reader.open(fixture(file)), qPrintable(reader.errorString()));
    QCOMPARE(reader.sheetNames(), (QStringList{QStringLiteral("参数"), QStringLiteral("Second")}));
    // No sheet was selected yet: opening a workbook makes its first sheet the current one.
    QCOMPARE(reader.currentSheetIndex(), 0);

    // FreeXL reports a BIFF boolean as the integer it is stored as.
    const bool biff = reader.cellText(2, 5) == QLatin1String("1");
    // Rows and columns count from 1, so {2, 5} is E2. That cell's own text decides the pair of
    // booleans: "1" there requires "0" in F2, and any other text must be "true" with "false"
    // beside it.
    const QList<QPair<QPair<int, int>, QString>> expected{
            {{1, 1}, QStringLiteral("Address")},
            {{1, 2}, QStringLiteral("Name")},
            {{1, 3}, QString()}, // empty cell inside the row
            {{1, 4}, QStringLiteral("Decimal place")},
            {{2, 1}, QStringLiteral("100A")},
            {{2, 2}, QStringLiteral("速度")},
            {{2, 3}, QStringLiteral("1")},
            {{2, 4}, QStringLiteral("0.5")},
            {{2, 5}, biff ? QStringLiteral("1") : QStringLiteral("true")},
            {{2, 6}, biff ? QStringLiteral("0") : QStringLiteral("false")},
            {{2, 7}, QStringLiteral("-12")},
            {{2, 8}, QStringLiteral("3.0517578125e-05")},
            {{2, 9}, QStringLiteral("1e+20")},
            {{2, 10}, QStringLiteral("123456789012")},
            {{3, 1}, QString()}, // empty rows before the last one
            {{5, 3}, QStringLiteral("end")},
            {{5, 4}, QString()},
            {{0, 1}, QString()}, // outside the sheet
            {{1, 0}, QString()},
            {{6, 1}, QString()},
            {{1, 11}, QString()},
    };
    for (const auto &cell : expected)
        QCOMPARE(reader.cellText(cell.first.first, cell.first.second), cell.second);
    // The extent reaches over gaps: rows 3 and 4 are empty but row 5 has "end". The last column is
    // the widest row's, here row 2 with ten cells, although row 5 stops at column 3.
    QCOMPARE(reader.lastRow(), 5);
    QCOMPARE(reader.lastColumn(), 10);

    QVERIFY(reader.selectSheet(QStringLiteral("Second")));
    QCOMPARE(reader.currentSheetIndex(), 1);
    QCOMPARE(reader.cellText(1, 1), QStringLiteral("x"));
    QCOMPARE(reader.cellText(2, 2), QStringLiteral("2"));
    // On the first sheet this position held the boolean, so an empty text shows that selecting a
    // sheet replaces the cells of the one before.
    QCOMPARE(reader.cellText(2, 5), QString());
    QCOMPARE(reader.lastRow(), 2);
    QCOMPARE(reader.lastColumn(), 2);

    // A failed selection leaves no sheet current: the index is -1 and cells read as empty. The
    // workbook itself stays open, so sheet 0 can be selected again below.
    QVERIFY(!reader.selectSheet(QStringLiteral("Third")));
    QVERIFY(reader.errorString().contains(QStringLiteral("Third")));
    QCOMPARE(reader.currentSheetIndex(), -1);
    QCOMPARE(reader.cellText(1, 1), QString());
    QVERIFY(reader.selectSheet(0));
    QCOMPARE(reader.cellText(1, 1), QStringLiteral("Address"));
}

void tst_Workbook::xlsxStructure()
{
    WorkbookReader reader;
    QVERIFY2(reader.open(fixture(QStringLiteral("handmade.xlsx"))), qPrintable(reader.errorString()));
    // Workbook order, not the order of the parts in the package.
    QCOMPARE(reader.sheetNames(), (QStringList{QStringLiteral("Later"), QStringLiteral("Early")}));
    QCOMPARE(reader.cellText(1, 1), QStringLiteral("plain"));
    QCOMPARE(reader.cellText(1, 2), QStringLiteral("rich text ")); // runs joined, phonetics left out
    QCOMPARE(reader.cellText(2, 1), QStringLiteral("inline")); // no reference: follows on
    QCOMPARE(reader.cellText(2, 2), QStringLiteral("7"));
    QCOMPARE(reader.cellText(2, 3), QStringLiteral("2")); // a formula's cached value
    QCOMPARE(reader.cellText(2, 4), QStringLiteral("ab"));
    QCOMPARE(reader.cellText(2, 5), QStringLiteral("#DIV/0!"));
    QCOMPARE(reader.cellText(2, 6), QStringLiteral("true"));
    QCOMPARE(reader.cellText(2, 7), QString()); // a styled cell with no value
    QCOMPARE(reader.cellText(3, 2), QString()); // an empty shared string
    // Cells without text do not widen the extent: G2 and B3 are in the file, yet the sheet ends at
    // F2.
    QCOMPARE(reader.lastRow(), 2);
    QCOMPARE(reader.lastColumn(), 6);

    QVERIFY(reader.selectSheet(QStringLiteral("Early")));
    QCOMPARE(reader.cellText(1, 1), QStringLiteral("early"));
    // Row 1048576 is 2^20 and column 16384 is 2^14, or XFD. A full grid up to that corner would
    // have about 17 billion cells, so storage has to follow the cells present.
    QCOMPARE(reader.cellText(1048576, 16384), QStringLiteral("9")); // the last cell of a sheet
    QCOMPARE(reader.lastRow(), 1048576);
    QCOMPARE(reader.lastColumn(), 16384);
}

void tst_Workbook::writtenWorkbookReadsBackInOpenpyxl()
{
    // The formats of the saved parameter table.
    CellFormat header;
    header.fontSize = 15;
    header.fontColor = Qt::white;
    header.bold = true;
    header.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    // No fillColor goes with this, and the file then carries a solid pattern without a colour,
    // which openpyxl reports as 00000000.
    header.solidFill = true;
    header.rightBorder = true;
    header.bottomBorder = true;
    // Qt::gray is #A0A0A4, hence the FFA0A0A4 expected for the borders, with the opaque alpha in
    // front.
    header.borderColor = Qt::gray;
    CellFormat cell;
    cell.alignment = Qt::AlignCenter;
    cell.solidFill = true;
    // 255, 224, 153 is FF E0 99 in hex, read back as FFFFE099.
    cell.fillColor = QColor(255, 224, 153);
    cell.rightBorder = true;
    cell.bottomBorder = true;
    cell.borderColor = Qt::gray;

    // A new writer already has a sheet to write to: it is saved as "Sheet1" without any addSheet
    // call.
    WorkbookWriter writer;
    QVERIFY(writer.setRowHeight(1, 26));
    QVERIFY(writer.write(1, 1, QStringLiteral("Address"), header));
    QVERIFY(writer.write(1, 2, QStringLiteral("Name"), header));
    QVERIFY(writer.setRowHeight(2, 20));
    QVERIFY(writer.write(2, 1, QStringLiteral("100A"), cell));
    QVERIFY(writer.write(2, 2, QStringLiteral("读写"), cell));
    QVERIFY(writer.write(2, 3, QStringLiteral("=1+1"), cell)); // stays text
    QVERIFY(writer.write(2, 4, QStringLiteral("1"))); // a number as text stays text
    QVERIFY(writer.writeNumber(3, 1, 0.5));
    // A format counts as it is at the moment of the write, so changing it now must not touch
    // earlier cells: A2 to C2 are still expected with FFFFE099.
    cell.fillColor = QColor(); // colour class unknown: solid, no colour
    QVERIFY(writer.write(3, 2, QStringLiteral("x"), cell));
    QVERIFY(writer.setColumnWidth(1, 16));
    QVERIFY(writer.setColumnWidth(2, 40));
    QVERIFY(writer.setColumnWidth(3, 1));
    // Returns the new sheet's index, the first sheet being 0, and makes it current: the next write
    // to (1, 1) lands there and leaves "Address" on Sheet1 alone.
    QCOMPARE(writer.addSheet(QStringLiteral("历史")), 1);
    QVERIFY(writer.write(1, 1, QStringLiteral("number")));
    QCOMPARE(writer.addSheet(QStringLiteral("历史")), -1); // already used
    // A slash is not allowed in an Excel sheet name. Unlike a refused cell, a refused sheet name
    // does not spoil the workbook: the save below must still succeed.
    QCOMPARE(writer.addSheet(QStringLiteral("a/b")), -1);
    // Saved as .xlsx whatever the name says.
    const QString path = fixture(QStringLiteral("written.xls"));
    QVERIFY2(writer.saveAs(path), qPrintable(writer.errorString()));

    // If the script fails it returns nothing, which parses to an empty object and is caught by the
    // next check.
    const QJsonObject dump = QJsonDocument::fromJson(runScript({QStringLiteral("dump"), path})).object();
    QVERIFY2(!dump.isEmpty(), "openpyxl could not read the written workbook");
    QCOMPARE(dump.value(QStringLiteral("sheets")).toArray(),
             (QJsonArray{QStringLiteral("Sheet1"), QStringLiteral("历史")}));
    QHash<QString, QJsonObject> cells;
    for (const QJsonValue &value : dump.value(QStringLiteral("cells")).toArray())
        cells.insert(value[QStringLiteral("ref")].toString(), value.toObject());
    // A1, B1, A2 to D2, A3 and B3 make eight. The text written on the second sheet is not among
    // them, as A1 must still hold "Address".
    QCOMPARE(cells.size(), 8);

    // Prints the mismatch and returns a bool because a QVERIFY inside the lambda would leave only
    // the lambda; the caller's QVERIFY ends the test. An unknown cell or key gives an undefined
    // value, which equals none of the expected ones.
    const auto check = [&](const QString &ref, const char *key, const QJsonValue &expected) {
        const QJsonValue actual = cells.value(ref).value(QLatin1String(key));
        if (actual != expected)
            qWarning() << ref << key << actual << "expected" << expected;
        return actual == expected;
    };
    for (const QString &ref : {QStringLiteral("A1"), QStringLiteral("B1")}) {
        QVERIFY(check(ref, "size", 15));
        QVERIFY(check(ref, "bold", true));
        QVERIFY(check(ref, "color", QStringLiteral("FFFFFFFF")));
        QVERIFY(check(ref, "horizontal", QStringLiteral("center")));
        QVERIFY(check(ref, "vertical", QStringLiteral("center")));
        QVERIFY(check(ref, "pattern", QStringLiteral("solid")));
        QVERIFY(check(ref, "fill", QStringLiteral("00000000"))); // no colour set
        QVERIFY(check(ref, "right", QStringLiteral("thin")));
        QVERIFY(check(ref, "rightColor", QStringLiteral("FFA0A0A4")));
        QVERIFY(check(ref, "bottom", QStringLiteral("thin")));
        QVERIFY(check(ref, "bottomColor", QStringLiteral("FFA0A0A4")));
    }
    QVERIFY(check(QStringLiteral("A1"), "value", QStringLiteral("Address")));
    for (const QString &ref : {QStringLiteral("A2"), QStringLiteral("B2"), QStringLiteral("C2")}) {
        // This format sets no font size, so 11 is what a cell gets by default.
        QVERIFY(check(ref, "size", 11));
        QVERIFY(check(ref, "bold", false));
        QVERIFY(check(ref, "horizontal", QStringLiteral("center")));
        QVERIFY(check(ref, "vertical", QStringLiteral("center")));
        QVERIFY(check(ref, "pattern", QStringLiteral("solid")));
        QVERIFY(check(ref, "fill", QStringLiteral("FFFFE099")));
        QVERIFY(check(ref, "right", QStringLiteral("thin")));
        QVERIFY(check(ref, "bottomColor", QStringLiteral("FFA0A0A4")));
    }
    QVERIFY(check(QStringLiteral("B2"), "value", QStringLiteral("读写")));
    QVERIFY(check(QStringLiteral("C2"), "value", QStringLiteral("=1+1")));
    QVERIFY(check(QStringLiteral("C2"), "type", QStringLiteral("str")));
    QVERIFY(check(QStringLiteral("D2"), "value", QStringLiteral("1")));
    QVERIFY(check(QStringLiteral("D2"), "type", QStringLiteral("str")));
    // A default QJsonValue is null, not undefined, so the dump must name the key with a null
    // value. Leaving the key out would fail.
    QVERIFY(check(QStringLiteral("D2"), "pattern", QJsonValue()));
    QVERIFY(check(QStringLiteral("D2"), "right", QJsonValue()));
    QVERIFY(check(QStringLiteral("A3"), "value", 0.5));
    QVERIFY(check(QStringLiteral("B3"), "pattern", QStringLiteral("solid")));
    QVERIFY(check(QStringLiteral("B3"), "fill", QStringLiteral("00000000")));

    const QJsonObject rows = dump.value(QStringLiteral("rows")).toObject();
    QCOMPARE(rows.value(QStringLiteral("1")).toDouble(), 26.0);
    QCOMPARE(rows.value(QStringLiteral("2")).toDouble(), 20.0);
    // Row 3 has cells but was given no height, so none may be stored for it.
    QVERIFY(!rows.contains(QStringLiteral("3")));
    const QJsonObject columns = dump.value(QStringLiteral("columns")).toObject();
    QCOMPARE(columns.size(), 3);
    QCOMPARE(columns.value(QStringLiteral("A")).toDouble(), 16.0);
    QCOMPARE(columns.value(QStringLiteral("B")).toDouble(), 40.0);
    QCOMPARE(columns.value(QStringLiteral("C")).toDouble(), 1.0);

    // And our own reader sees the same texts (through libxlsxwriter's shared
    // strings).
    WorkbookReader reader;
    QVERIFY2(reader.open(path), qPrintable(reader.errorString()));
    QCOMPARE(reader.cellText(1, 1), QStringLiteral("Address"));
    QCOMPARE(reader.cellText(2, 2), QStringLiteral("读写"));
    QCOMPARE(reader.cellText(2, 3), QStringLiteral("=1+1"));
    QCOMPARE(reader.cellText(3, 1), QStringLiteral("0.5"));
    QCOMPARE(reader.lastRow(), 3);
    // Column 4 comes from D2 alone, as the other rows end earlier.
    QCOMPARE(reader.lastColumn(), 4);
}

void tst_Workbook::failedSaveKeepsTheExistingFile()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("table.xlsx"));
    {
        // The block closes the file, so the old content is on disk before the first comparison.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old content");
    }
    const auto readAll = [](const QString &name) {
        QFile file(name);
        // A file that cannot be opened gives an empty array, which differs from "old content", so
        // a vanished file fails the comparison too.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    WorkbookWriter refused;
    QVERIFY(refused.write(1, 1, QStringLiteral("kept")));
    // Each refusal is just past a limit: rows start at 1, the last column is 16384, and an Excel
    // cell holds at most 32767 characters.
    QVERIFY(!refused.write(0, 1, QStringLiteral("row 0")));
    QVERIFY(!refused.write(1, 16385, QStringLiteral("too far")));
    QVERIFY(!refused.write(1, 1, QString(32768, QLatin1Char('x'))));
    // A refused write sticks to the writer: saving fails although "kept" was accepted, so no
    // workbook with cells missing replaces the old one. The error kept is the first, (0, 1), not
    // the later ones.
    QVERIFY(!refused.saveAs(path));
    QVERIFY2(refused.errorString().contains(QStringLiteral("(0, 1)")),
             qPrintable(refused.errorString()));
    QCOMPARE(readAll(path), QByteArray("old content"));

    WorkbookWriter nowhere;
    nowhere.write(1, 1, QStringLiteral("x"));
    // The folder "missing" was never made, and the second try names a folder instead of a file.
    // Both must fail on the same writer.
    QVERIFY(!nowhere.saveAs(folder.filePath(QStringLiteral("missing/table.xlsx"))));
    QVERIFY(!nowhere.errorString().isEmpty());
    QVERIFY(!nowhere.saveAs(folder.path()));

    WorkbookWriter good;
    good.write(1, 1, QStringLiteral("new"));
    QVERIFY2(good.saveAs(path), qPrintable(good.errorString()));
    WorkbookReader reader;
    QVERIFY(reader.open(path));
    QCOMPARE(reader.cellText(1, 1), QStringLiteral("new"));
    // No temporary file left beside it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("table.xlsx")});
}

void tst_Workbook::damagedFilesGiveAnError_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("sheet"); // sheet selected after a successful open
    QTest::addColumn<QString>("error"); // part of the error text; empty: reads fine

    // The file name is also the row's tag, so a failure names its file and one case can be run
    // alone by that tag.
    const auto row = [](const char *file, const char *error, int sheet = 0) {
        QTest::newRow(file) << QString::fromLatin1(file) << sheet << QString::fromLatin1(error);
    };
    row("missing.xlsx", "does not exist");
    row("empty.xlsx", "empty");
    row("text.xlsx", "not an .xlsx or .xls workbook");
    row("half.xlsx", "truncated or damaged");
    row("no-end-record.xlsx", "truncated or damaged");
    row("crc.xlsx", "damaged");
    row("inflate.xlsx", "damaged");
    row("plain.zip", "not an .xlsx workbook");
    row("document.docx", "not an .xlsx workbook");
    row("not-wellformed.xlsx", "not well-formed");
    row("cut-xml.xlsx", "not well-formed");
    row("bad-workbook-xml.xlsx", "not well-formed");
    row("no-sheets.xlsx", "no sheets");
    row("missing-part.xlsx", "missing");
    row("unresolved-id.xlsx", "where the sheet is stored");
    row("ref-row0.xlsx", "bad cell reference \"A0\"");
    // XFE is one column past the last: X, F, E count 24, 6, 5, and 24*676 + 6*26 + 5 = 16385. The
    // next row's 1048577 is one past the last row.
    row("ref-col.xlsx", "bad cell reference \"XFE1\"");
    row("ref-row.xlsx", "bad cell reference \"A1048577\"");
    row("ref-long.xlsx", "bad cell reference");
    row("ref-letters.xlsx", "bad cell reference");
    row("ref-digits-first.xlsx", "bad cell reference");
    row("ref-empty.xlsx", "bad cell reference");
    row("row-zero.xlsx", "bad row number");
    row("row-big.xlsx", "bad row number");
    row("row-text.xlsx", "bad row number");
    row("too-many-columns.xlsx", "too many columns");
    // The middle character is the letter O, not a zero.
    row("bad-number.xlsx", "cell A1: a number cell holds \"1O0\"");
    row("bad-boolean.xlsx", "boolean");
    row("huge-sst-count.xlsx", ""); // the declared count is not trusted, nor needed
    row("sst-index.xlsx", "shared string \"1000000000\", but the workbook has 1");
    row("sst-broken.xlsx", "not well-formed");
    row("entities.xlsx", "entity expansion limit");
    row("deep.xlsx", "");
    row("deep-unclosed.xlsx", "not well-formed");
    row("bomb.xlsx", "too large");
    // The damage is in the second sheet, so opening succeeds and the error comes only when that
    // sheet is selected.
    row("second-broken.xlsx", "sheet \"Bad\"", 1);
    row("ole-garbage.xls", ".xls");
    row("half.xls", ".xls");
}

// Three outcomes: an empty error text means the file must read, a sheet above 0 means opening
// works and selecting fails, and otherwise opening itself must fail.
void tst_Workbook::damagedFilesGiveAnError()
{
    QFETCH(QString, file);
    QFETCH(int, sheet);
    QFETCH(QString, error);

    WorkbookReader reader;
    const bool opened = reader.open(fixture(file));
    if (error.isEmpty()) {
        QVERIFY2(opened, qPrintable(reader.errorString()));
        QVERIFY(!reader.cellText(1, 1).isEmpty());
        return;
    }
    if (sheet > 0) {
        QVERIFY2(opened, qPrintable(reader.errorString()));
        QVERIFY(!reader.selectSheet(sheet));
    } else {
        QVERIFY(!opened);
        // A failed open leaves the reader closed with no sheet names, so callers cannot use half a
        // workbook.
        QVERIFY(!reader.isOpen());
        QVERIFY(reader.sheetNames().isEmpty());
    }
    QVERIFY2(reader.errorString().contains(error, Qt::CaseInsensitive),
             qPrintable(reader.errorString()));
    QVERIFY(reader.errorString().contains(file));
    // Holds for both kinds of failure. In the second-sheet case the first sheet was loaded before,
    // and none of its cells may remain visible.
    QCOMPARE(reader.cellText(1, 1), QString());
    QCOMPARE(reader.lastRow(), 0);
    qInfo().noquote() << reader.errorString();
}

// Files that once crashed a reader (kept by the fuzzing runs): the program
// survives them and refuses the file with a reason.
void tst_Workbook::inputsThatCrashedTheReaderGiveAnError()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    int seen = 0;
    for (const char *suffix : { "xls", "xlsx" }) {
        const QDir kept(QStringLiteral(SERVO_SOURCE_DIR "/fuzz/regressions/fuzz_") + suffix);
        for (const QFileInfo &input : kept.entryInfoList(QDir::Files)) {
            // Each input is copied under a name ending in the suffix being tested, and the kept
            // file itself stays untouched.
            const QString path = folder.filePath(input.fileName() + "." + suffix);
            QVERIFY(QFile::copy(input.filePath(), path));
            WorkbookReader reader;
            QVERIFY2(!reader.open(path), qPrintable(input.fileName()));
            QVERIFY2(reader.errorString().contains(QStringLiteral("damaged"))
                         || reader.errorString().contains(QStringLiteral("cannot be read")),
                     qPrintable(reader.errorString()));
            ++seen;
        }
    }
    // A missing or empty folder lists no files, and without this count the test would then pass
    // having read nothing.
    QVERIFY(seen > 0);
}

void tst_Workbook::saveOntoALinkUpdatesTheLinkedFile()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("real")));
    const QString real = folder.filePath(QStringLiteral("real/table.xlsx"));
    const QString link = folder.filePath(QStringLiteral("table.xlsx"));
    const QString dangling = folder.filePath(QStringLiteral("new.xlsx"));
    for (const QString &text : { QStringLiteral("old"), QStringLiteral("new") }) {
        WorkbookWriter writer;
        writer.write(1, 1, text);
        // The first round makes the real file and both links. The second saves "new" through the
        // links, one to an existing file and one to a target that does not exist yet.
        if (text == QLatin1String("old")) {
            QVERIFY(writer.saveAs(real));
            QVERIFY(QFile::link(real, link));
            QVERIFY(QFile::link(folder.filePath(QStringLiteral("real/created.xlsx")), dangling));
            continue;
        }
        QVERIFY2(writer.saveAs(link), qPrintable(writer.errorString()));
        QVERIFY2(writer.saveAs(dangling), qPrintable(writer.errorString()));
    }
    for (const QString &path : { link, dangling }) {
        // Saving by renaming a finished file over the given path would put a plain file in the
        // link's place; this check would catch it.
        QVERIFY(QFileInfo(path).isSymLink());
        WorkbookReader reader;
        // Opens the resolved target, so the text is known to be in the linked file.
        QVERIFY2(reader.open(QFileInfo(path).canonicalFilePath()), qPrintable(reader.errorString()));
        QCOMPARE(reader.cellText(1, 1), QStringLiteral("new"));
    }
    QCOMPARE(QFileInfo(link).canonicalFilePath(), QFileInfo(real).canonicalFilePath());
}

// A write the system refuses names the system's reason, not the zip
// library's "ZIP_ERRNO" (a full disk reads "the disk is full"; a file-size
// limit stands in for it here, as filling a disk is no test's business).
void tst_Workbook::failedWriteGivesTheSystemsReason()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    WorkbookWriter writer;
    // Three thousand different texts make a file well beyond the 4096 bytes allowed below, even
    // compressed.
    for (int r = 1; r <= 3000; ++r)
        writer.write(r, 1, QStringLiteral("row %1 with some text to fill the file").arg(r));

    struct rlimit before = {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // Lowers only the soft limit. The hard limit stays as it was, since an ordinary process could
    // not raise it again afterwards.
    const struct rlimit small = { 4096, before.rlim_max };
    ::signal(SIGXFSZ, SIG_IGN);
    // The limit holds for the whole process. With SIGXFSZ ignored, a write beyond it returns EFBIG
    // instead of ending the test program.
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is only stored here: a check that failed at this point would return with the
    // small limit and the ignored signal still in place.
    const bool saved = writer.saveAs(folder.filePath(QStringLiteral("big.xlsx")));
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::signal(SIGXFSZ, SIG_DFL);

    QVERIFY(!saved);
    QVERIFY2(writer.errorString().contains(QString::fromLocal8Bit(std::strerror(EFBIG))),
        qPrintable(writer.errorString()));
    QVERIFY(!writer.errorString().contains(QStringLiteral("ZIP")));
    // Neither a partial workbook nor a temporary file may remain.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

namespace {

// Probes run inside the .xls reader's child once it has the workbook open;
// each ends the child with status 42 when the thing it tries is possible,
// which the reader reports as a damaged file.
void tryOpenFile()
{
    // A plain file, a /proc entry and a folder are tried in turn. If all are refused the probe
    // returns and the child goes on reading the workbook.
    for (const char *path : { "/etc/passwd", "/proc/self/status", "." }) {
        const int fd = ::open(path, O_RDONLY);
        if (fd >= 0)
            _exit(42);
    }
}
void tryCloseAndOpen()
{
    // Giving the workbook's descriptor back to make room is refused too.
    if (::close(1) == 0 || ::dup(0) >= 0 || ::fcntl(0, F_DUPFD, 0) >= 0)
        _exit(42);
    tryOpenFile();
}
void tryCreateFile()
{
    // The same name is looked for at the end of xlsReaderChildIsConfined, so the two must be
    // changed together.
    const QByteArray path = QDir::tempPath().toLocal8Bit() + "/servo-sandbox-probe";
    if (::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600) >= 0
        || ::open(path.constData(), O_RDWR) >= 0)
        _exit(42);
}
void tryOtherWays()
{
    int pair[2];
    if (::socket(AF_INET, SOCK_STREAM, 0) >= 0 || ::pipe(pair) == 0
        || ::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) == 0)
        _exit(42);
    if (::fork() >= 0) // in either process
        _exit(42);
    // A successful execv does not return, so no _exit follows it: /bin/true would take the child's
    // place, the workbook would never be delivered and the test would fail at opening.
    char *const argv[] = { const_cast<char *>("/bin/true"), nullptr };
    ::execv("/bin/true", argv);
    // Signal 0 delivers nothing and only asks whether the parent could be signalled, so the test
    // process is not disturbed even if it is allowed.
    if (::kill(getppid(), 0) == 0)
        _exit(42);
    // Writing anywhere but the pipe to the parent.
    if (::write(1, "x", 1) >= 0 || ::write(2, "x", 1) >= 0)
        _exit(42);
}
void alwaysEnd()
{
    _exit(42);
}

} // namespace

// Lets QVariant carry the function pointer, which the test table's probe column and QFETCH need.
Q_DECLARE_METATYPE(XlsChildProbe)

// The child that parses an .xls file cannot reach anything but its pipe once
// it holds the workbook; the same probes outside it would succeed (the
// always-ending probe shows that a probe's verdict reaches the parent).
void tst_Workbook::xlsReaderChildIsConfined_data()
{
    QTest::addColumn<XlsChildProbe>("probe");
    QTest::addColumn<bool>("readable");
    // The cast gives the value exactly the column's type; Qt Test checks the type of each value
    // against its column.
    QTest::newRow("open another file") << XlsChildProbe(tryOpenFile) << true;
    QTest::newRow("close or copy a descriptor, then open") << XlsChildProbe(tryCloseAndOpen) << true;
    QTest::newRow("create or write a file") << XlsChildProbe(tryCreateFile) << true;
    QTest::newRow("socket, pipe, fork, exec, signal, other writes")
        << XlsChildProbe(tryOtherWays) << true;
    QTest::newRow("probe that always ends the child") << XlsChildProbe(alwaysEnd) << false;
}

void tst_Workbook::xlsReaderChildIsConfined()
{
    QFETCH(XlsChildProbe, probe);
    QFETCH(bool, readable);

    // The probe must be in place before open, as the child that runs it is started during that
    // call.
    setXlsChildProbe(probe);
    WorkbookReader reader;
    const bool opened = reader.open(fixture(QStringLiteral("xlwt.xls")));
    // Taken out before any check can return, or the next row or test would read its .xls file with
    // this probe still set.
    setXlsChildProbe(nullptr);
    // The control case: status 42 must turn into a failed open with "damaged" in its text. Without
    // it, a probe that never ran would look like a confined child.
    if (!readable) {
        QVERIFY(!opened);
        QVERIFY(reader.errorString().contains(QStringLiteral("damaged")));
        return;
    }
    QVERIFY2(opened, qPrintable(reader.errorString()));
    // The probes found nothing open to them, and the confined child must still deliver the
    // workbook: both sheets and the first cell.
    QCOMPARE(reader.sheetCount(), 2);
    QVERIFY(!reader.cellText(1, 1).isEmpty());
    // Looks from the parent, which is not confined, so a file the child managed to create would be
    // seen.
    QVERIFY(!QFile::exists(QDir::tempPath() + QStringLiteral("/servo-sandbox-probe")));
}

// Runs on a QCoreApplication, so no display is needed. The .moc file has to be included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_Workbook)
#include "tst_workbook.moc"
