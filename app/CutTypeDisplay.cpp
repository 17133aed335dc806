// Cut-type display: the engagement values of the current cut type.
#include "app/Unit1.h"

#include "tools/TIniFile.h"
#include "tools/TStringList.h"

// Shows the engagement of the current cut type, as the tool file writes it. No event
// of the window runs it; the cut-type frame is hidden.
void TForm1::CB_CutTypeChange(TObject*) {
    TStringList items;
    items.SetCommaText(TIniFile(CurrentToolFile())
                           .ReadString("Cut Type_AE_AP", CB_CutType->CurrentItem(), "NA,NA"));
    L_AE->SetCaption("AE: " + items[0]);
    L_AP->SetCaption("AP: " + items[1]);
}
