// Opening the alarm window from the shell.
#include "app/mainmainwindow.h"

#include "alarms/alarmmainwindow.h"
#include "monitor/mainwindow1.h"
#include "hub/mainwindow.h"

void MainMainWindow::on_pushButton_5_clicked()
{
    if (!alarmWindow)
        return;
    showSubWindow(1, alarmWindow);
    // The value texts last read or decoded; an address the loaded table does
    // not hold passes an empty text.
    const MainWindow *hub = mainWindow1 ? mainWindow1->paraTableWindow : nullptr;
    auto text = [hub](const char *address) {
        return hub ? hub->valueText(QLatin1String(address)) : QString();
    };
    alarmWindow->showAlarmWords(
        text("1303"), text("122C"), text("122D"), text("122E"), text("130A"), text("130C"));
    alarmWindow->showAlarmWords2(QString(), QString(), QString());
    alarmWindow->on_pushButton_17_clicked();
}
