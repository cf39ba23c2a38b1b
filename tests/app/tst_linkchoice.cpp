/*
 * Starts the real shell against a simulated drive and answers its modal dialogs from a queue of
 * callables, each acting on the widgets as a user would. The shell's timer opens the choice
 * dialog; the answer clicks a link, and the hub then opens the serial port or the USB device and
 * starts polling. Answers have to be queued before the event loop runs, because the first tick may
 * already ask for one. The cases take the stopping of the choice timer as the sign that the
 * question is settled, then check the hub's link fields, status label and recorded boxes. Stored
 * settings and extra ports outlive a shell, so they are reset around the cases.
 */
#include "shellfixture.h"

#include "app/exitdialog.h"
#include "app/firstusetip1dialog.h"
#include "seam/settings.h"
#include "linkwindows/comconfigdialog.h"
#include "linkwindows/comconfigform.h"
#include "link/portlist.h"
#include "linkwindows/settingdialog.h"
#include "linkwindows/tongxinmainwindow.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "support/drivesimfixture.h"
#include "support/fakeusbdevice.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QSerialPort>
#include <QTimer>
#include <QtTest>

// The link choice at start, through the shell's 100 ms tick: the modal
// choice, the serial settings on the way, the opening of either link, and
// the two link-choice windows.
class TestLinkChoice : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void serialChosen_data();
    void serialChosen();
    void usbChosen();
    void closedChoiceLeavesTheProgram();
    void usbThenBackToSerial();
    void failedOpenGivesOneBox_data();
    void failedOpenGivesOneBox();
    void tipSwitchedOffStaysHidden();
    void choiceDialogForm();
    void linkChoiceWindows();
};

namespace
{

// Boxes spin an event loop of their own, as real ones do, and note whether
// the watched timer could fire while one is open.
class SpinningSeam : public RecordingSeam
{
public:
    // May stay null, in which case no timer activity is noted.
    QTimer *watched = nullptr;
    // Once true it stays true, so one check at the end covers every box of the run.
    bool watchedRanDuringBox = false;

    QMessageBox::StandardButton box(QWidget *parent, BoxKind kind, const QString &title,
        const QString &text, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton) override
    {
        // Sampled as the box opens, before any waiting: the timer must already be stopped by then.
        watchedRanDuringBox = watchedRanDuringBox || (watched && watched->isActive());
        // 350 ms leaves room for three ticks of 100 ms, so a timer left running would start
        // another attempt while this box is open.
        QTest::qWait(350);
        // The box is recorded only after the wait, so it does not count yet while the event loop
        // spins.
        return RecordingSeam::box(parent, kind, title, text, buttons, defaultButton);
    }
};

// The hub hangs below the monitor window; every case reaches the link state through this path.
MainWindow *hubOf(MainMainWindow *shell)
{
    return shell->mainWindow1->paraTableWindow;
}

QLabel *statusLabel(MainWindow *hub)
{
    return hub->findChild<QLabel *>(QStringLiteral("label_5"));
}

// Counts by class name, so the serial settings dialog, which goes through the same seam, is left
// out.
int choiceDialogsAsked(const RecordingSeam &seam)
{
    int n = 0;
    for (const RecordingSeam::Entry &e : seam.ofKind(RecordingSeam::Kind::Dialog))
        n += e.dialogClass == QLatin1String("ComConfigDialog");
    return n;
}

// Answers the link-choice dialog with the serial link, then the serial
// settings dialog with the given port and station and the given button.
void chooseSerial(
    RecordingSeam &seam, const QString &port, const QString &station, const QString &settingsButton)
{
    // The queue is used in order, so the link choice must be queued before the serial settings.
    // The choice is carried by the click on the button: Rejected is returned here as well, and the
    // link is still chosen.
    seam.dialogAnswers.enqueue([](QDialog *dialog) {
        dialog->findChild<QRadioButton *>(QStringLiteral("radioButton"))->setChecked(true);
        dialog->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
        return int(QDialog::Rejected);
    });
    // Captures by copy because the answer runs after this function has returned, when its
    // reference parameters may be gone.
    seam.dialogAnswers.enqueue([=](QDialog *dialog) {
        dialog->findChild<QPushButton *>(QStringLiteral("pushButton_2"))->click(); // Refresh
        // Needs the refresh above: on a list that cannot be edited, setCurrentText only selects an
        // entry that is already there. An empty port leaves the selection alone.
        if (!port.isEmpty())
            dialog->findChild<QComboBox *>(QStringLiteral("serialPortInfoListBox"))
                ->setCurrentText(port);
        dialog->findChild<QComboBox *>(QStringLiteral("comboBox"))->setCurrentText(station);
        dialog->findChild<QPushButton *>(settingsButton)->click();
        return int(QDialog::Rejected);
    });
}

} // namespace

void TestLinkChoice::init()
{
    // Removes the value that tipSwitchedOffStaysHidden stores; otherwise the tip would stay hidden
    // in later cases that expect to see it.
    settings::remove(settings::FirstUseTip);
    serialports::clearExtraPorts();
}

void TestLinkChoice::cleanup()
{
    serialports::clearExtraPorts();
}

void TestLinkChoice::serialChosen_data()
{
    QTest::addColumn<QString>("settingsButton");
    QTest::addColumn<QString>("station");
    QTest::addColumn<int>("driveStation");
    QTest::addColumn<bool>("green");
    QTest::newRow("Connect, station 01, drive 01") << "applyButton"
                                                   << "01" << 1 << true;
    // The hub asks station 8 while only station 1 is there, so the port opens but no answer comes
    // and the label turns red.
    QTest::newRow("Connect, station 08, drive 01") << "applyButton"
                                                   << "08" << 1 << false;
    // Closing the settings dialog still chooses the serial link; the port is
    // opened with the record it holds (station 8 until applied).
    QTest::newRow("Close, record on the port, drive 08") << "Cancel"
                                                         << "01" << 8 << true;
}

void TestLinkChoice::serialChosen()
{
    QFETCH(QString, settingsButton);
    QFETCH(QString, station);
    QFETCH(int, driveStation);
    QFETCH(bool, green);

    drivesim::DriveOptions options;
    options.station = driveStation;
    DriveSimFixture sim(options);
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));
    // The port must be listed before the settings dialog refreshes, or it could not be selected
    // there.
    serialports::addExtraPorts({ sim.portName() });

    StartedShell s(0, true);
    MainMainWindow *shell = s.shell.get();
    MainWindow *hub = hubOf(shell);
    shell->mainWindow1->tableReadRequest = 10;
    // Any value but 0 would do; it lets the check for 0 further down prove that the choice resets
    // this field.
    shell->tongxinWindow->choiceState = 7;
    // Cancel applies nothing from the form, so the record itself has to name the simulated port
    // beforehand.
    if (settingsButton == QLatin1String("Cancel"))
        hub->serialSettingsDialog->settings.portName = sim.portName();
    chooseSerial(*s.seam, sim.portName(), station, settingsButton);

    // Waiting runs the event loop, and with it the tick, both dialogs and the opening of the port.
    QTRY_VERIFY_WITH_TIMEOUT(!shell->linkChoiceTimer->isActive(), 5000);
    // The two fields number the links differently: serial is choice 1 and type 1, USB is choice 0
    // and type 2.
    QCOMPARE(hub->linkChoice, 1);
    QCOMPARE(hub->linkType, 1);
    QCOMPARE(choiceDialogsAsked(*s.seam), 1);
    QCOMPARE(s.seam->messageCount(), 0);
    QVERIFY(hub->serialPort->isOpen());
    QVERIFY(hub->pollTimer->isActive());
    QCOMPARE(hub->pollTimer->interval(), 100);
    QCOMPARE(shell->tongxinWindow->choiceState, 0);
    QVERIFY(shell->communicationAction && shell->communicationAction->isVisible());
    QVERIFY(hub->firstUseTipDialog->isVisible());

    QLabel *label = statusLabel(hub);
    // The label follows the drive's answers, not the opening of the port, so it needs time for
    // some polls.
    if (green) {
        QTRY_COMPARE_WITH_TIMEOUT(label->text(), QStringLiteral("Normal communication"), 5000);
        QVERIFY(label->styleSheet().contains("rgb(0,255,0)"));
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(label->text(), QStringLiteral("Communication Error"), 5000);
        QVERIFY(label->styleSheet().contains("rgb(255,0,0)"));
    }
    // Polling stops first so that the list of requests no longer grows while it is read.
    hub->pollTimer->stop();
    // The first byte of a request is the station address. Applying "01" gives 1; applying "08"
    // gives 8; with Cancel the selected "01" is dropped and the record's 8 is used.
    for (const QByteArray &frame : sim.requests())
        QCOMPARE(int(std::uint8_t(frame.at(0))),
            station == "01" && settingsButton == "applyButton" ? 1 : 8);
    // Opened once: nothing asks again.
    QTest::qWait(250);
    // 250 ms would have held two more ticks.
    QCOMPARE(choiceDialogsAsked(*s.seam), 1);
}

void TestLinkChoice::usbChosen()
{
    DriveSimFixture sim;
    FakeUsbDevice usb(&sim.drive()); // outlives the shell
    StartedShell s(0, true);
    MainMainWindow *shell = s.shell.get();
    MainWindow *hub = hubOf(shell);
    shell->mainWindow1->tableReadRequest = 10;
    hub->usbBackend = &usb;
    // The timeouts for 9600 baud and the serial link type are set on purpose to values that the
    // USB choice has to replace, so the checks below cannot pass on leftovers.
    hub->setSerialTimeouts(9600);
    hub->linkType = 1;
    shell->tongxinWindow->choiceState = 7;
    // USB is checked from the start: "Connect" alone chooses it.
    s.seam->dialogAnswers.enqueue([](QDialog *dialog) {
        dialog->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
        return int(QDialog::Rejected);
    });

    QTRY_VERIFY_WITH_TIMEOUT(!shell->linkChoiceTimer->isActive(), 5000);
    QCOMPARE(hub->linkChoice, 0);
    QCOMPARE(hub->serialTimeouts, serialTimeoutsForBaud(115200));
    QCOMPARE(hub->linkType, 2);
    QVERIFY(hub->usbHandle);
    // connectUsb ran after the link was declared lost: its poll runs at 80 ms
    // and the label says it is connecting, not "通讯超时".
    QVERIFY(hub->pollTimer->isActive());
    // USB is polled every 80 ms, the serial line every 100 ms.
    QCOMPARE(hub->pollTimer->interval(), 80);
    // Read before the event loop runs again, because the first good answer replaces this text.
    QCOMPARE(statusLabel(hub)->text(), QStringLiteral("Communication timeout"));
    QCOMPARE(hub->linkFailureCount, 1000);
    QCOMPARE(shell->tongxinWindow->choiceState, 0);
    QVERIFY(shell->communicationAction);
    QCOMPARE(shell->communicationAction->text(), QStringLiteral("&通讯配置"));
    // Stays: over USB it is the way back to the serial line.
    QVERIFY(shell->communicationAction->isVisible());
    QVERIFY(hub->firstUseTipDialog->isVisible());
    QCOMPARE(s.seam->messageCount(), 0);

    // The label recovers through polling alone, with no further dialog.
    QTRY_COMPARE_WITH_TIMEOUT(
        statusLabel(hub)->text(), QStringLiteral("Normal communication"), 5000);
    hub->pollTimer->stop();
    QCOMPARE(choiceDialogsAsked(*s.seam), 1);
}

void TestLinkChoice::closedChoiceLeavesTheProgram()
{
    StartedShell s(0, true);
    MainMainWindow *shell = s.shell.get();
    MainWindow *hub = hubOf(shell);
    QVERIFY(shell->isVisible());
    // Both start values would fail the checks below, so these pass only if the answer really ran.
    int askedWhileOpen = -1;
    bool timerRanWhileOpen = true;
    RecordingSeam *seam = s.seam.get();
    // The user leaves the dialog open a while, then closes it by its title
    // bar: the modal box is all there is to close while it is up.
    seam->dialogAnswers.enqueue([&](QDialog *) {
        // Four ticks long: a timer still running behind the open dialog would ask a second time.
        QTest::qWait(400);
        askedWhileOpen = choiceDialogsAsked(*seam);
        timerRanWhileOpen = shell->linkChoiceTimer->isActive();
        return int(QDialog::Rejected);
    });
    // The answer runs inside a tick, so its results are awaited before they are compared.
    QTRY_VERIFY_WITH_TIMEOUT(askedWhileOpen >= 0, 5000);
    QCOMPARE(askedWhileOpen, 1);
    QVERIFY(!timerRanWhileOpen);
    // -1 means that no link was chosen, unlike 0 for USB.
    QCOMPARE(hub->linkChoice, -1);
    // The program ends: the shell closed without the exit question, and the
    // question is never asked again.
    QTRY_VERIFY_WITH_TIMEOUT(!shell->isVisible(), 5000);
    QVERIFY(!shell->linkChoiceTimer->isActive());
    // The exit dialog would hold up the closing, so it must not appear on this way out.
    QVERIFY(!shell->exitDialog->isVisible());
    QCOMPARE(choiceDialogsAsked(*seam), 1);
    QVERIFY(!hub->serialPort->isOpen());
}

// Once USB is chosen, "Communication" asks the link choice again; choosing
// the serial line lets the device go and opens the port.
void TestLinkChoice::usbThenBackToSerial()
{
    // One simulated drive serves both links: the fake device talks to it directly, and the started
    // simulator offers it on a port.
    DriveSimFixture sim;
    QVERIFY2(sim.start(), qPrintable(sim.errorString()));
    serialports::addExtraPorts({ sim.portName() });
    FakeUsbDevice usb(&sim.drive());
    StartedShell s(0, true);
    MainMainWindow *shell = s.shell.get();
    MainWindow *hub = hubOf(shell);
    shell->mainWindow1->tableReadRequest = 10;
    hub->usbBackend = &usb;
    s.seam->dialogAnswers.enqueue([](QDialog *dialog) {
        dialog->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
        return int(QDialog::Rejected);
    });
    QTRY_VERIFY_WITH_TIMEOUT(!shell->linkChoiceTimer->isActive(), 5000);
    QVERIFY(hub->usbHandle);
    QCOMPARE(hub->linkType, 2);

    // Closed without a choice: USB stays.
    s.seam->dialogAnswers.enqueue([](QDialog *) { return int(QDialog::Rejected); });
    // trigger() returns only after the dialog has been answered, so the results can be checked
    // without waiting.
    shell->communicationAction->trigger();
    QCOMPARE(choiceDialogsAsked(*s.seam), 2);
    QCOMPARE(hub->linkChoice, 0);
    QVERIFY(hub->usbHandle);
    // Closing the dialog without a choice ends the program only at the start; with a link in use
    // it changes nothing.
    QVERIFY(shell->isVisible());

    chooseSerial(*s.seam, sim.portName(), QStringLiteral("01"), QStringLiteral("applyButton"));
    shell->communicationAction->trigger();
    // The serial settings dialog was asked as well, but only link-choice dialogs count: one at the
    // start and two from the action.
    QCOMPARE(choiceDialogsAsked(*s.seam), 3);
    QCOMPARE(hub->linkChoice, 1);
    QCOMPARE(hub->linkType, 1);
    // The USB device has to be let go before the hub works on the serial line.
    QVERIFY(!hub->usbHandle);
    QVERIFY(hub->serialPort->isOpen());
    QTRY_COMPARE_WITH_TIMEOUT(
        statusLabel(hub)->text(), QStringLiteral("Normal communication"), 5000);
    hub->pollTimer->stop();
    QVERIFY(!sim.requests().isEmpty());
    QCOMPARE(s.seam->ofKind(RecordingSeam::Kind::Critical).size(), 0);
}

void TestLinkChoice::failedOpenGivesOneBox_data()
{
    QTest::addColumn<QString>("settingsButton");
    QTest::newRow("Connect on a missing port") << "applyButton";
    QTest::newRow("Close, record on a missing port") << "Cancel";
}

void TestLinkChoice::failedOpenGivesOneBox()
{
    QFETCH(QString, settingsButton);
    const QString missing = QStringLiteral("/nonexistent/ttyNothing");
    // The missing port is listed all the same, so that it can be selected and the failure comes
    // from opening it.
    serialports::addExtraPorts({ missing });

    StartedShell s(0, true);
    MainMainWindow *shell = s.shell.get();
    MainWindow *hub = hubOf(shell);
    SpinningSeam seam; // replaces the shell's seam from here on
    // Each seam has its own queue, so waiting answers are carried over before new ones are added.
    seam.dialogAnswers = s.seam->dialogAnswers;
    seam.watched = shell->linkChoiceTimer;
    // With Cancel this record is what gets opened; with Connect the same name comes from the form.
    hub->serialSettingsDialog->settings.portName = missing;
    chooseSerial(seam, missing, QStringLiteral("01"), settingsButton);

    QTRY_VERIFY_WITH_TIMEOUT(!shell->linkChoiceTimer->isActive(), 5000);
    // Gives a repeated attempt time to show itself as a second box.
    QTest::qWait(400);
    const auto boxes = seam.ofKind(RecordingSeam::Kind::Critical);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().title, QStringLiteral("error"));
    QCOMPARE(boxes.first().text, QStringLiteral("当前打开端口失败,请重试！"));
    // One message in all, so the failure is not followed by a notice of another kind.
    QCOMPARE(seam.messageCount(), 1);
    QVERIFY(!seam.watchedRanDuringBox);
    QCOMPARE(choiceDialogsAsked(seam), 1);
    QVERIFY(!shell->linkChoiceTimer->isActive());
    QVERIFY(!hub->serialPort->isOpen());
    QVERIFY(!hub->pollTimer->isActive());
    // The link type is serial even though the port did not open; the closed port and the idle poll
    // timer show that the link is down.
    QCOMPARE(hub->linkType, 1);
    // The link stays down until the user applies the settings again.
    QCOMPARE(statusLabel(hub)->text(), QStringLiteral("通讯超时"));
}

void TestLinkChoice::tipSwitchedOffStaysHidden()
{
    // Has to be stored before the shell is built and the link opens, and it undoes for this case
    // what init() has just set up.
    settings::write(settings::FirstUseTip, QStringLiteral("12345678"));
    DriveSimFixture sim;
    FakeUsbDevice usb(&sim.drive());
    StartedShell s(0, true);
    MainWindow *hub = hubOf(s.shell.get());
    hub->usbBackend = &usb;
    s.seam->dialogAnswers.enqueue([](QDialog *dialog) {
        dialog->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
        return int(QDialog::Rejected);
    });
    QTRY_VERIFY_WITH_TIMEOUT(!s->linkChoiceTimer->isActive(), 5000);
    QCOMPARE(hub->linkType, 2);
    hub->pollTimer->stop();
    // The link opens as usual; only the tip is left out.
    QVERIFY(hub->firstUseTipDialog->isHidden());
}

void TestLinkChoice::choiceDialogForm()
{
    // Nothing below runs the event loop, so the tick does not open the dialog while its form is
    // checked.
    StartedShell s(0, true);
    ComConfigDialog *d = hubOf(s.shell.get())->linkChoiceDialog;
    QCOMPARE(d->paraTableWindow, hubOf(s.shell.get()));
    QCOMPARE(d->parent(), hubOf(s.shell.get()));
    QCOMPARE(d->windowTitle(), QStringLiteral("Select the method to connect the driver"));
    QCOMPARE(d->size(), QSize(520, 240));
    QVERIFY(d->isHidden());
    auto *usb = d->findChild<QRadioButton *>(QStringLiteral("radioButton_2"));
    auto *serial = d->findChild<QRadioButton *>(QStringLiteral("radioButton"));
    QCOMPARE(usb->text(), QStringLiteral("USB communication"));
    QCOMPARE(serial->text(), QStringLiteral("Serial communication"));
    // USB is the preset, which is why the USB cases can click Connect without choosing a button
    // first.
    QVERIFY(usb->isChecked() && !serial->isChecked());
    QCOMPARE(d->findChild<QPushButton *>(QStringLiteral("pushButton"))->text(),
        QStringLiteral("Connect"));
    QVERIFY(d->findChild<QPushButton *>(QStringLiteral("pushButton_2"))->isHidden());
    // The rows fill the dialog.
    QVERIFY(d->layout());
}

void TestLinkChoice::linkChoiceWindows()
{
    StartedShell s(0, true);
    MainMainWindow *shell = s.shell.get();
    // Positions in this list follow creation order, so the fixed index 4 used below holds only
    // while the shell creates its windows in the same order.
    const auto subs = shell->mdiArea->subWindowList(QMdiArea::CreationOrder);

    TongxinMainWindow *t = shell->tongxinWindow;
    QCOMPARE(t->windowTitle(), QStringLiteral("  "));
    QVERIFY(t->windowFlags() & Qt::CustomizeWindowHint);
    QCOMPARE(t->findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("连接驱动器"));
    QCOMPARE(t->findChild<QLabel *>(QStringLiteral("label_2"))->text(),
        QStringLiteral("请选择通信方式："));
    auto *rs485 = t->findChild<QRadioButton *>(QStringLiteral("radioButton"));
    QCOMPARE(rs485->text(), QStringLiteral("RS485通信"));
    QCOMPARE(t->findChild<QRadioButton *>(QStringLiteral("radioButton_2"))->text(),
        QStringLiteral("USB通信"));
    QVERIFY(t->statusBar());

    shell->showSubWindow(1, t);
    QVERIFY(subs[4]->isVisible());
    // Moves the selection to RS485, so that the check after reopening shows the state was kept.
    rs485->setChecked(true);
    // Remembered so the click is compared with the value before it, whatever that was.
    const int linkChoice = hubOf(shell)->linkChoice;
    // "连接" changes nothing.
    t->findChild<QPushButton *>(QStringLiteral("pushButton"))->click();
    QVERIFY(subs[4]->isVisible() && t->isVisible());
    QCOMPARE(hubOf(shell)->linkChoice, linkChoice);
    // Closing (title bar or "返回") only hides; shown again, it is unchanged.
    t->close();
    QVERIFY(subs[4]->isHidden() && t->isHidden());
    // The same window object is shown again, which is why the selected button survives.
    shell->showSubWindow(1, t);
    QVERIFY(t->isVisible() && rs485->isChecked());
    t->findChild<QPushButton *>(QStringLiteral("pushButton_2"))->click();
    QVERIFY(subs[4]->isHidden() && t->isHidden());

    ComConfigForm *f = hubOf(shell)->linkChoiceForm;
    QCOMPARE(f->windowTitle(), QStringLiteral("选择连接驱动器的方式"));
    QVERIFY(f->isHidden());
    QVERIFY(f->layout());
    auto *usb = f->findChild<QRadioButton *>(QStringLiteral("radioButton_2"));
    auto *serial = f->findChild<QRadioButton *>(QStringLiteral("radioButton"));
    QCOMPARE(usb->text(), QStringLiteral("USB通讯"));
    QCOMPARE(serial->text(), QStringLiteral("RS485/RS422通讯"));
    QVERIFY(usb->isChecked() && !serial->isChecked());
    shell->showSubWindow(1, f);
    // Leaves the USB preset, so the last check can tell a kept form from one that was reset.
    serial->setChecked(true);
    f->close();
    // Its close hides its sub-window through the monitor.
    QVERIFY(f->isHidden() && subs[LinkChoiceFormIndex]->isHidden());
    shell->showSubWindow(1, f);
    QVERIFY(f->isVisible() && serial->isChecked());
}

// Creates the application object and runs the cases in the order of their slots, with init() and
// cleanup() around each data row.
QTEST_MAIN(TestLinkChoice)
#include "tst_linkchoice.moc"
