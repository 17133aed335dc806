// A tool's cut, on pages of their own after its speeds and feeds.
#include "sheet/PdfChart.h"

#include <cstdint>

namespace chart_pdf {

// The tool's cut, on pages of their own after its speeds and feeds.
void PdfChart::DrawCutPages(const ChartTool& tool, const Frame& frame) {
    // A tool without cut types gets no chunks, so no page is started for it.
    const CutTexts t(tool, page_, limits_);
    for (const CutChunk& chunk : PaginateCuts(tool, t, area_)) {
        // The device begins with a page already open, so the very first page of the chart asks for
        // none; each later one does. pages_ counts on across tools and kinds of page.
        if (pages_++ > 0) newPage_();
        DrawCutHeader(tool, frame, t);
        // The table starts below the header and key, the same heights CutFrameHeight takes off the
        // page when the rows are divided.
        qreal y = area_.top() + frame.header + frame.key;
        qreal width = t.nameWidth;
        // Adds up only the sizes on this page: a name column of 110 and two sizes of 60 make 230.
        // The heads and the rows all take this width, so their boxes line up.
        for (size_t s = chunk.size0; s < chunk.size1; ++s)
            width += t.cellWidths[s];
        // Each drawing step returns the y of its lower edge, which is where the next one starts.
        y = DrawCutHeads(tool, t, chunk, width, y);
        // A cut type continued from the page before gets its head again.
        if (t.rows[chunk.row0].material != SIZE_MAX)
            y = DrawCutRow(tool, t,
                           {t.rows[chunk.row0].cut, SIZE_MAX, 2 * LineHeight(kNote) + 2 * kPad},
                           chunk, width, y);
        // A head row that happens to open the page is drawn by this loop alone, since the repeat
        // above is only for pages that open with a material.
        for (size_t r = chunk.row0; r < chunk.row1; ++r)
            y = DrawCutRow(tool, t, t.rows[r], chunk, width, y);
        DrawCutFoot();
    }
}

void PdfChart::DrawCutHeader(const ChartTool& tool, const Frame& frame, const CutTexts& t) {
    // The title stops 10 points short of the formula box, so that a long name wraps instead of
    // running under it.
    DrawLines(painter_, area_.left(), area_.top(), area_.width() - kFormulaWidth - 10,
              frame.titleLines, Font(kTitle, true));
    // Placed from the header's foot upward, with room for two small lines, so the details keep
    // their place however many lines the title takes.
    const qreal detailsTop = area_.top() + frame.header - 2 * LineHeight(kSmall) - 4;
    DrawLines(painter_, area_.left(), detailsTop, area_.width(),
              Wrapped(QStringLiteral("The cut  \u00B7  Teeth ") + FromFile(tool.teethText) +
                          QStringLiteral("  \u00B7  ") + FromFile(tool.fileName) +
                          QStringLiteral("  \u00B7  ") + t.spindle,
                      Font(kSmall), area_.width(), 2),
              Font(kSmall));
    // The height is three note lines with 4 points above and below, for exactly the three formulas
    // that follow; another formula needs a taller box.
    const QRectF formulas(area_.right() - kFormulaWidth, area_.top(), kFormulaWidth,
                          3 * LineHeight(kNote) + 8);
    painter_.drawRect(formulas);
    // Printed text only; nothing is computed here. The formulas are in metric units on an inch
    // chart too. With D 10, ae 2.5 and fz 0.05 the first gives about 0.058. With ae 2, ap 5 and vf
    // 1000, Q is 10 cm³/min, and at kc 2000 and an efficiency of 0.8, P is about 0.42 kW.
    const QString lines[] = {
        QStringLiteral("fz\u2032 = fz \u00D7 D / (2\u221A(ae(D \u2212 ae))), ae < D/2"),
        QStringLiteral("Q = ae \u00D7 ap \u00D7 vf / 1000"),
        QStringLiteral("P = ae \u00D7 ap \u00D7 vf \u00D7 kc / (6\u00D710\u2077 \u03B7)")};
    qreal y = formulas.top() + 4;
    for (const QString& line : lines) {
        DrawLine(painter_, QRectF(formulas.left() + 6, y, kFormulaWidth - 12, LineHeight(kNote)),
                 line, Font(kNote));
        y += LineHeight(kNote);
    }
    // The key names the figures in the order EngagementLines and FigureLines print them, so a
    // change there needs one here.
    DrawLine(painter_,
             QRectF(area_.left(), area_.top() + frame.header, area_.width(), LineHeight(kSmall)),
             inch_ ? QStringLiteral("Cut type: ae \u00B7 ap in, % of D \u00B7 chip thinning    "
                                    "Material: vf in/min \u00B7 fz in to program, Q, kW at "
                                    "the spindle \u00B7 torque")
                   : QStringLiteral("Cut type: ae \u00B7 ap mm, % of D \u00B7 chip thinning    "
                                    "Material: vf mm/min \u00B7 fz mm to program, Q, kW at "
                                    "the spindle \u00B7 torque"),
             Font(kSmall, true));
}

// Takes one line and its padding, which stays within the room PaginateCuts keeps for the column
// heads.
qreal PdfChart::DrawCutHeads(const ChartTool& tool, const CutTexts& t, const CutChunk& chunk,
                             qreal width, qreal y) {
    const QFont bold = Font(kNote, true);
    const QRectF head(area_.left(), y, width, LineHeight(kNote) + 2 * kPad);
    painter_.fillRect(head, QColor(240, 240, 240));
    painter_.drawRect(head);
    DrawLine(painter_, head.adjusted(kPad, 0, 0, 0), QStringLiteral("Cut type, material"), bold);
    qreal x = area_.left() + t.nameWidth;
    // Each heading ends kPad short of its column's right edge, the same edge the figures below are
    // aligned to.
    for (size_t s = chunk.size0; s < chunk.size1; ++s) {
        DrawLine(painter_, QRectF(x, y, t.cellWidths[s] - kPad, head.height()),
                 SizeHeading(tool, s, page_.units), bold, Qt::AlignRight | Qt::AlignVCenter);
        x += t.cellWidths[s];
    }
    return y + head.height();
}

// Draws both kinds of row. The height comes from the row, so it must already hold the lines of its
// cells, as the rows CutTexts lists do.
qreal PdfChart::DrawCutRow(const ChartTool& tool, const CutTexts& t, const CutTexts::Row& row,
                           const CutChunk& chunk, qreal width, qreal y) {
    const bool head = row.material == SIZE_MAX;
    const QFont font = Font(kNote, head), plain = Font(kNote);
    const QRectF box(area_.left(), y, width, row.height);
    if (head) painter_.fillRect(box, QColor(248, 248, 248));
    painter_.drawRect(box);
    const ChartCutType& type = tool.cutTypes[row.cut];
    // For a head row material is SIZE_MAX and no index, so tool.rows may be read only on the other
    // branch.
    const QString name = head ? t.CutTypeHead(type) : t.MaterialHead(tool.rows[row.material]);
    DrawLines(painter_, area_.left() + kPad, y + kPad, t.nameWidth - 2 * kPad,
              Wrapped(name, font, t.nameWidth - 2 * kPad, 2), font);
    // A cut type with a reason has no engagement to show: the reason runs across all the size
    // columns, without dividing lines, and no material rows follow.
    if (head && !type.reason.empty()) {
        DrawLine(painter_,
                 QRectF(area_.left() + t.nameWidth, y + kPad, width - t.nameWidth - kPad,
                        LineHeight(kNote)),
                 QStringLiteral("no figures: ") + FromFile(type.reason), Font(kNote));
        return y + row.height;
    }
    qreal x = area_.left() + t.nameWidth;
    for (size_t s = chunk.size0; s < chunk.size1; ++s) {
        const QRectF cell(x, y, t.cellWidths[s], row.height);
        painter_.drawLine(cell.topLeft(), cell.bottomLeft());
        const QStringList lines = head ? t.EngagementLines(row.cut, s)
                                       : t.FigureLines(tool.rows[row.material].cells[s], row.cut);
        // The error test comes before cuts is read, as in FigureLines. Head rows are left out
        // because they have no cell of their own.
        if (!head && !tool.rows[row.material].cells[s].error) {
            const ChartCut& cut = tool.rows[row.material].cells[s].cuts[row.cut];
            if (cut.figures && cut.aboveRated) {
                // The fill is drawn half a point inside the cell to spare the borders, and the
                // left rule is drawn again on top. The text comes later, so the shading does not
                // cover it.
                painter_.fillRect(cell.adjusted(0.5, 0.5, -0.5, -0.5), kBeyondLimit);
                painter_.drawLine(cell.topLeft(), cell.bottomLeft());
            }
        }
        qreal line = y + kPad;
        // The cells of head rows are set in the plain font too, the one CutTexts measured them in;
        // only the name at the left is bold.
        for (const QString& text : lines) {
            DrawFitted(painter_,
                       QRectF(x + kPad, line, t.cellWidths[s] - 2 * kPad, LineHeight(kNote)), text,
                       plain, Qt::AlignRight | Qt::AlignVCenter);
            line += LineHeight(kNote);
        }
        x += t.cellWidths[s];
    }
    return y + row.height;
}

// Printed on every cut page, whether or not its marks occur there. CutFrameHeight reserves three
// note lines for these three entries, so a longer foot needs more room there, or it would run into
// the table.
void PdfChart::DrawCutFoot() {
    DrawFootLines(
        {QStringLiteral("\u25B2 shaded: the cut asks more power than SPINDLE_POWER; \u25C6: "
                        "the table feed to program is above MAX_FEED and held there. Figures "
                        "at the spindle speed the machine runs."),
         QStringLiteral("Power from kc = kc1.1 \u00D7 hm^\u2212mc of the material's group "
                        "(feedwright's table or CNC_Materials.ini); a starting point: stick-out, "
                        "holder, machine stiffness and coolant are not reckoned with."),
         QStringLiteral("\u2014: the cut gives no figures here (feedwright-check says why).")});
}

} // namespace chart_pdf
