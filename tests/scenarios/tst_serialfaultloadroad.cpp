// The main road on the serial line, under the fault load.
#include "ui_downloadtipsdialog.h"
#include "ui_mainwindow1.h"

#include "stories.h"

SCENARIO_MAIN(ScenarioLink::Serial, true, StoryPart::Road)

#include "moc_stories.cpp"
