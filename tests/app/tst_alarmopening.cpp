/*
 * Starts the whole shell without a drive and checks how the hub, the monitor, the alarm window and
 * the DI/DO dialog work together. The tests stand in for the drive: they write cells of the hub's
 * table, emit the hub's signals or call the monitor's receiving methods, then read the result from
 * the target window. The number sent with a signal selects its meaning, such as 3 for a finished
 * alarm refresh. Timers that an action arms are checked and, where they would go on to read,
 * stopped.
 */
#include "shellfixture.h"

#include "alarms/alarmmainwindow.h"
#include "drivefunctions/dixdoxconfigdialog.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "table/parametercells.h"

#include "ui_alarmmainwindow.h"
#include "drivefunctions/commandsourcedialogs.h"
#include "drivefunctions/dischargeform.h"
#include "drivefunctions/operationmodedialog.h"
#include "drivefunctions/voltagedetectconfigdialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QStandardItemModel>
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

// Finds the cell the way the hub does, by address to model and row, so the address must still be
// in both lookups when this is called.
void setCell(MainWindow *hub, const char *address, const QString &text)
{
    const QString a = QLatin1String(address);
    paramcells::setRowValueText(hub->modelOf(a), hub->rowOf(a), text);
}

} // namespace

// One press of the alarm button must show the window, fill it from the table and then start a
// Refresh. Four cells with different words show that each address reaches its own column.
void TestAlarmOpening::alarmButtonShowsTheTableWords()
{
    StartedShell shell;
    MainWindow *hub = shell->mainWindow1->paraTableWindow;
    AlarmMainWindow *alarms = shell->alarmWindow;
    // With failures counted the Refresh could be refused, and the timer check at the end needs it
    // armed.
    hub->linkFailureCount = 0;
    setCell(hub, "1303", "0008");
    setCell(hub, "122C", "0001");
    setCell(hub, "130C", "8000");
    setCell(hub, "1246", "00F0");
    // An address the loaded table lacks passes an empty text and is not added;
    // its boxes keep what they showed.
    hub->addrToRow.remove(QStringLiteral("122E"));
    // The address has to leave both lookups, row and model, to count as absent from the table.
    hub->addrToModel.remove(QStringLiteral("122E"));
    // Set by hand as a marker. Were the empty text taken as the word 0, this lock-in box would be
    // unchecked, so finding it checked later shows that the mask was skipped.
    alarms->faultLockBoxes1.value(4)->setChecked(true);
    QVERIFY(!shell->subWindow(AlarmIndex)->isVisible());

    shell->on_pushButton_5_clicked();
    QVERIFY(shell->subWindow(AlarmIndex)->isVisible());
    QCOMPARE(
        alarms->realFault1Lamps.value(3)->styleSheet(), QStringLiteral("color:rgb(200, 0, 0);"));
    QCOMPARE(AlarmMainWindow::lcdText(alarms->ui->lcdNumber_4), QStringLiteral("0008"));
    // 0x8000 in 130C is bit 15.
    QCOMPARE(alarms->internalFault2Lamps.value(15)->styleSheet(),
        QStringLiteral("color:rgb(200, 0, 0);"));
    // 122C holds 0001. In a shield mask a set bit means unchecked, so box 0 is clear and box 1 is
    // checked.
    QVERIFY(!alarms->warningShieldBoxes1.value(0)->isChecked());
    QVERIFY(alarms->warningShieldBoxes1.value(1)->isChecked());
    QVERIFY(alarms->faultLockBoxes1.value(4)->isChecked());
    QCOMPARE(AlarmMainWindow::lcdText(alarms->ui->lcdNumber_3), QString());
    // 0x00F0 sets bits 4 to 7, so box 4 is unchecked, while box 3 just below the group is checked.
    QVERIFY(!alarms->faultShieldBoxes2.value(4)->isChecked());
    QVERIFY(alarms->faultShieldBoxes2.value(3)->isChecked());
    QCOMPARE(AlarmMainWindow::lcdText(alarms->ui->lcdNumber_9), QStringLiteral("00F0"));
    // Then the Refresh: the mask read is armed.
    QVERIFY(hub->alarmMaskTimer->isActive());
    QCOMPARE(hub->alarmMaskMode, 1);
    // Stopped so that the mask read does not run on in a test without a drive.
    hub->alarmMaskTimer->stop();
    // Looking up a missing key with operator[] on a Qt map that is not const would insert it. The
    // address must still be absent after the button has run.
    QVERIFY(!hub->addrToRow.contains(QStringLiteral("122E")));
}

// A refresh report writes the result in the title, opens the alarm window again from the table and
// starts the timer that restores the plain title.
void TestAlarmOpening::alarmRefreshReportReopensOnce()
{
    StartedShell shell;
    MainWindow *hub = shell->mainWindow1->paraTableWindow;
    AlarmMainWindow *alarms = shell->alarmWindow;
    setCell(hub, "122D", "FFFF");
    // Emitted on the hub directly, in place of the end of a real mask read.
    emit hub->emitSignals(QStringLiteral("00000000"), 3);
    QCOMPARE(alarms->windowTitle(),
        QStringLiteral("Alarm configuration                   Refresh succeeded"));
    // The shell's alarm opening ran: shown, filled from the table.
    QVERIFY(shell->subWindow(AlarmIndex)->isVisible());
    QCOMPARE(AlarmMainWindow::lcdText(alarms->ui->lcdNumber_2), QStringLiteral("FFFF"));
    QVERIFY(alarms->titleTimer->isActive());

    // A timer already running is left to run out.
    const int id = alarms->titleTimer->timerId();
    // Put back by hand so that the second report has to write the title anew to pass.
    alarms->setWindowTitle(QStringLiteral("Alarm configuration"));
    emit hub->emitSignals(QStringLiteral("00000000"), 3);
    // Restarting a QTimer gives it a new id, so the same id shows that the second report left the
    // running timer alone.
    QCOMPARE(alarms->titleTimer->timerId(), id);
    QCOMPARE(alarms->windowTitle(),
        QStringLiteral("Alarm configuration                   Refresh succeeded"));
    // Runs the event loop for up to three seconds, which the timer needs in order to fire.
    QTRY_COMPARE_WITH_TIMEOUT(alarms->windowTitle(), QStringLiteral("Alarm configuration"), 3000);
}

// Sends each of the four fault words along its own path: 9 for Real Fault 1, 11 and 12 for
// Internal Fault 1 and 2, and the status word call for Real Fault 2.
void TestAlarmOpening::faultWordsReachTheAlarmWindow()
{
    StartedShell shell;
    MainWindow1 *monitor = shell->mainWindow1;
    AlarmMainWindow *alarms = shell->alarmWindow;
    monitor->recSignals(QStringLiteral("0008"), 9);
    monitor->recSignals(QStringLiteral("0100"), 11);
    monitor->recSignals(QStringLiteral("0200"), 12);
    monitor->showStatusWord(1, QStringLiteral("000F"), QString());
    const QString red = QStringLiteral("color:rgb(200, 0, 0);");
    // 0008 is bit 3, 0100 bit 8, 0200 bit 9, and 000F covers bits 0 to 3.
    QCOMPARE(alarms->realFault1Lamps.value(3)->styleSheet(), red);
    QCOMPARE(alarms->internalFault1Lamps.value(8)->styleSheet(), red);
    QCOMPARE(alarms->internalFault2Lamps.value(9)->styleSheet(), red);
    QCOMPARE(alarms->realFault2Lamps.value(3)->styleSheet(), red);
    QCOMPARE(AlarmMainWindow::lcdText(alarms->ui->lcdNumber_7), QStringLiteral("000F"));
    // Four words that are not zero were delivered, but the history takes Real Fault 1 alone, so
    // there is one row.
    QCOMPARE(alarms->historyModel->rowCount(), 1);
    QCOMPARE(alarms->historyModel->item(0, 1)->text(), QStringLiteral("0008"));
}

// Result 5 reports the inputs and 7 the outputs. The titles are compared with their spaces, and
// the two differ in how many they have.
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
    // Sent while the title timer still runs: the newer result must replace the older title without
    // waiting.
    emit hub->emitSignals(QStringLiteral("00000"), 7);
    QCOMPARE(dialog->windowTitle(),
        QStringLiteral("DI/DO configuration                      Configure digital IO "
                       "output succeeded"));
}

// The link signal comes again and again with the same state: 2 for connected, 3 for lost. The
// title is written each time, the icon just when the state changes.
void TestAlarmOpening::iconChangesOnlyWithTheLinkState()
{
    StartedShell shell;
    MainWindow1 *monitor = shell->mainWindow1;
    MainWindow *hub = monitor->paraTableWindow;
    QMdiSubWindow *sub = shell->subWindow(MonitorIndex);
    // The spies are attached after start-up, so changes made while the shell was being built are
    // not counted.
    QSignalSpy icons(sub, &QWidget::windowIconChanged);
    QSignalSpy titles(monitor, &QWidget::windowTitleChanged);
    const QString connected
        = QStringLiteral("monitor    ------->> Successfully connected to the drive");
    for (int i = 0; i < 10; ++i) {
        // Cleared first because setting an equal title emits no change. Each of the ten rounds
        // then gives two signals, one for clearing and one for writing, 20 in all.
        monitor->setWindowTitle(QString());
        emit hub->emitFlag1(2);
        QCOMPARE(monitor->windowTitle(), connected);
    }
    QCOMPARE(icons.size(), 1);
    QCOMPARE(titles.count(), 20); // cleared and written again each time
    emit hub->emitFlag1(3);
    emit hub->emitFlag1(3);
    // Two lost signals add one icon change to the first; the return to connected below adds the
    // third.
    QCOMPARE(icons.size(), 2);
    QCOMPARE(
        monitor->windowTitle(), QStringLiteral("monitor    ------->> Lost connection to drive"));
    emit hub->emitFlag1(2);
    QCOMPARE(icons.size(), 3);
}

QTEST_MAIN(TestAlarmOpening)
#include "tst_alarmopening.moc"
