// The CANopen mapping window: its configuration workbook (the shipped one and
// small fixtures written by openpyxl), the PDO rule check, the recommended
// presets and the 64 writes of a mapping, which reach the simulated drive in
// order as one write sequence.

#include "fieldbus/canopenconfig.h"
#include "fieldbus/canopenmappingmainwindow.h"
#include "link/writequeue.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "support/driveframes.h"
#include "support/hubfixture.h"
#include "support/recordingseam.h"
#include "support/tablefixtures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace
{

// Text of the item that follows the objects in every entry combo; its index therefore equals the
// number of objects in that direction.
const QString NC = QStringLiteral("Not configured");

// A configuration workbook's rows (row 1 first): objects from row 4 in
// columns A, B, D (RPDO) and J, K, M (TPDO), the addresses of the eight PDOs
// in columns R-Y of rows 4-11.
tablefixtures::Rows configRows(
    const QStringList &rx, const QStringList &tx, const QString &badValue = QString())
{
    // Builds the sheet in memory as rows of text cells. A non-empty badValue replaces the mapping
    // value of the second RPDO object and leaves its name as it was.
    tablefixtures::Rows rows;
    // Three heading rows plus at least eight, since the PDO addresses need rows 4-11 even when
    // there are fewer objects. 28 objects give 31 rows.
    for (int i = 3 + qMax(8, qMax(rx.size(), tx.size())); i > 0; --i)
        rows.append(QStringList());
    rows[0] = QStringList { "RPDO" };
    // Takes row and column counted from 1, as the sheet does, and pads a short row with empty
    // cells up to the column.
    const auto put = [&rows](int row, int column, const QString &text) {
        QStringList &r = rows[row - 1];
        while (r.size() < column)
            r.append(QString());
        r[column - 1] = text;
    };
    for (int i = 0; i < rx.size(); ++i) {
        put(4 + i, 1, QString::number(i + 1));
        // The second object (i == 1) lands in row 5, which is the row the error messages of the
        // bad workbooks must name.
        put(4 + i, 2, i == 1 && !badValue.isEmpty() ? badValue : rx.at(i));
        put(4 + i, 4, "R" + rx.at(i));
    }
    for (int i = 0; i < tx.size(); ++i) {
        put(4 + i, 10, QString::number(i + 1));
        put(4 + i, 11, tx.at(i));
        put(4 + i, 13, "T" + tx.at(i));
    }
    for (int pdo = 0; pdo < 8; ++pdo) {
        // Each PDO takes 12 addresses, so RPDO2 starts at 150C and TPDO1 (pdo 4) at 1530.
        const int base = 0x1500 + 12 * pdo;
        // Column order, not address order: four entries of two registers each, then transmission
        // type (+9), inhibit time (+10), event timer (+11) and last the number of entries (+8).
        const int offsets[8] = { 0, 2, 4, 6, 9, 10, 11, 8 };
        for (int c = 0; c < 8; ++c)
            put(4 + pdo, 18 + c, QString::number(base + offsets[c], 16).toUpper());
    }
    return rows;
}

// n objects of 32 bits: 60000020, 60010020, ...
QStringList objects(int n, int bits = 0x20)
{
    // The last two hex digits are the bit length that the rule check counts, so objects(2, 0x08)
    // gives 60000008 and 60010008, one byte each.
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QStringLiteral("6%1%2")
                   .arg(i, 3, 16, QLatin1Char('0'))
                   .arg(bits, 4, 16, QLatin1Char('0'))
                   .toUpper();
    return out;
}

// A window built with `dir` as the working directory (the hub is created in
// the build folder, so it sees the shipped data).
// (Not tablefixtures::CurrentDirectory, which would give the folder the
// shipped data.)
std::unique_ptr<CanopenMappingMainWindow> windowIn(const QString &dir, MainWindow *hub)
{
    // The window looks for its workbook under the current directory while it is being constructed.
    // That directory belongs to the whole process, so it is put back before anything else runs.
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir);
    auto w = std::make_unique<CanopenMappingMainWindow>(hub);
    QDir::setCurrent(before);
    return w;
}

QString dataFolderOf(const QString &dir)
{
    return dir + QStringLiteral("/file/CAN402DB/xxxx");
}

// The controls of one PDO in a short text: "entries/number/trans/event/inhibit",
// entries as combo indexes with NC for "Not configured".
QString pdoText(const CanopenMappingMainWindow &w, bool tx, int pdo)
{
    // value() returns a copy of the struct, but the widgets in it are pointers, so the live
    // controls are read.
    const CanopenPdoControls c = (tx ? w.txPdos : w.rxPdos).value(pdo);
    const int nc = tx ? w.txNotConfiguredIndex : w.rxNotConfiguredIndex;
    QStringList entries;
    for (int e = 0; e < 4; ++e) {
        const int i = c.entries.value(e).combo->currentIndex();
        // A combo with nothing selected has index -1 and shows up as "-1";
        // shippedPresetsPassTheRules searches for that minus sign.
        entries << (i == nc ? QStringLiteral("NC") : QString::number(i));
    }
    return QStringLiteral("%1/%2/%3/%4/%5")
        .arg(entries.join(','))
        .arg(c.pdoNumberSpin->value())
        .arg(c.transTypeSpin->value())
        .arg(c.eventTimeSpin->value())
        .arg(c.inhibitTimeSpin->value());
}

// A mapping state in a short text: "r1 n e0,e1,..." per PDO given; entries
// not given are "Not configured" (the direction's object count).
canopen::MappingState stateOf(const QStringList &rx, const QStringList &tx, const QStringList &pdos)
{
    canopen::MappingState s;
    for (const QString &v : rx)
        s.rxObjects.append({ v.toUInt(nullptr, 16), v, v });
    for (const QString &v : tx)
        s.txObjects.append({ v.toUInt(nullptr, 16), v, v });
    // One past the last object, the same index the window uses for "Not configured". The entries
    // set below need it, so it comes before them.
    s.rxNotConfigured = rx.size();
    s.txNotConfigured = tx.size();
    for (auto &p : s.rx)
        p.entries
            = { { s.rxNotConfigured, s.rxNotConfigured, s.rxNotConfigured, s.rxNotConfigured } };
    for (auto &p : s.tx)
        p.entries
            = { { s.txNotConfigured, s.txNotConfigured, s.txNotConfigured, s.txNotConfigured } };
    for (const QString &pdo : pdos) {
        const QStringList f = pdo.split(' ');
        // "r3" selects s.rx[2] and "t1" selects s.tx[0]; PDOs are written from 1 and stored from
        // 0.
        canopen::PdoSetting &p = (f[0][0] == 't' ? s.tx : s.rx)[f[0].mid(1).toInt() - 1];
        p.number = f[1].toInt();
        // value(2) is empty when the text stops after the number, and the entries then stay "Not
        // configured". With four RPDO objects, "r1 2 0,NC" gives number 2 and entries 0, 4, 4, 4.
        const QStringList e = f.value(2).split(',', Qt::SkipEmptyParts);
        for (int i = 0; i < e.size(); ++i)
            p.entries[i] = e[i] == "NC" ? (f[0][0] == 't' ? s.txNotConfigured : s.rxNotConfigured)
                                        : e[i].toInt();
    }
    return s;
}

} // namespace

// The workbooks are written once for the whole run and only read afterwards, while each test
// function and data row gets a new hub. Tests on fixture workbooks build a window of their own
// through windowIn; those on the shipped workbook use the hub's window.
class TestCanopenMapping : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void rulesGiveTheirMessages_data();
    void rulesGiveTheirMessages();
    void fixtureWorkbookFillsTheCombos();
    void badWorkbooksLeaveAWorkingWindow_data();
    void badWorkbooksLeaveAWorkingWindow();
    void loadShowsTheTableValues();
    void presetsFillEveryPdo_data();
    void presetsFillEveryPdo();
    void shippedPresetsPassTheRules();
    void writeButtonWithTheDrive_data();
    void writeButtonWithTheDrive();
    void silentDriveAtWriteTenEndsTheSequence();

private:
    // Deletes itself with its contents when the test object goes.
    QTemporaryDir m_dir;
    std::unique_ptr<HubFixture> m_fixture;
    // Borrowed from m_fixture, and valid only between init() and cleanup().
    MainWindow *m_hub = nullptr;
};

// A failed check here stops the run before any test. The "full" workbook has 28 and 13 objects
// because the presets reach index 27 for RPDO and 12 for TPDO; its objects are one byte each, so
// four of them stay within the limit. The two bad ones differ in kind: seven hex digits, and eight
// characters with a G among them.
void TestCanopenMapping::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Fixture data folders, one run of the independent writer for all.
    const QString err = tablefixtures::writeWorkbooks({
        { dataFolderOf(m_dir.filePath("three")) + "/CANOPEN_402_Config1.xlsx",
            configRows(objects(3), {}) },
        { dataFolderOf(m_dir.filePath("full")) + "/CANOPEN_402_Config1.xlsx",
            configRows(objects(28, 0x08), objects(13, 0x08)) },
        { dataFolderOf(m_dir.filePath("seven digits")) + "/CANOPEN_402_Config1.xlsx",
            configRows(objects(3), objects(2), "6040001") },
        { dataFolderOf(m_dir.filePath("not hex")) + "/CANOPEN_402_Config1.xlsx",
            configRows(objects(3), objects(2), "6040001G") },
    });
    // The writer reports failure as a text, which is empty on success.
    QVERIFY2(err.isEmpty(), qPrintable(err));
    // The folder has to exist, though it holds no workbook: the current directory cannot be set to
    // a folder that is not there, and its canonical path would be empty.
    QVERIFY(QDir().mkpath(m_dir.filePath("missing")));
}

void TestCanopenMapping::init()
{
    MainWindow::usbIoErrorCount = 0;
    m_fixture = std::make_unique<HubFixture>();
    m_hub = m_fixture->hub();
}

void TestCanopenMapping::cleanup()
{
    // Also runs after a failed test. A window held by a test function is already gone by now, so
    // it does not outlive the hub it was given.
    m_fixture.reset();
    m_hub = nullptr;
}

void TestCanopenMapping::rulesGiveTheirMessages_data()
{
    QTest::addColumn<QStringList>("pdos");
    QTest::addColumn<QString>("message");
    // The number after this text is the PDO's own entry count n, not the position of the faulty
    // entry.
    const QString tail = QStringLiteral("\nParameters involved:PDONumber: ");
    QTest::newRow("all numbers 0") << QStringList() << QString();
    // With n = 2 the second entry must name an object. TPDO1 is faulty as well, yet the one
    // message is about RPDO1.
    QTest::newRow("second of two not configured")
        << QStringList { "r1 2 0,NC", "t1 1 NC" } << "RxPdo1 Discontinuity!" + tail + "2";
    QTest::newRow("discontinuity of PDO 2 with n 3")
        << QStringList { "r2 3 0,1,NC" } << "RxPdo2 Discontinuity!" + tail + "3";
    // Entries past n are not looked at, so three unconfigured ones behind n = 1 are fine.
    QTest::newRow("not configured above n") << QStringList { "r1 1 0,NC,NC,NC" } << QString();
    // Object 1 is 607A0020: 0x20 is 32 bits or 4 bytes, and 4 + 4 = 8 just reaches the limit
    // without passing it.
    QTest::newRow("two 32-bit objects make 8 bytes") << QStringList { "r1 2 1,1" } << QString();
    // 4 + 4 + 4 = 12 bytes, over the limit at the third entry.
    QTest::newRow("a third object passes the limit")
        << QStringList { "r3 3 1,1,2" }
        << "RxPdo3 The limit of 8 bytes has been exceeded!" + tail + "3";
    // Object 3 is 20000004, whose 4 bits divided by 8 give 0 whole bytes, so the sum stays at 8.
    QTest::newRow("bit lengths below 8 count 0 bytes") << QStringList { "r1 3 1,1,3" } << QString();
    // 0x80000020 maps 4 bytes; a signed parse would make it 0 and let it pass.
    QTest::newRow("a value from 0x80000000 on counts")
        << QStringList { "t4 3 0,1,1" }
        << "TxPdo4 The limit of 8 bytes has been exceeded!" + tail + "3";
    QTest::newRow("limit before the gap")
        << QStringList { "t2 4 1,1,1,NC" }
        << "TxPdo2 The limit of 8 bytes has been exceeded!" + tail + "4";
    // Entries are checked in order and the first fault ends the check: here the gap at entry 2
    // comes before 8 bytes are passed, in the row above the third object passes them before the
    // gap.
    QTest::newRow("gap before the limit")
        << QStringList { "t2 4 1,NC,1,1" } << "TxPdo2 Discontinuity!" + tail + "4";
    QTest::newRow("Rx before Tx") << QStringList { "t1 2 NC", "r4 2 1,NC" }
                                  << "RxPdo4 Discontinuity!" + tail + "2";
}

// Runs each case twice: straight through canopen::checkPdoRules, then through a window whose
// controls are set to the same state, so a fault in reading the controls shows up too.
void TestCanopenMapping::rulesGiveTheirMessages()
{
    QFETCH(QStringList, pdos);
    const QStringList rx { "60400010", "607A0020", "60600008", "20000004" };
    const QStringList tx { "80000020", "60640020" };
    QTEST(canopen::checkPdoRules(stateOf(rx, tx, pdos)), "message");

    // The window shows the same text in its one box.
    RecordingSeam seam;
    // This folder has no workbook, so the window starts with empty lists that the test can fill.
    // Its complaint about the missing file is recorded as well, hence seam.clear() before the
    // check.
    std::unique_ptr<CanopenMappingMainWindow> w = windowIn(m_dir.filePath("missing"), m_hub);
    w->rxObjects.clear();
    for (int i = 0; i < rx.size(); ++i)
        w->rxObjects.insert(i, { rx[i].toUInt(nullptr, 16), rx[i], rx[i] });
    for (int i = 0; i < tx.size(); ++i)
        w->txObjects.insert(i, { tx[i].toUInt(nullptr, 16), tx[i], tx[i] });
    // Set by hand because the object lists were replaced here; the indexes left by the failed load
    // are 0 and would make object 0 count as "Not configured".
    w->rxNotConfiguredIndex = rx.size();
    w->txNotConfiguredIndex = tx.size();
    const canopen::MappingState s = stateOf(rx, tx, pdos);
    for (const bool t : { false, true })
        for (int p = 0; p < 4; ++p) {
            const CanopenPdoControls c = (t ? w->txPdos : w->rxPdos).value(p);
            const canopen::PdoSetting &setting = t ? s.tx[p] : s.rx[p];
            c.pdoNumberSpin->setValue(setting.number);
            for (int e = 0; e < 4; ++e) {
                QComboBox *combo = c.entries.value(e).combo;
                // The items must exist before the index is set, as a combo does not take an index
                // it has no item for. The loop bound is inclusive to add the "Not configured"
                // item.
                combo->clear();
                for (int i = 0; i <= (t ? tx.size() : rx.size()); ++i)
                    combo->addItem(QString::number(i));
                combo->setCurrentIndex(setting.entries[e]);
            }
        }
    seam.clear();
    QFETCH(QString, message);
    // The window answers 0 when the rules hold and 1 when one is broken; several broken rules
    // still give one box.
    QCOMPARE(w->checkCanopenPdoRules(), message.isEmpty() ? 0 : 1);
    QCOMPARE(seam.messageCount(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QCOMPARE(seam.last()->kind, RecordingSeam::Kind::Critical);
        QCOMPARE(seam.last()->title, QStringLiteral("error"));
        QCOMPARE(seam.last()->text, message);
    }
}

void TestCanopenMapping::fixtureWorkbookFillsTheCombos()
{
    RecordingSeam seam;
    std::unique_ptr<CanopenMappingMainWindow> w = windowIn(m_dir.filePath("three"), m_hub);
    QCOMPARE(seam.messageCount(), 0);
    QCOMPARE(w->rxNotConfiguredIndex, 3);
    QCOMPARE(w->txNotConfiguredIndex, 0);
    // The combos show the name column, which configRows fills with "R" plus the value, and not the
    // mapping value itself.
    const QStringList rxItems { "R60000020", "R60010020", "R60020020", NC };
    for (int p = 0; p < 4; ++p)
        for (int e = 0; e < 4; ++e) {
            QComboBox *rx = w->rxPdos.value(p).entries.value(e).combo;
            QComboBox *tx = w->txPdos.value(p).entries.value(e).combo;
            QStringList items;
            for (int i = 0; i < rx->count(); ++i)
                items << rx->itemText(i);
            QCOMPARE(items, rxItems);
            QCOMPARE(rx->currentIndex(), 3);
            // Without TPDO objects "Not configured" is the sole item, at index 0.
            QCOMPARE(tx->count(), 1);
            QCOMPARE(tx->currentText(), NC);
        }
    // Every bound address is the workbook's cell.
    for (int pdo = 0; pdo < 8; ++pdo) {
        // PDOs 0-3 are RPDO1-4 and 4-7 are TPDO1-4. For pdo 5 the base is 1500 + 3C = 153C.
        const CanopenPdoControls c = (pdo < 4 ? w->rxPdos : w->txPdos).value(pdo % 4);
        const int base = 0x1500 + 12 * pdo;
        const auto hex = [](int a) { return QString::number(a, 16).toUpper(); };
        QCOMPARE((QStringList { c.entries.value(0).address, c.entries.value(1).address,
                     c.entries.value(2).address, c.entries.value(3).address, c.transTypeAddress,
                     c.inhibitTimeAddress, c.eventTimeAddress, c.pdoNumberAddress }),
            (QStringList { hex(base), hex(base + 2), hex(base + 4), hex(base + 6), hex(base + 9),
                hex(base + 10), hex(base + 11), hex(base + 8) }));
    }
    QCOMPARE(w->rxObjects.value(2).value, 0x60020020u);
    QCOMPARE(w->windowTitle(), QStringLiteral("CAN402 Mapping configuration"));
    QCOMPARE(
        w->findChild<QPushButton *>("pushButton_2")->text(), QStringLiteral("Write to driver"));
    QCOMPARE(w->findChild<QComboBox *>("comboBox_33")->itemText(4), QStringLiteral("CSP Mode(8)"));
    // isHidden() tells whether the widget itself was hidden, so it works on a window that was
    // never shown; isVisible() would be false there in any case.
    QVERIFY(w->findChild<QComboBox *>("comboBox_33")->isHidden());
}

void TestCanopenMapping::badWorkbooksLeaveAWorkingWindow_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("text");
    // Only the end of the path; the test puts the resolved temporary folder in front.
    const QString path = "/file/CAN402DB/xxxx/CANOPEN_402_Config1.xlsx";
    QTest::newRow("missing") << "missing" << path + "\nnot exit!";
    QTest::newRow("seven digits") << "seven digits"
                                  << path
            + "\nRow 5: the mapping value \"6040001\" is not eight hex digits; "
              "the configuration workbook was not loaded.";
    QTest::newRow("not hex") << "not hex"
                             << path
            + "\nRow 5: the mapping value \"6040001G\" is not eight hex "
              "digits; the configuration workbook was not loaded.";
}

void TestCanopenMapping::badWorkbooksLeaveAWorkingWindow()
{
    QFETCH(QString, fixture);
    QFETCH(QString, text);
    RecordingSeam seam;
    std::unique_ptr<CanopenMappingMainWindow> w = windowIn(m_dir.filePath(fixture), m_hub);
    QCOMPARE(seam.messageCount(), 1);
    QCOMPARE(seam.last()->kind, RecordingSeam::Kind::Critical);
    QCOMPARE(seam.last()->title, QStringLiteral("Error"));
    // The canonical path is needed because the temporary folder may be reached through a symbolic
    // link, while the current directory is reported resolved.
    QCOMPARE(seam.last()->text, QDir(m_dir.filePath(fixture)).canonicalPath() + text);
    // Nothing of the workbook was taken: empty combos, no addresses.
    QCOMPARE(w->rxNotConfiguredIndex, 0);
    QCOMPARE(w->txNotConfiguredIndex, 0);
    QCOMPARE(w->rxPdos.value(0).entries.value(0).combo->count(), 0);
    QVERIFY(w->rxObjects.isEmpty() && w->txObjects.isEmpty());
    QVERIFY(w->rxPdos.value(0).pdoNumberAddress.isEmpty());

    // The window still opens, checks, takes a preset and refuses a write
    // with a message instead of sending anything.
    seam.clear();
    w->loadCanopenMapping();
    // Item 4 is CSP, which gives RPDO3 one entry. The number is set although the combos have no
    // items to choose from.
    w->findChild<QComboBox *>("comboBox_33")->setCurrentIndex(4);
    QCOMPARE(w->rxPdos.value(2).pdoNumberSpin->value(), 1);
    QCOMPARE(w->checkCanopenPdoRules(), 0);
    // Rules out a link refusal, so that the message below can come only from the missing address.
    m_hub->linkFailureCount = 0;
    // 1 means refused. The first entry of RPDO1 is the first thing a write needs, so it is the one
    // named.
    QCOMPARE(w->writeCanopenMapping(), 1);
    QCOMPARE(seam.messageCount(), 1);
    QCOMPARE(seam.last()->text,
        QStringLiteral("The configuration workbook names no parameter for RxPdo1 entry 1; "
                       "nothing was sent to the drive."));
}

void TestCanopenMapping::loadShowsTheTableValues()
{
    CanopenMappingMainWindow *w = m_hub->canopenMappingWindow;
    // RPDO2 entry 2, TPDO1 entry 1 and the numbers of RPDO1 from the table.
    const auto set = [this](const char *address, const QString &text) {
        // QVERIFY inside a lambda leaves only the lambda: a missing address is recorded as a
        // failure and the null item is not used.
        QStandardItem *item = m_hub->valueItem(address);
        QVERIFY(item);
        item->setText(text);
    };
    set("150E", "607A0020");
    set("1530", "60410010");
    set("1532", "6061000a"); // not in the list (and matching is case-sensitive)
    set("1508", "3");
    set("1509", "300"); // clamped to 255
    set("150A", "00FF"); // not a decimal number: 0
    set("150B", "77");
    // A marker: the value at 1532 matches no object, so loading must leave this combo at 2 and not
    // reset it.
    w->txPdos[0].entries[1].combo->setCurrentIndex(2);
    w->loadCanopenMapping();
    QCOMPARE(w->rxPdos.value(1).entries.value(1).combo->currentText(),
        QStringLiteral("607Ah Target position"));
    QCOMPARE(w->txPdos.value(0).entries.value(0).combo->currentText(),
        QStringLiteral("6041h Statusword"));
    QCOMPARE(w->txPdos.value(0).entries.value(1).combo->currentIndex(), 2);
    // section('/', 1) cuts off the entries, leaving number, transmission type, event timer and
    // inhibit time: 3, 300 cut to 255, 77, and 0 for the text 00FF.
    QCOMPARE(pdoText(*w, false, 0).section('/', 1), QStringLiteral("3/255/77/0"));
    // The shipped defaults of TPDO2 (event timer 50).
    QCOMPARE(pdoText(*w, true, 1), QStringLiteral("0,5,NC,NC/2/255/50/0"));
}

void TestCanopenMapping::presetsFillEveryPdo_data()
{
    QTest::addColumn<int>("preset");
    QTest::addColumn<QStringList>("pdos"); // RPDO1-4, TPDO1-4
    QTest::addColumn<QString>("hint");
    // Transmission type, event timer and inhibit time are the same in all four presets, except
    // that TPDOs have an inhibit time of 10 where RPDOs have 0.
    const QString rx = "/255/50/0";
    const QString tx = "/255/50/10";
    // The number after the slash counts the configured entries. RPDO1, RPDO4, TPDO1, TPDO3 and
    // TPDO4 are shared by the presets, so a row differs only in RPDO2, RPDO3 and TPDO2.
    const QString rx1 = "0,1,2,NC/3" + rx;
    const QString rx4 = "9,10,NC,NC/2" + rx;
    const QString tx1 = "0,1,2,NC/3" + tx;
    const QString tx3 = "9,10,NC,NC/2" + tx;
    const QString tx4 = "NC,NC,NC,NC/0" + tx;
    QTest::newRow("PP") << 1
                        << QStringList { rx1, "7,5,NC,NC/2" + rx, "8,6,NC,NC/2" + rx, rx4, tx1,
                               "5,6,NC,NC/2" + tx, tx3, tx4 }
                        << "If this mode is not familiar with application control, PDO is not "
                           "recommended";
    QTest::newRow("PV") << 2
                        << QStringList { rx1, "12,13,NC,NC/2" + rx, "NC,NC,NC,NC/0" + rx, rx4, tx1,
                               "3,4,NC,NC/2" + tx, tx3, tx4 }
                        << "";
    QTest::newRow("PT") << 3
                        << QStringList { rx1, "3,4,NC,NC/2" + rx, "NC,NC,NC,NC/0" + rx, rx4, tx1,
                               "11,12,NC,NC/2" + tx, tx3, tx4 }
                        << "";
    // Index 27 is the highest RPDO object a preset uses, and it sets the size of the "full"
    // workbook.
    QTest::newRow("CSP") << 4
                         << QStringList { rx1, "5,6,NC,NC/2" + rx, "27,NC,NC,NC/1" + rx, rx4, tx1,
                                "5,6,NC,NC/2" + tx, tx3, tx4 }
                         << "";
}

void TestCanopenMapping::presetsFillEveryPdo()
{
    QFETCH(int, preset);
    QFETCH(QStringList, pdos);
    QFETCH(QString, hint);
    RecordingSeam seam;
    std::unique_ptr<CanopenMappingMainWindow> w = windowIn(m_dir.filePath("full"), m_hub);
    QCOMPARE(w->rxNotConfiguredIndex, 28);
    QCOMPARE(w->txNotConfiguredIndex, 13);
    auto *selector = w->findChild<QComboBox *>("comboBox_33");
    auto *label = w->findChild<QLabel *>("label_17");
    w->findChild<QCheckBox *>("checkBox")->click();
    QVERIFY(!selector->isHidden() && !label->isHidden());
    // From another preset, so that the one under test replaces every control.
    selector->setCurrentIndex(preset == 1 ? 2 : 1);
    selector->setCurrentIndex(preset);
    QStringList shown;
    // The order of the rows: p 0-3 are RPDO1-4 and p 4-7 are TPDO1-4, so p 5 is TPDO2.
    for (int p = 0; p < 8; ++p)
        shown << pdoText(*w, p >= 4, p % 4);
    QCOMPARE(shown, pdos);
    QCOMPARE(label->text(), hint);
    // "No choice" keeps the settings and clears the hint.
    selector->setCurrentIndex(0);
    QCOMPARE(pdoText(*w, false, 1), pdos.at(1));
    QCOMPARE(label->text(), QString());
    // Unticking hides the selector and undoes nothing.
    w->findChild<QCheckBox *>("checkBox")->click();
    QVERIFY(selector->isHidden() && label->isHidden());
    QCOMPARE(pdoText(*w, true, 1), pdos.at(5));
    QCOMPARE(seam.messageCount(), 0);
}

void TestCanopenMapping::shippedPresetsPassTheRules()
{
    CanopenMappingMainWindow *w = m_hub->canopenMappingWindow;
    // The least the shipped lists need: the presets pick RPDO objects up to index 27 and TPDO
    // objects up to index 12.
    QVERIFY(w->rxNotConfiguredIndex >= 28);
    QVERIFY(w->txNotConfiguredIndex >= 13);
    // Bound to the table's mapping parameters, which both families hold.
    QStringList bound;
    for (int pdo = 0; pdo < 8; ++pdo) {
        const CanopenPdoControls c = (pdo < 4 ? w->rxPdos : w->txPdos).value(pdo % 4);
        // Collected in rising address order, offsets 0, 2, 4, 6, 8, 9, 10, 11, to match the list
        // built below.
        for (int e = 0; e < 4; ++e)
            bound << c.entries.value(e).address;
        bound << c.pdoNumberAddress << c.transTypeAddress << c.inhibitTimeAddress
              << c.eventTimeAddress;
    }
    QStringList expected;
    // Walks the 96 addresses of the eight PDOs. In each block of 12, offsets 0-7 count only when
    // even, as an entry takes two registers, and 8-11 all count: 1501 is left out, 1509 stays.
    // That makes 8 per PDO and 64 in all.
    for (int a = 0x1500; a < 0x1560; ++a)
        if (a < 0x1508 + 12 * ((a - 0x1500) / 12) ? (a - 0x1500) % 2 == 0 : true)
            expected << QString::number(a, 16).toUpper();
    QCOMPARE(bound, expected);
    for (const QString &a : bound)
        QVERIFY2(m_hub->valueItem(a), qPrintable(a));
    auto *selector = w->findChild<QComboBox *>("comboBox_33");
    RecordingSeam seam;
    // Starts at 1 because item 0 is "No choice", which changes no setting.
    for (int preset = 1; preset <= 4; ++preset) {
        selector->setCurrentIndex(preset);
        QVERIFY2(w->checkCanopenPdoRules() == 0, qPrintable(selector->currentText()));
        // Every entry of a preset picks an object of the shipped lists.
        for (int p = 0; p < 8; ++p)
            QVERIFY(!pdoText(*w, p >= 4, p % 4).contains('-'));
    }
    QCOMPARE(seam.messageCount(), 0);
}

void TestCanopenMapping::writeButtonWithTheDrive_data()
{
    // The text steers the test: only "NO" is answered with NO, the other rows say YES and differ
    // in what goes wrong after that.
    QTest::addColumn<QString>("answer"); // YES, NO, or a fault before the writes
    QTest::newRow("YES") << "YES";
    QTest::newRow("NO") << "NO";
    QTest::newRow("link refused") << "link refused";
    QTest::newRow("address missing from the table") << "missing 150B";
    QTest::newRow("second press while writing") << "twice";
}

void TestCanopenMapping::writeButtonWithTheDrive()
{
    QFETCH(QString, answer);
    QVERIFY(startLink(*m_fixture));
    CanopenMappingMainWindow *w = m_hub->canopenMappingWindow;
    auto *selector = w->findChild<QComboBox *>("comboBox_33");
    selector->setCurrentIndex(1); // PP
    // Differs from the preset's 50, so finding 1234 at 1547 (TPDO2, 153C + 11) shows that the
    // control is written and not the preset.
    w->txPdos[1].eventTimeSpin->setValue(1234);
    if (answer == "link refused")
        m_hub->linkFailureCount = 1000;
    // Takes only the address lookup away, as if the table had no such parameter.
    if (answer == "missing 150B")
        m_hub->addrToRow.remove("150B");
    m_fixture->sim.clearRequests();
    RecordingSeam seam;
    // Answers are button positions, 0 for YES and 1 for NO. The second one is a spare: if the
    // second press did ask, it would get an answer, and the count of questions would show it.
    seam.choiceAnswers << (answer == "NO" ? 1 : 0) << 0;
    QPushButton *write = w->findChild<QPushButton *>("pushButton_2");
    write->click();
    if (answer == "twice")
        write->click();

    if (answer == "YES" || answer == "twice") {
        // The notice closes the sequence, so once it is there all 64 writes can be counted.
        QTRY_COMPARE_WITH_TIMEOUT(seam.ofKind(RecordingSeam::Kind::Notice).size(), 1, 30000);
        const RecordingSeam::Entry question = seam.ofKind(RecordingSeam::Kind::Choice).first();
        QCOMPARE(question.title, QStringLiteral("Tips"));
        QCOMPARE(question.text, QStringLiteral("Write the current configuration to the drive?"));
        QCOMPARE(question.buttons, (QStringList { "YES", "NO" }));
        const RecordingSeam::Entry notice = seam.ofKind(RecordingSeam::Kind::Notice).first();
        QCOMPARE(notice.noticeKind, NoticeKind::Error);
        QCOMPARE(notice.title, QStringLiteral("Tips"));
        QCOMPARE(notice.text,
            QString::fromUtf8(
                "Written to drive internal cache \nNeed to carry out\"SaveEEPROM\"！"));
        // The second press asked nothing and sent nothing.
        QCOMPARE(seam.ofKind(RecordingSeam::Kind::Choice).size(), 1);
        QCOMPARE(seam.ofKind(RecordingSeam::Kind::Warning).size(), answer == "twice" ? 1 : 0);

        // 64 writes in order: per PDO the four entries (two registers each),
        // then event timer, inhibit time, transmission type and number.
        const QStringList frames = driveWrites(m_fixture->sim);
        QCOMPARE(frames.size(), 64);
        for (int pdo = 0; pdo < 8; ++pdo) {
            const int base = 0x1500 + 12 * pdo;
            // Offsets in the order of writing, 11 down to 8 after the entries, so the number of
            // entries goes out last for each PDO.
            const int regs[8]
                = { base, base + 2, base + 4, base + 6, base + 11, base + 10, base + 9, base + 8 };
            for (int i = 0; i < 8; ++i) {
                const QString frame = frames.at(pdo * 8 + i);
                // Function 16 writes the two registers of an entry in one frame, function 6 a
                // single register.
                QCOMPARE(
                    frame.section(' ', 0, 0), i < 4 ? QStringLiteral("16") : QStringLiteral("6"));
                QCOMPARE(frame.section(' ', 1, 1).toInt(nullptr, 16), regs[i]);
            }
        }
        // Values as drivesim holds them: RPDO2 of PP maps objects 7 and 5,
        // the low word in the first register.
        const auto reg = [this](int r) { return m_fixture->sim.reg(std::uint16_t(r)); };
        QCOMPARE(reg(0x150C), 0x0020);
        QCOMPARE(reg(0x150D), 0x6083);
        QCOMPARE(reg(0x150E), 0x0020);
        QCOMPARE(reg(0x150F), 0x607A);
        QCOMPARE(reg(0x1510), 0x0000); // "Not configured" writes 00000000
        QCOMPARE(reg(0x1511), 0x0000);
        // 1514 is 150C + 8, the number of entries of RPDO2.
        QCOMPARE(reg(0x1514), 2);
        QCOMPARE(reg(0x1547), 1234);
        QCOMPARE(reg(0x1546), 10);
        // 155C is 1554 + 8, the number of TPDO4, which PP leaves without entries.
        QCOMPARE(reg(0x155C), 0);
        // The hub joins both registers again, high word first: 6083 from 150D, then 0020 from
        // 150C.
        QCOMPARE(m_hub->valueText("150C"), QStringLiteral("60830020"));
        QVERIFY(!w->writeRunning());
        return;
    }

    // Nothing signals that a write was not sent, so the refused cases get a fixed time in which a
    // stray frame could arrive.
    QTest::qWait(300);
    QCOMPARE(driveWrites(m_fixture->sim), QStringList());
    // The question comes before the link and the table are checked, so it was asked once in each
    // of these rows.
    QCOMPARE(seam.ofKind(RecordingSeam::Kind::Choice).size(), answer == "NO" ? 1 : 1);
    if (answer == "NO") {
        QCOMPARE(seam.messageCount(), 1);
    } else if (answer == "link refused") {
        QCOMPARE(seam.ofKind(RecordingSeam::Kind::Notice).size(), 1);
        QCOMPARE(seam.ofKind(RecordingSeam::Kind::Notice).first().text,
            QStringLiteral("The current communication is abnormal!"));
    } else {
        // Named before anything was written (the event timer follows the four
        // entries of RPDO1).
        QCOMPARE(seam.messageCount(), 2);
        QCOMPARE(seam.last()->text,
            QStringLiteral("Step 5: Parameter 150B is not in the parameter table; nothing was "
                           "sent to the drive."));
        QCOMPARE(m_hub->valueText("1500"), QStringLiteral("60400010"));
    }
    // A link refusal comes as a Notice, a missing address does not, and neither NO nor a refusal
    // may show the closing notice.
    QCOMPARE(seam.ofKind(RecordingSeam::Kind::Notice).size(), answer == "link refused" ? 1 : 0);
}

void TestCanopenMapping::silentDriveAtWriteTenEndsTheSequence()
{
    QVERIFY(startLink(*m_fixture));
    CanopenMappingMainWindow *w = m_hub->canopenMappingWindow;
    w->findChild<QComboBox *>("comboBox_33")->setCurrentIndex(3); // PT
    m_fixture->sim.clearRequests();
    int acknowledged = 0;
    connect(m_hub->writeQueue, &SingleWriteQueue::writeFinished, this, [&](int, bool ok) {
        // The ninth acknowledged write is the first of RPDO2, after the eight of RPDO1. Failed
        // writes do not raise the count, because ++ is reached only when ok is true.
        if (ok && ++acknowledged == 9)
            m_fixture->sim.setSilent(true);
    });
    RecordingSeam seam;
    seam.choiceAnswers << 0;
    w->findChild<QPushButton *>("pushButton_2")->click();
    // writeRunning() must fall back to false after a failure as well, or the window would refuse
    // every later press.
    QTRY_VERIFY_WITH_TIMEOUT(!w->writeRunning(), 30000);
    QTest::qWait(200);

    // One link error, no closing notice.
    const QList<RecordingSeam::Entry> notices = seam.ofKind(RecordingSeam::Kind::Notice);
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first().title, QStringLiteral("error"));
    QCOMPARE(notices.first().text, QStringLiteral("Communication timeout!  "));
    // Writes 1-9 and the tries of write 10 (RPDO2 entry 2, at 150E); nothing after.
    QStringList registers;
    // Keeps each register once, in order of first appearance, so the repeated tries of write 10 do
    // not matter. The frames give registers in lower-case hex, unlike the addresses of the table.
    for (const QString &frame : driveWrites(m_fixture->sim))
        if (!registers.contains(frame.section(' ', 1, 1)))
            registers << frame.section(' ', 1, 1);
    QCOMPARE(registers,
        (QStringList {
            "1500", "1502", "1504", "1506", "150b", "150a", "1509", "1508", "150c", "150e" }));
    // No write was acknowledged after the drive went silent.
    QCOMPARE(acknowledged, 9);
}

// Supplies main() with the application object that the widgets need. The .moc file is included
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestCanopenMapping)
#include "tst_canopenmapping.moc"
