#pragma once

#include "link/modbusframes.h"
#include "link/pendingwrite.h"
#include "link/serialtransport.h"

#include <QColor>
#include <QMainWindow>
#include <QMap>
#include <QModelIndex>
#include <QStandardItemModel>

#include <memory>

class QSerialPort;
class QStandardItem;
class QTimer;
struct usb_dev_handle;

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
class CANConfigDialog;
class CanThread;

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

    // ---- Serial link --------------------------------------------------------
    void setSerialTimeouts(int baudRate);
    bool modbusTransact(std::uint8_t station, std::uint16_t function, std::uint16_t reg,
                        std::int32_t value, std::uint16_t count, ReadReply &reply,
                        std::uint16_t timeoutMs);
    bool serialReadOne(std::uint16_t reg, std::uint16_t &value);
    bool serialWriteOne(std::uint16_t reg, std::uint16_t value);
    QString readRegisterText(const QString &addressText, int count);
    // Frames written by the last serial transaction (one per attempt).
    int lastSerialAttempts() const { return m_serial.lastAttempts(); }
    // True while a drive exchange is in progress: a job tick that finds it so
    // does nothing and tries again next time.
    static bool exchangeInProgress() { return ExchangeGuard::busy(); }

    // ---- Polling cycle and link health --------------------------------------
    void pollMonitorBlock();
    // Declares the link lost. Mode 0 also interrupts a running table read or
    // download; mode 1 is the USB I/O-error case.
    void handleLinkTimeout(int mode);
    // Hands a good poll reply to the monitor. Until the monitor decoder is
    // built, the block indexes received are only recorded.
    void decodeMonitorBlock(const ReadReply &reply, int blockIndex);
    QList<int> decodedBlocks;
    // The link check of the monitor, for the windows that reach it here.
    int linkGate(QWidget *widget);

    enum class LinkStatus { Normal, Error, TimedOut, UsbConnecting };
    void showLinkStatus(LinkStatus status);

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
    QSerialPort *serialPort = nullptr;
    std::uint8_t serialStationAddress = 8;
    std::uint8_t usbStationAddress = 1;
    usb_dev_handle *usbHandle = nullptr;
    int usbDeviceIndex = 0;
    qint32 linkType = 1;         // 1 serial, 2 USB
    qint32 linkChoice = -1;      // -1 none, 0 USB, 1 serial
    qint32 linkFailureCount = 1000;
    bool linkOk = false;
    qint32 linkQuietTicks = 0;
    bool usbNoticeArmed = false;
    bool modeResetArmed = true;
    qint32 pollBlockIndex = 0;
    SerialTimeouts serialTimeouts{};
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
    QStringList diDoAddresses;
    QStringList diDoValues;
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

    // ---- CAN adapter settings (stored only; no CAN link) --------------------
    qint32 canOpen = 0;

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
    void on_openSerial_clicked();
    void recTableModle();
    void on_pushButton_21_clicked();

private:
    void createDialogs();
    void createJobTimers();
    void connectJobTimers();
    void fillRowColours();

    SerialTransport m_serial{nullptr};
};
