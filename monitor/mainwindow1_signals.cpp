// What the polling cycle and the hub's jobs report to the monitor: the
// polled status and fault words, temperatures, the results of the alarm-mask
// read and the DI/DO writes, and the link state in the window title.
#include "monitor/mainwindow1.h"

#include "ui_mainwindow1.h"

#include "alarms/alarmmainwindow.h"
#include "app/mainmainwindow.h"
#include "hub/restyle.h"
#include "jobs/blockdecoder.h"
#include "monitor/statuslamps.h"
#include "monitor/wheelbox.h"
#include "drivefunctions/commandsourcedialogs.h"
#include "drivefunctions/dischargeform.h"
#include "drivefunctions/dixdoxconfigdialog.h"
#include "drivefunctions/operationmodedialog.h"
#include "drivefunctions/voltagedetectconfigdialog.h"

#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace
{

double numberOrZero(const QString &text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? v : 0.0;
}

// Starting a running QTimer begins its interval again, so reports arriving faster than the
// interval would keep putting off the timeout. A null timer is ignored.
void startIfIdle(QTimer *timer)
{
    if (timer && !timer->isActive())
        timer->start();
}

} // namespace

// A kind without a case is dropped. Kinds 3, 11 and 12 do nothing without the alarm window, and 5
// and 7 nothing without the DI/DO dialog, while 9 still updates the monitor's own lamps.
void MainWindow1::recSignals(const QString &text, int kind)
{
    using namespace statuslamps;
    AlarmMainWindow *alarms = mainMainWindow ? mainMainWindow->alarmWindow.get() : nullptr;
    switch (kind) {
    case 1: {
        const quint16 word = blockdecoder::hexWord(text);
        showLcdWord(ui->stateNumberLcdNumber, word);
        // All sixteen bits are restyled, so a cleared bit loses its colour without the previous
        // word being kept. For 0x0402, bits 1 and 10 are set: label 1 turns green, label 10 red
        // and the others black.
        for (int bit = 0; bit < 16; ++bit) {
            const bool set = word & (1u << bit);
            // Bit 1 (SON): the control-source label shows the servo-on state.
            if (bit == 1)
                restyle(ui->pushButton_39, set
                        ? QStringLiteral("background-color: rgb(0,255,0);color: rgb(0,0,0);")
                        : QStringLiteral(
                            "background-color: rgb(0,0,255);color: rgb(255,255,255);"));
            setLamp(statusWordLamps.value(bit, nullptr), set);
            setLabelStyle(statusWordLabels.value(bit, nullptr),
                set ? (bit == 10 ? redText : greenText) : blackText);
        }
        break;
    }
    case 2:
        ui->lineEdit_2->setText(text);
        // The field shows the text as received, but the wheel needs a number and gets 0 for
        // unreadable text.
        if (driveTemperatureWheel)
            driveTemperatureWheel->recSignal1(numberOrZero(text));
        break;
    case 3:
        if (alarms) {
            alarms->setWindowTitle(
                QStringLiteral("Alarm configuration                   Refresh succeeded"));
            // A non-null alarms implies a non-null mainMainWindow, so no second check is needed
            // here.
            mainMainWindow->on_pushButton_5_clicked();
            startIfIdle(alarms->titleTimer);
        }
        break;
    case 5:
    case 7:
        if (dixDoxConfigDialog) {
            dixDoxConfigDialog->setWindowTitle(kind == 5
                    ? QStringLiteral("DI/DO configuration                   Configure "
                                     "digital IO input succeeded")
                    : QStringLiteral("DI/DO configuration                      Configure "
                                     "digital IO output succeeded"));
            startIfIdle(dixDoxConfigDialog->titleTimer);
        }
        break;
    case 9: {
        showLcdWord(ui->stateNumberLcdNumber_2, blockdecoder::hexWord(text));
        // Kinds 11 and 12 go to showFaultLamps alone, told apart by the second argument 1 or 2;
        // this word has 0 there.
        if (alarms) {
            alarms->showFaultLamps(text, 0);
            alarms->onTroubleCode(text);
        }
        showWord(faultWord1Lamps, faultWord1Labels, blockdecoder::hexWord(text),
            [](int) { return redText; });
        break;
    }
    case 10:
        ui->lineEdit->setText(text);
        if (cpuTemperatureWheel)
            cpuTemperatureWheel->recSignal1(numberOrZero(text));
        break;
    case 11:
        if (alarms)
            alarms->showFaultLamps(text, 1);
        break;
    case 12:
        if (alarms)
            alarms->showFaultLamps(text, 2);
        break;
    default:
        break;
    }
}

// Flags other than 2 and 3 leave the title and the icon as they are.
void MainWindow1::recSignal(int flag)
{
    if (flag == 2)
        setLinkStateTitle(linkOkText, QString(), 1);
    else if (flag == 3)
        setLinkStateTitle(linkLostText, QString(), 0);
}

void MainWindow1::setLinkStateTitle(const QString &suffix, const QString &, int state)
{
    // Redecorating the sub-window on every poll tick would be wasted work:
    // the icon follows changes of the link state only.
    if (state == 0) {
        if (!linkLostIconShown) {
            if (mainMainWindow)
                mainMainWindow->setSubWindowIcon(
                    QStringLiteral("://images2/Monitor2.png"), MonitorIndex);
            linkLostIconShown = true;
        }
        // Clearing the opposite flag lets the next change back set its icon again: of the states
        // 1, 1, 0, 1 the second call skips the icon, the third and fourth set it.
        linkOkIconShown = false;
    } else if (state == 1) {
        if (!linkOkIconShown) {
            if (mainMainWindow)
                mainMainWindow->setSubWindowIcon(
                    QStringLiteral("://images2/Monitor3.png"), MonitorIndex);
            linkOkIconShown = true;
        }
        linkLostIconShown = false;
    }
    // Built from monitorTitleText and not from the current title, so repeated calls do not pile up
    // suffixes.
    setWindowTitle(monitorTitleText + QStringLiteral("    ------->> ") + suffix);
}
