#include "factory/factoryplaceholders.h"

#include "paramtable/mainwindow.h"

int VersionNumberWriteMainWindow::writeVersionRegister(const PendingWrite &write)
{
    auto *hub = qobject_cast<MainWindow *>(creator);
    return hub ? hub->enqueueWrite(write) : 0;
}
