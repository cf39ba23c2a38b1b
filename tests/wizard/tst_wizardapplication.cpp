// The wizard's application configuration step against the simulated drive:
// the RS422/485 and CAN 402 configurations register by register for every
// mode, the check boxes, the finish only after the drive took all of it, and
// a drive that stops answering halfway.
#include "app/ttkgiflabelwidget.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "support/driveframes.h"
#include "support/hubfixture.h"
#include "support/recordingseam.h"
#include "wizard/wizardmainwindow.h"

#include "ui_wizardmainwindow.h"

#include <QtTest>

namespace
{

// The two trailing spaces are part of the text. silentDriveKeepsThePage() compares whole strings,
// so an entry without them would not be counted.
const QString kLinkError = QStringLiteral("Communication timeout!  ");

// Built anew in each test. The three pointers stay null until start() has succeeded, and Rig only
// borrows what they point to: it has no destructor that deletes them.
struct Rig {
    HubFixture f;
    RecordingSeam seam;
    MainWindow *hub = nullptr;
    WizardMainWindow *wizard = nullptr;
    Ui_WizardMainWindow *ui = nullptr;

    // Returns a bool because QVERIFY can only leave a void function. Callers wrap the call in
    // QVERIFY before they touch hub, wizard or ui.
    bool start()
    {
        if (!startLink(f))
            return false;
        hub = f.hub();
        wizard = hub->wizardWindow;
        ui = wizard->ui;
        for (const char *a :
            { "1000", "1062", "10D0", "1092", "109C", "109D", "1008", "1308", "5002", "1155" })
            addRow(hub, a, "Uint16", "D", "0");
        for (const char *a : { "1004", "1006", "10D5", "10D6", "5080", "5082" })
            addRow(hub, a, "Uint32", "D", "0");
        // The nonzero words show which bits the step leaves alone: 1065 goes from 0010 to 001f
        // with bit 4 kept, and 108c from ABCD to abc2 with just the low four bits replaced.
        addRow(hub, "1065", "Uint16", "H", "0010");
        addRow(hub, "108D", "Uint16", "H", "0000");
        addRow(hub, "108C", "Uint16", "H", "ABCD");
        // No two values are equal, so a field sent to the wrong register shows up in the frames.
        // For example, 1000 in spinBox_40 is expected as 03e8 in register 1004, and 200 in
        // spinBox_71 as 00c8 in 10d5.
        ui->spinBox_40->setValue(1000);
        ui->spinBox_59->setValue(2000);
        ui->spinBox_60->setValue(5);
        ui->spinBox_61->setValue(100);
        ui->spinBox_62->setValue(7);
        ui->spinBox_63->setValue(9);
        ui->spinBox_70->setValue(6);
        ui->spinBox_71->setValue(200);
        ui->spinBox_72->setValue(8);
        ui->spinBox_73->setValue(10);
        ui->spinBox_74->setValue(3000);
        ui->spinBox_75->setValue(4000);
        // Forgets the requests made while the link came up; otherwise they could mix with the
        // step's own.
        f.sim.clearRequests();
        return true;
    }
};

// The writes every RS422/485 mode starts with after its operating mode.
QStringList rs485Common()
{
    // An entry is the function code, the register in hex and the data words in hex. Function 16
    // carries 32-bit values low word first, so 2000 reads 07d0 0000.
    return { "6 1065 001f", "6 108d 000f", "6 1062 0002", "6 108c abc2", "6 10d0 0002",
        "16 1004 03e8 0000", "16 1006 07d0 0000", "6 1092 0002" };
}

} // namespace

class tst_WizardApplication : public QObject
{
    Q_OBJECT

private slots:
    void rs485Configuration_data();
    void rs485Configuration();
    void can402Configuration_data();
    void can402Configuration();
    void silentDriveKeepsThePage();
};

void tst_WizardApplication::rs485Configuration_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("clearPosition");
    QTest::addColumn<bool>("powerOnEnable");
    QTest::addColumn<QStringList>("writes");
    QTest::newRow("position") << 0 << false << false
                              << (QStringList { "6 100a 0000" } + rs485Common()
                                     + QStringList {
                                         "16 10d5 0064 0000", "16 10d6 0005 0000", "6 1000 0001" });
    // Power-on enable changes the closing write to 1000 from 0001 to 000a.
    QTest::newRow("speed, power-on enable")
        << 1 << false << true
        << (QStringList { "6 100a 0001" } + rs485Common()
               + QStringList { "6 109c 0007", "6 109d 0009", "6 1000 000a" });
    QTest::newRow("current, positions cleared")
        << 2 << true << false
        << (QStringList { "6 100a 0002" } + rs485Common()
               + QStringList { "16 1008 0000 0000", "6 1308 0000", "6 1000 0001" });
}

void tst_WizardApplication::rs485Configuration()
{
    QFETCH(int, mode);
    QFETCH(bool, clearPosition);
    QFETCH(bool, powerOnEnable);
    QFETCH(QStringList, writes);
    Rig r;
    QVERIFY(r.start());
    // start() added 1008 as a Uint16 holding 0. This row is an Int32 holding 55, and the case that
    // clears positions expects both words written as zero.
    addRow(r.hub, "1008", "Int32", "D", "55");
    r.f.sim.clearRequests();
    r.wizard->guideStep = 3;
    r.ui->comboBox_14->setCurrentIndex(2); // the RS422/485 page never writes 1155
    r.ui->comboBox_15->setCurrentIndex(mode);
    r.ui->checkBox->setChecked(clearPosition);
    r.ui->checkBox_4->setChecked(powerOnEnable);
    // The link combo leaves the other pages disabled: their buttons are
    // reached by their slots.
    QVERIFY(QMetaObject::invokeMethod(r.wizard, "on_pushButton_23_clicked"));
    // The title changes only at the finish, so waiting for it first keeps the next comparison from
    // seeing a half-sent list.
    QTRY_VERIFY(r.wizard->windowTitle().contains(QStringLiteral("正在配置")));
    QCOMPARE(driveWrites(r.f.sim), writes);
    QVERIFY(!r.wizard->busyIndicator->isHidden());
    QCOMPARE(r.seam.messageCount(), 0);
}

void tst_WizardApplication::can402Configuration_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("link");
    QTest::addColumn<QStringList>("writes");
    const QStringList ramps { "16 5080 0bb8 0000", "16 5082 0fa0 0000" };
    QTest::newRow("PP on Can 402")
        << 0 << 2
        << (QStringList { "6 100a 0000" } + ramps
               + QStringList { "6 1092 0000", "16 10d5 00c8 0000", "16 10d6 0006 0000",
                   "6 1000 0003", "6 5002 0001", "6 1155 0001" });
    // CSP shares operating mode 0 in 100a with PP; the two differ in 5002, which gets 8 for CSP
    // and 1 for PP.
    QTest::newRow("CSP on Can 402")
        << 3 << 2
        << (QStringList { "6 100a 0000" } + ramps
               + QStringList { "6 1092 0000", "16 10d5 00c8 0000", "16 10d6 0006 0000",
                   "6 1000 0003", "6 5002 0008", "6 1155 0001" });
    QTest::newRow("PV on RS422/485: no 1155")
        << 1 << 0
        << (QStringList { "6 100a 0001" } + ramps
               + QStringList {
                   "6 1092 0002", "6 109c 0008", "6 109d 000a", "6 1000 0003", "6 5002 0003" });
    // 1092 follows the link, not the mode: 0002 for RS422/485, 0000 for both CAN links.
    QTest::newRow("TQ on Custom Can: no 1155")
        << 2 << 1
        << (QStringList { "6 100a 0002" } + ramps
               + QStringList { "6 1092 0000", "6 1000 0003", "6 5002 0004" });
}

void tst_WizardApplication::can402Configuration()
{
    QFETCH(int, mode);
    QFETCH(int, link);
    QFETCH(QStringList, writes);
    Rig r;
    QVERIFY(r.start());
    r.ui->comboBox_14->setCurrentIndex(link);
    r.ui->comboBox_17->setCurrentIndex(mode);
    QVERIFY(QMetaObject::invokeMethod(r.wizard, "on_pushButton_38_clicked"));
    QTRY_VERIFY(r.wizard->windowTitle().contains(QStringLiteral("正在配置")));
    QCOMPARE(driveWrites(r.f.sim), writes);
}

// A drive that stops answering: one link error, no finish, and the cells the
// writes did not reach keep their old texts.
void tst_WizardApplication::silentDriveKeepsThePage()
{
    Rig r;
    QVERIFY(r.start());
    r.f.sim.setSilent(true);
    // click() does nothing on a disabled button. It can be used here because the link combo has
    // not been moved.
    r.ui->pushButton_23->click();
    QTRY_VERIFY_WITH_TIMEOUT(!r.wizard->stepRunning(), 30000);
    QTest::qWait(1500); // longer than the finish's step delay
    // Each match adds one. An error for every remaining write would push the count past 1.
    int errors = 0;
    for (const RecordingSeam::Entry &e : r.seam.entries)
        errors += e.text == kLinkError;
    QCOMPARE(errors, 1);
    QVERIFY(!r.wizard->windowTitle().contains(QStringLiteral("正在配置")));
    QVERIFY(r.wizard->busyIndicator->isHidden());
    // 1000 is the last register of the sequence and 1065 the second, so the pair covers both ends
    // of it.
    QCOMPARE(r.hub->valueText("1000"), QStringLiteral("0"));
    QCOMPARE(r.hub->valueText("1065"), QStringLiteral("0010"));
}

QTEST_MAIN(tst_WizardApplication)
#include "tst_wizardapplication.moc"
