#include "app/mainmainwindow.h"

#include "alarms/alarmmainwindow.h"
#include "app/appresources.h"
#include "app/dialogseam.h"
#include "app/exitdialog.h"
#include "app/firstusetip1dialog.h"
#include "app/helpmainwindow.h"
#include "app/initloadparadialog.h"
#include "app/popinforform.h"
#include "app/windowfit.h"
#include "app/shellplaceholders.h"
#include "drivefunctions/drivefunctionplaceholders.h"
#include "factory/factoryplaceholders.h"
#include "fieldbus/fieldbusplaceholders.h"
#include "linkwindows/comconfigdialog.h"
#include "linkwindows/comconfigform.h"
#include "linkwindows/tongxinmainwindow.h"
#include "monitor/mainwindow1.h"
#include "monitor/qmeter.h"
#include "hub/mainwindow.h"
#include "paramtable/paramtableplaceholders.h"
#include "scope/scopeplaceholders.h"
#include "wizard/wizardplaceholders.h"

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
    connect(startupTimer, &QTimer::timeout, this, &MainMainWindow::set_timer2);
    startupTimer->start();
    defaultTableFile = defaultTableFile_;
    hide();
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
    if (initLoadParaDialog)
        return;
    initLoadParaDialog = new InitLoadParaDialog(nullptr);
    initLoadParaDialog->hide();
    hide();
    // Ends with "Ok" (the dialog hides itself) or with the dialog closed;
    // the family stays 0 then.
    dialogs::exec(initLoadParaDialog);
    createToolWindows();
    for (QMeter *meter : mainWindow1->meters)
        if (meter)
            meter->timer->start();
}

void MainMainWindow::createToolWindows()
{
    mainWindow1 = new MainWindow1(this, defaultTableFile);
    oscWindow = new OSC_MAIN(this);
    createFftWindow();
    alarmWindow = new AlarmMainWindow(this);
    tongxinWindow = new TongxinMainWindow(this);
    exitDialog = new ExitDialog(this);
    helpWindow = new HelpMainWindow(this);
    popInforForm = new PoPInforForm(this);
    routeNoticesHere();

    buildMdiArea();
    buildToolBar();

    mainWindow1->move(5, 60);
    mainWindow1->show();

    aboutText = QStringLiteral(
        "Version number of upper computer software: v2.3.6 \nUpdate date: January 8, 2026");
    setWindowTitle(QStringLiteral("Servo driver debugging software v2.3.6"));

    // USB until the link choice says otherwise.
    mainWindow1->paraTableWindow->linkType = 2;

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
    fitSubWindow(subWindow(MonitorIndex));

    createLinkChoiceTimer();
    linkChoiceTimer->start();

    show();
}

void MainMainWindow::createFftWindow()
{
    fftWindow = new OSC_FFTWMainWindow(this);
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
    closeWindow(oscWindow);
    if (mainWindow1) {
        closeWindow(mainWindow1->readOnlyTableWindow);
        closeWindow(mainWindow1->dixDoxConfigDialog);
        closeWindow(mainWindow1->operationModeDialog);
        closeWindow(mainWindow1->initReadTableWindow);
    }
    if (MainWindow *hub = mainWindow1 ? mainWindow1->paraTableWindow : nullptr) {
        WizardMainWindow *wizard = hub->wizardWindow;
        closeWindow(hub->signInDialog);
        closeWindow(wizard ? wizard->savedNoticeDialog : nullptr);
        closeWindow(hub->canParaDialog);
        closeWindow(wizard ? wizard->testResultDialog : nullptr);
        closeWindow(hub->linkChoiceForm);
        closeWindow(wizard);
        closeWindow(hub->comTimeoutDialog);
        closeWindow(hub->canopenMappingWindow);
        closeWindow(hub->versionInfoDialog);
        closeWindow(hub->dischargeForm);
        closeWindow(hub->fixtureTestWindow);
        closeWindow(hub->linkChoiceDialog);
        closeWindow(hub->firstUseTipDialog);
        closeWindow(hub->versionWriteWindow);
        closeWindow(hub->ecatMappingWindow);
        closeWindow(hub->analogInputDialog);
        closeWindow(hub->directPulseDialog);
        closeWindow(hub->pwmInputDialog);
        closeWindow(hub->commandSourceDialog);
        closeWindow(hub->activeCanopenDialog);
        closeWindow(hub->voltageDetectDialog);
        closeWindow(hub->downloadTipsDialog);
        closeWindow(hub->test1Dialog);
        closeWindow(hub);
    }
    closeWindow(fftWindow);
    closeWindow(mainWindow1);
    closeWindow(exitDialog);
    closeWindow(tongxinWindow);
    closeWindow(alarmWindow);
    closeWindow(helpWindow);
}
