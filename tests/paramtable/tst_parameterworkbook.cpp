// Loading the family workbook into the group models and address maps: the
// shipped workbooks (as the build generates them into build/file/) against
// their text sources in data/, small bad workbooks written by openpyxl with
// the exact boxes each gives, cell properties, descriptions beyond 100, and
// the register value kept beside a value cell's text.

#include "monitor/mainwindow1.h"
#include "table/datafiles.h"
#include "hub/mainwindow.h"
#include "table/parametercells.h"
#include "table/parameterworkbook.h"
#include "table/workbook.h"
#include "support/recordingseam.h"
#include "support/tablefixtures.h"

#include <QFile>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <cmath>
#include <optional>

using tablefixtures::parameterRow;
using tablefixtures::Rows;

// A QTest column needs a type known to the meta-type system. The macro must stand outside any
// namespace and before the first use.
Q_DECLARE_METATYPE(std::optional<quint32>)

namespace
{

// Compared with the whole access cell, so a trailing blank makes it a different text.
const QString kReadWrite = QStringLiteral("读写");
const QString kUiCheckTitle = QStringLiteral("检测UI配置");
const QString kTableTitle = QStringLiteral("参数表");

// One line of a data/*.tsv source: cells with "\n", "\t" and "\\" unescaped.
QStringList tsvCells(const QString &line)
{
    // The line is split at real tabs first. An escaped tab is still two characters at that point
    // and cannot split a cell.
    QStringList cells;
    for (const QString &raw : line.split(QLatin1Char('\t'))) {
        QString cell;
        for (int i = 0; i < raw.size(); ++i) {
            // The index moves past the character after the backslash, so two backslashes and an n
            // give one backslash and an n, not a line break. A backslash at the end of a cell has
            // no partner and is kept.
            if (raw.at(i) == QLatin1Char('\\') && i + 1 < raw.size()) {
                const QChar next = raw.at(++i);
                cell += next == QLatin1Char('n') ? QChar('\n')
                    : next == QLatin1Char('t')   ? QChar('\t')
                                                 : next;
            } else {
                cell += raw.at(i);
            }
        }
        cells << cell;
    }
    return cells;
}

// Gives an empty list when the file cannot be opened, which the caller reports with the source
// name. Empty lines are dropped, so the newline at the end of a file makes no row.
QList<QStringList> tsvRows(const QString &name)
{
    QFile file(QStringLiteral(SERVO_SOURCE_DIR "/data/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> rows;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
        if (!line.isEmpty())
            rows << tsvCells(line);
    return rows;
}

// The register value a shipped value text stands for, computed here from the
// text alone: hex digits for radix "H", a decimal of the type for "D".
std::optional<quint32> expectedRegister(
    const QString &type, const QString &radix, const QString &text)
{
    bool ok = false;
    // Any radix other than "D" is read as hex and the type is ignored: "0010" gives 0x10. toUInt
    // fails on a character that is no hex digit and on a number beyond 32 bits.
    if (radix != QLatin1String("D")) {
        const quint32 v = text.toUInt(&ok, 16);
        return ok ? std::optional<quint32>(v) : std::nullopt;
    }
    // A Q text is scaled by two to the power of its number, cut towards zero and kept as 16 bits:
    // "0.5" as Q15 is 0.5 * 32768 = 16384, or 0x4000. Going through qint16 keeps the sign pattern:
    // "-1" as Q10 is -1024, or 0xFC00.
    if (type.startsWith(QLatin1Char('Q'))) {
        const double x = text.toDouble(&ok);
        const int q = type.mid(1).toInt();
        return ok ? std::optional<quint32>(quint16(qint16(std::trunc(std::ldexp(x, q)))))
                  : std::nullopt;
    }
    const qint64 v = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    // Sixteen-bit types drop the upper half, so -5 is 0xFFFB and not 0xFFFFFFFB. There is no range
    // check here, so the source texts must fit their type; 65536 would wrap to 0.
    if (type.endsWith(QLatin1String("16")))
        return quint32(quint16(v));
    return quint32(v);
}

// A null model and a model without rows both give an empty string, so the caller has to check the
// pointer on its own.
QString groupContents(const QStandardItemModel *model)
{
    QStringList addresses;
    for (int r = 0; model && r < model->rowCount(); ++r)
        addresses << model->item(r, 0)->text();
    return addresses.join(QLatin1Char(','));
}

// Turns each recorded box into "kind|title|text", so that a single list comparison covers the
// number of boxes, their order and their wording.
QStringList boxes(const RecordingSeam &seam)
{
    QStringList out;
    for (const RecordingSeam::Entry &e : seam.entries)
        out << QStringLiteral("%1|%2|%3")
                   .arg(e.kind == RecordingSeam::Kind::Critical ? "critical" : "other", e.title,
                       e.text);
    return out;
}

// Builds the expected side in the format of boxes(). The kind is fixed as critical, so a recorded
// box of another kind does not match.
QString box(const QString &title, const QString &text)
{
    return QStringLiteral("critical|%1|%2").arg(title, text);
}

QString tableBox(const QString &text)
{
    return box(kTableTitle, text);
}

// Address and name follow the message with no separator between them.
QString uiBox(const QString &address, const QString &name)
{
    return box(kUiCheckTitle, QStringLiteral("没有该地址，不符合规则！") + address + name);
}

// The monitor's dashboard names each set-point parameter (1001, 1002, 1008)
// that the table lacks, after the table's own checks.
QStringList dashboardBoxes(const QStringList &missing)
{
    QStringList out;
    for (const QString &address : missing)
        out << tableBox(QStringLiteral("初始化UI没有该地址，不符合规则！") + address);
    return out;
}

QStringList treeCodes(int count)
{
    // The pattern holds %1 twice and both places get the same number: treeCodes(2) gives "1Group
    // 1" and "2Group 2".
    QStringList codes;
    for (int i = 1; i <= count; ++i)
        codes << QStringLiteral("%1Group %1").arg(i);
    return codes;
}

// Rows of a fixture whose column 13 carries the given tree codes from row 2.
Rows withTree(Rows rows, const QStringList &codes)
{
    // Code i goes into list row i + 1, as row 0 is the header, and into index 12, which is column
    // 13. Missing rows and cells are filled with empty ones, so there can be more codes than
    // parameters. The table is passed by value, so the caller's copy stays as it was.
    for (int i = 0; i < codes.size(); ++i) {
        const int r = i + 1;
        while (rows.size() <= r)
            rows << QStringList();
        while (rows[r].size() < 13)
            rows[r] << QString();
        rows[r][12] = codes.at(i);
    }
    return rows;
}

// A row that passes the table checks unless the caller breaks its address, group or type on
// purpose. The value is "1", the access read-write and the colour class "1".
QStringList row(
    const QString &address, const QString &group, const QString &type = QStringLiteral("Uint16"))
{
    return parameterRow(address, QStringLiteral("P") + address, QStringLiteral("1"), type,
        QStringLiteral("读写"), QStringLiteral("1"), group);
}

} // namespace

// initTestCase() runs once before the other slots and writes the small workbooks into m_dir; the
// later tests read them there or add folders of their own. Some tests load through a whole
// MainWindow1 and compare the boxes it shows, others call loadParameterSheet() or the paramcells
// functions directly.
class tst_ParameterWorkbook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shippedWorkbooksLoadSilently_data();
    void shippedWorkbooksLoadSilently();
    void badWorkbooks_data();
    void badWorkbooks();
    void tableFoundBesideTheProgram_data();
    void tableFoundBesideTheProgram();
    void largeTablesGiveOneBox_data();
    void largeTablesGiveOneBox();
    void cellProperties();
    void moreThanHundredDescriptions();
    void registerValueOfText_data();
    void registerValueOfText();
    void changedTextIsNotReadAsTheOldValue();

private:
    QString fixtureDir(const QString &name) const { return m_dir.filePath(name); }
    QString fixtureBook(const QString &name) const
    {
        // The end of the path is what the monitor looks for under the working directory, so making
        // fixtureDir(name) current is enough to load this book.
        return fixtureDir(name) + QStringLiteral("/file/QM37H25_English.xlsx");
    }

    // Lives as long as the test object and is deleted with it, so the fixtures stay available to
    // all tests of one run.
    QTemporaryDir m_dir;
};

void tst_ParameterWorkbook::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QStringList header = tablefixtures::headerRow();
    QStringList badHeader = header;
    // Only this heading differs from the good row: one wrong heading is enough to refuse the
    // workbook.
    badHeader[12] = QStringLiteral("Classification");

    QMap<QString, Rows> books;
    books.insert(fixtureBook("duplicate"),
        withTree({ header, row("1001", "1"), row("1002", "1"), row("1001", "2"), row("1001", "1") },
            treeCodes(2)));
    books.insert(fixtureBook("address length"),
        withTree({ header, row("101", "1"), row("10011", "1"), row("1002", "1") }, treeCodes(1)));
    books.insert(fixtureBook("data type"),
        withTree({ header, row("1001", "1", "uint16"), row("1002", "1", "Q15"),
                     row("1003", "1", "Q0"), row("1004", "1", "Float"), row("1005", "1", "Int32") },
            treeCodes(1)));
    books.insert(fixtureBook("group out of range"),
        withTree({ header, row("1001", "3"), row("1002", "0"), row("1003", "x"), row("1004", "2"),
                     row("1005", ""), row("1006", "1") },
            treeCodes(2)));
    books.insert(
        fixtureBook("header mismatch"), withTree({ badHeader, row("1002", "1") }, treeCodes(1)));
    // The blank row stands between the header and 1001. Loading ends at its empty address cell, so
    // 1001 is not reached, while both tree codes still give a group.
    books.insert(fixtureBook("empty table"),
        withTree({ header, QStringList(), row("1001", "1") }, treeCodes(2)));
    // Without withTree() there is no tree code, and so no group model either.
    books.insert(fixtureBook("header only"), { header });

    // The class 9 and radix "H" of 1002 and the blank after the access text of 1003 are
    // deliberate; cellProperties() checks what each one does.
    Rows cells { header, parameterRow("1000", "Start", "1", "Uint16", "读写", "3", "1"),
        parameterRow("1001", "Current", "-5", "Int16", "读", "4", "1"),
        parameterRow("1002", "Speed", "0010", "Uint16", "只读", "9", "1", "", "H"),
        parameterRow("1003", "Gain", "0.5", "Q15", "读写 ", "6", "1") };
    books.insert(m_dir.filePath("cells.xlsx"), withTree(cells, { "1A" }));

    Rows described { header };
    // These are 130 described rows, alternating between groups 1 and 2. Row 60 takes the address
    // 100A, so the operation mode record stands in the middle and not at either end; the others
    // lie between 2000 and 2081.
    for (int i = 0; i < 130; ++i) {
        const QString address
            = i == 60 ? QStringLiteral("100A") : QString::number(0x2000 + i, 16).toUpper();
        described << parameterRow(address, "D", "0", "Uint16", "读写", "1",
            QString::number(1 + i % 2), "*Bit0~Bit3\n0:a\n1:b");
    }
    described << parameterRow("3000", "Plain", "0", "Uint16", "读写", "1", "1", "no star");
    books.insert(m_dir.filePath("described.xlsx"), withTree(described, treeCodes(2)));

    const QString error = tablefixtures::writeWorkbooks(books);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void tst_ParameterWorkbook::shippedWorkbooksLoadSilently_data()
{
    QTest::addColumn<int>("loadType");
    QTest::addColumn<QStringList>("sources");
    QTest::newRow("standard") << 0 << QStringList { "QM37H25_English.tsv" };
    // The EtherCAT book holds the standard rows followed by the additions, so the sources must be
    // listed in that order.
    QTest::newRow("EtherCAT") << 2
                              << QStringList { "QM37H25_English.tsv",
                                     "QM37H25_EtherCAT_additions.tsv" };
}

void tst_ParameterWorkbook::shippedWorkbooksLoadSilently()
{
    QFETCH(int, loadType);
    QFETCH(QStringList, sources);

    QList<QStringList> rows;
    QStringList header;
    QStringList codes;
    for (const QString &source : sources) {
        QList<QStringList> part = tsvRows(source);
        QVERIFY2(!part.isEmpty(), qPrintable(source));
        // Each source starts with its own heading line, which would otherwise count as a
        // parameter. The headings of the last source are the ones compared below.
        header = part.takeFirst();
        // Column 13 lists the group tree, one code to a row, and does not describe the parameter
        // on that row.
        for (const QStringList &r : qAsConst(part))
            if (!r.value(12).isEmpty())
                codes << r.value(12);
        rows += part;
    }
    // Tells a workbook that was not built apart from one that was built but does not load.
    QVERIFY(QFile::exists(QStringLiteral(SERVO_BUILD_DIR "/file/QM37H25_English.xlsx")));

    RecordingSeam seam;
    MainWindow1 monitor(nullptr, QString(), loadType);
    MainWindow *hub = monitor.paraTableWindow;
    QCOMPARE(boxes(seam), QStringList());

    QCOMPARE(hub->groupCount, codes.size());
    QCOMPARE(hub->groupModels.size(), codes.size());
    for (int g = 0; g < codes.size(); ++g) {
        // value() gives null for a missing group, so the check below reports a failure instead of
        // the program stopping.
        const QStandardItemModel *model = hub->groupModels.value(g);
        QVERIFY(model);
        QCOMPARE(model->columnCount(), 23);
        for (int c = 0; c < 23; ++c)
            QCOMPARE(model->horizontalHeaderItem(c)->text(), header.value(c));
        // The first group is on show.
        if (g == 0)
            QCOMPARE(hub->findChild<QTableView *>("m_tableView")->model(), model);
    }

    // operator[] gives 0 for a group seen for the first time, and the count goes up with each of
    // its rows. The third parameter of a group must therefore stand at row 2.
    QMap<int, int> nextRow;
    int described = 0;
    QString highest = QStringLiteral("0");
    for (const QStringList &cells : qAsConst(rows)) {
        const QString address = cells.value(0);
        const int group = cells.value(7).toInt();
        const QString type = cells.value(4);
        const QString radix = cells.value(9);
        QStandardItemModel *model = hub->modelOf(address);
        // The sheet counts groups from 1 and groupModels from 0, so group "3" is model 2.
        QCOMPARE(model, hub->groupModels.value(group - 1));
        // Rows stand in their group in workbook order.
        const int r = hub->rowOf(address);
        QCOMPARE(r, nextRow[group]++);
        for (int c = 0; c < 12; ++c)
            QCOMPARE(model->item(r, c)->text(), cells.value(c));
        QCOMPARE(hub->addrToGroup.value(address), cells.value(7));
        QCOMPARE(hub->addrToType.value(address), type);
        QCOMPARE(hub->addrToFormat.value(address), radix);
        QCOMPARE(hub->addrToEditMark.value(address), QStringLiteral("F"));

        const bool editable = cells.value(5) == kReadWrite;
        const QColor colour = hub->rowColours.value(cells.value(6).toInt());
        for (int c = 0; c < 23; ++c) {
            const QStandardItem *item = model->item(r, c);
            QVERIFY(item);
            QCOMPARE(item->background().color(), colour);
            QCOMPARE(int(item->textAlignment()), 0x84);
            // Index 2 is the value column, the only one that can be edited, and then only in a
            // read-write row.
            QCOMPARE(bool(item->flags() & Qt::ItemIsEditable), c == 2 && editable);
            // For the other cells the whole set of flags is compared, so a change of any other
            // flag shows up too.
            if (!(c == 2 && editable))
                QCOMPARE(int(item->flags()), 0x31);
        }
        QCOMPARE(model->item(r, 1)->toolTip(), cells.value(1));
        // The expected number is worked out in this test from the source text, so an error in the
        // program's own conversion cannot confirm itself.
        QCOMPARE(
            paramcells::rowRegisterValue(model, r), expectedRegister(type, radix, cells.value(2)));
        if (cells.value(8).startsWith(QLatin1Char('*')))
            ++described;
        // Compared as hex numbers and not as text, where "9" would come after "10".
        if (address.toUInt(nullptr, 16) > highest.toUInt(nullptr, 16))
            highest = address;
    }
    // One map entry for each row also shows that no shipped address is used twice.
    QCOMPARE(hub->addrToModel.size(), rows.size());
    QCOMPARE(hub->highestAddress, highest);

    QCOMPARE(hub->valueDescriptionCount(), described);
    // Checked before at(), which must not be given a negative index.
    QVERIFY(hub->opModeRecordIndex >= 0);
    const ValueDescription &mode = hub->valueDescriptions.at(hub->opModeRecordIndex);
    QCOMPARE(mode.address, QStringLiteral("100A"));
    QCOMPARE(mode.row, hub->rowOf("100A"));
    // groupIndex counts from 0, the group cell from 1.
    QCOMPARE(mode.groupIndex, hub->addrToGroup.value("100A").toInt() - 1);
    QCOMPARE(mode.entries.value("7"), QStringLiteral("7: Electric angle to zero(internal)"));
    QCOMPARE(mode.hashBits, QStringLiteral("44"));
    QCOMPARE(mode.hashEntries.value("1"), QStringLiteral("1: CW"));

    // The tree carries one entry per code; the "*" group is hidden.
    const QTreeView *tree = hub->findChild<QTreeView *>("m_treeView");
    // An invalid QModelIndex stands for the root, so g counts the top-level entries.
    for (int g = 0; g < codes.size(); ++g)
        QCOMPARE(tree->isRowHidden(g, QModelIndex()), codes.at(g).contains(QLatin1Char('*')));
}

void tst_ParameterWorkbook::badWorkbooks_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("expectedBoxes");
    QTest::addColumn<QStringList>("groups"); // addresses of each group model, in row order

    // Each further 1001 gives one line for every earlier one: the second finds one and the third
    // finds two, which makes three lines in a single box.
    const QString dup = QStringLiteral("参数表内包含相同的地址，不符合规则！1001");
    QTest::newRow("duplicate address: one line per earlier row, all rows loaded")
        << "duplicate"
        << QStringList { tableBox(QStringList { dup, dup, dup }.join('\n')),
               uiBox("1008", "位置设定值") }
            + dashboardBoxes({ "1008" })
        << QStringList { "1001,1002,1001", "1001" };
    // Rows with a wrong address are reported but still loaded. The UI check stops at the first
    // address it misses, 1001, while the dashboard gives one box each for 1001 and 1008.
    QTest::newRow("address not 4 characters")
        << "address length"
        << QStringList { tableBox("参数表地址不符合规则！101\n参数表地址不符合规则！10011"),
               uiBox("1001", "电流给定值") }
            + dashboardBoxes({ "1001", "1008" })
        << QStringList { "101,10011,1002" };
    // Type names are case-sensitive: "uint16" is refused where "Uint16" passes. Both refused rows
    // are loaded all the same.
    QTest::newRow("unknown type, Q15 and Q0 pass")
        << "data type"
        << QStringList { tableBox("参数表的数据类型不正确，不符合规则！1001\n"
                                  "参数表的数据类型不正确，不符合规则！1004"),
               uiBox("1008", "位置设定值") }
            + dashboardBoxes({ "1008" })
        << QStringList { "1001,1002,1003,1004,1005" };
    const QString tooLarge = QStringLiteral("参数表类别过大，不符合规则！");
    // Two tree codes allow only groups 1 and 2. The expected list follows the group number and not
    // the sheet order, so 1006 of group 1 comes before 1004 of group 2.
    QTest::newRow("group too large, 0, not a number or empty: row skipped")
        << "group out of range"
        << QStringList { tableBox(QStringList { tooLarge + "1001", tooLarge + "1002",
                                  tooLarge + "1003", tooLarge + "1005" }
                                      .join('\n')),
               uiBox("1001", "电流给定值") }
            + dashboardBoxes({ "1001", "1002", "1008" })
        << QStringList { "1006", "1004" };
    // Refused: nothing of it is loaded, so nothing else is reported.
    QTest::newRow("header mismatch")
        << "header mismatch"
        << QStringList { box("Open parameter table",
               "Initialization parameter table classification \ndoes not "
               "conform to the rules!") }
        << QStringList {};
    // The table box is missing here: an early end of the rows is no problem in itself, and only
    // the addresses it leaves out are reported.
    QTest::newRow("empty address in row 2: groups with headers only")
        << "empty table"
        << QStringList { uiBox("1001", "电流给定值") } + dashboardBoxes({ "1001", "1002", "1008" })
        << QStringList { "", "" };
    QTest::newRow("header only") << "header only"
                                 << QStringList { uiBox("1001", "电流给定值") }
            + dashboardBoxes({ "1001", "1002", "1008" })
                                 << QStringList {};
}

void tst_ParameterWorkbook::badWorkbooks()
{
    QFETCH(QString, fixture);
    QFETCH(QStringList, expectedBoxes);
    QFETCH(QStringList, groups);

    QDir().mkpath(fixtureDir(fixture));
    // The directory and the seam must be in place before the monitor, because its constructor
    // already loads the table and shows the boxes.
    tablefixtures::CurrentDirectory cwd(fixtureDir(fixture));
    RecordingSeam seam;
    MainWindow1 monitor(nullptr, QString());
    MainWindow *hub = monitor.paraTableWindow;
    QCOMPARE(boxes(seam), expectedBoxes);

    // The number of models is compared first, so the loop below covers every group; for the
    // refused book it expects none.
    QCOMPARE(hub->groupModels.size(), groups.size());
    for (int g = 0; g < groups.size(); ++g) {
        const QStandardItemModel *model = hub->groupModels.value(g);
        QVERIFY(model);
        QCOMPARE(model->columnCount(), 23);
        QCOMPARE(model->horizontalHeaderItem(0)->text(), QStringLiteral("Address"));
        QCOMPARE(groupContents(model), groups.at(g));
    }
    // Every address in the maps leads to its own row.
    for (auto it = hub->addrToModel.cbegin(); it != hub->addrToModel.cend(); ++it) {
        QVERIFY(hub->groupModels.values().contains(it.value()));
        QCOMPARE(it.value()->item(hub->rowOf(it.key()), 0)->text(), it.key());
    }
    // The last row loaded into the maps wins: 1001 stands at rows 0 and 2 of the first group and
    // once in the second, and the maps lead to row 2 of the first.
    if (fixture == QLatin1String("duplicate")) {
        QCOMPARE(hub->modelOf("1001"), hub->groupModels.value(0));
        QCOMPARE(hub->rowOf("1001"), 2);
    }
    // A skipped row must leave no map entry, as that would lead to a row that was not made.
    if (fixture == QLatin1String("group out of range"))
        for (const char *skipped : { "1001", "1002", "1003", "1005" }) {
            QVERIFY(!hub->addrToModel.contains(skipped));
            QVERIFY(!hub->addrToRow.contains(skipped));
        }
}

void tst_ParameterWorkbook::tableFoundBesideTheProgram_data()
{
    QTest::addColumn<bool>("inWorkingDirectory");
    QTest::addColumn<bool>("besideProgram");
    QTest::addColumn<QString>("loadedFrom"); // "cwd", "program" or "" (missing)
    // Both places hold the same table, so only the path shows which one was taken.
    QTest::newRow("working directory first") << true << true << "cwd";
    QTest::newRow("started from another directory") << false << true << "program";
    QTest::newRow("nowhere: one box") << false << false << "";
}

// A program started from any directory finds its table in the "file" folder
// beside the executable when the working directory has none; a table in
// neither gives one box naming it and both places, and no other box.
void tst_ParameterWorkbook::tableFoundBesideTheProgram()
{
    QFETCH(bool, inWorkingDirectory);
    QFETCH(bool, besideProgram);
    QFETCH(QString, loadedFrom);

    QTemporaryDir cwdDir;
    QTemporaryDir programDir;
    // 1001, 1002 and 1008 are all present, so the dashboard has nothing to report and the only
    // boxes left are those of the UI check.
    const Rows table = withTree({ tablefixtures::headerRow(), row("1001", "1"), row("1002", "1"),
                                    row("1008", "1") },
        treeCodes(1));
    QMap<QString, Rows> books;
    if (inWorkingDirectory)
        books.insert(cwdDir.filePath("file/QM37H25_English.xlsx"), table);
    if (besideProgram)
        books.insert(programDir.filePath("file/QM37H25_English.xlsx"), table);
    for (const QString &path : books.keys())
        QDir().mkpath(QFileInfo(path).path());
    QCOMPARE(tablefixtures::writeWorkbooks(books), QString());

    tablefixtures::CurrentDirectory cwd(cwdDir.path());
    datafiles::setProgramDirectoryForTests(programDir.path());
    RecordingSeam seam;
    MainWindow1 monitor(nullptr, QString());
    // Reset right after the load and before the first check on the result: a failing check returns
    // from the function and would leave the setting to later tests.
    datafiles::setProgramDirectoryForTests(QString());
    MainWindow *hub = monitor.paraTableWindow;

    if (loadedFrom.isEmpty()) {
        QCOMPARE(seam.messageCount(), 1);
        QCOMPARE(seam.last()->title, QStringLiteral("Open parameter table"));
        const QString text = seam.last()->text;
        QVERIFY2(text.startsWith("The data file \"QM37H25_English.xlsx\" was not found."),
            qPrintable(text));
        QVERIFY(text.contains(QDir::toNativeSeparators(cwdDir.filePath("file"))));
        QVERIFY(text.contains(QDir::toNativeSeparators(programDir.filePath("file"))));
        QVERIFY(!hub->modelOf("1001"));
        return;
    }
    // (The UI check names the first monitor parameter this small table lacks.)
    for (const RecordingSeam::Entry &e : seam.entries)
        QVERIFY2(e.title == kUiCheckTitle, qPrintable(e.title + ": " + e.text));
    const QString expected = (loadedFrom == "cwd" ? cwdDir : programDir).path();
    // Canonical paths are compared because a temporary folder may be reached through a symbolic
    // link, which gives two texts for the same file.
    QCOMPARE(QFileInfo(hub->tableWorkbookPath).canonicalFilePath(),
        QFileInfo(expected + "/file/QM37H25_English.xlsx").canonicalFilePath());
    QVERIFY(hub->modelOf("1008"));
}

void tst_ParameterWorkbook::largeTablesGiveOneBox_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("address"); // of every data row; %1: a number of its own
    QTest::addColumn<QString>("expectedBox");
    QTest::addColumn<int>("loadedRows");

    QTest::newRow("100000 rows of one address: refused, one box")
        << 100000 << "1001"
        << "The parameter table has more than 10000 rows (100000 are in the workbook); no "
           "parameter was loaded."
        << 0;
    QStringList wrong;
    // The pattern "1%1" puts a 1 before four hex digits, so the 15 addresses run from 14000 to
    // 1400E and each is one character too long. The first ten, up to 14009, are listed by name.
    for (int i = 0; i < 10; ++i)
        wrong << QStringLiteral("参数表地址不符合规则！1%1").arg(0x4000 + i, 0, 16).toUpper();
    QTest::newRow("15 bad addresses: ten listed, the rest counted")
        << 15 << "1%1" << wrong.join('\n') + "\n... and 5 more" << 15;
    // The limit itself is still allowed: exactly 10000 rows load, with addresses from 4000 to
    // 670F.
    QTest::newRow("10000 rows: loaded") << 10000 << "%1" << QString() << 10000;
}

// A crafted start-up table cannot flood the user with boxes or take the
// machine's memory: rows are bounded before any model is built, and every
// problem of one load is in one box.
void tst_ParameterWorkbook::largeTablesGiveOneBox()
{
    QFETCH(int, rows);
    QFETCH(QString, address);
    QFETCH(QString, expectedBox);
    QFETCH(int, loadedRows);

    // The tag gives each data row a folder of its own, so the books do not replace each other.
    const QString dir = fixtureDir(QStringLiteral("large %1").arg(QTest::currentDataTag()));
    QDir().mkpath(dir + QStringLiteral("/file"));
    {
        // Written by libxlsxwriter, read by our libzip reader.
        WorkbookWriter writer;
        const QStringList header = tablefixtures::headerRow();
        for (int c = 0; c < header.size(); ++c)
            writer.write(1, c + 1, header.at(c));
        // A single tree code makes a single group. That is why one model is expected below even
        // for the refused table, where it has no rows.
        writer.write(2, 13, QStringLiteral("1Group 1"));
        for (int r = 0; r < rows; ++r) {
            // arg() prints a warning when the text has no %1, which would happen once for each of
            // the 100000 rows.
            const QString a = address.contains(QLatin1String("%1"))
                ? address.arg(QString::number(0x4000 + r, 16).toUpper())
                : address;
            // The writer counts from 1, so r + 2 starts just below the header. Only address,
            // value, type and group are filled in; the other cells stay empty.
            writer.write(r + 2, 1, a);
            writer.write(r + 2, 3, QStringLiteral("1"));
            writer.write(r + 2, 5, QStringLiteral("Uint16"));
            writer.write(r + 2, 8, QStringLiteral("1"));
        }
        QVERIFY2(writer.saveAs(fixtureBook(QStringLiteral("large %1").arg(QTest::currentDataTag()))),
            qPrintable(writer.errorString()));
    }
    tablefixtures::CurrentDirectory cwd(dir);
    RecordingSeam seam;
    MainWindow1 monitor(nullptr, QString());
    MainWindow *hub = monitor.paraTableWindow;

    QStringList tableBoxes;
    // The dashboard uses the same title as the table check, so its boxes are told apart by the
    // start of their text.
    for (const RecordingSeam::Entry &e : seam.entries)
        if (e.title == kTableTitle && !e.text.startsWith(QStringLiteral("初始化UI")))
            tableBoxes << e.text;
    QCOMPARE(tableBoxes, expectedBox.isEmpty() ? QStringList() : QStringList { expectedBox });
    QCOMPARE(hub->groupModels.size(), 1);
    QCOMPARE(hub->groupModels.value(0)->rowCount(), loadedRows);
}

void tst_ParameterWorkbook::cellProperties()
{
    WorkbookReader reader;
    QVERIFY2(reader.open(m_dir.filePath("cells.xlsx")), qPrintable(reader.errorString()));
    const QMap<int, QColor> colours { { 3, QColor(255, 173, 218) }, { 4, QColor(255, 224, 153) },
        { 6, QColor(144, 238, 144) } };
    QObject parent;
    // Called without a monitor, the loader hands its findings back in problems instead of showing
    // them. The models are children of parent and are deleted with it.
    const paramworkbook::ParameterTable t
        = paramworkbook::loadParameterSheet(reader, 1, colours, &parent);
    QCOMPARE(t.problems, QStringList());
    const QStandardItemModel *m = t.groupModels.value(0);
    QCOMPARE(m->parent(), &parent);
    QCOMPARE(m->rowCount(), 4);

    // Only an exact "读写" makes the value cell editable, and only that cell.
    const bool editable[] = { true, false, false, false };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 23; ++c)
            QCOMPARE(bool(m->item(r, c)->flags() & Qt::ItemIsEditable), c == 2 && editable[r]);

    QCOMPARE(m->item(0, 5)->background().color(), QColor(255, 173, 218));
    QCOMPARE(m->item(1, 0)->background().color(), QColor(255, 224, 153));
    // Class 9 is not a colour class: no background at all.
    QCOMPARE(m->item(2, 0)->data(Qt::BackgroundRole), QVariant());
    QCOMPARE(m->item(3, 22)->background().color(), QColor(144, 238, 144));
    QCOMPARE(m->item(1, 1)->toolTip(), QStringLiteral("Current"));
    QCOMPARE(m->item(1, 0)->toolTip(), QString());

    // The four rows in turn: "1" is 1; -5 in 16 bits is 65536 - 5, or 0xFFFB, which rowValue()
    // turns back into -5; "0010" is read as hex; 0.5 as Q15 is 0x4000.
    QCOMPARE(paramcells::rowRegisterValue(m, 0), std::optional<quint32>(1));
    QCOMPARE(paramcells::rowRegisterValue(m, 1), std::optional<quint32>(0xFFFB));
    QCOMPARE(paramcells::rowValue(m, 1), std::optional<double>(-5));
    QCOMPARE(paramcells::rowRegisterValue(m, 2), std::optional<quint32>(0x10));
    QCOMPARE(paramcells::rowRegisterValue(m, 3), std::optional<quint32>(0x4000));
    QCOMPARE(paramcells::rowValue(m, 3), std::optional<double>(0.5));
    QCOMPARE(t.highestAddress, QStringLiteral("1003"));

    // The loader gives the shown columns the cell font already, and no other.
    QCOMPARE(m->item(0, 0)->font(), paramworkbook::cellFont());
    QCOMPARE(m->item(2, 4)->font(), paramworkbook::cellFont());
    QVERIFY(!m->item(2, 5)->data(Qt::FontRole).isValid());
    // This call gives the headings their font, yet the cell at index 5 must still have none
    // afterwards.
    paramworkbook::setTableFonts(t.groupModels);
    QCOMPARE(m->horizontalHeaderItem(4)->font().pointSize(), 14);
    QCOMPARE(m->horizontalHeaderItem(4)->font().weight(), 60);
    QCOMPARE(m->item(3, 4)->font().pointSize(), 11);
    QVERIFY(!m->item(3, 5)->data(Qt::FontRole).isValid());
}

void tst_ParameterWorkbook::moreThanHundredDescriptions()
{
    WorkbookReader reader;
    QVERIFY2(reader.open(m_dir.filePath("described.xlsx")), qPrintable(reader.errorString()));
    QObject parent;
    const paramworkbook::ParameterTable t
        = paramworkbook::loadParameterSheet(reader, 2, {}, &parent);
    // An empty colour map is accepted and is not reported as a problem.
    QCOMPARE(t.problems, QStringList());
    const ValueDescriptionSet &d = t.descriptions;
    QCOMPARE(d.records.size(), 130);
    QCOMPARE(d.opModeRecordIndex, 60);
    for (int i = 0; i < d.records.size(); ++i) {
        const ValueDescription &r = d.records.at(i);
        // The rows alternate between the groups, so record 61 is in group index 1 at row 30.
        QCOMPARE(r.groupIndex, i % 2);
        QCOMPARE(r.row, i / 2);
        QCOMPARE(t.addrToRow.value(r.address), r.row);
        // "*Bit0~Bit3" is kept as the first and the last bit number side by side.
        QCOMPARE(r.starBits, QStringLiteral("03"));
        QCOMPARE(r.entries.size(), 2);
    }
    QCOMPARE(d.records.at(60).address, QStringLiteral("100A"));
    QCOMPARE(d.addrToStarBits.size(), 130);
    // A description without the star makes no record and no entry.
    QVERIFY(!d.addrToStarBits.contains("3000"));
}

void tst_ParameterWorkbook::registerValueOfText_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("radix");
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<quint32>>("expected");
    // An empty optional means that the text has no register value, which keeps a bad text apart
    // from a real 0.
    const std::optional<quint32> none;
    QTest::newRow("Uint16 D") << "Uint16"
                              << "D"
                              << "65535" << std::optional<quint32>(0xFFFF);
    // One more than 16 bits can hold must give nothing and not wrap round to 0.
    QTest::newRow("Uint16 D too big") << "Uint16"
                                      << "D"
                                      << "65536" << none;
    QTest::newRow("Int16 D negative") << "Int16"
                                      << "D"
                                      << "-256" << std::optional<quint32>(0xFF00);
    QTest::newRow("Int32 D negative") << "Int32"
                                      << "D"
                                      << "-1" << std::optional<quint32>(0xFFFFFFFF);
    QTest::newRow("Uint32 D") << "Uint32"
                              << "D"
                              << "4294967295" << std::optional<quint32>(0xFFFFFFFF);
    // -0.5 * 32768 is -16384, whose 16-bit pattern is 0xC000.
    QTest::newRow("Q15 D") << "Q15"
                           << "D"
                           << "-0.5" << std::optional<quint32>(0xC000);
    QTest::newRow("Q10 D") << "Q10"
                           << "D"
                           << "-1" << std::optional<quint32>(0xFC00);
    QTest::newRow("H any type") << "Uint32"
                                << "H"
                                << "60400010" << std::optional<quint32>(0x60400010);
    QTest::newRow("H lower case") << "Uint16"
                                  << "H"
                                  << "00ff" << std::optional<quint32>(0xFF);
    QTest::newRow("H not hex") << "Uint16"
                               << "H"
                               << "12G4" << none;
    // Nine hex digits need more than 32 bits here.
    QTest::newRow("H too long") << "Uint32"
                                << "H"
                                << "123456789" << none;
    QTest::newRow("D not a number") << "Int16"
                                    << "D"
                                    << "abc" << none;
    QTest::newRow("D empty") << "Uint16"
                             << "D"
                             << "" << none;
    // "12" is a valid number, but an unknown type gives no register value for it.
    QTest::newRow("D unknown type") << "Float"
                                    << "D"
                                    << "12" << none;
}

void tst_ParameterWorkbook::registerValueOfText()
{
    QFETCH(QString, type);
    QFETCH(QString, radix);
    QFETCH(QString, text);
    // Compares with the "expected" column of the current data row.
    QTEST(paramcells::registerValueOfText(type, radix, text), "expected");
}

void tst_ParameterWorkbook::changedTextIsNotReadAsTheOldValue()
{
    QStandardItemModel model;
    QList<QStandardItem *> items;
    // Ten cells are needed because the radix stands at index 9; the value is at index 2 and the
    // type at index 4.
    for (int c = 0; c < 10; ++c)
        items << new QStandardItem;
    items[4]->setText("Int16");
    items[9]->setText("D");
    model.appendRow(items);

    // The text passed in is hex although the row's radix is "D". It is shown in the row's own
    // form: 0xFFFE as a decimal Int16 is -2.
    paramcells::storeRegisterText(&model, 0, "FFFE");
    QCOMPARE(model.item(0, 2)->text(), QStringLiteral("-2"));
    QCOMPARE(paramcells::rowRegisterValue(&model, 0), std::optional<quint32>(0xFFFE));

    // A text set past these functions is read afresh, not as the kept value.
    model.item(0, 2)->setText("7");
    QCOMPARE(paramcells::rowRegisterValue(&model, 0), std::optional<quint32>(7));
    model.item(0, 2)->setText("oops");
    // A text that is no number gives nothing, and neither the 7 nor the 0xFFFE from before.
    QCOMPARE(paramcells::rowRegisterValue(&model, 0), std::optional<quint32>());

    paramcells::setRowValueText(&model, 0, "-3");
    // setRowValueText() stores the register value beside the new text: -3 in 16 bits is 0xFFFD.
    QCOMPARE(model.item(0, 2)->data(paramcells::RegisterValueRole), QVariant(0xFFFDu));
    QCOMPARE(paramcells::rowValue(&model, 0), std::optional<double>(-3));
    // A missing row gives nothing and changes nothing.
    paramcells::setRowValueText(&model, 5, "1");
    QCOMPARE(paramcells::rowRegisterValue(&model, 5), std::optional<quint32>());
    QCOMPARE(model.rowCount(), 1);
}

QTEST_MAIN(tst_ParameterWorkbook)
#include "tst_parameterworkbook.moc"
