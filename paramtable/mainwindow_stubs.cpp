#include "paramtable/mainwindow.h"

// Entry points whose jobs are not built yet. Each records its call so that
// callers can be tested meanwhile; the job that serves it replaces its stub.

void MainWindow::eepActionClick()
{
    monitorCalls << QStringLiteral("eepActionClick()");
}

void MainWindow::noteActionClick()
{
    monitorCalls << QStringLiteral("noteActionClick()");
}

void MainWindow::loginActionClick()
{
    monitorCalls << QStringLiteral("loginActionClick()");
}

void MainWindow::enqueueRequest(int code, int eepromRequester, const QString &value)
{
    monitorCalls << QStringLiteral("enqueueRequest(%1,%2,%3)").arg(code).arg(eepromRequester).arg(value);
}

void MainWindow::enqueueCommand(int step, std::uint16_t reg, int value, const QString &wordText)
{
    monitorCalls << QStringLiteral("enqueueCommand(%1,%2,%3,%4)")
                        .arg(step)
                        .arg(reg, 4, 16, QLatin1Char('0'))
                        .arg(value)
                        .arg(wordText);
}
