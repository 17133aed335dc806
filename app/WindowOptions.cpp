// Window options: "Stay on top" and the "Fixed Cutting Speed" / "Fixed RPM" pair.
#include "app/Unit1.h"

void TForm1::CheckBox1Click(TObject*) {
    SetFormStyle(CheckBox1->Checked() ? fsStayOnTop : fsNormal);
}

// "Fixed Cutting Speed": the user types the cutting speed; the spindle speed follows.
void TForm1::RadioButton4Click(TObject*) {
    E_nRPM->SetEnabled(false);
    E_VC->SetEnabled(true);
}

// "Fixed RPM": the user types the spindle speed; the cutting speed follows.
void TForm1::RadioButton5Click(TObject*) {
    E_nRPM->SetEnabled(true);
    E_VC->SetEnabled(false);
}
