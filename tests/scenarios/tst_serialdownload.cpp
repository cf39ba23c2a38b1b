// The download, its unplugged cable and the window switching on the serial line.
#include "ui_downloadtipsdialog.h"
#include "ui_mainwindow1.h"

#include "stories.h"

SCENARIO_MAIN(ScenarioLink::Serial, false, StoryPart::Download)

#include "moc_stories.cpp"
