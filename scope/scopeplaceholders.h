#pragma once

// The oscilloscope (MDI sub-window 3) and the spectrum view (MDI sub-window
// 10), for the code that reaches them through this header.
#include "scope/osc_fftwmainwindow.h"
#include "scope/osc_main.h"
