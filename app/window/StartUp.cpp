// Start-up of the window: the tool library, then the first spindle speed and feed.
#include "app/window/MainWindow.h"

#include "platform/TApplication.h"

// Loads the tool library, then computes the first spindle speed and table feed from the
// fields as discovery left them. Any error ends it; the window opens all the same.
void MainWindow::windowCreated(TObject*) {
    discoverToolsButton->Click();
    App().ProcessMessages();
    ComputeSpindleSpeed();
    ComputeTableFeed(); // reads back the spindle speed as written
    AnnounceStart();
}
