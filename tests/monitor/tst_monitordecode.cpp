/*
 * Drives the monitor window and the hub behind it with hand-built replies and checks what each one
 * ends up showing. Most tests fill a reply by register address, pass it to the hub's
 * decodeMonitorBlock with a block number, then compare table cells, gauges, lamps, labels and
 * wizard fields; the others call the monitor's display methods directly. A new monitor is built
 * for each test, so table values, flags and edit state set by one test do not reach the next.
 * Parameters that steer the decoding, such as 108C or 12BD, must be in the table before the reply
 * is decoded.
 */
#include "drivefunctions/dischargeform.h"
#include "monitor/mainwindow1.h"
#include "monitor/qmeter.h"
#include "hub/mainwindow.h"
#include "table/parametercells.h"
#include "support/lcdtext.h"
#include "support/recordingseam.h"
#include "support/replybuilder.h"
#include "ui_wizardmainwindow.h"

#include "ui_mainwindow1.h"
#include "app/downloadtipsdialog.h"
#include "app/informationdialog.h"
#include "app/versioninfordialog.h"
#include "drivefunctions/commandsourcedialogs.h"
#include "drivefunctions/dixdoxconfigdialog.h"
#include "drivefunctions/operationmodedialog.h"
#include "drivefunctions/voltagedetectconfigdialog.h"
#include "wizard/initparadialog.h"
#include "wizard/initpataconfigmotordialog.h"
#include "wizard/linkparamdialogs.h"
#include "wizard/wizardtestdialog.h"
#include "wizard/wizardmainwindow.h"

#include <QLCDNumber>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QCheckBox>
#include <QtTest>

#include <memory>

// Decoded blocks on their way into a monitor and hub built on the shipped
// parameter table: table cells and their register values, the guarded rows,
// the read-only mirror, gauges, lamps, read-outs and the windows the
// decoder reaches.
class TestMonitorDecode : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void block0ReachesTableAndDisplays();
    void speedFollowsTheUnitOf108C_data();
    void speedFollowsTheUnitOf108C();
    void editedRowKeptUntilCommitted();
    void missingAddressesWriteNothing();
    void block2StatusWordsAndDischarge();
    void block4ShowsTheDriveModel();
    void block5ControlSourceModeAndDiDo();

    void statusWordLamps();
    void repeatedWordsRestyleNothing();
    void hiddenLampPairs();
    void unknownKindsAndFlagsChangeNothing();
    void stateDisplays();
    void modePanelsOnlyShow();

private:
    // The hub belongs to the monitor, so this pointer must not be kept past cleanup().
    MainWindow *hub() const { return m_monitor->paraTableWindow; }
    // Writes straight into the table model, past the decoder and its edit guard, which lets a test
    // change a row even while that row counts as being edited. A failed check here returns from
    // this helper only; the calling test runs on with its failure recorded.
    void setCell(const char *address, const QString &text)
    {
        const QString a = QLatin1String(address);
        QVERIFY2(hub()->modelOf(a), address);
        paramcells::setRowValueText(hub()->modelOf(a), hub()->rowOf(a), text);
    }
    QString cell(const char *address) const { return hub()->valueText(QLatin1String(address)); }
    QString readOnlyCell(const char *address) const
    {
        const int row = hub()->readOnlyAddrToRow.value(QLatin1String(address), -1);
        const QStandardItem *item = row >= 0 ? hub()->readOnlyModel->item(row, 2) : nullptr;
        return item ? item->text() : QStringLiteral("<none>");
    }
    // The bit must be a key of the map: value() returns a null pointer for a missing key, and it
    // is dereferenced here.
    QString style(const QMap<int, QLabel *> &labels, int bit) const
    {
        return labels.value(bit)->styleSheet();
    }

    // Declared before the monitor so that it is also destroyed after it, in the same order that
    // cleanup() follows.
    std::unique_ptr<RecordingSeam> m_seam;
    std::unique_ptr<MainWindow1> m_monitor;
};

// QtTest calls this before every test function and every data row. The seam is created first so
// that it already exists while the monitor is being constructed.
void TestMonitorDecode::init()
{
    m_seam = std::make_unique<RecordingSeam>();
    m_monitor = std::make_unique<MainWindow1>(nullptr, QString());
    // A failure here makes QtTest skip the test function, so the tests can rely on a filled table.
    QVERIFY2(hub()->modelOf("1305"), "the shipped table is loaded");
}

void TestMonitorDecode::cleanup()
{
    // The monitor goes first, so the seam is still there while the monitor's destructor runs.
    m_monitor.reset();
    m_seam.reset();
}

void TestMonitorDecode::block0ReachesTableAndDisplays()
{
    // The unit 0010 makes the speed count in tenths: 1234 in the pair at 1306 is shown as 123.4 on
    // the gauge and in the wizard.
    setCell("108C", "0010");
    setCell("117D", "0001");
    setCell("1180", "2500");
    // Taken before the decode so the later comparison proves the mirror cell did not move,
    // whatever it held at the start.
    const QString position1308ReadOnly = readOnlyCell("1308");
    // A spy records only what is emitted after its construction, so it has to exist before the
    // block is decoded.
    QSignalSpy signals_(hub(), &MainWindow::emitSignals);
    // The tests that read wizard fields set this flag before they decode.
    hub()->wizardActive = true;

    ReplyBuilder b(0);
    // quint16(-100) is 65536 - 100 = 65436, or 0xFF9C. The cell must read this word as signed and
    // show -100, while the register value kept beside it stays the 16-bit pattern, not extended to
    // 32 bits.
    b.word(0x1303, 0x0008).word(0x1304, 0x0402).word(0x1305, quint16(-100));
    b.signedPair(0x1306, 1234).signedPair(0x1308, 10001).word(0x130A, 0x0100);
    b.word(0x130C, 0x0200).word(0x130D, 45).word(0x130F, 52).word(0x1310, 4800);
    hub()->decodeMonitorBlock(b.reply, 0);

    QCOMPARE(cell("1303"), QStringLiteral("0008"));
    QCOMPARE(cell("1305"), QStringLiteral("-100"));
    QCOMPARE(cell("1306"), QStringLiteral("1234"));
    QCOMPARE(cell("1308"), QStringLiteral("10001"));
    QCOMPARE(cell("1310"), QStringLiteral("4800"));
    // The register value stands beside the text.
    QCOMPARE(paramcells::rowRegisterValue(hub()->modelOf("1305"), hub()->rowOf("1305")),
        std::optional<quint32>(0xFF9C));
    QCOMPARE(readOnlyCell("1305"), QStringLiteral("-100"));
    QCOMPARE(readOnlyCell("1308"), position1308ReadOnly); // no mirror for the position

    // The gauges take scaled values while the cells keep the plain numbers: 4800 becomes 48.0,
    // -100 becomes -10.0 and 1234 becomes 123.4. The position 10001 passes unscaled.
    QCOMPARE(m_monitor->meters[0]->signedValue, 48.0);
    QCOMPARE(m_monitor->meters[1]->signedValue, -10.0);
    QCOMPARE(m_monitor->meters[2]->signedValue, 123.4);
    QCOMPARE(m_monitor->meters[3]->signedValue, 10001.0);

    const Ui_WizardMainWindow *wizard = hub()->wizardWindow->ui;
    QCOMPARE(wizard->lineEdit_11->text(), QStringLiteral("0008"));
    QCOMPARE(wizard->lineEdit->text(), QStringLiteral("-10"));
    QCOMPARE(wizard->lineEdit_2->text(), QStringLiteral("123.4"));
    QCOMPARE(wizard->lineEdit_26->text(), QStringLiteral("10001"));
    // Comparing the whole list checks the order and the absence of extra signals as well as the
    // values. The entries follow the addresses 1303, 1304, 130A, 130C, 130D and 130F; 1305, 1306,
    // 1308 and 1310 send none.
    QList<QPair<QString, int>> sent;
    for (const QList<QVariant> &s : signals_)
        sent << qMakePair(s.at(0).toString(), s.at(1).toInt());
    QCOMPARE(sent,
        (QList<QPair<QString, int>> { { "0008", 9 }, { "0402", 1 }, { "0100", 11 }, { "0200", 12 },
            { "45", 2 }, { "52", 10 } }));

    // The signals reached the monitor at once.
    Ui::MainWindow1 *ui = m_monitor->ui;
    // 0402 was sent as kind 1 and 0008 as kind 9, and each has its own read-out. 0008 is bit 3
    // alone, hence the lamp and the red label at index 3.
    QVERIFY(lcdShows(ui->stateNumberLcdNumber, "0402"));
    QVERIFY(lcdShows(ui->stateNumberLcdNumber_2, "0008"));
    QVERIFY(m_monitor->faultWord1Lamps.value(3)->isEnabled());
    QCOMPARE(style(m_monitor->faultWord1Labels, 3), QStringLiteral("color: rgb(200,0,0);"));
    QCOMPARE(ui->lineEdit_2->text(), QStringLiteral("45"));
    QCOMPARE(ui->lineEdit->text(), QStringLiteral("52"));
}

// QtTest pairs this with the test of the same name without "_data" and runs that test once per
// row. The column names and types must match the QFETCH lines there.
void TestMonitorDecode::speedFollowsTheUnitOf108C_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("gauge");
    QTest::addColumn<QString>("field");
    QTest::newRow("0010") << "0010" << 123.4 << "123.4";
    // With 0100 the raw count is the speed itself, yet the wizard field still carries one decimal,
    // 1234.0.
    QTest::newRow("0100") << "0100" << 1234.0 << "1234.0";
}

void TestMonitorDecode::speedFollowsTheUnitOf108C()
{
    QFETCH(QString, unit);
    QFETCH(double, gauge);
    QFETCH(QString, field);
    setCell("108C", unit);
    hub()->wizardActive = true;
    ReplyBuilder b(0);
    b.signedPair(0x1306, 1234);
    hub()->decodeMonitorBlock(b.reply, 0);
    QCOMPARE(m_monitor->meters[2]->signedValue, gauge);
    QCOMPARE(hub()->wizardWindow->ui->lineEdit_2->text(), field);
}

// A row is protected while editedAddress names it and tableTouched is false. The protection covers
// that one row's cell; the rest of the block is still decoded.
void TestMonitorDecode::editedRowKeptUntilCommitted()
{
    setCell("1008", "77");
    // The user double-clicked row 1008 and has not committed the edit.
    hub()->editedAddress = QStringLiteral("1008");
    hub()->tableTouched = false;
    ReplyBuilder b(5);
    // 1001 serves as the control: it changes in the same pass, which shows the decoder skipped row
    // 1008 and not the whole block. 123456 does not fit in 16 bits, so it has to travel as a pair.
    b.word(0x1001, 5).signedPair(0x1008, 123456);
    hub()->decodeMonitorBlock(b.reply, 5);
    QCOMPARE(cell("1008"), QStringLiteral("77"));
    QCOMPARE(cell("1001"), QStringLiteral("5"));

    hub()->tableTouched = true; // the commit
    // The same reply is decoded again with editedAddress still set to 1008, so the flag alone
    // makes the difference.
    hub()->decodeMonitorBlock(b.reply, 5);
    QCOMPARE(cell("1008"), QStringLiteral("123456"));

    // The position of block 0 is guarded the same way.
    hub()->editedAddress = QStringLiteral("1308");
    // The flag is still true from the commit above and would let the decoder overwrite the row.
    hub()->tableTouched = false;
    setCell("1308", "1");
    ReplyBuilder p(0);
    p.signedPair(0x1308, -9);
    hub()->decodeMonitorBlock(p.reply, 0);
    QCOMPARE(cell("1308"), QStringLiteral("1"));
    // The guard holds back only the table text; the gauge still follows the drive.
    QCOMPARE(m_monitor->meters[3]->signedValue, -9.0);
}

void TestMonitorDecode::missingAddressesWriteNothing()
{
    // Both maps lose the address, so neither the row nor the model can be found. 1305 and 1306 are
    // values the reply carries; the others are table parameters it does not send.
    for (const char *a : { "1305", "1306", "108C", "117D", "1180", "1199", "100A" }) {
        hub()->addrToRow.remove(QLatin1String(a));
        hub()->addrToModel.remove(QLatin1String(a));
    }
    // Counted after the removal. Reading a Qt map or hash with operator[] inserts a default entry
    // for a missing key, so unchanged sizes show that the decoder's lookups added none.
    const int rows = hub()->addrToRow.size();
    const int models = hub()->addrToModel.size();
    hub()->wizardActive = true;
    ReplyBuilder b(0);
    b.word(0x1305, 25).signedPair(0x1306, 1234).signedPair(0x1308, -2500);
    hub()->decodeMonitorBlock(b.reply, 0);
    QCOMPARE(hub()->addrToRow.size(), rows);
    QCOMPARE(hub()->addrToModel.size(), models);
    // The other steps still run; missing parameters count as 0: no speed
    // scaling, N = 10000 pulses per turn, direction 0.
    QCOMPARE(m_monitor->meters[1]->signedValue, 2.5);
    // Without 108C the raw 1234 is shown as it is, while the torque gauge keeps its fixed tenth:
    // 25 gives 2.5. The mirror cell of 1305 is still written, because it is found through its own
    // map.
    QCOMPARE(m_monitor->meters[2]->signedValue, 1234.0);
    QCOMPARE(readOnlyCell("1305"), QStringLiteral("25"));
    QCOMPARE(m_monitor->readTorqueDirection(), 0);
    QCOMPARE(hub()->wizardWindow->ui->lineEdit_2->text(), QStringLiteral("1234.0"));
}

void TestMonitorDecode::block2StatusWordsAndDischarge()
{
    Ui::MainWindow1 *ui = m_monitor->ui;
    hub()->dischargeForm->controlDischargeView(0);
    // The discharge text depends on this cell and on linkOk as well as on the status bit. With
    // 12BD at 1 and no link, the label must read UnknownDischarge.
    setCell("12BD", "1");
    hub()->linkOk = false;
    ReplyBuilder b(2);
    // 000F sets fault bits 0 to 3 and 0001 sets state bit 0, the discharge bit. The pair at 132E
    // counts tenths of a second: 36005 is 3600.5 s, so one hour in label_19 and 5 tenths in
    // label_46.
    b.word(0x1325, 0x000F).word(0x1326, 0x0001).pair(0x132E, 36005);
    hub()->decodeMonitorBlock(b.reply, 2);
    // The same reply is decoded a second time, so the checks below also cover a repeated poll.
    hub()->decodeMonitorBlock(b.reply, 2);
    QCOMPARE(cell("1326"), QStringLiteral("0001"));
    // A block-2 reply with the discharge bit starts the discharge window's
    // pop-up loop.
    QVERIFY(hub()->dischargeForm->refreshTimer->isActive());
    hub()->dischargeForm->controlDischargeView(0);
    QVERIFY(lcdShows(ui->stateNumberLcdNumber_3, "0001"));
    QVERIFY(lcdShows(ui->stateNumberLcdNumber_4, "000F"));
    QVERIFY(m_monitor->stateWord2Lamps.value(0)->isEnabled());
    QCOMPARE(style(m_monitor->stateWord2Labels, 0), QStringLiteral("color: rgb(0,110,0);"));
    QCOMPARE(m_monitor->stateWord2Labels.value(0)->text(), QStringLiteral("UnknownDischarge"));
    for (int bit = 0; bit < 4; ++bit)
        QCOMPARE(style(m_monitor->faultWord2Labels, bit), QStringLiteral("color: rgb(200,0,0);"));
    QCOMPARE(ui->label_19->text(), QStringLiteral("01"));
    QCOMPARE(ui->label_46->text(), QStringLiteral("5"));

    // A reply with no words added. With the discharge bit clear the label reads "Not discharged",
    // although this test does not put 12BD back to 0.
    ReplyBuilder idle(2);
    hub()->decodeMonitorBlock(idle.reply, 2);
    QVERIFY(!hub()->dischargeForm->refreshTimer->isActive());
    QVERIFY(!m_monitor->stateWord2Lamps.value(0)->isEnabled());
    QCOMPARE(style(m_monitor->stateWord2Labels, 0), QStringLiteral("color: rgb(0,0,0);"));
    QCOMPARE(m_monitor->stateWord2Labels.value(0)->text(), QStringLiteral("Not discharged"));
}

void TestMonitorDecode::block4ShowsTheDriveModel()
{
    // Block 4 ends with the drive's model shown: the version dialog names
    // it from 133E (the shipped value, 0x1000, is a listed model).
    hub()->driveModelText = QStringLiteral("Undetected");
    ReplyBuilder b(4);
    b.pair(0x1342, 0x12345678);
    hub()->decodeMonitorBlock(b.reply, 4);
    QCOMPARE(hub()->driveModelText, QStringLiteral("KV-SBC-03-48-CANO"));
    // The marker is set again, because the right model name left over from the first decode would
    // hide whether the second call did anything.
    hub()->driveModelText = QStringLiteral("Undetected");
    hub()->decodeMonitorBlock(b.reply, 6); // no such block
    QCOMPARE(hub()->driveModelText, QStringLiteral("Undetected"));
}

void TestMonitorDecode::block5ControlSourceModeAndDiDo()
{
    ReplyBuilder b(5);
    // 0013 and 0011 both have bit 4 set, which readTorqueDirection() reports separately. They
    // differ only in bit 1, and the mode name changes from Retain to Speed loop with it.
    b.word(0x1000, 10).word(0x100A, 0x0013).word(0x100B, 0x0101).word(0x100C, 0x0002);
    hub()->decodeMonitorBlock(b.reply, 5);
    QCOMPARE(m_monitor->ui->pushButton_39->text(), QStringLiteral("SoftControlOpen"));
    QCOMPARE(m_monitor->modeLabel->text(), QStringLiteral("Retain"));
    QCOMPARE(cell("100A"), QStringLiteral("0013"));
    // The command words are in the table before the DI/DO dialog reads them:
    // 100B bits 0 and 8, 100C bit 1, and no other box.
    QStringList checked;
    for (QCheckBox *box : m_monitor->dixDoxConfigDialog->findChildren<QCheckBox *>())
        if (box->isChecked())
            checked << box->objectName();
    // findChildren() returns the boxes in object-tree order, so the names are sorted to make the
    // comparison independent of the dialog's layout.
    checked.sort();
    QCOMPARE(checked, (QStringList { "checkBox", "checkBox_12", "checkBox_19" }));

    // The builder is used again with new values for two words. Control source 10 has a name, while
    // 2 has none and must show Undefined instead of keeping the earlier text.
    b.word(0x1000, 2).word(0x100A, 0x0011);
    hub()->decodeMonitorBlock(b.reply, 5);
    QCOMPARE(m_monitor->ui->pushButton_39->text(), QStringLiteral("Undefined"));
    QCOMPARE(m_monitor->modeLabel->text(), QStringLiteral("Speed loop"));
}

void TestMonitorDecode::statusWordLamps()
{
    Ui::MainWindow1 *ui = m_monitor->ui;
    const QString green = QStringLiteral("background-color: rgb(0,255,0);color: rgb(0,0,0);");
    const QString blue = QStringLiteral("background-color: rgb(0,0,255);color: rgb(255,255,255);");
    // The starting colour, before any status word has arrived, is the same as when bit 1 is off.
    QCOMPARE(ui->pushButton_39->styleSheet(), blue);

    // 0402 is 0x0400 + 0x0002, so bits 10 and 1 are on. The label colour depends on the bit: red
    // for the warning at bit 10, green for bit 1, black for a bit that is off.
    m_monitor->recSignals(QStringLiteral("0402"), 1);
    for (int bit = 0; bit < 16; ++bit) {
        QCOMPARE(m_monitor->statusWordLamps.value(bit)->isEnabled(), bit == 1 || bit == 10);
        const QString expected = bit == 10 ? "color: rgb(200,0,0);"
            : bit == 1                     ? "color: rgb(0,110,0);"
                                           : "color: rgb(0,0,0);";
        QCOMPARE(style(m_monitor->statusWordLabels, bit), expected);
    }
    QCOMPARE(ui->pushButton_39->styleSheet(), green);
    QCOMPARE(m_monitor->statusWordLabels.value(10)->text(), QStringLiteral("WARN"));

    // Bit 1 is set and then cleared with bit 10 off throughout, which ties the button's return to
    // blue to bit 1.
    m_monitor->recSignals(QStringLiteral("0002"), 1);
    m_monitor->recSignals(QStringLiteral("0000"), 1);
    QCOMPARE(ui->pushButton_39->styleSheet(), blue);
    QVERIFY(!m_monitor->statusWordLamps.value(1)->isEnabled());

    // Not hexadecimal: everything off.
    m_monitor->recSignals(QStringLiteral("0402"), 1);
    m_monitor->recSignals(QStringLiteral("xyz"), 1);
    for (int bit = 0; bit < 16; ++bit)
        QVERIFY(!m_monitor->statusWordLamps.value(bit)->isEnabled());

    // Kind 9 goes to the first fault word. 8001 covers both ends of the word, bits 15 and 0, and
    // bit 7 stands for those that must stay off.
    m_monitor->recSignals(QStringLiteral("8001"), 9);
    QVERIFY(m_monitor->faultWord1Lamps.value(0)->isEnabled());
    QVERIFY(m_monitor->faultWord1Lamps.value(15)->isEnabled());
    QVERIFY(!m_monitor->faultWord1Lamps.value(7)->isEnabled());
    QCOMPARE(m_monitor->faultWord1Labels.value(15)->text(), QStringLiteral("Lacth"));
}

namespace
{

// Counts the style changes each watched widget goes through.
struct StyleChanges : QObject {
    QHash<QObject *, int> count;
    void watch(QWidget *w) { w->installEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::StyleChange)
            ++count[o];
        // Returning false passes the event on, so the widget still handles its own style change.
        return false;
    }
};

} // namespace

void TestMonitorDecode::repeatedWordsRestyleNothing()
{
    // The poll hands the same words every tick: a lamp label or the
    // control-source label is restyled only when its bit changes.
    Ui::MainWindow1 *ui = m_monitor->ui;
    StyleChanges changes;
    for (QLabel *label : m_monitor->statusWordLabels)
        changes.watch(label);
    for (QLabel *label : m_monitor->faultWord1Labels)
        changes.watch(label);
    changes.watch(ui->pushButton_39);

    m_monitor->recSignals(QStringLiteral("0402"), 1);
    m_monitor->recSignals(QStringLiteral("0001"), 9);
    // Shows that the filter does see changes; without this the empty count further down would
    // prove nothing.
    QVERIFY(changes.count.value(m_monitor->statusWordLabels.value(10)) > 0);
    QVERIFY(changes.count.value(ui->pushButton_39) > 0);
    changes.count.clear();
    m_monitor->recSignals(QStringLiteral("0402"), 1);
    m_monitor->recSignals(QStringLiteral("0001"), 9);
    QVERIFY2(changes.count.isEmpty(), "the same words restyled a label");

    // From 0402 to 0400 only bit 1 changes. Exactly two widgets may be restyled: the label of bit
    // 1 and the control-source button, which follows the same bit.
    m_monitor->recSignals(QStringLiteral("0400"), 1);
    QCOMPARE(changes.count.keys().size(), 2);
    QVERIFY(changes.count.value(m_monitor->statusWordLabels.value(1)) > 0);
    QVERIFY(changes.count.value(ui->pushButton_39) > 0);
    QCOMPARE(style(m_monitor->statusWordLabels, 1), QStringLiteral("color: rgb(0,0,0);"));
}

// All 16 bits have a lamp and a label even where nothing is shown, so the code that sets them
// needs no special case for unused bits. Four pairs stay visible for the second fault word and two
// lamps for the second state word.
void TestMonitorDecode::hiddenLampPairs()
{
    QCOMPARE(m_monitor->faultWord2Lamps.size(), 16);
    QCOMPARE(m_monitor->stateWord2Lamps.size(), 16);
    const QStringList fault2 { "ComErr", "VersionErr", "EncErr", "MultiturnEncErr" };
    for (int bit = 0; bit < 16; ++bit) {
        // isHidden() reads the widget's own state. isVisible() would also need every parent window
        // to be on screen.
        QCOMPARE(m_monitor->faultWord2Lamps.value(bit)->isHidden(), bit >= 4);
        QCOMPARE(m_monitor->faultWord2Labels.value(bit)->isHidden(), bit >= 4);
        QCOMPARE(m_monitor->stateWord2Lamps.value(bit)->isHidden(), bit >= 2);
        QVERIFY(!m_monitor->faultWord2Lamps.value(bit)->isEnabled());
        if (bit < 4)
            QCOMPARE(m_monitor->faultWord2Labels.value(bit)->text(), fault2.at(bit));
        QCOMPARE(m_monitor->faultWord2Lamps.value(bit)->parentWidget(), m_monitor->ui->groupBox_12);
    }
    QCOMPARE(m_monitor->stateWord2Labels.value(1)->text(), QStringLiteral("MultiturnEncAlarm"));

    // Bits 4-15 of Real Fault 2 change only hidden lamps.
    m_monitor->showStatusWord(1, QStringLiteral("FFF0"), QString());
    for (int bit = 0; bit < 16; ++bit)
        QCOMPARE(m_monitor->faultWord2Lamps.value(bit)->isEnabled(), bit >= 4);
    for (int bit = 0; bit < 4; ++bit)
        QCOMPARE(style(m_monitor->faultWord2Labels, bit), QStringLiteral("color: rgb(0,0,0);"));
    m_monitor->showStatusWord(2, QStringLiteral("FFFF"), QString()); // no such kind
    // Bit 0 is off after FFF0 and set in FFFF, so this lamp would be lit had kind 2 been taken for
    // the second fault word.
    QVERIFY(!m_monitor->faultWord2Lamps.value(0)->isEnabled());
}

void TestMonitorDecode::unknownKindsAndFlagsChangeNothing()
{
    Ui::MainWindow1 *ui = m_monitor->ui;
    m_monitor->setWindowTitle(QStringLiteral("before"));
    // FFFF would light every lamp and change a read-out if one of these kinds were taken for a
    // status word.
    for (int kind : { 0, 4, 6, 8, 13 })
        m_monitor->recSignals(QStringLiteral("FFFF"), kind);
    for (int flag : { 0, 1, 4, 8 })
        m_monitor->recSignal(flag);
    QCOMPARE(m_monitor->windowTitle(), QStringLiteral("before"));
    QVERIFY(lcdShows(ui->stateNumberLcdNumber, "0000"));
    QVERIFY(lcdShows(ui->stateNumberLcdNumber_2, "0000"));
    for (int bit = 0; bit < 16; ++bit)
        QVERIFY(!m_monitor->statusWordLamps.value(bit)->isEnabled());

    // Of the flags tried here only 2 changes the title, and it replaces the whole text rather than
    // adding to "before".
    m_monitor->recSignal(2);
    QCOMPARE(m_monitor->windowTitle(),
        QStringLiteral("monitor    ------->> Successfully connected to the drive"));
    // A temperature that is not a number still shows as its text.
    m_monitor->recSignals(QStringLiteral("n/a"), 2);
    QCOMPARE(ui->lineEdit_2->text(), QStringLiteral("n/a"));
}

void TestMonitorDecode::stateDisplays()
{
    Ui::MainWindow1 *ui = m_monitor->ui;
    for (QLabel *l : { ui->label_19, ui->label_44, ui->label_45, ui->label_46, ui->label_71 })
        QCOMPARE(l->text(), QStringLiteral("00"));
    // 864000 tenths of a second are 86400 s, exactly one day. The labels run from days through
    // hours, minutes and seconds to tenths; the middle three are padded to two digits, days and
    // tenths are not.
    m_monitor->showEnabledTime(864000);
    QCOMPARE(QStringList({ ui->label_71->text(), ui->label_19->text(), ui->label_44->text(),
                 ui->label_45->text(), ui->label_46->text() }),
        (QStringList { "1", "00", "00", "00", "0" }));

    QLabel *discharge = m_monitor->stateWord2Labels.value(0);
    // With the bit set, the table decides the text. 12BD at 0 gives NotStartDischarged; at 1 the
    // voltage from 12B2 is shown while the link is up, and UnknownDischarge once it is down.
    setCell("12BD", "0");
    m_monitor->showDischargeState(QString(), 1);
    QCOMPARE(discharge->text(), QStringLiteral("NotStartDischarged"));
    setCell("12BD", "1");
    setCell("12B2", "310");
    hub()->linkOk = true;
    m_monitor->showDischargeState(QString(), 1);
    QCOMPARE(discharge->text(), QStringLiteral("Discharging(310V)"));
    hub()->linkOk = false;
    m_monitor->showDischargeState(QString(), 1);
    QCOMPARE(discharge->text(), QStringLiteral("UnknownDischarge"));

    // 0010 has bit 4 alone and 000F has every bit below it, so the pair shows that the direction
    // is bit 4 and ignores the mode bits.
    setCell("100A", "0010");
    QCOMPARE(m_monitor->readTorqueDirection(), 1);
    setCell("100A", "000F");
    QCOMPARE(m_monitor->readTorqueDirection(), 0);

    // Entry 4 receives the electric angle and entry 5 the mechanical one. The monitor is the
    // parent of both labels and deletes them with itself.
    m_monitor->angleLabels.insert(4, new QLabel(m_monitor.get()));
    m_monitor->angleLabels.insert(5, new QLabel(m_monitor.get()));
    m_monitor->showElectricAngle(0.0);
    // Rounding to one decimal turns 359.964 into 360.0; the display does not wrap it to 0.0.
    m_monitor->showMechanicalAngle(359.964);
    QCOMPARE(m_monitor->angleLabels.value(4)->text(), QStringLiteral("0.0"));
    QCOMPARE(m_monitor->angleLabels.value(5)->text(), QStringLiteral("360.0"));

    // The electric angle of block 1 goes through the row's own display form.
    ReplyBuilder b(1);
    // 0x4000 is 16384, half of 32768, and the row shows it as 0.5. The angle label then shows that
    // share of a full turn: 0.5 x 360 = 180.0.
    b.word(0x1319, 0x4000);
    hub()->decodeMonitorBlock(b.reply, 1);
    QCOMPARE(cell("1319"), QStringLiteral("0.5"));
    QCOMPARE(m_monitor->angleLabels.value(4)->text(), QStringLiteral("180.0"));
}

void TestMonitorDecode::modePanelsOnlyShow()
{
    QSpinBox *boxes[3];
    QLabel *labels[3];
    for (int i = 0; i < 3; ++i) {
        // Three box and label pairs are put into the monitor's slots and hidden explicitly, so a
        // pair seen as shown later was shown by showModePanels(). The monitor owns them as their
        // parent.
        boxes[i] = m_monitor->setValueBoxes[i] = new QSpinBox(m_monitor.get());
        labels[i] = m_monitor->setValueLabels[i] = new QLabel(m_monitor.get());
        boxes[i]->hide();
        labels[i]->hide();
    }
    // One character per pair, in index order. A pair counts as shown only when both its box and
    // its label are, so a half-shown pair reads as 0.
    auto shown = [&] {
        QString s;
        for (int i = 0; i < 3; ++i)
            s += QLatin1Char(!boxes[i]->isHidden() && !labels[i]->isHidden() ? '1' : '0');
        return s;
    };
    // These modes have no panel of their own and must leave all three pairs hidden.
    for (int mode : { 3, 4, 5, 8 })
        m_monitor->showModePanels(mode);
    QCOMPARE(shown(), QStringLiteral("000"));
    m_monitor->showModePanels(1);
    QCOMPARE(shown(), QStringLiteral("010"));
    m_monitor->showModePanels(0x100); // only the low 8 bits count: position
    // The pair at index 1 is still shown from the previous call, because selecting a mode adds its
    // pair and hides none. The result therefore builds up from 010 to 011 to 111.
    QCOMPARE(shown(), QStringLiteral("011"));
    m_monitor->showModePanels(6);
    QCOMPARE(shown(), QStringLiteral("111"));
}

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestMonitorDecode)
#include "tst_monitordecode.moc"
