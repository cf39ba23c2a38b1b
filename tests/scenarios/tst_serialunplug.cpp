// The cable pulled and plugged back on the serial line.
#include "ui_downloadtipsdialog.h"
#include "ui_mainwindow1.h"

#include "stories.h"

SCENARIO_MAIN(ScenarioLink::Serial, false, StoryPart::Unplug)

#include "moc_stories.cpp"
