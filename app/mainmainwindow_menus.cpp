// The shell's tool bar "MainMenu" and its five menus. Every entry opens a
// window that another subsystem owns; the shell itself never talks to the
// drive, and no entry checks the link: the windows it opens do.
#include "app/mainmainwindow.h"

#include "app/dialogseam.h"
#include "app/documents.h"
#include "app/exitdialog.h"
#include "app/helpmainwindow.h"
#include "app/initloadparadialog.h"
#include "drivefunctions/voltagedetectconfigdialog.h"
#include "fieldbus/ecat_pao_mapmainwindow.h"
#include "app/firstusetip1dialog.h"
#include "linkwindows/settingdialog.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"
#include "app/downloadtipsdialog.h"
#include "app/informationdialog.h"
#include "app/versioninfordialog.h"
#include "drivefunctions/commandsourcedialogs.h"
#include "drivefunctions/dischargeform.h"
#include "drivefunctions/dixdoxconfigdialog.h"
#include "drivefunctions/operationmodedialog.h"
#include "factory/intelligenttoolmainwindow.h"
#include "factory/nj_productdialog.h"
#include "factory/test1dialog.h"
#include "factory/versionnumberwritemainwindow.h"
#include "fieldbus/activecanopendialog.h"
#include "fieldbus/canopenmappingmainwindow.h"
#include "wizard/initparadialog.h"
#include "wizard/initpataconfigmotordialog.h"
#include "wizard/linkparamdialogs.h"
#include "wizard/wizardtestdialog.h"
#include "wizard/wizardmainwindow.h"
#include "scope/osc_fftwmainwindow.h"
#include "scope/osc_main.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

// Runs once while the shell is set up: each call makes new actions, a new tool bar and, through
// buildMenus, a second set of menus. The order inside matters. The actions come first because the
// tip table, the bar list and the connections all copy their pointers, and a pointer copied before
// its action exists would stay wrong.
void MainMainWindow::buildToolBar()
{
    // An action carries two texts. The first, with its '&' mnemonic, is the action's full name,
    // and the icon text is the short label a tool button shows, so "&Oscilloscope" appears on the
    // bar as "Osc". fromUtf8 is needed because some icon paths and labels hold Chinese characters.
    // The shell is the parent and deletes the actions with itself.
    auto iconAction = [this](const char *icon, const char *text, const char *iconText) {
        auto *action = new QAction(QIcon(QString::fromUtf8(icon)), QString::fromUtf8(text), this);
        action->setIconText(QString::fromUtf8(iconText));
        return action;
    };
    monitorAction = iconAction("://images2/Monitor1.png", "&Monitor", "Monitor");
    parameterAction = iconAction("://images2/ParamTable1.png", "&Parameter", "Parameter");
    alarmAction = iconAction("://images2/警报1.png", "&Alarm", "Alarm");
    oscilloscopeAction = iconAction("://images2/示波器1.png", "&Oscilloscope", "Osc");
    communicationAction = iconAction("://images2/通讯设置1.png", "&通讯配置", "Communication");
    fixtureTestAction = iconAction("://images2/工装测试1.png", "&工装测试", "工装测试");
    versionNumberAction = iconAction("://images2/版本号1.png", "&版本号", "版本号");
    productTestAction = iconAction("://images2/版本号1.png", "测试", "测试");
    guideAction = iconAction("://images2/设置向导1.png", "&Guide", "Guide");
    // Made without the helper because it has neither an icon nor a separate icon text; Qt then
    // derives the button label from the text, without the '&'.
    helpAction = new QAction(QStringLiteral("&帮助"), this);
    exitAction = iconAction("://images2/退出1.png", "&Exit", "Exit");

    const QString wizardTip = QStringLiteral(
        "Configure the motor parameters, execute the test current ring and electric angle zero "
        "working mode, and check whether the wiring is correct");
    // One row per action: tool tip, then status tip. An empty status tip means that the tool tip
    // serves for both.
    const struct {
        QAction *action;
        QString toolTip;
        QString statusTip;
    } tips[] = {
        { monitorAction, QStringLiteral("Turn on the monitor"), {} },
        { parameterAction, QStringLiteral("Open parameter table"), {} },
        { alarmAction, QStringLiteral("Turn on alarm configuration"), {} },
        { oscilloscopeAction, QStringLiteral("Turn on the oscilloscope"), {} },
        { communicationAction, QStringLiteral("与驱动器通信"), QStringLiteral("设置通信方式") },
        { guideAction, wizardTip, {} },
        { helpAction, QStringLiteral("帮助"), QStringLiteral("打开帮助") },
        { exitAction, QStringLiteral("Exit the servo monitoring system"), {} },
    };
    for (const auto &tip : tips)
        tip.action->setToolTip(tip.toolTip);
    // For example, monitorAction has an empty third field and shows "Turn on the monitor" in both
    // places, while communicationAction keeps two different texts.
    for (const auto &tip : tips)
        tip.action->setStatusTip(tip.statusTip.isEmpty() ? tip.toolTip : tip.statusTip);

    toolBar = new QToolBar(QStringLiteral("MainMenu"), this);
    // The order here is the order on the bar from left to right. Entries hidden below are listed
    // too, so that each keeps its place if it is made visible later. The same list is used again
    // for the fonts.
    const QList<QAction *> barActions
        = { monitorAction, parameterAction, fixtureTestAction, versionNumberAction, alarmAction,
              oscilloscopeAction, communicationAction, guideAction, helpAction, exitAction };
    toolBar->addActions(barActions);
    addToolBar(toolBar);
    // Set on the main window, not on the bar: a tool bar without a style of its own follows the
    // main window's, so the labels appear below the icons.
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

    // Hiding the action hides its button, and a hidden action cannot be triggered by the user.
    // These three stay connected, so setVisible(true) is all it takes to bring one back.
    helpAction->setVisible(false);
    fixtureTestAction->setVisible(false);
    versionNumberAction->setVisible(false);
    toolBar->raise();
    toolBar->setStyleSheet(QStringLiteral("background-color:rgb(220, 220, 220);"));

    // A right click would let the user hide the tool bar for good.
    setContextMenuPolicy(Qt::NoContextMenu);

    QFont font;
    font.setPointSize(15);
    font.setWeight(75);
    // The font belongs to each action, so the loop covers hidden entries too and one shown later
    // matches its neighbours.
    for (QAction *action : barActions)
        action->setFont(font);
    productTestAction->setFont(font);

    // The numbers in the slot names do not follow the order of the bar: no number is the monitor,
    // 2 the parameter table, 5 the alarms, 3 the oscilloscope, 4 the communication and 6 the exit.
    // Check this list before changing a slot. The checked flag of triggered is dropped, as the
    // slots take no argument.
    connect(monitorAction, &QAction::triggered, this, &MainMainWindow::on_pushButton_clicked);
    connect(parameterAction, &QAction::triggered, this, &MainMainWindow::on_pushButton_2_clicked);
    connect(alarmAction, &QAction::triggered, this, &MainMainWindow::on_pushButton_5_clicked);
    connect(
        oscilloscopeAction, &QAction::triggered, this, &MainMainWindow::on_pushButton_3_clicked);
    connect(
        communicationAction, &QAction::triggered, this, &MainMainWindow::on_pushButton_4_clicked);
    connect(guideAction, &QAction::triggered, this, &MainMainWindow::newWizardActionTrigger);
    connect(helpAction, &QAction::triggered, this, &MainMainWindow::helpActionTrigger);
    connect(exitAction, &QAction::triggered, this, &MainMainWindow::on_pushButton_6_clicked);
    connect(fixtureTestAction, &QAction::triggered, this,
        &MainMainWindow::m_intelligenttoolAction_clicked);
    connect(versionNumberAction, &QAction::triggered, this,
        &MainMainWindow::m_versionNumActionAction_clicked);
    connect(productTestAction, &QAction::triggered, this,
        &MainMainWindow::m_NJ_ProductDialogAction_clicked);

    buildMenus();
}

// Fills the five menus and keeps each action in a member, so that other code can show or hide it,
// as showFamilyMenus does with the EtherCAT entry.
void MainMainWindow::buildMenus()
{
    // menuBar() creates the bar on first use, so it needs no set-up before this.
    QMenuBar *bar = menuBar();
    bar->setStyleSheet(QStringLiteral("color: rgb(0,0,0);"));

    canMenu = bar->addMenu(QStringLiteral("High speed bus Apply(C)"));
    serialMenu = bar->addMenu(QStringLiteral("SerialPort Apply (U)"));
    bar->addSeparator();
    toolsMenu = bar->addMenu(QStringLiteral("Tools(T)"));
    functionMenu = bar->addMenu(QStringLiteral("Function config"));
    bar->addSeparator();
    helpMenu = bar->addMenu(QStringLiteral("Help(H)"));
    canMenu->setStatusTip(QStringLiteral("Application of CAN ---> custom Can、Can402"));
    serialMenu->setStatusTip(QStringLiteral("Serial port application ---> Modbus RS422/485"));

    // Makes one entry, connects it and returns it for its member. The action's parent is the
    // shell, not the menu: QMenu::addAction takes no ownership, so clearing or deleting a menu
    // leaves the member pointers valid. The slot must be a member of the shell without arguments.
    auto entry = [this](QMenu *menu, const QString &text, void (MainMainWindow::*slot)()) {
        auto *action = new QAction(text, this);
        menu->addAction(action);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };

    canBaseParaAction = entry(canMenu, QStringLiteral("Configure can basic parameters"),
        &MainMainWindow::m_canFuction_SetCanParaAction1_Click);
    canMenu->addSeparator();
    canTimeoutAction
        = entry(canMenu, QStringLiteral("Can communication timeout function configuration"),
            &MainMainWindow::m_canFuction_SetTimeOutAction1_Click);
    can402MapAction = entry(canMenu, QStringLiteral("Configure can402 mapping"),
        &MainMainWindow::m_canFuction_SetCan402MapAction1_Click);
    // While the EtherCAT entry below is hidden this separator is the last thing in the menu; QMenu
    // by default does not draw a separator at the end.
    canMenu->addSeparator();
    ecat402MapAction = entry(canMenu, QStringLiteral("Configure ECAT 402 mapping"),
        &MainMainWindow::m_canFuction_SetECAT402MapAction1_Click);

    serialBaseParaAction = entry(serialMenu,
        QStringLiteral("RS422 / 485 communication basic parameter configuration"),
        &MainMainWindow::m_UsartRs485_SetBaseParaAction1_Click);
    serialTimeoutAction = entry(serialMenu,
        QStringLiteral("RS422 / 485 communication timeout function configuration"),
        &MainMainWindow::m_UsartRs485_SetTimeOutAction1_Click);

    dischargeAction = entry(toolsMenu, QStringLiteral("Discharge configuration"),
        &MainMainWindow::m_dischargeConfigAction1_Click);
    voltageDetectAction
        = entry(toolsMenu, QStringLiteral("Configuration of voltage detection points"),
            &MainMainWindow::m_VoltageDetectConfigAction1_Click);

    pulseInputAction = entry(functionMenu, QStringLiteral("Pulse input config"),
        &MainMainWindow::m_Directi_pulse_FuctionConfigAction1_Click);
    analogInputAction = entry(functionMenu, QStringLiteral("Analog input config"),
        &MainMainWindow::m_ain0_1_FuctionConfigAction1_Click);
    pwmInputAction = entry(functionMenu, QStringLiteral("PWM input config"),
        &MainMainWindow::m_pwm_input_FuctionConfigAction1_Click);
    commandSourceAction = entry(functionMenu, QStringLiteral("USB/RS422/485 config"),
        &MainMainWindow::m_usb_422_485_FuctionConfigAction1_Click);
    activeCanopenAction
        = entry(functionMenu, QStringLiteral("Activate CANopen/EtherCAT application configuration"),
            &MainMainWindow::m_ActiveCanopen_FuctionConfigAction1_Click);

    can402ManualAction = entry(helpMenu, QStringLiteral("Can402 manual"),
        &MainMainWindow::m_helpMenu1_Can402_manlAction1_Click);
    helpMenu->addSeparator();
    usbDriverAction = entry(helpMenu, QStringLiteral("USB driver installation"),
        &MainMainWindow::m_USB_Driver_ConfigAction1_Click);
    softwareManualAction = entry(helpMenu, QStringLiteral("Software operation manual"),
        &MainMainWindow::m_helpMenu1_software_manlAction1_Click);
    driveVersionAction = entry(helpMenu, QStringLiteral("Drive version information"),
        &MainMainWindow::m_helpMenu1_versionAction1_Click);
    aboutAction
        = entry(helpMenu, QStringLiteral("about"), &MainMainWindow::m_helpMenu1_aboutAction1_Click);

    // Must stay after the CAN menu is filled, because it uses ecat402MapAction without a check.
    showFamilyMenus();
}

// Sets the EtherCAT mapping entry from the present state and watches nothing, so it has to be
// called again whenever m_familyKnown or the dialog's loadType changes. The entry shows only if
// all three conditions hold: with loadType already EtherCatBusType but the family not yet known,
// it stays hidden. The pointer test comes before loadType is read, so a call before the dialog
// exists is allowed.
void MainMainWindow::showFamilyMenus()
{
    // Before the family is known the entry waits hidden.
    ecat402MapAction->setVisible(m_familyKnown && initLoadParaDialog
                                 && initLoadParaDialog->loadType == EtherCatBusType);
}

// ---- Tool-bar entries -------------------------------------------------------

void MainMainWindow::on_pushButton_clicked()
{
    // The first argument 1 shows the window; PoPInforForm::closeEvent passes 0 to hide one.
    showSubWindow(1, mainWindow1);
}

void MainMainWindow::on_pushButton_2_clicked()
{
    // paraTableWindow, a member of mainWindow1, is the hub that holds most of the windows and
    // dialogs opened below. Both must exist before the user can trigger an entry, since the
    // handlers follow these pointers directly.
    showSubWindow(1, mainWindow1->paraTableWindow);
}

void MainMainWindow::on_pushButton_3_clicked()
{
    showSubWindow(1, oscWindow);
}

// Acts on the hub's linkChoice: 0 asks for the link again, 1 opens the serial settings, and with
// any other value the click does nothing.
void MainMainWindow::on_pushButton_4_clicked()
{
    MainWindow *hub = mainWindow1->paraTableWindow;
    // Over USB there are no serial settings to make, but the user may go
    // back to the serial line.
    if (hub->linkChoice == 0) {
        // The return below keeps the two cases apart: if the new choice sets linkChoice to 1,
        // going on would open the serial settings straight after it.
        chooseLinkAgain();
        return;
    }
    if (hub->linkChoice != 1)
        return;
    // Placed a third of the way into the shell, before the dialog runs. With the shell at x 100
    // and 900 wide, the dialog goes to x 400.
    hub->serialSettingsDialog->move(x() + width() / 3, y() + height() / 3);
    // The dialog applies its own settings; its result says nothing more.
    dialogs::exec(hub->serialSettingsDialog);
}

void MainMainWindow::on_pushButton_6_clicked()
{
    // The same dialog object serves every exit request, so the answer to an earlier one must be
    // cleared before it is shown again. show() does not wait, so the user's answer is not known
    // when this handler returns.
    exitDialog->exitConfirmed = false;
    exitDialog->show();
}

void MainMainWindow::newWizardActionTrigger()
{
    showSubWindow(1, mainWindow1->paraTableWindow->wizardWindow);
}

void MainMainWindow::helpActionTrigger()
{
    showSubWindow(1, helpWindow);
}

void MainMainWindow::m_intelligenttoolAction_clicked()
{
    showSubWindow(1, mainWindow1->paraTableWindow->fixtureTestWindow);
}

void MainMainWindow::m_versionNumActionAction_clicked()
{
    showSubWindow(1, mainWindow1->paraTableWindow->versionWriteWindow);
}

void MainMainWindow::m_NJ_ProductDialogAction_clicked()
{
    // Dialogs opened with show() do not go through showSubWindow and do not block the shell.
    // Choosing the entry again while the dialog is open makes no second one, as the hub keeps a
    // single object.
    mainWindow1->paraTableWindow->productTestDialog->show();
}

// ---- "High speed bus Apply(C)" and "SerialPort Apply (U)" --------------------

void MainMainWindow::m_canFuction_SetCanParaAction1_Click()
{
    // The number picks the subject of the shared dialog: 1 for the basic CAN parameters, 2 for the
    // time-outs, 3 for the Can402 mapping. It must match the menu entry that leads here.
    mainWindow1->paraTableWindow->openLinkSetupDialog(1);
}

void MainMainWindow::m_canFuction_SetTimeOutAction1_Click()
{
    mainWindow1->paraTableWindow->openLinkSetupDialog(2);
}

void MainMainWindow::m_canFuction_SetCan402MapAction1_Click()
{
    mainWindow1->paraTableWindow->openLinkSetupDialog(3);
}

void MainMainWindow::m_canFuction_SetECAT402MapAction1_Click()
{
    ECAT_PAO_MAPMainWindow *window = mainWindow1->paraTableWindow->ecatMappingWindow;
    // Loaded on every click and before the window is shown, so that the window does not first
    // appear with the mapping of an earlier visit.
    window->loadEcatMapping();
    showSubWindow(1, window);
}

void MainMainWindow::m_UsartRs485_SetBaseParaAction1_Click()
{
    mainWindow1->paraTableWindow->openRs485Dialog();
}

void MainMainWindow::m_UsartRs485_SetTimeOutAction1_Click()
{
    // The serial time-outs live in the same dialog as the CAN ones.
    mainWindow1->paraTableWindow->openLinkSetupDialog(2);
}

// ---- "Tools(T)" and "Function config" ---------------------------------------

void MainMainWindow::m_dischargeConfigAction1_Click()
{
    // The argument tells the form whether the monitor window is on show: 1 if it is visible, 2 if
    // not. It is read at the click, so the same entry can give either value.
    mainWindow1->paraTableWindow->dischargeForm->controlDischargeView(
        mainWindow1->isVisible() ? 1 : 2);
}

void MainMainWindow::m_VoltageDetectConfigAction1_Click()
{
    VoltageDetectConfigDialog *dialog = mainWindow1->paraTableWindow->voltageDetectDialog;
    // Comes before show() so that the dialog is filled when it appears, and runs again on each
    // click because the dialog object is reused.
    dialog->loadVoltageDetectSettings(0);
    dialog->show();
}

void MainMainWindow::m_Directi_pulse_FuctionConfigAction1_Click()
{
    mainWindow1->paraTableWindow->directPulseDialog->show();
}

void MainMainWindow::m_ain0_1_FuctionConfigAction1_Click()
{
    mainWindow1->paraTableWindow->analogInputDialog->show();
}

void MainMainWindow::m_pwm_input_FuctionConfigAction1_Click()
{
    mainWindow1->paraTableWindow->pwmInputDialog->show();
}

void MainMainWindow::m_usb_422_485_FuctionConfigAction1_Click()
{
    mainWindow1->paraTableWindow->commandSourceDialog->show();
}

void MainMainWindow::m_ActiveCanopen_FuctionConfigAction1_Click()
{
    mainWindow1->paraTableWindow->activeCanopenDialog->show();
}

// ---- "Help(H)" --------------------------------------------------------------

void MainMainWindow::m_USB_Driver_ConfigAction1_Click()
{
    // Shown whatever its "Don't prompt again" setting says.
    mainWindow1->paraTableWindow->firstUseTipDialog->show();
}

void MainMainWindow::m_helpMenu1_versionAction1_Click()
{
    mainWindow1->paraTableWindow->versionInfoDialog->show();
}

void MainMainWindow::m_helpMenu1_aboutAction1_Click()
{
    dialogs::information(nullptr, QStringLiteral("提示"), aboutText);
}

// The help page that also opens these is reached only through a hidden
// entry, so the menu opens the two manuals itself.
void MainMainWindow::m_helpMenu1_Can402_manlAction1_Click()
{
    // Both manual paths come from static functions of HelpMainWindow, so they are defined in one
    // place and the help window need not be opened. Change a manual's location there, not here.
    documents::open(this, HelpMainWindow::canopenManualPath());
}

void MainMainWindow::m_helpMenu1_software_manlAction1_Click()
{
    documents::open(this, HelpMainWindow::softwareManualPath());
}
