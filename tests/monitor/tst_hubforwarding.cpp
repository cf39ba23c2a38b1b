// The monitor's forwarding methods against the started shell, whose tool
// windows are placeholders that record what reaches them; the hub's doors
// that go through them; the shell title; and the two signal slots that start
// the hub's request and DI/DO jobs.
#include "app/shellfixture.h"

#include "alarms/alarmmainwindow.h"
#include "app/exitdialog.h"
#include "drivefunctions/drivefunctionplaceholders.h"
#include "linkwindows/tongxinmainwindow.h"
#include "monitor/mainwindow1.h"
#include "jobs/didoqueue.h"
#include "hub/mainwindow.h"
#include "table/parametercells.h"
#include "scope/plot.h"
#include "scope/scopeplaceholders.h"

#include <QComboBox>
#include <QTimer>
#include "support/recordingseam.h"

#include <QAction>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace
{

using Step = std::function<void(MainMainWindow *, MainWindow1 *, RecordingSeam &)>;

// The two halves are kept apart so that the caller can look for a failure between them. A failed
// QVERIFY or QCOMPARE returns only from the lambda it stands in, not from the test function.
struct Forward {
    Step act;
    Step check;
};

// One row per door: what the caller does, then what must have reached the
// shell or its windows.
const QMap<QString, Forward> &forwards()
{
    // Built on the first call and then shared by the data function and the test. The key is both
    // the name of the test row and the way back to its steps, so keys must be distinct: a repeated
    // one would leave a single entry. QMap sorts them, so the rows run in key order and not as
    // written here.
    static const QMap<QString, Forward> table {
        { "moveToolWindow",
            { [](auto *, auto *m, auto &) { m->moveToolWindow(AlarmIndex, 7, 8); },
                [](auto *s, auto *, auto &) {
                    QCOMPARE(s->subWindow(AlarmIndex)->pos(), QPoint(7, 8));
                } } },
        { "toolWindowGeometry",
            { [](auto *, auto *, auto &) {},
                [](auto *s, auto *m, auto &) {
                    // Without this check the comparison below would also pass on two empty
                    // rectangles.
                    QVERIFY(!m->toolWindowGeometry(OscilloscopeIndex).isEmpty());
                    QCOMPARE(m->toolWindowGeometry(OscilloscopeIndex),
                        s->subWindow(OscilloscopeIndex)->geometry());
                    // No window goes with index 17, and the answer is a null rectangle, the same
                    // as without a shell.
                    QCOMPARE(m->toolWindowGeometry(17), QRect());
                } } },
        { "shellGeometry",
            { [](auto *, auto *, auto &) {},
                [](auto *s, auto *m, auto &) { QCOMPARE(m->shellGeometry(), s->geometry()); } } },
        { "showToolWindow(1)",
            { [](auto *s, auto *m, auto &) { m->showToolWindow(1, s->oscWindow); },
                [](auto *s, auto *, auto &) {
                    // Both the frame in the MDI area and the window inside it have to be shown.
                    QVERIFY(s->subWindow(OscilloscopeIndex)->isVisible());
                    QVERIFY(s->oscWindow->isVisible());
                } } },
        { "showToolWindow(0)",
            { [](auto *, auto *m, auto &) { m->showToolWindow(0, m); },
                [](auto *s, auto *, auto &) {
                    // With 0 the same method hides, here the monitor's own sub-window.
                    QVERIFY(s->subWindow(MonitorIndex)->isHidden());
                } } },
        { "closeTongxinWindow",
            { [](auto *s, auto *m, auto &) {
                 // Shown first, so that the check sees the window being closed and not one that
                 // was hidden all along. The row for the hub's closeLinkWindow does the same.
                 s->showSubWindow(1, s->tongxinWindow);
                 m->closeTongxinWindow();
             },
                [](auto *s, auto *, auto &) { QVERIFY(s->tongxinWindow->isHidden()); } } },
        { "setTongxinState",
            { [](auto *, auto *m, auto &) { m->setTongxinState(); },
                [](auto *s, auto *, auto &) { QCOMPARE(s->tongxinWindow->choiceState, 2); } } },
        { "scope doors",
            { [](auto *s, auto *m, auto &) {
                 // Channels count from 1, combos and curves from 0, so channel 4 is combo 3 and
                 // curve 3. The sample appended as (0, 7) must come back as the first point of
                 // that curve. Channel 2 is left alone to show that the selection is read per
                 // channel.
                 s->oscWindow->channelSignalCombos[3]->setCurrentIndex(1);
                 m->scopeSamples.channel(4)->append(0, 7);
                 m->plotScopeChannel(4);
                 QVERIFY(!m->isScopeChannelSelected(2));
                 QVERIFY(m->isScopeChannelSelected(4));
                 m->requestScopeReplot();
             },
                [](auto *s, auto *, auto &) {
                    QCOMPARE(s->oscWindow->m_plot->curve(3)->sample(0), QPointF(0, 7));
                    // A replot is requested through a timer, so the running timer is what is
                    // checked, not a repainted plot.
                    QVERIFY(s->oscWindow->m_replotTimer->isActive());
                } } },
        { "requestScreenshot",
            { [](auto *, auto *m, auto &) { m->requestScreenshot(); },
                [](auto *, auto *, auto &seam) {
                    // Exactly one dialog can be demanded because forwardingTable clears the seam
                    // before the step.
                    QCOMPARE(seam.ofKind(RecordingSeam::Kind::SaveFile).size(), 1);
                    QCOMPARE(seam.last()->title, QStringLiteral("Save as local picture"));
                } } },
        { "setModeText",
            { [](auto *, auto *m, auto &) { m->setModeText(QStringLiteral("Speed loop")); },
                [](auto *, auto *m, auto &) {
                    QCOMPARE(m->modeLabel->text(), QStringLiteral("Speed loop"));
                } } },
        { "locateSubWindow",
            { [](auto *, auto *, auto &) {},
                [](auto *s, auto *m, auto &) {
                    // The real scope window and a null pointer both give 0.
                    QCOMPARE(m->locateSubWindow(s->oscWindow), 0);
                    QCOMPARE(m->locateSubWindow(nullptr), 0);
                } } },
        { "m_exitApplicationClicked",
            { [](auto *, auto *m, auto &) { m->m_exitApplicationClicked(); },
                [](auto *s, auto *, auto &) {
                    // The exit question, not the exit.
                    QVERIFY(s->exitDialog->isVisible());
                    QVERIFY(s->isVisible());
                } } },
        { "m_openMainClicked",
            { [](auto *s, auto *m, auto &) {
                 // Hidden first, since the started shell is visible and the check would otherwise
                 // pass without the call.
                 s->hide();
                 m->m_openMainClicked();
             },
                [](auto *s, auto *, auto &) { QVERIFY(s->isVisible()); } } },
        { "m_openTongxinMainWindowClicked",
            { [](auto *, auto *m, auto &) { m->m_openTongxinMainWindowClicked(); },
                [](auto *s, auto *, auto &) { QVERIFY(!s->tongxinWindow->isHidden()); } } },
        { "m_openOsc_mainClicked",
            { [](auto *, auto *m, auto &) { m->m_openOsc_mainClicked(); },
                [](auto *s, auto *, auto &) { QVERIFY(!s->oscWindow->isHidden()); } } },
        { "m_openAlarmMainWindowClicked",
            { [](auto *, auto *m, auto &) { m->m_openAlarmMainWindowClicked(); },
                [](auto *s, auto *, auto &) { QVERIFY(!s->alarmWindow->isHidden()); } } },
        // The hub's doors reach the shell through these.
        { "hub toolWindowRect",
            { [](auto *, auto *, auto &) {},
                [](auto *s, auto *m, auto &) {
                    QCOMPARE(m->paraTableWindow->toolWindowRect(HelpIndex),
                        s->subWindow(HelpIndex)->geometry());
                } } },
        { "hub setToolWindowShown",
            { [](auto *, auto *m, auto &) {
                 m->paraTableWindow->setToolWindowShown(1, m->paraTableWindow);
             },
                [](auto *s, auto *, auto &) {
                    QVERIFY(s->subWindow(ParameterTableIndex)->isVisible());
                } } },
        { "hub openLinkSetupDialog(3)",
            { [](auto *, auto *m, auto &) { m->paraTableWindow->openLinkSetupDialog(3); },
                [](auto *s, auto *, auto &) {
                    // The number 3 leads to the CANopen mapping window, which is looked up here by
                    // its sub-window index.
                    QVERIFY(s->subWindow(CanopenMappingIndex)->isVisible());
                } } },
        { "hub closeLinkWindow",
            { [](auto *s, auto *m, auto &) {
                 s->showSubWindow(1, s->tongxinWindow);
                 m->paraTableWindow->closeLinkWindow();
             },
                [](auto *s, auto *, auto &) { QVERIFY(s->tongxinWindow->isHidden()); } } },
        { "hub handleLinkTimeout",
            { [](auto *, auto *m, auto &) { m->paraTableWindow->handleLinkTimeout(2); },
                [](auto *s, auto *, auto &) { QCOMPARE(s->tongxinWindow->choiceState, 2); } } },
        { "hub framesAction (Ctrl+M)",
            { [](auto *, auto *m, auto &) {
                 // Triggering the action goes past the keyboard, so the key sequence is checked
                 // separately. The action must also be among the hub's actions, because Qt matches
                 // a shortcut only for an action that has been added to a widget.
                 QAction *action = m->paraTableWindow->framesAction;
                 QVERIFY(action);
                 QCOMPARE(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));
                 QVERIFY(m->paraTableWindow->actions().contains(action));
                 action->trigger();
             },
                [](auto *, auto *, auto &seam) {
                    QCOMPARE(seam.ofKind(RecordingSeam::Kind::SaveFile).size(), 1);
                } } },
    };
    return table;
}

// The conflict text sits between two runs of dashes. When it is empty they join, 9 and 8 making
// the 17 dashes that hubTitlesReachTheShell spells out.
QString usbTitle(const QString &conflict, const QString &model)
{
    return QStringLiteral("Servo monitoring system v2.0.A-------USB communication---------")
        + conflict + QStringLiteral("--------Current drive model:") + model;
}

QString serialTitle(const QString &conflict, const QString &model)
{
    return QStringLiteral("Servo monitoring system v2.0.A-------Serial communication---------")
        + conflict + QStringLiteral("--------Current drive model:") + model;
}

} // namespace

// Tests of what reaches the shell start a whole one, while the tests of the request and DI/DO jobs
// need only a monitor without a parent. Nothing is shared between the test functions except the
// constant table of doors.
class TestHubForwarding : public QObject
{
    Q_OBJECT
private slots:
    void forwardingTable_data();
    void forwardingTable();
    void withoutShellNothingHappens();
    void shellTitle_data();
    void shellTitle();
    void hubTitlesReachTheShell();
    void requestJobStartsOnFlag2_data();
    void requestJobStartsOnFlag2();
    void diDoJobFilledAndStarted_data();
    void diDoJobFilledAndStarted();
};

void TestHubForwarding::forwardingTable_data()
{
    QTest::addColumn<QString>("door");
    // Only the name goes through the test data. The steps are looked up again by it, so the
    // function objects never have to be stored in a column.
    for (const QString &door : forwards().keys())
        QTest::newRow(qPrintable(door)) << door;
}

void TestHubForwarding::forwardingTable()
{
    QFETCH(QString, door);
    // A new shell for each door, so that windows hidden or moved by one row do not affect another.
    StartedShell s;
    // Stopped so that its timeout cannot step in between the action and the check.
    s->linkChoiceTimer->stop();
    RecordingSeam &seam = *s.seam;
    // Whatever start-up recorded is dropped, because several checks count the entries.
    seam.clear();
    const Forward &row = forwards()[door];
    row.act(s.shell.get(), s->mainWindow1, seam);
    // A check that failed inside the action has only left the lambda, so the failure has to be
    // asked for here before going on.
    if (QTest::currentTestFailed())
        return;
    row.check(s.shell.get(), s->mainWindow1, seam);
}

// Calls the doors on a monitor that has no shell. They must return without touching one, the
// getters must give empty values, and no box or dialog may appear.
void TestHubForwarding::withoutShellNothingHappens()
{
    RecordingSeam seam;
    MainWindow1 monitor(nullptr, QString());
    monitor.moveToolWindow(2, 1, 1);
    monitor.showToolWindow(1, monitor.dixDoxConfigDialog);
    monitor.closeTongxinWindow();
    monitor.setTongxinState();
    monitor.plotScopeChannel(1);
    monitor.requestScopeReplot();
    monitor.requestScreenshot();
    monitor.updateShellTitle(QStringLiteral("01"), 1);
    monitor.m_exitApplicationClicked();
    monitor.m_openMainClicked();
    monitor.m_openTongxinMainWindowClicked();
    monitor.m_openOsc_mainClicked();
    // What the earlier calls recorded is dropped, so the comparison of calls below covers only
    // what comes after this line.
    monitor.calls.clear();
    monitor.m_openAlarmMainWindowClicked();
    QCOMPARE(monitor.toolWindowGeometry(2), QRect());
    QCOMPARE(monitor.shellGeometry(), QRect());
    QVERIFY(!monitor.isScopeChannelSelected(1));
    QCOMPARE(monitor.calls, QStringList());
    // The seam has been there since before the window was built, so this also covers the
    // constructor and shows that the screenshot request opened no file dialog.
    QCOMPARE(seam.entries.size(), 0);
}

void TestHubForwarding::shellTitle_data()
{
    QTest::addColumn<int>("linkType");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("title");
    const QString conflict = QStringLiteral("********485地址设置有冲突********");
    const QString model = QStringLiteral("Undetected");
    // Only flag 1 puts the conflict text into the title, on either link; 0 and 2 give the same
    // title without it.
    QTest::newRow("USB, 0") << 2 << 0 << usbTitle({}, model);
    QTest::newRow("USB, 1") << 2 << 1 << usbTitle(conflict, model);
    QTest::newRow("USB, 2") << 2 << 2 << usbTitle({}, model);
    QTest::newRow("serial, 0") << 1 << 0 << serialTitle({}, model);
    QTest::newRow("serial, 1") << 1 << 1 << serialTitle(conflict, model);
    QTest::newRow("serial, 2") << 1 << 2 << serialTitle({}, model);
    // Anything but USB reads as serial.
    QTest::newRow("link 0, 0") << 0 << 0 << serialTitle({}, model);
}

void TestHubForwarding::shellTitle()
{
    QFETCH(int, linkType);
    QFETCH(int, flag);
    QFETCH(QString, title);
    StartedShell s;
    s->linkChoiceTimer->stop();
    // Set on the hub directly, because the title takes the kind of link from there and not from an
    // argument.
    s->mainWindow1->paraTableWindow->linkType = linkType;
    // The first argument does not appear in any of the expected titles, so only the flag and the
    // link decide the result.
    s->mainWindow1->updateShellTitle(QStringLiteral("FA"), flag);
    QCOMPARE(s->windowTitle(), title);
}

void TestHubForwarding::hubTitlesReachTheShell()
{
    StartedShell s;
    s->linkChoiceTimer->stop();
    MainWindow *hub = s->mainWindow1->paraTableWindow;
    // The USB title expected next depends on this starting value, so it is checked and not
    // assumed.
    QCOMPARE(hub->linkType, 2);
    // The Part's own example.
    hub->refreshShellTitle(2);
    // Written out in full and not built by usbTitle, so a mistake in that helper cannot hide here.
    QCOMPARE(s->windowTitle(),
        QStringLiteral("Servo monitoring system v2.0.A-------USB communication---------------"
                       "--Current drive model:Undetected"));
    hub->linkType = 1;
    // The hub counts its flags differently from updateShellTitle: here 3 brings the conflict text,
    // there 1 does. Flag 1 on the hub, used below, gives a title without it.
    hub->refreshShellTitle(3);
    QCOMPARE(s->windowTitle(),
        serialTitle(QStringLiteral("********485地址设置有冲突********"), "Undetected"));
    // Changing the text alone is not expected to alter the title; it is read when
    // refreshShellTitle runs.
    hub->driveModelText = QStringLiteral("Identification error");
    paramcells::setRowValueText(hub->modelOf("114E"), hub->rowOf("114E"), QStringLiteral("7"));
    hub->refreshShellTitle(1);
    QCOMPARE(s->windowTitle(), serialTitle({}, "Identification error"));
}

void TestHubForwarding::requestJobStartsOnFlag2_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<bool>("starts");
    QTest::newRow("1") << 1 << false;
    QTest::newRow("2") << 2 << true;
    QTest::newRow("3") << 3 << false;
}

void TestHubForwarding::requestJobStartsOnFlag2()
{
    QFETCH(int, flag);
    QFETCH(bool, starts);
    RecordingSeam seam;
    MainWindow1 monitor(nullptr, QString());
    MainWindow *hub = monitor.paraTableWindow;
    hub->setSerialTimeouts(9600);
    const int t1 = hub->serialTimeouts[0];
    // An interval that is deliberately off by 17 ms shows whether the slot sets it. After flag 2
    // it must be back at t1, and after 1 or 3 it must still be t1 + 17. Had it been t1 from the
    // start, the two cases would look alike.
    hub->requestTimer->setInterval(t1 + 17);
    monitor.recSignal2(flag);
    QCOMPARE(hub->requestTimer->isActive(), starts);
    QCOMPARE(hub->requestTimer->interval(), starts ? t1 : t1 + 17);

    // A running job is left running as it is.
    hub->requestTimer->start(500);
    // Restarting a QTimer drops the old timer and asks for a new one, so an unchanged id together
    // with the 500 ms shows that the running job was not touched, whatever the flag.
    const int id = hub->requestTimer->timerId();
    monitor.recSignal2(flag);
    QCOMPARE(hub->requestTimer->timerId(), id);
    QCOMPARE(hub->requestTimer->interval(), 500);
    hub->requestTimer->stop();
}

void TestHubForwarding::diDoJobFilledAndStarted_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("fills");
    QTest::newRow("0") << 0 << false;
    QTest::newRow("1 DI") << 1 << true;
    QTest::newRow("2 DO") << 2 << true;
    QTest::newRow("3") << 3 << false;
}

void TestHubForwarding::diDoJobFilledAndStarted()
{
    QFETCH(int, kind);
    QFETCH(bool, fills);
    RecordingSeam seam;
    MainWindow1 monitor(nullptr, QString());
    MainWindow *hub = monitor.paraTableWindow;

    // Four characters per address and one per value. For kind 2 that cuts the lists to 24 and 6
    // characters, the values becoming "101000"; the other kinds use all 40 and 10.
    const int channels = kind == 2 ? 6 : 10;
    const QString addresses = QStringLiteral("0001000200030004000500060007000800090010").left(4 * channels);
    const QString values = QStringLiteral("1010000001").left(channels);
    monitor.recSignal_DI_DO(kind, addresses, values);
    // An accepted list is queued and also becomes the current job, starting at index 0 with no
    // retries. For kinds 0 and 3 the queue stays empty, the fields keep their initial values and
    // the timer does not run.
    QCOMPARE(hub->diDoQueue->size(), fills ? 1 : 0);
    QCOMPARE(hub->diDoKind, fills ? kind : 0);
    QCOMPARE(hub->diDoAddresses, fills ? addresses : QString());
    QCOMPARE(hub->diDoValues, fills ? values : QString());
    QCOMPARE(hub->diDoIndex, 0);
    QCOMPARE(hub->diDoRetryCount, 0);
    QCOMPARE(hub->diDoTimer->isActive(), fills);
    // The second half needs a running job, which kinds 0 and 3 do not have.
    if (!fills)
        return;

    // A second list through the dialog's signal waits behind the first one:
    // the job is neither restarted nor given the new list.
    const int id = hub->diDoTimer->timerId();
    // Moved off zero so that a restart, which would begin at 0 again, can be seen.
    hub->diDoIndex = 2;
    hub->diDoRetryCount = 2;
    // Sent through the dialog's signal and not by calling the slot, so the connection is tested as
    // well. The queue growing by exactly one also shows that the signal is connected just once.
    emit monitor.dixDoxConfigDialog->emitSignal_DI_DO(kind, addresses, values);
    QCOMPARE(hub->diDoQueue->size(), 2);
    QCOMPARE(hub->diDoTimer->timerId(), id);
    QCOMPARE(hub->diDoIndex, 2);
    QCOMPARE(hub->diDoRetryCount, 2);
    // Stopped before the window goes, so that the job takes no step during the last check.
    hub->diDoTimer->stop();
    QCOMPARE(seam.messageCount(), 0);
}

// The macro supplies main with an application object, which the widgets need. The moc output is
// included after it because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TestHubForwarding)
#include "tst_hubforwarding.moc"
