// The cable pulled and plugged back on the serial line, under the fault load.
#include "ui_downloadtipsdialog.h"
#include "ui_mainwindow1.h"

#include "stories.h"

SCENARIO_MAIN(ScenarioLink::Serial, true, StoryPart::Unplug)

#include "moc_stories.cpp"
