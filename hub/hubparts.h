#pragma once

// The hub's own parts beside those of its jobs (jobs/jobparts.h): the windows
// it serves, its CAN state, its queues and jobs, the table window's tool bar.
// MainWindow derives from each, so every window keeps reaching a field by its
// own name (hub.wizardWindow, hub.writeQueue, ...).

#include "hub/lazywindow.h"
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

// The windows and dialogs the hub serves (children of the hub window). Each
// is built the first time it is asked for (see LazyWindow); the delegates and
// the CAN thread are plain objects built with the hub's windows.
struct HubDialogs {
    LazyWindow<WizardMainWindow> wizardWindow;

    LazyWindow<InitParaDialog> initModelDialog;
    LazyWindow<loginDialog> signInDialog;
    LazyWindow<settingDialog> serialSettingsDialog;
    EditDelegate *hexEditDelegate = nullptr;
    SpinDelegate *spinDelegate = nullptr;
    LazyWindow<CanopenMappingMainWindow> canopenMappingWindow;
    LazyWindow<DischargeForm> dischargeForm;
    LazyWindow<IntelligenttoolMainWindow> fixtureTestWindow;
    LazyWindow<VersionNumberWriteMainWindow> versionWriteWindow;
    LazyWindow<ECAT_PAO_MAPMainWindow> ecatMappingWindow;
    LazyWindow<ain0_1configDialog> analogInputDialog;
    LazyWindow<Directi_pulseDialog> directPulseDialog;
    LazyWindow<PwmInputDialog> pwmInputDialog;
    LazyWindow<SetUSB_RS422_485Dialog> commandSourceDialog;
    LazyWindow<ActiveCanopenDialog> activeCanopenDialog;
    LazyWindow<VoltageDetectConfigDialog> voltageDetectDialog;
    LazyWindow<DownloadTipsDialog> downloadTipsDialog;
    LazyWindow<Test1Dialog> test1Dialog;
    LazyWindow<NJ_ProductDialog> productTestDialog;
    LazyWindow<VersionInforDialog> versionInfoDialog;
    LazyWindow<InformationDialog> informationDialog;
    LazyWindow<ComConfigForm> linkChoiceForm;
    LazyWindow<ComConfigDialog> linkChoiceDialog;
    LazyWindow<Wizard_CAN_Dialog> canParaDialog;
    LazyWindow<CANConfigDialog> canSettingsDialog;
    CanThread *canThread = nullptr;
    LazyWindow<Wizard_can2Dialog> canFunctionDialog;
    LazyWindow<ComOutTestDialog> comTimeoutDialog;
    LazyWindow<InitPataConfigMotorDialog> initSetDialog;
    LazyWindow<FirstUseTip1Dialog> firstUseTipDialog;
    LazyWindow<RS485BaseParaDialog> rs485ParaDialog;

    // Nothing is built any more: the hub is going.
    void stopBuildingWindows()
    {
        wizardWindow.stopBuilding();
        initModelDialog.stopBuilding();
        signInDialog.stopBuilding();
        serialSettingsDialog.stopBuilding();
        canopenMappingWindow.stopBuilding();
        dischargeForm.stopBuilding();
        fixtureTestWindow.stopBuilding();
        versionWriteWindow.stopBuilding();
        ecatMappingWindow.stopBuilding();
        analogInputDialog.stopBuilding();
        directPulseDialog.stopBuilding();
        pwmInputDialog.stopBuilding();
        commandSourceDialog.stopBuilding();
        activeCanopenDialog.stopBuilding();
        voltageDetectDialog.stopBuilding();
        downloadTipsDialog.stopBuilding();
        test1Dialog.stopBuilding();
        productTestDialog.stopBuilding();
        versionInfoDialog.stopBuilding();
        informationDialog.stopBuilding();
        linkChoiceForm.stopBuilding();
        linkChoiceDialog.stopBuilding();
        canParaDialog.stopBuilding();
        canSettingsDialog.stopBuilding();
        canFunctionDialog.stopBuilding();
        comTimeoutDialog.stopBuilding();
        initSetDialog.stopBuilding();
        firstUseTipDialog.stopBuilding();
        rs485ParaDialog.stopBuilding();
    }

    // Every window built now (what a walk over all the windows needs).
    void buildAllWindows()
    {
        wizardWindow.get();
        initModelDialog.get();
        signInDialog.get();
        serialSettingsDialog.get();
        canopenMappingWindow.get();
        dischargeForm.get();
        fixtureTestWindow.get();
        versionWriteWindow.get();
        ecatMappingWindow.get();
        analogInputDialog.get();
        directPulseDialog.get();
        pwmInputDialog.get();
        commandSourceDialog.get();
        activeCanopenDialog.get();
        voltageDetectDialog.get();
        downloadTipsDialog.get();
        test1Dialog.get();
        productTestDialog.get();
        versionInfoDialog.get();
        informationDialog.get();
        linkChoiceForm.get();
        linkChoiceDialog.get();
        canParaDialog.get();
        canSettingsDialog.get();
        canFunctionDialog.get();
        comTimeoutDialog.get();
        initSetDialog.get();
        firstUseTipDialog.get();
        rs485ParaDialog.get();
    }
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
