/*
 * Checks how a workbook becomes a list of register writes, using files and function calls alone.
 * The tests take the steps one at a time: the conversion of a single row, the loading of a
 * workbook with its choice of worksheet and of rows, and the text that names the rows refused.
 * Workbooks with several sheets are made by a Python script that gets its cells as JSON; the
 * loader then reads the finished file from a temporary directory. The conversion and the refusal
 * text need no file and are called directly.
 */
#include "table/downloadlist.h"
#include "support/tablefixtures.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The download list without a drive: what a workbook row becomes, which rows
// are left out, and which workbooks give no list.
class TestDownloadList : public QObject
{
    Q_OBJECT
private slots:
    void planWrite_data();
    void planWrite();
    void lastWorksheetWinsAndRowsAreLeftOut_data();
    void lastWorksheetWinsAndRowsAreLeftOut();
    void unusableFilesGiveNoList();
    void rejectionNamesEveryRow();
};

namespace
{

using Sheet = QPair<QString, tablefixtures::Rows>;

// A workbook of several worksheets, written by openpyxl.
QString writeSheets(const QString &path, const QList<Sheet> &sheets)
{
    // The sheet openpyxl creates by itself is removed, so the order of the sheets is the order
    // given and the last one given is the last in the file. Empty texts write no cell, which makes
    // an empty row a real gap in the sheet while the rows after it keep their numbers.
    static const char script[] = R"(
import json, sys, openpyxl
spec = json.load(sys.stdin)
wb = openpyxl.Workbook()
wb.remove(wb.active)
for name, rows in spec["sheets"]:
    ws = wb.create_sheet(name)
    for r, row in enumerate(rows, start=1):
        for c, text in enumerate(row, start=1):
            if text != "":
                ws.cell(r, c).value = text
wb.save(spec["path"])
)";
    // Sheets go over as pairs of name and rows in an array; a JSON object would not keep their
    // order.
    QJsonArray list;
    for (const Sheet &sheet : sheets) {
        QJsonArray rows;
        for (const QStringList &row : sheet.second)
            rows.append(QJsonArray::fromStringList(row));
        list.append(QJsonArray { sheet.first, rows });
    }
    QProcess python;
    python.start("/usr/bin/python3", { "-c", QString::fromUtf8(script) });
    if (!python.waitForStarted())
        return "cannot start /usr/bin/python3";
    python.write(QJsonDocument(QJsonObject { { "path", path }, { "sheets", list } }).toJson());
    // The script reads its input to the end, so without this it would wait for more until the time
    // limit below.
    python.closeWriteChannel();
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return QString::fromUtf8(python.readAllStandardError());
    // An empty string means the file was written; callers compare with QString() and so get the
    // Python error printed on failure.
    return {};
}

// Only the address, value, type and radix mark matter to these tests; the other columns get fixed
// texts. By default a row is a decimal Uint16.
QStringList row(const QString &address, const QString &value, const QString &type = "Uint16",
    const QString &radix = "D")
{
    return tablefixtures::parameterRow(
        address, "p" + address, value, type, "读写", "1", "1", {}, radix);
}

// Keeps the order of the list, so one comparison covers both which rows were kept and their
// sequence.
QStringList addresses(const QVector<downloadlist::Row> &rows)
{
    QStringList out;
    for (const downloadlist::Row &r : rows)
        out << r.address;
    return out;
}

} // namespace

void TestDownloadList::planWrite_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("radix");
    QTest::addColumn<QString>("value");
    // 1 stands for the 16-bit types and 2 for the 32-bit ones. The next column holds the bits to
    // be written, not the number as shown in the table.
    QTest::addColumn<int>("kind"); // 0: refused
    QTest::addColumn<quint32>("written");

    // With no radix mark the value is read as hex; as a decimal, "FFFF" would be refused.
    QTest::newRow("Uint16 hex FFFF") << "1010"
                                     << "Uint16"
                                     << ""
                                     << "FFFF" << 1 << 0xFFFFu;
    // Lower-case digits are accepted in a value, though not in an address.
    QTest::newRow("Uint16 hex, mark H") << "1010"
                                        << "Uint16"
                                        << "H"
                                        << "00ab" << 1 << 0xABu;
    // Negative numbers are expected as two's complement in 16 bits, so -1 gives the same register
    // value as 65535 in a Uint16 row.
    QTest::newRow("Int16 -1 decimal") << "1010"
                                      << "Int16"
                                      << "D"
                                      << "-1" << 1 << 0xFFFFu;
    // The spaces around the number are dropped before it is converted.
    QTest::newRow("Uint16 decimal") << "1010"
                                    << "Uint16"
                                    << "D"
                                    << " 65535 " << 1 << 0xFFFFu;
    // A Q15 value is scaled by 2^15: 0.5 * 32768 = 16384 = 0x4000, and -0.5 gives -16384, which is
    // 0xC000 in 16 bits.
    QTest::newRow("Q15 0.5") << "1010"
                             << "Q15"
                             << "D"
                             << "0.5" << 1 << 0x4000u;
    QTest::newRow("Q15 -0.5") << "1010"
                              << "Q15"
                              << "D"
                              << "-0.5" << 1 << 0xC000u;
    QTest::newRow("Q0 hex") << "1010"
                            << "Q0"
                            << "H"
                            << "7FFF" << 1 << 0x7FFFu;
    QTest::newRow("Uint32 max decimal") << "1010"
                                        << "Uint32"
                                        << "D"
                                        << "4294967295" << 2 << 0xFFFFFFFFu;
    QTest::newRow("Uint32 hex") << "1010"
                                << "Uint32"
                                << "H"
                                << "80000001" << 2 << 0x80000001u;
    QTest::newRow("Int32 decimal") << "1010"
                                   << "Int32"
                                   << "D"
                                   << "-2" << 2 << 0xFFFFFFFEu;
    // As the table shows an Int32 row whose mark is not "D".
    QTest::newRow("Int32 hex") << "1010"
                               << "Int32"
                               << "H"
                               << "FFFFFFFE" << 2 << 0xFFFFFFFEu;
    QTest::newRow("Int32 hex, no mark") << "1010"
                                        << "Int32"
                                        << ""
                                        << "00010002" << 2 << 0x10002u;

    // From here on the rows are refused. Their last column is only a filler, since the test
    // returns before it looks at the written value.
    QTest::newRow("address with G") << "10G0"
                                    << "Uint16"
                                    << "D"
                                    << "1" << 0 << 0u;
    QTest::newRow("address lower case") << "100a"
                                        << "Uint16"
                                        << "D"
                                        << "1" << 0 << 0u;
    QTest::newRow("address of 3 digits") << "100"
                                         << "Uint16"
                                         << "D"
                                         << "1" << 0 << 0u;
    // The number would be a valid register, 0x1000; it is the count of digits that refuses it.
    QTest::newRow("address of 5 digits") << "01000"
                                         << "Uint16"
                                         << "D"
                                         << "1" << 0 << 0u;
    QTest::newRow("type lower case") << "1010"
                                     << "uint16"
                                     << "D"
                                     << "1" << 0 << 0u;
    QTest::newRow("type Q16") << "1010"
                              << "Q16"
                              << "D"
                              << "0" << 0 << 0u;
    QTest::newRow("type Float") << "1010"
                                << "Float"
                                << "D"
                                << "1" << 0 << 0u;
    QTest::newRow("empty type") << "1010"
                                << ""
                                << "D"
                                << "1" << 0 << 0u;
    QTest::newRow("Uint16 65536") << "1010"
                                  << "Uint16"
                                  << "D"
                                  << "65536" << 0 << 0u;
    QTest::newRow("Uint16 negative") << "1010"
                                     << "Uint16"
                                     << "D"
                                     << "-1" << 0 << 0u;
    // One above the Int16 maximum of 32767; written anyway, it would arrive in the drive as
    // -32768.
    QTest::newRow("Int16 32768") << "1010"
                                 << "Int16"
                                 << "D"
                                 << "32768" << 0 << 0u;
    QTest::newRow("hex of 17 bits") << "1010"
                                    << "Uint16"
                                    << "H"
                                    << "10000" << 0 << 0u;
    // Qt's own hex conversion accepts a 0x prefix, so this refusal depends on a check of the text
    // itself.
    QTest::newRow("hex with 0x") << "1010"
                                 << "Uint16"
                                 << "H"
                                 << "0x10" << 0 << 0u;
    // 1.0 would scale to 32768, one more than a signed 16-bit register holds, so the range ends
    // just below 1.
    QTest::newRow("Q15 1.0") << "1010"
                             << "Q15"
                             << "D"
                             << "1" << 0 << 0u;
    QTest::newRow("Uint32 2^32") << "1010"
                                 << "Uint32"
                                 << "D"
                                 << "4294967296" << 0 << 0u;
    // Nine digits, the value 2^32; cut to 32 bits it would become 0.
    QTest::newRow("Uint32 hex of 9 digits") << "1010"
                                            << "Uint32"
                                            << "H"
                                            << "100000000" << 0 << 0u;
    QTest::newRow("Int32 2^31") << "1010"
                                << "Int32"
                                << "D"
                                << "2147483648" << 0 << 0u;
    QTest::newRow("Int32 fraction") << "1010"
                                    << "Int32"
                                    << "D"
                                    << "1.5" << 0 << 0u;
    QTest::newRow("text value") << "1010"
                                << "Uint16"
                                << "D"
                                << "abc" << 0 << 0u;
    QTest::newRow("text value, hex row") << "1010"
                                         << "Uint16"
                                         << "H"
                                         << "xyz" << 0 << 0u;
    // An empty cell must not pass for a 0 and overwrite the register.
    QTest::newRow("empty value") << "1010"
                                 << "Uint16"
                                 << "D"
                                 << "" << 0 << 0u;
}

// A refused row must carry an error text, as that is what the user gets to see. For an accepted
// row the address is parsed again here as hex and compared with the planned register.
void TestDownloadList::planWrite()
{
    QFETCH(QString, address);
    QFETCH(QString, type);
    QFETCH(QString, radix);
    QFETCH(QString, value);
    QFETCH(int, kind);
    QFETCH(quint32, written);

    const downloadlist::PlannedWrite plan = downloadlist::planWrite(address, type, radix, value);
    QCOMPARE(plan.ok, kind != 0);
    if (kind == 0) {
        QVERIFY(!plan.error.isEmpty());
        return;
    }
    QCOMPARE(plan.write.kind, kind);
    QCOMPARE(plan.write.reg, std::uint16_t(address.toUInt(nullptr, 16)));
    // The cast compares bit patterns, so -2 as Int32 matches 0xFFFFFFFE.
    QCOMPARE(quint32(plan.write.value), written);
}

void TestDownloadList::lastWorksheetWinsAndRowsAreLeftOut_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("expected");
    // In sheet order and without the five rows left out in both modes: 1342, 1344, 1346, 1348 and
    // 134A.
    const QStringList all = { "1000", "117B", "12BE", "12C1", "1296", "2000" };
    QTest::newRow("download all") << int(downloadlist::DownloadAll) << all;
    QTest::newRow("partial download")
        << int(downloadlist::PartialDownload) << QStringList { "1000", "1296", "2000" };
}

// One workbook covers the choice of sheet, the end of the table and the rows left out; only the
// mode changes between the cases.
void TestDownloadList::lastWorksheetWinsAndRowsAreLeftOut()
{
    QFETCH(int, mode);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("list.xlsx");
    // Neither 1500 nor the calibration value 7 may turn up in the result, which shows that the
    // first sheet is not used or merged with the last.
    const tablefixtures::Rows first
        = { tablefixtures::headerRow(), row("1500", "1"), row("1296", "7") };
    // The empty row ends the table, so 3000 after it is not read.
    const tablefixtures::Rows last
        = { tablefixtures::headerRow(), row("1000", "1"), row("1342", "00000000", "Uint32", "H"),
              row("117B", "0000", "Uint16", "H"), row("12BE", "1200"), row("1344", "0", "Uint32"),
              row("12C1", "3500"), row("1296", "00A5", "Uint16", "H"), row("1346", "0"),
              row("1348", "0"), row("134A", "0"), row("2000", "5"), {}, row("3000", "9") };
    QCOMPARE(writeSheets(path, { { "first", first }, { "Sheet2", last } }), QString());

    const downloadlist::LoadResult list = downloadlist::loadWorkbook(path, mode);
    QVERIFY2(list.ok, qPrintable(list.error));
    // Rows after the first empty address are not part of the table.
    QCOMPARE(addresses(list.rows), expected);
    // Counts the rows up to the gap, including those left out but not the header: in the mode that
    // keeps 6 rows, another 5 were dropped.
    QCOMPARE(list.rowsRead, 11);
    QVERIFY(list.hasCalibration);
    // The hex calibration row is kept as the decimal value it writes.
    QCOMPARE(list.calibrationText, QStringLiteral("165"));
    // The row number is that of the sheet, where the header is row 1. Messages use it to point at
    // a row, so it must not be the index in the list.
    QCOMPARE(list.rows.at(0).sheetRow, 2);
    QCOMPARE(list.rows.at(0).value, QStringLiteral("1"));
    QCOMPARE(list.rows.at(0).type, QStringLiteral("Uint16"));
    QCOMPARE(list.rows.at(0).radixMark, QStringLiteral("D"));
}

// Tells files that give no list, which must name their path in the error, from a valid table whose
// rows are all left out.
void TestDownloadList::unusableFilesGiveNoList()
{
    QTemporaryDir dir;
    const QString text = dir.filePath("notes.xlsx");
    QFile f(text);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("Address\tValue\n1000\t1\n");
    // Closed before the loader opens the same path, so the text is on disk and not still in the
    // buffer.
    f.close();
    // The last sheet has only a header. The full sheet before it must not be taken in its place.
    const QString emptyLast = dir.filePath("emptylast.xlsx");
    QCOMPARE(writeSheets(emptyLast,
                 { { "full", { tablefixtures::headerRow(), row("1000", "1") } },
                     { "empty", { tablefixtures::headerRow() } } }),
        QString());
    const QString allProtected = dir.filePath("protected.xlsx");
    QCOMPARE(writeSheets(
                 allProtected, { { "Sheet1", { tablefixtures::headerRow(), row("1342", "0") } } }),
        QString());

    // A sheet laid out otherwise: the same cells one column to the right.
    const QString shifted = dir.filePath("shifted.xlsx");
    tablefixtures::Rows shiftedRows = { tablefixtures::headerRow(), row("1000", "1") };
    // The header moves along with the data, so the columns are no longer where the loader expects
    // them.
    for (QStringList &r : shiftedRows)
        r.prepend(QString());
    QCOMPARE(writeSheets(shifted,
                 { { "good", { tablefixtures::headerRow(), row("1000", "1") } },
                     { "other", shiftedRows } }),
        QString());

    // missing.xlsx is not created anywhere, which covers the file that cannot be opened.
    for (const QString &path : { text, emptyLast, dir.filePath("missing.xlsx"), shifted }) {
        const downloadlist::LoadResult list = downloadlist::loadWorkbook(path, 0);
        QVERIFY2(!list.ok, qPrintable(path));
        QVERIFY(list.rows.isEmpty());
        QVERIFY(list.error.contains(QDir::toNativeSeparators(path)));
    }
    // The wrong layout has a message of its own, so the user is not told merely that the sheet is
    // empty.
    QVERIFY(downloadlist::loadWorkbook(shifted, 0).error.contains("not a parameter table"));
    // Rows that are all left out are a list, an empty one.
    const downloadlist::LoadResult list = downloadlist::loadWorkbook(allProtected, 0);
    QVERIFY(list.ok);
    QVERIFY(list.rows.isEmpty());
    // The row was read and then left out; this count is what sets such a table apart from an empty
    // one.
    QCOMPARE(list.rowsRead, 1);
    QVERIFY(!list.hasCalibration);
}

// Checks that all bad rows are collected instead of stopping at the first, and that the message
// then shortens the list.
void TestDownloadList::rejectionNamesEveryRow()
{
    QVector<downloadlist::Row> rows;
    // Even indexes get the value "x" and are refused, 13 of the 25; odd ones get a valid 1. The
    // sheet row is i + 2, so address 2001 is in row 3.
    for (int i = 0; i < 25; ++i)
        rows << downloadlist::Row { i + 2, QString("20%1").arg(i, 2, 10, QLatin1Char('0')),
            i % 2 ? "1" : "x", "Uint16", "D" };
    // The same address twice: the second row is refused, naming the first.
    rows << downloadlist::Row { 40, "2001", "7", "Uint16", "D" };
    const QStringList lines = downloadlist::rejectedRows(rows);
    // 13 rows with a bad value and the one repeated address. The value 7 in row 40 is fine by
    // itself, so only the repetition refuses it.
    QCOMPARE(lines.size(), 14);
    QCOMPARE(lines.last(), QStringLiteral("row 40, address 2001: the address is already in row 3"));
    QCOMPARE(lines.first(), QStringLiteral("row 2, address 2000: \"x\" is not a Uint16 value"));
    // With a limit of 10 the first ten of the 14 lines are shown and 4 are summed up at the end.
    const QString message = downloadlist::rejectionMessage(lines, 10);
    QVERIFY(message.startsWith("14 rows of the download list cannot be written, so nothing was "
                               "written to the drive:\nrow 2, address 2000"));
    QVERIFY(message.endsWith("\n... and 4 more."));
    // One headline, ten rows and the closing line make 12 lines and so 11 line breaks.
    QCOMPARE(message.count('\n'), 11);
}

QTEST_MAIN(TestDownloadList)
#include "tst_downloadlist.moc"
