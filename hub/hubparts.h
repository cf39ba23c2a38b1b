#pragma once

// The hub's state in small parts, by the job they serve. MainWindow derives
// from each, so every window and job keeps reaching a field by its own name
// (hub.requestCode, hub.readingTable, ...), and a job that needs only one part
// takes that part.

#include "link/canadapter.h"
#include "link/cansettings.h"
#include "link/pendingwrite.h"
#include "table/grouptree.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QMap>
#include <QString>

#include <cstdint>

class QStandardItem;
class QStandardItemModel;
class QTimer;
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

// The busy flags every table job and window consults before touching the
// drive, and the wizard's two flags.
struct HubBusyFlags {
    bool readingTable = false;
    bool downloadingTable = false;
    bool readingScopeData = false;
    bool wizardActive = false;
    bool wizardBusy = false;
};

// The link's health as the poll counts it, and the single write in hand.
struct HubLinkState {
    qint32 linkChoice = -1; // -1 none, 0 USB, 1 serial
    qint32 linkFailureCount = 1000;
    bool linkOk = false;
    qint32 linkQuietTicks = 0;
    bool usbNoticeArmed = false;
    bool modeResetArmed = true;
    qint32 pollBlockIndex = 0;
    PendingWrite pendingWrite;
    qint32 writeRetryCount = 0;
    qint32 linkJobCode = 0;
};

// The request mailbox and the fields of the DI/DO, command and alarm-mask
// jobs: the entry being served, with its tries.
struct HubRequestFields {
    int requestCode = 0;
    int requestValue = 0;
    QString requestText;
    int requestRetryCount = 0;
    int operationModeValue = 0;
    int eepromRequester = 0;
    int diDoKind = 0;
    QString diDoAddresses; // four hex digits per channel: the value to write
    QString diDoValues; // one flag per channel: "1" write it, "0" skip it
    int diDoIndex = 0;
    int diDoRetryCount = 0;
    int commandStep = 0;
    std::uint16_t commandRegister = 0;
    int commandValue = 0;
    QString commandWordText;
    int commandRetryCount = 0;
    int alarmMaskMode = 0;
    int alarmMaskRetryCount = 0;
    int downloadMode = 0;
};

// The timers of the drive jobs, children of the hub window.
struct HubJobTimers {
    QTimer *pollTimer = nullptr;
    QTimer *reconnectTimer = nullptr;
    QTimer *tableReadTimer = nullptr;
    QTimer *transferTimer = nullptr;
    QTimer *requestTimer = nullptr;
    QTimer *singleWriteTimer = nullptr;
    QTimer *diDoTimer = nullptr;
    QTimer *commandTimer = nullptr;
    QTimer *alarmMaskTimer = nullptr;
    QTimer *scopeSetupTimer = nullptr;
    QTimer *housekeepingTimer = nullptr;
    QTimer *scopeTimer = nullptr;
};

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

// What the table window shows beyond the models: row colours, names of the
// operation modes, the editing position, the notes, the group tree and the
// progress of a table read.
struct HubTableView {
    QMap<int, QColor> rowColours;
    QMap<int, QString> rowStyleSheets;
    QMap<int, QString> operationModeNames;
    QMap<int, QString> uiCheckAddresses;
    QMap<int, QString> uiCheckNames;

    bool descriptionMode = false;

    int currentIndex = 0;
    int currentRow = 0;
    int currentColumn = 0;
    int lastClickedGroup = 0;
    QString editedAddress;
    bool editPending = false;
    bool editorActive = false;
    bool tableTouched = true;
    bool uiReady = false;

    QString factoryNoteText;
    QString customNoteText;
    QString driveModelText;
    int lastWidth = -1;
    int lastHeight = -1;
    QMap<QString, QIcon> treeIcons;
    QMap<int, QStandardItemModel *> treeModels;
    QMap<int, QStandardItem *> treeItems;
    QMap<int, grouptree::GroupChildren> treeChildren;
    QString loginOnlyCodes;
    int tableReadGroup = 0;
    int tableReadRow = 0;
    int progressCount = 0;
    int progressMaximum = 0;
    // The last row write: its address followed, for 16-bit rows, by the
    // four value digits.
    QString rowWriteText;
    int clickedGroup = 0;
    // The drive model whose initial parameter sets "&Initialize" offers, and
    // the initial workbook it loads (the last one chosen).
    QString modelCode;
    QString initWorkbookPath;
    // The indexes of the last blocks the poll decoded, newest last (at most
    // DecodedBlocksKept), to see what the poll delivered.
    QList<int> decodedBlocks;
    static constexpr int DecodedBlocksKept = 64;
};

// The CAN adapter's settings (stored only; there is no CAN link).
struct HubCanState {
    qint32 canOpen = 0;
    CanSettings canSettings;
    CanAdapter *canAdapter = noCanAdapter(); // tests put a recording adapter here
};

// The oscilloscope's set-up and sampling state: the channel choice the set-up
// writes, the set-up's step and failures, the sweep being filled.
struct HubScopeFields {
    int scopeSetupStep = 0;
    int scopeSetupFailCount = 0;
    int scopeFailCount = 0;
    int scopeChannelSelect[4] = { 0, 0, 0, 0 };
    std::uint16_t scopeVoutAddress[2] = { 0, 0 };
    int scopeSweepLength = 0;
    int scopeSweepStart = 0;
    int scopeSampleCount = 0;
    double scopeGain[6] = { 1, 1, 1, 1, 1, 1 };
    // The oscilloscope's read progress counter (updateScopeProgress).
    int scopeProgressCount = 0;
};

// The hub's queues and the drive jobs that serve them (paramtable/*job*.h,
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
