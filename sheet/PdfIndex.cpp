// The index's pages, and its plan: where each tool starts, measured as a PDF's pages are
// or by laying the chart out on a device that keeps nothing.
#include "sheet/PdfIndex.h"

#include <QPaintEngine>

#include <algorithm>
#include <climits>
#include <tuple>

namespace chart_pdf {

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

// The index, on pages of its own before the tools': a line per tool with its name
// (wrapped, never cut), its sizes and its page, `lines` counted from the page after
// the index.
void PdfChart::DrawIndex(const std::vector<IndexLine>& lines) {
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
              {QStringLiteral("Page"), area_.right() - pageWidth, pageWidth, int(Qt::AlignRight)}})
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
            DrawLine(painter_, QRectF(area_.right() - pageWidth, y, pageWidth, LineHeight(kSmall)),
                     QString::number(lines[i].page + offset), font,
                     Qt::AlignRight | Qt::AlignVCenter);
            y += LineHeight(kSmall) * static_cast<qreal>(name.size()) + kPad / 2;
        }
        DrawPageNumber();
    }
}

// Where each page of the index starts: the lines that fit below its title.
std::vector<size_t> PdfChart::IndexPageBreaks(const std::vector<IndexLine>& lines) const {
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

IndexPlan::IndexPlan(const ChartPage& page, QSizeF area, const MachineLimits& limits, bool layOut)
    : page_(page), limits_(limits), layOut_(layOut || page.compact), area_(area) {}

IndexPlan::~IndexPlan() = default;

void IndexPlan::Add(const ChartTool& tool) {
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

std::vector<IndexLine> IndexPlan::Lines() {
    if (dry_) dry_->End();
    dry_.reset();
    return lines_.size() >= kIndexFrom ? std::move(lines_) : std::vector<IndexLine>{};
}

} // namespace chart_pdf
