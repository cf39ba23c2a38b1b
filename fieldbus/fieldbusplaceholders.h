#pragma once

// The windows of the fieldbus mapping, for the hub that creates them.
#include "fieldbus/activecanopendialog.h"
#include "fieldbus/canopenmappingmainwindow.h"
#include "fieldbus/ecat_pao_mapmainwindow.h"
