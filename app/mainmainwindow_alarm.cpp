// The shell's alarm command. Until the alarm window is built it only shows
// the window; filling it with the alarm words and the mask refresh come with
// the alarm window itself.
#include "app/mainmainwindow.h"

#include "alarms/alarmplaceholders.h"

void MainMainWindow::on_pushButton_5_clicked()
{
    showSubWindow(1, alarmWindow);
}
