// The fieldbus activation dialog against the simulated drive: each of the
// seven modes gives 1000 <- 1, 5002 <- m, 5003 <- m, 1000 <- 3 in that order,
// the tip comes only when all four were acknowledged, and a refused link,
// a table without 5002 or a second press sends nothing more.

#include "fieldbus/activecanopendialog.h"
#include "link/writequeue.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "support/driveframes.h"
#include "support/hubfixture.h"
#include "support/recordingseam.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

namespace
{

// Compared letter for letter further down, the odd spacing around the comma included, so a change
// of the dialog's wording has to be made here too.
const QString Tip = QStringLiteral(
    "When the writing is completed, you need to click \"EEPROM\" ,make the power on again still "
    "work.");

} // namespace

// Every test function builds its own HubFixture, with the hub, its dialog and the simulated drive,
// so nothing passes between tests through this class.
class TestActiveCanopen : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function and each data row. The counter is static and outlives the
    // fixture, so errors counted in one row would still stand in the next.
    void init() { MainWindow::usbIoErrorCount = 0; }
    void formTexts();
    void modesReachTheDrive_data();
    void modesReachTheDrive();
    void nothingIsSent_data();
    void nothingIsSent();
    void silentDriveAfterTheFirstWrite();
};

void TestActiveCanopen::formTexts()
{
    HubFixture f;
    ActiveCanopenDialog *d = f.hub()->activeCanopenDialog;
    QCOMPARE(d->windowTitle(), QStringLiteral("Active Canopen/EtherCAT application"));
    // 600 x 300, or wider when the 16-point mode names need it.
    QCOMPARE(d->height(), 300);
    QVERIFY(d->width() >= 600);
    // isVisible() is true only inside a window that is itself shown. Without show() the check on
    // textEdit would pass for nothing and those on textEdit_2 would fail.
    d->show();
    QVERIFY(!d->findChild<QTextEdit *>("textEdit")->isVisible());
    QVERIFY(d->findChild<QTextEdit *>("textEdit_2")->isVisible());
    QVERIFY(d->findChild<QTextEdit *>("textEdit_2")
                ->toPlainText()
                .startsWith("In CANopen/EtherCAT application, you can select"));
    QCOMPARE(d->findChild<QLabel *>("label_5")->text(),
        QStringLiteral("Select the default working mode:"));
    QCOMPARE(d->findChild<QPushButton *>("pushButton")->text(), QStringLiteral("Active config"));
    auto *modes = d->findChild<QComboBox *>("comboBox_5");
    QCOMPARE(modes->count(), 7);
    // The brackets are full-width characters. Item 6 stands for mode number 10, which the drive
    // sees as 000a.
    QCOMPARE(modes->itemText(6), QString::fromUtf8("CYCLIC_SYNC_TORQUE_MODE（10）"));
    QCOMPARE(modes->currentIndex(), 0);
    d->hide();
}

void TestActiveCanopen::modesReachTheDrive_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("mode"); // the register value, as drivesim's frame shows it
    // The combo position is not the mode number: 2, 5 and 7 have no item, so index 3 gives 6,
    // index 4 gives 8 and index 6 gives 10.
    const char *const values[] = { "0001", "0003", "0004", "0006", "0008", "0009", "000a" };
    for (int i = 0; i < 7; ++i)
        QTest::newRow(qPrintable(QStringLiteral("index %1").arg(i))) << i << values[i];
}

void TestActiveCanopen::modesReachTheDrive()
{
    QFETCH(int, index);
    QFETCH(QString, mode);
    HubFixture f;
    QVERIFY(startLink(f));
    ActiveCanopenDialog *d = f.hub()->activeCanopenDialog;
    d->findChild<QComboBox *>("comboBox_5")->setCurrentIndex(index);
    // Cleared after the link start, so that the list compared below holds what the press caused.
    f.sim.clearRequests();
    RecordingSeam seam;
    d->findChild<QPushButton *>("pushButton")->click();
    // Any message ends this wait, a refusal as well; the checks on kind, title and text then tell
    // the tip from the rest.
    QTRY_COMPARE_WITH_TIMEOUT(seam.messageCount(), 1, 20000);
    QCOMPARE(seam.last()->kind, RecordingSeam::Kind::Information);
    QCOMPARE(seam.last()->title, QStringLiteral("Tips"));
    QCOMPARE(seam.last()->text, Tip);
    // A frame reads function, register and value, the last two in hex. The round brackets keep the
    // commas inside the braces from splitting the macro's arguments.
    QCOMPARE(driveWrites(f.sim),
        (QStringList { "6 1000 0001", "6 5002 " + mode, "6 5003 " + mode, "6 1000 0003" }));
    QCOMPARE(f.sim.reg(0x5002), mode.toUShort(nullptr, 16));
    QCOMPARE(f.sim.reg(0x1000), 3);
    // The hub's table shows the mode in decimal: index 6 goes out as 000a and reads "10" here.
    QCOMPARE(f.hub()->valueText("5003"), QString::number(ActiveCanopenDialog::modeNumber(index)));
}

void TestActiveCanopen::nothingIsSent_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("link refused") << "link"
                                  << "The current communication is abnormal!";
    QTest::newRow("table without 5002")
        << "5002"
        << "The parameter table holds no parameter at 5002; nothing was sent to the drive.";
    QTest::newRow("table without 5002 and 5003")
        << "5002 5003"
        << "The parameter table holds no parameter at 5002, 5003; nothing was sent to the "
           "drive.";
    QTest::newRow("second press while writing")
        << "twice"
        << "The configuration is still being written to the drive; please wait until "
           "it is done.";
}

void TestActiveCanopen::nothingIsSent()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    HubFixture f;
    QVERIFY(startLink(f));
    ActiveCanopenDialog *d = f.hub()->activeCanopenDialog;
    // Raised only after startLink, which has to succeed first.
    if (fault == "link")
        f.hub()->linkFailureCount = 1000;
    // The fault text doubles as the list of addresses to drop: "5002 5003" removes both, while
    // "link" and "twice" do not get here.
    if (fault.startsWith("5002"))
        for (const QString &address : fault.split(' '))
            f.hub()->addrToRow.remove(address);
    f.sim.clearRequests();
    RecordingSeam seam;
    QPushButton *button = d->findChild<QPushButton *>("pushButton");
    button->click();
    // Follows the first click without a wait, while that click's four writes are still under way.
    if (fault == "twice")
        button->click();
    // A refused press leaves writeRunning() false from the start, so the wait ends at once; the
    // extra 200 ms give a stray write time to show up.
    QTRY_VERIFY_WITH_TIMEOUT(!d->writeRunning(), 20000);
    QTest::qWait(200);
    // On a second press the refusal is recorded first, because the tip has to wait for all four
    // writes.
    QCOMPARE(seam.entries.first().text, message);
    if (fault == "twice") {
        // The first press went through once, with its tip.
        QCOMPARE(driveWrites(f.sim).size(), 4);
        QCOMPARE(seam.messageCount(), 2);
        QCOMPARE(seam.last()->text, Tip);
    } else {
        QCOMPARE(driveWrites(f.sim), QStringList());
        QCOMPARE(seam.messageCount(), 1);
    }
}

void TestActiveCanopen::silentDriveAfterTheFirstWrite()
{
    HubFixture f;
    QVERIFY(startLink(f));
    ActiveCanopenDialog *d = f.hub()->activeCanopenDialog;
    d->findChild<QComboBox *>("comboBox_5")->setCurrentIndex(4);
    f.sim.clearRequests();
    // The drive falls silent inside the signal for the first acknowledged write, 1000 <- 1, so
    // 5002 gets no answer.
    connect(f.hub()->writeQueue, &SingleWriteQueue::writeFinished, this, [&f](int, bool ok) {
        if (ok)
            f.sim.setSilent(true);
    });
    RecordingSeam seam;
    d->findChild<QPushButton *>("pushButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!d->writeRunning(), 20000);
    QTest::qWait(200);
    // One link error, no tip; 5002 was tried, nothing after it.
    QCOMPARE(seam.messageCount(), 1);
    QCOMPARE(seam.last()->kind, RecordingSeam::Kind::Notice);
    QCOMPARE(seam.last()->text, QStringLiteral("Communication timeout!  "));
    QStringList writes = driveWrites(f.sim);
    // An unanswered write is sent again as the same frame; the repeats are dropped so the check
    // does not depend on the number of tries.
    writes.removeDuplicates();
    QCOMPARE(writes, (QStringList { "6 1000 0001", "6 5002 0008" }));
}

QTEST_MAIN(TestActiveCanopen)
#include "tst_activecanopen.moc"
