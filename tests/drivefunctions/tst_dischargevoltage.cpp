/*
 * Follows values from the hub's table cells through a window's loading method into its boxes, then
 * from a button press through the window's write sequence to the simulated drive, whose recorded
 * requests are decoded and compared. Each test builds its own fixture and starts the link first,
 * so no state passes between tests. Tests that count frames clear the request log just before the
 * press, because starting the link and showing windows may cause traffic of their own. Writes
 * finish asynchronously, so results are read only after the sequence reports that it has stopped
 * or the window has closed.
 */
#include "app/ttkgiflabelwidget.h"
#include "drivefunctions/dischargeform.h"
#include "drivefunctions/voltagedetectconfigdialog.h"
#include "monitor/mainwindow1.h"
#include "table/cellmarks.h"
#include "hub/mainwindow.h"
#include "hub/writesequence.h"
#include "support/hubfixture.h"
#include "support/recordingseam.h"
#include "ui_dischargeform.h"
#include "ui_voltagedetectconfigdialog.h"

#include <QtTest>

// The discharge window and the voltage detection dialog against the
// simulated drive: what they show from the table, the registers they write
// and in which order, and that nothing claims success the drive did not give.
class TestDischargeVoltage : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test treats a slot ending in _data as the row supplier for the slot of the same name; the
    // test then runs once per row, so the two names must stay matched.
    void dischargeLoads_data();
    void dischargeLoads();
    void dischargeWritesInOrder();
    void dischargeRefusedLinkWritesNothing();
    void dischargePopUpLoopAndClose();
    void dischargeShownByThePoll();
    void voltageWrites_data();
    void voltageWrites();
    void voltageSilentDriveNoTip();
};

namespace
{

using Writes = QList<QPair<int, int>>; // register, value

// Picks the register writes out of all recorded requests, in sending order. Only neighbouring
// equal pairs collapse, so a frame sent again counts once, while A, B, A still gives three
// entries.
Writes writesSeen(const HubFixture &f)
{
    Writes w;
    for (const QByteArray &frame : f.sim.requests()) {
        if (frame.at(1) != 6)
            continue;
        // Register and value are both sent high byte first: bytes 12 B2 00 1C give register 0x12B2
        // and value 28. The casts matter because char may be signed, and a byte such as 0xB2 would
        // otherwise turn negative and spoil the combined number.
        const int reg = (std::uint8_t(frame.at(2)) << 8) | std::uint8_t(frame.at(3));
        const int value = (std::uint8_t(frame.at(4)) << 8) | std::uint8_t(frame.at(5));
        if (w.isEmpty() || w.last() != qMakePair(reg, value))
            w << qMakePair(reg, value);
    }
    return w;
}

// Puts a text into the table as if it had been read from the drive. The check stops the helper
// before a null item is used and names the missing address in the failure.
void setCell(MainWindow *hub, const QString &address, const QString &text)
{
    QStandardItem *item = hub->valueItem(address);
    QVERIFY2(item, qPrintable(address));
    item->setText(text);
}

} // namespace

// The last number of each row is a combo index, not the mark itself: mark 1 selects index 0 and
// mark 0 selects index 1.
void TestDischargeVoltage::dischargeLoads_data()
{
    QTest::addColumn<QStringList>("texts"); // 12B2, 12B3, 12BA, 12BB, 12BC, 12BD
    QTest::addColumn<QList<int>>("shown");  // five spin boxes, then the combo index
    QTest::newRow("in range") << QStringList{"60", "24", "3", "10", "100", "1"}
                              << QList<int>{60, 24, 3, 10, 100, 0};
    QTest::newRow("mark 0 closes") << QStringList{"60", "24", "3", "10", "100", "0"}
                                   << QList<int>{60, 24, 3, 10, 100, 1};
    QTest::newRow("mark 65536 is 0") << QStringList{"60", "24", "3", "10", "100", "65536"}
                                     << QList<int>{60, 24, 3, 10, 100, 1};
    QTest::newRow("empty mark closes") << QStringList{"60", "24", "3", "10", "100", ""}
                                       << QList<int>{60, 24, 3, 10, 100, 1};
    // 20 is raised to 28 and 100 is cut to 20. For -1 the expected 5 is the upper end of the third
    // box, since the first row shows that 3 passes unchanged.
    QTest::newRow("clamped") << QStringList{"20", "24", "-1", "100", "100", "1"}
                             << QList<int>{28, 24, 5, 20, 100, 0};
    QTest::newRow("clamped high") << QStringList{"900", "24", "3", "10", "100", "1"}
                                  << QList<int>{800, 24, 3, 10, 100, 0};
    // A cell that is not a number leaves its box as the form set it.
    QTest::newRow("not a number") << QStringList{"abc", "x", "3", "10", "100", "1"}
                                  << QList<int>{28, 24, 3, 10, 100, 0};
}

// The order of addresses is what ties cells to widgets: the first five match the five spin boxes
// one by one, and 12BD feeds the combo box. Reordering one list means reordering the other and the
// data rows.
void TestDischargeVoltage::dischargeLoads()
{
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, shown);
    HubFixture f;
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    const QStringList addresses{"12B2", "12B3", "12BA", "12BB", "12BC", "12BD"};
    for (int i = 0; i < addresses.size(); ++i)
        setCell(hub, addresses[i], texts[i]);
    DischargeForm form(hub);
    form.loadDischargeSettings(0);
    const QList<QSpinBox *> boxes{form.ui->spinBox, form.ui->spinBox_2, form.ui->spinBox_3,
                                  form.ui->spinBox_4, form.ui->spinBox_5};
    for (int i = 0; i < boxes.size(); ++i)
        QCOMPARE(boxes[i]->value(), shown[i]);
    QCOMPARE(form.ui->comboBox->currentIndex(), shown[5]);
    QCOMPARE(form.ui->comboBox->itemText(0), QString("Open discharge"));
    QCOMPARE(form.ui->comboBox->itemText(1), QString("Close discharge"));
}

// Nothing is loaded or typed here, so the expected numbers are those the form shows by itself.
// 12B2, the first box on the form, is written last, and the list comparison fails if that order
// changes.
void TestDischargeVoltage::dischargeWritesInOrder()
{
    RecordingSeam seam;
    HubFixture f;
    QVERIFY(startLink(f));
    DischargeForm form(f.hub());
    form.show();
    f.sim.clearRequests();
    QTest::mouseClick(form.ui->pushButton, Qt::LeftButton);
    // The click runs its handler before returning, so the animation must already be visible here,
    // before the event loop has let the sequence finish.
    QVERIFY(!form.busyAnimation->isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(!form.writes->isRunning(), 10000);
    const Writes expected{{0x12B3, 24}, {0x12BA, 4}, {0x12BB, 4}, {0x12BC, 4}, {0x12BD, 1},
                          {0x12B2, 28}};
    QCOMPARE(writesSeen(f), expected);
    // A second press while the first runs adds nothing; with "Close
    // discharge" the mark goes as 0.
    f.sim.clearRequests();
    form.ui->comboBox->setCurrentIndex(1);
    QTest::mouseClick(form.ui->pushButton, Qt::LeftButton);
    QTest::mouseClick(form.ui->pushButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!form.writes->isRunning(), 10000);
    // A second run would add six more entries, because writesSeen drops only neighbouring repeats;
    // six therefore proves that the second press was ignored.
    QCOMPARE(writesSeen(f).size(), 6);
    QCOMPARE(int(f.sim.reg(0x12BD)), 0);
    QTRY_VERIFY_WITH_TIMEOUT(form.busyAnimation->isHidden(), 2000);
    QCOMPARE(seam.messageCount(), 0);
}

// A failure count of 10 is enough for the form to refuse. The wait runs the event loop so that a
// write started by mistake would reach the log before it is checked; the count covers every
// request, not just writes.
void TestDischargeVoltage::dischargeRefusedLinkWritesNothing()
{
    RecordingSeam seam;
    HubFixture f;
    QVERIFY(startLink(f));
    f.hub()->linkFailureCount = 10;
    DischargeForm form(f.hub());
    f.sim.clearRequests();
    form.on_pushButton_clicked();
    QTest::qWait(200);
    QCOMPARE(f.sim.requestCount(), 0);
    QVERIFY(form.busyAnimation->isHidden());
}

// Argument 1 starts the refresh timer and closing the window stops it. The last step shows that
// argument 2 leaves a stopped timer stopped.
void TestDischargeVoltage::dischargePopUpLoopAndClose()
{
    HubFixture f;
    QVERIFY(startLink(f));
    DischargeForm *form = f.hub()->dischargeForm;
    QVERIFY(form);
    form->controlDischargeView(1);
    QVERIFY(form->refreshTimer->isActive());
    form->close();
    QVERIFY(!form->refreshTimer->isActive());
    form->controlDischargeView(2);
    QVERIFY(!form->refreshTimer->isActive());
}

// Register 0x1326 is set on the drive, not in the table, so the form can react only after the hub
// has polled it. Checking first that the timer is idle ties the later start to the poll.
void TestDischargeVoltage::dischargeShownByThePoll()
{
    drivesim::DriveOptions options;
    HubFixture f(options);
    QVERIFY(startLink(f));
    f.sim.setReg(0x1326, 0x0001);
    f.monitor()->show();
    DischargeForm *form = f.hub()->dischargeForm;
    QVERIFY(!form->refreshTimer->isActive());
    f.hub()->pollTimer->start();
    QTRY_VERIFY_WITH_TIMEOUT(form->refreshTimer->isActive(), 10000);
}

// The written column selects which half of the test applies. 50/50 is refused while 0/1 is
// accepted, so the over value must be greater than the under value, and a difference of one is
// enough.
void TestDischargeVoltage::voltageWrites_data()
{
    QTest::addColumn<QString>("under");
    QTest::addColumn<QString>("over");
    QTest::addColumn<bool>("written");
    QTest::newRow("18/60") << "18"
                           << "60" << true;
    QTest::newRow("equal refused") << "50"
                                   << "50" << false;
    QTest::newRow("0/1") << "0"
                         << "1" << true;
    // Points above the widget's default 99 keep their value both ways.
    QTest::newRow("380") << "200"
                         << "380" << true;
}

void TestDischargeVoltage::voltageWrites()
{
    QFETCH(QString, under);
    QFETCH(QString, over);
    QFETCH(bool, written);
    RecordingSeam seam;
    HubFixture f;
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    setCell(hub, "1298", under);
    setCell(hub, "1299", over);
    VoltageDetectConfigDialog *dialog = hub->voltageDetectDialog;
    dialog->loadVoltageDetectSettings(0);
    QCOMPARE(dialog->ui->spinBox->value(), under.toInt());
    QCOMPARE(dialog->ui->spinBox_2->value(), over.toInt());
    dialog->show();
    f.sim.clearRequests();
    QTest::mouseClick(dialog->ui->pushButton, Qt::LeftButton);
    // A refused pair must leave the dialog open with one error and no request at all. The short
    // wait gives a wrongly started write time to appear.
    if (!written) {
        QCOMPARE(seam.ofKind(RecordingSeam::Kind::Critical).size(), 1);
        QCOMPARE(seam.last()->title, QString("Error"));
        QCOMPARE(seam.last()->text, QString("Parameter setting error!"));
        QTest::qWait(100);
        QCOMPARE(f.sim.requestCount(), 0);
        QVERIFY(dialog->isVisible());
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), 10000);
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas in the list would otherwise split it into several macro arguments.
    QCOMPARE(writesSeen(f), (Writes{{0x1298, under.toInt()}, {0x1299, over.toInt()}}));
    const auto tips = seam.ofKind(RecordingSeam::Kind::Information);
    QCOMPARE(tips.size(), 1);
    QCOMPARE(tips[0].title, QString("Tips"));
    QCOMPARE(tips[0].text, QString("Write completed!"));
}

// The under value changes from 18 to 20 before the drive goes silent, so the lost write carries a
// new value. The dialog must stay open without a completion tip once the sequence gives up, and
// 1299 still reads 60.
void TestDischargeVoltage::voltageSilentDriveNoTip()
{
    RecordingSeam seam;
    HubFixture f;
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    setCell(hub, "1298", "18");
    setCell(hub, "1299", "60");
    VoltageDetectConfigDialog *dialog = hub->voltageDetectDialog;
    dialog->loadVoltageDetectSettings(0);
    dialog->show();
    dialog->ui->spinBox->setValue(20);
    f.sim.setSilent(true);
    QTest::mouseClick(dialog->ui->pushButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->writes->isRunning(), 15000);
    QVERIFY(seam.ofKind(RecordingSeam::Kind::Information).isEmpty());
    QVERIFY(dialog->isVisible());
    // The write that got no answer may have landed: no value until the
    // drive is heard again and the register read back.
    QVERIFY(cellmarks::isValueUnknown(hub->valueItem("1298")));
    QCOMPARE(hub->valueText("1299"), QString("60"));
}

// The class is declared in a source file, so its generated meta-object code has to be included
// here, after the declaration.
QTEST_MAIN(TestDischargeVoltage)
#include "tst_dischargevoltage.moc"
