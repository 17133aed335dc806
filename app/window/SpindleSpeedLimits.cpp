// Spindle-speed limits of the machine, applied while "Limit Values" is checked.
#include "app/window/MainWindow.h"

#include "numeric/NumberText.h"
#include "tools/ToolPick.h"

// With "Limit Values" checked, a spindle speed above maxRpm or below minRpm is replaced
// by that limit and the cutting speed and table feed follow it.
void MainWindow::spindleSpeedEdited(TObject*) {
    // Emptying the field while typing is not an error: there is nothing to limit yet.
    if (spindleSpeedField->Text().empty()) return;
    const long double n = ReadNumber(spindleSpeedField);
    if (!limitValuesBox->Checked()) return;
    // A machine file with MIN_RPM above MAX_RPM holds no speed below MIN_RPM: the two
    // limits would swap the speed back and forth for ever; the upper one wins.
    switch (PlaceAgainstLimits(n, minRpm, maxRpm)) {
    case SpeedPlace::AboveMax:
        ApplySpindleSpeedLimit(maxRpm);
        break;
    case SpeedPlace::BelowMin:
        ApplySpindleSpeedLimit(minRpm);
        break;
    case SpeedPlace::Within:
        break;
    }
}

void MainWindow::ApplySpindleSpeedLimit(int32_t limit) {
    spindleSpeedField->SetText(IntToStr(limit)); // runs this handler again, which finds it in range
    spindleSpeedField->Repaint();
    SendKeyUp(spindleSpeedField, VK_RETURN);
}
