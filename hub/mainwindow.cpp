#include "hub/mainwindow.h"
#include "jobs/scopesampling.h"

#include "ui_mainwindow.h"

#include "seam/dialogseam.h"
#include "jobs/commandjob.h"
#include "jobs/didoqueue.h"
#include "jobs/polljob.h"
#include "jobs/readbackjob.h"
#include "jobs/requestjobs.h"
#include "jobs/singlewritejob.h"

#include "table/datafiles.h"
#include "table/grouptree.h"
#include "table/parameterworkbook.h"
#include "table/workbook.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPort>
#include <QTimer>

#include <limits>

namespace
{

// The answers of no owner and of no windows, for a hub built alone.
HubOwner noOwner;
HubWindows noWindows;

} // namespace

MainWindow::MainWindow(HubOwner *owner_, QWidget *parent, const QString &)
    : QMainWindow(parent), ui(new Ui::MainWindow), m_ownerWindow(owner_)
{
    ui->setupUi(this);
    uiReady = false;

    // The family chooses the table. A shell that builds the hub while it is
    // still waiting for the family's answer loads the table once it has it.
    const bool familyKnown = ownerWindow().startupLoadType() >= 0;

    serialStationAddress = 8;
    connectLinkSignals();

    fillRowColours();
    driveModelText = QStringLiteral("Undetected");
    for (int i = 0; i < 8; ++i)
        operationModeNames.insert(i, QStringList{QStringLiteral("Position loop"),
                                                 QStringLiteral("Speed loop"),
                                                 QStringLiteral("Current loop"),
                                                 QStringLiteral("Retain"),
                                                 QStringLiteral("Retain"),
                                                 QStringLiteral("Retain"),
                                                 QStringLiteral("Test current loop(internal)"),
                                                 QStringLiteral("Electric angle to zero(internal)")}
                                         .at(i));

    buildParaToolBar();
    applyEnglishFormTexts();
    if (familyKnown)
        loadFamilyTable();

    wizardActive = false;

    modelCode = QStringLiteral("QM37H25");
    initWorkbookPath = datafiles::path(QStringLiteral("QM37H25_Init_Standard.xlsx"));

    editPending = editorActive = readingScopeData = wizardBusy = false;
    tableTouched = true;
    linkOk = false;
    usbStationAddress = 1;
    linkChoice = -1;

    ui->textEdit_2->setReadOnly(true);
    for (QWidget *w : {static_cast<QWidget *>(ui->textEdit_3), static_cast<QWidget *>(ui->pushButton_9),
                       static_cast<QWidget *>(ui->pushButton_10), static_cast<QWidget *>(ui->checkBox_2)})
        w->setEnabled(false);
    for (QWidget *w : {static_cast<QWidget *>(ui->label_3), static_cast<QWidget *>(ui->progressBar),
                       static_cast<QWidget *>(ui->label_4), static_cast<QWidget *>(ui->pushButton_21),
                       static_cast<QWidget *>(ui->checkBox), static_cast<QWidget *>(ui->checkBox_2)})
        w->hide();

    // Escape closes the window; Enter in the table writes the edited row.
    installEventFilter(this);
    ui->m_tableView->installEventFilter(this);
    // Only a double click opens an editor, so the editor is always chosen
    // for its row first.
    ui->m_tableView->setEditTriggers(QAbstractItemView::DoubleClicked);
    connectTableSignals();

    writeQueue = new SingleWriteQueue;
    writeQueue->setParent(this);
    requestQueue = new JobQueue(this);
    commandQueue = new JobQueue(this);
    diDoQueue = new DiDoQueue(this);
    createJobTimers();

    ui->pushButton_19->setText(QStringLiteral("Read-only"));
    // The buttons fit their texts; the group tree reads in 11 points and
    // keeps three quarters of its natural width, the rest going to the table.
    ui->pushButton->adjustSize();
    ui->pushButton_19->adjustSize();
    QFont treeFont = ui->m_treeView->font();
    treeFont.setPointSize(11);
    ui->m_treeView->setFont(treeFont);
    ui->m_treeView->adjustSize();
    const int treeWidth = ui->m_treeView->width();
    ui->m_treeView->setFixedWidth(treeWidth - treeWidth / 4);
    uiReady = true;

    setWindowIcon(QIcon(QStringLiteral("://images2/ParamTable1.png")));
    resize(846, 590);
    lastWidth = width();
    lastHeight = height();
    setWindowTitle(QStringLiteral("Parameter table"));
    createFramesAction();
    hide();
}

void MainWindow::loadFamilyTable()
{
    if (m_familyTableLoaded)
        return;
    m_familyTableLoaded = true;
    // The table's own slots wait until it stands, and the workbook is parsed
    // once for the tree and the table.
    const bool ready = uiReady;
    uiReady = false;

    const QString tableName = familyTableName(ownerWindow().startupLoadType());
    tableWorkbookPath = datafiles::locate(tableName);
    tableMissing = tableWorkbookPath.isEmpty();
    if (tableMissing)
        tableWorkbookPath = datafiles::folder() + QLatin1Char('/') + tableName;

    // A table that is nowhere gives one box naming it and the places looked;
    // the checks that need the table then stay silent.
    if (tableMissing)
        dialogs::critical(
            this, QStringLiteral("Open parameter table"), datafiles::missingText(tableName));
    setupTreeView();
    ui->m_tableView->setColumnWidth(2, 200);
    loadStartupTable();
    highlightTreeItem();

    rebuildReadOnlyModel();

    ui->m_tableView->setModel(groupModels.value(0, nullptr));
    currentIndex = 0;
    descriptionMode = false;

    checkUiAddresses();
    uiReady = ready;
    // A table read ahead that the load did not take.
    discardReadAhead();
}

QString MainWindow::familyTableName(int loadType)
{
    return unsigned(loadType) == 2 ? QStringLiteral("QM37H25_EtherCAT_English.xlsx")
                                   : QStringLiteral("QM37H25_English.xlsx");
}

void MainWindow::readFamilyWorkbookAhead(int loadType)
{
    if (m_familyTableLoaded)
        return;
    const QString path = datafiles::locate(familyTableName(loadType));
    if (path.isEmpty())
        return;
    auto reader = std::make_shared<WorkbookReader>();
    // A workbook that cannot be read is read again, and reported, when the
    // table is loaded.
    if (!reader->open(path))
        return;
    // The group tables too (a few rows per call of continueReadAhead), for
    // the one-sheet workbook the table expects: what the load finds wrong in
    // them is reported when they are taken.
    if (reader->sheetCount() == 1 && grouptree::hasTableHeaders(*reader)) {
        bool cut = false;
        const int groups = int(grouptree::readGroupEntries(*reader, &cut).size());
        m_aheadLoad = std::make_unique<paramworkbook::SheetLoad>(*reader, groups, rowColours, &m_table);
        m_aheadTableGroups = groups;
        m_aheadTableSheet = reader.get();
    }
    m_aheadWorkbook = std::move(reader);
    m_aheadPath = path;
    m_aheadStamp = QFileInfo(path).lastModified();
}

bool MainWindow::continueReadAhead(int rows)
{
    if (!m_aheadLoad)
        return true;
    if (!m_aheadLoad->loadRows(rows))
        return false;
    m_aheadTable = std::make_unique<paramworkbook::ParameterTable>(m_aheadLoad->take());
    m_aheadLoad.reset();
    return true;
}

std::unique_ptr<paramworkbook::ParameterTable> MainWindow::takeTableReadAhead(
    const WorkbookReader &sheet)
{
    // The rows not read ahead yet, now.
    continueReadAhead(std::numeric_limits<int>::max());
    std::unique_ptr<paramworkbook::ParameterTable> table = std::move(m_aheadTable);
    const bool same = table && &sheet == m_aheadTableSheet && sheet.currentSheetIndex() == 0
        && m_table.groupCount == m_aheadTableGroups;
    m_aheadTableSheet = nullptr;
    if (!same) {
        discardTableReadAhead(std::move(table));
        return nullptr;
    }
    return table;
}

void MainWindow::discardTableReadAhead(std::unique_ptr<paramworkbook::ParameterTable> table)
{
    if (table)
        for (QStandardItemModel *model : qAsConst(table->groupModels))
            delete model;
}

void MainWindow::discardReadAhead()
{
    m_aheadWorkbook.reset();
    m_aheadTableSheet = nullptr;
    if (m_aheadLoad)
        discardTableReadAhead(
            std::make_unique<paramworkbook::ParameterTable>(m_aheadLoad->take()));
    m_aheadLoad.reset();
    discardTableReadAhead(std::move(m_aheadTable));
}

std::shared_ptr<WorkbookReader> MainWindow::takeWorkbookReadAhead(const QString &path)
{
    std::shared_ptr<WorkbookReader> reader = std::move(m_aheadWorkbook);
    m_aheadWorkbook.reset();
    // Only the same file, unchanged since.
    if (!reader || path != m_aheadPath || QFileInfo(path).lastModified() != m_aheadStamp) {
        // The reader may be what the rows read ahead come from.
        m_aheadWorkbook = std::move(reader);
        discardReadAhead();
        return nullptr;
    }
    return reader;
}

HubOwner &MainWindow::ownerWindow() const
{
    return m_ownerWindow ? *m_ownerWindow : noOwner;
}

HubWindows &MainWindow::windows() const
{
    return m_windows ? *m_windows : noWindows;
}

void MainWindow::setWindows(std::unique_ptr<HubWindows> windows)
{
    m_windows = std::move(windows);
    // The value column edits with the spin box until a row says otherwise.
    ui->m_tableView->setItemDelegateForColumn(2, this->windows().itemEditor(false));
}

MainWindow::~MainWindow()
{
    // The windows outlive this body as children: what they ask of the hub
    // while they go gets the answers of no window, and builds none.
    stopBuildingWindows();
    m_windows.reset();
    // The jobs, destroyed after this body, may still count: no status then.
    linkFailureCount.onCrossing({});
    closeUsb();
    delete ui;
}

void MainWindow::fillRowColours()
{
    const QColor colours[] = {{255, 255, 255}, {156, 156, 156}, {255, 173, 218},
                              {255, 224, 153}, {230, 255, 0},   {144, 238, 144}};
    for (int i = 0; i < 6; ++i) {
        const QColor &c = colours[i];
        rowColours.insert(i + 1, c);
        rowStyleSheets.insert(i + 1, QStringLiteral("background-color: rgb(%1, %2, %3);")
                                         .arg(c.red()).arg(c.green()).arg(c.blue()));
    }
    const QPair<QLabel *, int> legend[] = {{ui->label_6, 4}, {ui->label_10, 5}, {ui->label_8, 6},
                                           {ui->label_9, 2}, {ui->label_7, 3},  {ui->label_11, 1}};
    for (const auto &entry : legend)
        entry.first->setStyleSheet(rowStyleSheets.value(entry.second));
}

void MainWindow::createJobTimers()
{
    auto makeTimer = [this](int interval) {
        auto *t = new QTimer(this);
        t->setInterval(interval);
        t->stop();
        return t;
    };
    pollTimer = makeTimer(90);
    linkFailureCount = 1000;
    followLinkFailures();
    reconnectTimer = makeTimer(1000);
    tableReadTimer = makeTimer(180);
    transferTimer = makeTimer(66);
    requestTimer = makeTimer(90);
    singleWriteTimer = makeTimer(70);
    connect(singleWriteTimer, &QTimer::timeout, this, &MainWindow::set_time6);
    diDoTimer = makeTimer(60);
    commandTimer = makeTimer(60);
    alarmMaskTimer = makeTimer(80);
    scopeSetupTimer = makeTimer(38);
    housekeepingTimer = new QTimer(this);
    housekeepingTimer->setInterval(500);
    connect(housekeepingTimer, &QTimer::timeout, this, &MainWindow::set_time11);
    housekeepingTimer->start();
    // The quiet spell that asks for a new table read is an outage: a drive
    // that answers another job is no outage, however long that job keeps the
    // line from the poll. Counted as an outage, it started a table read in
    // the middle of a long run of writes, and the read stored values the
    // writes were about to change.
    connect(&m_driveLink, &DriveLink::driveAnswered, this, [this] { linkQuietTicks = 0; });
    readingTable = downloadingTable = false;
    linkQuietTicks = 0;
    connectJobTimers();
    createJobs();
    scopeTimer = makeTimer(1);
    connect(scopeTimer, &QTimer::timeout, this, &MainWindow::set_time12);
}

void MainWindow::createJobs()
{
    const JobParts parts{m_driveLink, m_table, *this, *this, *this, *this};
    auto restartPollAndReport = [this] {
        if (!pollTimer->isActive())
            pollTimer->start();
        reportLinkError();
    };
    pollJob = new PollJob(parts, this);
    connect(pollJob, &PollJob::blockRead, this, &MainWindow::decodeMonitorBlock);
    connect(pollJob, &PollJob::usbReadFailed, this,
            [this](const QString &text) { reportToUser(1, 0, QStringLiteral("error"), text); });
    connect(pollJob, &PollJob::deviceGone, this, [this] { handleLinkTimeout(1); });
    connect(pollJob, &PollJob::linkDown, this, &MainWindow::showPollLinkDown);
    connect(pollJob, &PollJob::linkHealthy, this, &MainWindow::showPollLinkHealthy);
    readBackJob = new ReadBackJob(parts, this);
    singleWriteJob = new SingleWriteJob(parts, writeQueue, readBackJob, this);
    requestJob = new RequestJob(parts, requestQueue, readBackJob, this);
    diDoJob = new DiDoJob(parts, diDoQueue, this, readBackJob, this);
    connectPollJob();
    alarmMaskJob = new AlarmMaskJob(parts, this);
    commandJob = new CommandJob(parts, commandQueue, readBackJob, this);
    scopeSampling = new ScopeSampling(parts, *this, singleWriteJob, writeQueue, ownerWindow(), this);
    for (DriveJob *job : std::initializer_list<DriveJob *>{singleWriteJob, requestJob, diDoJob,
                                                           alarmMaskJob, commandJob}) {
        connect(job, &DriveJob::gaveUp, this, restartPollAndReport);
        connect(job, &DriveJob::linkError, this, &MainWindow::reportLinkError);
        connect(job, &DriveJob::refused, this, &MainWindow::reportRefusal);
    }
    connect(requestJob, &RequestJob::eepromSaved, this, &MainWindow::showEepromSaved);
    connect(diDoJob, &DiDoJob::finished, this, &MainWindow::emitSignals);
    connect(alarmMaskJob, &AlarmMaskJob::finished, this, &MainWindow::emitSignals);
    connect(commandJob, &CommandJob::calibrationRead, this, &MainWindow::calibrationRead);
    createTableJobs();
}

void MainWindow::connectJobTimers()
{
    connect(pollTimer, &QTimer::timeout, this, &MainWindow::set_time);
    connect(reconnectTimer, &QTimer::timeout, this, &MainWindow::set_time3);
    connect(tableReadTimer, &QTimer::timeout, this, &MainWindow::set_time2);
    connect(transferTimer, &QTimer::timeout, this, &MainWindow::set_time4);
    // Command step 5 reads the drive's calibration value for the download
    // that asked for it.
    connect(this, &MainWindow::calibrationRead, this, &MainWindow::confirmDownload);
    connect(requestTimer, &QTimer::timeout, this, &MainWindow::set_time5);
    connect(diDoTimer, &QTimer::timeout, this, &MainWindow::set_time7);
    connect(commandTimer, &QTimer::timeout, this, &MainWindow::set_time8);
    connect(alarmMaskTimer, &QTimer::timeout, this, &MainWindow::set_time9);
    connect(scopeSetupTimer, &QTimer::timeout, this, &MainWindow::set_time10);
    requestCode = 0;
}

// Job ticks whose jobs are built in their own classes later; until then a
// tick does nothing.
