#include "sheet/ChartPdf.h"

#include "files/WholeFile.h"
#include "numeric/NumberText.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <tuple>
#include <unordered_map>

namespace chart_pdf {

// Everything in points (1/72 inch): the writer's resolution is set to 72. The sizes are
// floors, for the wall at two metres: spindle speed and table feed 14 pt, feed per
// tooth, cutting speed and names 10 pt, nothing below 8 pt. A page whose table leaves
// room sets it larger, up to kMaxScale times.
constexpr qreal kBig = 14, kSmall = 10, kNote = 8, kTitle = 18, kMaxScale = 1.6;
constexpr qreal kPad = 4, kLeading = 1.22, kSlack = 1.08;
constexpr int kNameLines = 4; // a name longer than this many lines is cut (no real one is)
constexpr qreal kFormulaWidth = 200;
constexpr qreal kPageNumberWidth = 36;
constexpr size_t kIndexFrom = 6;          // tools: a chart of more starts with an index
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
        // The longest head that fits, found by halving (a name is measured a few dozen
        // times, not once per character), broken after a blank where there is one.
        int fits = 1, over = static_cast<int>(rest.size());
        while (over - fits > 1) {
            const int mid = fits + (over - fits) / 2;
            (metrics.horizontalAdvance(rest.left(mid)) <= width ? fits : over) = mid;
        }
        const int blank = rest.left(fits + 1).lastIndexOf(QLatin1Char(' '));
        const int cut = blank > 0 ? blank : fits;
        out << rest.left(cut);
        rest = rest.mid(cut).trimmed();
    }
    return out;
}

// A line in a box measured to hold it: drawn without the cost of trying to cut it.
void DrawFitted(QPainter& p, const QRectF& box, const QString& text, const QFont& font, int flags) {
    p.setFont(font);
    p.drawText(box, flags | Qt::TextSingleLine | Qt::TextDontClip, text);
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
    if (limits.noMachineFile)
        return QStringLiteral("No machine file (CNC_Para.ini) in this folder: no cell is held to "
                              "a machine's limits. To mark them, add CNC_Para.ini with "
                              "[PARAMETERS] MAX_RPM, MIN_RPM and MAX_FEED.");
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
        undrawn = UndrawnCharacters(tool.name);
        foot =
            LineHeight(kNote) * static_cast<qreal>(2 + std::min<size_t>(reasons, kFootnotes + 1) +
                                                   (undrawn.empty() ? 0 : 1)) +
            6;
    }
    QStringList titleLines;
    std::string undrawn; // characters of the name no installed font draws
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

// The cut pages of a tool with cut types: per cut type a row of its engagement by size,
// then a row per material of what the cut asks at that engagement. Set at the note size
// (8 pt), the figures a machinist reads once, not across the room.
class CutTexts {
  public:
    CutTexts(const ChartTool& tool, const ChartPage& page, const MachineLimits& limits)
        : tool_(tool), page_(page), inch_(page.units == ChartUnits::Inch) {
        const QFont bold = Font(kNote, true), plain = Font(kNote);
        const qreal line = LineHeight(kNote);
        qreal widest = Width(QStringLiteral("Cut type, material"), bold);
        for (const ChartCutType& type : tool.cutTypes)
            widest = std::max(widest, Width(CutTypeHead(type), bold));
        for (const ChartRow& row : tool.rows)
            widest = std::max(widest, Width(MaterialHead(row), plain));
        nameWidth = std::clamp(widest * kSlack + 2 * kPad, 110.0, 150.0);
        for (size_t s = 0; s < tool.sizes.size(); ++s) {
            // The figures share their words, and the font's digits are all of one width:
            // texts that differ only in their digits are as wide, so each shape of text
            // ("vf 0000 · fz 0.000") is measured once.
            qreal w =
                Width(QStringLiteral("\u2300 ") + FromFile(SizeText(tool, s, page.units)), bold);
            QSet<QString> shapes;
            const auto measure = [&](const QStringList& lines) {
                for (QString shape : lines) {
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
            cellWidths.push_back(w * kSlack + 2 * kPad);
        }
        // Blocks: a cut type's head, then its materials (none where it gives no figures).
        for (size_t c = 0; c < tool.cutTypes.size(); ++c) {
            rows.push_back({c, SIZE_MAX, 2 * line + 2 * kPad});
            if (!tool.cutTypes[c].reason.empty()) continue;
            for (size_t r = 0; r < tool.rows.size(); ++r)
                rows.push_back({c, r, 3 * line + 2 * kPad});
        }
        spindle = SpindlePowerUsable(limits)
                      ? QStringLiteral("Spindle: SPINDLE_POWER ") + Q(limits.spindlePower.text) +
                            QStringLiteral(" kW, efficiency ") +
                            Number(FloatToStrF(SpindleEfficiency(limits), 18, 2, '.'))
                      : QStringLiteral("No SPINDLE_POWER in the machine file: power is shown, "
                                       "not held against the spindle (efficiency ") +
                            Number(FloatToStrF(SpindleEfficiency(limits), 18, 2, '.')) +
                            QStringLiteral(")");
    }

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
    QStringList EngagementLines(size_t c, size_t s) const {
        const ChartCutType& type = tool_.cutTypes[c];
        if (!type.reason.empty()) return {};
        for (const ChartRow& row : tool_.rows) {
            const ChartCell& cell = row.cells[s];
            if (cell.error) continue;
            const ChartCut& cut = cell.cuts[c];
            if (!cut.figures) return {Shortly(cut.fault)};
            const QString unit = inch_ ? QStringLiteral("\u2033") : QString();
            return {QStringLiteral("ae ") + Length(cut.ae) + unit + QStringLiteral(" \u00B7 ap ") +
                        Length(cut.ap) + unit,
                    Fixed(cut.ae / tool_.diameters[s] * 100, 0) +
                        QStringLiteral(" % \u00B7 \u00D7") + Fixed(cut.thinning, 2)};
        }
        return {QStringLiteral("\u2014")};
    }

    // What one material's cut asks at a size: the feed to program, the removal rate, the
    // power and torque.
    QStringList FigureLines(const ChartCell& cell, size_t c) const {
        if (cell.error) return {QStringLiteral("error")};
        const ChartCut& cut = cell.cuts[c];
        if (!cut.figures) return {QStringLiteral("\u2014")};
        const QString vf = inch_ ? Fixed(cut.vf / kMillimetresPerInch, 1) : Fixed(cut.vf, 0);
        const QString fz = inch_ ? Number(FeedPerToothText(cut.fz, page_.units)) : Fixed(cut.fz, 3);
        const long double cubicInch =
            kMillimetresPerInch * kMillimetresPerInch * kMillimetresPerInch / 1000;
        QStringList lines{
            (cut.feedLimited ? QStringLiteral("\u25C6 ") : QString()) + QStringLiteral("vf ") + vf +
                QStringLiteral(" \u00B7 fz ") + fz,
            QStringLiteral("Q ") +
                (inch_ ? Fixed(cut.removalRate / cubicInch, 2) + QStringLiteral(" in\u00B3/min")
                       : Fixed(cut.removalRate, 1) + QStringLiteral(" cm\u00B3/min"))};
        lines << (cut.power ? (cut.aboveRated ? QStringLiteral("\u25B2 ") : QString()) +
                                  Fixed(cut.spindlePower, 2) + QStringLiteral(" kW \u00B7 ") +
                                  Fixed(cut.torque, 1) + QStringLiteral(" N\u00B7m")
                            : QStringLiteral("no power (no group)"));
        return lines;
    }

    QString Number(std::string text) const {
        for (char& c : text)
            if (c == '.' || c == ',') c = page_.separator;
        return Q(text);
    }
    QString Fixed(long double value, int decimals) const {
        return Number(FloatToStrF(value, 18, decimals, '.'));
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

qreal CutFrameHeight(const ChartTool& tool, qreal areaWidth) {
    const Frame frame(tool, areaWidth, 0);
    return frame.header + frame.key + LineHeight(kNote) * 3 + 6;
}

std::vector<CutChunk> PaginateCuts(const ChartTool& tool, const CutTexts& t, const QRectF& area) {
    if (tool.cutTypes.empty()) return {};
    std::vector<qreal> heights;
    for (const CutTexts::Row& row : t.rows)
        heights.push_back(row.height);
    // Room for the column heads and a cut type's head repeated on a continued page.
    const qreal room =
        area.height() - CutFrameHeight(tool, area.width()) - 2 * (2 * LineHeight(kNote) + 2 * kPad);
    std::vector<CutChunk> chunks;
    for (const auto& [r0, r1] : Runs(heights, room))
        for (const auto& [s0, s1] : Runs(t.cellWidths, area.width() - t.nameWidth))
            chunks.push_back(
                {r0, std::min(r1, t.rows.size()), s0, std::min(s1, tool.sizes.size())});
    return chunks;
}

// A device that takes a chart's drawing and keeps none of it: the chart laid out without
// painting, to learn the page each tool starts on before the index is drawn.
class NoPaintEngine final : public QPaintEngine {
  public:
    NoPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLineF*, int) override {}
    Type type() const override { return QPaintEngine::User; }
};

class NoPage final : public QPaintDevice {
  public:
    explicit NoPage(QSizeF points) : size_(points.toSize()) {}
    QPaintEngine* paintEngine() const override { return &engine_; }

  protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmWidthMM:
            return qRound(size_.width() * 25.4 / 72);
        case PdmHeightMM:
            return qRound(size_.height() * 25.4 / 72);
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return 72; // dots per inch, logical and physical: a point a dot
        }
    }

  private:
    QSize size_;
    mutable NoPaintEngine engine_;
};

// A line of the index: the tool, its sizes, the page its table starts on (counted
// from the first page after the index).
struct IndexLine {
    QString name, sizes;
    size_t page = 0;
};

// The tool's sizes for the index: "6 mm", or the first and last as listed with their
// number ("3 \u2013 12 mm, 4 sizes").
QString IndexSizes(const ChartTool& tool, ChartUnits units) {
    if (tool.sizes.empty()) return QStringLiteral("no sizes");
    const size_t last = tool.sizes.size() - 1;
    const bool mm = units == ChartUnits::Metric && tool.diameters[last] > 0;
    QString text = FromFile(SizeText(tool, 0, units));
    if (last > 0) text += QStringLiteral(" \u2013 ") + FromFile(SizeText(tool, last, units));
    if (mm) text += QStringLiteral(" mm");
    if (last > 0)
        text += QStringLiteral(", ") + QString::number(last + 1) + QStringLiteral(" sizes");
    return text;
}

class PdfChart {
  public:
    // `newPage` starts the device's next page.
    PdfChart(QPaintDevice& device, std::function<void()> newPage, const MachineLimits& limits,
             const ChartPage& page)
        : device_(device), newPage_(std::move(newPage)), limits_(limits), page_(page),
          inch_(page.units == ChartUnits::Inch) {}

    bool Begin() {
        if (!painter_.begin(&device_)) return false;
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

    // The page the last tool drawn starts on, from 1.
    size_t ToolPage() const { return toolPage_; }

    // The index, on pages of its own before the tools': a line per tool with its name
    // (wrapped, never cut), its sizes and its page, `lines` counted from the page after
    // the index.
    void DrawIndex(const std::vector<IndexLine>& lines) {
        if (lines.empty()) return;
        const std::vector<size_t> breaks = IndexPageBreaks(lines);
        const size_t offset = breaks.size();
        const QFont font = Font(kSmall), bold = Font(kSmall, true);
        const qreal pageWidth = Width(QStringLiteral("0000"), font) + kPad,
                    sizesWidth = std::min(area_.width() / 3, qreal(200));
        const qreal nameWidth = area_.width() - sizesWidth - pageWidth - 2 * kPad;
        for (size_t b = 0; b < breaks.size(); ++b) {
            if (pages_++ > 0) newPage_();
            qreal y = area_.top();
            DrawLine(painter_, QRectF(area_.left(), y, area_.width(), LineHeight(kTitle)),
                     b == 0 ? QStringLiteral("Tools") : QStringLiteral("Tools (continued)"),
                     Font(kTitle, true));
            y += LineHeight(kTitle) + kPad;
            for (const auto& [column, x, width, flags] :
                 {std::tuple{QStringLiteral("Tool"), area_.left(), nameWidth, 0},
                  {QStringLiteral("Sizes"), area_.left() + nameWidth + kPad, sizesWidth, 0},
                  {QStringLiteral("Page"), area_.right() - pageWidth, pageWidth,
                   int(Qt::AlignRight)}})
                DrawLine(painter_, QRectF(x, y, width, LineHeight(kSmall)), column, bold,
                         flags | Qt::AlignVCenter);
            y += LineHeight(kSmall) + kPad;
            const size_t end = b + 1 < breaks.size() ? breaks[b + 1] : lines.size();
            for (size_t i = breaks[b]; i < end; ++i) {
                const QStringList name = Wrapped(lines[i].name, font, nameWidth, kNameLines);
                DrawLines(painter_, area_.left(), y, nameWidth, name, font);
                DrawLine(painter_,
                         QRectF(area_.left() + nameWidth + kPad, y, sizesWidth, LineHeight(kSmall)),
                         lines[i].sizes, font);
                DrawLine(painter_,
                         QRectF(area_.right() - pageWidth, y, pageWidth, LineHeight(kSmall)),
                         QString::number(lines[i].page + offset), font,
                         Qt::AlignRight | Qt::AlignVCenter);
                y += LineHeight(kSmall) * static_cast<qreal>(name.size()) + kPad / 2;
            }
            DrawPageNumber();
        }
    }

    void DrawTool(const ChartTool& tool) {
        const ToolTexts texts(tool, page_);
        const Measures floor(tool, texts, area_.width());
        const Frame frame(tool, area_.width(), texts.reasons.size());
        const std::vector<Chunk> chunks = Paginate(tool, floor, frame, area_);
        toolPage_ = pages_ + 1;
        for (size_t i = 0; i < chunks.size(); ++i) {
            if (pages_++ > 0) newPage_();
            DrawPage(tool, texts, floor, frame, chunks[i], i > 0);
        }
        if (page_.cut) DrawCutPages(tool, frame);
    }

    // The wall sheet: tools one under another, each with its name, its own size columns
    // and its materials as rows, as many on a page as fit at the floor sizes; a tool
    // with more sizes than the width holds continues below with the material column
    // again, one taller than a page on the next.
    void DrawCompact(const ChartTool& tool) {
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
                const QStringList name =
                    Wrapped(FromFile(tool.name) + QStringLiteral("  \u00B7  teeth ") +
                                FromFile(tool.teethText) +
                                (row > columns.row0 || columns.size0 > 0
                                     ? QStringLiteral("  \u00B7  continued")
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

    void EndCompact() {
        if (compactY_ >= 0) DrawFoot();
    }

  private:
    void NewCompactPage() {
        if (compactY_ >= 0) DrawFoot();
        if (pages_++ > 0) newPage_();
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
        undrawn_ = frame.undrawn;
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

    // The tool's cut, on pages of their own after its speeds and feeds.
    void DrawCutPages(const ChartTool& tool, const Frame& frame) {
        const CutTexts t(tool, page_, limits_);
        for (const CutChunk& chunk : PaginateCuts(tool, t, area_)) {
            if (pages_++ > 0) newPage_();
            DrawCutHeader(tool, frame, t);
            qreal y = area_.top() + frame.header + frame.key;
            qreal width = t.nameWidth;
            for (size_t s = chunk.size0; s < chunk.size1; ++s)
                width += t.cellWidths[s];
            y = DrawCutHeads(tool, t, chunk, width, y);
            // A cut type continued from the page before gets its head again.
            if (t.rows[chunk.row0].material != SIZE_MAX)
                y = DrawCutRow(tool, t,
                               {t.rows[chunk.row0].cut, SIZE_MAX, 2 * LineHeight(kNote) + 2 * kPad},
                               chunk, width, y);
            for (size_t r = chunk.row0; r < chunk.row1; ++r)
                y = DrawCutRow(tool, t, t.rows[r], chunk, width, y);
            DrawCutFoot();
        }
    }

    void DrawCutHeader(const ChartTool& tool, const Frame& frame, const CutTexts& t) {
        DrawLines(painter_, area_.left(), area_.top(), area_.width() - kFormulaWidth - 10,
                  frame.titleLines, Font(kTitle, true));
        const qreal detailsTop = area_.top() + frame.header - 2 * LineHeight(kSmall) - 4;
        DrawLines(painter_, area_.left(), detailsTop, area_.width(),
                  Wrapped(QStringLiteral("The cut  \u00B7  Teeth ") + FromFile(tool.teethText) +
                              QStringLiteral("  \u00B7  ") + FromFile(tool.fileName) +
                              QStringLiteral("  \u00B7  ") + t.spindle,
                          Font(kSmall), area_.width(), 2),
                  Font(kSmall));
        const QRectF formulas(area_.right() - kFormulaWidth, area_.top(), kFormulaWidth,
                              3 * LineHeight(kNote) + 8);
        painter_.drawRect(formulas);
        const QString lines[] = {
            QStringLiteral("fz\u2032 = fz \u00D7 D / (2\u221A(ae(D \u2212 ae))), ae < D/2"),
            QStringLiteral("Q = ae \u00D7 ap \u00D7 vf / 1000"),
            QStringLiteral("P = ae \u00D7 ap \u00D7 vf \u00D7 kc / (6\u00D710\u2077 \u03B7)")};
        qreal y = formulas.top() + 4;
        for (const QString& line : lines) {
            DrawLine(painter_,
                     QRectF(formulas.left() + 6, y, kFormulaWidth - 12, LineHeight(kNote)), line,
                     Font(kNote));
            y += LineHeight(kNote);
        }
        DrawLine(
            painter_,
            QRectF(area_.left(), area_.top() + frame.header, area_.width(), LineHeight(kSmall)),
            inch_ ? QStringLiteral("Cut type: ae \u00B7 ap in, % of D \u00B7 chip thinning    "
                                   "Material: vf in/min \u00B7 fz in to program, Q, kW at "
                                   "the spindle \u00B7 torque")
                  : QStringLiteral("Cut type: ae \u00B7 ap mm, % of D \u00B7 chip thinning    "
                                   "Material: vf mm/min \u00B7 fz mm to program, Q, kW at "
                                   "the spindle \u00B7 torque"),
            Font(kSmall, true));
    }

    qreal DrawCutHeads(const ChartTool& tool, const CutTexts& t, const CutChunk& chunk, qreal width,
                       qreal y) {
        const QFont bold = Font(kNote, true);
        const QRectF head(area_.left(), y, width, LineHeight(kNote) + 2 * kPad);
        painter_.fillRect(head, QColor(240, 240, 240));
        painter_.drawRect(head);
        DrawLine(painter_, head.adjusted(kPad, 0, 0, 0), QStringLiteral("Cut type, material"),
                 bold);
        qreal x = area_.left() + t.nameWidth;
        for (size_t s = chunk.size0; s < chunk.size1; ++s) {
            DrawLine(painter_, QRectF(x, y, t.cellWidths[s] - kPad, head.height()),
                     QStringLiteral("\u2300 ") + FromFile(SizeText(tool, s, page_.units)) +
                         (inch_ || tool.diameters[s] <= 0 ? QString() : QStringLiteral(" mm")),
                     bold, Qt::AlignRight | Qt::AlignVCenter);
            x += t.cellWidths[s];
        }
        return y + head.height();
    }

    qreal DrawCutRow(const ChartTool& tool, const CutTexts& t, const CutTexts::Row& row,
                     const CutChunk& chunk, qreal width, qreal y) {
        const bool head = row.material == SIZE_MAX;
        const QFont font = Font(kNote, head), plain = Font(kNote);
        const QRectF box(area_.left(), y, width, row.height);
        if (head) painter_.fillRect(box, QColor(248, 248, 248));
        painter_.drawRect(box);
        const ChartCutType& type = tool.cutTypes[row.cut];
        const QString name = head ? t.CutTypeHead(type) : t.MaterialHead(tool.rows[row.material]);
        DrawLines(painter_, area_.left() + kPad, y + kPad, t.nameWidth - 2 * kPad,
                  Wrapped(name, font, t.nameWidth - 2 * kPad, 2), font);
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
            const QStringList lines =
                head ? t.EngagementLines(row.cut, s)
                     : t.FigureLines(tool.rows[row.material].cells[s], row.cut);
            if (!head && !tool.rows[row.material].cells[s].error) {
                const ChartCut& cut = tool.rows[row.material].cells[s].cuts[row.cut];
                if (cut.figures && cut.aboveRated) {
                    painter_.fillRect(cell.adjusted(0.5, 0.5, -0.5, -0.5), kBeyondLimit);
                    painter_.drawLine(cell.topLeft(), cell.bottomLeft());
                }
            }
            qreal line = y + kPad;
            for (const QString& text : lines) {
                DrawFitted(painter_,
                           QRectF(x + kPad, line, t.cellWidths[s] - 2 * kPad, LineHeight(kNote)),
                           text, plain, Qt::AlignRight | Qt::AlignVCenter);
                line += LineHeight(kNote);
            }
            x += t.cellWidths[s];
        }
        return y + row.height;
    }

    void DrawCutFoot() {
        DrawFootLines(
            {QStringLiteral("\u25B2 shaded: the cut asks more power than SPINDLE_POWER; \u25C6: "
                            "the table feed to program is above MAX_FEED and held there. Figures "
                            "at the spindle speed the machine runs."),
             QStringLiteral(
                 "Power from kc = kc1.1 \u00D7 hm^\u2212mc of the material's group "
                 "(feedwright's table or CNC_Materials.ini); a starting point: stick-out, "
                 "holder, machine stiffness and coolant are not reckoned with."),
             QStringLiteral("\u2014: the cut gives no figures here (feedwright-check says why).")});
    }

    // The reasons of this page's error cells, and what the marks mean; the page's
    // footnotes start again from 1 on the next.
    void DrawFoot() {
        QStringList lines;
        if (!undrawn_.empty())
            lines << QStringLiteral("Empty boxes in a name stand for characters no installed font "
                                    "has (") +
                         Q(undrawn_) +
                         QStringLiteral("); a font package of wide coverage (fonts-noto) draws "
                                        "them.");
        undrawn_.clear();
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
        DrawFootLines(lines);
    }

    // `lines` at the foot of the page, the last on the bottom line, beside the page's number.
    void DrawFootLines(const QStringList& lines) {
        qreal y = area_.bottom() - LineHeight(kNote) * static_cast<qreal>(lines.size());
        for (const QString& line : lines) {
            DrawLine(painter_,
                     QRectF(area_.left(), y, area_.width() - kPageNumberWidth, LineHeight(kNote)),
                     line, Font(kNote));
            y += LineHeight(kNote);
        }
        DrawPageNumber();
    }

    // The page's number in its bottom right corner, where the index sends the reader.
    void DrawPageNumber() {
        DrawLine(painter_,
                 QRectF(area_.right() - kPageNumberWidth, area_.bottom() - LineHeight(kNote),
                        kPageNumberWidth, LineHeight(kNote)),
                 QString::number(pages_), Font(kNote), Qt::AlignRight | Qt::AlignVCenter);
    }

    // Where each page of the index starts: the lines that fit below its title.
    std::vector<size_t> IndexPageBreaks(const std::vector<IndexLine>& lines) const {
        const QFont font = Font(kSmall);
        const qreal pageWidth = Width(QStringLiteral("0000"), font) + kPad,
                    sizesWidth = std::min(area_.width() / 3, qreal(200));
        const qreal nameWidth = area_.width() - sizesWidth - pageWidth - 2 * kPad;
        const qreal top = area_.top() + LineHeight(kTitle) + LineHeight(kSmall) + 2 * kPad,
                    bottom = area_.bottom() - LineHeight(kNote) - kPad;
        std::vector<size_t> breaks{0};
        qreal y = top;
        for (size_t i = 0; i < lines.size(); ++i) {
            const qreal height =
                LineHeight(kSmall) *
                    static_cast<qreal>(Wrapped(lines[i].name, font, nameWidth, kNameLines).size()) +
                kPad / 2;
            if (y + height > bottom && y > top) {
                breaks.push_back(i);
                y = top;
            }
            y += height;
        }
        return breaks;
    }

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

// The index of a chart, planned a tool at a time before the chart is drawn: each tool's
// line and the page its table starts on, measured as ChartPdfPages measures a PDF's, or
// where the pages are shared (the wall sheet) or the paper is a printer's, by laying the
// chart out on a device that keeps nothing.
class IndexPlan {
  public:
    IndexPlan(const ChartPage& page, QSizeF area, const MachineLimits& limits, bool layOut)
        : page_(page), limits_(limits), layOut_(layOut || page.compact), area_(area) {}

    void Add(const ChartTool& tool) {
        IndexLine line{FromFile(tool.name), IndexSizes(tool, page_.units), 0};
        if (layOut_) {
            if (!dry_) {
                device_ = std::make_unique<NoPage>(area_);
                dry_ = std::make_unique<PdfChart>(
                    *device_, [] {}, limits_, page_);
                dry_->Begin();
            }
            page_.compact ? dry_->DrawCompact(tool) : dry_->DrawTool(tool);
            line.page = dry_->ToolPage();
        } else {
            line.page = pages_ + 1;
            pages_ += ChartPdfPages(tool, page_);
        }
        lines_.push_back(std::move(line));
    }

    // The lines, once every tool is planned; none for a chart of a handful of tools.
    std::vector<IndexLine> Lines() {
        if (dry_) dry_->End();
        dry_.reset();
        return lines_.size() >= kIndexFrom ? std::move(lines_) : std::vector<IndexLine>{};
    }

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

using chart_pdf::CutTexts;
using chart_pdf::kSmall;
using chart_pdf::PageDots;

namespace {

constexpr size_t kNamedCharacters = 5;

// "U+AC00"
std::string CodePointName(char32_t c) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

} // namespace

using chart_pdf::Frame;
using chart_pdf::IndexPlan;
using chart_pdf::Layout;
using chart_pdf::Measures;
using chart_pdf::Paginate;
using chart_pdf::PaginateCuts;
using chart_pdf::PdfChart;
using chart_pdf::ToolTexts;

ChartPdf::ChartPdf(std::string path, const ChartPage& page, const MachineLimits& limits)
    : path_(std::move(path)), page_(page), limits_(limits),
      target_(std::make_unique<WholeFile>(path_)),
      index_(std::make_unique<IndexPlan>(page_, Layout(page_).paintRectPoints().size(), limits_,
                                         false)) {}

void ChartPdf::Plan(const ChartTool& tool) {
    index_->Add(tool);
}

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
    drawing_ = std::make_unique<PdfChart>(
        *writer_, [this] { writer_->newPage(); }, limits_, page_);
    if (!drawing_->Begin()) return "cannot draw the chart into '" + path_ + "'";
    drawing_->DrawIndex(index_->Lines());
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

std::string UndrawnCharacters(const std::string& text) {
    // A character is drawable when laying it out alone in the chart's font, with Qt's
    // fallback to every installed font, gives a glyph other than the empty box (glyph 0).
    static std::unordered_map<char32_t, bool> drawable;
    const QFont font = chart_pdf::Font(kSmall);
    std::string undrawn;
    size_t named = 0;
    for (const char32_t c : QString::fromStdString(text).toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (c < 0x20 || category == QChar::Other_Format || category == QChar::Separator_Space)
            continue;
        auto [known, added] = drawable.try_emplace(c, true);
        if (added) {
            QTextLayout layout(QString::fromUcs4(&c, 1), font, PageDots());
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            for (const QGlyphRun& run : layout.glyphRuns())
                for (const quint32 glyph : run.glyphIndexes())
                    if (glyph == 0) known->second = false;
        }
        if (known->second || undrawn.find(CodePointName(c)) != std::string::npos) continue;
        if (named++ == kNamedCharacters) {
            undrawn += ", ...";
            break;
        }
        undrawn += (undrawn.empty() ? "" : ", ") + CodePointName(c);
    }
    return undrawn;
}

size_t ChartPdfPages(const ChartTool& tool, const ChartPage& page) {
    // Measured as it will be drawn: the same units, the same notation.
    const QRectF area(QPointF(0, 0), Layout(page).paintRectPoints().size());
    const ToolTexts texts(tool, page);
    // The limits only word the cut pages' header; their number does not depend on them.
    const size_t speeds = Paginate(tool, Measures(tool, texts, area.width()),
                                   Frame(tool, area.width(), texts.reasons.size()), area)
                              .size();
    if (!page.cut || page.compact) return speeds;
    return speeds + PaginateCuts(tool, CutTexts(tool, page, MachineLimits{}), area).size();
}

bool DrawChart(QPagedPaintDevice& device, const std::string& directory, const ChartPage& page) {
    const MachineLimits limits = ReadChartLimits(directory);
    IndexPlan index(page, QSizeF(device.width(), device.height()), limits, true);
    VisitChartTools(directory, {}, limits, [&](const ChartTool& tool) { index.Add(tool); });
    PdfChart drawing(
        device, [&] { device.newPage(); }, limits, page);
    if (!drawing.Begin()) return false;
    drawing.DrawIndex(index.Lines());
    VisitChartTools(directory, {}, limits, [&](const ChartTool& tool) {
        if (page.compact)
            drawing.DrawCompact(tool);
        else
            drawing.DrawTool(tool);
    });
    return drawing.End();
}
