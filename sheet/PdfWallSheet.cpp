// The wall sheet: tools one under another, as many on a page as fit at the floor sizes.
#include "sheet/PdfChart.h"

#include <algorithm>

namespace chart_pdf {

// The wall sheet: tools one under another, each with its name, its own size columns
// and its materials as rows, as many on a page as fit at the floor sizes; a tool
// with more sizes than the width holds continues below with the material column
// again, one taller than a page on the next.
void PdfChart::DrawCompact(const ChartTool& tool) {
    const ToolTexts texts(tool, page_);
    const Measures m(tool, texts, area_.width());
    const Frame frame(tool, area_.width(), texts.reasons.size());
    // The foot keeps room for the legend and for the reasons of the page so far and
    // of this tool, no more: the rest of the page is the tools'.
    const auto bottom = [&] {
        const size_t reasons = std::min(notes_.size() + texts.reasons.size(), kFootnotes + 1) +
                               (undrawn_.empty() && frame.undrawn.empty() ? 0 : 1);
        return area_.bottom() - LineHeight(kNote) * static_cast<qreal>(2 + reasons) - 6;
    };
    const QFont nameFont = Font(kSmall * 1.2, true);
    const qreal gap = 12;
    bool first = true;
    for (const Chunk& columns :
         Paginate(tool, m, frame, QRectF(area_.topLeft(), QSizeF(area_.width(), 1e9)))) {
        qreal width = m.materialWidth + m.speedWidth;
        for (size_t s = columns.size0; s < columns.size1; ++s)
            width += m.cellWidths[s];
        size_t row = columns.row0;
        do {
            // The name over as many lines as the block's width needs, never cut.
            const QStringList name = Wrapped(
                FromFile(tool.name) + QStringLiteral("  \u00B7  teeth ") +
                    FromFile(tool.teethText) +
                    (row > columns.row0 || columns.size0 > 0 ? QStringLiteral("  \u00B7  continued")
                                                             : QString()),
                nameFont, width, kNameLines);
            const qreal nameHeight =
                LineHeight(nameFont.pointSizeF()) * static_cast<qreal>(name.size()) + 4;
            // Shelves: blocks side by side while the width holds them, the next shelf
            // below the tallest, the next page when the first row no longer fits.
            const qreal least =
                nameHeight + m.headHeight + (row < columns.row1 ? m.rowHeights[row] : 0);
            if (compactY_ >= 0 &&
                (compactX_ + width > area_.right() || compactY_ + least > bottom())) {
                compactY_ = shelfBottom_ + gap;
                compactX_ = area_.left();
            }
            if (compactY_ < 0 || compactY_ + least > bottom()) NewCompactPage();
            if (first) toolPage_ = pages_;
            first = false;
            size_t end = row;
            qreal height = nameHeight + m.headHeight;
            while (end < columns.row1 &&
                   (end == row || compactY_ + height + m.rowHeights[end] <= bottom()))
                height += m.rowHeights[end++];
            DrawLines(painter_, compactX_, compactY_, width, name, nameFont);
            if (undrawn_.empty()) undrawn_ = frame.undrawn;
            DrawTable(tool, texts, m, {row, end, columns.size0, columns.size1}, 1,
                      compactY_ + nameHeight, compactX_);
            shelfBottom_ = std::max(shelfBottom_, compactY_ + height);
            compactX_ += width + gap;
            row = end;
        } while (row < columns.row1);
    }
}

void PdfChart::EndCompact() {
    if (compactY_ >= 0) DrawFoot();
}

void PdfChart::NewCompactPage() {
    if (compactY_ >= 0) DrawFoot();
    if (pages_++ > 0) newPage_();
    qreal y = area_.top();
    DrawLine(painter_,
             QRectF(area_.left(), y, area_.width() - kFormulaWidth - 10, LineHeight(kTitle)),
             QStringLiteral("Cutting data"), Font(kTitle, true));
    y += LineHeight(kTitle);
    DrawLine(painter_, QRectF(area_.left(), y, area_.width(), LineHeight(kSmall)),
             MachineLine(limits_), Font(kSmall));
    y += LineHeight(kSmall) + 4;
    DrawLine(painter_, QRectF(area_.left(), y, area_.width(), LineHeight(kSmall)),
             inch_ ? QStringLiteral("Each cell: n 1/min  \u00B7  vf in/min  \u00B7  fz in")
                   : QStringLiteral("Each cell: n 1/min  \u00B7  vf mm/min  \u00B7  fz mm"),
             Font(kSmall, true));
    compactY_ = y + LineHeight(kSmall) + 6;
    compactX_ = area_.left();
    shelfBottom_ = compactY_;
}

} // namespace chart_pdf
