// The drawing of a chart onto a paint device, a page at a time: the index, each tool's
// pages of speeds and feeds and of its cut, or the wall sheet of tools one under
// another. One drawing for a PDF, a printer, and a device that keeps nothing (to learn
// where each tool starts before the index is drawn). Each kind of page is drawn in a
// file of its own: PdfToolPages.cpp, PdfCutPages.cpp, PdfWallSheet.cpp, PdfIndex.cpp.
#pragma once

#include "sheet/PdfCutLayout.h"
#include "sheet/PdfToolLayout.h"

#include <QPainter>

#include <functional>
#include <string>
#include <vector>

namespace chart_pdf {

// A line of the index: the tool, its sizes, the page its table starts on (counted
// from the first page after the index).
struct IndexLine {
    QString name, sizes;
    size_t page = 0;
};

class PdfChart {
  public:
    // `newPage` starts the device's next page.
    PdfChart(QPaintDevice& device, std::function<void()> newPage, const MachineLimits& limits,
             const ChartPage& page)
        : device_(device), newPage_(std::move(newPage)), limits_(limits), page_(page),
          inch_(page.units == ChartUnits::Inch) {}

    bool Begin();
    bool End();

    // The page the last tool drawn starts on, from 1.
    size_t ToolPage() const { return toolPage_; }

    // The index, on pages of its own before the tools': a line per tool with its name
    // (wrapped, never cut), its sizes and its page, `lines` counted from the page after
    // the index.
    void DrawIndex(const std::vector<IndexLine>& lines);
    void DrawTool(const ChartTool& tool);
    // The wall sheet: tools one under another, each with its name, its own size columns
    // and its materials as rows, as many on a page as fit at the floor sizes; a tool
    // with more sizes than the width holds continues below with the material column
    // again, one taller than a page on the next.
    void DrawCompact(const ChartTool& tool);
    void EndCompact();

  private:
    // The tool's pages (PdfToolPages.cpp), and what every page ends with.
    void DrawPage(const ChartTool& tool, const ToolTexts& texts, const Measures& m,
                  const Frame& frame, const Chunk& chunk, bool continued);
    void DrawHeader(const ChartTool& tool, const Frame& frame, bool continued);
    void DrawTable(const ChartTool& tool, const ToolTexts& texts, const Measures& m,
                   const Chunk& chunk, qreal k, qreal top, qreal left);
    int Note(const std::string& reason);
    void DrawCell(const ToolTexts& texts, const ChartCell& cell, const QRectF& box, qreal k);
    void DrawFoot();
    void DrawFootLines(const QStringList& lines);
    void DrawPageNumber();
    // The cut's pages (PdfCutPages.cpp).
    void DrawCutPages(const ChartTool& tool, const Frame& frame);
    void DrawCutHeader(const ChartTool& tool, const Frame& frame, const CutTexts& t);
    qreal DrawCutHeads(const ChartTool& tool, const CutTexts& t, const CutChunk& chunk, qreal width,
                       qreal y);
    qreal DrawCutRow(const ChartTool& tool, const CutTexts& t, const CutTexts::Row& row,
                     const CutChunk& chunk, qreal width, qreal y);
    void DrawCutFoot();
    // The wall sheet's pages (PdfWallSheet.cpp).
    void NewCompactPage();
    // The index's pages (PdfIndex.cpp).
    std::vector<size_t> IndexPageBreaks(const std::vector<IndexLine>& lines) const;

    QPaintDevice& device_;
    const std::function<void()> newPage_;
    const MachineLimits& limits_;
    const ChartPage page_;
    const bool inch_;
    QPainter painter_;
    QRectF area_;
    size_t pages_ = 0;
    size_t toolPage_ = 0;            // where the last tool drawn starts
    std::string undrawn_;            // characters no font draws in a name on this page
    std::vector<std::string> notes_; // reasons of this page's error cells, by number
    // Where the next tool goes on a wall sheet's page (-1: none open), and the foot of
    // the tallest block on the current shelf.
    qreal compactY_ = -1, compactX_ = 0, shelfBottom_ = 0;
};

} // namespace chart_pdf
