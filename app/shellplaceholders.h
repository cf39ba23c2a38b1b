#pragma once

#include "app/downloadtipsdialog.h"
#include "app/informationdialog.h"
#include "app/placeholder.h"
#include "app/versioninfordialog.h"

#include <QDialog>
#include <QMap>
#include <QLabel>

// Small dialogs of the application shell (not built yet).

