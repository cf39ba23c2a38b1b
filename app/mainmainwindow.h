#pragma once

#include <QMainWindow>
#include <QRect>

class AlarmMainWindow;
class QAction;
class ExitDialog;
class HelpMainWindow;
class InitLoadParaDialog;
class MainWindow1;
class OSC_FFTWMainWindow;
class OSC_MAIN;
class PoPInforForm;
class QAction;
class QMenu;
class QToolBar;
class QMdiArea;
class QMdiSubWindow;
class QStatusBar;
class QTimer;
class TongxinMainWindow;

// Positions of the tool windows in the MDI area, fixed by the order in which
// they are added.
enum MdiWindowIndex {
    MonitorIndex = 0,
    ParameterTableIndex = 1,
    AlarmIndex = 2,
    OscilloscopeIndex = 3,
    LinkWindowIndex = 4,
    HelpIndex = 5,
    DiDoConfigIndex = 6,
    ReadOnlyTableIndex = 7,
    WizardIndex = 8,
    LinkChoiceFormIndex = 9,
    SpectrumIndex = 10,
    NoticeIndex = 11,
    CanopenMappingIndex = 12,
    DischargeIndex = 13,
    FixtureTestIndex = 14,
    VersionWriteIndex = 15,
    EcatMappingIndex = 16,
    MdiWindowCount = 17,
};

// The shell: the frame that holds every tool window as a sub-window of one
// MDI area for the whole run, with the status bar. Start-up runs in fixed
// steps: hidden until the 200 ms start-up tick, then the drive-family
// question, then every tool window is built once and the frame is shown.
class MainMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainMainWindow(QWidget *parent = nullptr, const QString &defaultTableFile = QString());
    ~MainMainWindow() override;

    // ---- Start-up -----------------------------------------------------------
    void createToolWindows();
    void createFftWindow();
    void createLinkChoiceTimer();

    // ---- Tool-window registry -----------------------------------------------
    void buildMdiArea();
    void registerWindows();
    // Mode 0 hides the widget's sub-window, mode 1 places (when hidden),
    // shows, restores and raises it; other modes and widgets that no
    // sub-window holds are left alone.
    void showSubWindow(int mode, QWidget *widget);
    // The sub-window holding widget, or widget itself when none does.
    QWidget *findSubWindow(QWidget *widget) const;
    // The index operations ignore an index outside 0..16.
    QMdiSubWindow *subWindow(int index) const;
    QRect subWindowGeometry(int index) const;
    void moveSubWindow(int x, int y, int index);
    void setSubWindowIcon(const QString &path, int index);
    void moveNoticeWindow(int x, int y);
    // Oscilloscope channels 1-6.
    void scopeDrawChannel(int channel);
    bool scopeChannelSelected(int channel);
    void scopeReplot();

    // ---- Notices --------------------------------------------------------------
    // Mode 1 shows the pop-up notice, mode 0 hides it; kind 0 error, 1
    // warning, 2 information chooses the icon.
    void showNoticeForm(int mode, int kind, const QString &title, const QString &text);

    // ---- Screenshot -------------------------------------------------------------
    // Saves a PNG of the active window under a name the user chooses.
    void saveScreenshot();

    QMdiArea *mdiArea = nullptr;
    QString aboutText;
    QString defaultTableFile;
    MainWindow1 *mainWindow1 = nullptr;
    AlarmMainWindow *alarmWindow = nullptr;
    HelpMainWindow *helpWindow = nullptr;
    OSC_MAIN *oscWindow = nullptr;
    QTimer *linkChoiceTimer = nullptr;
    QTimer *startupTimer = nullptr;
    OSC_FFTWMainWindow *fftWindow = nullptr;
    InitLoadParaDialog *initLoadParaDialog = nullptr;
    TongxinMainWindow *tongxinWindow = nullptr;
    QStatusBar *shellStatusBar = nullptr;
    PoPInforForm *popInforForm = nullptr;
    ExitDialog *exitDialog = nullptr;

    // ---- Tool bar and menus (app/mainmainwindow_menus.cpp) ----------------
    // Built once by createToolWindows; every entry opens a window that
    // another subsystem owns, and the windows make their own link checks.
    void buildToolBar();
    void buildMenus();
    QToolBar *toolBar = nullptr;
    QMenu *canMenu = nullptr; // "High speed bus Apply(C)"
    QAction *canBaseParaAction = nullptr;
    QAction *canTimeoutAction = nullptr;
    QAction *can402MapAction = nullptr;
    QAction *ecat402MapAction = nullptr; // shown only for the EtherCAT family
    QMenu *toolsMenu = nullptr; // "Tools(T)"
    QAction *dischargeAction = nullptr;
    QAction *voltageDetectAction = nullptr;
    QMenu *serialMenu = nullptr; // "SerialPort Apply (U)"
    QAction *serialTimeoutAction = nullptr;
    QAction *serialBaseParaAction = nullptr;
    QMenu *helpMenu = nullptr; // "Help(H)"
    QAction *aboutAction = nullptr;
    QAction *can402ManualAction = nullptr;
    QAction *softwareManualAction = nullptr;
    QAction *driveVersionAction = nullptr;
    QAction *usbDriverAction = nullptr;
    QMenu *functionMenu = nullptr; // "Function config"
    QAction *pulseInputAction = nullptr;
    QAction *analogInputAction = nullptr;
    QAction *pwmInputAction = nullptr;
    QAction *commandSourceAction = nullptr;
    QAction *activeCanopenAction = nullptr;
    QAction *monitorAction = nullptr;
    QAction *parameterAction = nullptr;
    QAction *alarmAction = nullptr;
    QAction *oscilloscopeAction = nullptr;
    QAction *communicationAction = nullptr; // hidden once USB is chosen
    QAction *guideAction = nullptr;
    QAction *helpAction = nullptr; // hidden
    QAction *exitAction = nullptr;
    QAction *fixtureTestAction = nullptr; // hidden
    QAction *versionNumberAction = nullptr; // hidden
    QAction *productTestAction = nullptr; // on no bar or menu

public slots:
    void set_timer1();
    // Opens the link the hub's linkChoice names (0 USB, 1 serial).
    void openChosenLink(bool serialOpenTried);
    // "Communication" over USB: the link choice again; serial leaves USB.
    void chooseLinkAgain();
    void set_timer2();
    // "Alarm": shows the alarm window filled from the table's alarm words and
    // asks it for a fresh read of the alarm masks.
    void on_pushButton_5_clicked();

    // Tool-bar and menu entries.
    void on_pushButton_clicked(); // Monitor
    void on_pushButton_2_clicked(); // Parameter
    void on_pushButton_3_clicked(); // Oscilloscope
    void on_pushButton_4_clicked(); // Communication: the serial settings
    void on_pushButton_6_clicked(); // Exit
    void newWizardActionTrigger();
    void helpActionTrigger();
    void m_intelligenttoolAction_clicked();
    void m_versionNumActionAction_clicked();
    void m_NJ_ProductDialogAction_clicked();
    void m_canFuction_SetCanParaAction1_Click();
    void m_canFuction_SetTimeOutAction1_Click();
    void m_canFuction_SetCan402MapAction1_Click();
    void m_canFuction_SetECAT402MapAction1_Click();
    void m_UsartRs485_SetBaseParaAction1_Click();
    void m_UsartRs485_SetTimeOutAction1_Click();
    void m_dischargeConfigAction1_Click();
    void m_VoltageDetectConfigAction1_Click();
    void m_Directi_pulse_FuctionConfigAction1_Click();
    void m_ain0_1_FuctionConfigAction1_Click();
    void m_pwm_input_FuctionConfigAction1_Click();
    void m_usb_422_485_FuctionConfigAction1_Click();
    void m_ActiveCanopen_FuctionConfigAction1_Click();
    void m_USB_Driver_ConfigAction1_Click();
    void m_helpMenu1_versionAction1_Click();
    void m_helpMenu1_aboutAction1_Click();
    void m_helpMenu1_Can402_manlAction1_Click();
    void m_helpMenu1_software_manlAction1_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    // The first show stretches the monitor over the area the window manager
    // finally gave the shell.
    void showEvent(QShowEvent *event) override;

private:
    QWidget *toolWindow(int index) const;
    // Keeps a sub-window that is being shown inside the visible MDI area; the
    // monitor is also stretched to fill it.
    void fitSubWindow(QMdiSubWindow *sub);
    bool m_monitorFitted = false;
    void routeNoticesHere();
    void closeAllWindows();
};
