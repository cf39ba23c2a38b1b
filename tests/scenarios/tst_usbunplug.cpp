// The cable pulled and plugged back over USB (the fake bus).
#include "ui_downloadtipsdialog.h"
#include "ui_mainwindow1.h"

#include "stories.h"

SCENARIO_MAIN(ScenarioLink::Usb, false, StoryPart::Unplug)

#include "moc_stories.cpp"
