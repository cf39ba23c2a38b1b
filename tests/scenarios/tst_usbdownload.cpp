// The download, its unplugged cable and the window switching on the USB link.
#include "ui_downloadtipsdialog.h"
#include "ui_mainwindow1.h"

#include "stories.h"

SCENARIO_MAIN(ScenarioLink::Usb, false, StoryPart::Download)

#include "moc_stories.cpp"
