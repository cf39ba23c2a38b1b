/*
 * Exports the alarm window's history through its save button and checks both the dialogs and what
 * is left on disk. Each test builds its own AlarmShell and queues in the seam the path that the
 * file question will return; onTroubleCode fills the history where rows are needed. The seam
 * records questions and boxes in order, readBack turns a saved workbook into JSON, and digest
 * shows whether a file has changed. No port is opened here: linkFailureCount is set by hand, 0
 * letting an export through and 10 having it refused.
 */
#include "alarmshell.h"

#include "ui_alarmmainwindow.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The history saved as a workbook and read back by openpyxl, an independent
// reader: texts, row heights, column widths, fonts, fills and borders; the
// boxes of a saved, a failed, a cancelled and a refused export.
class TestAlarmExport : public QObject
{
    Q_OBJECT
private slots:
    void savedHistoryReadBack_data();
    void savedHistoryReadBack();
    void failedExportKeepsTheExistingFile();
    void cancelledOrRefusedWritesNothing();
};

namespace
{

// Runs the script in a separate Python process and parses the JSON it prints. An interpreter that
// does not start, a timeout, a non-zero exit code or unreadable output all give an empty object,
// so callers check isEmpty() before looking at values.
QJsonObject readBack(const QString &path)
{
    // A colour stored as a theme or index entry comes out of rgb() as None. It then reads as an
    // empty string in the test and fails the comparison, so the expected colours have to be stored
    // as explicit ARGB values.
    static const char script[] = R"(
import json, sys, openpyxl
# Opened as a stream: openpyxl judges a file name by its extension.
wb = openpyxl.load_workbook(open(sys.argv[1], "rb"))
ws = wb.worksheets[0]
def rgb(c):
    return c.rgb if c is not None and c.type == "rgb" else None
def cell(c):
    return {"value": c.value, "type": c.data_type, "size": c.font.sz, "bold": bool(c.font.b),
            "color": rgb(c.font.color), "h": c.alignment.horizontal, "v": c.alignment.vertical,
            "pattern": c.fill.patternType, "fill": rgb(c.fill.fgColor),
            "right": c.border.right.style, "bottom": c.border.bottom.style,
            "rightColor": rgb(c.border.right.color), "bottomColor": rgb(c.border.bottom.color)}
print(json.dumps({"sheets": len(wb.worksheets), "maxRow": ws.max_row, "maxColumn": ws.max_column,
    "rows": [[cell(ws.cell(r, c)) for c in range(1, 4)] for r in range(1, ws.max_row + 1)],
    "heights": [ws.row_dimensions[r].height for r in range(1, ws.max_row + 1)],
    "widths": {k: v.width for k, v in ws.column_dimensions.items() if v.customWidth}}))
)";
    QProcess python;
    // With -c the path that follows the script becomes sys.argv[1].
    python.start("/usr/bin/python3", { "-c", QString::fromUtf8(script), path });
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// SHA-256 of the whole content, or an empty array when the file cannot be opened. An existing file
// of zero length still gives 32 bytes, so an empty result means that nothing could be read.
QByteArray digest(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

// The second 0004 follows a different code and must get a row of its own, so the first case
// expects 1 + 3 = 4 sheet rows. The case without codes expects the header row alone, and the loop
// over data rows is then skipped.
void TestAlarmExport::savedHistoryReadBack_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("name");
    QTest::newRow("three rows") << QStringList { "0004", "0008", "0004" } << "history.xlsx";
    // The name is used as chosen; the content is .xlsx all the same.
    QTest::newRow("empty, .xls name") << QStringList {} << "history.xls";
    QTest::newRow("one row, no extension") << QStringList { "8001" } << "history";
}

void TestAlarmExport::savedHistoryReadBack()
{
    QFETCH(QStringList, codes);
    QFETCH(QString, name);
    AlarmShell s;
    AlarmMainWindow *w = s.alarms();
    s.hub()->linkFailureCount = 0;
    for (const QString &code : codes)
        w->onTroubleCode(code);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    s.seam().clear();
    // The answer must be queued before the click, because the file question is answered from this
    // queue while the click is still being handled.
    s.seam().fileAnswers.enqueue(path);
    QTest::mouseClick(w->ui->pushButton_20, Qt::LeftButton);

    QCOMPARE(s.seam().entries.size(), 2);
    const RecordingSeam::Entry &ask = s.seam().entries[0];
    QCOMPARE(ask.kind, RecordingSeam::Kind::SaveFile);
    QCOMPARE(ask.title, QStringLiteral("另存为 xlsx/xlx 文件"));
    QCOMPARE(ask.text, QStringLiteral("Excel Files(*.xlsx);; Excel Files (*.xls)"));
    const RecordingSeam::Entry &done = s.seam().entries[1];
    QCOMPARE(done.kind, RecordingSeam::Kind::Information);
    QCOMPARE(done.title, QStringLiteral("保存成功"));
    QCOMPARE(done.text, QStringLiteral("已成功保存表格数据！"));
    // Hidden files are listed too, so a temporary file left behind fails here, as does an
    // extension added to the chosen name.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { name });

    const QJsonObject book = readBack(path);
    QVERIFY(!book.isEmpty());
    QCOMPARE(book["sheets"].toInt(), 1);
    QCOMPARE(book["maxRow"].toInt(), 1 + codes.size());
    QCOMPARE(book["maxColumn"].toInt(), 3);
    const QJsonArray rows = book["rows"].toArray();
    const QJsonArray heights = book["heights"].toArray();
    const QStringList headers = { "number", "Trouble code", "time" };
    for (int c = 0; c < 3; ++c) {
        const QJsonObject h = rows[0].toArray()[c].toObject();
        QCOMPARE(h["value"].toString(), headers[c]);
        QCOMPARE(h["size"].toDouble(), 15.0);
        QVERIFY(h["bold"].toBool());
        QCOMPARE(h["color"].toString(), QStringLiteral("FFFFFFFF"));
        QCOMPARE(h["h"].toString(), QStringLiteral("center"));
        QCOMPARE(h["v"].toString(), QStringLiteral("center"));
        QCOMPARE(h["pattern"].toString(), QStringLiteral("solid"));
        QCOMPARE(h["right"].toString(), QStringLiteral("thin"));
        QCOMPARE(h["bottom"].toString(), QStringLiteral("thin"));
        QCOMPARE(h["rightColor"].toString(), QStringLiteral("FFA0A0A4"));
        QCOMPARE(h["bottomColor"].toString(), QStringLiteral("FFA0A0A4"));
    }
    QCOMPARE(heights[0].toDouble(), 26.0);
    for (int r = 0; r < codes.size(); ++r) {
        QCOMPARE(heights[r + 1].toDouble(), 20.0);
        for (int c = 0; c < 3; ++c) {
            const QJsonObject d = rows[r + 1].toArray()[c].toObject();
            // Row r of the model belongs in sheet row r + 1 of the zero-based JSON array, since
            // the headers take row 0. The order of the history must therefore survive the export.
            QCOMPARE(d["value"].toString(), w->historyModel->item(r, c)->text());
            QCOMPARE(d["type"].toString(), QStringLiteral("s")); // numbers saved as text
            QVERIFY(!d["bold"].toBool());
            QCOMPARE(d["size"].toDouble(), 11.0);
            QCOMPARE(d["h"].toString(), QStringLiteral("center"));
            QCOMPARE(d["v"].toString(), QStringLiteral("center"));
            QCOMPARE(d["pattern"].toString(), QStringLiteral("solid"));
            QCOMPARE(d["fill"].toString(), QStringLiteral("FFB3C6FF"));
            QCOMPARE(d["right"].toString(), QStringLiteral("thin"));
            QCOMPARE(d["bottom"].toString(), QStringLiteral("thin"));
            QCOMPARE(d["bottomColor"].toString(), QStringLiteral("FFA0A0A4"));
        }
    }
    const QJsonObject widths = book["widths"].toObject();
    QCOMPARE(widths.size(), 3);
    // Widths are compared with a tolerance of less than 1, as the stored width can differ from the
    // nominal one by a fraction for cell padding.
    QVERIFY(qAbs(widths["A"].toDouble() - 16) < 1);
    QVERIFY(qAbs(widths["B"].toDouble() - 40) < 1);
    QVERIFY(qAbs(widths["C"].toDouble() - 20) < 1);
}

// First makes a good export, then fails twice: once on a path that cannot be created and once on
// the good file itself. The digest taken in between proves that the second failure left the
// earlier content in place.
void TestAlarmExport::failedExportKeepsTheExistingFile()
{
    AlarmShell s;
    AlarmMainWindow *w = s.alarms();
    s.hub()->linkFailureCount = 0;
    w->onTroubleCode(QStringLiteral("0004"));
    QTemporaryDir dir;
    const QString existing = dir.filePath("history.xlsx");
    s.seam().fileAnswers.enqueue(existing);
    w->on_pushButton_20_clicked();
    const QByteArray before = digest(existing);
    QVERIFY(!before.isEmpty());

    // A parent that is a file cannot be written, whoever runs the test; a
    // cell the format cannot hold fails the export after the name was chosen.
    QFile plain(dir.filePath("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    // An .xlsx cell holds at most 32767 characters, so this row of 40000 makes the content
    // unsavable. The second path is writable, which leaves the long cell as the reason for its
    // failure.
    w->onTroubleCode(QString(40000, 'F'));
    for (const QString &path : { dir.filePath("plain/history.xlsx"), existing }) {
        s.seam().clear();
        s.seam().fileAnswers.enqueue(path);
        w->on_pushButton_20_clicked();
        // The file question does not count as a message, so the count of 1 is the error box alone.
        QCOMPARE(s.seam().messageCount(), 1);
        const RecordingSeam::Entry *box = s.seam().last();
        QCOMPARE(box->kind, RecordingSeam::Kind::Critical);
        QCOMPARE(box->title, QStringLiteral("error"));
        // The first line alone is compared, because the text after it may differ between the two
        // causes.
        QVERIFY2(box->text.startsWith("The alarm history was not saved.\n"), qPrintable(box->text));
    }
    QCOMPARE(digest(existing), before);
    // The two files are history.xlsx and plain; a partly written or temporary file would make it
    // three.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void TestAlarmExport::cancelledOrRefusedWritesNothing()
{
    AlarmShell s;
    AlarmMainWindow *w = s.alarms();
    QTemporaryDir dir;
    // Refused while the link is abnormal: its notice, no file question.
    s.hub()->linkFailureCount = 10;
    s.seam().clear();
    // Queued although it must not be used: if the question were asked after all, the export would
    // have a path to write to and the checks below would notice.
    s.seam().fileAnswers.enqueue(dir.filePath("refused.xlsx"));
    w->on_pushButton_20_clicked();
    QCOMPARE(s.seam().entries.size(), 1);
    QCOMPARE(s.seam().entries[0].kind, RecordingSeam::Kind::Notice);
    QCOMPARE(s.seam().entries[0].text, QStringLiteral("The current communication is abnormal!"));
    // Cancelled: nothing more.
    s.hub()->linkFailureCount = 0;
    s.seam().clear();
    // Removes the answer that the refused export did not take. With the queue empty, the file
    // question returns as cancelled.
    s.seam().fileAnswers.clear();
    w->on_pushButton_20_clicked();
    QCOMPARE(s.seam().entries.size(), 1);
    QCOMPARE(s.seam().entries[0].kind, RecordingSeam::Kind::SaveFile);
    QVERIFY(QDir(dir.path()).isEmpty());
}

QTEST_MAIN(TestAlarmExport)
#include "tst_alarmexport.moc"
