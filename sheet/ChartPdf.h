// The cutting-data chart drawn as a PDF with Qt's painting classes (no widgets): vector
// text, fonts embedded, readable printed in black and white. Needs a QGuiApplication;
// the offscreen platform serves, so no display is needed.
#pragma once

#include "sheet/Chart.h"
#include "sheet/ChartPage.h"

#include <memory>
#include <string>
#include <vector>

class QFile;
class QPagedPaintDevice;
class QPdfWriter;
class WholeFile;
namespace chart_pdf {
class IndexPlan;
class PdfChart;
} // namespace chart_pdf

// A chart PDF drawn a tool at a time, so a library of any size takes the memory of one
// tool and a line of the index per tool: Plan each tool, Begin, Add each tool in the same
// order, Finish. A chart of six tools or more starts with an index (name, sizes, page);
// every page has its number. The file is written whole (a temporary file, renamed by
// Finish); one that is not finished leaves nothing. Begin and Finish return "" or why
// they could not.
class ChartPdf {
  public:
    ChartPdf(std::string path, const ChartPage& page, const MachineLimits& limits);
    ~ChartPdf();
    void Plan(const ChartTool& tool);
    std::string Begin();
    void Add(const ChartTool& tool);
    std::string Finish();

  private:
    std::string path_;
    ChartPage page_;
    MachineLimits limits_;
    std::unique_ptr<WholeFile> target_;
    std::unique_ptr<chart_pdf::IndexPlan> index_;
    std::unique_ptr<QFile> file_;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<chart_pdf::PdfChart> drawing_;
};

// A chart beyond this is no wall chart: a library of 500 tools of a page or two each
// fits; 500 tools of 50 materials and 50 sizes (15,000 pages) do not.
inline constexpr size_t kMaxChartPages = 2000;

// What printing the chart of `directory` would meet, found without drawing: "" or why
// it cannot be printed (more than kMaxChartPages pages; the tools past that are not
// measured), and the warnings of names no installed font draws, as the sheet's.
struct ChartPrintCheck {
    std::string refused;
    std::vector<std::string> undrawn;    // "the name \"…\" has characters no installed font…"
    std::vector<std::string> notCharted; // "big.ini: 400 materials, ... is not charted (split it)"
};
ChartPrintCheck CheckChartPrint(const std::string& directory, const ChartPage& page);

// Draws the chart of the tool files in `directory` onto `device` (a printer) in the
// device's own paper size and orientation, one drawing for the PDF and the printer, the
// index from six tools on as in a PDF (the tools are read twice for it). The
// device must draw at 72 dots per inch, a point a dot, as the chart is measured. False
// when it cannot be drawn on.
bool DrawChart(QPagedPaintDevice& device, const std::string& directory, const ChartPage& page);
