// The main road over USB (the fake bus), under the fault load.
#include "ui_downloadtipsdialog.h"
#include "ui_mainwindow1.h"

#include "stories.h"

SCENARIO_MAIN(ScenarioLink::Usb, true, StoryPart::Road)

#include "moc_stories.cpp"
