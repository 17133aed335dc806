// The chart as a PDF file, written whole, and on a printer: the index planned, then
// every tool drawn through the one drawing (sheet/PdfChart.h).
#include "sheet/ChartPdf.h"

#include "files/WholeFile.h"
#include "sheet/PdfCutLayout.h"
#include "sheet/PdfIndex.h"
#include "sheet/PdfText.h"

#include <QFile>
#include <QPdfWriter>

using chart_pdf::IndexPlan;
using chart_pdf::Layout;
using chart_pdf::PdfChart;

// The members are initialised in their declared order, so target_ and index_ can use path_, page_
// and limits_; the path argument itself has been moved from by then.
ChartPdf::ChartPdf(std::string path, const ChartPage& page, const MachineLimits& limits)
    : path_(std::move(path)), page_(page), limits_(limits),
      target_(std::make_unique<WholeFile>(path_)),
      index_(std::make_unique<IndexPlan>(page_, Layout(page_).paintRectPoints().size(), limits_,
                                         false)) {}

void ChartPdf::Plan(const ChartTool& tool) {
    index_->Add(tool);
}

// Defined here because the unique_ptr members need their complete types. Members go in reverse
// order, so the drawing is gone before its writer, and the writer before its file.
ChartPdf::~ChartPdf() = default;

std::string ChartPdf::Begin() {
    std::string error;
    if (!target_->Open(error)) return error;
    file_ = std::make_unique<QFile>();
    // The descriptor stays the property of target_, which still has to commit the file after this
    // QFile is closed.
    if (!file_->open(target_->Descriptor(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        return "cannot write '" + path_ + "'";
    writer_ = std::make_unique<QPdfWriter>(file_.get());
    writer_->setCreator(QStringLiteral("feedwright-sheet"));
    writer_->setTitle(QStringLiteral("Cutting data"));
    // At 72 dots per inch a dot is a point, the unit the index was planned in.
    writer_->setResolution(72);
    writer_->setPageLayout(Layout(page_));
    drawing_ = std::make_unique<PdfChart>(
        *writer_, [this] { writer_->newPage(); }, limits_, page_);
    if (!drawing_->Begin()) return "cannot draw the chart into '" + path_ + "'";
    drawing_->DrawIndex(index_->Lines());
    return "";
}

// Needs a successful Begin, which creates drawing_; Finish destroys it again.
void ChartPdf::Add(const ChartTool& tool) {
    if (page_.compact)
        drawing_->DrawCompact(tool);
    else
        drawing_->DrawTool(tool);
}

// The order matters: painting ends first, then the drawing goes before the writer it refers to,
// and the writer before the file is closed. The error is read after closing, so a failure while
// flushing counts too. Every failure returns before Commit.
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

ChartPrintCheck CheckChartPrint(const std::string& directory, const ChartPage& page) {
    ChartPrintCheck check;
    size_t pages = 0;
    VisitChartTools(
        directory, {}, ReadChartLimits(directory),
        [&](const ChartTool& tool) {
            // Counting stops once the sum passes the limit, so exactly 2000 pages are still
            // accepted.
            pages += chart_pdf::ChartPdfPages(tool, page);
            if (std::string undrawn = UndrawnCharacters(tool.name); !undrawn.empty())
                check.undrawn.push_back(UndrawnNameWarning(tool.name, undrawn));
        },
        BeyondCap::Skip, [&] { return pages > kMaxChartPages; },
        [&](const ChartTool& tool) {
            check.notCharted.push_back(tool.fileName + ": " + tool.notCharted);
        });
    if (pages > kMaxChartPages)
        check.refused = "the chart would take more than the " + std::to_string(kMaxChartPages) +
                        " pages it prints at once; print it with feedwright-sheet --tool for "
                        "fewer tools, or --no-cut";
    return check;
}

bool DrawChart(QPagedPaintDevice& device, const std::string& directory, const ChartPage& page) {
    // Kept in a local because the drawing holds only a reference to it.
    const MachineLimits limits = ReadChartLimits(directory);
    IndexPlan index(page, QSizeF(device.width(), device.height()), limits, true);
    VisitChartTools(directory, {}, limits, [&](const ChartTool& tool) { index.Add(tool); });
    PdfChart drawing(
        device, [&] { device.newPage(); }, limits, page);
    if (!drawing.Begin()) return false;
    drawing.DrawIndex(index.Lines());
    // The second reading draws in the order the first one planned, which the index's page numbers
    // rely on.
    VisitChartTools(directory, {}, limits, [&](const ChartTool& tool) {
        if (page.compact)
            drawing.DrawCompact(tool);
        else
            drawing.DrawTool(tool);
    });
    return drawing.End();
}
