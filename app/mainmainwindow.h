#pragma once

#include <QMainWindow>
#include <QRect>

class AlarmMainWindow;
class ExitDialog;
class HelpMainWindow;
class InitLoadParaDialog;
class MainWindow1;
class OSC_FFTWMainWindow;
class OSC_MAIN;
class PoPInforForm;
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

public slots:
    void set_timer1();
    void set_timer2();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *toolWindow(int index) const;
    void routeNoticesHere();
    void closeAllWindows();
};
