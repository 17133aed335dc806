// The index of a chart: a line per tool (name, sizes, the page its table starts on),
// planned a tool at a time before the chart is drawn.
#pragma once

#include "sheet/PdfChart.h"

#include <QSizeF>

#include <memory>
#include <vector>

namespace chart_pdf {

class NoPage;

// The index of a chart, planned a tool at a time before the chart is drawn: each tool's
// line and the page its table starts on, measured as ChartPdfPages measures a PDF's, or
// where the pages are shared (the wall sheet) or the paper is a printer's, by laying the
// chart out on a device that keeps nothing.
class IndexPlan {
  public:
    // `layOut`: lay the chart out to learn each tool's page (a printer's paper); the wall
    // sheet is always laid out, its pages being shared.
    IndexPlan(const ChartPage& page, QSizeF area, const MachineLimits& limits, bool layOut);
    ~IndexPlan();
    void Add(const ChartTool& tool);

    // The lines, once every tool is planned; none for a chart of a handful of tools.
    std::vector<IndexLine> Lines();

  private:
    const ChartPage page_;
    const MachineLimits& limits_;
    const bool layOut_;
    const QSizeF area_;
    size_t pages_ = 0;
    std::vector<IndexLine> lines_;
    std::unique_ptr<NoPage> device_;
    std::unique_ptr<PdfChart> dry_;
};

} // namespace chart_pdf
