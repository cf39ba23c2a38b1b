// The link choice at start: the shell's 100 ms tick asks USB or serial until
// a choice is stored, then opens that link once.
#include "app/mainmainwindow.h"

#include "app/dialogseam.h"
#include "app/firstusetip1dialog.h"
#include "linkwindows/comconfigdialog.h"
#include "linkwindows/settingdialog.h"
#include "linkwindows/tongxinmainwindow.h"
#include "monitor/mainwindow1.h"
#include "paramtable/mainwindow.h"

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
            linkChoiceTimer->start();
            return;
        }
        serialOpenTried = hub->serialSettingsDialog->applyCount != appliesBefore;
    }

    if (hub->linkChoice == 0) {
        hub->setSerialTimeouts(115200);
        hub->handleLinkTimeout(0);
        if (tongxinWindow)
            tongxinWindow->choiceState = 0;
        hub->connectUsb();
        hub->linkType = 2;
        if (communicationAction)
            communicationAction->setVisible(false);
    } else {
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

    mainWindow1->layoutPanels();
    // Stays stopped: the link is opened once.
    linkChoiceTimer->stop();
    if (hub->firstUseTipDialog)
        hub->firstUseTipDialog->showFirstUseTip();
}
