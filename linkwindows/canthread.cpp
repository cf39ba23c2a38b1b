/*
 * Makes the idle CAN thread a child of the window it keeps as hub.
 */
#include "linkwindows/canthread.h"

#include "hub/mainwindow.h"

CanThread::CanThread(MainWindow *parent) : QThread(parent), hub(parent) { }
