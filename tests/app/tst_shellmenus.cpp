// The shell's tool bar "MainMenu" and its menus: what is shown and hidden,
// in which order, and what each entry opens.

#include "drivefunctions/dischargeform.h"
#include "fieldbus/ecat_pao_mapmainwindow.h"
#include "shellfixture.h"

#include "app/documents.h"
#include "app/exitdialog.h"
#include "app/helpmainwindow.h"
#include "linkwindows/settingdialog.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QToolBar>
#include <QtTest>

namespace
{

// Creation order does not change with stacking or activation, so a position in this list can serve
// as the sub-window number: index 0 is the monitor, and the "sub" column of entryOpens_data counts
// the same way.
QList<QMdiSubWindow *> subWindows(MainMainWindow *shell)
{
    return shell->mdiArea->subWindowList(QMdiArea::CreationOrder);
}

// Asks the actions, not the button widgets, so the answer holds whether or not the bar is on
// screen. iconText() is the label without "&"; it can also differ from the text, as "Osc" does for
// "&Oscilloscope".
QStringList visibleButtons(QToolBar *bar)
{
    QStringList texts;
    for (QAction *action : bar->actions())
        if (action->isVisible())
            texts << action->iconText();
    return texts;
}

// The entries of a menu, "-" for a separator, in brackets when hidden.
QStringList entries(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions()) {
        // A separator has no text worth comparing; the "-" keeps its position in the list, so a
        // separator that moves or disappears fails the comparison.
        const QString text = action->isSeparator() ? QStringLiteral("-") : action->text();
        // The brackets tell a hidden entry from a missing one: a hidden "Configure ECAT 402
        // mapping" is listed as "[Configure ECAT 402 mapping]", a removed one not at all.
        texts << (action->isVisible() ? text : QLatin1Char('[') + text + QLatin1Char(']'));
    }
    return texts;
}

// Finds a menu by its exact title, including a suffix such as "(C)"; the first match wins and an
// unknown title gives null.
QMenu *menuNamed(MainMainWindow *shell, const QString &title)
{
    // Separators also sit on the menu bar as actions but carry no menu, hence the test of menu()
    // before its title is read.
    for (QAction *action : shell->menuBar()->actions())
        if (action->menu() && action->menu()->title() == title)
            return action->menu();
    return nullptr;
}

// "bar:<text>" or "<menu>/<entry>".
QAction *actionAt(MainMainWindow *shell, const QString &path)
{
    // The prefix is four characters long, so mid(4) turns "bar:&Monitor" into "&Monitor". The "&"
    // must stay in the path, because text() keeps the mnemonic mark of the tool-bar entries.
    if (path.startsWith(QLatin1String("bar:"))) {
        for (QAction *action : shell->toolBar->actions())
            if (action->text() == path.mid(4))
                return action;
        return nullptr;
    }
    // Only the first slash divides the path, since entries contain slashes themselves: "Function
    // config/USB/RS422/485 config" gives the menu "Function config" and the entry "USB/RS422/485
    // config". A menu title therefore must not contain one.
    const int slash = path.indexOf(QLatin1Char('/'));
    QMenu *menu = menuNamed(shell, path.left(slash));
    if (!menu)
        return nullptr;
    for (QAction *action : menu->actions())
        if (action->text() == path.mid(slash + 1))
            return action;
    return nullptr;
}

// Searches the whole object tree below root, so dialogs that are windows of their own are found
// too if their parent chain leads there. The name must match exactly: "MainWindow" does not find a
// MainWindow1, nor a class derived from it. With several of one class the first is returned.
QWidget *widgetOfClass(QObject *root, const QString &className)
{
    for (QWidget *widget : root->findChildren<QWidget *>())
        if (className == QLatin1String(widget->metaObject()->className()))
            return widget;
    return nullptr;
}

} // namespace

// Each test, and each data row, builds its own StartedShell, so no window state or recorded
// message passes from one to the next. The document opener is set outside the shell and is what
// cleanup() has to put back.
class tst_ShellMenus : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after every test and row, also when a check has returned early. The
    // opener set by manualEntriesOpenTheManuals captures locals of that function by reference, so
    // it must not stay installed after it.
    void cleanup() { documents::setOpener(nullptr); }
    void toolBar();
    void toolBarButtonsByLink();
    void hiddenEntriesStayHidden();
    void menuBar_data();
    void menuBar();
    void entryOpens_data();
    void entryOpens();
    void communicationPlacesSerialSettings_data();
    void communicationPlacesSerialSettings();
    void aboutShowsTheAboutText();
    void manualEntriesOpenTheManuals();
};

// Compares the bar entry by entry, hidden ones included, so the order of the table below is the
// order of the actions on the bar.
void tst_ShellMenus::toolBar()
{
    StartedShell s;
    MainMainWindow *shell = s.shell.get();
    QToolBar *bar = shell->toolBar;
    QVERIFY(bar);
    QCOMPARE(bar->windowTitle(), QStringLiteral("MainMenu"));
    QCOMPARE(shell->toolBarArea(bar), Qt::TopToolBarArea);
    QCOMPARE(bar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QCOMPARE(bar->styleSheet(), QStringLiteral("background-color:rgb(220, 220, 220);"));
    QCOMPARE(shell->contextMenuPolicy(), Qt::NoContextMenu);

    // A null icon means the entry must have none. An empty toolTip means it is not compared, and a
    // null statusTip means the status tip must equal the tool tip.
    struct Button {
        const char *text, *iconText, *icon, *toolTip, *statusTip;
    };
    const Button expected[] = {
        { "&Monitor", "Monitor", "://images2/Monitor1.png", "Turn on the monitor", nullptr },
        { "&Parameter", "Parameter", "://images2/ParamTable1.png", "Open parameter table",
            nullptr },
        { "&工装测试", "工装测试", "://images2/工装测试1.png", "", "" },
        { "&版本号", "版本号", "://images2/版本号1.png", "", "" },
        { "&Alarm", "Alarm", "://images2/警报1.png", "Turn on alarm configuration", nullptr },
        { "&Oscilloscope", "Osc", "://images2/示波器1.png", "Turn on the oscilloscope", nullptr },
        { "&通讯配置", "Communication", "://images2/通讯设置1.png", "与驱动器通信",
            "设置通信方式" },
        { "&Guide", "Guide", "://images2/设置向导1.png",
            "Configure the motor parameters, execute the test current ring and electric angle "
            "zero working mode, and check whether the wiring is correct",
            nullptr },
        { "&帮助", "帮助", nullptr, "帮助", "打开帮助" },
        { "&Exit", "Exit", "://images2/退出1.png", "Exit the servo monitoring system", nullptr },
    };
    const QList<QAction *> actions = bar->actions();
    // The sizes have to agree before the loop, which indexes expected by the position of the
    // action; QCOMPARE leaves the test if they differ.
    QCOMPARE(actions.size(), int(std::size(expected)));
    for (int i = 0; i < actions.size(); ++i) {
        const Button &b = expected[i];
        QAction *action = actions[i];
        QCOMPARE(action->text(), QString::fromUtf8(b.text));
        QCOMPARE(action->iconText(), QString::fromUtf8(b.iconText));
        if (b.icon) {
            // Our own picture is registered under the path the entry names.
            const QImage picture = QIcon(QString::fromUtf8(b.icon)).pixmap(32, 32).toImage();
            // Must come before the comparison: two pictures that both failed to load are null
            // images and would compare equal.
            QVERIFY2(!picture.isNull(), b.icon);
            QCOMPARE(action->icon().pixmap(32, 32).toImage(), picture);
        } else {
            QVERIFY(action->icon().isNull());
        }
        // QAction::toolTip() falls back on the action's text when none was set, so comparing it
        // with "" would fail for the entries without a tool tip.
        if (*b.toolTip)
            QCOMPARE(action->toolTip(), QString::fromUtf8(b.toolTip));
        // For "&Monitor" both tips are "Turn on the monitor"; "&通讯配置" has a status tip of its own.
        QCOMPARE(action->statusTip(), QString::fromUtf8(b.statusTip ? b.statusTip : b.toolTip));
        QCOMPARE(action->font().pointSize(), 15);
        QVERIFY(action->font().bold());
        QCOMPARE(action->parent(), shell);
    }
    // Index 6 counts the two hidden entries before it. communicationPlacesSerialSettings triggers
    // this member, so it has to be the very action on the bar.
    QCOMPARE(shell->communicationAction, actions[6]);
}

// Seven of the ten entries show after a start; 工装测试, 版本号 and 帮助 are the ones left out.
void tst_ShellMenus::toolBarButtonsByLink()
{
    StartedShell s;
    MainMainWindow *shell = s.shell.get();
    const QStringList seven { "Monitor", "Parameter", "Alarm", "Osc", "Communication", "Guide",
        "Exit" };
    QCOMPARE(visibleButtons(shell->toolBar), seven);
    // Counts the real buttons as well as the actions. A widget is visible only if its window is
    // shown, and a tool bar hides buttons it has no room for, so this also needs the shell to be
    // up and wide enough for all seven.
    int shownButtons = 0;
    for (QAction *action : shell->toolBar->actions())
        if (QWidget *button = shell->toolBar->widgetForAction(action))
            shownButtons += button->isVisible();
    QCOMPARE(shownButtons, 7);

}

// These entries stay connected although they are hidden; entryOpens emits their signals to check
// what they would open.
void tst_ShellMenus::hiddenEntriesStayHidden()
{
    StartedShell s;
    MainMainWindow *shell = s.shell.get();
    for (QAction *action :
        { shell->helpAction, shell->fixtureTestAction, shell->versionNumberAction })
        QVERIFY(!action->isVisible());

    // "测试" exists but sits on no bar and in no menu.
    QAction *test = shell->productTestAction;
    QCOMPARE(test->text(), QStringLiteral("测试"));
    QCOMPARE(test->font().pointSize(), 15);
    QVERIFY(!shell->toolBar->actions().contains(test));
    QVERIFY(!shell->menuBar()->actions().contains(test));
    for (QAction *menuAction : shell->menuBar()->actions())
        if (menuAction->menu())
            QVERIFY(!menuAction->menu()->actions().contains(test));
    // Covers what the loops above do not reach, such as a submenu or a tool bar of another window:
    // an action added to any widget lists that widget here.
    QVERIFY(test->associatedWidgets().isEmpty());
    // Its connection would show the product-test dialog.
    emit test->triggered(false);
    QVERIFY(widgetOfClass(shell, QStringLiteral("NJ_ProductDialog"))->isVisible());
}

// The families differ in the last entry of the CAN menu alone. The other menus are compared with
// fixed lists in menuBar(), so they must be the same for all four.
void tst_ShellMenus::menuBar_data()
{
    QTest::addColumn<int>("family");
    QTest::addColumn<QStringList>("canEntries");
    // The shared part ends with a separator, so the ECAT entry appended by each row stands in a
    // group of its own, shown or hidden.
    const QStringList can { "Configure can basic parameters", "-",
        "Can communication timeout function configuration", "Configure can402 mapping", "-" };
    QTest::newRow("Standard Bus Type")
        << 0 << (can + QStringList { "[Configure ECAT 402 mapping]" });
    QTest::newRow("Standard Traditional Type")
        << 1 << (can + QStringList { "[Configure ECAT 402 mapping]" });
    // The only family that shows the ECAT entry, which is why the ECAT row of entryOpens_data
    // starts the shell with family 2.
    QTest::newRow("EtherCAT Bus Type") << 2 << (can + QStringList { "Configure ECAT 402 mapping" });
    QTest::newRow("Internal drive servo")
        << 3 << (can + QStringList { "[Configure ECAT 402 mapping]" });
}

void tst_ShellMenus::menuBar()
{
    QFETCH(int, family);
    QFETCH(QStringList, canEntries);
    StartedShell s(family);
    MainMainWindow *shell = s.shell.get();
    QMenuBar *bar = shell->menuBar();
    QCOMPARE(bar->styleSheet(), QStringLiteral("color: rgb(0,0,0);"));

    // Separators are listed here too, because the two on the bar split the menus into groups and
    // their places are part of what is compared.
    QStringList top;
    for (QAction *action : bar->actions())
        top << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(top,
        (QStringList { "High speed bus Apply(C)", "SerialPort Apply (U)", "-", "Tools(T)",
            "Function config", "-", "Help(H)" }));

    QCOMPARE(entries(shell->canMenu), canEntries);
    QCOMPARE(entries(shell->serialMenu),
        (QStringList { "RS422 / 485 communication basic parameter configuration",
            "RS422 / 485 communication timeout function configuration" }));
    QCOMPARE(entries(shell->toolsMenu),
        (QStringList { "Discharge configuration", "Configuration of voltage detection points" }));
    QCOMPARE(entries(shell->functionMenu),
        (QStringList { "Pulse input config", "Analog input config", "PWM input config",
            "USB/RS422/485 config", "Activate CANopen/EtherCAT application configuration" }));
    QCOMPARE(entries(shell->helpMenu),
        (QStringList { "Can402 manual", "-", "USB driver installation", "Software operation manual",
            "Drive version information", "about" }));

    QCOMPARE(
        shell->canMenu->statusTip(), QStringLiteral("Application of CAN ---> custom Can、Can402"));
    QCOMPARE(shell->serialMenu->statusTip(),
        QStringLiteral("Serial port application ---> Modbus RS422/485"));
    QVERIFY(shell->toolsMenu->statusTip().isEmpty());
    for (QMenu *menu : { shell->canMenu, shell->serialMenu, shell->toolsMenu, shell->functionMenu,
             shell->helpMenu }) {
        // Without mnemonic marks the titles and entries read exactly as written, so paths given to
        // actionAt() need no "&" for menus, unlike those for the tool bar.
        QVERIFY(!menu->title().contains('&'));
        for (QAction *action : menu->actions()) {
            QVERIFY(!action->text().contains('&'));
            QVERIFY(action->icon().isNull());
            QVERIFY(action->shortcut().isEmpty());
        }
    }
}

void tst_ShellMenus::entryOpens_data()
{
    // entry: "bar:<text>" or "<menu>/<entry>"; then the sub-window expected
    // shown (-1 none), the class of a window expected shown ("" none), and a
    // call expected recorded, "<class>:<call>" ("" none; the class
    // MainWindow names the hub's calls toward the monitor).
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("family");
    QTest::addColumn<bool>("monitorHidden");
    QTest::addColumn<int>("sub");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("call");

    // The monitor is hidden first because it is otherwise already up, and the row could not tell
    // an entry that shows it from one that does nothing.
    QTest::newRow("Monitor") << "bar:&Monitor" << 0 << true << 0 << "MainWindow1"
                             << "";
    QTest::newRow("Parameter") << "bar:&Parameter" << 0 << false << 1 << "MainWindow"
                               << "";
    QTest::newRow("Alarm") << "bar:&Alarm" << 0 << false << 2 << "AlarmMainWindow"
                           << "";
    QTest::newRow("Oscilloscope") << "bar:&Oscilloscope" << 0 << false << 3 << "OSC_MAIN"
                                  << "";
    QTest::newRow("Guide") << "bar:&Guide" << 0 << false << 8 << "WizardMainWindow"
                           << "";
    QTest::newRow("帮助 (hidden)") << "bar:&帮助" << 0 << false << 5 << "HelpMainWindow"
                                   << "";
    QTest::newRow("工装测试 (hidden)")
        << "bar:&工装测试" << 0 << false << 14 << "IntelligenttoolMainWindow"
        << "";
    QTest::newRow("版本号 (hidden)")
        << "bar:&版本号" << 0 << false << 15 << "VersionNumberWriteMainWindow"
        << "";
    // The exit question is a dialog and not one of the sub-windows, hence -1; the row also checks
    // that opening it does not count as confirming it.
    QTest::newRow("Exit") << "bar:&Exit" << 0 << false << -1 << "ExitDialog"
                          << "";
    QTest::newRow("CAN basic parameters")
        << "High speed bus Apply(C)/Configure can basic parameters" << 0 << false << -1
        << "Wizard_can2Dialog"
        << "";
    QTest::newRow("CAN time-out")
        << "High speed bus Apply(C)/Can communication timeout function configuration" << 0 << false
        << -1 << "ComOutTestDialog"
        << "";
    // The hub shows the mapping window through the monitor's forwarder.
    QTest::newRow("CAN402 mapping")
        << "High speed bus Apply(C)/Configure can402 mapping" << 0 << false << 12
        << "CanopenMappingMainWindow"
        << "";
    QTest::newRow("ECAT 402 mapping") << "High speed bus Apply(C)/Configure ECAT 402 mapping" << 2
                                      << false << 16 << "ECAT_PAO_MAPMainWindow"
                                      << "ECAT_PAO_MAPMainWindow:refreshed";
    QTest::newRow("RS485 basic parameters")
        << "SerialPort Apply (U)/RS422 / 485 communication basic parameter configuration" << 0
        << false << -1 << "RS485BaseParaDialog"
        << "";
    // The CAN and the serial time-out entries both lead to a ComOutTestDialog, so these two rows
    // expect the same class.
    QTest::newRow("RS485 time-out")
        << "SerialPort Apply (U)/RS422 / 485 communication timeout function configuration" << 0
        << false << -1 << "ComOutTestDialog"
        << "";
    // No window is named here, because the form is not expected at once: the check looks at the
    // timer that will bring it up. The next row runs the same entry with the monitor hidden and
    // expects sub-window 13 immediately.
    QTest::newRow("discharge, monitor shown")
        << "Tools(T)/Discharge configuration" << 0 << false << -1 << ""
        << "DischargeForm:pop-up loop";
    QTest::newRow("discharge, monitor hidden")
        << "Tools(T)/Discharge configuration" << 0 << true << 13 << "DischargeForm"
        << "DischargeForm:shown once";
    QTest::newRow("voltage detection") << "Tools(T)/Configuration of voltage detection points" << 0
                                       << false << -1 << "VoltageDetectConfigDialog"
                                       << "";
    QTest::newRow("pulse input") << "Function config/Pulse input config" << 0 << false << -1
                                 << "Directi_pulseDialog"
                                 << "";
    QTest::newRow("analog input") << "Function config/Analog input config" << 0 << false << -1
                                  << "ain0_1configDialog"
                                  << "";
    QTest::newRow("PWM input") << "Function config/PWM input config" << 0 << false << -1
                               << "PwmInputDialog"
                               << "";
    QTest::newRow("command source")
        << "Function config/USB/RS422/485 config" << 0 << false << -1 << "SetUSB_RS422_485Dialog"
        << "";
    QTest::newRow("activate CANopen")
        << "Function config/Activate CANopen/EtherCAT application configuration" << 0 << false << -1
        << "ActiveCanopenDialog"
        << "";
    QTest::newRow("USB driver") << "Help(H)/USB driver installation" << 0 << false << -1
                                << "FirstUseTip1Dialog"
                                << "";
    QTest::newRow("drive version")
        << "Help(H)/Drive version information" << 0 << false << -1 << "VersionInforDialog"
        << "";
}

// Runs one row: prepare the monitor, note which sub-windows are visible, run the entry, then
// compare sub-windows, named window, recorded call and messages in turn.
void tst_ShellMenus::entryOpens()
{
    QFETCH(QString, entry);
    QFETCH(int, family);
    QFETCH(bool, monitorHidden);
    QFETCH(int, sub);
    QFETCH(QString, shown);
    QFETCH(QString, call);

    StartedShell s(family);
    MainMainWindow *shell = s.shell.get();
    // With the monitor already up, this call serves to take it down. It has to come before the
    // visible windows are noted, or index 0 would be counted among those that must stay visible.
    if (monitorHidden)
        shell->showSubWindow(0, shell->mainWindow1);
    // The baseline for the comparison after the entry has run. If only 0 is visible here and the
    // row names 2, then 0 and 2 must be visible afterwards and all others hidden.
    const QList<int> before = [&] {
        QList<int> visible;
        for (int i = 0; i < MdiWindowCount; ++i)
            if (subWindows(shell)[i]->isVisible())
                visible << i;
        return visible;
    }();

    QAction *action = actionAt(shell, entry);
    QVERIFY2(action, qPrintable(entry));
    // Hidden tool-bar entries cannot be clicked; their connection still is
    // what would run.
    if (action->isVisible())
        action->trigger();
    else
        emit action->triggered(false);

    // Checks every sub-window, so an entry that also opens or closes another one fails. A row with
    // -1 matches no index and thereby demands that nothing changes.
    for (int i = 0; i < MdiWindowCount; ++i)
        QCOMPARE(subWindows(shell)[i]->isVisible(), i == sub || before.contains(i));
    if (!shown.isEmpty()) {
        QWidget *window = widgetOfClass(shell, shown);
        // Separates a window that does not exist from one that exists but is hidden, which the
        // next check reports.
        QVERIFY2(window, qPrintable(shown));
        QVERIFY(window->isVisible());
    }
    if (!call.isEmpty()) {
        // "DischargeForm:pop-up loop" gives the class "DischargeForm" and the call "pop-up loop";
        // section(':', 1) takes everything after the first colon.
        const QString className = call.section(':', 0, 0);
        const QString expected = call.section(':', 1);
        if (className == QLatin1String("DischargeForm")) {
            // With the monitor shown the form comes up by its 100 ms pop-up
            // loop; with it hidden it is shown once and no loop runs.
            DischargeForm *form = shell->mainWindow1->paraTableWindow->dischargeForm;
            // Either wording is checked by the one comparison: "pop-up loop" expects a running
            // timer, "shown once" a stopped one.
            QCOMPARE(form->refreshTimer->isActive(), expected == QLatin1String("pop-up loop"));
        } else if (className == QLatin1String("ECAT_PAO_MAPMainWindow")) {
            // Refreshed from the table before it was shown: the shipped
            // receive count (0 before any refresh).
            MainWindow *hub = shell->mainWindow1->paraTableWindow;
            // Needed for the next comparison to mean anything: with a count of 0 in the table, a
            // window that was never refreshed would match as well.
            QVERIFY(hub->valueText("308D").toInt() > 0);
            QCOMPARE(hub->ecatMappingWindow->rxSide.assignedCountSpin->value(),
                hub->valueText("308D").toInt());
        } else {
            // A new row whose call names a class without a branch above fails here instead of
            // passing unchecked.
            QFAIL(qPrintable(QStringLiteral("no check for ") + className));
        }
    }
    if (entry == QLatin1String("bar:&Exit"))
        QVERIFY(!shell->exitDialog->exitConfirmed);
    // No entry reports anything of its own, except that opening the alarms
    // asks for a fresh read of the alarm masks, which the link check refuses
    // while no drive answers.
    if (entry == QLatin1String("bar:&Alarm")) {
        // The count is checked first, so there is a last entry to read when the text is compared.
        QCOMPARE(s.seam->messageCount(), 1);
        QCOMPARE(s.seam->entries.last().text,
            QStringLiteral("The current communication is abnormal!"));
    } else {
        QCOMPARE(s.seam->messageCount(), 0);
    }
}

// The link choice decides which dialog the communication entry asks: 1 the serial settings, 0 the
// choice of link again, -1 none at all.
void tst_ShellMenus::communicationPlacesSerialSettings_data()
{
    QTest::addColumn<int>("linkChoice");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("asked"); // the dialog asked, when one is
    QTest::newRow("serial") << 1 << true << "settingDialog";
    QTest::newRow("USB: the link choice again") << 0 << true << "ComConfigDialog";
    QTest::newRow("not chosen yet") << -1 << false << "";
}

void tst_ShellMenus::communicationPlacesSerialSettings()
{
    QFETCH(int, linkChoice);
    QFETCH(bool, opens);
    QFETCH(QString, asked);
    StartedShell s;
    MainMainWindow *shell = s.shell.get();
    MainWindow *hub = shell->mainWindow1->paraTableWindow;
    // Set directly on the hub, without going through the dialog that normally asks for it; it has
    // to be in place before the entry is triggered.
    hub->linkChoice = linkChoice;
    QPoint placed;
    // Stands in for the user. The position is read while the dialog is being asked, after the
    // shell has placed it, and Rejected then ends it as cancelled. In the row without a dialog
    // this answer stays unused.
    s.seam->dialogAnswers.enqueue([&](QDialog *dialog) {
        placed = dialog->pos();
        return int(QDialog::Rejected);
    });
    // The start of the shell may already have recorded dialogs, so the rows compare with this
    // count and not with zero.
    const int before = s.seam->ofKind(RecordingSeam::Kind::Dialog).size();
    shell->communicationAction->trigger();
    const QList<RecordingSeam::Entry> dialogs = s.seam->ofKind(RecordingSeam::Kind::Dialog);
    // The expected point uses whole-number thirds: 100 + 1100 / 3 = 100 + 366 = 466 across and 10
    // + 780 / 3 = 270 down. It depends on the fixture's window size and is checked for the serial
    // dialog alone.
    if (opens) {
        QCOMPARE(dialogs.size(), before + 1);
        QCOMPARE(dialogs.last().dialogClass, asked);
        // Frame at (100, 10), client 1100 x 780: a third of each added.
        if (linkChoice == 1)
            QCOMPARE(placed, QPoint(466, 270));
    } else {
        QCOMPARE(dialogs.size(), before);
    }
    QCOMPARE(s.seam->messageCount(), 0);
}

void tst_ShellMenus::aboutShowsTheAboutText()
{
    StartedShell s;
    actionAt(s.shell.get(), QStringLiteral("Help(H)/about"))->trigger();
    // Exactly one message also guarantees that last() below points to an entry.
    QCOMPARE(s.seam->messageCount(), 1);
    const RecordingSeam::Entry &box = *s.seam->last();
    QCOMPARE(box.kind, RecordingSeam::Kind::Information);
    QCOMPARE(box.title, QStringLiteral("提示"));
    // Compared character by character, including the space before the line break. The same version
    // number is expected from the command line in tst_startoptions.cpp, so both tests change with
    // a new version.
    QCOMPARE(box.text,
        QStringLiteral("Version number of upper computer software: v2.3.6 \nUpdate date: January "
                       "8, 2026"));
}

void tst_ShellMenus::manualEntriesOpenTheManuals()
{
    StartedShell s;
    QStringList opened;
    // Records the path and reports success, so no viewer is started and the shell has no failure
    // to announce.
    documents::setOpener([&](QWidget *, const QString &path) {
        opened << path;
        return true;
    });
    actionAt(s.shell.get(), QStringLiteral("Help(H)/Can402 manual"))->trigger();
    actionAt(s.shell.get(), QStringLiteral("Help(H)/Software operation manual"))->trigger();
    const QString cwd = QDir::currentPath();
    // The list also fixes the order of the two calls, and that each entry opens one document, with
    // an absolute path under the current directory.
    QCOMPARE(opened,
        (QStringList { cwd + "/file/Driver_instruction_manual/Kelvo伺服驱动器CANOPEN说明.pdf",
            cwd + "/file/通用伺服控制器v1.0.A用户手册.pdf" }));
}

QTEST_MAIN(tst_ShellMenus)
#include "tst_shellmenus.moc"
