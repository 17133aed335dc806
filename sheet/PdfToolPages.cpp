// A tool's pages of speeds and feeds: the header, the key, the table set as large as the
// page allows, the footnotes and the legend; and what every page ends with.
#include "sheet/PdfChart.h"

#include <algorithm>

namespace chart_pdf {

// Must succeed before anything is drawn: it opens the painter and sets `area_`, from which the
// other methods take their positions.
bool PdfChart::Begin() {
    if (!painter_.begin(&device_)) return false;
    area_ = QRectF(QPointF(0, 0), QSizeF(painter_.viewport().size()));
    // The pen for every rule and frame as well as the text; the drawing helpers change only the
    // font.
    painter_.setPen(QPen(Qt::black, 0.5));
    return true;
}

bool PdfChart::End() {
    // Called while the painter is still active and before the page count is tested.
    EndCompact();
    // The device has its first page open as soon as painting begins, so with no page counted the
    // message goes there.
    if (pages_ == 0)
        DrawLine(painter_, area_, QStringLiteral("No tools in this folder."), Font(14),
                 Qt::AlignCenter);
    return painter_.end();
}

// Texts, widths and frame are worked out once for the whole tool and shared by its pages; only the
// scale is chosen page by page.
void PdfChart::DrawTool(const ChartTool& tool) {
    const ToolTexts texts(tool, page_);
    const Measures floor(tool, texts, area_.width());
    const Frame frame(tool, area_.width(), texts.reasons.size());
    const std::vector<Chunk> chunks = Paginate(tool, floor, frame, area_);
    // Taken before the loop raises the count, so it is the tool's first page: 5 after four pages.
    toolPage_ = pages_ + 1;
    for (size_t i = 0; i < chunks.size(); ++i) {
        // The test sees the count before it rises, so the very first page uses the one already
        // open and later ones ask for a new page.
        if (pages_++ > 0) newPage_();
        DrawPage(tool, texts, floor, frame, chunks[i], i > 0);
    }
    // Cut pages follow the tool's own pages, so they do not move the page recorded above.
    if (page_.cut) DrawCutPages(tool, frame);
}

// One page: the header, the key, the table set as large as the page allows, the
// footnotes and the legend.
void PdfChart::DrawPage(const ChartTool& tool, const ToolTexts& texts, const Measures& m,
                        const Frame& frame, const Chunk& chunk, bool continued) {
    // Only this page's rows and sizes are summed, so a last page with few columns may be set
    // larger than the one before it.
    qreal width = m.materialWidth + m.speedWidth, height = m.headHeight;
    for (size_t s = chunk.size0; s < chunk.size1; ++s)
        width += m.cellWidths[s];
    for (size_t r = chunk.row0; r < chunk.row1; ++r)
        height += m.rowHeights[r];
    const qreal roomHeight = area_.height() - frame.header - frame.key - frame.foot;
    // The tighter direction decides: a table 500 wide in 794 could grow 1.588 times, but 300 high
    // in a room of 360 only 1.2 times, so k is 1.2. A single row or column larger than the room
    // gives a ratio below 1, and the floor sizes are then kept.
    const qreal k =
        std::clamp(std::min(area_.width() / width, roomHeight / height), 1.0, kMaxScale);

    // The header stays at its floor sizes; k applies to the key and the table.
    DrawHeader(tool, frame, continued);
    qreal y = area_.top() + frame.header;
    DrawLine(painter_, QRectF(area_.left(), y, area_.width(), LineHeight(kSmall * k)),
             inch_ ? QStringLiteral("Each cell: n 1/min  \u00B7  vf in/min  \u00B7  fz in")
                   : QStringLiteral("Each cell: n 1/min  \u00B7  vf mm/min  \u00B7  fz mm"),
             Font(kSmall * k, true));
    y += frame.key * k;
    DrawTable(tool, texts, m, chunk, k, y, area_.left());
    undrawn_ = frame.undrawn;
    // The foot comes last because the error cells collect their reasons in `notes_` while the
    // table is drawn.
    DrawFoot();
}

void PdfChart::DrawHeader(const ChartTool& tool, const Frame& frame, bool continued) {
    const qreal titleWidth = area_.width() - kFormulaWidth - 10;
    DrawLines(painter_, area_.left(), area_.top(), titleWidth, frame.titleLines,
              Font(kTitle, true));
    // Measured up from the header's lower edge, so the two detail lines clear a title of one, two
    // or three lines alike.
    const qreal detailsTop = area_.top() + frame.header - 2 * LineHeight(kSmall) - 4;
    const QString details = (continued ? QStringLiteral("continued  \u00B7  ") : QString()) +
                            QStringLiteral("Teeth ") + FromFile(tool.teethText) +
                            QStringLiteral("  \u00B7  ") + FromFile(tool.fileName) +
                            QStringLiteral("  \u00B7  ") + MachineLine(limits_);
    // Two lines are all Frame reserved, so longer details end in an ellipsis.
    DrawLines(painter_, area_.left(), detailsTop, area_.width(),
              Wrapped(details, Font(kSmall), area_.width(), 2), Font(kSmall));
    const QRectF formulas(area_.right() - kFormulaWidth, area_.top(), kFormulaWidth,
                          2 * LineHeight(kSmall) + 8);
    painter_.drawRect(formulas);
    // The factor brings the speed to the diameter's unit, 12 inches to a foot or 1000 mm to a
    // metre: vc 100 m/min on a 10 mm tool gives about 3183 1/min.
    DrawLine(
        painter_,
        QRectF(formulas.left() + 6, formulas.top() + 4, kFormulaWidth - 12, LineHeight(kSmall)),
        inch_ ? QStringLiteral("n = vc \u00D7 12 / (\u03C0 \u00D7 D)")
              : QStringLiteral("n = vc \u00D7 1000 / (\u03C0 \u00D7 D)"),
        Font(kSmall));
    DrawLine(painter_,
             QRectF(formulas.left() + 6, formulas.top() + 4 + LineHeight(kSmall),
                    kFormulaWidth - 12, LineHeight(kSmall)),
             QStringLiteral("vf = n \u00D7 z \u00D7 fz"), Font(kSmall));
}

// Every length is a scale-1 measure times k, fonts included, so the proportions found by Measures
// hold. `chunk` holds indexes into the whole tool, which also fit `texts` and `m`.
void PdfChart::DrawTable(const ChartTool& tool, const ToolTexts& texts, const Measures& m,
                         const Chunk& chunk, qreal k, qreal top, qreal left) {
    const QFont small = Font(kSmall * k), smallBold = Font(kSmall * k, true);
    const qreal materialWidth = m.materialWidth * k, speedWidth = m.speedWidth * k;
    qreal tableWidth = materialWidth + speedWidth;
    for (size_t s = chunk.size0; s < chunk.size1; ++s)
        tableWidth += m.cellWidths[s] * k;
    // Column heads: the material, its cutting speed, and each size with its unit.
    const QRectF head(left, top, tableWidth, m.headHeight * k);
    // Filled before it is framed, or the grey would cover the inner half of the border.
    painter_.fillRect(head, QColor(240, 240, 240));
    painter_.drawRect(head);
    DrawLine(painter_, QRectF(left + kPad * k, top, materialWidth - 2 * kPad * k, head.height()),
             QStringLiteral("Material"), smallBold);
    DrawLine(painter_, QRectF(left + materialWidth, top, speedWidth - kPad * k, head.height()),
             inch_ ? QStringLiteral("vc SFM") : QStringLiteral("vc m/min"), smallBold,
             Qt::AlignRight | Qt::AlignVCenter);
    qreal x = left + materialWidth + speedWidth;
    for (size_t s = chunk.size0; s < chunk.size1; ++s) {
        DrawLine(painter_, QRectF(x, top, m.cellWidths[s] * k - kPad * k, head.height()),
                 texts.heads[s], smallBold, Qt::AlignRight | Qt::AlignVCenter);
        x += m.cellWidths[s] * k;
    }
    // With no size columns the table ends after the speed, so this text stands to the right of it.
    if (tool.sizes.empty())
        DrawLine(painter_, QRectF(x, top, 120, head.height()), QStringLiteral("no sizes"),
                 smallBold);

    qreal y = top + head.height();
    for (size_t r = chunk.row0; r < chunk.row1; ++r) {
        const ChartRow& row = tool.rows[r];
        const qreal h = m.rowHeights[r] * k;
        painter_.drawRect(QRectF(left, y, tableWidth, h));
        // Wrapped again at this scale: font and width grow by the same factor, so the name needs
        // about the lines its row was measured for.
        DrawLines(painter_, left + kPad * k, y + kPad * k, materialWidth - 2 * kPad * k,
                  Wrapped(texts.materials[r], smallBold, materialWidth - 2 * kPad * k, kNameLines),
                  smallBold);
        // Set on the row's first line, level with the spindle speeds, and not in the middle of a
        // tall row.
        DrawLine(painter_,
                 QRectF(left + materialWidth, y + kPad * k, speedWidth - kPad * k,
                        LineHeight(kSmall * k)),
                 texts.speeds[r], small, Qt::AlignRight | Qt::AlignVCenter);
        x = left + materialWidth + speedWidth;
        for (size_t s = chunk.size0; s < chunk.size1; ++s) {
            DrawCell(texts, row.cells[s], QRectF(x, y, m.cellWidths[s] * k, h), k);
            x += m.cellWidths[s] * k;
        }
        y += h;
    }
}

// The number of a reason in this page's footnotes, from 1.
int PdfChart::Note(const std::string& reason) {
    // The same reason gets the same number on a page, and a new one the next: the third distinct
    // reason is 3. Inserting may move the list's storage, so the iterator is taken anew from the
    // insertion.
    auto it = std::find(notes_.begin(), notes_.end(), reason);
    if (it == notes_.end()) it = notes_.insert(notes_.end(), reason);
    return static_cast<int>(it - notes_.begin()) + 1;
}

void PdfChart::DrawCell(const ToolTexts& texts, const ChartCell& cell, const QRectF& box, qreal k) {
    painter_.drawLine(box.topLeft(), box.bottomLeft());
    const QRectF inner = box.adjusted(kPad * k, kPad * k, -kPad * k, -kPad * k);
    // An error cell has only its footnote number to show, so it leaves before any figures are
    // formatted.
    if (cell.error) {
        DrawLine(painter_, inner,
                 QStringLiteral("error (") + QString::number(Note(cell.reason)) +
                     QStringLiteral(")"),
                 Font(kSmall * k, true), Qt::AlignCenter);
        return;
    }
    if (cell.Beyond()) {
        // The shading goes down before the figures so they stay readable, and is inset by half a
        // point to leave the row's frame visible; the left rule is then drawn again on top.
        painter_.fillRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kBeyondLimit);
        painter_.drawLine(box.topLeft(), box.bottomLeft());
    }
    const ToolTexts::Cell c = texts.CellTexts(cell);
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    qreal y = inner.top();
    // `y` is captured by reference, so each call moves the next line down by its own height.
    const auto line = [&](const QString& text, qreal points, bool bold) {
        DrawLine(painter_, QRectF(inner.left(), y, inner.width(), LineHeight(points)), text,
                 Font(points, bold), right);
        y += LineHeight(points);
    };
    line(c.n, kBig * k, true);
    line(c.vf, kBig * k, false);
    line(c.fz, kSmall * k, false);
    // The row was measured a line taller if any of its cells has this text, so it fits without
    // moving the others.
    if (!c.window.isEmpty()) line(c.window, kSmall * k, false);
}

// The reasons of this page's error cells, and what the marks mean; the page's
// footnotes start again from 1 on the next.
void PdfChart::DrawFoot() {
    // The lines are gathered first because DrawFootLines needs their number to know where to
    // start. Their count must stay within what Frame reserves, so a new line here needs room
    // there.
    QStringList lines;
    if (!undrawn_.empty())
        lines << QStringLiteral("Empty boxes in a name stand for characters no installed font "
                                "has (") +
                     Q(undrawn_) +
                     QStringLiteral("); a font package of wide coverage (fonts-noto) draws "
                                    "them.");
    undrawn_.clear();
    // Ten reasons are written out and the rest share one line: with 13, the last reads "(11-13)
    // further errors".
    for (size_t i = 0; i < notes_.size() && i < kFootnotes; ++i)
        lines << QStringLiteral("(") + QString::number(i + 1) + QStringLiteral(") error: ") +
                     FromFile(notes_[i]) +
                     QStringLiteral(" (the window refuses this pick; feedwright-check says more)");
    if (notes_.size() > kFootnotes)
        lines << QStringLiteral("(") + QString::number(kFootnotes + 1) + QStringLiteral("-") +
                     QString::number(notes_.size()) +
                     QStringLiteral(") further errors: see feedwright-check");
    // Cleared only after the lines above have used it, and before the next page, whose error cells
    // count from 1 again.
    notes_.clear();
    lines << QStringLiteral(
                 "\u25B2/\u25BC shaded: spindle speed beyond MAX_RPM/MIN_RPM; \u25C6: table "
                 "feed above MAX_FEED. The cell shows what the machine runs; the window's "
                 "numbers are in brackets.")
          << QStringLiteral(
                 "n and vf are rounded to whole numbers (vf in/min to 0.1); vc and fz are as "
                 "the tool file writes them.");
    DrawFootLines(lines);
}

// `lines` at the foot of the page, the last on the bottom line, beside the page's number.
void PdfChart::DrawFootLines(const QStringList& lines) {
    // Starts as far up as the lines need: three lines begin 3 x 9.76 = 29.28 above the bottom.
    qreal y = area_.bottom() - LineHeight(kNote) * static_cast<qreal>(lines.size());
    for (const QString& line : lines) {
        // Each line stops short of the page number's corner, and one too long for that is cut with
        // an ellipsis.
        DrawLine(painter_,
                 QRectF(area_.left(), y, area_.width() - kPageNumberWidth, LineHeight(kNote)), line,
                 Font(kNote));
        y += LineHeight(kNote);
    }
    DrawPageNumber();
}

// The page's number in its bottom right corner, where the index sends the reader.
void PdfChart::DrawPageNumber() {
    // `pages_` already counts the current page, so the first one prints 1. Index pages raise the
    // same count, which is why DrawIndex adds their number to each entry: page 5 behind a two-page
    // index is listed and printed as 7.
    DrawLine(painter_,
             QRectF(area_.right() - kPageNumberWidth, area_.bottom() - LineHeight(kNote),
                    kPageNumberWidth, LineHeight(kNote)),
             QString::number(pages_), Font(kNote), Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace chart_pdf
