/*
 * Draws cutting-data charts as PDF pages, one table of materials by sizes for a tool, cut over as
 * many pages as it needs. Layout turns the page choice into a drawing area, ToolPages divides that
 * area into rows and columns, and PdfChart paints header, table and legend. ChartPdf holds the
 * chain of target, file, writer and painter, where each part writes into the one before it. Begin
 * must return "" before Add is called, and Finish takes the chain down from the painter's end
 * before it commits the target. WriteChartPdf runs that sequence for a whole chart.
 */
#include "gui/ChartPdf.h"

#include "tools/WholeFile.h"

#include <QFile>
#include <QPdfWriter>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace chart_pdf {

// Everything in points (1/72 inch): the writer's resolution is set to 72.
constexpr qreal kHeaderHeight = 58, kColumnHeadHeight = 22, kRowHeight = 34,
                kLegendHeight = 30, kMaterialWidth = 150, kSpeedWidth = 68,
                kMinCellWidth = 58;
const QColor kBeyondLimit(215, 215, 215); // shading that survives black-and-white print

// For text the program formats itself, such as speeds and feeds; text from a tool file goes
// through FromFile.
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
        // Testing single UTF-16 units is enough: the marks all lie below U+10000, and the halves
        // of a surrogate pair (D800 to DFFF) match none of them.
        const char16_t u = c.unicode();
        return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E ||
               u == 0x200F || u == 0x061C;
    });
    // The wrapping has to follow the cleaning: a PDI left inside the text would close this isolate
    // early.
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

// Text from a tool file, cut with an ellipsis to `width`: a name of any length stays on
// its cell, and it is drawn as plain text, never as markup.
void DrawText(QPainter& p, const QRectF& box, const QString& text, const QFont& font,
              int flags = Qt::AlignLeft | Qt::AlignVCenter) {
    p.setFont(font);
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width());
    p.drawText(box, flags | Qt::TextSingleLine, shown);
}

// Marks a limit that the machine file did not give, so a value of 18000 then prints as "18000
// (default)". If the pair is unusable, the line says why no cell is shaded.
QString Limits(const MachineLimits& limits) {
    const auto limit = [](const MachineLimits::Limit& l) {
        return QString::number(l.value) +
               (l.origin == MachineLimits::Origin::Given ? QString() : QStringLiteral(" (default)"));
    };
    return QStringLiteral("Machine: MAX_RPM ") + limit(limits.maxRpm) +
           QStringLiteral(", MIN_RPM ") + limit(limits.minRpm) + QStringLiteral(" 1/min") +
           (SpindleLimitsUsable(limits) ? QString()
                                        : QStringLiteral(" (no machine runs so: no cell is marked)"));
}

// The margins are in points too: A4 landscape, 842 x 595, leaves an area of 782 x 535.
QPageLayout Layout(const ChartPage& page) {
    return QPageLayout(QPageSize(page.letter ? QPageSize::Letter : QPageSize::A4),
                       page.portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                       QMarginsF(30, 30, 30, 30), QPageLayout::Point);
}

// How a tool's table is cut into pages on a page of `area`: rows and size columns a
// page holds, and the pages it takes.
struct ToolPages {
    // On A4 landscape the table gets 782 - 150 - 68 = 564 points, so 564 / 58 gives 9 columns, and
    // 535 - 58 - 22 - 30 = 425 points of height, so 425 / 34 gives 12 rows. The minimum of 1 for
    // rows and columns keeps Count from dividing by zero and DrawTool's loops moving; the minimum
    // for sizes and materials gives an empty tool a page of its own.
    ToolPages(const ChartTool& tool, const QRectF& area) {
        tableWidth = area.width() - kMaterialWidth - kSpeedWidth;
        columns = std::max<size_t>(1, static_cast<size_t>(tableWidth / kMinCellWidth));
        const qreal tableHeight = area.height() - kHeaderHeight - kColumnHeadHeight - kLegendHeight;
        rows = std::max<size_t>(1, static_cast<size_t>(tableHeight / kRowHeight));
        sizes = std::max<size_t>(tool.sizes.size(), 1);
        materials = std::max<size_t>(tool.rows.size(), 1);
    }
    // Both divisions round up: 20 materials and 10 sizes at 12 rows and 9 columns take 2 * 2 = 4
    // pages.
    size_t Count() const { return ((materials + rows - 1) / rows) * ((sizes + columns - 1) / columns); }

    qreal tableWidth;
    size_t columns, rows, sizes, materials;
};

// Paints on a writer whose resolution and page layout are already set. The writer and the limits
// are held by reference and must outlive this object.
class PdfChart {
  public:
    PdfChart(QPdfWriter& writer, const MachineLimits& limits, const ChartPage& page)
        : writer_(writer), limits_(limits), units_(page.units), inch_(page.units == ChartUnits::Inch) {}

    bool Begin() {
        if (!painter_.begin(&writer_)) return false;
        // At 72 dots per inch the viewport is the area inside the margins in points, which is the
        // area ChartPdfPages counts with.
        area_ = QRectF(QPointF(0, 0), QSizeF(painter_.viewport().size()));
        painter_.setPen(QPen(Qt::black, 0.5));
        return true;
    }

    bool End() {
        // A PDF has a page as soon as the painter begins, so a chart without tools puts its
        // message there instead of leaving it blank.
        if (pages_ == 0)
            DrawText(painter_, area_, QStringLiteral("No tools in this folder."), Font(14),
                     Qt::AlignCenter);
        return painter_.end();
    }

    // Goes through all size columns for one band of materials before the next band, so a wide
    // table's pages follow each other.
    void DrawTool(const ChartTool& tool) {
        const ToolPages layout(tool, area_);
        const size_t rows = layout.rows, columns = layout.columns, sizes = layout.sizes;
        const size_t materials = layout.materials;
        const qreal tableWidth = layout.tableWidth;
        for (size_t firstRow = 0; firstRow < materials; firstRow += rows)
            for (size_t firstSize = 0; firstSize < sizes; firstSize += columns) {
                // The painter's begin has already opened the first page; asking for one here as
                // well would leave a blank sheet in front.
                if (pages_++ > 0) writer_.newPage();
                const bool continued = firstRow > 0 || firstSize > 0;
                DrawHeader(tool, continued);
                // The last column is capped by tool.sizes.size(), not by sizes, so a tool without
                // sizes gets a page but no cells. The width is shared among a full page's columns:
                // 10 sizes give 564 / 9 = 62.7 points on both pages, and the lone last column is
                // not stretched.
                DrawTable(tool, firstRow, std::min(materials, firstRow + rows), firstSize,
                          std::min(tool.sizes.size(), firstSize + columns), tableWidth / qreal(std::min(columns, sizes)));
                DrawLegend();
            }
    }

  private:

    // Title and details stop 10 points short of the formula box, and everything ends at 42 of the
    // 58 points kept for the header.
    void DrawHeader(const ChartTool& tool, bool continued) {
        const qreal formulaWidth = 190;
        const QRectF title(area_.left(), area_.top(), area_.width() - formulaWidth - 10, 24);
        DrawText(painter_, title, FromFile(tool.name) + (continued ? QStringLiteral(" (continued)") : QString()),
                 Font(15, true));
        const QRectF details(area_.left(), area_.top() + 26, title.width(), 16);
        DrawText(painter_, details,
                 QStringLiteral("Teeth ") + FromFile(tool.teethText) + QStringLiteral("   \u00B7   ") +
                     FromFile(tool.fileName) + QStringLiteral("   \u00B7   ") + Limits(limits_),
                 Font(9));
        const QRectF formulas(area_.right() - formulaWidth, area_.top(), formulaWidth, 42);
        painter_.drawRect(formulas);
        // The box is 42 points high: the first formula takes points 3 to 20, the second 21 to 39.
        DrawText(painter_, formulas.adjusted(6, 3, -6, -22),
                 inch_ ? QStringLiteral("n = vc \u00D7 12 / (\u03C0 \u00D7 D)")
                       : QStringLiteral("n = vc \u00D7 1000 / (\u03C0 \u00D7 D)"),
                 Font(9));
        DrawText(painter_, formulas.adjusted(6, 21, -6, -3), QStringLiteral("vf = n \u00D7 z \u00D7 fz"),
                 Font(9));
    }

    // Draws materials row0 up to row1 and sizes size0 up to size1, both ends exclusive. The
    // indexes count through the whole tool, so positions on the page subtract the first one.
    void DrawTable(const ChartTool& tool, size_t row0, size_t row1, size_t size0, size_t size1,
                   qreal cellWidth) {
        const qreal top = area_.top() + kHeaderHeight;
        const qreal left = area_.left();
        const qreal cells = left + kMaterialWidth + kSpeedWidth;
        // Column heads.
        const QRectF head(left, top, kMaterialWidth + kSpeedWidth + cellWidth * qreal(size1 - size0),
                          kColumnHeadHeight);
        painter_.fillRect(head, QColor(240, 240, 240));
        painter_.drawRect(head);
        DrawText(painter_, QRectF(left + 4, top, kMaterialWidth - 8, kColumnHeadHeight),
                 QStringLiteral("Material"), Font(8, true));
        DrawText(painter_, QRectF(left + kMaterialWidth, top, kSpeedWidth - 4, kColumnHeadHeight),
                 inch_ ? QStringLiteral("vc SFM") : QStringLiteral("vc m/min"), Font(8, true),
                 Qt::AlignRight | Qt::AlignVCenter);
        for (size_t s = size0; s < size1; ++s)
            DrawText(painter_,
                     QRectF(cells + cellWidth * qreal(s - size0), top, cellWidth - 4, kColumnHeadHeight),
                     QStringLiteral("\u2300 ") + FromFile(SizeText(tool, s, units_)), Font(8, true),
                     Qt::AlignRight | Qt::AlignVCenter);
        if (tool.sizes.empty())
            DrawText(painter_, QRectF(cells, top, cellWidth, kColumnHeadHeight),
                     QStringLiteral("no sizes"), Font(8, true), Qt::AlignCenter);

        // The second bound matters for a tool without materials, where row1 is still 1 but there
        // is no row to read.
        for (size_t r = row0; r < row1 && r < tool.rows.size(); ++r) {
            const ChartRow& row = tool.rows[r];
            const qreal y = top + kColumnHeadHeight + kRowHeight * qreal(r - row0);
            painter_.drawRect(QRectF(left, y, head.width(), kRowHeight));
            DrawText(painter_, QRectF(left + 4, y, kMaterialWidth - 8, kRowHeight),
                     row.material.empty() ? QStringLiteral("(default material)") : FromFile(row.material),
                     Font(8.5, true));
            DrawText(painter_, QRectF(left + kMaterialWidth, y, kSpeedWidth - 4, kRowHeight),
                     row.error ? QStringLiteral("error") : Q(CuttingSpeedText(row.vc, units_)),
                     Font(9), Qt::AlignRight | Qt::AlignVCenter);
            // Each row must hold a cell for every size of the tool, even a row in error, as cells
            // are looked up by the size's index.
            for (size_t s = size0; s < size1; ++s)
                DrawCell(row.cells[s], QRectF(cells + cellWidth * qreal(s - size0), y, cellWidth, kRowHeight));
        }
    }

    // A cell draws just its left edge; the right one comes from its neighbour or the row's frame.
    // With machineN 18000 and n 24000 above the maximum, it is shaded, reads "▲ 18000" on top and
    // ends its small line with "(24000)".
    void DrawCell(const ChartCell& cell, const QRectF& box) {
        painter_.drawLine(box.topLeft(), box.bottomLeft());
        const QRectF inner = box.adjusted(3, 2, -4, -2);
        if (cell.error) {
            DrawText(painter_, inner, QStringLiteral("error"), Font(8, true), Qt::AlignCenter);
            return;
        }
        const bool beyond = cell.limit != ChartCell::Limit::Within;
        if (beyond) {
            // Half a point of inset keeps the shading clear of the frame, whose 0.5 point pen
            // reaches 0.25 to either side.
            painter_.fillRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kBeyondLimit);
            painter_.drawLine(box.topLeft(), box.bottomLeft());
        }
        const QString mark = cell.limit == ChartCell::Limit::AboveMax   ? QStringLiteral("\u25B2 ")
                             : cell.limit == ChartCell::Limit::BelowMin ? QStringLiteral("\u25BC ")
                                                                        : QString();
        // A row of 34 points less 2 above and below leaves 30, so 10 for each of the three lines.
        const qreal third = inner.height() / 3;
        DrawText(painter_, QRectF(inner.left(), inner.top(), inner.width(), third),
                 mark + QString::number(static_cast<double>(cell.machineN), 'f', 0), Font(9, true),
                 Qt::AlignRight | Qt::AlignVCenter);
        DrawText(painter_, QRectF(inner.left(), inner.top() + third, inner.width(), third),
                 Q(TableFeedText(cell.machineVf, units_)), Font(8.5), Qt::AlignRight | Qt::AlignVCenter);
        QString small = QStringLiteral("fz ") + Q(FeedPerToothText(cell.fz, units_));
        if (beyond) small += QStringLiteral(" (") + QString::number(static_cast<double>(cell.n), 'f', 0) + ")";
        DrawText(painter_, QRectF(inner.left(), inner.top() + 2 * third, inner.width(), third), small,
                 Font(6), Qt::AlignRight | Qt::AlignVCenter);
    }

    void DrawLegend() {
        // Sits in the strip ToolPages took off the table's height, 6 points below its top, which
        // leaves two lines of 12.
        const QRectF box(area_.left(), area_.bottom() - kLegendHeight + 6, area_.width(), kLegendHeight - 6);
        const QString units = inch_ ? QStringLiteral("n 1/min, vf in/min (IPM), fz in; vc in ft/min (SFM)")
                                    : QStringLiteral("n 1/min, vf mm/min, fz mm; vc in m/min");
        DrawText(painter_, QRectF(box.left(), box.top(), box.width(), box.height() / 2),
                 QStringLiteral("Each cell: spindle speed n, table feed vf, feed per tooth fz (") + units +
                     QStringLiteral(")."),
                 Font(7));
        DrawText(painter_, QRectF(box.left(), box.top() + box.height() / 2, box.width(), box.height() / 2),
                 QStringLiteral("\u25B2/\u25BC shaded: beyond MAX_RPM/MIN_RPM. The cell shows what the "
                                "machine runs and the table feed that keeps fz; the speed the window "
                                "computes is in brackets."),
                 Font(7));
    }

    QPdfWriter& writer_;
    const MachineLimits& limits_;
    const ChartUnits units_;
    const bool inch_;
    QPainter painter_;
    QRectF area_;
    size_t pages_ = 0;
};

} // namespace chart_pdf

using chart_pdf::Layout;
using chart_pdf::PdfChart;
using chart_pdf::ToolPages;

// The target takes path_, as the parameter has been moved from.
ChartPdf::ChartPdf(std::string path, const ChartPage& page, const MachineLimits& limits)
    : path_(std::move(path)), page_(page), limits_(limits), target_(std::make_unique<WholeFile>(path_)) {}

// Defined here because deleting drawing_ needs the complete PdfChart.
ChartPdf::~ChartPdf() = default;

std::string ChartPdf::Begin() {
    std::string error;
    if (!target_->Open(error)) return error;
    file_ = std::make_unique<QFile>();
    // DontCloseHandle leaves the descriptor with target_, which still needs it for Commit after
    // the QFile is closed.
    if (!file_->open(target_->Descriptor(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return "cannot write '" + path_ + "'";
    writer_ = std::make_unique<QPdfWriter>(file_.get());
    writer_->setCreator(QStringLiteral("feedwright-sheet"));
    writer_->setTitle(QStringLiteral("Cutting data"));
    // Resolution and layout must be set before the drawing begins, since PdfChart measures its
    // area from them.
    writer_->setResolution(72);
    writer_->setPageLayout(Layout(page_));
    drawing_ = std::make_unique<PdfChart>(*writer_, limits_, page_);
    if (!drawing_->Begin()) return "cannot draw the chart into '" + path_ + "'";
    return "";
}

void ChartPdf::Add(const ChartTool& tool) {
    drawing_->DrawTool(tool);
}

// The painter must end before its writer goes, and the writer before the file it writes to is
// closed. Any failure returns ahead of Commit.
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

// Counts without drawing, through the same ToolPages that DrawTool uses, so the two agree.
size_t ChartPdfPages(const ChartTool& tool, const ChartPage& page) {
    return ToolPages(tool, Layout(page).paintRectPoints()).Count();
}

std::string WriteChartPdf(const Chart& chart, const ChartPage& page, const std::string& path) {
    ChartPdf pdf(path, page, chart.limits);
    if (std::string error = pdf.Begin(); !error.empty()) return error;
    for (const ChartTool& tool : chart.tools)
        pdf.Add(tool);
    return pdf.Finish();
}
