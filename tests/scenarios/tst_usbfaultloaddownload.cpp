// The download, its unplugged cable and the window switching on the USB link, under the fault load.
#include "ui_downloadtipsdialog.h"
#include "ui_mainwindow1.h"

#include "stories.h"

SCENARIO_MAIN(ScenarioLink::Usb, true, StoryPart::Download)

#include "moc_stories.cpp"
