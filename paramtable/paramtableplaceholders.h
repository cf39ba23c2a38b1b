#pragma once

// The parameter-table windows, editors and dialogs, for the files that reach
// them through this header.
#include <QMainWindow>

#include "paramtable/initreadtablewindow.h"
#include "paramtable/itemeditors.h"
#include "paramtable/logindialog.h"
#include "paramtable/readonlyparatablemainwindow.h"

class MainWindow1;
