#include "paramtable/mainwindow.h"

// Entry points whose jobs are not built yet. Each records its call so that
// callers can be tested meanwhile; the job that serves it replaces its stub.

void MainWindow::saveActionClick()
{
    monitorCalls << QStringLiteral("saveActionClick()");
}

void MainWindow::transferActionClick()
{
    monitorCalls << QStringLiteral("transferActionClick()");
}
