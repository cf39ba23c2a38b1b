// The parameter workbooks the program ships, as the build generates them
// into build/file/: they pass the header check of the group tree, hold every
// address that the program's windows reach through the table, have rows the
// table loader accepts, and the simulated drive's start values read back as
// the workbook's values, also as mbpoll reads them from the simulated drive
// started with them. Every cell is a text cell, as openpyxl sees it.

#include "table/valueconversions.h"
#include "table/workbook.h"
#include "support/drivesimfixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace
{

// The names serve twice: with a suffix they name the shipped files, and as they stand they are the
// keys of m_shipped. A data row must pass one of these two, because a lookup under another name
// would quietly add an empty entry.
const QString kStandard = QStringLiteral("QM37H25_English");
const QString kEtherCat = QStringLiteral("QM37H25_EtherCAT_English");

// The suffix carries its own dot: ".xlsx" gives the workbook and ".registers" the drive's start
// values, so both files of a pair share one base name.
QString shippedPath(const QString &name, const QString &suffix)
{
    // SERVO_BUILD_DIR has to be a string literal supplied by the build, because it is joined with
    // "/file/" at compile time.
    return QStringLiteral(SERVO_BUILD_DIR "/file/") + name + suffix;
}

// Workbook columns, 1-based.
enum {
    // The numbers follow from the order, so an entry put in the middle moves all later columns.
    // Remark (12) bounds the cells kept for a row, and Classification (13) starts the group tree,
    // whose child names begin in column 14.
    Address = 1,
    Name,
    Value,
    Range,
    Type,
    Access,
    Colour,
    Group,
    Description,
    Radix,
    DecimalPlace,
    Remark,
    Classification
};

struct Parameter {
    int row = 0;
    QStringList cells; // columns 1..12; cells[Value - 1] is the value text
    // Takes the 1-based column and shifts it to the list index, so cell(Type) reads cells[4]. A
    // column beyond 12 gives an empty string instead of an out-of-range access.
    QString cell(int column) const { return cells.value(column - 1); }
    // Decides how many registers a row occupies: two for Uint32 and Int32, one for the other
    // types, the Q formats included. The overlap check, the register counts and the reading of
    // start values all depend on it.
    bool is32Bit() const
    {
        return cell(Type) == QLatin1String("Uint32") || cell(Type) == QLatin1String("Int32");
    }
};

// One workbook as read by readShipped(). A non-empty error means that the other members were left
// empty. byAddress holds positions in parameters, so that list must not be reordered or shortened
// after reading.
struct Shipped {
    QString error;
    QStringList header;
    QVector<Parameter> parameters; // in workbook order
    // value() gives 0 for an address that is absent, which is also the position of the first row.
    // A test therefore has to know that the address is present before it uses the result as an
    // index.
    QMap<QString, int> byAddress; // address -> index into parameters
    QStringList groupCodes; // column 13 from row 2 to the first empty cell
    // Keyed by the 1-based group number, the same number that the Group cells of the parameters
    // hold.
    QMap<int, QStringList> children;
};

// Reads the first worksheet as the table loader and the tree loader do.
Shipped readShipped(const QString &name)
{
    Shipped s;
    WorkbookReader reader;
    // Returns at once with only the error set; initTestCase() turns that into a failure that names
    // the workbook.
    if (!reader.open(shippedPath(name, QStringLiteral(".xlsx")))) {
        s.error = reader.errorString();
        return s;
    }
    for (int c = 1; c <= 23; ++c)
        s.header.append(reader.cellText(1, c));
    // The first empty address cell ends the list, so rows below a gap would not be seen. As no row
    // is skipped, the parameter at index i always comes from sheet row i + 2.
    for (int r = 2; !reader.cellText(r, Address).isEmpty(); ++r) {
        Parameter p;
        p.row = r;
        for (int c = 1; c <= Remark; ++c)
            p.cells.append(reader.cellText(r, c));
        // The size before the append is the index that this row is about to get. If an address
        // came twice, the map would keep the later row while the list held both;
        // rowsLoadWithoutComplaint() rejects such a workbook.
        s.byAddress.insert(p.cell(Address), s.parameters.size());
        s.parameters.append(p);
    }
    // The group tree shares the rows with the parameters but has its own end, so it is walked
    // separately: the number of groups does not depend on the number of parameters.
    for (int r = 2; !reader.cellText(r, Classification).isEmpty(); ++r) {
        s.groupCodes.append(reader.cellText(r, Classification));
        QStringList names;
        for (int c = Classification + 1; !reader.cellText(r, c).isEmpty(); ++c)
            names.append(reader.cellText(r, c));
        // The code has already been appended, so the size is its 1-based number: the code in row 2
        // gets key 1, the one in row 3 key 2.
        s.children.insert(s.groupCodes.size(), names);
    }
    return s;
}

// The drive's start values: register -> 4 upper-case hex digits. Empty when
// a line is not "ADDR VALUE" in that form.
QMap<int, QString> readRegisterFile(const QString &name, QString *error)
{
    // Callers pass an empty error string and look at it afterwards, since it is written only on
    // failure. It also tells a failed read from a file without entries, as both give an empty map.
    QMap<int, QString> registers;
    QFile file(shippedPath(name, QStringLiteral(".registers")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = file.errorString();
        return {};
    }
    // Lower-case digits, a second blank or trailing text make a line invalid. The strict form
    // matters because the values are later compared as text with upper-case hex.
    const QRegularExpression line(QStringLiteral("^([0-9A-F]{4}) ([0-9A-F]{4})$"));
    for (const QByteArray &raw : file.readAll().split('\n')) {
        // Splitting at the line feeds leaves an empty last piece when the file ends with one, so
        // empty pieces must not count as bad lines.
        if (raw.isEmpty())
            continue;
        const QRegularExpressionMatch m = line.match(QString::fromLatin1(raw));
        if (!m.hasMatch()) {
            *error = QStringLiteral("bad line: ") + QString::fromLatin1(raw);
            return {};
        }
        // The register number becomes an integer so that the neighbour of a 32-bit value can be
        // found by adding 1; the value stays text, which keeps its leading zeros.
        registers.insert(m.captured(1).toInt(nullptr, 16), m.captured(2));
    }
    return registers;
}

// Builds addresses in the form of the workbook's cells, both ends included: range(0x303A, 0x3040,
// 2) gives 303A, 303C, 303E, 3040. The digits are not padded, so four-digit addresses need a start
// of at least 0x1000, and the step must be positive for the loop to end.
QStringList range(int first, int last, int step = 1)
{
    QStringList out;
    for (int a = first; a <= last; a += step)
        out.append(QString::number(a, 16).toUpper());
    return out;
}

// The (name, address) pairs the program checks against every loaded table,
// in the order it checks them.
const QVector<QPair<QString, QString>> &uiCheckPairs()
{
    // Two addresses stand in the list twice under different names, 1001 and 1316, so the 67 pairs
    // cover 65 addresses. The list is built on the first call and then shared by reference.
    static const QVector<QPair<QString, QString>> pairs { { "电流给定值", "1001" },
        { "速度设定值", "1002" }, { "位置设定值", "1008" }, { "速度给定选择", "108C" },
        { "工作模式", "100A" }, { "计算过载最大电流", "100D" }, { "额定电流值", "100F" },
        { "过载时间", "1010" }, { "电流环给定", "1062" }, { "位置环给定", "10D0" },
        { "驱动器电流最大输出", "100E" }, { "电子齿轮分子0", "10D1" }, { "电子齿轮分子1", "10D2" },
        { "电子齿轮分子2", "10D3" }, { "电子齿轮分母", "10D4" }, { "电流环限制选择", "1065" },
        { "转速限制", "108D" }, { "位置到达误差范围", "10D6" }, { "位置到达误差等待时间", "10D5" },
        { "反馈类型", "117D" }, { "电机极对数", "1184" }, { "转速标定值", "117E" },
        { "最高转速限制", "1182" }, { "旋变极对数", "1185" }, { "旋变相位补偿", "1186" },
        { "旋变SIN增益", "1316" }, { "CAN通讯节点id", "1154" }, { "自主上报时间", "1157" },
        { "DIx输入滤波响应时间", "122F" }, { "警告屏蔽", "122C" }, { "故障屏蔽", "122D" },
        { "故障锁定", "122E" }, { "启动方式", "1000" }, { "曲线类型", "1254" },
        { "曲线采样时间", "1255" }, { "曲线幅值", "1256" }, { "IO输入信号", "1301" },
        { "IO输出信号", "1302" }, { "故障信号1", "1303" }, { "状态信号1", "1304" },
        { "驱动器故障信号3", "130C" }, { "驱动器故障信号2", "130A" }, { "状态信号2", "130B" },
        { "电机速度反馈值", "1306" }, { "电机实际电流值", "1305" }, { "电机当前位置值", "1308" },
        { "Acceleration", "1318" }, { "驱动器温度", "130D" }, { "电机温度", "130E" },
        { "电角度", "1319" }, { "母线电压值", "1310" }, { "模似输入0电压值", "1311" },
        { "U相电流值", "1314" }, { "W相电流值", "1315" }, { "旋变SIN", "1316" },
        { "旋变COS", "1317" }, { "保存参数", "1297" }, { "命令1", "100B" }, { "命令2", "100C" },
        { "Vout0测试选择", "1248" }, { "Vout1测试选择", "124A" }, { "Vout2测试选择", "124C" },
        { "Vout3测试选择", "124E" }, { "速度环控制加速度", "1048" }, { "速度环控制减速度", "104A" },
        { "RS485地址", "114E" }, { "电流标定值", "1001" } };
    return pairs;
}

// The EtherCAT mapping window's 418 registers: assigned counts, assignment
// positions, entry counts of 1600h-1607h and 1A00h-1A07h, and their entries
// (one 32-bit parameter each, every second register).
QStringList etherCatMappingAddresses()
{
    QStringList a { QStringLiteral("308C"), QStringLiteral("308D") };
    // With the two counts above, these are the single-register rows: 2 + 16 + 8 + 8 = 34.
    a << range(0x308E, 0x309D) << range(0x3004, 0x300B) << range(0x309E, 0x30A5);
    const int firstRuns[8] = { 0x303A, 0x3042, 0x304A, 0x3052, 0x305A, 0x3062, 0x306A, 0x3072 };
    const int secondRuns[8] = { 0x30AA, 0x30BA, 0x30CA, 0x30DA, 0x314A, 0x315A, 0x316A, 0x317A };
    // Each pass adds 4 + 8 entries. The second register of the last entry is the one just before
    // the next run: 303A to 3040 occupies 303A-3041, and the next run starts at 3042.
    for (int i = 0; i < 8; ++i)
        a << range(firstRuns[i], firstRuns[i] + 6, 2)
          << range(secondRuns[i], secondRuns[i] + 14, 2);
    // Twelve entries for each start, 96 in all. Together with the 32 and 64 from the loop above
    // that makes 192 entries of two registers, so the list has 34 + 192 = 226 addresses for 34 +
    // 384 = 418 registers.
    for (const int start : { 0x30EA, 0x3102, 0x311A, 0x3132, 0x318A, 0x31A2, 0x31BA, 0x31D2 })
        a << range(start, start + 22, 2);
    return a;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills a
// table, and the slot of the same name without the ending then runs once for each of its rows.
class tst_ShippedWorkbooks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void headerPassesTheTreeCheck_data();
    void headerPassesTheTreeCheck();
    void holdsEveryUiCheckAddress_data();
    void holdsEveryUiCheckAddress();
    void holdsTheAddressesTheWindowsUse_data();
    void holdsTheAddressesTheWindowsUse();
    void valueFormsTheWindowsRelyOn_data();
    void valueFormsTheWindowsRelyOn();
    void rowsLoadWithoutComplaint_data();
    void rowsLoadWithoutComplaint();
    void treeHasALoginOnlyGroup_data();
    void treeHasALoginOnlyGroup();
    void descriptionsTheDialogsRead();
    void etherCatWorkbookKeepsTheSharedRows();
    void driveStartValuesReadBackAsTheTable_data();
    void driveStartValuesReadBackAsTheTable();
    void simulatedDriveServesTheStartValues_data();
    void simulatedDriveServesTheStartValues();
    void everyCellIsATextCell_data();
    void everyCellIsATextCell();

private:
    // Filled once by initTestCase() and only read afterwards, so the tests do not depend on each
    // other's order.
    QMap<QString, Shipped> m_shipped;
};

// Runs before all the tests. If a check fails here, Qt Test does not run them, so they can count
// on both workbooks being read and holding at least one parameter.
void tst_ShippedWorkbooks::initTestCase()
{
    for (const QString &name : { kStandard, kEtherCat }) {
        Shipped s = readShipped(name);
        QVERIFY2(s.error.isEmpty(), qPrintable(name + QStringLiteral(": ") + s.error));
        QVERIFY2(!s.parameters.isEmpty(), qPrintable(name + QStringLiteral(" holds no parameter")));
        m_shipped.insert(name, s);
    }
}

// Gives one run per workbook. Several other _data slots call this function, so a row added here
// also adds a run to those tests.
void tst_ShippedWorkbooks::headerPassesTheTreeCheck_data()
{
    QTest::addColumn<QString>("workbook");
    QTest::newRow("standard") << kStandard;
    QTest::newRow("EtherCAT") << kEtherCat;
}

void tst_ShippedWorkbooks::headerPassesTheTreeCheck()
{
    QFETCH(QString, workbook);
    // The tree loader checks every worksheet of the workbook.
    WorkbookReader reader;
    // Opens the file again, since the data kept by initTestCase() covers the first worksheet only.
    QVERIFY(reader.open(shippedPath(workbook, QStringLiteral(".xlsx"))));
    QVERIFY(reader.sheetCount() >= 1);
    // cellText() reads from the selected sheet, so each sheet has to be selected before its header
    // is compared.
    for (int sheet = 0; sheet < reader.sheetCount(); ++sheet) {
        QVERIFY(reader.selectSheet(sheet));
        QCOMPARE(reader.cellText(1, 1), QStringLiteral("Address"));
        QCOMPARE(reader.cellText(1, 2), QStringLiteral("Name"));
        QCOMPARE(reader.cellText(1, 11), QStringLiteral("Decimal place"));
        QCOMPARE(reader.cellText(1, 13), QStringLiteral("Parameter classification"));
    }
}

void tst_ShippedWorkbooks::holdsEveryUiCheckAddress_data()
{
    headerPassesTheTreeCheck_data();
}

void tst_ShippedWorkbooks::holdsEveryUiCheckAddress()
{
    QFETCH(QString, workbook);
    const Shipped &s = m_shipped[workbook];
    // Pins the length of the list, so a pair lost or added while editing the table is noticed even
    // though the remaining addresses are all present.
    QCOMPARE(uiCheckPairs().size(), 67);
    // Only the address decides; the name of the pair goes into the message. The test stops at the
    // first address that is missing.
    for (const auto &pair : uiCheckPairs())
        QVERIFY2(s.byAddress.contains(pair.second),
            qPrintable(
                QStringLiteral("没有该地址，不符合规则！%1%2").arg(pair.second, pair.first)));
}

void tst_ShippedWorkbooks::holdsTheAddressesTheWindowsUse_data()
{
    QTest::addColumn<QString>("workbook");
    QTest::addColumn<QStringList>("addresses");

    // Registers the monitor poll writes into the table, block by block
    // (the second words of 32-bit values and the unused 1329 have no row).
    const QStringList block0 { "1301", "1302", "1303", "1304", "1305", "1306", "1308", "130A",
        "130B", "130C", "130D", "130E", "130F", "1310" };
    // The range ends at 131E and 1320 is appended by hand, which leaves 131F out: 14 + 1 = 15
    // addresses.
    const QStringList block1 = range(0x1311, 0x131E) << QStringLiteral("1320");
    const QStringList block2 { "1321", "1322", "1323", "1324", "1325", "1326", "1327", "1328",
        "132A", "132C", "132E", "1330" };
    const QStringList block3 { "1332", "1333", "1334", "1336", "1338", "133A", "133C", "133E",
        "1340" };
    const QStringList block5 { "1000", "1001", "1002", "1004", "1006", "1008", "100A", "100B",
        "100C", "100D", "100E", "100F" };
    // The key becomes part of the data row's name, so it has to be unique: a repeated key would
    // replace the earlier list. An address may appear under several uses.
    const QMap<QString, QStringList> uses {
        { "monitor block 1301", block0 },
        { "monitor block 1311", block1 },
        { "monitor block 1321", block2 },
        { "monitor block 1332", block3 },
        { "rows a download never writes", { "1342", "1344", "1346", "1348", "134A", "1296" } },
        { "rows a partial download leaves out", { "117B", "12BE", "12C1" } },
        { "monitor block 1000", block5 },
        { "set-points, gauges and mirrors", { "1182", "1180", "1199", "117D", "108C" } },
        { "request and command jobs", { "1024", "1297", "122F", "100B", "100C" } },
        { "DI/DO functions", range(0x1230, 0x123F) },
        { "alarm words",
            { "1303", "1325", "130A", "130C", "122C", "122D", "122E", "1245", "1246", "1247" } },
        { "oscilloscope", { "1248", "124A", "124C", "124E", "1250", "1251", "117E" } },
        { "curve test", { "1254", "1255", "1256" } },
        { "discharge", { "12B2", "12B3", "12BA", "12BB", "12BC", "12BD", "1326" } },
        { "voltage detection", { "1298", "1299" } },
        { "drive version", { "133E", "1338", "133C", "1334", "133A", "1336", "1340" } },
        { "RS422/485 link", range(0x114E, 0x1152) },
        { "CAN link", range(0x1154, 0x1159) },
        { "communication time-out", { "115A", "115B", "115C" } },
        { "wizard motor and ratings",
            { "117D", "1184", "1180", "139C", "1199", "100F", "100E", "100D", "1010", "117E",
                "1182", "1295" } },
        { "wizard loop tests",
            { "1001", "1002", "1008", "100F", "1062", "1065", "108D", "108C", "10D0", "100A",
                "1000" } },
        { "wizard application configuration",
            { "10D6", "10D5", "109C", "109D", "1004", "1006", "1008", "1308", "1000", "1065",
                "108D", "1062", "108C", "10D0", "1092", "5002", "5080", "5082", "1155" } },
        { "command-source dialogs",
            { "100A", "10D0", "10D1", "10D4", "108C", "1062", "108D", "1065", "10FB", "1000" } },
        { "fieldbus activation", { "1000", "5002", "5003" } },
        { "factory tools",
            { "1024", "138C", "139E", "13A0", "13A2", "13A4", "13A6", "13A7", "13A8", "1000",
                "100A", "1002", "1306", "1308", "1165", "1166", "1193", "1167" } },
    };
    for (auto it = uses.cbegin(); it != uses.cend(); ++it) {
        QTest::newRow(qPrintable(QStringLiteral("standard: ") + it.key()))
            << kStandard << it.value();
        QTest::newRow(qPrintable(QStringLiteral("EtherCAT: ") + it.key()))
            << kEtherCat << it.value();
    }
    // Only the EtherCAT workbook gets this row, because the standard one has no such mapping. The
    // test function recognises the row by this exact text, so both places must change together.
    QTest::newRow("EtherCAT: PDO assignment and mapping")
        << kEtherCat << etherCatMappingAddresses();
}

void tst_ShippedWorkbooks::holdsTheAddressesTheWindowsUse()
{
    QFETCH(QString, workbook);
    QFETCH(QStringList, addresses);
    const Shipped &s = m_shipped[workbook];
    // Missing addresses are collected first, so one failure names all that this use lacks rather
    // than just the first.
    QStringList missing;
    for (const QString &address : addresses)
        if (!s.byAddress.contains(address))
            missing.append(address);
    QVERIFY2(missing.isEmpty(),
        qPrintable(QStringLiteral("missing: ") + missing.join(QLatin1Char(' '))));
    // The tag is a plain char pointer; the QByteArray makes this a comparison of the text, not of
    // two pointers. By now all addresses are known to be present, so the index lookups below
    // cannot fall back to row 0.
    if (QTest::currentDataTag() == QByteArray("EtherCAT: PDO assignment and mapping")) {
        // Every register of the binding belongs to exactly one of these rows.
        int registers = 0;
        for (const QString &address : addresses)
            registers += s.parameters.at(s.byAddress.value(address)).is32Bit() ? 2 : 1;
        QCOMPARE(addresses.size(), 226);
        QCOMPARE(registers, 418);
    }
}

void tst_ShippedWorkbooks::valueFormsTheWindowsRelyOn_data()
{
    // Each data row is a group of addresses that share one form: the radix letter expected in the
    // Radix cell, and whether the type takes two registers.
    QTest::addColumn<QString>("workbook");
    QTest::addColumn<QStringList>("addresses");
    QTest::addColumn<QString>("radix");
    QTest::addColumn<bool>("wide");

    // Windows read these cells as four hex digits ...
    const QStringList hex16 = QStringList { "100A", "108C", "108D", "1065", "100B", "100C", "1301",
        "1302", "1303", "1325", "1326", "130A", "130C", "122C", "122D", "122E", "1245", "1246",
        "1247", "1254", "117D", "1151", "115C", "1024", "1297", "1250", "1251" }
        + range(0x1230, 0x123F);
    // ... these as decimal numbers ...
    const QStringList decimal16 { "1000", "122F", "1298", "1299", "12B2", "12B3", "12BA", "12BB",
        "12BC", "12BD", "1248", "124A", "124C", "124E", "1255", "1256", "114E", "114F", "1150",
        "1152", "1154", "1155", "1156", "1157", "1158", "1159", "115A", "115B", "1184", "1199",
        "100D", "100E", "100F", "1010", "117E", "1182", "1001", "1062", "10D0", "10D1", "10D4",
        "10FB", "1295", "1296", "5002", "5003" };
    // ... and these span two registers.
    const QStringList decimal32 { "1002", "1004", "1006", "1008", "1306", "1308", "1180", "139C",
        "10D6", "132A", "132C", "132E", "1330", "5080", "5082" };
    const QStringList hex32 { "1334", "1336", "1338", "133A", "133C", "133E", "1340", "1342",
        "1344", "1346", "1348", "134A", "139E", "13A0", "13A2", "13A4", "13A8", "138C" };
    for (const QString &workbook : { kStandard, kEtherCat }) {
        const QString tag
            = workbook == kStandard ? QStringLiteral("standard") : QStringLiteral("EtherCAT");
        QTest::newRow(qPrintable(tag + ": 16-bit hex"))
            << workbook << hex16 << QStringLiteral("H") << false;
        QTest::newRow(qPrintable(tag + ": 16-bit decimal"))
            << workbook << decimal16 << QStringLiteral("D") << false;
        QTest::newRow(qPrintable(tag + ": 32-bit decimal"))
            << workbook << decimal32 << QStringLiteral("D") << true;
        QTest::newRow(qPrintable(tag + ": 32-bit hex"))
            << workbook << hex32 << QStringLiteral("H") << true;
    }
    // The CANopen mapping window: per PDO (12 registers from 1500 on) four
    // 32-bit entries as eight hex digits, then number of mapped objects,
    // transmission type, inhibit time and event timer in decimal.
    QStringList canopenEntries;
    QStringList canopenSettings;
    // PDO 0 has its entries at 1500, 1502, 1504 and 1506 and its settings at 1508-150B. PDO 1
    // starts 12 registers later at 150C, with settings at 1514-1517, and PDO 7 ends at 155F.
    for (int pdo = 0; pdo < 8; ++pdo) {
        canopenEntries << range(0x1500 + 12 * pdo, 0x1506 + 12 * pdo, 2);
        canopenSettings << range(0x1508 + 12 * pdo, 0x150B + 12 * pdo);
    }
    for (const QString &workbook : { kStandard, kEtherCat }) {
        const QString tag
            = workbook == kStandard ? QStringLiteral("standard") : QStringLiteral("EtherCAT");
        QTest::newRow(qPrintable(tag + ": CANopen mapping entries"))
            << workbook << canopenEntries << QStringLiteral("H") << true;
        QTest::newRow(qPrintable(tag + ": CANopen PDO settings"))
            << workbook << canopenSettings << QStringLiteral("D") << false;
    }
    // The mapping window shows counts as decimal, positions as object
    // numbers ("1600") and entries as eight hex digits.
    const QStringList counts
        = QStringList { "308C", "308D" } + range(0x3004, 0x300B) + range(0x309E, 0x30A5);
    // The 32-bit entries are what remains of the 226 mapping addresses once the 18 counts and the
    // 16 assignment positions are taken out, which leaves 192. Deriving them this way keeps the
    // three data rows in step with the full list.
    QStringList entries = etherCatMappingAddresses();
    for (const QString &a : counts + range(0x308E, 0x309D))
        entries.removeAll(a);
    QTest::newRow("EtherCAT: mapping counts")
        << kEtherCat << counts << QStringLiteral("D") << false;
    QTest::newRow("EtherCAT: assignment positions")
        << kEtherCat << range(0x308E, 0x309D) << QStringLiteral("H") << false;
    QTest::newRow("EtherCAT: mapping entries")
        << kEtherCat << entries << QStringLiteral("H") << true;
}

void tst_ShippedWorkbooks::valueFormsTheWindowsRelyOn()
{
    QFETCH(QString, workbook);
    QFETCH(QStringList, addresses);
    QFETCH(QString, radix);
    QFETCH(bool, wide);
    const Shipped &s = m_shipped[workbook];
    for (const QString &address : addresses) {
        // This has to come before the lookup: an absent address would otherwise yield index 0, and
        // the first parameter would be tested in its place.
        QVERIFY2(s.byAddress.contains(address), qPrintable(address));
        const Parameter &p = s.parameters.at(s.byAddress.value(address));
        QVERIFY2(p.cell(Radix) == radix,
            qPrintable(address + QStringLiteral(" radix ") + p.cell(Radix)));
        QVERIFY2(
            p.is32Bit() == wide, qPrintable(address + QStringLiteral(" type ") + p.cell(Type)));
        // A hex value must have its leading zeros, four digits per register: 1 in a 32-bit cell
        // reads "00000001". Decimal values have no fixed width, so only their radix and type are
        // checked.
        if (radix == QLatin1String("H"))
            QVERIFY2(p.cell(Value).size() == (wide ? 8 : 4),
                qPrintable(address + QStringLiteral(" value ") + p.cell(Value)));
    }
}

void tst_ShippedWorkbooks::rowsLoadWithoutComplaint_data()
{
    headerPassesTheTreeCheck_data();
}

void tst_ShippedWorkbooks::rowsLoadWithoutComplaint()
{
    QFETCH(QString, workbook);
    const Shipped &s = m_shipped[workbook];
    const QRegularExpression address(QStringLiteral("^[0-9A-F]{4}$"));
    const QStringList types { "Uint16", "Int16", "Uint32", "Int32", "Q15", "Q13", "Q10", "Q0" };
    QSet<QString> seen;
    // Holds every register taken so far, including the second ones of 32-bit rows, which have no
    // row of their own.
    QMap<int, QString> registers; // register -> the row holding it
    int descriptions = 0;
    for (const Parameter &p : s.parameters) {
        const QString a = p.cell(Address);
        // Kept in a variable because all the checks of this row report it, giving both the sheet
        // row and the address to look for.
        const QByteArray where = QStringLiteral("row %1 (%2)").arg(p.row).arg(a).toUtf8();
        QVERIFY2(address.match(a).hasMatch(), where.constData());
        QVERIFY2(!seen.contains(a), where.constData());
        seen.insert(a);
        QVERIFY2(!p.cell(Name).isEmpty(), where.constData());
        QVERIFY2(types.contains(p.cell(Type)), where.constData());
        QVERIFY2(p.cell(Access) == QStringLiteral("读写") || p.cell(Access) == QStringLiteral("读"),
            where.constData());
        // toInt() gives 0 for an empty or non-numeric cell, so the lower bound of 1 also rejects
        // those, here and for the group below.
        const int colour = p.cell(Colour).toInt();
        QVERIFY2(colour >= 1 && colour <= 6, where.constData());
        const int group = p.cell(Group).toInt();
        // The group is a 1-based position in the classification column, so it may not exceed the
        // number of group codes found there.
        QVERIFY2(group >= 1 && group <= s.groupCodes.size(), where.constData());
        QVERIFY2(p.cell(Radix) == QLatin1String("D") || p.cell(Radix) == QLatin1String("H"),
            where.constData());
        if (p.cell(Description).startsWith(QLatin1Char('*')))
            ++descriptions;
        // A 32-bit parameter holds its address and the next register; no
        // other parameter may sit on either.
        const int first = a.toInt(nullptr, 16);
        // A Uint32 at 1002 takes 1002 and 1003, and a later row at 1003 then fails as overlapping
        // 1002. It works in either order: if 1003 came first, the second pass for 1002 would find
        // it taken.
        for (int r = first; r < first + (p.is32Bit() ? 2 : 1); ++r) {
            QVERIFY2(!registers.contains(r),
                qPrintable(
                    QString::fromUtf8(where) + QStringLiteral(" overlaps ") + registers.value(r)));
            registers.insert(r, a);
        }
    }
    // The table keeps at most 100 value descriptions.
    QVERIFY2(descriptions <= 100, qPrintable(QString::number(descriptions)));
}

void tst_ShippedWorkbooks::treeHasALoginOnlyGroup_data()
{
    headerPassesTheTreeCheck_data();
}

void tst_ShippedWorkbooks::treeHasALoginOnlyGroup()
{
    QFETCH(QString, workbook);
    const Shipped &s = m_shipped[workbook];
    int loginOnly = 0;
    QSet<int> used;
    // Gathers the group numbers in use first, so that the loop below can tell for each code
    // whether any parameter belongs to it.
    for (const Parameter &p : s.parameters)
        used.insert(p.cell(Group).toInt());
    for (int g = 0; g < s.groupCodes.size(); ++g) {
        const QString code = s.groupCodes.at(g);
        // Entries are numbered by their order; the digits must agree.
        int digits = 0;
        // Splits the code into its number and the rest: "3*Name" gives 3 and "*Name". A name
        // beginning with a digit would be drawn into the number, and a code without digits gives
        // 0; neither passes the comparison with g + 1.
        while (digits < code.size() && code.at(digits).isDigit())
            ++digits;
        QCOMPARE(code.left(digits).toInt(), g + 1);
        const QString rest = code.mid(digits);
        if (rest.startsWith(QLatin1Char('*')))
            ++loginOnly;
        // A name has to follow the number. With a star in front, the rest needs at least two
        // characters, as the star alone is no name.
        QVERIFY2(rest.size() > (rest.startsWith(QLatin1Char('*')) ? 1 : 0), qPrintable(code));
        QVERIFY2(used.contains(g + 1), qPrintable(code + QStringLiteral(" has no parameter")));
    }
    QCOMPARE(loginOnly, 1);
}

void tst_ShippedWorkbooks::descriptionsTheDialogsRead()
{
    for (const QString &workbook : { kStandard, kEtherCat }) {
        const Shipped &s = m_shipped[workbook];
        // The operation-mode dialog looks up the modes 0-7 in the record of
        // 100A and the torque direction in its "#" block.
        const QStringList mode
            = s.parameters.at(s.byAddress.value("100A")).cell(Description).split('\n');
        QVERIFY(mode.value(0).startsWith(QLatin1Char('*')));
        // The colon in the pattern keeps mode 1 from matching a line such as "10:". The search
        // covers all lines of the record, so a digit may match more than once.
        for (int m = 0; m < 8; ++m)
            QVERIFY2(mode.filter(QRegularExpression(QStringLiteral("^%1:").arg(m))).size() >= 1,
                qPrintable(QString::number(m)));
        const int hash = mode.indexOf(QRegularExpression(QStringLiteral("^#Bit4~Bit4$")));
        // indexOf() gives -1 when the line is missing. Index 0 is ruled out as well, since the
        // first line is the one with the star.
        QVERIFY(hash > 0);
        // value() gives an empty string past the last line, so a block cut short fails here
        // instead of reading out of range.
        QVERIFY(mode.value(hash + 1).startsWith(QLatin1Char('0')));
        QVERIFY(mode.value(hash + 2).startsWith(QLatin1Char('1')));
        // The DI/DO dialog puts "0: DI控制" into the cell of 1000 in
        // description display.
        const QStringList source
            = s.parameters.at(s.byAddress.value("1000")).cell(Description).split('\n');
        // The whole line must match, including the blank after the colon; a line that merely
        // contains the text does not count.
        QVERIFY(source.contains(QStringLiteral("0: DI控制")));
        QVERIFY(source.contains(QStringLiteral("10: 运行")));
    }
}

void tst_ShippedWorkbooks::etherCatWorkbookKeepsTheSharedRows()
{
    const Shipped &standard = m_shipped[kStandard];
    const Shipped &ethercat = m_shipped[kEtherCat];
    QCOMPARE(ethercat.header, standard.header);
    // Has to come before the loop, which uses the standard workbook's indices on the EtherCAT
    // list. It also demands that the EtherCAT workbook has rows of its own after the shared ones.
    QVERIFY(ethercat.parameters.size() > standard.parameters.size());
    for (int i = 0; i < standard.parameters.size(); ++i)
        QCOMPARE(ethercat.parameters.at(i).cells, standard.parameters.at(i).cells);
    // The Group cells of the shared rows are positions in this list, so the shared codes must keep
    // their places; further groups may only follow at the end.
    QCOMPARE(ethercat.groupCodes.mid(0, standard.groupCodes.size()), standard.groupCodes);
    // The standard family has no EtherCAT mapping.
    QVERIFY(!standard.byAddress.contains(QStringLiteral("3004")));
}

void tst_ShippedWorkbooks::driveStartValuesReadBackAsTheTable_data()
{
    headerPassesTheTreeCheck_data();
}

void tst_ShippedWorkbooks::driveStartValuesReadBackAsTheTable()
{
    QFETCH(QString, workbook);
    const Shipped &s = m_shipped[workbook];
    QString error;
    const QMap<int, QString> registers = readRegisterFile(workbook, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // What a table read shows for each row after reading the drive: a 32-bit
    // value comes as the next register's word followed by the first one's.
    int expected = 0;
    for (const Parameter &p : s.parameters) {
        const int a = p.cell(Address).toInt(nullptr, 16);
        QVERIFY2(registers.contains(a), qPrintable(p.cell(Address)));
        QString text = registers.value(a);
        if (p.is32Bit()) {
            QVERIFY2(registers.contains(a + 1), qPrintable(p.cell(Address)));
            // With 5678 in register 1002 and 1234 in 1003 the text is "12345678": the first
            // register holds the low word.
            text = registers.value(a + 1) + text;
            // Counts the second register; the line after the block counts the first one, so a
            // 32-bit row adds 2.
            ++expected;
        }
        ++expected;
        QCOMPARE(valueconv::storeReadValue(p.cell(Type), p.cell(Radix), text), p.cell(Value));
    }
    // The loop has shown that no register is missing; equal totals show that the file has none
    // beyond those of the table's rows.
    QCOMPARE(registers.size(), expected);
}

void tst_ShippedWorkbooks::simulatedDriveServesTheStartValues_data()
{
    QTest::addColumn<QString>("workbook");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    // Settings the drive keeps as they were written (no live value among them).
    QTest::newRow("standard: DI/DO functions") << kStandard << 0x1230 << 16;
    QTest::newRow("standard: RS422/485 and CAN") << kStandard << 0x114E << 12;
    QTest::newRow("standard: motor, 32-bit lines among them") << kStandard << 0x117D << 10;
    QTest::newRow("EtherCAT: mapping of 1600h") << kEtherCat << 0x303A << 8;
    QTest::newRow("EtherCAT: assignment") << kEtherCat << 0x308C << 18;
}

void tst_ShippedWorkbooks::simulatedDriveServesTheStartValues()
{
    QFETCH(QString, workbook);
    QFETCH(int, first);
    QFETCH(int, count);
    QString error;
    const QMap<int, QString> registers = readRegisterFile(workbook, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    DriveSimProcess sim;
    QVERIFY2(sim.start({ QStringLiteral("--registers"),
                 shippedPath(workbook, QStringLiteral(".registers")) }),
        qPrintable(sim.errorString()));
    // mbpoll as an independent master: RTU, station 1, 0-based register
    // numbers, one poll of holding registers shown in hex.
    QProcess mbpoll;
    // Error output goes into the same text as the values, so the message of a failed exit code
    // also shows what mbpoll complained about.
    mbpoll.setProcessChannelMode(QProcess::MergedChannels);
    mbpoll.start(QStringLiteral("mbpoll"),
        { "-m", "rtu", "-b", "115200", "-P", "none", "-a", "1", "-0", "-1", "-o", "1", "-t",
            "4:hex", "-r", QString::number(first), "-c", QString::number(count), sim.portName() });
    // Also false when mbpoll could not be started, so the test needs the program to be installed.
    QVERIFY(mbpoll.waitForFinished(20000));
    const QString output = QString::fromLocal8Bit(mbpoll.readAll());
    QVERIFY2(mbpoll.exitCode() == 0, qPrintable(output));
    QMap<int, QString> served;
    // mbpoll prints the register in decimal and the value in hex, so 1230 appears as [4656]. The
    // number is therefore read in base 10, and the digits are made upper case to match the
    // register file.
    const QRegularExpression line(QStringLiteral("\\[(\\d+)\\]:\\s+0x([0-9A-Fa-f]{4})"));
    for (auto it = line.globalMatch(output); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        served.insert(m.captured(1).toInt(), m.captured(2).toUpper());
    }
    // Checked before the values, because a register absent from the output would read as an empty
    // string below.
    QCOMPARE(served.size(), count);
    // A register in the range that the start file does not list is expected to be served as 0000.
    for (int r = first; r < first + count; ++r)
        QCOMPARE(served.value(r), registers.value(r, QStringLiteral("0000")));
    QVERIFY(sim.terminate());
}

void tst_ShippedWorkbooks::everyCellIsATextCell_data()
{
    headerPassesTheTreeCheck_data();
}

void tst_ShippedWorkbooks::everyCellIsATextCell()
{
    QFETCH(QString, workbook);
    // openpyxl, an independent reader, sees the cell types the file declares.
    const char script[]
        = "import json, sys, openpyxl\n"
          "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
          "cells = [c for row in ws.iter_rows() for c in row if c.value is not None]\n"
          "print(json.dumps({'cells': len(cells),\n"
          "  'other': [c.coordinate for c in cells if c.data_type != 's'][:10],\n"
          "  'a2': ws['A2'].value, 'm2': ws['M2'].value}))\n";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral("-c"), QString::fromLatin1(script),
            shippedPath(workbook, QStringLiteral(".xlsx")) });
    QVERIFY(python.waitForFinished(120000));
    QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
    const QJsonObject result = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    // Without this, a sheet in which openpyxl finds no cells would pass the next check, its list
    // of other types being empty.
    QVERIFY(result.value(QStringLiteral("cells")).toInt() > 0);
    QVERIFY2(result.value(QStringLiteral("other")).toArray().isEmpty(),
        QJsonDocument(result.value(QStringLiteral("other")).toArray()).toJson().constData());
    const Shipped &s = m_shipped[workbook];
    // Compares both readers on one cell of each list. A numeric A2 would arrive as a JSON number,
    // for which toString() gives an empty string, so it would not match either.
    QCOMPARE(result.value(QStringLiteral("a2")).toString(), s.parameters.first().cell(Address));
    QCOMPARE(result.value(QStringLiteral("m2")).toString(), s.groupCodes.first());
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_ShippedWorkbooks)
#include "tst_shippedworkbooks.moc"
