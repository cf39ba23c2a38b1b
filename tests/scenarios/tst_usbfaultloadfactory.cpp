// The factory-tool stories on the USB link, under the fault load.
#include "ui_alarmmainwindow.h"
#include "ui_configguideinfordialog.h"
#include "ui_dischargeform.h"
#include "ui_intelligenttoolmainwindow.h"
#include "ui_mainwindow1.h"
#include "ui_setusb_rs422_485dialog.h"
#include "ui_versionnumberwritemainwindow.h"
#include "ui_voltagedetectconfigdialog.h"
#include "ui_wizardmainwindow.h"

#include "toolstories.h"

TOOL_SCENARIO_MAIN(ScenarioLink::Usb, true, ToolPart::Factory)

#include "moc_toolstories.cpp"
