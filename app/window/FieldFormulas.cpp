// The four formulas applied to the fields: read the inputs in order, compute, write
// the one result (2 decimals, 4 for the feed per tooth). A failure writes nothing.
#include "app/window/MainWindow.h"

#include "calc/CuttingFormulas.h"
#include "numeric/NumberText.h"

// Callers rely on the throw for text that is no number, an empty field included: it leaves a
// Compute method before its write, so the result field keeps its old text.
long double MainWindow::ReadNumber(const TEdit* field) const {
    return StrToFloat(field->Text(), DecimalSeparator());
}

void MainWindow::WriteNumber(TEdit* field, long double value, int decimals) {
    field->SetText(FloatToStrF(value, kResultPrecision, decimals, DecimalSeparator()));
}

void MainWindow::ComputeSpindleSpeed() {
    // Set before the first read, so that when a read throws, AnnounceFailure knows which result
    // was lost; its input lists repeat the read order used here.
    computing_ = Result::SpindleSpeed;
    const long double vc = ReadNumber(cuttingSpeedField);
    const long double diameter = ReadNumber(diameterField);
    // This write runs spindleSpeedEdited, which may put a limit in the field and recompute cutting
    // speed and table feed before returning, leaving computing_ changed.
    WriteNumber(spindleSpeedField, SpindleSpeed(vc, diameter), kResultDecimals);
}

void MainWindow::ComputeCuttingSpeed() {
    computing_ = Result::CuttingSpeed;
    const long double diameter = ReadNumber(diameterField);
    const long double n = ReadNumber(spindleSpeedField);
    WriteNumber(cuttingSpeedField, CuttingSpeed(diameter, n), kResultDecimals);
}

void MainWindow::ComputeTableFeed() {
    computing_ = Result::TableFeed;
    const long double fz = ReadNumber(feedPerToothField);
    const long double z = ReadNumber(teethField);
    // Takes the rounded, possibly limited text: 200 m/min at diameter 10 gives 6366,20, and 0,01 ×
    // 4 × 6366,20 gives 254,65.
    const long double n = ReadNumber(spindleSpeedField);
    WriteNumber(tableFeedField, TableFeed(fz, z, n), kResultDecimals);
}

void MainWindow::ComputeFeedPerTooth() {
    computing_ = Result::FeedPerTooth;
    const long double vf = ReadNumber(tableFeedField);
    const long double n = ReadNumber(spindleSpeedField);
    const long double z = ReadNumber(teethField);
    // Two decimals would be too coarse: 100 / (3000 × 4) is written as 0,0083, not 0,01.
    WriteNumber(feedPerToothField, FeedPerTooth(vf, n, z), kFeedPerToothDecimals);
}
