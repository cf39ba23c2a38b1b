/*
 * Saves the parameter table, through the window or straight through tablesave::writeTable, and
 * checks the workbook that lands on disk. The window tests queue their dialog answers in a
 * RecordingSeam, call saveActionClick, and then look at the entries the seam recorded and at the
 * file. readBack hands the file to a Python process and turns its JSON answer into a QJsonObject,
 * which texts and modelRow make comparable with the item models. An answer has to be queued before
 * the click, because the save asks for its path during that call. Window, models and seam are
 * built anew in each test.
 */
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "table/tablesave.h"
#include "table/workbook.h"
#include "support/recordingseam.h"

#include "ui_mainwindow.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

// The table saved to a workbook, read back by openpyxl.
class TestTableSave : public QObject
{
    Q_OBJECT
private slots:
    void savedWorkbookReadBack();
    void emptyTableAndEmptyGroups();
    void failedSaveKeepsTheExistingFile();
    void cancelAndBusyWriteNothing();
    void nameWithoutExtensionGetsXlsx();
};

namespace
{

// Cells, fills, fonts, borders and sizes of the first sheet, as openpyxl
// reads them.
QJsonObject readBack(const QString &path)
{
    // The path goes in as a separate argument, so sys.argv[1] receives it as it is, spaces
    // included. An unset colour, which openpyxl gives as 00000000, and a colour not stored as rgb
    // both come back as null. With just a header row, "cell" repeats the header's format instead
    // of reading a row that is not there.
    static const char script[] = R"(
import json, sys, openpyxl
# Opened as a stream: openpyxl judges a file name by its extension.
wb = openpyxl.load_workbook(open(sys.argv[1], "rb"))
ws = wb.worksheets[0]
def fill(c):
    f = c.fill
    rgb = f.fgColor.rgb if f.fgColor is not None and f.fgColor.type == "rgb" else None
    return {"pattern": f.patternType, "rgb": None if rgb in (None, "00000000") else rgb}
rows = []
for r in range(1, ws.max_row + 1):
    cells = [ws.cell(r, c) for c in range(1, 13)]
    rows.append({"values": ["" if c.value is None else c.value for c in cells],
                 "types": [c.data_type for c in cells],
                 "fill": fill(cells[0]),
                 "height": ws.row_dimensions[r].height})
h = ws.cell(1, 1)
d = ws.cell(2, 1) if ws.max_row > 1 else h
widths = {k: v.width for k, v in ws.column_dimensions.items() if v.customWidth}
print(json.dumps({"sheets": wb.sheetnames, "maxColumn": ws.max_column, "rows": rows,
    "widths": widths,
    "header": {"size": h.font.sz, "bold": h.font.b, "color": h.font.color.rgb if h.font.color else None,
               "h": h.alignment.horizontal, "v": h.alignment.vertical,
               "right": h.border.right.style, "bottom": h.border.bottom.style,
               "borderColor": h.border.right.color.rgb if h.border.right.color else None},
    "cell": {"size": d.font.sz, "bold": d.font.b, "h": d.alignment.horizontal,
             "v": d.alignment.vertical, "right": d.border.right.style,
             "bottom": d.border.bottom.style}}))
)";
    QProcess python;
    python.start("/usr/bin/python3", { "-c", QString::fromUtf8(script), path });
    // waitForFinished is false both when Python does not start and when it runs past 60 seconds.
    // Either case, like a non-zero exit after a Python exception, gives an empty object, and the
    // warning shows what Python wrote to its error output.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// toString gives an empty string for a JSON number, so a cell saved as a number would not match
// its model text.
QStringList texts(const QJsonValue &values)
{
    QStringList out;
    for (const QJsonValue &v : values.toArray())
        out << v.toString();
    return out;
}

// Gives the same twelve columns as the Python script, in the same order. A position without an
// item counts as empty text, which matches the "" the script puts for a blank cell.
QStringList modelRow(const QStandardItemModel *model, int row)
{
    QStringList out;
    for (int c = 0; c < 12; ++c) {
        const QStandardItem *item = model->item(row, c);
        out << (item ? item->text() : QString());
    }
    return out;
}

// An empty result means the file could not be opened. A file of zero bytes still gives a 32-byte
// hash, so the two cases stay apart.
QByteArray digest(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

void TestTableSave::savedWorkbookReadBack()
{
    MainWindow1 monitor(nullptr, QString());
    MainWindow *hub = monitor.paraTableWindow;
    // Groups 0 to 3 are used by number below, so the table needs at least four.
    QVERIFY(hub->groupCount > 3);
    // Colour classes the map does not hold, a background the class does not
    // give, and another group on view.
    hub->groupModels[0]->item(0, 6)->setText("7");
    hub->groupModels[1]->item(0, 6)->setText("x");
    hub->groupModels[2]->item(0, 6)->setText("");
    hub->groupModels[0]->item(1, 6)->setText("3");
    // Class 3 must still give FFFFADDA for this row: the fill follows the class text in column 6,
    // not the blue the item carries in the view.
    hub->groupModels[0]->item(1, 0)->setBackground(Qt::blue);
    hub->ui->m_tableView->setModel(hub->groupModels[3]);

    QTemporaryDir dir;
    // The .xls name must be kept as given, since the file is read back from this very path.
    const QString path = dir.filePath("table.xls");
    RecordingSeam seam;
    seam.fileAnswers.enqueue(path);
    hub->saveActionClick();
    QCOMPARE(seam.entries.size(), 2);
    QCOMPARE(seam.entries[0].kind, RecordingSeam::Kind::SaveFile);
    QCOMPARE(seam.entries[0].title, QStringLiteral("Save as xlsx/xlx 文件"));
    QCOMPARE(seam.entries[1].kind, RecordingSeam::Kind::Information);
    QCOMPARE(seam.entries[1].title, QStringLiteral("Save successfully"));
    QCOMPARE(seam.entries[1].text, QStringLiteral("Table data saved successfully!"));

    const QJsonObject book = readBack(path);
    QVERIFY(!book.isEmpty());
    QCOMPARE(book["sheets"].toArray().size(), 1);
    // The script reads twelve cells per row whatever the sheet holds, so this is the check that
    // would notice a thirteenth column.
    QCOMPARE(book["maxColumn"].toInt(), 12);
    const QJsonArray rows = book["rows"].toArray();

    QStringList header;
    for (int c = 0; c < 12; ++c)
        header << hub->groupModels[0]->horizontalHeaderItem(c)->text();
    QCOMPARE(texts(rows[0].toObject()["values"]), header);
    QCOMPARE(rows[0].toObject()["height"].toDouble(), 26.0);

    // The sheet row, counted from 0 with the header at 0, runs on across the groups. Two groups of
    // 2 and 3 rows would fill rows 1 to 5 and leave w at 6, the row count compared after the loop.
    int w = 1;
    for (int g = 0; g < hub->groupCount; ++g) {
        const QStandardItemModel *model = hub->groupModels.value(g);
        for (int r = 0; r < model->rowCount(); ++r, ++w) {
            const QJsonObject saved = rows[w].toObject();
            QCOMPARE(texts(saved["values"]), modelRow(model, r));
            // Numbers are saved as text too.
            const QJsonArray types = saved["types"].toArray();
            // openpyxl reports a blank cell as type "n", hence the exemption for empty text; a
            // filled cell must be a string, even when it reads 1080.
            const QStringList values = texts(saved["values"]);
            for (int c = 0; c < 12; ++c)
                QVERIFY(values[c].isEmpty() || types[c].toString() == "s");
            QCOMPARE(saved["height"].toDouble(), 20.0);
            const QJsonObject fill = saved["fill"].toObject();
            QCOMPARE(fill["pattern"].toString(), QStringLiteral("solid"));
            // FFFFADDA is an opaque alpha followed by red 255, green 173 and blue 218. A class
            // outside this map, such as the 7, the x and the empty text set above, still has a
            // solid pattern but must come back with a null colour.
            const QString cls = model->item(r, 6)->text();
            static const QMap<QString, QString> colours
                = { { "1", "FFFFFFFF" }, { "2", "FF9C9C9C" }, { "3", "FFFFADDA" },
                      { "4", "FFFFE099" }, { "5", "FFE6FF00" }, { "6", "FF90EE90" } };
            if (colours.contains(cls))
                QVERIFY2(fill["rgb"].toString() == colours.value(cls),
                    qPrintable(model->item(r, 0)->text() + " " + fill["rgb"].toString()));
            else
                QVERIFY2(fill["rgb"].isNull(), qPrintable(model->item(r, 0)->text()));
        }
    }
    QCOMPARE(rows.size(), w);

    const QJsonObject widths = book["widths"].toObject();
    // F, G and H have no width of their own, and the size comparison fails if one of them gets it.
    // The tolerance allows for a stored width that differs by a fraction from the one set.
    const QMap<QString, double> expected = { { "A", 16 }, { "B", 40 }, { "C", 20 }, { "D", 35 },
        { "E", 20 }, { "I", 50 }, { "J", 20 }, { "K", 20 }, { "L", 20 } };
    QCOMPARE(widths.size(), expected.size());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(qAbs(widths[it.key()].toDouble() - it.value()) < 1.0, qPrintable(it.key()));

    // These values come from cell A1, the plain ones further down from A2, the first data row.
    // FFA0A0A4 is Qt::gray with its alpha in front.
    const QJsonObject h = book["header"].toObject();
    QCOMPARE(h["size"].toDouble(), 15.0);
    QVERIFY(h["bold"].toBool());
    QCOMPARE(h["color"].toString(), QStringLiteral("FFFFFFFF"));
    QCOMPARE(h["h"].toString(), QStringLiteral("center"));
    QCOMPARE(h["v"].toString(), QStringLiteral("center"));
    QCOMPARE(h["right"].toString(), QStringLiteral("thin"));
    QCOMPARE(h["bottom"].toString(), QStringLiteral("thin"));
    QCOMPARE(h["borderColor"].toString(), QStringLiteral("FFA0A0A4"));
    const QJsonObject cell = book["cell"].toObject();
    QVERIFY(!cell["bold"].toBool());
    QCOMPARE(cell["h"].toString(), QStringLiteral("center"));
    QCOMPARE(cell["right"].toString(), QStringLiteral("thin"));
    QCOMPARE(cell["bottom"].toString(), QStringLiteral("thin"));
}

void TestTableSave::emptyTableAndEmptyGroups()
{
    // The models have 23 columns though twelve are saved, so the last texts H12 and 3000.11 show
    // where the writer stops. The first model alone gets header items, which makes it the source
    // of the header row.
    QStandardItemModel first, empty, third;
    for (QStandardItemModel *m : { &first, &empty, &third })
        m->setColumnCount(23);
    for (int c = 0; c < 23; ++c)
        first.setHorizontalHeaderItem(c, new QStandardItem(QString("H%1").arg(c + 1)));
    // Column 0 holds the address and column 6 the colour class. The other texts carry their column
    // number, so a shifted cell shows up: column 11 of address 3000 reads 3000.11.
    auto addRow = [](QStandardItemModel &m, const QString &address, const QString &cls) {
        QList<QStandardItem *> items;
        for (int c = 0; c < 23; ++c)
            items << new QStandardItem(c == 0 ? address
                    : c == 6                  ? cls
                                              : QString("%1.%2").arg(address).arg(c));
        m.appendRow(items);
    };
    addRow(first, "1000", "3");
    addRow(third, "3000", "6");
    const QMap<int, QStandardItemModel *> models = { { 0, &first }, { 1, &empty }, { 2, &third } };
    QMap<int, QColor> colours = { { 3, QColor(255, 173, 218) }, { 6, QColor(144, 238, 144) } };

    QTemporaryDir dir;
    // The same three models serve both passes, so groupCount and not the size of the map decides
    // how much is written: 0 gives the header alone, 3 gives the header, 1000 and 3000.
    for (int groupCount : { 0, 3 }) {
        WorkbookWriter writer;
        tablesave::writeTable(models, groupCount, colours, writer);
        const QString path = dir.filePath(QString("groups%1.xlsx").arg(groupCount));
        QVERIFY2(writer.saveAs(path), qPrintable(writer.errorString()));
        const QJsonObject book = readBack(path);
        const QJsonArray rows = book["rows"].toArray();
        QCOMPARE(texts(rows[0].toObject()["values"]).first(), QStringLiteral("H1"));
        QCOMPARE(texts(rows[0].toObject()["values"]).last(), QStringLiteral("H12"));
        QCOMPARE(book["widths"].toObject().size(), 9);
        if (groupCount == 0) {
            QCOMPARE(rows.size(), 1);
            continue;
        }
        // The empty group adds nothing; the next group's row follows at once.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(texts(rows[1].toObject()["values"]).first(), QStringLiteral("1000"));
        QCOMPARE(texts(rows[2].toObject()["values"]).first(), QStringLiteral("3000"));
        QCOMPARE(texts(rows[2].toObject()["values"]).last(), QStringLiteral("3000.11"));
        QCOMPARE(
            rows[2].toObject()["fill"].toObject()["rgb"].toString(), QStringLiteral("FF90EE90"));
    }
    // Unknown classes are not added to the colour map.
    QCOMPARE(colours.size(), 2);
}

void TestTableSave::failedSaveKeepsTheExistingFile()
{
    MainWindow1 monitor(nullptr, QString());
    MainWindow *hub = monitor.paraTableWindow;
    QTemporaryDir dir;
    const QString existing = dir.filePath("saved.xlsx");
    RecordingSeam seam;
    seam.fileAnswers.enqueue(existing);
    hub->saveActionClick();
    // Taken after a good save, so the hash stands for a complete workbook that the failing saves
    // below must leave byte for byte as it is.
    const QByteArray before = digest(existing);
    QVERIFY(!before.isEmpty());

    // A parent that is a file cannot be written, whoever runs the test.
    QFile plain(dir.filePath("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    // A cell the format cannot hold fails the save after the file was chosen.
    hub->groupModels[0]->item(0, 1)->setText(QString(40000, 'x'));
    // The overlong cell is in place for both attempts; an .xlsx cell takes at most 32767
    // characters. The second path was saved to a moment ago, so there it is the cell and not the
    // path that makes the save fail.
    for (const QString &path : { dir.filePath("plain/table.xlsx"), existing }) {
        // Drops the entries of the earlier save, so that the count of one covers this attempt.
        seam.clear();
        seam.fileAnswers.enqueue(path);
        hub->saveActionClick();
        QCOMPARE(seam.messageCount(), 1);
        const RecordingSeam::Entry *box = seam.last();
        QCOMPARE(box->kind, RecordingSeam::Kind::Critical);
        QCOMPARE(box->title, QStringLiteral("error"));
        QVERIFY2(box->text.startsWith("The table was not saved.\n"), qPrintable(box->text));
        QVERIFY(box->text.contains(QDir::toNativeSeparators(path)));
    }
    QCOMPARE(digest(existing), before);
    // The two files are saved.xlsx and plain. Hidden files are listed as well, so a temporary file
    // left behind by a failed save would raise the count.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void TestTableSave::cancelAndBusyWriteNothing()
{
    MainWindow1 monitor(nullptr, QString());
    MainWindow *hub = monitor.paraTableWindow;
    RecordingSeam seam;
    hub->saveActionClick(); // cancelled
    // No answer was queued, which the seam plays as a cancelled dialog. The single entry is that
    // dialog; messageCount leaves it out, so zero means no box followed.
    QCOMPARE(seam.entries.size(), 1);
    QCOMPARE(seam.messageCount(), 0);

    seam.clear();
    hub->downloadingTable = true;
    hub->saveActionClick();
    // The notice is the sole entry, so the busy check comes before the file dialog; the other way
    // round, a SaveFile entry would stand first.
    QCOMPARE(seam.entries.size(), 1);
    QCOMPARE(seam.entries[0].kind, RecordingSeam::Kind::Notice);
    QCOMPARE(seam.entries[0].text,
        QStringLiteral("Currently downloading parameter table, \nplease try again later!"));
    hub->downloadingTable = false;
}

void TestTableSave::nameWithoutExtensionGetsXlsx()
{
    MainWindow1 monitor(nullptr, QString());
    MainWindow *hub = monitor.paraTableWindow;
    QTemporaryDir dir;
    RecordingSeam seam;
    seam.fileAnswers.enqueue(dir.filePath("table"));
    seam.fileAnswers.enqueue(dir.filePath("named.xlsx"));
    hub->saveActionClick();
    hub->saveActionClick();
    // entryList sorts by name, which puts named.xlsx first. The exact list also shows that a name
    // already ending in .xlsx gets no second suffix.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({ "named.xlsx", "table.xlsx" }));
    // Saved files open again, in openpyxl and in our own reader.
    QCOMPARE(readBack(dir.filePath("table.xlsx")).value("sheets").toArray().size(), 1);
    WorkbookReader reader;
    QVERIFY2(reader.open(dir.filePath("table.xlsx")), qPrintable(reader.errorString()));
    // WorkbookReader counts rows and columns from 1 and the model from 0, so both sides mean the
    // first header cell.
    QCOMPARE(reader.cellText(1, 1), hub->groupModels[0]->horizontalHeaderItem(0)->text());
}

QTEST_MAIN(TestTableSave)
#include "tst_tablesave.moc"
