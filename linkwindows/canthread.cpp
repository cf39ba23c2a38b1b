#include "linkwindows/canthread.h"

#include "paramtable/mainwindow.h"

CanThread::CanThread(MainWindow *parent) : QThread(parent), hub(parent) { }
