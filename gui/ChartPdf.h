// The cutting-data chart drawn as a PDF with Qt's painting classes (no widgets): vector
// text, fonts embedded, readable printed in black and white. Needs a QGuiApplication;
// the offscreen platform serves, so no display is needed.
#pragma once

#include "sheet/Chart.h"

#include <string>

struct ChartPage {
    bool letter = false;   // US letter instead of A4
    bool portrait = false; // instead of landscape
    ChartUnits units = ChartUnits::Metric;
};

// Draws `chart` into the PDF file `path`, whole (temporary file, then rename). Returns
// "" or why it could not.
std::string WriteChartPdf(const Chart& chart, const ChartPage& page, const std::string& path);
