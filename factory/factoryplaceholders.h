#pragma once

#include <QDialog>
#include <QMainWindow>

#include "factory/intelligenttoolmainwindow.h"
#include "factory/nj_productdialog.h"
#include "factory/test1dialog.h"
#include "factory/versionnumberwritemainwindow.h"

// The factory and test tools, for the hub that creates them.

