// Spindle-speed limits of the machine, applied while "Limit Values" is checked.
#include "app/Unit1.h"

#include "numeric/NumberText.h"
#include "tools/ToolPick.h"

// With "Limit Values" checked, a spindle speed above MaxRPM or below MinRPM is replaced
// by that limit and the cutting speed and table feed follow it.
void TForm1::E_nRPMChange(TObject*) {
    // Emptying the field while typing is not an error: there is nothing to limit yet.
    if (E_nRPM->Widget().text().isEmpty()) return;
    const long double n = ReadNumber(E_nRPM);
    if (!LimitValues->Checked()) return;
    // A machine file with MIN_RPM above MAX_RPM holds no speed below MIN_RPM: the two
    // limits would swap the speed back and forth for ever; the upper one wins.
    switch (PlaceAgainstLimits(n, MinRPM, MaxRPM)) {
    case SpeedPlace::AboveMax: ApplySpindleSpeedLimit(MaxRPM); break;
    case SpeedPlace::BelowMin: ApplySpindleSpeedLimit(MinRPM); break;
    case SpeedPlace::Within: break;
    }
}

void TForm1::ApplySpindleSpeedLimit(int32_t limit) {
    E_nRPM->SetText(IntToStr(limit)); // runs this handler again, which finds it in range
    E_nRPM->Widget().repaint();
    SendKeyUp(E_nRPM, VK_RETURN);
}
