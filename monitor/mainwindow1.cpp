/*
 * Builds the monitor window around the parameter-table hub and keeps its panels sized. The
 * constructor sets up the form and the hub, then has three parts run in order: the dashboard, the
 * panels with the lamps, and last the tool bar, connections and measuring. They run at once or as
 * steps of the caller's SteppedBuild. measurePanelFloors records what the panels need and the
 * window's natural size; each resize then goes through layoutPanels, which fits the proportional
 * sizes to those floors and passes them to applyPanelSizes. The hub asks for the load type during
 * construction, so what startupLoadType reads must be set before the hub is made.
 */
#include "monitor/mainwindow1.h"

#include "ui_mainwindow1.h"

#include "app/appresources.h"
#include "app/hubwindowset.h"
#include "app/informationdialog.h"
#include "app/initloadparadialog.h"
#include "app/mainmainwindow.h"
#include "app/steppedbuild.h"
#include "monitor/dashboard.h"
#include "drivefunctions/dixdoxconfigdialog.h"
#include "drivefunctions/operationmodedialog.h"
#include "monitor/panellayout.h"
#include "hub/mainwindow.h"
#include "paramtable/initreadtablewindow.h"
#include "paramtable/readonlyparatablemainwindow.h"
#include "drivefunctions/commandsourcedialogs.h"
#include "drivefunctions/dischargeform.h"
#include "drivefunctions/voltagedetectconfigdialog.h"
#include "paramtable/itemeditors.h"
#include "paramtable/logindialog.h"

#include <QAction>
#include <QCloseEvent>
#include <QLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <functional>

MainWindow1::MainWindow1(QWidget *parent, const QString &tableFileName, int loadTypeWithoutShell,
    SteppedBuild *steps)
    : QMainWindow(parent), ui(new Ui::MainWindow1), m_loadTypeWithoutShell(loadTypeWithoutShell)
{
    registerResources();
    // Null without a parent and also when the parent is not the shell; both count as running
    // without a shell. It has to be set before the hub is built, because startupLoadType reads it.
    mainMainWindow = qobject_cast<MainMainWindow *>(parent);
    ui->setupUi(this);
    scopePointCount = 0;

    initReadTableWindow = new InitReadTableWindow(this, this);
    tableReadRequest = 2;
    // The hub asks this window for the load type while it is built.
    HubWindowSet::PlaceToolWindow place;
    // The lambda takes the pointer by value, since the function outlives the if that declares
    // shell. Without a shell, place stays an empty function.
    if (MainMainWindow *shell = mainMainWindow)
        place = [shell](int index, QWidget *window) { shell->adoptToolWindow(index, window); };
    paraTableWindow = createHubWithWindows(this, parent, tableFileName, std::move(place));
    connectMonitorFeed();
    // Follows the parent and not the cast above: a parent of another class would also delete the
    // hub through the Qt tree, so the destructor must then leave it alone.
    m_ownsHub = parent == nullptr;
    // The read-only table shows the hub's read-only model, which the hub
    // keeps up to date: the window is built when it is first opened.
    readOnlyTableWindow.setFactory(
        [this] {
            auto *window = new ReadOnlyParaTableMainWindow(this, this);
            window->showParameterModel(paraTableWindow->readOnlyModel);
            window->formatReadOnlyColumns();
            return window;
        },
        [this](QWidget *window) {
            if (mainMainWindow)
                mainMainWindow->adoptToolWindow(ReadOnlyTableIndex, window);
        });

    ui->widget->setStyleSheet(QStringLiteral("background-color:rgb(217, 217, 217);"));
    ui->widget_2->setStyleSheet(QStringLiteral("background-color: rgb(207, 207, 207);"));
    ui->widget_3->setStyleSheet(QStringLiteral("background-color:rgb(207, 207, 207);"));
    ui->widget_4->setStyleSheet(QStringLiteral("background-color:rgb(207, 207, 207);"));

    // The rest a turn of the event loop each when the shell builds this
    // window while it waits for the start-up tick.
    const std::function<void()> parts[] = { [this] { buildDashboard(); },
        [this] {
            finishPanels();
            initStatusLamps();
        },
        [this] { finishBuilding(); } };
    for (const std::function<void()> &part : parts) {
        // The parts capture nothing but this, so they can run after the constructor has returned.
        // Without steps they run here, in the same order, and the window is whole on return.
        if (steps)
            steps->add(part);
        else
            part();
    }
}

void MainWindow1::finishPanels()
{
    ui->groupBox_2->setStyleSheet(QStringLiteral("background-color: rgb(237, 237, 237);"));
    for (QWidget *box : { ui->groupBox, ui->groupBox_7, ui->groupBox_11, ui->groupBox_12 })
        box->setStyleSheet(QStringLiteral("background-color: rgb(232, 232, 232);"));
    ui->groupBox_3->setStyleSheet(
        QStringLiteral("background-color: rgb(255, 211, 155);color: rgb(0, 0, 0);"));
    ui->groupBox_2->setTitle(QStringLiteral("temperature"));

    infoDialog = new InformationDialog(this);

    // Neither timer is started here. Both are repeating timers whose slots stop them at the first
    // timeout, so each start gives one shot: 800 ms for set_time2, 1000 ms for set_time4.
    successTimer = new QTimer(this);
    successTimer->setInterval(800);
    connect(successTimer, &QTimer::timeout, this, &MainWindow1::set_time2);
    secondTimer = new QTimer(this);
    secondTimer->setInterval(1000);
    connect(secondTimer, &QTimer::timeout, this, &MainWindow1::set_time4);

}

void MainWindow1::finishBuilding()
{
    // The tool bar, texts and fonts come before the measuring further down, because they count in
    // the minimum sizes read there.
    buildMonitorToolBar();
    connectMonitorSignals();
    connectSetPointFields();
    initScopePoints();

    ui->pushButton_35->setText(QStringLiteral("FaultReset"));
    ui->groupBox_3->setTitle(QStringLiteral("Enabled time"));
    ui->groupBox->setTitle(QStringLiteral("Real State 1"));
    ui->groupBox_11->setTitle(QStringLiteral("Real State 2"));
    ui->groupBox_7->setTitle(QStringLiteral("Real Fault 1"));
    ui->groupBox_12->setTitle(QStringLiteral("Real Fault 2"));
    ui->pushButton_39->setText(QString());

    // Another name for the form's own label, not a second widget. The font, text and colour lines
    // below go through it, so it must be set first.
    modeLabel = ui->label_2;
    QFont opFont = ui->label->font();
    opFont.setPointSize(12);
    opFont.setWeight(85);
    ui->label->setFont(opFont);
    ui->label->setText(QStringLiteral("Op mode:"));
    ui->label->setAlignment(Qt::AlignCenter);
    ui->label->setStyleSheet(
        QStringLiteral("color:rgb(0, 0, 0);background-color:rgb(255, 222, 173);"));
    // A layout gives a hidden widget no room, so this caption does not count in the sizes measured
    // below.
    ui->label->hide();
    QFont modeFont = modeLabel->font();
    modeFont.setPointSize(13);
    modeFont.setWeight(85);
    modeLabel->setFont(modeFont);
    modeLabel->setText(QStringLiteral(" ------"));
    modeLabel->setAlignment(Qt::AlignCenter);
    modeLabel->setStyleSheet(
        QStringLiteral("color:rgb(0, 0, 0);background-color:rgb(255, 213, 183);"));

    ui->pushButton_3->setText(QStringLiteral("OpenEnable"));
    ui->pushButton_4->setText(QStringLiteral("CloseEnable"));
    ui->pushButton_37->setText(QStringLiteral("Op Mode"));
    ui->groupBox_5->setTitle(QString());
    for (QWidget *button :
        { ui->pushButton_3, ui->pushButton_4, ui->pushButton_35, ui->pushButton_37 })
        button->setStyleSheet(QStringLiteral("background-color: rgb(225,225,225);"));

    monitorTitleText = QStringLiteral("monitor");
    linkLostText = QStringLiteral("Lost connection to drive");
    linkOkText = QStringLiteral("Successfully connected to the drive");
    setWindowIcon(QIcon(QStringLiteral(":/images2/Monitor2.png")));

    // Taking the form's top layout off its container lets the panels fill
    // the window and follow its size.
    ui->centralWidget->setLayout(ui->verticalLayout_10);
    // The form's container is empty now.
    ui->verticalLayoutWidget_10->hide();

    // The natural size: every panel at what it needs.
    measurePanelFloors();
    // Must follow measurePanelFloors: the size hint used here then already contains the fixed
    // panel sizes.
    adjustSize();
    setWindowTitle(QString());
    hide();
    // If the hub has no table yet, the set-point fields are not filled here, and
    // loadSetValuesFromTable has to be called again once it has one.
    if (paraTableWindow->familyTableLoaded())
        loadSetValuesFromTable();
}


void MainWindow1::loadSetValuesFromTable()
{
    // The set-point fields' own reactions to an edit are not for this fill.
    QSignalBlocker blockers[3] = { QSignalBlocker(setValueEdits[0]),
        QSignalBlocker(setValueEdits[1]), QSignalBlocker(setValueEdits[2]) };
    // The blockers cover the three line edits but not the spin boxes, whose signals still go out
    // when the fill changes them. Blocking ends when the function returns.
    dashboard::fillSetValues(paraTableWindow, this, setValueEdits, setValueBoxes);
}

MainWindow1::~MainWindow1()
{
    // Without a parent the hub has nobody else to end it; it must not outlive
    // the monitor it points to. With one (the shell) it goes with the Qt
    // tree and may already be gone here.
    if (m_ownsHub)
        delete paraTableWindow;
    // Frees just the object holding the form's pointers; the widgets are children of this window
    // and go with the base class destructor.
    delete ui;
}

int MainWindow1::startupLoadType() const
{
    // Reached while the constructor is still building the hub, so it may rely on nothing but the
    // shell pointer and the stored load type.
    if (!mainMainWindow)
        return m_loadTypeWithoutShell;
    // A shell builds this window while its start-up question waits.
    if (!mainMainWindow->familyKnown())
        return -1;
    // The dialog's choice wins while the dialog exists: with 2 chosen there the result is 2,
    // whatever the constructor was given. Once the pointer is null, the constructor's value is the
    // answer, 0 by default.
    if (mainMainWindow->initLoadParaDialog)
        return mainMainWindow->initLoadParaDialog->loadType;
    return m_loadTypeWithoutShell;
}

// initStatusLamps: mainwindow1_lamps.cpp.

void MainWindow1::buildMonitorToolBar()
{
    QIcon eepromIcon;
    eepromIcon.addFile(QStringLiteral(":/images2/SaveEEP1.png"), QSize(100, 100));
    eepromAction = new QAction(eepromIcon, QStringLiteral("&EEPROM"), this);
    diDoAction = new QAction(
        QIcon(QStringLiteral(":/images2/Config_DiDo1.png")), QStringLiteral("&DI/DO"), this);
    testAction = new QAction(QStringLiteral("&测试1"), this);
    // The action is added and connected like the other two; its visibility alone keeps it off the
    // tool bar.
    testAction->setVisible(false);

    toolBar = new QToolBar(QStringLiteral("MainMenu"), this);
    toolBar->addAction(eepromAction);
    toolBar->addAction(diDoAction);
    toolBar->addAction(testAction);
    addToolBar(toolBar);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar->setStyleSheet(QStringLiteral("background-color:rgb(220, 220, 220);"));

    const QString eepromTip = QStringLiteral(
        "In order to restart the current configuration parameters, you need to save the drive "
        "data to the external EEPROM!");
    eepromAction->setToolTip(eepromTip);
    eepromAction->setStatusTip(eepromTip);
    const QString diDoTip = QStringLiteral(
        "Di / do function configuration, status monitoring, command 0, 1 monitoring");
    diDoAction->setToolTip(diDoTip);
    diDoAction->setStatusTip(diDoTip);

    // No context menu, so the tool bar cannot be hidden by a right click.
    setContextMenuPolicy(Qt::NoContextMenu);

    QFont actionFont;
    actionFont.setPointSize(11);
    actionFont.setWeight(50);
    for (QAction *action : { eepromAction, diDoAction, testAction })
        action->setFont(actionFont);

    connect(eepromAction, &QAction::triggered, this, &MainWindow1::on_pushButton_clicked);
    connect(diDoAction, &QAction::triggered, this, &MainWindow1::on_pushButton_36_clicked);
    connect(testAction, &QAction::triggered, this, &MainWindow1::m_TestAction_clicked);
}

void MainWindow1::connectMonitorSignals()
{
    // The hub and the operation-mode dialog must both exist by now, since connect with a null
    // sender makes no connection and just prints a warning.
    connect(paraTableWindow, &MainWindow::emitFlag1, this, &MainWindow1::recSignal);
    connect(paraTableWindow, &MainWindow::emitSignals, this, &MainWindow1::recSignals);
    connectHub();
    // The leading :: is needed because the member operationModeDialog hides the class of the same
    // name inside this class.
    connect(
        operationModeDialog, &::operationModeDialog::emitSignal2, this, &MainWindow1::recSignal2);
    connectDialogLoaders();
}

void MainWindow1::initScopePoints()
{
    // Taken by reference, as clearing a copy would leave the stored buffers filled.
    for (QVector<QPointF> &points : scopePoints)
        points.clear();
    scopePointCount = 1;
}

void MainWindow1::measurePanelFloors()
{
    // The dials need room for their 0-360 scale, whatever their layout says.
    const QSize dialFloor = ui->groupBox_9->minimumSizeHint()
                                .expandedTo(ui->groupBox_10->minimumSizeHint())
                                .expandedTo(QSize(150, 150));
    // expandedTo works on width and height separately: hints of 120x170 and 160x140 give 160x170
    // for both dials, with 150 as the least value in either direction.
    PanelSizes f;
    f.dialWidth = dialFloor.width();
    f.dialHeight = dialFloor.height();
    f.controlHeight = ui->groupBox_5->minimumSizeHint().height();
    f.temperatureWidth = ui->groupBox_2->minimumSizeHint().width();
    f.temperatureHeight = ui->groupBox_2->minimumSizeHint().height();
    // The two boxes of a pair get one height, the larger need, so neither is cut: 90 and 110 give
    // 110.
    f.stateHeight = std::max(
        ui->groupBox->minimumSizeHint().height(), ui->groupBox_7->minimumSizeHint().height());
    f.state2Height = std::max(
        ui->groupBox_11->minimumSizeHint().height(), ui->groupBox_12->minimumSizeHint().height());
    // Measured on its own first and then evened out with the temperature width below: 180 and 140
    // make both 180.
    f.enabledTimeWidth = ui->groupBox_3->minimumSizeHint().width();
    f.enabledTimeHeight = ui->groupBox_3->minimumSizeHint().height();
    // The temperatures and the enabled time share one column.
    f.temperatureWidth = f.enabledTimeWidth = std::max(f.temperatureWidth, f.enabledTimeWidth);
    // Kept for layoutPanels, which never measures again while the natural size is valid. A panel
    // whose content grows later needs a new call of this method.
    m_panelFloors = f;
    applyPanelSizes(f);
    // The layout has to take in the new fixed sizes first, or the minimum size read next could
    // still be the old one. The central widget must have its layout by now, which finishBuilding
    // sets just before measuring.
    ui->centralWidget->layout()->activate();
    m_naturalSize = minimumSizeHint();
}

void MainWindow1::applyPanelSizes(const PanelSizes &s)
{
    // Fixing a size resizes the box at once, so the width() and height() read for the angle labels
    // below are already the new ones. The labels must therefore come after these four lines.
    ui->groupBox_9->setFixedHeight(s.dialHeight);
    ui->groupBox_9->setFixedWidth(s.dialWidth);
    ui->groupBox_10->setFixedHeight(s.dialHeight);
    ui->groupBox_10->setFixedWidth(s.dialWidth);
    // The angle labels are placed by hand and have to be moved with every change of the dial
    // boxes. Either may still be null, and is then skipped.
    if (electricAngleLabel)
        electricAngleLabel->setGeometry(angleLabelGeometry(ui->groupBox_10->width(),
            ui->groupBox_10->height(), electricAngleLabel->sizeHint()));
    if (mechanicalAngleLabel)
        mechanicalAngleLabel->setGeometry(angleLabelGeometry(ui->groupBox_9->width(),
            ui->groupBox_9->height(), mechanicalAngleLabel->sizeHint()));
    ui->groupBox_5->setFixedHeight(s.controlHeight);
    ui->groupBox_2->setFixedHeight(s.temperatureHeight);
    ui->groupBox->setFixedHeight(s.stateHeight);
    ui->groupBox_7->setFixedHeight(s.stateHeight);
    ui->groupBox_11->setFixedHeight(s.state2Height);
    ui->groupBox_12->setFixedHeight(s.state2Height);
    ui->groupBox_2->setFixedWidth(s.temperatureWidth);
    ui->groupBox_3->setFixedWidth(s.enabledTimeWidth);
    ui->groupBox_3->setFixedHeight(s.enabledTimeHeight);
}

void MainWindow1::layoutPanels()
{
    // A default QSize is invalid, so this holds until the first measuring is done. The differences
    // below are the spare room: a width of 1000 against a natural 900 gives 100, and a smaller
    // window gives a negative number.
    if (!m_naturalSize.isValid())
        measurePanelFloors();
    // The proportional shares where the window has room for them; never
    // less than what the panels need.
    applyPanelSizes(fitPanelSizes(panelSizes(width(), height()), m_panelFloors,
        width() - m_naturalSize.width(), height() - m_naturalSize.height()));
}

// The event is not needed, because width() and height() already give the new size when it arrives.
void MainWindow1::resizeEvent(QResizeEvent *)
{
    layoutPanels();
}

void MainWindow1::closeEvent(QCloseEvent *event)
{
    // Closing only hides the monitor's sub-window; the window lives on.
    event->ignore();
    // Inside the shell the sub-window around this widget has to be hidden as well, so the shell
    // does it. Without one the window hides itself.
    if (mainMainWindow)
        mainMainWindow->showSubWindow(0, this);
    else
        hide();
}

void MainWindow1::set_time1() { }

void MainWindow1::set_time2()
{
    if (successTimer->isActive())
        successTimer->stop();
    // Clears whichever marks are showing, not just the one that started the timer. Entries are
    // null until their labels are made.
    for (QLabel *label : successLabels)
        if (label && label->isVisible())
            label->hide();
}

void MainWindow1::set_time4()
{
    // Ends the timer at its first timeout, so its isActive() is true for about one second after a
    // start.
    secondTimer->stop();
}
