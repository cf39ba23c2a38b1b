#pragma once

#include "link/writequeue.h"
#include "jobs/downloadjob.h"
#include "hub/hubdoors.h"
#include "hub/hubowner.h"
#include "hub/hubwindows.h"
#include "hub/hubparts.h"
#include "table/jobqueue.h"

#include <QColor>
#include <QDateTime>
#include <QMainWindow>
#include <QMap>
#include <QModelIndex>
#include <QStandardItemModel>

#include <memory>
#include <optional>

class WriteSequence;

namespace Ui {
class MainWindow;
}

// The parameter-table window and the hub of the program: it owns the drive
// link, the parameter table, the jobs and their state (in the parts of
// hubparts.h and hubdoors.h, which other windows reach by name), and the
// windows it serves (built above it, app/hubwindowset.h). The logic lives in
// the link/, table/ and jobs/ classes these members forward to.
class MainWindow : public QMainWindow,
                   public HubLinkDoors,
                   public HubTableDoors,
                   public HubBusyFlags,
                   public HubLinkState,
                   public HubRequestFields,
                   public HubJobTimers,
                   public HubDialogs,
                   public HubTableView,
                   public HubCanState,
                   public HubScopeFields,
                   public HubJobs,
                   public HubTableActions,
                   public DownloadCounters
{
    Q_OBJECT

public:
    // `owner` answers the hub's asks (hub/hubowner.h) and connects the
    // signals below that tell it what to show; null for a hub alone.
    // The family's table is loaded here when the owner knows the family
    // (startupLoadType() 0 or above); an owner that does not know it yet has
    // loadFamilyTable() called once it does.
    MainWindow(HubOwner *owner, QWidget *parent, const QString &text = QString());
    ~MainWindow() override;
    // The family's workbook into the tree, the group tables and the
    // read-only table, then the address check. Once only.
    void loadFamilyTable();
    bool familyTableLoaded() const { return m_familyTableLoaded; }
    // Reads the workbook of family `loadType` ahead, while the shell waits
    // for the family's answer; loadFamilyTable takes it when the answer is
    // that family's workbook and the file has not changed since.
    void readFamilyWorkbookAhead(int loadType);
    // Loads up to `rows` more rows of that workbook's tables; true when none
    // are left.
    bool continueReadAhead(int rows);
    static QString familyTableName(int loadType);

    // ---- Polling cycle and link health --------------------------------------
    // Stops the poll, claims the device and starts the 80 ms poll, or starts
    // the reconnect tick when it cannot.
    void connectUsb();
    void pollMonitorBlock();
    // What the poll job's count says, shown (status label, flags, the
    // automatic table read).
    void showPollLinkDown();
    void showPollLinkHealthy();
    // Declares the link lost. Mode 0 also interrupts a running table read or
    // download; mode 1 is the USB I/O-error case.
    void handleLinkTimeout(int mode);
    // The serial port went away (adapter unplugged): declared lost at once,
    // told once, and the reconnect tick reopens the same port quietly.
    void handleSerialPortLost();
    // The full table read asked for at the next healthy poll tick (2; 10
    // once served), kept by the window that owns the hub, which points this
    // at its own field.
    int *tableReadRequest = &m_tableReadRequest;
    // The torque direction bit (bit 4 of 100A, or the description's number).
    int torqueDirection() const;
    // Turns a good poll reply into table values and monitor displays.
    void decodeMonitorBlock(const ReadReply &reply, int blockIndex);
    // The link check of the monitor, for the windows that reach it here.
    int linkGate(QWidget *widget);

    enum class LinkStatus { Normal, Error, TimedOut, UsbConnecting };
    // The status label. Normal is shown only while the failure count lets
    // drive actions through; asked while the count is down it shows Error.
    void showLinkStatus(LinkStatus status);

    // ---- Table read ----------------------------------------------------------
    // How a table read ended: every row read; stopped before its end; or
    // through to its end with rows the drive refused (not read).
    enum class ReadEnd { Completed, Interrupted, RowsNotRead };
    // Ends a table read (Completed: it went to its end; Interrupted: it was
    // stopped); an interrupted read says so and claims no success, the other
    // end steps run on what was read.
    void finishTableRead(ReadEnd end = ReadEnd::Completed);
    int countTableRegisters() const;
    int tableRowCount() const;
    // The last table read ended early or left rows without a value from the
    // drive; true until a read gives every row. Save asks first then.
    bool tableStale() const;
    void showTableStale();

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
    // The drive refused a request: one notice with its reason.
    void reportRefusal(const QString &text);

    // ---- Links to other objects --------------------------------------------
    // Never null: a hub without an owner gets the answers of none.
    HubOwner &ownerWindow() const;
    // Never null: a hub without its windows gets the answers of none.
    HubWindows &windows() const;
    // The windows built for this hub (app/hubwindowset.h), owned from here
    // on; the windows themselves are the hub's children.
    void setWindows(std::unique_ptr<HubWindows> windows);
    Ui::MainWindow *ui = nullptr;

    // ---- Scope sampling (HubScopeFields, HubJobs::scopeSampling) -----------
    void clearScopeBuffers();
    void decodeScopeSamples(const ReadReply &reply);
    int scaleScopeSample(int value, int signal);

    // ---- CAN wizard settings writers (hub/mainwindow_can.cpp) --------
    // Put the wizard CAN dialogs' choices into the table and write each row
    // to the drive. mode: 0 custom CAN, 1 CANopen, 2 oscilloscope function;
    // which: 0 activates CANopen, 1 the custom CAN function.
    void applyCanWizardSettings(int mode, const QString &nodeText, const QString &baudIndexText,
                                const QString &reportTime1Text, const QString &reportTime2Text,
                                const QString &reportTime3Text);
    void applyCan2WizardSettings(int which);
    // The same writes as one write sequence, not yet started, owned by
    // `parent` (an empty text leaves its register out); nullptr (after the
    // link check's notice or a message naming the missing rows) when nothing
    // may be sent.
    WriteSequence *canWizardSettingsSequence(int mode, const QString &nodeText,
        const QString &baudIndexText, const QString &reportTime1Text,
        const QString &reportTime2Text, const QString &reportTime3Text, QObject *parent);
    // The writes of applyCan2WizardSettings, the same way.
    WriteSequence *canFunctionSequence(int which, QObject *parent);

    // ---- Workbook, group tree, descriptions, services ----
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

    int valueDescriptionCount() const { return valueDescriptions.size(); }

    // Services for other windows.
    QRect toolWindowRect(int index);
    void setToolWindowShown(int mode, QWidget *window);
    void closeLinkWindow();
    void sendMonitorCommand(int kind);
    void setMonitorSetValue(int which, const QString &text);
    // The monitor's set-value box `which` (0 current, 1 speed, 2 position)
    // and its dial form; false, with nothing changed, for a value outside
    // the box's range.
    bool showMonitorSetValue(int which, qint64 value, double formValue);
    void openLinkSetupDialog(int which);
    void openRs485Dialog();
    void openCanParaDialog(int kind);
    void scopeCurveSetting(int kind, const QString &text);
    void recordValue(const QString &address, const QString &value);
    void refreshShellTitle(int kind);
    void showDriveModel();
    void checkUiAddresses();
    void syncMonitorFromRow(int row, int column, int group);

public slots:
    void on_m_treeView_clicked(const QModelIndex &index);

public:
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
    // Ctrl+M: a picture of the active window (hub/mainwindow_frames.cpp).
    void framesActionClick();
    // "&Initialize" (hidden tool-bar action): the chosen initial parameter
    // set is loaded into the table and, when the user agrees, downloaded.
    void initializeActionClick();

public:
    // ---- Request and command queues ------------------------------------------
    // One entry point per job: requests (set_time5) and commands (set_time8)
    // are served in call order, each with its own tries. `value` is decimal
    // text: -32768..65535 (the 16-bit pattern) for codes 6, 7 and 11, the
    // signed 32-bit value for 8 and 9, none for the others; `eepromRequester`
    // says who asked for code 2. Returns the id in requestQueue's finished
    // signal, or 0 when the value does not fit (a warning names it).
    int enqueueRequest(int code, int eepromRequester = 0, const QString &value = QString());
    // Step 1 writes `reg` := `value`; step 2 writes the 8-digit hex `wordText`.
    // Returns the id in commandQueue's finished signal, 0 when refused.
    int enqueueCommand(int step, std::uint16_t reg = 0, int value = 0,
                       const QString &wordText = QString());
    // One DI/DO "Configure" (kind 1 inputs, 2 outputs; four hex digits and
    // one "0"/"1" flag per channel), served by set_time7 after those before
    // it. Returns the id in diDoQueue's finished signal, 0 when refused (a
    // warning names the fault and nothing is queued).
    int enqueueDiDo(int kind, const QString &values, const QString &mask);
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
    // What the monitor and its progress window show of a table read: asked
    // and refused, started (the bars' maximum), progress (registers read),
    // ended (a ReadEnd: Completed only when every row was read, RowsNotRead
    // with the count of rows left without a value).
    void tableReadRefused();
    void tableReadStarted(int maximum);
    void tableReadProgress(int count);
    void tableReadEnded(int end, int rowsNotRead);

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
    // ---- Table download (hub/mainwindow_download.cpp) ---------------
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
    // Says how many rows reached the drive when a download ends early.
    void reportDownloadStopped();
    // Names the parameter the drive refused and the reason.
    void reportDownloadRefused(const QString &address, std::uint8_t code);
    QString workbookCalibrationText;

    // ---- Save the table to a workbook (hub/mainwindow_save.cpp) -----
    void saveTableWorkbook();

private:
    bool m_familyTableLoaded = false;
    HubOwner *m_ownerWindow = nullptr;
    std::unique_ptr<HubWindows> m_windows;
    // The table workbook as the group tree opened it during construction,
    // handed on to the table loader so that the file is read and parsed
    // once; released as soon as the table is loaded.
    std::shared_ptr<WorkbookReader> m_startupWorkbook;
    // The workbook read ahead, its path and when that file was last changed.
    std::shared_ptr<WorkbookReader> takeWorkbookReadAhead(const QString &path);
    std::shared_ptr<WorkbookReader> m_aheadWorkbook;
    QString m_aheadPath;
    QDateTime m_aheadStamp;
    // The group tables made ahead from that workbook's sheet, for a tree of
    // m_aheadTableGroups groups; taken by the load of that same sheet.
    std::unique_ptr<paramworkbook::ParameterTable> takeTableReadAhead(const WorkbookReader &sheet);
    static void discardTableReadAhead(std::unique_ptr<paramworkbook::ParameterTable> table);
    void discardReadAhead();
    std::unique_ptr<paramworkbook::SheetLoad> m_aheadLoad;
    std::unique_ptr<paramworkbook::ParameterTable> m_aheadTable;
    const WorkbookReader *m_aheadTableSheet = nullptr;
    int m_aheadTableGroups = 0;
    void createTableJobs();
    void createDownloadJob(const JobParts &parts);
    // The download was stopped with a row under way: its notice waits.
    bool m_downloadStopOwed = false;
    void createJobs();
    void showEepromSaved(int requester);
    void connectLinkSignals();
    void createJobTimers();
    void connectJobTimers();
    void fillRowColours();
    void createFramesAction();
    void connectPollJob();
    // The status follows the failure count the moment it crosses into or
    // out of "down", whoever changed it.
    void followLinkFailures();
    void showLinkCrossing(bool down);
    // Red until the first good reply (the form's text).
    LinkStatus m_linkStatus = LinkStatus::UsbConnecting;
    int m_tableReadRequest = 2;
};
