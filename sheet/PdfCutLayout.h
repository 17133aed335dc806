// How a tool's cut is laid out on the pages after its speeds and feeds: per cut type a
// row of its engagement by size, then a row per material of what the cut asks there; the
// texts, their widths, and which rows and sizes each page holds.
#pragma once

#include "sheet/PdfToolLayout.h"

#include <cstdint>
#include <vector>

namespace chart_pdf {

// The cut pages of a tool with cut types: per cut type a row of its engagement by size,
// then a row per material of what the cut asks at that engagement. Set at the note size
// (8 pt), the figures a machinist reads once, not across the room.
class CutTexts {
  public:
    CutTexts(const ChartTool& tool, const ChartPage& page, const MachineLimits& limits);

    struct Row {
        size_t cut;      // cut type
        size_t material; // row of the tool, SIZE_MAX for the cut type's head
        qreal height;
    };

    QString CutTypeHead(const ChartCutType& type) const {
        return FromFile(type.name) + QStringLiteral(": ae ") + FromFile(type.ae) +
               QStringLiteral(", ap ") + FromFile(type.ap);
    }
    QString MaterialHead(const ChartRow& row) const {
        return (row.material.empty() ? QStringLiteral("(default material)")
                                     : FromFile(row.material)) +
               QStringLiteral(" \u00B7 ") +
               (row.group.empty() ? QStringLiteral("no group") : Q(row.group));
    }

    // A cut type's engagement at size `s`, the same for every material: from the first
    // material whose pick computes.
    QStringList EngagementLines(size_t c, size_t s) const;

    // What one material's cut asks at a size: the feed to program, the removal rate, the
    // power and torque.
    QStringList FigureLines(const ChartCell& cell, size_t c) const;

    QString Number(const std::string& text) const { return Shown(text, page_.separator); }
    QString Fixed(long double value, int decimals) const {
        return Figure(value, decimals, page_.separator);
    }
    QString Length(long double mm) const {
        return Number(ToolFileNumber(inch_ ? mm / kMillimetresPerInch : mm, inch_ ? 4 : 3));
    }
    // A reason in the few words a cell holds.
    static QString Shortly(CutResult::Fault fault) {
        return fault == CutResult::Fault::WiderThanTool ? QStringLiteral("ae wider than D")
                                                        : QStringLiteral("\u2014");
    }

    qreal nameWidth = 0;
    std::vector<qreal> cellWidths;
    std::vector<Row> rows;
    QString spindle;

  private:
    const ChartTool& tool_;
    const ChartPage page_;
    const bool inch_;
};

// The pages of a tool's cut: rows as many as fit, sizes as many as fit across.
struct CutChunk {
    size_t row0, row1, size0, size1;
};

// The height of a cut page's header, key and foot.
qreal CutFrameHeight(const ChartTool& tool, qreal areaWidth);

std::vector<CutChunk> PaginateCuts(const ChartTool& tool, const CutTexts& t, const QRectF& area);

// The pages a tool's table takes on pages of its own (a wall sheet takes no more), with
// its cut's pages where the chart shows them.
size_t ChartPdfPages(const ChartTool& tool, const ChartPage& page);

} // namespace chart_pdf
