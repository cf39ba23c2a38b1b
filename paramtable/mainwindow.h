#pragma once

#include "link/canadapter.h"
#include "link/drivelink.h"
#include "link/modbusframes.h"
#include "link/pendingwrite.h"
#include "link/serialtransport.h"
#include "link/usblink.h"
#include "link/writequeue.h"
#include "paramtable/grouptree.h"
#include "paramtable/jobqueue.h"
#include "paramtable/valuedescriptions.h"

#include <QColor>
#include <QMainWindow>
#include <QMap>
#include <QModelIndex>
#include <QStandardItemModel>

#include <memory>
#include <optional>

class QAction;
class QSerialPort;
class QStandardItem;
class QTimer;
class QToolBar;
class QAction;

class MainWindow1;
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
class WriteSequence;
class CANConfigDialog;
class CanThread;
class ScopeSampling;

namespace Ui {
class MainWindow;
}

// The parameter-table window and the hub of the program: it owns the drive
// link and its state, the request fields through which other windows ask for
// drive writes, the busy flags, the parameter models and their address maps,
// the job timers, and the dialogs it creates. Other windows read and write
// its fields by name; the logic lives in the link/ and paramtable/ classes
// these members forward to.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    MainWindow(MainWindow1 *owner, QWidget *parent, const QString &text = QString());
    ~MainWindow() override;

    // ---- Drive link (link/drivelink.h) ---------------------------------------
    DriveLink &link() { return m_driveLink; }
    const DriveLink &link() const { return m_driveLink; }
    void setSerialTimeouts(int baudRate) { m_driveLink.setSerialTimeouts(baudRate); }
    bool modbusTransact(std::uint8_t station, std::uint16_t function, std::uint16_t reg,
                        std::int32_t value, std::uint16_t count, ReadReply &reply,
                        std::uint16_t timeoutMs)
    {
        return m_driveLink.modbusTransact(station, function, reg, value, count, reply, timeoutMs);
    }
    bool serialReadOne(std::uint16_t reg, std::uint16_t &value)
    {
        return m_driveLink.serialReadOne(reg, value);
    }
    bool serialWriteOne(std::uint16_t reg, std::uint16_t value)
    {
        return m_driveLink.serialWriteOne(reg, value);
    }
    QString readRegisterText(const QString &addressText, int count)
    {
        return m_driveLink.readRegisterText(addressText, count);
    }
    int lastSerialAttempts() const { return m_driveLink.lastSerialAttempts(); }
    static bool exchangeInProgress() { return DriveLink::exchangeInProgress(); }
    UsbHandle *findUsbDevice() { return m_driveLink.findUsbDevice(); }
    // Stops the poll, claims the device and starts the 80 ms poll, or starts
    // the reconnect tick when it cannot.
    void connectUsb();
    void closeUsb() { m_driveLink.closeUsb(); }
    int usbWriteSingle(std::uint16_t reg, std::uint16_t value, int readTimeoutMs)
    {
        return m_driveLink.usbWriteSingle(reg, value, readTimeoutMs);
    }
    int usbWriteDouble(std::uint16_t reg, std::int32_t value)
    {
        return m_driveLink.usbWriteDouble(reg, value);
    }
    int usbReadRegisters(std::uint16_t reg, std::uint8_t count, ReadReply &reply)
    {
        return m_driveLink.usbReadRegisters(reg, count, reply);
    }
    static inline int &usbIoErrorCount = DriveLink::usbIoErrorCount;
    // A device the user may not open is named (with its udev rule) once per run.
    static inline bool usbAccessNoticeShown = false;

private:
    DriveLink m_driveLink;

public:
    // The link's state under the names the windows and tests use.
    QSerialPort *&serialPort = m_driveLink.serialPort;
    std::uint8_t &serialStationAddress = m_driveLink.serialStationAddress;
    std::uint8_t &usbStationAddress = m_driveLink.usbStationAddress;
    UsbHandle *&usbHandle = m_driveLink.usbHandle;
    UsbBackend *&usbBackend = m_driveLink.usbBackend; // tests put a fake device here
    int &usbDeviceIndex = m_driveLink.usbDeviceIndex;
    qint32 &linkType = m_driveLink.linkType; // 1 serial, 2 USB
    SerialTimeouts &serialTimeouts = m_driveLink.serialTimeouts;

    // ---- Polling cycle and link health --------------------------------------
    void pollMonitorBlock();
    // Declares the link lost. Mode 0 also interrupts a running table read or
    // download; mode 1 is the USB I/O-error case.
    void handleLinkTimeout(int mode);
    // Turns a good poll reply into table values and monitor displays.
    void decodeMonitorBlock(const ReadReply &reply, int blockIndex);
    // The indexes of the last blocks decoded, newest last (at most
    // DecodedBlocksKept), to see what the poll delivered.
    QList<int> decodedBlocks;
    static constexpr int DecodedBlocksKept = 64;
    // The link check of the monitor, for the windows that reach it here.
    int linkGate(QWidget *widget);

    enum class LinkStatus { Normal, Error, TimedOut, UsbConnecting };
    void showLinkStatus(LinkStatus status);

    // ---- Table read ----------------------------------------------------------
    enum class ReadEnd { Completed, Interrupted };
    // Ends a table read; an interrupted read says so and claims no success,
    // the other end steps run on what was read.
    void finishTableRead(ReadEnd end = ReadEnd::Completed);
    int countTableRegisters() const;
    int tableReadGroup = 0;
    int tableReadRow = 0;
    int progressCount = 0;
    int progressMaximum = 0;

    // ---- Single-parameter writes -------------------------------------------
    // The one entry point of every single-parameter write: queued in call
    // order, served by set_time6 with its tries. Returns the write's id in
    // writeQueue's writeFinished signal.
    int enqueueWrite(const PendingWrite &write,
                     const SingleWriteQueue::CellSnapshot &before = {});
    void requestSingleWrite(std::uint16_t reg, std::int32_t value);
    // Fills the pending write of one table row; false when the row's text was
    // refused (the message names the parameter) and nothing was queued.
    // `writeId` gets the queued write's id (writeQueue's writeFinished).
    bool prepareRowWrite(int row, int column, int group,
                         const SingleWriteQueue::CellSnapshot *before = nullptr,
                         int *writeId = nullptr);
    bool writeRowIfLinkOk(int row, int column, int group,
                          const SingleWriteQueue::CellSnapshot *before = nullptr);
    void reportToUser(int mode, int kind, const QString &title, const QString &text);
    void reportLinkError();
    SingleWriteQueue *writeQueue = nullptr;
    QString rowWriteText;
    int clickedGroup = 0;

    // ---- Value conversions by data type (see paramtable/valueconversions.h) --
    QString upperHexText(const QString &text) const;
    QString formatHexPadded(const QString &text, int n) const;
    QString storeReadValue(QStandardItemModel *model, int row, const QString &registerText) const;
    QString hexTextToDecimal(const QString &registerText, int q) const;
    QString decimalTextToHex(const QString &type, const QString &decimal, bool *ok) const;
    QString rowDecimalToHex(QStandardItemModel *model, int row, const QString &decimal, bool *ok) const;
    QString signedDecimalToHex(const QString &decimal, int q, bool *ok) const;
    void rebuildReadOnlyModel();

    // Address maps are looked up without inserting; a missing address gives
    // nullptr / -1 / an empty text.
    QStandardItemModel *modelOf(const QString &address) const { return addrToModel.value(address, nullptr); }
    int rowOf(const QString &address) const { return addrToRow.value(address, -1); }
    QStandardItem *valueItem(const QString &address, int column = 2) const;
    QString valueText(const QString &address) const;

    // ---- Links to other objects --------------------------------------------
    MainWindow1 *owner = nullptr;
    Ui::MainWindow *ui = nullptr;
    WizardMainWindow *wizardWindow = nullptr;
    bool wizardActive = false;
    bool wizardBusy = false;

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

    // ---- Link state ---------------------------------------------------------
    qint32 linkChoice = -1;      // -1 none, 0 USB, 1 serial
    qint32 linkFailureCount = 1000;
    bool linkOk = false;
    qint32 linkQuietTicks = 0;
    bool usbNoticeArmed = false;
    bool modeResetArmed = true;
    qint32 pollBlockIndex = 0;
    PendingWrite pendingWrite;
    qint32 writeRetryCount = 0;
    qint32 linkJobCode = 0;

    // ---- Request mailbox and jobs ------------------------------------------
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

    // ---- Busy flags ---------------------------------------------------------
    bool readingTable = false;
    bool downloadingTable = false;
    bool readingScopeData = false;

    // ---- Parameter models and maps -----------------------------------------
    QMap<int, QStandardItemModel *> groupModels;   // keyed by group number - 1
    int groupCount = 0;
    QMap<QString, QStandardItemModel *> addrToModel;
    QMap<QString, int> addrToRow;
    QMap<QString, QString> addrToGroup;
    QMap<QString, QString> addrToType;
    QMap<QString, QString> addrToFormat;
    QStandardItemModel *downloadListModel = nullptr;
    QStandardItemModel *readOnlyModel = nullptr;
    QMap<QString, int> readOnlyAddrToRow;
    QString tableWorkbookPath;
    // The drive model whose initial parameter sets "&Initialize" offers, and
    // the initial workbook it loads (the last one chosen).
    QString modelCode;
    QString initWorkbookPath;
    QMap<int, QColor> rowColours;
    QMap<int, QString> rowStyleSheets;
    QMap<int, QString> operationModeNames;
    QMap<int, QString> uiCheckAddresses;
    QMap<int, QString> uiCheckNames;

    // ---- Value descriptions -------------------------------------------------
    int opModeRecordIndex = -1;
    bool descriptionMode = false;

    // ---- Editing state ------------------------------------------------------
    int currentIndex = 0;
    int currentRow = 0;
    int currentColumn = 0;
    int lastClickedGroup = 0;
    QString editedAddress;
    bool editPending = false;
    bool editorActive = false;
    bool tableTouched = true;
    bool uiReady = false;

    // ---- Notes and display --------------------------------------------------
    QString factoryNoteText;
    QString customNoteText;
    QString driveModelText;
    int lastWidth = -1;
    int lastHeight = -1;

    // ---- Scope sampling -----------------------------------------------------
    int scopeSetupStep = 0;
    int scopeSetupFailCount = 0;
    int scopeFailCount = 0;
    int scopeChannelSelect[4] = {0, 0, 0, 0};
    std::uint16_t scopeVoutAddress[2] = {0, 0};
    int scopeSweepLength = 0;
    int scopeSweepStart = 0;
    int scopeSampleCount = 0;
    double scopeGain[6] = {1, 1, 1, 1, 1, 1};
    // The set-up and sampling jobs (paramtable/scopesampling.h) behind
    // set_time10, set_time12 and receive_to_read_return_data.
    ScopeSampling *scopeSampling = nullptr;
    // The oscilloscope's read progress counter (updateScopeProgress).
    int scopeProgressCount = 0;
    void clearScopeBuffers();
    void decodeScopeSamples(const ReadReply &reply);
    int scaleScopeSample(int value, int signal);

    // ---- CAN adapter settings (stored only; no CAN link) --------------------
    qint32 canOpen = 0;
    CanSettings canSettings;
    CanAdapter *canAdapter = noCanAdapter(); // tests put a recording adapter here

    // ---- CAN wizard settings writers (paramtable/mainwindow_can.cpp) --------
    // Put the wizard CAN dialogs' choices into the table and write each row
    // to the drive. mode: 0 custom CAN, 1 CANopen, 2 oscilloscope function;
    // which: 0 activates CANopen, 1 the custom CAN function.
    void applyCanWizardSettings(int mode, const QString &nodeText, const QString &baudIndexText,
                                const QString &reportTime1Text, const QString &reportTime2Text,
                                const QString &reportTime3Text);
    void applyCan2WizardSettings(int which);
    // The same writes of applyCanWizardSettings as one write sequence, not
    // yet started, owned by `parent` (an empty text leaves its register
    // out); nullptr (after the link check's
    // notice or a message naming the missing rows) when nothing may be sent.
    WriteSequence *canWizardSettingsSequence(int mode, const QString &nodeText,
        const QString &baudIndexText, const QString &reportTime1Text,
        const QString &reportTime2Text, const QString &reportTime3Text, QObject *parent);
    // The writes of applyCan2WizardSettings as one write sequence, the same
    // way.
    WriteSequence *canFunctionSequence(int which, QObject *parent);

    // ---- Job timers ---------------------------------------------------------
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

    // ---- Workbook, group tree, descriptions, services ----
public:
    // Group tree (left pane): one top-level entry per parameter group.
    void setupTreeView();
    // Reads the group tree of the workbook; false (after its box) when the
    // workbook cannot be read or a sheet lacks the table headers.
    bool openInitWorkbook(const QString &path);
    void loadParameterTree(const WorkbookReader &sheet);
    void highlightTreeItem();
    void colourTreeItems();
    // Parameter workbook: the group models and the address maps.
    void loadStartupTable();
    void loadParameterTables(const WorkbookReader &sheet);

    QMap<QString, QString> addrToEditMark;
    QString highestAddress = QStringLiteral("0");
    QMap<int, int> groupNextRow;
    QMap<int, int> groupNextColumn;
    QMap<QString, QIcon> treeIcons;
    QMap<int, QStandardItemModel *> treeModels;
    QMap<int, QStandardItem *> treeItems;
    QMap<int, grouptree::GroupChildren> treeChildren;
    QString loginOnlyCodes;
    QVector<ValueDescription> valueDescriptions;
    int valueDescriptionCount() const { return valueDescriptions.size(); }
    QMap<QString, QString> addrToStarBits;
    QMap<QString, QString> addrToHashBits;
    QMap<QString, QString> addrToAmpBits;

    // Services for other windows.
    QRect toolWindowRect(int index);
    void setToolWindowShown(int mode, QWidget *window);
    void closeLinkWindow();
    void sendMonitorCommand(int kind);
    void setMonitorSetValue(int which, const QString &text);
    void startCommandJob();
    void openLinkSetupDialog(int which);
    void openRs485Dialog();
    void openCanParaDialog(int kind);
    void scopeCurveSetting(int kind, const QString &text);
    void recordValue(const QString &address, const QString &value);
    void refreshShellTitle(int kind);
    void showDriveModel();
    void checkUiAddresses();
    void syncMonitorFromRow(int row, int column, int group);
    // The value of a parameter as its type reads it (signed, unsigned or
    // fixed point), from the register value kept beside the value text.
    std::optional<double> parameterValue(const QString &address) const;
    // Calls toward monitor-window members that do not exist yet, in order.
    QStringList monitorCalls;

public slots:
    void on_m_treeView_clicked(const QModelIndex &index);

public:
    // ---- end of workbook, group tree, descriptions, services ----

    // Opens the serial link with the settings dialog's record. Not a slot:
    // the form has no "openSerial" button for the by-name connection to find.
    void on_openSerial_clicked();

signals:
    void emitFlag(int);
    void emitFlag1(int flag);
    void emitSignals(const QString &text, int kind);

public slots:
    void receive_to_read_return_data(int channel, int value);
    void set_time();
    void set_time2();
    void set_time3();
    void set_time4();
    void set_time5();
    void set_time6();
    void set_time7();
    void set_time8();
    void set_time9();
    void set_time10();
    void set_time11();
    void set_time12();
    void recTableModle();
    void on_pushButton_21_clicked();
    void on_pushButton_clicked();

    // ---- Tool-bar actions of the table window --------------------------------
    void saveActionClick();
    void transferActionClick();
    void eepActionClick();
    void noteActionClick();
    void loginActionClick();
    // Ctrl+M: a picture of the active window (paramtable/mainwindow_frames.cpp).
    void framesActionClick();
    // "&Initialize" (hidden tool-bar action): the chosen initial parameter
    // set is loaded into the table and, when the user agrees, downloaded.
    void initializeActionClick();

public:
    // ---- Request and command queues ------------------------------------------
    // One entry point per job: requests (set_time5) and commands (set_time8)
    // are served in call order, each with its own tries. `value` is what the
    // code writes (the 16-bit value of codes 6, 7 and 11, the signed 32-bit
    // decimal of 8 and 9); `eepromRequester` says who asked for code 2.
    // The value is decimal text: -32768..65535 (the 16-bit pattern) for
    // codes 6, 7 and 11, the signed 32-bit value for 8 and 9; other codes
    // take none. Returns the request's id in requestQueue's finished signal,
    // or 0 when the value does not fit (a warning names it and nothing is
    // queued).
    int enqueueRequest(int code, int eepromRequester = 0, const QString &value = QString());
    // Step 1 writes `reg` := `value`; step 2 writes the 8-digit hex `wordText`.
    // Returns the id in commandQueue's finished signal, 0 when refused.
    int enqueueCommand(int step, std::uint16_t reg = 0, int value = 0,
                       const QString &wordText = QString());
    JobQueue *requestQueue = nullptr;
    JobQueue *commandQueue = nullptr;
    // When the link is lost, nothing asked before the outage may reach the
    // drive by surprise when it comes back: queued requests and commands are
    // dropped, except software disables, which are served as soon as the
    // link answers again (resumeRequests).
    void dropJobsOnLinkLoss();
    void resumeRequests();

signals:
    // The drive's calibration value (4 upper-case hex digits) read by command
    // step 5, for the table download that asked for it.
    void calibrationRead(const QString &calibration);

    // ---- Table window: tool bar, editors, editing slots, notes, sign-in -------
public:
    // Tool bar "MainMenu" and the English texts over the form.
    void buildParaToolBar();
    void applyEnglishFormTexts();
    // Connects the table view, the group models and the tree to the editing
    // slots; a later call only adds what is new (models of a new load).
    void connectTableSignals();
    // Splits a note cell into factoryNoteText and customNoteText.
    void splitNoteText(const QString &cell);
    void showCurrentGroupTable();
    void setTableFonts();
    // Hides the login-only groups again. Not a slot: the form has no
    // pushButton_14 for the by-name connection to find.
    void on_pushButton_14_clicked();
    bool eventFilter(QObject *watched, QEvent *event) override;

    QToolBar *paraToolBar = nullptr;
    QAction *saveAction = nullptr;
    QAction *noteAction = nullptr;
    QAction *readAction = nullptr;
    QAction *downloadAction = nullptr;
    QAction *eepromAction = nullptr;
    QAction *signInAction = nullptr;
    QAction *initializeAction = nullptr;
    bool signedIn = false;
    int editorFillCount = 0;
    // Row whose note the notes box shows; -1 until a row is clicked.
    int noteRow = -1;

public slots:
    void my_itemChanged(QStandardItem *item);
    void slotRowDoubleClicked(const QModelIndex &index);
    void slotRowClicked(const QModelIndex &index);
    void slot_treeView_pressed(const QModelIndex &index);
    void receiveIslogin(bool ok);
    void on_pushButton_8_clicked();
    void on_pushButton_9_clicked();
    void on_pushButton_10_clicked();
    void my_treeItemChanged(QStandardItem *item);
    void on_pushButton_19_clicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Enter in the table: writes the edited row and moves to the next one.
    void commitEditedRow();

public:
    // ---- Table download (paramtable/mainwindow_download.cpp) ---------------
    // Called by the download options dialog's "Ok": re-checks the link and
    // the busy flags, loads the list and opens the download with the read of
    // the drive's calibration value.
    void startDownload();
    // File dialog and list; true when there is nothing to download (no file
    // chosen, or the file was refused with its message).
    bool loadDownloadList();
    // The same for a workbook already chosen.
    bool loadDownloadListFrom(const QString &path);
    // startDownload for a workbook already chosen.
    void startDownloadOf(const QString &path);
    // The drive's calibration value (4 hex digits) read by command step 5.
    void confirmDownload(const QString &calibrationText);
    void transferRowStep();
    // Says how many rows reached the drive when a download ends early.
    void reportDownloadStopped();
    QString workbookCalibrationText;
    int downloadRowIndex = 0;
    int transferRetryCount = 0;

    // ---- Save the table to a workbook (paramtable/mainwindow_save.cpp) -----
    void saveTableWorkbook();

    // ---- Screenshot shortcut of the table window ------------------------------
    QAction *framesAction = nullptr;

private:
    bool readTableRow(const QString &address, int count, ReadReply &reply);
    bool sendPendingWrite(const PendingWrite &write);
    void createDialogs();
    void connectLinkSignals();
    void createJobTimers();
    void connectJobTimers();
    void fillRowColours();
    void createFramesAction();
};
