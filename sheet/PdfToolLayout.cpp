/*
 * Works out how a tool's table falls onto pages before anything is drawn. ToolTexts makes the
 * strings, Measures takes column widths and row heights from them, Frame reserves the heights
 * around the table, and Paginate divides what is left with Runs. The texts and lengths are matched
 * to the tool by row and size index, so the same unchanged tool must be passed at each step. All
 * lengths are at scale 1; enlarging is left to the drawing.
 */
#include "sheet/PdfToolLayout.h"

#include <algorithm>

namespace chart_pdf {

QString MachineLine(const MachineLimits& limits) {
    if (limits.noMachineFile)
        return QStringLiteral("No machine file (CNC_Para.ini) in this folder: no cell is held to "
                              "a machine's limits. To mark them, add CNC_Para.ini with "
                              "[PARAMETERS] MAX_RPM, MIN_RPM and MAX_FEED.");
    // A limit that was not given is marked, so the reader can tell it from one set for the
    // machine.
    const auto limit = [](const MachineLimits::Limit& l) {
        return QString::number(l.value) + (l.origin == MachineLimits::Origin::Given
                                               ? QString()
                                               : QStringLiteral(" (default)"));
    };
    return QStringLiteral("Machine: MAX_RPM ") + limit(limits.maxRpm) +
           QStringLiteral(", MIN_RPM ") + limit(limits.minRpm) +
           QStringLiteral(" 1/min, MAX_FEED ") + limit(limits.maxFeed) + QStringLiteral(" mm/min") +
           (SpindleLimitsUsable(limits)
                ? QString()
                : QStringLiteral(" (no machine runs so: no cell is marked)"));
}

// `heads` gets one entry per size, `materials` and `speeds` one per row, error rows included, so
// that the table can index them with the tool's own row and size numbers.
ToolTexts::ToolTexts(const ChartTool& tool, const ChartPage& page) : page_(page) {
    const bool inch = page.units == ChartUnits::Inch;
    for (size_t s = 0; s < tool.sizes.size(); ++s)
        heads.push_back(SizeHeading(tool, s, page.units));
    for (const ChartRow& row : tool.rows) {
        materials.push_back(row.material.empty() ? QStringLiteral("(default material)")
                                                 : FromFile(row.material));
        // In metric the speed is shown as the file writes it; in inches it is converted from the
        // parsed value.
        speeds.push_back(row.error
                             ? QStringLiteral("error")
                             : Number(inch ? CuttingSpeedText(row.vc, page.units) : row.vcText));
        // Searched before adding, so a reason shared by many cells counts once when Frame reserves
        // the footnotes.
        for (const ChartCell& cell : row.cells)
            if (cell.error &&
                std::find(reasons.begin(), reasons.end(), cell.reason) == reasons.end())
                reasons.push_back(cell.reason);
    }
}

ToolTexts::Cell ToolTexts::CellTexts(const ChartCell& cell) const {
    const bool inch = page_.units == ChartUnits::Inch;
    Cell c;
    const QString mark = cell.limit == ChartCell::Limit::AboveMax   ? QStringLiteral("\u25B2 ")
                         : cell.limit == ChartCell::Limit::BelowMin ? QStringLiteral("\u25BC ")
                                                                    : QString();
    c.n = mark + Figure(cell.machineN, 0, page_.separator);
    c.vf = (cell.feedLimited ? QStringLiteral("\u25C6 ") : QString()) +
           Number(TableFeedText(cell.machineVf, page_.units));
    c.fz = inch ? Number(FeedPerToothText(cell.fz, page_.units)) : Number(cell.fzText);
    // A held spindle speed changes the table feed too, so both of the window's numbers are shown,
    // as in "(n 24000, vf 4800)"; where only the feed is held, "(vf 4800)" is enough.
    if (cell.Beyond()) {
        QStringList window;
        if (cell.limit != ChartCell::Limit::Within)
            window << QStringLiteral("n ") + Figure(cell.n, 0, page_.separator);
        if (cell.feedLimited || cell.limit != ChartCell::Limit::Within)
            window << QStringLiteral("vf ") + Number(TableFeedText(cell.vf, page_.units));
        c.window = QStringLiteral("(") + window.join(QStringLiteral(", ")) + QStringLiteral(")");
    }
    return c;
}

Measures::Measures(const ChartTool& tool, const ToolTexts& texts, qreal areaWidth) {
    const QFont small = Font(kSmall), smallBold = Font(kSmall, true), big = Font(kBig),
                bigBold = Font(kBig, true);
    qreal widest = Width(QStringLiteral("Material"), smallBold);
    for (const QString& m : texts.materials)
        widest = std::max(widest, Width(m, smallBold));
    // Long names wrap rather than widen the column: an area 794 wide caps it at 198.5, a quarter.
    // The clamp needs its lower bound not above its upper one, so the area must be at least 440
    // wide.
    materialWidth =
        std::clamp(widest * kSlack + 2 * kPad, 110.0, std::min<qreal>(220, areaWidth / 4));
    speedWidth = Width(QStringLiteral("vc m/min"), smallBold);
    for (const QString& v : texts.speeds)
        speedWidth = std::max(speedWidth, Width(v, small));
    speedWidth = speedWidth * kSlack + 2 * kPad;
    headHeight = LineHeight(kSmall) + 2 * kPad;
    for (size_t s = 0; s < tool.sizes.size(); ++s) {
        qreal w = Width(texts.heads[s], smallBold);
        for (const ChartRow& row : tool.rows) {
            const ChartCell& cell = row.cells[s];
            if (cell.error) {
                // The footnote's number is only settled when the page is drawn, so a two-digit one
                // is measured.
                w = std::max(w, Width(QStringLiteral("error (99)"), smallBold));
                continue;
            }
            // Each text is measured in the size and weight DrawCell uses for it; a change there
            // must be made here too.
            const ToolTexts::Cell c = texts.CellTexts(cell);
            w = std::max({w, Width(c.n, bigBold), Width(c.vf, big), Width(c.fz, small),
                          Width(c.window, small)});
        }
        // Glyphs set larger round up a little: room for it.
        cellWidths.push_back(w * kSlack + 2 * kPad);
    }
    for (size_t r = 0; r < tool.rows.size(); ++r) {
        // One cell with bracketed numbers makes its whole row a line taller. Without it the cell
        // lines take 2 x 17.08 + 12.2 = 46.36, with it 58.56. A name of four lines takes 48.8 and
        // so sets the height only in the first case.
        const bool window = std::any_of(tool.rows[r].cells.begin(), tool.rows[r].cells.end(),
                                        [](const ChartCell& c) { return !c.error && c.Beyond(); });
        const qreal cells = 2 * LineHeight(kBig) + LineHeight(kSmall) * (window ? 2 : 1);
        const qreal name =
            LineHeight(kSmall) * static_cast<qreal>(Wrapped(texts.materials[r], smallBold,
                                                            materialWidth - 2 * kPad, kNameLines)
                                                        .size());
        rowHeights.push_back(std::max(cells, name) + 2 * kPad);
    }
}

Frame::Frame(const ChartTool& tool, qreal areaWidth, size_t reasons) {
    // The title leaves room for the formula box at its right; DrawHeader must use the same width,
    // or these lines would be cut there.
    titleLines =
        Wrapped(FromFile(tool.name), Font(kTitle, true), areaWidth - kFormulaWidth - 10, 3);
    // Two title lines are reserved even for a short name, 43.92 high, so the formula box of 32.4
    // stays clear of the details below it.
    header = std::max<qreal>(LineHeight(kTitle) * static_cast<qreal>(titleLines.size()),
                             2 * LineHeight(kTitle)) +
             2 * LineHeight(kSmall) + 6;
    key = LineHeight(kSmall) + 4;
    undrawn = UndrawnCharacters(tool.name);
    // Counts the lines DrawFoot can write: two of legend, up to ten reasons, one for the further
    // ones and one for undrawn characters. Twelve reasons give 2 + 11 = 13 lines, 126.88 high,
    // plus 6.
    foot = LineHeight(kNote) * static_cast<qreal>(2 + std::min<size_t>(reasons, kFootnotes + 1) +
                                                  (undrawn.empty() ? 0 : 1)) +
           6;
}

std::vector<std::pair<size_t, size_t>> Runs(const std::vector<qreal>& lengths, qreal room) {
    std::vector<std::pair<size_t, size_t>> runs;
    for (size_t begin = 0; begin < std::max<size_t>(lengths.size(), 1);) {
        size_t end = begin;
        qreal used = 0;
        // The first length is taken whatever its size, so each run advances. Lengths 40, 30, 50 in
        // a room of 80 give [0, 2) and [2, 3).
        while (end < lengths.size() && (end == begin || used + lengths[end] <= room))
            used += lengths[end++];
        runs.emplace_back(begin, std::max(end, begin + 1));
        begin = std::max(end, begin + 1);
    }
    return runs;
}

std::vector<Chunk> Paginate(const ChartTool& tool, const Measures& m, const Frame& frame,
                            const QRectF& area) {
    // The material and speed columns are repeated on each page, so their widths come off the room
    // first.
    const auto columns = Runs(m.cellWidths, area.width() - m.materialWidth - m.speedWidth);
    const auto rows =
        Runs(m.rowHeights, area.height() - frame.header - frame.key - frame.foot - m.headHeight);
    // Size columns turn fastest: the pages for one run of rows come together before the next rows.
    // Two row runs and three column runs make six pages. The limits below turn the [0, 1) that
    // Runs gives for nothing into an empty range, so drawing reads no row or size that is absent.
    std::vector<Chunk> chunks;
    for (const auto& [r0, r1] : rows)
        for (const auto& [s0, s1] : columns)
            chunks.push_back(
                {r0, std::min(r1, tool.rows.size()), s0, std::min(s1, tool.sizes.size())});
    return chunks;
}

} // namespace chart_pdf
