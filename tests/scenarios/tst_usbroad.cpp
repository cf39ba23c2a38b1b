// The main road over USB (the fake bus).
#include "ui_downloadtipsdialog.h"
#include "ui_mainwindow1.h"

#include "stories.h"

SCENARIO_MAIN(ScenarioLink::Usb, false, StoryPart::Road)

#include "moc_stories.cpp"
