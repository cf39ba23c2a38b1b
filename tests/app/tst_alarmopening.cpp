#include "shellfixture.h"

#include "alarms/alarmplaceholders.h"
#include "drivefunctions/drivefunctionplaceholders.h"
#include "monitor/mainwindow1.h"
#include "paramtable/mainwindow.h"
#include "paramtable/parametercells.h"

#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

// The monitor inside the shell: the alarm window opened with the table's
// alarm words, the replies that go on to it, and the link state in the
// monitor's title and sub-window icon.
class TestAlarmOpening : public QObject
{
    Q_OBJECT
private slots:
    void alarmButtonShowsTheTableWords();
    void alarmRefreshReportReopensOnce();
    void faultWordsReachTheAlarmWindow();
    void diDoResultsInTheDialogTitle();
    void iconChangesOnlyWithTheLinkState();
};

namespace
{

void setCell(MainWindow *hub, const char *address, const QString &text)
{
    const QString a = QLatin1String(address);
    paramcells::setRowValueText(hub->modelOf(a), hub->rowOf(a), text);
}

} // namespace

void TestAlarmOpening::alarmButtonShowsTheTableWords()
{
    StartedShell shell;
    MainWindow *hub = shell->mainWindow1->paraTableWindow;
    AlarmMainWindow *alarms = shell->alarmWindow;
    setCell(hub, "1303", "0008");
    setCell(hub, "122C", "0001");
    setCell(hub, "130C", "8000");
    // An address the loaded table lacks passes an empty text and is not added.
    hub->addrToRow.remove(QStringLiteral("122E"));
    hub->addrToModel.remove(QStringLiteral("122E"));
    const QString config2 = hub->valueText(QStringLiteral("122D"));
    const QString internal1 = hub->valueText(QStringLiteral("130A"));
    alarms->calls.clear();
    QVERIFY(!shell->subWindow(AlarmIndex)->isVisible());

    shell->on_pushButton_5_clicked();
    QVERIFY(shell->subWindow(AlarmIndex)->isVisible());
    QCOMPARE(alarms->calls,
        (QStringList {
            QStringLiteral("showAlarmWords(0008,0001,%1,,%2,8000)").arg(config2, internal1),
            "showAlarmWords2(,,)", "on_pushButton_17_clicked()" }));
    QVERIFY(!hub->addrToRow.contains(QStringLiteral("122E")));
}

void TestAlarmOpening::alarmRefreshReportReopensOnce()
{
    StartedShell shell;
    MainWindow *hub = shell->mainWindow1->paraTableWindow;
    AlarmMainWindow *alarms = shell->alarmWindow;
    alarms->calls.clear();
    emit hub->emitSignals(QStringLiteral("00000000"), 3);
    QCOMPARE(alarms->windowTitle(),
        QStringLiteral("Alarm configuration                   Refresh succeeded"));
    QCOMPARE(alarms->calls.size(), 3);
    QCOMPARE(alarms->calls.last(), QStringLiteral("on_pushButton_17_clicked()"));
    QVERIFY(alarms->titleTimer->isActive());

    // A timer already running is left to run out.
    const int id = alarms->titleTimer->timerId();
    alarms->setWindowTitle(QStringLiteral("Alarm configuration"));
    emit hub->emitSignals(QStringLiteral("00000000"), 3);
    QCOMPARE(alarms->titleTimer->timerId(), id);
    QCOMPARE(alarms->windowTitle(),
        QStringLiteral("Alarm configuration                   Refresh succeeded"));
    QTRY_COMPARE_WITH_TIMEOUT(alarms->windowTitle(), QStringLiteral("Alarm configuration"), 3000);
}

void TestAlarmOpening::faultWordsReachTheAlarmWindow()
{
    StartedShell shell;
    MainWindow1 *monitor = shell->mainWindow1;
    AlarmMainWindow *alarms = shell->alarmWindow;
    alarms->calls.clear();
    monitor->recSignals(QStringLiteral("0008"), 9);
    monitor->recSignals(QStringLiteral("0100"), 11);
    monitor->recSignals(QStringLiteral("0200"), 12);
    monitor->showStatusWord(1, QStringLiteral("000F"), QString());
    QCOMPARE(alarms->calls,
        (QStringList { "showFaultLamps(0008,0)", "onTroubleCode(0008)", "showFaultLamps(0100,1)",
            "showFaultLamps(0200,2)", "showFaultLamps(000F,3)" }));
}

void TestAlarmOpening::diDoResultsInTheDialogTitle()
{
    StartedShell shell;
    MainWindow *hub = shell->mainWindow1->paraTableWindow;
    DixDoxConfigDialog *dialog = shell->mainWindow1->dixDoxConfigDialog;
    emit hub->emitSignals(QStringLiteral("00000"), 5);
    QCOMPARE(dialog->windowTitle(),
        QStringLiteral("DI/DO configuration                   Configure digital IO input "
                       "succeeded"));
    QVERIFY(dialog->titleTimer->isActive());
    emit hub->emitSignals(QStringLiteral("00000"), 7);
    QCOMPARE(dialog->windowTitle(),
        QStringLiteral("DI/DO configuration                      Configure digital IO "
                       "output succeeded"));
}

void TestAlarmOpening::iconChangesOnlyWithTheLinkState()
{
    StartedShell shell;
    MainWindow1 *monitor = shell->mainWindow1;
    MainWindow *hub = monitor->paraTableWindow;
    QMdiSubWindow *sub = shell->subWindow(MonitorIndex);
    QSignalSpy icons(sub, &QWidget::windowIconChanged);
    QSignalSpy titles(monitor, &QWidget::windowTitleChanged);
    const QString connected
        = QStringLiteral("monitor    ------->> Successfully connected to the drive");
    for (int i = 0; i < 10; ++i) {
        monitor->setWindowTitle(QString());
        emit hub->emitFlag1(2);
        QCOMPARE(monitor->windowTitle(), connected);
    }
    QCOMPARE(icons.size(), 1);
    QCOMPARE(titles.count(), 20); // cleared and written again each time
    emit hub->emitFlag1(3);
    emit hub->emitFlag1(3);
    QCOMPARE(icons.size(), 2);
    QCOMPARE(
        monitor->windowTitle(), QStringLiteral("monitor    ------->> Lost connection to drive"));
    emit hub->emitFlag1(2);
    QCOMPARE(icons.size(), 3);
}

QTEST_MAIN(TestAlarmOpening)
#include "tst_alarmopening.moc"
