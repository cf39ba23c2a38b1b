// The main road on the serial line.
#include "ui_downloadtipsdialog.h"
#include "ui_mainwindow1.h"

#include "stories.h"

SCENARIO_MAIN(ScenarioLink::Serial, false, StoryPart::Road)

#include "moc_stories.cpp"
