// Cut-type display: the engagement values of the current cut type.
#include "app/window/MainWindow.h"

#include "files/TStringList.h"
#include "tools/ToolFile.h"

// Shows the engagement of the current cut type, as the tool file writes it. No event
// of the window runs it; the cut-type frame is hidden.
void MainWindow::cutTypeChanged(TObject*) {
    TStringList items;
    items.SetCommaText(ToolFileReader(CurrentToolFile()).CutTypeEntry(cutTypeList->CurrentItem()));
    widthOfCutLabel->SetCaption("AE: " + items[0]);
    depthOfCutLabel->SetCaption("AP: " + items[1]);
}
