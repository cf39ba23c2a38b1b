#pragma once

#include "hub/hubowner.h"
#include "hub/lazywindow.h"
#include "jobs/scopesamples.h"

#include "monitor/panellayout.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QMap>
#include <QPointF>
#include <QRect>
#include <QPair>
#include <QVector>

#include <optional>

class MainMainWindow;
class MainWindow;
class SteppedBuild;
class WriteSequence;
class InitReadTableWindow;
class ReadOnlyParaTableMainWindow;
class operationModeDialog;
class DixDoxConfigDialog;
class InformationDialog;
class Form;
class QMeter;
class KnobBox;
class WheelBox;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;
class QToolBar;

namespace Ui
{
class MainWindow1;
}

// The monitor window: MDI sub-window 0 of the shell and the only tool window
// visible at start. It owns the parameter-table hub (MainWindow), the windows
// that belong to the monitor and the scope sample buffers; other windows
// reach the shell through it. Lamps, gauges, set-points and the forwarding
// methods are built in their own classes; members of those that already have
// callers record their calls until then.
class MainWindow1 : public QMainWindow, public HubOwner
{
    Q_OBJECT
public:
    // parent is the shell. Without a shell (tests of the hub alone) the
    // start-up load type is taken from loadTypeWithoutShell. With `steps`
    // the construction is finished by the steps it adds there, a turn of the
    // event loop each; the window is whole once they have run.
    MainWindow1(QWidget *parent, const QString &tableFileName, int loadTypeWithoutShell = 0,
        SteppedBuild *steps = nullptr);
    ~MainWindow1() override;

    // Sizes the panels from the window's current size.
    void layoutPanels();
    // The set-point fields from the family's table: by the constructor when
    // the hub has its table then, else by the shell once it has.
    void loadSetValuesFromTable();
    // Empties the twelve point buffers; the point counter becomes 1.
    void initScopePoints();
    // The drive family chosen at start-up (LoadType); 2 selects the EtherCAT
    // workbooks.
    int startupLoadType() const override;

    // Set-points, gauge maxima and the DI enable mark from the table after
    // every table read.
    void updateGaugeScales();
    // ---- Scope and curve-test hub (monitor/mainwindow1_scope.cpp) ----------
    // The oscilloscope's curve-test panel, read button and progress bar are
    // reached only through these; without a shell they do nothing.
    // Kind 1 checks the record box, kind 2 clears it, with the DI/DO
    // dialog's styles for a set and a clear command box.
    void setScopeRecordBox(int kind);
    // 1: the read button says "Read" again.
    void setScopeReadButton(int which);
    // 2: the progress bar and its companion are hidden.
    void updateScopeProgress(int which);
    void resetScopePoints();
    // Kind 1 curve type word, 2 sampling time, 3 peak, 5-8 signal of scope
    // channels 1-4, 9 and 10 the Vout4 / Vout5 addresses.
    void showWaveformShape(int kind, const QString &text);
    // The whole curve-test panel from the parameter table.
    void showTestWaveform();
    // The oscilloscope has just been built: it gets what the calls above
    // would have shown on it.
    void scopeWindowBuilt();

    // Reached by the tool-bar actions "&EEPROM" and "&DI/DO". Not declared as
    // slots: the form has no "pushButton" or "pushButton_36" that the
    // by-name connection could find, and it would warn about them.
    void on_pushButton_clicked();
    // The DI/DO dialog loaded from the table (monitor/mainwindow1_dialogs.cpp);
    // also called by that dialog's refresh button.
    void on_pushButton_36_clicked();

    // ---- Forwarding to the shell and the tool windows ----------------------
    // (monitor/mainwindow1_forwarding.cpp) One step each, through
    // mainMainWindow; none checks the link. Without a shell they do nothing
    // and the queries give empty results.
    void moveToolWindow(int index, int x, int y);
    QRect toolWindowGeometry(int index) const override;
    QRect shellGeometry() const;
    // Mode 0 hides the widget's sub-window, 1 places, shows and raises it.
    void showToolWindow(int mode, QWidget *widget);
    void closeTongxinWindow();
    void setTongxinState();
    void plotScopeChannel(int channel);
    bool isScopeChannelSelected(int channel) const override;
    void requestScopeReplot();
    void requestScreenshot();
    void setModeText(const QString &text);
    int locateSubWindow(QWidget *widget) const;
    // The station text is not part of the title; flag 1 adds the RS485
    // address conflict.
    void updateShellTitle(const QString &stationText, int flag);

    // ---- The hub's asks and tells (monitor/mainwindow1_hub.cpp) -------------
    bool showSetValue(int which, qint64 value, double formValue) override;
    ScopeSamples *scopeSampleBuffers() override { return &scopeSamples; }
    bool scopeSamplingPaused() const override { return scopePaused; }
    // The monitor's drive commands the other windows ask the hub for: 0
    // "CloseEnable", 1 "OpenEnable", 2-7 the operation-mode dialog's
    // requests.
    void runMonitorCommand(int kind);

    QAction *eepromAction = nullptr;
    QAction *diDoAction = nullptr;
    QAction *testAction = nullptr; // never visible
    QToolBar *toolBar = nullptr;
    QString monitorTitleText;
    QString linkLostText;
    QString linkOkText;
    QMap<int, QPushButton *> faultWord1Lamps;
    QMap<int, QPushButton *> faultWord2Lamps;
    QMap<int, QLabel *> faultWord1Labels;
    QMap<int, QLabel *> faultWord2Labels;
    QMap<int, QPushButton *> statusWordLamps;
    QMap<int, QPushButton *> stateWord2Lamps;
    QMap<int, QLabel *> statusWordLabels;
    QMap<int, QLabel *> stateWord2Labels;
    // Sample numbers and scaled samples of scope channels 1-6 (y newest
    // first as the readers see them).
    ScopeSamples scopeSamples;
    bool scopePaused = false;
    QVector<QPointF> scopePoints[12];
    int scopePointCount = 0;
    QMap<int, QWidget *> windowMap; // tool windows by MDI index 0-7
    int tableReadRequest = 2; // 2: read the whole parameter table
    InitReadTableWindow *initReadTableWindow = nullptr;
    QMap<QString, QString> scopeChannelNames;
    MainMainWindow *mainMainWindow = nullptr;
    QTimer *monitorTimer = nullptr;
    QTimer *successTimer = nullptr;
    QTimer *secondTimer = nullptr;
    Form *forms[4] = {};
    QMeter *meters[4] = {}; // 0 voltage, 1 current, 2 speed, 3 position
    KnobBox *electricAngleKnob = nullptr;
    KnobBox *mechanicalAngleKnob = nullptr;
    WheelBox *cpuTemperatureWheel = nullptr;
    WheelBox *driveTemperatureWheel = nullptr;
    QLabel *setValueLabels[3] = {}; // current, speed, position
    QLineEdit *setValueEdits[3] = {};
    QLabel *successLabels[3] = {};
    QCheckBox *checkBox3 = nullptr;
    QSpinBox *setValueBoxes[3] = {};
    QLabel *speedSetLabel = nullptr;
    QLabel *electricAngleLabel = nullptr;
    QLabel *mechanicalAngleLabel = nullptr;
    QMap<int, QLabel *> angleLabels;
    QLabel *modeLabel = nullptr;
    ::operationModeDialog *operationModeDialog = nullptr;
    LazyWindow<DixDoxConfigDialog> dixDoxConfigDialog;
    InformationDialog *infoDialog = nullptr;
    LazyWindow<ReadOnlyParaTableMainWindow> readOnlyTableWindow;
    MainWindow *paraTableWindow = nullptr;
    Ui::MainWindow1 *ui = nullptr;

signals:
    void emitSignal2(int mode, int direction, int flag);
    void emitSignal_to_dixDoxConfig(const QString &functions, const QString &commands);

public slots:
    // Link state (LinkFlag 2 normal, 3 lost) and the polled words and
    // results of the hub's jobs (ReplyKind); see mainwindow1_signals.cpp.
    void recSignal(int flag);
    void recSignals(const QString &text, int kind);
    // Flag 2 (an operation-mode request was queued) starts the request job.
    void recSignal2(int flag);
    // Kind 1 DI or 2 DO queues one entry for the hub's DI/DO job: the
    // values (four hex digits per channel) and the channel flags; other
    // kinds do nothing.
    void recSignal_DI_DO(int kind, const QString &addresses, const QString &values);
    void m_exitApplicationClicked();
    void m_openMainClicked();
    void m_openTongxinMainWindowClicked();
    void m_openOsc_mainClicked();
    void m_openAlarmMainWindowClicked();
    // "Op Mode": the operation-mode dialog loaded from 100A.
    void on_pushButton_37_clicked();
    void m_TestAction_clicked();

    void set_time1();
    void set_time2();
    void set_time4();

public:
    // ---- Live values: lamps, link title and drive state displays ------------
    // The monitor's sub-window icon is set only when the link state changes;
    // the title is written on every call. state 1 connected, 0 lost.
    void setLinkStateTitle(const QString &suffix, const QString &unused, int state);
    // kind 0 Real State 2 (1326), 1 Real Fault 2 (1325); word as hex digits.
    void showStatusWord(int kind, const QString &word, const QString &unused);
    void refreshDiDoStates();
    void refreshDiDoCommandState();
    // The DI/DO dialog's "Activate Di enable" mark.
    void showDiEnable(bool active);
    void showControlSource(int unused, const QString &text);
    // count in tenths of a second.
    void showEnabledTime(unsigned count);
    void showModePanels(int mode);
    void showElectricAngle(double degrees);
    void showMechanicalAngle(double degrees);
    void showDischargeState(const QString &unused, int state);
    // 1 when the operating mode's direction bit is set: the mechanical angle
    // is then drawn mirrored.
    int readTorqueDirection();
    bool linkOkIconShown = false;
    bool linkLostIconShown = false;

    // ---- Set-points and drive commands (monitor/setpoints.cpp) --------------
public:
    // Queues set-point `index` (1 current, 2 speed, 3 position) after the
    // link check; its "Success" mark shows once the drive took it.
    void writeSetValue(QString text, int index);
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Filters, validators and connections of the set-point fields and boxes
    // that exist now; call again when they are replaced.
    void connectSetPointFields();

public slots:
    void lineEdit1ReturnPressed();
    void lineEdit2ReturnPressed();
    void lineEdit3ReturnPressed();
    void lineEditValueChange1(const QString &text);
    void lineEditValueChange2(const QString &text);
    void lineEditValueChange3(const QString &text);
    void m_checkBox3Handle();
    void on_pushButton_3_clicked(); // "OpenEnable"
    void on_pushButton_4_clicked(); // "CloseEnable"
    void on_pushButton_35_clicked(); // "FaultReset"

private slots:
    void setPointRequestFinished(int id, int code, bool acknowledged);

private:
    QMap<int, int> m_setPointRequests; // request id -> set-point row 0..2
    // Current, speed and position set by the user in this run (queued and
    // not refused): OpenEnable leaves those as they are.
    bool m_givenSetPoints[3] = { false, false, false };
    // OpenEnable's zero set-points and its enable, in that order.
    WriteSequence *m_enableSequence = nullptr;
    // The position feedback the poll read last (pulses), and when.
    std::optional<qint32> m_polledPosition;
    QElapsedTimer m_polledPositionAt;
    // ---- end of set-points and drive commands ------------------------------

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void finishPanels();
    void finishBuilding();
    void initStatusLamps();
    void buildDashboard();
    // What each panel needs to be read whole, and the window's size with
    // every panel at that floor (its natural size).
    void measurePanelFloors();
    void applyPanelSizes(const PanelSizes &sizes);
    PanelSizes m_panelFloors {};
    QSize m_naturalSize;
    void buildMonitorToolBar();
    void connectMonitorSignals();
    // What the hub and its jobs tell this window.
    void connectHub();
    // What the hub's poll and decoder tell this window (mainwindow1_feed.cpp).
    void connectMonitorFeed();
    // The monitor's part of a table read: its progress window, the mode
    // label and gauge scales after it, the automatic read request.
    void connectTableRead();
    // The monitor's signals that load the operation-mode and DI/DO dialogs.
    void connectDialogLoaders();

    int m_loadTypeWithoutShell = 0;
    // What the scope panel's doors were asked to show before the scope was
    // built (kind and text, in order), and the record box's last kind.
    void keepScopePanelCall(int kind, const QString &text);
    QVector<QPair<int, QString>> m_scopePanelCalls;
    int m_scopeRecordKind = 0;
    // What the DI/DO dialog was to show before it was built: a refresh from
    // the table, and the DI enable mark.
    void diDoDialogBuilt(DixDoxConfigDialog *dialog);
    bool m_diDoRefreshDue = false;
    std::optional<bool> m_diEnableShown;
    bool m_ownsHub = false;
};
