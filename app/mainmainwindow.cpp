#include "app/mainmainwindow.h"

#include "alarms/alarmmainwindow.h"
#include "app/appresources.h"
#include "app/steppedbuild.h"
#include "app/dialogseam.h"
#include "app/exitdialog.h"
#include "app/firstusetip1dialog.h"
#include "app/helpmainwindow.h"
#include "app/initloadparadialog.h"
#include "app/popinforform.h"
#include "app/windowfit.h"
#include "drivefunctions/operationmodedialog.h"
#include "linkwindows/comconfigdialog.h"
#include "linkwindows/comconfigform.h"
#include "linkwindows/tongxinmainwindow.h"
#include "monitor/mainwindow1.h"
#include "monitor/qmeter.h"
#include "hub/mainwindow.h"
#include "scope/osc_fftwmainwindow.h"
#include "scope/osc_main.h"
#include "wizard/wizardmainwindow.h"
#include "app/downloadtipsdialog.h"
#include "app/informationdialog.h"
#include "app/versioninfordialog.h"
#include "drivefunctions/commandsourcedialogs.h"
#include "drivefunctions/dischargeform.h"
#include "drivefunctions/dixdoxconfigdialog.h"
#include "drivefunctions/voltagedetectconfigdialog.h"
#include "factory/intelligenttoolmainwindow.h"
#include "factory/nj_productdialog.h"
#include "factory/test1dialog.h"
#include "factory/versionnumberwritemainwindow.h"
#include "fieldbus/activecanopendialog.h"
#include "fieldbus/canopenmappingmainwindow.h"
#include "fieldbus/ecat_pao_mapmainwindow.h"
#include "wizard/initparadialog.h"
#include "wizard/initpataconfigmotordialog.h"
#include "wizard/linkparamdialogs.h"
#include "wizard/wizardtestdialog.h"
#include "paramtable/initreadtablewindow.h"
#include "paramtable/itemeditors.h"
#include "paramtable/logindialog.h"
#include "paramtable/readonlyparatablemainwindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTimer>

namespace
{

// The shell whose notice form shows the program's pop-up notices.
MainMainWindow *noticeShell = nullptr;

const char *const noticeIcons[]
    = { "://images2/错误1.png", "://images2/警告1.png", "://images2/提示1.png" };

template<class Window> void closeWindow(Window *window)
{
    if (window)
        window->close();
}

} // namespace

MainMainWindow::MainMainWindow(QWidget *parent, const QString &defaultTableFile_)
    : QMainWindow(parent)
{
    registerResources();
    startupTimer = new QTimer(this);
    startupTimer->setInterval(200);
    // The tick comes at 200 ms, not up to a twentieth later as a coarse
    // timer may fire.
    startupTimer->setTimerType(Qt::PreciseTimer);
    connect(startupTimer, &QTimer::timeout, this, &MainMainWindow::set_timer2);
    startupTimer->start();
    defaultTableFile = defaultTableFile_;
    hide();

    // While nothing is on screen yet, what does not depend on the drive
    // family is built, a step per turn of the event loop: the monitor, the
    // hub without its table, the frame. The start-up tick finishes what is
    // left, loads the family's table and shows the frame.
    m_prebuild = new SteppedBuild(this);
    // The start-up question first, hidden until the tick asks it.
    m_prebuild->add([this] { prepareFamilyDialog(); });
    m_prebuild->add([this] {
        mainWindow1 = new MainWindow1(this, defaultTableFile, 0, m_prebuild);
        m_prebuild->add([this] { buildFrame(); });
        // The workbook of the family the question offers first, read while
        // the question waits.
        m_prebuild->add([this] {
            mainWindow1->paraTableWindow->readFamilyWorkbookAhead(StandardBusType);
            readTableAheadStep();
        });
    });
    m_prebuild->start();
}

MainMainWindow::~MainMainWindow()
{
    if (noticeShell == this) {
        noticeShell = nullptr;
        WidgetDialogSeam::setNoticeHandler(nullptr);
    }
    // The start-up dialog has no parent, so nothing else deletes it.
    delete initLoadParaDialog;
}

void MainMainWindow::set_timer2()
{
    startupTimer->stop();
    if (m_familyAsked)
        return;
    m_familyAsked = true;
    prepareFamilyDialog();
    initLoadParaDialog->hide();
    hide();
    // Ends with "Ok" (the dialog hides itself) or with the dialog closed;
    // the family stays 0 then. The building goes on while it is open.
    dialogs::exec(initLoadParaDialog);
    m_familyKnown = true;
    createToolWindows();
    for (QMeter *meter : mainWindow1->meters)
        if (meter)
            meter->timer->start();
}

void MainMainWindow::readTableAheadStep()
{
    // A few hundred rows a turn: a long table keeps the loop turning.
    constexpr int RowsPerStep = 300;
    m_prebuild->add([this] {
        if (!mainWindow1->paraTableWindow->continueReadAhead(RowsPerStep))
            readTableAheadStep();
    });
}

void MainMainWindow::prepareFamilyDialog()
{
    if (!initLoadParaDialog)
        initLoadParaDialog = new InitLoadParaDialog(nullptr);
}

void MainMainWindow::createToolWindows()
{
    // Whatever of the family-free part is not built yet is built now.
    m_familyKnown = true;
    m_prebuild->finish();
    MainWindow *hub = mainWindow1->paraTableWindow;
    if (!hub->familyTableLoaded()) {
        hub->loadFamilyTable();
        mainWindow1->loadSetValuesFromTable();
    }
    showFamilyMenus();
    routeNoticesHere();

    // USB until the link choice says otherwise.
    hub->linkType = DriveLink::Usb;

    // The set values may have changed what the monitor needs.
    fitSubWindow(subWindow(MonitorIndex));

    createLinkChoiceTimer();
    linkChoiceTimer->start();

    show();

    // The alarm window records the fault history from the first polled
    // fault word on, hidden or not, so it stands before the link is chosen;
    // it is built once the frame has been painted (see event()).
    m_startupSteps = new SteppedBuild(this);
    m_startupSteps->add([this] { alarmWindow.get(); });
}

bool MainMainWindow::event(QEvent *event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::Paint && m_startupSteps && !m_startupSteps->isRunning()
        && !m_startupSteps->isFinished())
        m_startupSteps->start();
    return handled;
}

void MainMainWindow::buildFrame()
{
    setUpToolWindowFactories();
    buildMdiArea();
    buildToolBar();

    mainWindow1->move(5, 60);
    mainWindow1->show();

    aboutText = QStringLiteral(
        "Version number of upper computer software: v2.3.6 \nUpdate date: January 8, 2026");
    setWindowTitle(QStringLiteral("Servo driver debugging software v2.3.6"));

    registerWindows();

    auto *notice = new QLabel(this);
    notice->setFrameShadow(QFrame::Sunken);
    notice->setStyleSheet(
        QStringLiteral("background-color: rgb(220, 220, 220);color: rgb(0, 0, 0);"));
    notice->setText(QStringLiteral("Kelvo servo drives: commissioning, tuning and monitoring"));
    notice->setAlignment(Qt::AlignRight);
    shellStatusBar = new QStatusBar;
    // The image is not among the program's resources; the bar shows none.
    shellStatusBar->setStyleSheet(QStringLiteral("border-image: url(:/images1/log21.png);"));
    setStatusBar(shellStatusBar);
    shellStatusBar->addWidget(notice, 12);

    setWindowIcon(QIcon(QStringLiteral("://images1/123.png")));
    setMinimumSize(500, 400);
    // 1100 x 780 at (100, 10) where the screen has room for it; a laptop
    // screen or a scaled desktop gets the shell shrunk and moved inside.
    windowfit::placeTopLevel(this, QPoint(100, 10), QSize(1100, 780));
    // The area's size is known once the frame has been laid out.
    layout()->activate();
}

bool MainMainWindow::startupBuildRunning() const
{
    return !m_startupSteps || !m_startupSteps->isFinished();
}

void MainMainWindow::setUpToolWindowFactories()
{
    // Each goes into its frame of the area as soon as it is built.
    const auto placed = [this](int index) {
        return [this, index](QWidget *window) { adoptToolWindow(index, window); };
    };
    oscWindow.setFactory([this] { return new OSC_MAIN(this); },
                         [this, place = placed(OscilloscopeIndex)](QWidget *scope) {
                             place(scope);
                             mainWindow1->scopeWindowBuilt();
                         });
    fftWindow.setFactory([this] { return new OSC_FFTWMainWindow(this); }, placed(SpectrumIndex));
    alarmWindow.setFactory([this] { return new AlarmMainWindow(this); }, placed(AlarmIndex));
    tongxinWindow.setFactory([this] { return new TongxinMainWindow(this); },
                             placed(LinkWindowIndex));
    exitDialog.setFactory([this] { return new ExitDialog(this); });
    helpWindow.setFactory([this] { return new HelpMainWindow(this); }, placed(HelpIndex));
    popInforForm.setFactory([this] { return new PoPInforForm(this); }, placed(NoticeIndex));
}

void MainMainWindow::createFftWindow()
{
    fftWindow.get();
}

void MainMainWindow::createLinkChoiceTimer()
{
    linkChoiceTimer = new QTimer(this);
    linkChoiceTimer->setInterval(100);
    linkChoiceTimer->stop();
    connect(linkChoiceTimer, &QTimer::timeout, this, &MainMainWindow::set_timer1);
}

void MainMainWindow::routeNoticesHere()
{
    noticeShell = this;
    WidgetDialogSeam::setNoticeHandler(
        [](NoticeKind kind, const QString &title, const QString &text) {
            if (noticeShell)
                noticeShell->showNoticeForm(1, int(kind), title, text);
        });
}

void MainMainWindow::showNoticeForm(int mode, int kind, const QString &title, const QString &text)
{
    if (!popInforForm)
        return;
    showSubWindow(mode, popInforForm);
    popInforForm->showPopup(mode, kind, title, text);
    QMdiSubWindow *sub = subWindow(NoticeIndex);
    if (!sub)
        return;
    sub->setWindowTitle(title);
    sub->setFixedSize(popInforForm->width() + 25, popInforForm->height() + 40);
    if (kind >= 0 && kind <= 2)
        sub->setWindowIcon(QIcon(QString::fromUtf8(noticeIcons[kind])));
}

void MainMainWindow::closeEvent(QCloseEvent *event)
{
    // Before the tool windows exist there is nothing to confirm.
    if (exitDialog && !exitDialog->exitConfirmed) {
        event->ignore();
        exitDialog->exitConfirmed = false;
        exitDialog->show();
        return;
    }
    event->accept();
    closeAllWindows();
}

void MainMainWindow::closeAllWindows()
{
    closeWindow(oscWindow.peek());
    if (mainWindow1) {
        closeWindow(mainWindow1->readOnlyTableWindow.peek());
        closeWindow(mainWindow1->dixDoxConfigDialog.peek());
        closeWindow(mainWindow1->operationModeDialog);
        closeWindow(mainWindow1->initReadTableWindow);
    }
    // Only what has been built is closed: nothing is built to be closed.
    if (MainWindow *hub = mainWindow1 ? mainWindow1->paraTableWindow : nullptr) {
        WizardMainWindow *wizard = hub->wizardWindow.peek();
        closeWindow(hub->signInDialog.peek());
        closeWindow(wizard ? wizard->savedNoticeDialog : nullptr);
        closeWindow(hub->canParaDialog.peek());
        closeWindow(wizard ? wizard->testResultDialog : nullptr);
        closeWindow(hub->linkChoiceForm.peek());
        closeWindow(wizard);
        closeWindow(hub->comTimeoutDialog.peek());
        closeWindow(hub->canopenMappingWindow.peek());
        closeWindow(hub->versionInfoDialog.peek());
        closeWindow(hub->dischargeForm.peek());
        closeWindow(hub->fixtureTestWindow.peek());
        closeWindow(hub->linkChoiceDialog.peek());
        closeWindow(hub->firstUseTipDialog.peek());
        closeWindow(hub->versionWriteWindow.peek());
        closeWindow(hub->ecatMappingWindow.peek());
        closeWindow(hub->analogInputDialog.peek());
        closeWindow(hub->directPulseDialog.peek());
        closeWindow(hub->pwmInputDialog.peek());
        closeWindow(hub->commandSourceDialog.peek());
        closeWindow(hub->activeCanopenDialog.peek());
        closeWindow(hub->voltageDetectDialog.peek());
        closeWindow(hub->downloadTipsDialog.peek());
        closeWindow(hub->test1Dialog.peek());
        closeWindow(hub);
    }
    closeWindow(fftWindow.peek());
    closeWindow(mainWindow1);
    closeWindow(exitDialog.peek());
    closeWindow(tongxinWindow.peek());
    closeWindow(alarmWindow.peek());
    closeWindow(helpWindow.peek());
}
