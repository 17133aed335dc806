// Live recalculation: what depends on the field where a key was released.
#include "app/Unit1.h"

// Recomputes what depends on the field where a key was released. The key itself does
// not matter, so other handlers re-run it with SendKeyUp(field, VK_RETURN). Errors
// (a field that is not a number, a zero divisor) only beep; fields written before the
// error keep their new text.
void TForm1::NumberFieldKeyUp(TObject* Sender, uint16_t&, TShiftState) {
    const auto* field = dynamic_cast<TEdit*>(Sender);
    if (!field || field->Widget().text().isEmpty()) return;
    try {
        if (field == E_nRPM) {
            ComputeCuttingSpeed();
            ComputeTableFeed();
        } else if (field == E_VC) {
            ComputeSpindleSpeed(); // its write may replace the speed by a limit
            ComputeTableFeed();
        } else if (field == E_VF) {
            ComputeFeedPerTooth();
        } else if (field == E_Z || field == E_FZ) {
            ComputeTableFeed();
        } else {
            return; // E_Dia: a new diameter is handled (and said) by E_DiaChange
        }
        AnnounceResults();
    } catch (...) {
        App().MessageBeep(0);
        AnnounceFailure();
    }
}
