// Live recalculation: what depends on the field where a key was released.
#include "app/window/MainWindow.h"

// Recomputes what depends on the field where a key was released. The key itself does
// not matter, so other handlers re-run it with SendKeyUp(field, VK_RETURN). Errors
// (a field that is not a number, a zero divisor) only beep; fields written before the
// error keep their new text.
void MainWindow::numberFieldKeyReleased(TObject* sender, uint16_t&, TShiftState) {
    const auto* field = dynamic_cast<TEdit*>(sender);
    if (!field || field->Text().empty()) return;
    try {
        if (field == spindleSpeedField) {
            ComputeCuttingSpeed();
            ComputeTableFeed();
        } else if (field == cuttingSpeedField) {
            ComputeSpindleSpeed(); // its write may replace the speed by a limit
            ComputeTableFeed();
        } else if (field == tableFeedField) {
            ComputeFeedPerTooth();
        } else if (field == teethField || field == feedPerToothField) {
            ComputeTableFeed();
        } else {
            return; // diameterField: a new diameter is handled (and said) by diameterEdited
        }
        AnnounceResults();
    } catch (...) {
        App().MessageBeep(0);
        AnnounceFailure();
    }
}
