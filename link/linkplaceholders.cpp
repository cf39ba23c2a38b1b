/*
 * Titles the CAN dialog and hands both objects' parent to Qt for ownership.
 */
#include "link/linkplaceholders.h"

#include "paramtable/mainwindow.h"

CANConfigDialog::CANConfigDialog(MainWindow *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Can basic parameters"));
}

CanThread::CanThread(MainWindow *parent) : QThread(parent) {}
