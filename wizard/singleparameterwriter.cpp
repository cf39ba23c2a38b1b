// writeParaByAddress: the one way any window writes one parameter when it
// knows only the address text and a value text. It puts the value into the
// hub's table and queues the write of that cell, making the first attempt
// before it returns.
#include "wizard/wizardplaceholders.h"

#include "hub/mainwindow.h"
#include "hub/parameterwrite.h"

int WizardMainWindow::writeParaByAddress(const QString &address, const QString &value)
{
    auto *hub = qobject_cast<MainWindow *>(creator);
    if (!hub)
        return 0;
    return paramwrite::writeByAddress(*hub, this, address, value);
}
