// The link choice at start: the shell's 100 ms tick asks USB or serial until
// a choice is stored, then opens that link once.
#include "app/mainmainwindow.h"

#include "app/dialogseam.h"
#include "app/exitdialog.h"
#include "app/firstusetip1dialog.h"
#include "linkwindows/comconfigdialog.h"
#include "linkwindows/settingdialog.h"
#include "linkwindows/tongxinmainwindow.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"

#include <QAction>
#include <QIcon>
#include <QSerialPort>
#include <QTimer>

void MainMainWindow::set_timer1()
{
    MainWindow *hub = mainWindow1 ? mainWindow1->paraTableWindow : nullptr;
    if (!hub)
        return;

    // The tick never runs while its dialog or the opening runs: both spin
    // nested event loops (the dialog, the box of a failed open) in which a
    // running timer would start a second dialog or a second open attempt.
    linkChoiceTimer->stop();

    // Set when the serial settings dialog tried to open the port itself during the
    // choice; its outcome, and any box it showed, stand.
    bool serialOpenTried = false;
    if (hub->linkChoice == -1) {
        const int appliesBefore = hub->serialSettingsDialog->applyCount;
        dialogs::exec(hub->linkChoiceDialog);
        if (hub->linkChoice == -1) {
            // "Connect" always chooses (one of the two is checked), so the
            // box was closed. It is modal, so it is the one window the user
            // can close while it is up: closing it leaves the program, rather
            // than the box coming back on the next tick for ever.
            if (exitDialog)
                exitDialog->exitConfirmed = true;
            close();
            return;
        }
        serialOpenTried = hub->serialSettingsDialog->applyCount != appliesBefore;
    }

    openChosenLink(serialOpenTried);
    mainWindow1->layoutPanels();
    // Stays stopped: the link is opened once.
    linkChoiceTimer->stop();
    if (hub->firstUseTipDialog)
        hub->firstUseTipDialog->showFirstUseTip();
}

void MainMainWindow::openChosenLink(bool serialOpenTried)
{
    MainWindow *hub = mainWindow1 ? mainWindow1->paraTableWindow : nullptr;
    if (!hub)
        return;
    if (hub->linkChoice == 0) {
        hub->setSerialTimeouts(115200);
        hub->handleLinkTimeout(0);
        if (tongxinWindow)
            tongxinWindow->choiceState = 0;
        hub->connectUsb();
        hub->linkType = 2;
        // "Communication" stays: over USB it offers the link choice again,
        // the way back to the serial line.
    } else {
        // Coming from USB: the device is let go before the port opens.
        hub->closeUsb();
        hub->linkType = 1;
        const bool openFailed = serialOpenTried && !hub->serialPort->isOpen();
        hub->handleLinkTimeout(0);
        if (tongxinWindow)
            tongxinWindow->choiceState = 0;
        // A port that just failed to open from the settings dialog is not
        // tried again at once: the user has its box already.
        if (!openFailed)
            hub->on_openSerial_clicked();
    }
}

void MainMainWindow::chooseLinkAgain()
{
    MainWindow *hub = mainWindow1 ? mainWindow1->paraTableWindow : nullptr;
    if (!hub)
        return;
    const int before = hub->linkChoice;
    const int appliesBefore = hub->serialSettingsDialog->applyCount;
    hub->linkChoice = -1;
    dialogs::exec(hub->linkChoiceDialog);
    // Closed without a choice: the link stays as it was.
    if (hub->linkChoice == -1) {
        hub->linkChoice = before;
        return;
    }
    if (hub->linkChoice == before && before == 0 && hub->usbHandle)
        return; // USB again, and still connected
    openChosenLink(hub->serialSettingsDialog->applyCount != appliesBefore);
}
