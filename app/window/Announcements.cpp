// What a screen reader hears after a recalculation: the results in words, or what
// could not be computed and why. Typing moves no focus, and the field a mode computes
// may be disabled, so the results are spoken, each with its unit.
#include "app/window/MainWindow.h"

#include "numeric/NumberText.h"
#include "tools/ToolFolder.h"

#include <vector>

namespace {

struct Named {
    const TEdit* field;
    const char* name; // as spoken: "the diameter"
};

} // namespace

std::string MainWindow::ResultsSentence() const {
    return "spindle speed " + spindleSpeedField->Text() + " per minute, cutting speed " +
           cuttingSpeedField->Text() + " metres per minute, table feed " + tableFeedField->Text() +
           " millimetres per minute";
}

// A key that changed nothing (an arrow, Shift, a digit typed and taken back) leaves the
// results as they were heard: nothing is said.
void MainWindow::AnnounceResults() {
    if (!announcer || picking_) return;
    const std::string results = ResultsSentence();
    if (results == heardResults_) return;
    heardResults_ = results;
    announcer->Announce(results);
}

void MainWindow::SayFailure(const std::string& text) {
    if (!announcer || picking_) return;
    heardResults_.clear(); // the next results are news again
    announcer->Announce(text);
}

// "Carbide end mill 3-flute, TiAlN, Steel C45: 3 teeth, diameter 8, feed per tooth
// 0,036; spindle speed 5968,31 per minute, ..."
void MainWindow::AnnouncePick() {
    if (!announcer || toolList->ItemIndex() < 0) return;
    heardResults_ = ResultsSentence();
    std::string what = toolList->CurrentItem();
    if (!materialList->CurrentItem().empty()) what += ", " + materialList->CurrentItem();
    announcer->Announce(what + ": " + teethField->Text() + " teeth, diameter " +
                        diameterField->Text() + ", feed per tooth " + feedPerToothField->Text() +
                        "; " + heardResults_);
}

void MainWindow::AnnounceMode() {
    if (!announcer) return;
    announcer->Announce(fixedCuttingSpeedOption->Checked()
                            ? "holding the cutting speed: a new diameter moves the spindle speed"
                            : "holding the spindle speed: a new diameter moves the cutting speed");
}

void MainWindow::AnnounceStart() {
    if (!announcer) return;
    heardResults_ =
        ResultsSentence(); // heard with the start: the next key that keeps them is quiet
    const std::string folder = WorkingDirectory();
    if (toolFiles.empty()) {
        announcer->Announce("No tools: no tool file in " + folder +
                            ". A tool file is a *.ini file with a Name in section [DATA].");
        return;
    }
    const std::string found = std::to_string(toolFiles.size()) +
                              (toolFiles.size() == 1 ? " tool in " : " tools in ") + folder;
    // The first tool is picked at start-up: its pick is said after the count.
    const QString pick = announcer->Pending();
    announcer->Announce(found + (pick.isEmpty() ? std::string(".") : ". " + pick.toStdString()));
}

// "no spindle speed: the diameter is 0". The inputs of the failed computation are
// looked at in the order it reads them: one that is no number, else a divisor of 0,
// else the numbers are too large to compute with.
void MainWindow::AnnounceFailure() {
    if (!announcer || picking_) return;
    const Named vc{cuttingSpeedField, "the cutting speed"}, d{diameterField, "the diameter"},
        n{spindleSpeedField, "the spindle speed"}, z{teethField, "the number of teeth"},
        fz{feedPerToothField, "the feed per tooth"}, vf{tableFeedField, "the table feed"};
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
            why = std::string(input.name) +
                  (input.field->Text().empty() ? " is empty" : " is not a number");
            found = true;
        }
    for (const Named& divisor : divisors)
        if (!found && TryStrToFloat(divisor.field->Text(), DecimalSeparator(), value) &&
            value == 0) {
            why = std::string(divisor.name) + " is 0";
            found = true;
        }
    SayFailure(std::string(result) + ": " + why);
}
