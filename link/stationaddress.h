#pragma once

#include <QString>

// The drive's Modbus station address as two upper-case hex digits, shared by
// the whole program: "01" before any window exists, replaced by the serial
// settings when the user applies them.
extern QString stationAddressText;
