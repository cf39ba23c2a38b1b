#pragma once

// The parts of the hub's state that the drive jobs use, by the job they serve.
// The hub (MainWindow) derives from each, so every window and job keeps
// reaching a field by its own name (hub.requestCode, hub.readingTable, ...),
// and a job takes only the parts it needs.

#include "link/pendingwrite.h"
#include "jobs/linkfailurecount.h"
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
    LinkFailureCount linkFailureCount = 1000;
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
