/*
 * Measures a tool's cut and splits it into pages without painting anything. CutTexts works out the
 * column widths and the list of rows with their heights, and words the cells; the same wording
 * serves for measuring and for drawing, so the columns suit what is printed. PaginateCuts then
 * divides rows and sizes into chunks that fit the area. ChartPdfPages runs the same layout just to
 * count the pages.
 */
#include "sheet/PdfCutLayout.h"

#include "calc/Units.h"

#include <QSet>

#include <algorithm>

namespace chart_pdf {

// Keeps a reference to the tool, not a copy, so the tool must outlive this object.
CutTexts::CutTexts(const ChartTool& tool, const ChartPage& page, const MachineLimits& limits)
    : tool_(tool), page_(page), inch_(page.units == ChartUnits::Inch) {
    const QFont bold = Font(kNote, true), plain = Font(kNote);
    const qreal line = LineHeight(kNote);
    qreal widest = Width(QStringLiteral("Cut type, material"), bold);
    for (const ChartCutType& type : tool.cutTypes)
        widest = std::max(widest, Width(CutTypeHead(type), bold));
    for (const ChartRow& row : tool.rows)
        widest = std::max(widest, Width(MaterialHead(row), plain));
    // Held between 110 and 150 points: a sum of 163 becomes 150, and the longer names then wrap
    // when the row is drawn.
    nameWidth = std::clamp(widest * kSlack + 2 * kPad, 110.0, 150.0);
    for (size_t s = 0; s < tool.sizes.size(); ++s) {
        // The figures share their words, and the font's digits are all of one width:
        // texts that differ only in their digits are as wide, so each shape of text
        // ("vf 0000 · fz 0.000") is measured once.
        qreal w = Width(SizeHeading(tool, s, page.units), bold);
        QSet<QString> shapes;
        const auto measure = [&](const QStringList& lines) {
            for (QString shape : lines) {
                // Works on a copy of the line: "vf 1234 · fz 0.052" and "vf 1870 · fz 0.110" both
                // become "vf 0000 · fz 0.000", and the second is not measured again.
                for (QChar& c : shape)
                    if (c.isDigit()) c = QLatin1Char('0');
                if (!shapes.contains(shape)) {
                    w = std::max(w, Width(shape, plain));
                    shapes.insert(shape);
                }
            }
        };
        for (size_t c = 0; c < tool.cutTypes.size(); ++c) {
            measure(EngagementLines(c, s));
            for (const ChartRow& row : tool.rows)
                measure(FigureLines(row.cells[s], c));
        }
        // One width per size, in the order of tool.sizes; the pages index this list by size
        // number.
        cellWidths.push_back(w * kSlack + 2 * kPad);
    }
    // Blocks: a cut type's head, then its materials (none where it gives no figures).
    for (size_t c = 0; c < tool.cutTypes.size(); ++c) {
        // SIZE_MAX as the material marks the head row. The heights follow the texts: two lines of
        // engagement for a head, three lines of figures for a material. Two cut types and three
        // materials make 8 rows, or 5 when one of the types has a reason.
        rows.push_back({c, SIZE_MAX, 2 * line + 2 * kPad});
        if (!tool.cutTypes[c].reason.empty()) continue;
        for (size_t r = 0; r < tool.rows.size(); ++r)
            rows.push_back({c, r, 3 * line + 2 * kPad});
    }
    spindle = SpindlePowerUsable(limits)
                  ? QStringLiteral("Spindle: SPINDLE_POWER ") + Q(limits.spindlePower.text) +
                        QStringLiteral(" kW, efficiency ") + Fixed(SpindleEfficiency(limits), 2)
                  : QStringLiteral("No SPINDLE_POWER in the machine file: power is shown, "
                                   "not held against the spindle (efficiency ") +
                        Fixed(SpindleEfficiency(limits), 2) + QStringLiteral(")");
}

QStringList CutTexts::EngagementLines(size_t c, size_t s) const {
    const ChartCutType& type = tool_.cutTypes[c];
    if (!type.reason.empty()) return {};
    // The first material without an error at this size decides, even if its cut has no figures;
    // then the fault is shown instead of the engagement.
    for (const ChartRow& row : tool_.rows) {
        const ChartCell& cell = row.cells[s];
        if (cell.error) continue;
        const ChartCut& cut = cell.cuts[c];
        if (!cut.figures) return {Shortly(cut.fault)};
        const QString unit = inch_ ? QStringLiteral("\u2033") : QString();
        // The share is of the tool's diameter: ae 2.5 on a 10 mm tool reads "25 %".
        return {QStringLiteral("ae ") + Length(cut.ae) + unit + QStringLiteral(" \u00B7 ap ") +
                    Length(cut.ap) + unit,
                Fixed(cut.ae / tool_.diameters[s] * 100, 0) + QStringLiteral(" % \u00B7 \u00D7") +
                    Fixed(cut.thinning, 2)};
    }
    // Reached when every material's pick is an error at this size.
    return {QStringLiteral("\u2014")};
}

QStringList CutTexts::FigureLines(const ChartCell& cell, size_t c) const {
    if (cell.error) return {QStringLiteral("error")};
    const ChartCut& cut = cell.cuts[c];
    if (!cut.figures) return {QStringLiteral("\u2014")};
    // The figures are held in metric and converted only for show: a vf of 1270 mm/min reads "50.0"
    // on an inch chart.
    const QString vf = inch_ ? Fixed(cut.vf / kMillimetresPerInch, 1) : Fixed(cut.vf, 0);
    const QString fz = inch_ ? Number(FeedPerToothText(cut.fz, page_.units)) : Fixed(cut.fz, 3);
    QStringList lines{(cut.feedLimited ? QStringLiteral("\u25C6 ") : QString()) +
                          QStringLiteral("vf ") + vf + QStringLiteral(" \u00B7 fz ") + fz,
                      QStringLiteral("Q ") +
                          (inch_ ? Fixed(cut.removalRate / kCubicCentimetresPerCubicInch, 2) +
                                       QStringLiteral(" in\u00B3/min")
                                 : Fixed(cut.removalRate, 1) + QStringLiteral(" cm\u00B3/min"))};
    // Without power there is nothing to hold against the spindle, so the triangle appears only
    // beside a power figure.
    lines << (cut.power ? (cut.aboveRated ? QStringLiteral("\u25B2 ") : QString()) +
                              Fixed(cut.spindlePower, 2) + QStringLiteral(" kW \u00B7 ") +
                              Fixed(cut.torque, 1) + QStringLiteral(" N\u00B7m")
                        : QStringLiteral("no power (no group)"));
    return lines;
}

// The third argument of Frame counts error reasons; it is 0 because cut pages print no numbered
// notes. The last term is the foot, three note lines and a gap of 6, and must match what
// DrawCutFoot writes.
qreal CutFrameHeight(const ChartTool& tool, qreal areaWidth) {
    const Frame frame(tool, areaWidth, 0);
    return frame.header + frame.key + LineHeight(kNote) * 3 + 6;
}

// The heads' room is taken off every page, even where no cut type is continued, so one set of row
// breaks serves all pages. Without cut types there are no pages at all.
std::vector<CutChunk> PaginateCuts(const ChartTool& tool, const CutTexts& t, const QRectF& area) {
    if (tool.cutTypes.empty()) return {};
    std::vector<qreal> heights;
    for (const CutTexts::Row& row : t.rows)
        heights.push_back(row.height);
    // Room for the column heads and a cut type's head repeated on a continued page.
    const qreal room =
        area.height() - CutFrameHeight(tool, area.width()) - 2 * (2 * LineHeight(kNote) + 2 * kPad);
    std::vector<CutChunk> chunks;
    // Rows are the outer loop: all sizes of one run of rows are paged before the next rows begin.
    // Two runs of rows and three of sizes give six pages.
    for (const auto& [r0, r1] : Runs(heights, room))
        for (const auto& [s0, s1] : Runs(t.cellWidths, area.width() - t.nameWidth))
            chunks.push_back(
                {r0, std::min(r1, t.rows.size()), s0, std::min(s1, tool.sizes.size())});
    return chunks;
}

// Has to follow the same steps as the drawing, since a difference in units, separator or area
// could change the widths and so the number of pages.
size_t ChartPdfPages(const ChartTool& tool, const ChartPage& page) {
    // Measured as it will be drawn: the same units, the same notation.
    const QRectF area(QPointF(0, 0), Layout(page).paintRectPoints().size());
    const ToolTexts texts(tool, page);
    // The limits only word the cut pages' header; their number does not depend on them.
    const size_t speeds = Paginate(tool, Measures(tool, texts, area.width()),
                                   Frame(tool, area.width(), texts.reasons.size()), area)
                              .size();
    // The wall sheet has no cut pages, whatever page.cut says.
    if (!page.cut || page.compact) return speeds;
    return speeds + PaginateCuts(tool, CutTexts(tool, page, MachineLimits{}), area).size();
}

} // namespace chart_pdf
