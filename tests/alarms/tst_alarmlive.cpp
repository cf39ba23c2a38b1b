#include "alarmshell.h"

#include "table/jobqueue.h"

#include "ui_alarmmainwindow.h"

#include <QLabel>
#include <QtTest>

// The drivesim program started with a latched over-current: the poll lights
// the CurOvr lamp and adds one history row; the monitor's fault reset clears
// the lamp and keeps the row.
class TestAlarmLive : public QObject
{
    Q_OBJECT
private slots:
    void latchedFaultAndReset();
};

void TestAlarmLive::latchedFaultAndReset()
{
    DriveSimProcess drive;
    QVERIFY2(drive.start({ "--registers", SERVO_BUILD_DIR "/file/QM37H25_English.registers",
                 "--live", "--fault", "1303:0008" }),
        qPrintable(drive.errorString()));
    AlarmShell s;
    QVERIFY(s.connect(drive.portName(), 1));
    MainWindow *hub = s.hub();
    AlarmMainWindow *w = s.alarms();
    QLabel *curOvr = w->realFault1Lamps.value(3);
    QCOMPARE(curOvr->objectName(), QStringLiteral("label_24"));

    for (int cycle = 0; cycle < 3; ++cycle)
        QVERIFY(pollBlock0(hub));
    QCOMPARE(curOvr->styleSheet(), QStringLiteral("color:rgb(200, 0, 0);"));
    QCOMPARE(
        w->realFault1Lamps.value(2)->styleSheet(), QStringLiteral("color:rgb(105, 95, 77);"));
    QCOMPARE(AlarmMainWindow::lcdText(w->ui->lcdNumber_4), QStringLiteral("0008"));
    QCOMPARE(w->historyModel->rowCount(), 1); // a steady fault, however often polled
    QCOMPARE(w->historyModel->item(0, 1)->text(), QStringLiteral("0008"));

    s.shell->mainWindow1->on_pushButton_35_clicked(); // FaultReset
    QTRY_VERIFY_WITH_TIMEOUT(hub->requestQueue->isEmpty(), 10000);
    QVERIFY(pollBlock0(hub));
    QCOMPARE(curOvr->styleSheet(), QStringLiteral("color:rgb(105, 95, 77);"));
    QCOMPARE(AlarmMainWindow::lcdText(w->ui->lcdNumber_4), QStringLiteral("0000"));
    QCOMPARE(w->historyModel->rowCount(), 1);
    QCOMPARE(w->lastTroubleCode, QStringLiteral("0000"));
    hub->pollTimer->stop();
    QVERIFY(drive.terminate());
}

QTEST_MAIN(TestAlarmLive)
#include "tst_alarmlive.moc"
