// What a screen reader hears after a recalculation: the results in words, or what
// could not be computed and why. Typing moves no focus, and the field a mode computes
// may be disabled, so the results are spoken, each with its unit.
#include "app/Unit1.h"

#include "numeric/NumberText.h"

#include <vector>

namespace {

struct Named {
    const TEdit* field;
    const char* name; // as spoken: "the diameter"
};

} // namespace

void TForm1::AnnounceResults() {
    if (!Announcements) return;
    Announcements->Announce("spindle speed " + E_nRPM->Text() + " per minute, cutting speed " +
                            E_VC->Text() + " metres per minute, table feed " + E_VF->Text() +
                            " millimetres per minute");
}

// "no spindle speed: the diameter is 0". The inputs of the failed computation are
// looked at in the order it reads them: one that is no number, else a divisor of 0,
// else the numbers are too large to compute with.
void TForm1::AnnounceFailure() {
    if (!Announcements) return;
    const Named vc{E_VC, "the cutting speed"}, d{E_Dia, "the diameter"}, n{E_nRPM, "the spindle speed"},
        z{E_Z, "the number of teeth"}, fz{E_FZ, "the feed per tooth"}, vf{E_VF, "the table feed"};
    const char* result = "";
    std::vector<Named> inputs, divisors;
    switch (computing_) {
    case Result::SpindleSpeed:
        result = "no spindle speed";
        inputs = {vc, d};
        divisors = {d};
        break;
    case Result::CuttingSpeed:
        result = "no cutting speed";
        inputs = {d, n};
        break;
    case Result::TableFeed:
        result = "no table feed";
        inputs = {fz, z, n};
        break;
    case Result::FeedPerTooth:
        result = "no feed per tooth";
        inputs = {vf, n, z};
        divisors = {z, n};
        break;
    case Result::None:
        return;
    }
    std::string why = "the numbers are too large";
    long double value = 0;
    bool found = false;
    for (const Named& input : inputs)
        if (!found && !TryStrToFloat(input.field->Text(), DecimalSeparator(), value)) {
            why = std::string(input.name) + (input.field->Text().empty() ? " is empty" : " is not a number");
            found = true;
        }
    for (const Named& divisor : divisors)
        if (!found && TryStrToFloat(divisor.field->Text(), DecimalSeparator(), value) && value == 0) {
            why = std::string(divisor.name) + " is 0";
            found = true;
        }
    Announcements->Announce(std::string(result) + ": " + why);
}
