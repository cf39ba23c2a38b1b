#pragma once

#include "hub/lazywindow.h"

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
// question, then the frame is shown with the monitor. The tool windows get
// their frames in the area at once, in their fixed order; a window is built
// the first time it is asked for (opened, or reached by another window) and
// then lives for the rest of the run.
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
    // The index operations ignore an index outside 0..16. subWindow builds
    // the window in the frame if it has not been built yet.
    QMdiSubWindow *subWindow(int index) const;
    // The window at `index`, built now if it has not been; nullptr before
    // the tool windows are set up or for an index outside 0..16.
    QWidget *toolWindow(int index) const;
    // Puts a window that has just been built into its frame (index 0..16).
    void adoptToolWindow(int index, QWidget *window);
    // Builds every tool window that has not been built yet.
    void buildAllToolWindows();
    // Builds every window of the program that has not been built yet: the
    // tool windows and the dialogs the hub serves.
    void buildEveryWindow();
    // True until the windows that stand from the start have been built: the
    // family-free part while the shell waits for the start-up tick, the rest
    // a turn of the event loop each after the frame was shown.
    bool startupBuildRunning() const;
    // The start-up question has been answered (or closed).
    bool familyKnown() const { return m_familyKnown; }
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
    LazyWindow<AlarmMainWindow> alarmWindow;
    LazyWindow<HelpMainWindow> helpWindow;
    LazyWindow<OSC_MAIN> oscWindow;
    QTimer *linkChoiceTimer = nullptr;
    QTimer *startupTimer = nullptr;
    LazyWindow<OSC_FFTWMainWindow> fftWindow;
    InitLoadParaDialog *initLoadParaDialog = nullptr;
    LazyWindow<TongxinMainWindow> tongxinWindow;
    QStatusBar *shellStatusBar = nullptr;
    LazyWindow<PoPInforForm> popInforForm;
    LazyWindow<ExitDialog> exitDialog;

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
    // The first paint of the frame starts the building that waits for it.
    bool event(QEvent *event) override;

private:
    // The window at `index` if it has been built.
    QWidget *builtToolWindow(int index) const;
    // The window at `index`, built now when `build` says so.
    QWidget *toolWindowAt(int index, bool build) const;
    void setUpToolWindowFactories();
    // The sizes, frame and place of sub-window `index`, once its window is in.
    void applySubWindowLayout(int index);
    QMdiSubWindow *m_frames[MdiWindowCount] = {};
    // What is built before the start-up tick, and the windows built after
    // the frame is shown.
    class SteppedBuild *m_prebuild = nullptr;
    class SteppedBuild *m_startupSteps = nullptr;
    bool m_familyKnown = false;
    bool m_familyAsked = false;
    // The start-up question's dialog, built hidden (before the tick asks it,
    // when the shell has had the time).
    void prepareFamilyDialog();
    // The next rows of the first family's table, read ahead a step a turn.
    void readTableAheadStep();
    // The frame: the area with its frames, the bars, the title and the
    // place on the screen.
    void buildFrame();
    // The entries that only the chosen family has.
    void showFamilyMenus();
    // Keeps a sub-window that is being shown inside the visible MDI area; the
    // monitor is also stretched to fill it.
    void fitSubWindow(QMdiSubWindow *sub);
    bool m_monitorFitted = false;
    void routeNoticesHere();
    void closeAllWindows();
};
