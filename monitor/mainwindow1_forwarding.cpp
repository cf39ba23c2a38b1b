// The monitor's doors for the hub and the windows it owns, which hold a
// pointer to the monitor but none to the shell: moving and showing tool
// windows, the oscilloscope, the shell title, and the signals that hand
// requests to the hub's jobs.
#include "monitor/mainwindow1.h"

#include "app/mainmainwindow.h"
#include "linkwindows/tongxinmainwindow.h"
#include "monitor/hubrules.h"
#include "hub/mainwindow.h"
#include "scope/scopeplaceholders.h"

#include <QLabel>
#include <QTimer>

namespace
{

// Shows a window that is hidden and activates it unless it is active.
void bringForward(QWidget *window)
{
    if (!window)
        return;
    if (window->isHidden())
        window->show();
    if (!window->isActiveWindow())
        window->activateWindow();
}

} // namespace

void MainWindow1::moveToolWindow(int index, int x, int y)
{
    if (mainMainWindow)
        mainMainWindow->moveSubWindow(x, y, index);
}

QRect MainWindow1::toolWindowGeometry(int index) const
{
    return mainMainWindow ? mainMainWindow->subWindowGeometry(index) : QRect();
}

QRect MainWindow1::shellGeometry() const
{
    return mainMainWindow ? mainMainWindow->geometry() : QRect();
}

void MainWindow1::showToolWindow(int mode, QWidget *widget)
{
    if (mainMainWindow)
        mainMainWindow->showSubWindow(mode, widget);
}

void MainWindow1::closeTongxinWindow()
{
    if (mainMainWindow && mainMainWindow->tongxinWindow)
        mainMainWindow->tongxinWindow->close();
}

void MainWindow1::setTongxinState()
{
    if (mainMainWindow && mainMainWindow->tongxinWindow)
        mainMainWindow->tongxinWindow->choiceState = 2;
}

void MainWindow1::plotScopeChannel(int channel)
{
    if (mainMainWindow)
        mainMainWindow->scopeDrawChannel(channel);
}

bool MainWindow1::isScopeChannelSelected(int channel) const
{
    return mainMainWindow && mainMainWindow->scopeChannelSelected(channel);
}

void MainWindow1::requestScopeReplot()
{
    if (mainMainWindow)
        mainMainWindow->scopeReplot();
}

void MainWindow1::requestScreenshot()
{
    if (mainMainWindow)
        mainMainWindow->saveScreenshot();
}

void MainWindow1::setModeText(const QString &text)
{
    if (modeLabel)
        modeLabel->setText(text);
}

int MainWindow1::locateSubWindow(QWidget *) const
{
    return 0;
}

void MainWindow1::updateShellTitle(const QString &, int flag)
{
    if (mainMainWindow && paraTableWindow)
        mainMainWindow->setWindowTitle(
            hubrules::shellTitle(paraTableWindow->linkType, flag, paraTableWindow->driveModelText));
}

void MainWindow1::m_exitApplicationClicked()
{
    // The shell's close asks the exit question first.
    if (mainMainWindow)
        mainMainWindow->close();
}

void MainWindow1::m_openMainClicked()
{
    bringForward(mainMainWindow);
}

void MainWindow1::m_openTongxinMainWindowClicked()
{
    if (mainMainWindow)
        bringForward(mainMainWindow->tongxinWindow);
}

void MainWindow1::m_openOsc_mainClicked()
{
    if (mainMainWindow)
        bringForward(mainMainWindow->oscWindow);
}

void MainWindow1::m_openAlarmMainWindowClicked()
{
    // The shell's "Alarm" tool-bar handler opens the alarm window.
    if (mainMainWindow)
        mainMainWindow->on_pushButton_5_clicked();
}

void MainWindow1::recSignal2(int flag)
{
    if (flag != 2 || !paraTableWindow)
        return;
    QTimer *timer = paraTableWindow->requestTimer;
    if (!timer || timer->isActive())
        return;
    timer->setInterval(paraTableWindow->serialTimeouts[0]);
    timer->start();
}

void MainWindow1::recSignal_DI_DO(int kind, const QString &addresses, const QString &values)
{
    // One Configure is one entry of the hub's DI/DO queue: a second one
    // waits behind the one being written instead of replacing its list.
    if (paraTableWindow && (kind == 1 || kind == 2))
        paraTableWindow->enqueueDiDo(kind, addresses, values);
}
