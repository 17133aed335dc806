// Window options: "Stay on top" and the "Fixed Cutting Speed" / "Fixed RPM" pair.
#include "app/Unit1.h"

void TForm1::StayOnTopClick(TObject*) {
    SetFormStyle(StayOnTop->Checked() ? fsStayOnTop : fsNormal);
    if (Announcements) Announcements->Announce(StayOnTop->Checked() ? "stay on top on" : "stay on top off");
}

void TForm1::ToggleStayOnTop() {
    StayOnTop->SetChecked(!StayOnTop->Checked()); // as a click: its handler runs
}

// "Fixed Cutting Speed": the user types the cutting speed; the spindle speed follows.
void TForm1::FixedCuttingSpeedClick(TObject*) {
    E_nRPM->SetEnabled(false);
    E_VC->SetEnabled(true);
    AnnounceMode();
}

// "Fixed RPM": the user types the spindle speed; the cutting speed follows.
void TForm1::FixedSpindleSpeedClick(TObject*) {
    E_nRPM->SetEnabled(true);
    E_VC->SetEnabled(false);
    AnnounceMode();
}
