#pragma once

// The drive function dialogs, for the code that includes them together.
#include "drivefunctions/commandsourcedialogs.h"
#include "drivefunctions/dischargeform.h"
#include "drivefunctions/dixdoxconfigdialog.h"
#include "drivefunctions/operationmodedialog.h"
#include "drivefunctions/voltagedetectconfigdialog.h"
