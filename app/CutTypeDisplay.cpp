// Cut-type display: the engagement values of the current cut type.
#include "app/Unit1.h"

#include "tools/ToolFile.h"
#include "tools/TStringList.h"

// Shows the engagement of the current cut type, as the tool file writes it. No event
// of the window runs it; the cut-type frame is hidden.
void TForm1::CB_CutTypeChange(TObject*) {
    TStringList items;
    items.SetCommaText(ToolFileReader(CurrentToolFile()).CutTypeEntry(CB_CutType->CurrentItem()));
    L_AE->SetCaption("AE: " + items[0]);
    L_AP->SetCaption("AP: " + items[1]);
}
