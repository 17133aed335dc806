// Diameter change: the speed that is not held fixed follows a new diameter.
#include "app/window/MainWindow.h"

// A new diameter moves the speed that is not held fixed: the spindle speed under
// "Fixed Cutting Speed", else the cutting speed. An empty or zero diameter changes
// nothing; the table feed is left alone.
void MainWindow::diameterEdited(TObject*) {
    if (diameterField->Text().empty()) return;
    if (ReadNumber(diameterField) == 0) {
        // Nothing is computed, and nothing beeps: only a screen reader hears why the
        // fields stay as they were.
        SayFailure(fixedCuttingSpeedOption->Checked() ? "no spindle speed: the diameter is 0"
                                                      : "no cutting speed: the diameter is 0");
        return;
    }
    if (fixedCuttingSpeedOption->Checked())
        ComputeSpindleSpeed();
    else
        ComputeCuttingSpeed();
    AnnounceResults();
}
