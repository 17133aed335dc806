// feedwright-sheet's work: the chart of a tool library written as a PDF or a CSV table,
// and what the run saw (the tools charted, the picks the window refuses, the names no
// font draws), as data that main prints.
//
//   const SheetResult result = WriteSheet(options, ',');
//   result.error.empty() -> the chart is in options.output; result.Status() is the exit status
#pragma once

#include "findings/Findings.h"
#include "sheet/ChartOptions.h"
#include "sheet/ChartPdf.h"

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

// A table beyond this is for no spreadsheet: the most rows one opens, less the header.
inline constexpr size_t kMaxCsvRows = 1048575;

struct SheetResult {
    size_t tools = 0;                  // charted
    size_t leftOut = 0;                // tools past the 500 the window lists: not charted
    std::vector<std::string> warnings; // about the library as a whole, said first
    std::vector<Finding> undrawnNames; // warnings: names printed as boxes
    std::vector<Finding> refused;      // errors: the picks the window refuses
    std::string error;                 // why no chart was written; "" when it was

    // 0, 1 when a charted tool has errors (its cells say "error"), 2 when nothing was written.
    int Status() const { return !error.empty() ? 2 : refused.empty() ? 0 : 1; }
};

// Writes the chart `options` asks for (Action::Write) with numbers in `separator`, whole
// or not at all, and what an earlier run killed while it wrote left beside it removed. A
// PDF needs a QGuiApplication (the offscreen platform serves).
SheetResult WriteSheet(const ChartOptions& options, char separator);

// The run's report: the warnings and the findings on `err`, then on `out` the summary
// ("12 tools charted in chart.pdf (2 errors)", "500 tools charted in chart.pdf, 9500
// more left out"); or the error alone on `err`.
void PrintSheetReport(const SheetResult& result, const ChartOptions& options, std::ostream& out,
                      std::ostream& err);
