#pragma once

// The hub's own parts beside those of its jobs (jobs/jobparts.h): the windows
// it serves, its CAN state, its queues and jobs, the table window's tool bar.
// MainWindow derives from each, so every window keeps reaching a field by its
// own name (hub.wizardWindow, hub.writeQueue, ...).

#include "jobs/jobparts.h"
#include "link/canadapter.h"
#include "link/cansettings.h"

class WizardMainWindow;
class Wizard_CAN_Dialog;
class Wizard_can2Dialog;
class ComOutTestDialog;
class RS485BaseParaDialog;
class InitPataConfigMotorDialog;
class InitParaDialog;
class loginDialog;
class settingDialog;
class EditDelegate;
class SpinDelegate;
class CanopenMappingMainWindow;
class ECAT_PAO_MAPMainWindow;
class ActiveCanopenDialog;
class DischargeForm;
class IntelligenttoolMainWindow;
class VersionNumberWriteMainWindow;
class Test1Dialog;
class NJ_ProductDialog;
class ain0_1configDialog;
class Directi_pulseDialog;
class PwmInputDialog;
class SetUSB_RS422_485Dialog;
class VoltageDetectConfigDialog;
class DownloadTipsDialog;
class VersionInforDialog;
class InformationDialog;
class FirstUseTip1Dialog;
class ComConfigForm;
class ComConfigDialog;
class CANConfigDialog;
class CanThread;
class JobQueue;
class SingleWriteQueue;
class DiDoQueue;
class PollJob;
class SingleWriteJob;
class RequestJob;
class DiDoJob;
class AlarmMaskJob;
class CommandJob;
class ReadBackJob;
class ScopeSampling;
class TableReadJob;
class DownloadJob;
class MonitorFeed;
class QAction;
class QToolBar;

// The windows and dialogs the hub creates (children of the hub window).
struct HubDialogs {
    WizardMainWindow *wizardWindow = nullptr;

    InitParaDialog *initModelDialog = nullptr;
    loginDialog *signInDialog = nullptr;
    settingDialog *serialSettingsDialog = nullptr;
    EditDelegate *hexEditDelegate = nullptr;
    SpinDelegate *spinDelegate = nullptr;
    CanopenMappingMainWindow *canopenMappingWindow = nullptr;
    DischargeForm *dischargeForm = nullptr;
    IntelligenttoolMainWindow *fixtureTestWindow = nullptr;
    VersionNumberWriteMainWindow *versionWriteWindow = nullptr;
    ECAT_PAO_MAPMainWindow *ecatMappingWindow = nullptr;
    ain0_1configDialog *analogInputDialog = nullptr;
    Directi_pulseDialog *directPulseDialog = nullptr;
    PwmInputDialog *pwmInputDialog = nullptr;
    SetUSB_RS422_485Dialog *commandSourceDialog = nullptr;
    ActiveCanopenDialog *activeCanopenDialog = nullptr;
    VoltageDetectConfigDialog *voltageDetectDialog = nullptr;
    DownloadTipsDialog *downloadTipsDialog = nullptr;
    Test1Dialog *test1Dialog = nullptr;
    NJ_ProductDialog *productTestDialog = nullptr;
    VersionInforDialog *versionInfoDialog = nullptr;
    InformationDialog *informationDialog = nullptr;
    ComConfigForm *linkChoiceForm = nullptr;
    ComConfigDialog *linkChoiceDialog = nullptr;
    Wizard_CAN_Dialog *canParaDialog = nullptr;
    CANConfigDialog *canSettingsDialog = nullptr;
    CanThread *canThread = nullptr;
    Wizard_can2Dialog *canFunctionDialog = nullptr;
    ComOutTestDialog *comTimeoutDialog = nullptr;
    InitPataConfigMotorDialog *initSetDialog = nullptr;
    FirstUseTip1Dialog *firstUseTipDialog = nullptr;
    RS485BaseParaDialog *rs485ParaDialog = nullptr;
};

// The CAN adapter's settings (stored only; there is no CAN link).
struct HubCanState {
    qint32 canOpen = 0;
    CanSettings canSettings;
    CanAdapter *canAdapter = noCanAdapter(); // tests put a recording adapter here
};

// The hub's queues and the drive jobs that serve them (jobs/*job*.h,
// scopesampling.h); the set_time slots forward to the jobs.
struct HubJobs {
    SingleWriteQueue *writeQueue = nullptr;
    JobQueue *requestQueue = nullptr;
    JobQueue *commandQueue = nullptr;
    DiDoQueue *diDoQueue = nullptr;
    PollJob *pollJob = nullptr;
    SingleWriteJob *singleWriteJob = nullptr;
    RequestJob *requestJob = nullptr;
    DiDoJob *diDoJob = nullptr;
    AlarmMaskJob *alarmMaskJob = nullptr;
    CommandJob *commandJob = nullptr;
    // Reads back parameters whose write got no answer.
    ReadBackJob *readBackJob = nullptr;
    // The oscilloscope's set-up and sampling (set_time10, set_time12,
    // receive_to_read_return_data).
    ScopeSampling *scopeSampling = nullptr;
    TableReadJob *tableReadJob = nullptr;
    DownloadJob *downloadJob = nullptr;
    // What the hub tells the monitor window; the window connects to it.
    MonitorFeed *monitorFeed = nullptr;
};

// The table window's tool bar "MainMenu", its actions and the sign-in state.
struct HubTableActions {
    QToolBar *paraToolBar = nullptr;
    QAction *saveAction = nullptr;
    QAction *noteAction = nullptr;
    QAction *readAction = nullptr;
    QAction *downloadAction = nullptr;
    QAction *eepromAction = nullptr;
    QAction *signInAction = nullptr;
    QAction *initializeAction = nullptr;
    // Ctrl+M: a picture of the active window (no bar or menu carries it).
    QAction *framesAction = nullptr;
    bool signedIn = false;
    int editorFillCount = 0;
    // Row whose note the notes box shows; -1 until a row is clicked.
    int noteRow = -1;
};
