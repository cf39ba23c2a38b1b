#pragma once

// The monitor's gauge widgets, for the files that include them under this name.
#include "monitor/form.h"
#include "monitor/knobbox.h"
#include "monitor/qmeter.h"
#include "monitor/wheelbox.h"
