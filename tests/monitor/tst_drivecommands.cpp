// The monitor's drive commands, set-points and EEPROM save against the
// simulated drive, over both links: what reaches the drive and in which
// order, the disable that goes out despite the link check, and the notices
// that follow a success.

#include "app/informationdialog.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "support/driveframes.h"
#include "support/hubfixture.h"
#include "support/recordingseam.h"
#include "wizard/wizardplaceholders.h"

#include "ui_mainwindow1.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace
{

bool drained(MainWindow *hub)
{
    return hub->requestQueue->isEmpty() && !hub->requestTimer->isActive();
}

} // namespace

class TestDriveCommands : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase_data();

    void eepromSaveNotices_data();
    void eepromSaveNotices();
    void commandsReachTheDriveInTheirOrder();
    void closeEnableDespiteTheLinkCheck();
    void successMarkFollowsTheDrive();
};

void TestDriveCommands::initTestCase_data()
{
    QTest::addColumn<int>("link");
    QTest::addColumn<QString>("linkError");
    QTest::newRow("serial") << int(HubLink::Serial) << "Communication timeout!  ";
    QTest::newRow("usb") << int(HubLink::Usb) << "USB Communication error  ";
}

void TestDriveCommands::eepromSaveNotices_data()
{
    QTest::addColumn<int>("requester");
    QTest::addColumn<int>("replyDelay");
    QTest::newRow("table") << 1 << 0;
    QTest::newRow("monitor, reply 3 s late") << 2 << 3000;
    QTest::newRow("wizard") << 3 << 0;
    QTest::newRow("after a save") << 6 << 0;
}

void TestDriveCommands::eepromSaveNotices()
{
    QFETCH(int, requester);
    QFETCH(int, replyDelay);
    // The late reply is the serial line's: the fake USB bus does not delay.
    if (replyDelay && currentLink() == HubLink::Usb)
        QSKIP("the delay is on the serial line");
    drivesim::DriveOptions options;
    options.faults.delayMs = replyDelay;
    options.faults.delayRegister = 0x1297;
    HubFixture f(options, 115200, currentLink());
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    MainWindow1 *monitor = f.monitor();
    hub->valueItem(QStringLiteral("1297"))->setText(QStringLiteral("0001"));
    RecordingSeam seam;

    hub->enqueueRequest(2, requester);
    QCOMPARE(hub->eepromRequester, requester);
    QTRY_VERIFY_WITH_TIMEOUT(drained(hub), 30000);
    QCOMPARE(seam.messageCount(), 0);
    // The reply is awaited for the whole 6000 ms: a reply 3 s late is the
    // answer, and the save is sent once.
    QCOMPARE(f.sim.eepromSaves(), 1);
    QCOMPARE(hub->eepromRequester, 6);
    QCOMPARE(hub->valueText(QStringLiteral("1297")), QStringLiteral("0000"));

    InformationDialog *table = hub->informationDialog;
    InformationDialog *mon = monitor->infoDialog;
    // Panels of their windows: shown, though the windows are not.
    QCOMPARE(!table->isHidden(), requester == 1);
    QCOMPARE(!mon->isHidden(), requester == 2);
    if (requester == 1 || requester == 2) {
        InformationDialog *shown = requester == 1 ? table : mon;
        const QWidget *over = requester == 1 ? static_cast<QWidget *>(hub) : monitor;
        QCOMPARE(shown->labels.value(0)->text(), QStringLiteral("保存EEPROM成功！"));
        QCOMPARE(shown->pos(), QPoint(over->x() + over->width() / 2 - 140, over->y() + 100));
        // Shown briefly: its one-second close timer runs.
        QVERIFY(shown->closeTimer->isActive());
    }
    QCOMPARE(!hub->wizardWindow->savedNoticeDialog->isHidden(), requester == 3);
}

void TestDriveCommands::commandsReachTheDriveInTheirOrder()
{
    HubFixture f({}, 115200, currentLink());
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    MainWindow1 *monitor = f.monitor();
    f.sim.clearRequests();
    RecordingSeam seam;

    // Faster than one tick of the request job.
    monitor->ui->pushButton_35->click();
    monitor->writeSetValue(QStringLiteral("1500"), 2);
    monitor->ui->pushButton_4->click();
    QCOMPARE(hub->requestQueue->size(), 3);
    QTRY_VERIFY_WITH_TIMEOUT(drained(hub), 20000);
    QCOMPARE(
        driveWrites(f.sim), (QStringList { "6 1024 0004", "16 1002 05dc 0000", "6 1000 0001" }));
    QCOMPARE(seam.messageCount(), 0);
}

void TestDriveCommands::closeEnableDespiteTheLinkCheck()
{
    HubFixture f({}, 115200, currentLink());
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    MainWindow1 *monitor = f.monitor();
    hub->linkFailureCount = 10;
    f.sim.clearRequests();
    RecordingSeam seam;

    monitor->ui->pushButton_3->click(); // OpenEnable: refused
    monitor->ui->pushButton_4->click(); // CloseEnable: refused, and still sent
    QCOMPARE(seam.messageCount(), 2);
    QCOMPARE(seam.entries[1].text, QStringLiteral("The current communication is abnormal!"));
    QTRY_VERIFY_WITH_TIMEOUT(drained(hub), 20000);
    QCOMPARE(driveWrites(f.sim), QStringList { "6 1000 0001" });
    QCOMPARE(seam.messageCount(), 2);
}

void TestDriveCommands::successMarkFollowsTheDrive()
{
    QFETCH_GLOBAL(QString, linkError);
    HubFixture f({}, 115200, currentLink());
    QVERIFY(startLink(f));
    MainWindow *hub = f.hub();
    MainWindow1 *monitor = f.monitor();
    for (QLabel *&label : monitor->successLabels)
        if (!label)
            label = new QLabel(QStringLiteral("Success"), monitor);
    monitor->show();
    for (QLabel *label : monitor->successLabels)
        label->hide();
    RecordingSeam seam;

    // A set-point the drive never takes gets no mark.
    f.sim.setSilent(true);
    monitor->writeSetValue(QStringLiteral("-100"), 3);
    QTRY_VERIFY_WITH_TIMEOUT(drained(hub), 20000);
    QCOMPARE(seam.messageCount(), 1);
    QCOMPARE(seam.last()->text, linkError);
    QVERIFY(!monitor->successLabels[2]->isVisible());

    hub->pollTimer->stop();
    hub->linkFailureCount = 0;
    f.sim.setSilent(false);
    monitor->writeSetValue(QStringLiteral("-100"), 3);
    QVERIFY(!monitor->successLabels[2]->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(monitor->successLabels[2]->isVisible(), 20000);
    QVERIFY(!monitor->successLabels[0]->isVisible() && !monitor->successLabels[1]->isVisible());
    QCOMPARE(f.sim.reg(0x1008), quint16(0xFF9C));
    QCOMPARE(f.sim.reg(0x1009), quint16(0xFFFF));
    // The mark goes after its 800 ms.
    QVERIFY(monitor->successTimer->isActive());
    monitor->set_time2();
    QVERIFY(!monitor->successLabels[2]->isVisible());
}

QTEST_MAIN(TestDriveCommands)
#include "tst_drivecommands.moc"
