#include "sheet/ChartPdf.h"

#include "tools/WholeFile.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace chart_pdf {

// Everything in points (1/72 inch): the writer's resolution is set to 72. The sizes are
// floors, for the wall at two metres: spindle speed and table feed 14 pt, feed per
// tooth, cutting speed and names 10 pt, nothing below 8 pt. A page whose table leaves
// room sets it larger, up to kMaxScale times.
constexpr qreal kBig = 14, kSmall = 10, kNote = 8, kTitle = 18, kMaxScale = 1.6;
constexpr qreal kPad = 4, kLeading = 1.22, kSlack = 1.08;
constexpr int kNameLines = 4; // a name longer than this many lines is cut (no real one is)
constexpr qreal kFormulaWidth = 200;
constexpr size_t kFootnotes = 10;         // reasons listed at the foot of a page
const QColor kBeyondLimit(215, 215, 215); // shading that survives black-and-white print

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Text from a file, drawn so that nothing in it can reorder the rest of its line: its
// own direction marks, embeddings, overrides and isolates are dropped, and it is set as
// an isolate of its own (FSI ... PDI), so a right-to-left name stays on its side and an
// override cannot turn "MAX_RPM 18000" into "00081".
QString FromFile(const std::string& text) {
    QString cleaned = QString::fromStdString(text);
    cleaned.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E ||
               u == 0x200F || u == 0x061C;
    });
    return QChar(0x2068) + cleaned + QChar(0x2069);
}

QFont Font(qreal points, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(points);
    font.setBold(bold);
    // No ligatures: "3-flute" must stay searchable as typed, not as an "fl" glyph.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

qreal LineHeight(qreal points) {
    return points * kLeading;
}

// Text measured as the PDF sets it, at 72 dots per inch (a point a dot), not at the
// screen's resolution, which would make every text a third wider than it is drawn.
const QPaintDevice* PageDots() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        image.setDotsPerMeterX(2835); // 72 per inch
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return &device;
}

QFontMetricsF Metrics(const QFont& font) {
    return QFontMetricsF(font, PageDots());
}

qreal Width(const QString& text, const QFont& font) {
    return Metrics(font).horizontalAdvance(text);
}

// One line, drawn as plain text, never as markup; cut with an ellipsis only where even
// that cannot fit (a cell is measured to hold its numbers).
void DrawLine(QPainter& p, const QRectF& box, const QString& text, const QFont& font,
              int flags = Qt::AlignLeft | Qt::AlignVCenter) {
    p.setFont(font);
    p.drawText(box, flags | Qt::TextSingleLine,
               Metrics(font).elidedText(text, Qt::ElideRight, box.width()));
}

// Text wrapped into `width` over at most `lines` lines: the lines it takes.
QStringList Wrapped(const QString& text, const QFont& font, qreal width, int lines) {
    const QFontMetricsF metrics = Metrics(font);
    QStringList out;
    QString rest = text;
    while (!rest.isEmpty() && out.size() < lines) {
        if (metrics.horizontalAdvance(rest) <= width || out.size() == lines - 1) {
            out << metrics.elidedText(rest, Qt::ElideRight, width);
            break;
        }
        // The longest head that fits, broken after a blank where there is one.
        int fits = 1;
        while (fits < rest.size() && metrics.horizontalAdvance(rest.left(fits + 1)) <= width)
            ++fits;
        const int blank = rest.left(fits + 1).lastIndexOf(QLatin1Char(' '));
        const int cut = blank > 0 ? blank : fits;
        out << rest.left(cut);
        rest = rest.mid(cut).trimmed();
    }
    return out;
}

void DrawLines(QPainter& p, qreal x, qreal y, qreal width, const QStringList& lines,
               const QFont& font, int flags = Qt::AlignLeft) {
    for (const QString& line : lines) {
        DrawLine(p, QRectF(x, y, width, LineHeight(font.pointSizeF())), line, font,
                 flags | Qt::AlignVCenter);
        y += LineHeight(font.pointSizeF());
    }
}

QString Limits(const MachineLimits& limits) {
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

QPageLayout Layout(const ChartPage& page) {
    const QPageSize size(page.a3 ? QPageSize::A3 : page.letter ? QPageSize::Letter : QPageSize::A4);
    return QPageLayout(size, page.portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                       QMarginsF(24, 24, 24, 24), QPageLayout::Point);
}

// What a page shows of a tool: its texts, in the user's notation, measured at the
// floor sizes; a page's scale multiplies every size.
class ToolTexts {
  public:
    ToolTexts(const ChartTool& tool, const ChartPage& page) : page_(page) {
        const bool inch = page.units == ChartUnits::Inch;
        for (size_t s = 0; s < tool.sizes.size(); ++s)
            heads.push_back(QStringLiteral("\u2300 ") + FromFile(SizeText(tool, s, page.units)) +
                            (inch || tool.diameters[s] <= 0 ? QString() : QStringLiteral(" mm")));
        for (const ChartRow& row : tool.rows) {
            materials.push_back(row.material.empty() ? QStringLiteral("(default material)")
                                                     : FromFile(row.material));
            speeds.push_back(
                row.error ? QStringLiteral("error")
                          : Number(inch ? CuttingSpeedText(row.vc, page.units) : row.vcText));
            for (const ChartCell& cell : row.cells)
                if (cell.error &&
                    std::find(reasons.begin(), reasons.end(), cell.reason) == reasons.end())
                    reasons.push_back(cell.reason);
        }
    }

    // A number written with either mark, in the user's: "62.5" -> "62,5".
    QString Number(std::string text) const {
        for (char& c : text)
            if (c == '.' || c == ',') c = page_.separator;
        return Q(text);
    }

    // The lines of a cell: spindle speed, table feed (what the machine runs, marked
    // where a limit holds it), the feed per tooth, and the window's own numbers where
    // they differ.
    struct Cell {
        QString n, vf, fz, window;
    };
    Cell CellTexts(const ChartCell& cell) const {
        const bool inch = page_.units == ChartUnits::Inch;
        Cell c;
        const QString mark = cell.limit == ChartCell::Limit::AboveMax   ? QStringLiteral("\u25B2 ")
                             : cell.limit == ChartCell::Limit::BelowMin ? QStringLiteral("\u25BC ")
                                                                        : QString();
        c.n = mark + QString::number(static_cast<double>(cell.machineN), 'f', 0);
        c.vf = (cell.feedLimited ? QStringLiteral("\u25C6 ") : QString()) +
               Number(TableFeedText(cell.machineVf, page_.units));
        c.fz = inch ? Number(FeedPerToothText(cell.fz, page_.units)) : Number(cell.fzText);
        if (cell.Beyond()) {
            QStringList window;
            if (cell.limit != ChartCell::Limit::Within)
                window << QStringLiteral("n ") +
                              QString::number(static_cast<double>(cell.n), 'f', 0);
            if (cell.feedLimited || cell.limit != ChartCell::Limit::Within)
                window << QStringLiteral("vf ") + Number(TableFeedText(cell.vf, page_.units));
            c.window =
                QStringLiteral("(") + window.join(QStringLiteral(", ")) + QStringLiteral(")");
        }
        return c;
    }

    QStringList heads, materials, speeds;
    std::vector<std::string> reasons; // of the error cells, each once
  private:
    const ChartPage page_; // a copy: a page made for measuring lives no longer than this
};

// How wide and high the parts of a tool's table are at scale 1.
struct Measures {
    Measures(const ChartTool& tool, const ToolTexts& texts, qreal areaWidth) {
        const QFont small = Font(kSmall), smallBold = Font(kSmall, true), big = Font(kBig),
                    bigBold = Font(kBig, true);
        qreal widest = Width(QStringLiteral("Material"), smallBold);
        for (const QString& m : texts.materials)
            widest = std::max(widest, Width(m, smallBold));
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
                    w = std::max(w, Width(QStringLiteral("error (99)"), smallBold));
                    continue;
                }
                const ToolTexts::Cell c = texts.CellTexts(cell);
                w = std::max({w, Width(c.n, bigBold), Width(c.vf, big), Width(c.fz, small),
                              Width(c.window, small)});
            }
            // Glyphs set larger round up a little: room for it.
            cellWidths.push_back(w * kSlack + 2 * kPad);
        }
        for (size_t r = 0; r < tool.rows.size(); ++r) {
            const bool window =
                std::any_of(tool.rows[r].cells.begin(), tool.rows[r].cells.end(),
                            [](const ChartCell& c) { return !c.error && c.Beyond(); });
            const qreal cells = 2 * LineHeight(kBig) + LineHeight(kSmall) * (window ? 2 : 1);
            const qreal name = LineHeight(kSmall) *
                               static_cast<qreal>(Wrapped(texts.materials[r], smallBold,
                                                          materialWidth - 2 * kPad, kNameLines)
                                                      .size());
            rowHeights.push_back(std::max(cells, name) + 2 * kPad);
        }
    }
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
    Frame(const ChartTool& tool, qreal areaWidth, size_t reasons) {
        titleLines =
            Wrapped(FromFile(tool.name), Font(kTitle, true), areaWidth - kFormulaWidth - 10, 3);
        header = std::max<qreal>(LineHeight(kTitle) * static_cast<qreal>(titleLines.size()),
                                 2 * LineHeight(kTitle)) +
                 2 * LineHeight(kSmall) + 6;
        key = LineHeight(kSmall) + 4;
        foot =
            LineHeight(kNote) * static_cast<qreal>(2 + std::min<size_t>(reasons, kFootnotes + 1)) +
            6;
    }
    QStringList titleLines;
    qreal header, key, foot;
};

// Runs of consecutive `lengths` that each fit into `room` (a length that does not fit
// alone is a run of its own), as [begin, end); one run [0, 1) when there are none, so a
// tool without sizes or materials still has its page.
std::vector<std::pair<size_t, size_t>> Runs(const std::vector<qreal>& lengths, qreal room) {
    std::vector<std::pair<size_t, size_t>> runs;
    for (size_t begin = 0; begin < std::max<size_t>(lengths.size(), 1);) {
        size_t end = begin;
        qreal used = 0;
        while (end < lengths.size() && (end == begin || used + lengths[end] <= room))
            used += lengths[end++];
        runs.emplace_back(begin, std::max(end, begin + 1));
        begin = std::max(end, begin + 1);
    }
    return runs;
}

// Pages for a tool measured as `m` on a page of `area`: sizes and rows as many as fit at
// the floor sizes, the material column on every page.
std::vector<Chunk> Paginate(const ChartTool& tool, const Measures& m, const Frame& frame,
                            const QRectF& area) {
    const auto columns = Runs(m.cellWidths, area.width() - m.materialWidth - m.speedWidth);
    const auto rows =
        Runs(m.rowHeights, area.height() - frame.header - frame.key - frame.foot - m.headHeight);
    std::vector<Chunk> chunks;
    for (const auto& [r0, r1] : rows)
        for (const auto& [s0, s1] : columns)
            chunks.push_back(
                {r0, std::min(r1, tool.rows.size()), s0, std::min(s1, tool.sizes.size())});
    return chunks;
}

class PdfChart {
  public:
    PdfChart(QPagedPaintDevice& writer, const MachineLimits& limits, const ChartPage& page)
        : writer_(writer), limits_(limits), page_(page), inch_(page.units == ChartUnits::Inch) {}

    bool Begin() {
        if (!painter_.begin(&writer_)) return false;
        area_ = QRectF(QPointF(0, 0), QSizeF(painter_.viewport().size()));
        painter_.setPen(QPen(Qt::black, 0.5));
        return true;
    }

    bool End() {
        EndCompact();
        if (pages_ == 0)
            DrawLine(painter_, area_, QStringLiteral("No tools in this folder."), Font(14),
                     Qt::AlignCenter);
        return painter_.end();
    }

    void DrawTool(const ChartTool& tool) {
        const ToolTexts texts(tool, page_);
        const Measures floor(tool, texts, area_.width());
        const Frame frame(tool, area_.width(), texts.reasons.size());
        const std::vector<Chunk> chunks = Paginate(tool, floor, frame, area_);
        for (size_t i = 0; i < chunks.size(); ++i) {
            if (pages_++ > 0) writer_.newPage();
            DrawPage(tool, texts, floor, frame, chunks[i], i > 0);
        }
    }

    // The wall sheet: tools one under another, each with its name, its own size columns
    // and its materials as rows, as many on a page as fit at the floor sizes; a tool
    // with more sizes than the width holds continues below with the material column
    // again, one taller than a page on the next.
    void DrawCompact(const ChartTool& tool) {
        const ToolTexts texts(tool, page_);
        const Measures m(tool, texts, area_.width());
        // The foot keeps room for the legend and for the reasons of the page so far and
        // of this tool, no more: the rest of the page is the tools'.
        const auto bottom = [&] {
            const size_t reasons = std::min(notes_.size() + texts.reasons.size(), kFootnotes + 1);
            return area_.bottom() - LineHeight(kNote) * static_cast<qreal>(2 + reasons) - 6;
        };
        const qreal nameHeight = LineHeight(kSmall * 1.2) + 4, gap = 12;
        const Frame frame(tool, area_.width(), texts.reasons.size());
        for (const Chunk& columns :
             Paginate(tool, m, frame, QRectF(area_.topLeft(), QSizeF(area_.width(), 1e9)))) {
            qreal width = m.materialWidth + m.speedWidth;
            for (size_t s = columns.size0; s < columns.size1; ++s)
                width += m.cellWidths[s];
            size_t row = columns.row0;
            do {
                // Shelves: blocks side by side while the width holds them, the next shelf
                // below the tallest, the next page when the first row no longer fits.
                const qreal first =
                    nameHeight + m.headHeight + (row < columns.row1 ? m.rowHeights[row] : 0);
                if (compactY_ >= 0 &&
                    (compactX_ + width > area_.right() || compactY_ + first > bottom())) {
                    compactY_ = shelfBottom_ + gap;
                    compactX_ = area_.left();
                }
                if (compactY_ < 0 || compactY_ + first > bottom()) NewCompactPage();
                size_t end = row;
                qreal height = nameHeight + m.headHeight;
                while (end < columns.row1 &&
                       (end == row || compactY_ + height + m.rowHeights[end] <= bottom()))
                    height += m.rowHeights[end++];
                DrawLine(painter_, QRectF(compactX_, compactY_, width, nameHeight),
                         FromFile(tool.name) + QStringLiteral("  \u00B7  teeth ") +
                             FromFile(tool.teethText) +
                             (row > columns.row0 || columns.size0 > 0
                                  ? QStringLiteral("  \u00B7  continued")
                                  : QString()),
                         Font(kSmall * 1.2, true));
                DrawTable(tool, texts, m, {row, end, columns.size0, columns.size1}, 1,
                          compactY_ + nameHeight, compactX_);
                shelfBottom_ = std::max(shelfBottom_, compactY_ + height);
                compactX_ += width + gap;
                row = end;
            } while (row < columns.row1);
        }
    }

    void EndCompact() {
        if (compactY_ >= 0) DrawFoot();
    }

  private:
    void NewCompactPage() {
        if (compactY_ >= 0) DrawFoot();
        if (pages_++ > 0) writer_.newPage();
        qreal y = area_.top();
        DrawLine(painter_,
                 QRectF(area_.left(), y, area_.width() - kFormulaWidth - 10, LineHeight(kTitle)),
                 QStringLiteral("Cutting data"), Font(kTitle, true));
        y += LineHeight(kTitle);
        DrawLine(painter_, QRectF(area_.left(), y, area_.width(), LineHeight(kSmall)),
                 Limits(limits_), Font(kSmall));
        y += LineHeight(kSmall) + 4;
        DrawLine(painter_, QRectF(area_.left(), y, area_.width(), LineHeight(kSmall)),
                 inch_ ? QStringLiteral("Each cell: n 1/min  \u00B7  vf in/min  \u00B7  fz in")
                       : QStringLiteral("Each cell: n 1/min  \u00B7  vf mm/min  \u00B7  fz mm"),
                 Font(kSmall, true));
        compactY_ = y + LineHeight(kSmall) + 6;
        compactX_ = area_.left();
        shelfBottom_ = compactY_;
    }

    // One page: the header, the key, the table set as large as the page allows, the
    // footnotes and the legend.
    void DrawPage(const ChartTool& tool, const ToolTexts& texts, const Measures& m,
                  const Frame& frame, const Chunk& chunk, bool continued) {
        qreal width = m.materialWidth + m.speedWidth, height = m.headHeight;
        for (size_t s = chunk.size0; s < chunk.size1; ++s)
            width += m.cellWidths[s];
        for (size_t r = chunk.row0; r < chunk.row1; ++r)
            height += m.rowHeights[r];
        const qreal roomHeight = area_.height() - frame.header - frame.key - frame.foot;
        const qreal k =
            std::clamp(std::min(area_.width() / width, roomHeight / height), 1.0, kMaxScale);

        DrawHeader(tool, frame, continued);
        qreal y = area_.top() + frame.header;
        DrawLine(painter_, QRectF(area_.left(), y, area_.width(), LineHeight(kSmall * k)),
                 inch_ ? QStringLiteral("Each cell: n 1/min  \u00B7  vf in/min  \u00B7  fz in")
                       : QStringLiteral("Each cell: n 1/min  \u00B7  vf mm/min  \u00B7  fz mm"),
                 Font(kSmall * k, true));
        y += frame.key * k;
        DrawTable(tool, texts, m, chunk, k, y, area_.left());
        DrawFoot();
    }

    void DrawHeader(const ChartTool& tool, const Frame& frame, bool continued) {
        const qreal titleWidth = area_.width() - kFormulaWidth - 10;
        DrawLines(painter_, area_.left(), area_.top(), titleWidth, frame.titleLines,
                  Font(kTitle, true));
        const qreal detailsTop = area_.top() + frame.header - 2 * LineHeight(kSmall) - 4;
        const QString details = (continued ? QStringLiteral("continued  \u00B7  ") : QString()) +
                                QStringLiteral("Teeth ") + FromFile(tool.teethText) +
                                QStringLiteral("  \u00B7  ") + FromFile(tool.fileName) +
                                QStringLiteral("  \u00B7  ") + Limits(limits_);
        DrawLines(painter_, area_.left(), detailsTop, area_.width(),
                  Wrapped(details, Font(kSmall), area_.width(), 2), Font(kSmall));
        const QRectF formulas(area_.right() - kFormulaWidth, area_.top(), kFormulaWidth,
                              2 * LineHeight(kSmall) + 8);
        painter_.drawRect(formulas);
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

    void DrawTable(const ChartTool& tool, const ToolTexts& texts, const Measures& m,
                   const Chunk& chunk, qreal k, qreal top, qreal left) {
        const QFont small = Font(kSmall * k), smallBold = Font(kSmall * k, true);
        const qreal materialWidth = m.materialWidth * k, speedWidth = m.speedWidth * k;
        qreal tableWidth = materialWidth + speedWidth;
        for (size_t s = chunk.size0; s < chunk.size1; ++s)
            tableWidth += m.cellWidths[s] * k;
        // Column heads: the material, its cutting speed, and each size with its unit.
        const QRectF head(left, top, tableWidth, m.headHeight * k);
        painter_.fillRect(head, QColor(240, 240, 240));
        painter_.drawRect(head);
        DrawLine(painter_,
                 QRectF(left + kPad * k, top, materialWidth - 2 * kPad * k, head.height()),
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
        if (tool.sizes.empty())
            DrawLine(painter_, QRectF(x, top, 120, head.height()), QStringLiteral("no sizes"),
                     smallBold);

        qreal y = top + head.height();
        for (size_t r = chunk.row0; r < chunk.row1; ++r) {
            const ChartRow& row = tool.rows[r];
            const qreal h = m.rowHeights[r] * k;
            painter_.drawRect(QRectF(left, y, tableWidth, h));
            DrawLines(
                painter_, left + kPad * k, y + kPad * k, materialWidth - 2 * kPad * k,
                Wrapped(texts.materials[r], smallBold, materialWidth - 2 * kPad * k, kNameLines),
                smallBold);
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
    int Note(const std::string& reason) {
        auto it = std::find(notes_.begin(), notes_.end(), reason);
        if (it == notes_.end()) it = notes_.insert(notes_.end(), reason);
        return static_cast<int>(it - notes_.begin()) + 1;
    }

    void DrawCell(const ToolTexts& texts, const ChartCell& cell, const QRectF& box, qreal k) {
        painter_.drawLine(box.topLeft(), box.bottomLeft());
        const QRectF inner = box.adjusted(kPad * k, kPad * k, -kPad * k, -kPad * k);
        if (cell.error) {
            DrawLine(painter_, inner,
                     QStringLiteral("error (") + QString::number(Note(cell.reason)) +
                         QStringLiteral(")"),
                     Font(kSmall * k, true), Qt::AlignCenter);
            return;
        }
        if (cell.Beyond()) {
            painter_.fillRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kBeyondLimit);
            painter_.drawLine(box.topLeft(), box.bottomLeft());
        }
        const ToolTexts::Cell c = texts.CellTexts(cell);
        const int right = Qt::AlignRight | Qt::AlignVCenter;
        qreal y = inner.top();
        const auto line = [&](const QString& text, qreal points, bool bold) {
            DrawLine(painter_, QRectF(inner.left(), y, inner.width(), LineHeight(points)), text,
                     Font(points, bold), right);
            y += LineHeight(points);
        };
        line(c.n, kBig * k, true);
        line(c.vf, kBig * k, false);
        line(c.fz, kSmall * k, false);
        if (!c.window.isEmpty()) line(c.window, kSmall * k, false);
    }

    // The reasons of this page's error cells, and what the marks mean; the page's
    // footnotes start again from 1 on the next.
    void DrawFoot() {
        QStringList lines;
        for (size_t i = 0; i < notes_.size() && i < kFootnotes; ++i)
            lines << QStringLiteral("(") + QString::number(i + 1) + QStringLiteral(") error: ") +
                         FromFile(notes_[i]) +
                         QStringLiteral(
                             " (the window refuses this pick; feedwright-check says more)");
        if (notes_.size() > kFootnotes)
            lines << QStringLiteral("(") + QString::number(kFootnotes + 1) + QStringLiteral("-") +
                         QString::number(notes_.size()) +
                         QStringLiteral(") further errors: see feedwright-check");
        notes_.clear();
        lines << QStringLiteral(
                     "\u25B2/\u25BC shaded: spindle speed beyond MAX_RPM/MIN_RPM; \u25C6: table "
                     "feed above MAX_FEED. The cell shows what the machine runs; the window's "
                     "numbers are in brackets.")
              << QStringLiteral(
                     "n and vf are rounded to whole numbers (vf in/min to 0.1); vc and fz are as "
                     "the tool file writes them.");
        qreal y = area_.bottom() - LineHeight(kNote) * static_cast<qreal>(lines.size());
        for (const QString& line : lines) {
            DrawLine(painter_, QRectF(area_.left(), y, area_.width(), LineHeight(kNote)), line,
                     Font(kNote));
            y += LineHeight(kNote);
        }
    }

    QPagedPaintDevice& writer_;
    const MachineLimits& limits_;
    const ChartPage page_;
    const bool inch_;
    QPainter painter_;
    QRectF area_;
    size_t pages_ = 0;
    std::vector<std::string> notes_; // reasons of this page's error cells, by number
    // Where the next tool goes on a wall sheet's page (-1: none open), and the foot of
    // the tallest block on the current shelf.
    qreal compactY_ = -1, compactX_ = 0, shelfBottom_ = 0;
};

} // namespace chart_pdf

using chart_pdf::Frame;
using chart_pdf::Layout;
using chart_pdf::Measures;
using chart_pdf::Paginate;
using chart_pdf::PdfChart;
using chart_pdf::ToolTexts;

ChartPdf::ChartPdf(std::string path, const ChartPage& page, const MachineLimits& limits)
    : path_(std::move(path)), page_(page), limits_(limits),
      target_(std::make_unique<WholeFile>(path_)) {}

ChartPdf::~ChartPdf() = default;

std::string ChartPdf::Begin() {
    std::string error;
    if (!target_->Open(error)) return error;
    file_ = std::make_unique<QFile>();
    if (!file_->open(target_->Descriptor(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return "cannot write '" + path_ + "'";
    writer_ = std::make_unique<QPdfWriter>(file_.get());
    writer_->setCreator(QStringLiteral("feedwright-sheet"));
    writer_->setTitle(QStringLiteral("Cutting data"));
    writer_->setResolution(72);
    writer_->setPageLayout(Layout(page_));
    drawing_ = std::make_unique<PdfChart>(*writer_, limits_, page_);
    if (!drawing_->Begin()) return "cannot draw the chart into '" + path_ + "'";
    return "";
}

void ChartPdf::Add(const ChartTool& tool) {
    if (page_.compact)
        drawing_->DrawCompact(tool);
    else
        drawing_->DrawTool(tool);
}

std::string ChartPdf::Finish() {
    const bool drawn = drawing_->End();
    drawing_.reset();
    writer_.reset();
    file_->close();
    if (!drawn) return "cannot draw the chart into '" + path_ + "'";
    if (file_->error() != QFileDevice::NoError) return "cannot write '" + path_ + "'";
    std::string error;
    if (!target_->Commit(error)) return error;
    return "";
}

size_t ChartPdfPages(const ChartTool& tool, const ChartPage& page) {
    // Measured as it will be drawn: the same units, the same notation.
    const QRectF area(QPointF(0, 0), Layout(page).paintRectPoints().size());
    const ToolTexts texts(tool, page);
    return Paginate(tool, Measures(tool, texts, area.width()),
                    Frame(tool, area.width(), texts.reasons.size()), area)
        .size();
}

bool DrawChart(QPagedPaintDevice& device, const std::string& directory, const ChartPage& page) {
    const MachineLimits limits = ReadChartLimits(directory);
    PdfChart drawing(device, limits, page);
    if (!drawing.Begin()) return false;
    VisitChartTools(directory, {}, limits, [&](const ChartTool& tool) {
        if (page.compact)
            drawing.DrawCompact(tool);
        else
            drawing.DrawTool(tool);
    });
    return drawing.End();
}

std::string WriteChartPdf(const Chart& chart, const ChartPage& page, const std::string& path) {
    ChartPdf pdf(path, page, chart.limits);
    if (std::string error = pdf.Begin(); !error.empty()) return error;
    for (const ChartTool& tool : chart.tools)
        pdf.Add(tool);
    return pdf.Finish();
}
