// The paper and notation a chart is drawn in, as feedwright-sheet's options and the
// print dialog set them.
#pragma once

#include "sheet/Chart.h"

struct ChartPage {
    bool letter = false;   // US letter instead of A4
    bool portrait = false; // instead of landscape
    ChartUnits units = ChartUnits::Metric;
    char separator = '.'; // the decimal separator of the numbers printed
    bool a3 = false;      // A3 instead of A4 (or letter)
    bool compact = false; // the wall sheet: tools one under another, not a page each
    bool cut = true;      // after each tool's page, the pages of its cut types (not compact)
};
