// How a tool's speeds and feeds are laid out on pages of its own (and on the wall
// sheet): the texts of its cells in the reader's notation, their widths and heights at
// the floor sizes, the frame around the table, and which rows and sizes each page holds.
#pragma once

#include "sheet/PdfText.h"

#include <string>
#include <utility>
#include <vector>

namespace chart_pdf {

// The machine's limits as the header of a tool's page says them.
QString MachineLine(const MachineLimits& limits);

// What a page shows of a tool: its texts, in the user's notation, measured at the
// floor sizes; a page's scale multiplies every size.
class ToolTexts {
  public:
    ToolTexts(const ChartTool& tool, const ChartPage& page);

    // A number written with either mark, in the user's: "62.5" -> "62,5".
    QString Number(const std::string& text) const { return Shown(text, page_.separator); }

    // The lines of a cell: spindle speed, table feed (what the machine runs, marked
    // where a limit holds it), the feed per tooth, and the window's own numbers where
    // they differ.
    struct Cell {
        QString n, vf, fz, window;
    };
    Cell CellTexts(const ChartCell& cell) const;

    QStringList heads, materials, speeds;
    std::vector<std::string> reasons; // of the error cells, each once
  private:
    const ChartPage page_; // a copy: a page made for measuring lives no longer than this
};

// How wide and high the parts of a tool's table are at scale 1.
struct Measures {
    Measures(const ChartTool& tool, const ToolTexts& texts, qreal areaWidth);
    qreal materialWidth, speedWidth, headHeight;
    std::vector<qreal> cellWidths, rowHeights;
};

// A page of a tool: the rows and size columns it holds.
struct Chunk {
    size_t row0, row1, size0, size1;
};

// The header (title, details), the key line, the foot (footnotes, legend): their
// heights at the floor sizes, for a tool of `reasons` footnotes.
struct Frame {
    Frame(const ChartTool& tool, qreal areaWidth, size_t reasons);
    QStringList titleLines;
    std::string undrawn; // characters of the name no installed font draws
    qreal header, key, foot;
};

// Runs of consecutive `lengths` that each fit into `room` (a length that does not fit
// alone is a run of its own), as [begin, end); one run [0, 1) when there are none, so a
// tool without sizes or materials still has its page.
std::vector<std::pair<size_t, size_t>> Runs(const std::vector<qreal>& lengths, qreal room);

// Pages for a tool measured as `m` on a page of `area`: sizes and rows as many as fit at
// the floor sizes, the material column on every page.
std::vector<Chunk> Paginate(const ChartTool& tool, const Measures& m, const Frame& frame,
                            const QRectF& area);

} // namespace chart_pdf
