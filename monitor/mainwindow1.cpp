#include "monitor/mainwindow1.h"

#include "drivefunctions/drivefunctionplaceholders.h"
#include "paramtable/mainwindow.h"
#include "paramtable/paramtableplaceholders.h"

MainWindow1::MainWindow1(QWidget *parent, const QString &tableFileName, unsigned loadType)
    : QMainWindow(parent), m_loadType(loadType)
{
    initReadTableWindow = new InitReadTableWindow(this, this);
    readOnlyTableWindow = new ReadOnlyParaTableMainWindow(this, this);
    paraTableWindow = new MainWindow(this, parent, tableFileName);
    readOnlyTableWindow->showParameterModel();
    readOnlyTableWindow->formatReadOnlyColumns();
    operationModeDialog = new ::operationModeDialog(this);
    dixDoxConfigDialog = new DixDoxConfigDialog(this);
    connect(paraTableWindow, &MainWindow::emitFlag1, this, &MainWindow1::recSignal);
    connect(paraTableWindow, &MainWindow::emitSignals, this, &MainWindow1::recSignals);
}
