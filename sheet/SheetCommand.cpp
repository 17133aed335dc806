#include "sheet/SheetCommand.h"

#include "cli/SafeText.h"
#include "files/WholeFile.h"
#include "sheet/Chart.h"
#include "sheet/ChartPdf.h"
#include "sheet/PdfCutLayout.h"
#include "tools/ToolFolder.h"

#include <set>
#include <sstream>

namespace {

// What a run saw of the tools it charted: how many, their names (every tool asked for
// must be among them), the picks the window refuses, and the pages a PDF takes.
struct Tally {
    size_t tools = 0, pages = 0, leftOut = 0, csvRows = 0;
    std::set<std::string> names;
    std::vector<Finding> refused;
    std::vector<Finding> undrawnNames;

    // A tool too large to chart: named as an error, since the chart leaves it out, and
    // counted as the rows it would take (a table past them is refused as ever).
    void NotCharted(const ChartTool& tool) {
        names.insert(tool.name);
        refused.push_back({tool.fileName, 0, Severity::Error, tool.notCharted});
        csvRows += tool.picks * std::max<size_t>(1, tool.cutTypes.size());
    }

    void Count(const ChartTool& tool, const ChartOptions& options, const ChartPage& page) {
        ++tools;
        for (Finding& line : RefusedPicks(tool))
            refused.push_back(std::move(line));
        names.insert(tool.name);
        if (options.format == ChartOptions::Format::Pdf)
            if (std::string undrawn = UndrawnCharacters(tool.name); !undrawn.empty())
                undrawnNames.push_back(
                    {tool.fileName, 0, Severity::Warning, UndrawnNameWarning(tool.name, undrawn)});
        // Measured until the chart is known to be too long: the rest need not be.
        if (options.format == ChartOptions::Format::Pdf && pages <= kMaxChartPages)
            pages += chart_pdf::ChartPdfPages(tool, page);
    }

    // Why the chart cannot be written: a tool asked for that is not there, or too many
    // pages; "" when it can.
    std::string Fault(const ChartOptions& options, const std::string& folder) const {
        for (const std::string& name : options.tools)
            if (!names.count(name)) return "no tool named '" + name + "' in '" + folder + "'";
        if (pages > kMaxChartPages)
            return "the chart would take more than the " + std::to_string(kMaxChartPages) +
                   " pages it prints at once; chart fewer tools with --tool, or leave out the "
                   "pages of the cut with --no-cut";
        if (csvRows > kMaxCsvRows)
            return "the table would have more than the " + std::to_string(kMaxCsvRows) +
                   " rows a spreadsheet opens; chart fewer tools with --tool, or leave out the "
                   "cut's rows with --no-cut";
        return "";
    }
};

// Without the cut (--no-cut) its figures are not computed at all.
ChartCuts CutsOf(const ChartOptions& options) {
    return options.noCut ? ChartCuts::LeftOut : ChartCuts::Computed;
}

// The CSV, written a tool at a time: the memory of one tool, whatever the library.
// "" or why it could not be written.
std::string WriteCsv(const ChartOptions& options, const std::string& folder,
                     const MachineLimits& limits, const ChartPage& page, Tally& tally) {
    std::string error;
    WholeFile target(options.output);
    if (!target.Open(error)) return error;
    std::ostringstream csv;
    WriteChartCsvHeader(page.units, csv);
    bool written = true;
    tally.leftOut = VisitChartTools(
        folder, options.tools, limits,
        [&](const ChartTool& tool) {
            tally.Count(tool, options, page);
            tally.csvRows += ChartCsvRows(tool, !options.noCut);
            if (tally.csvRows > kMaxCsvRows) return;
            WriteChartCsvRows(tool, page.units, csv, !options.noCut);
            written = written && WriteAll(target.Descriptor(), csv.view(), error);
            csv.str({});
        },
        // Past the rows a spreadsheet opens the table is refused: no further tool is
        // computed, only counted.
        BeyondCap::Read, [&] { return tally.csvRows > kMaxCsvRows; },
        [&](const ChartTool& tool) { tally.NotCharted(tool); }, CutsOf(options));
    if (!written || !WriteAll(target.Descriptor(), csv.view(), error)) return error;
    if (std::string fault = tally.Fault(options, folder); !fault.empty()) return fault;
    return target.Commit(error) ? "" : error;
}

// The PDF, measured first without drawing, so that a chart no printer takes is refused
// before any time goes into drawing it; then drawn a tool at a time.
std::string WritePdf(const ChartOptions& options, const std::string& folder,
                     const MachineLimits& limits, const ChartPage& page, Tally& tally) {
    ChartPdf pdf(options.output, page, limits);
    tally.leftOut = VisitChartTools(
        folder, options.tools, limits,
        [&](const ChartTool& tool) {
            tally.Count(tool, options, page);
            if (tally.pages <= kMaxChartPages) pdf.Plan(tool);
        },
        BeyondCap::Read, [&] { return tally.pages > kMaxChartPages; },
        [&](const ChartTool& tool) { tally.NotCharted(tool); }, CutsOf(options));
    if (std::string fault = tally.Fault(options, folder); !fault.empty()) return fault;
    if (std::string error = pdf.Begin(); !error.empty()) return error;
    VisitChartTools(
        folder, options.tools, limits, [&](const ChartTool& tool) { pdf.Add(tool); },
        BeyondCap::Skip, {}, {}, CutsOf(options));
    return pdf.Finish();
}

} // namespace

SheetResult WriteSheet(const ChartOptions& options, char separator) {
    SheetResult result;
    const std::string folder = options.folder.empty() ? WorkingDirectory() : options.folder;
    if (!FolderIsReadable(folder)) {
        result.error = "cannot read the folder '" + folder + "'";
        return result;
    }
    const MachineLimits limits = ReadChartLimits(folder);
    const ChartPage page{
        options.letter, options.portrait, options.inch ? ChartUnits::Inch : ChartUnits::Metric,
        separator,      options.a3,       options.compact,
        !options.noCut};
    if (!limits.noMachineFile && !SpindleLimitsUsable(limits))
        result.warnings.push_back(FindMachineFile(folder) +
                                  ": MAX_RPM must be above 0 and MIN_RPM not below 0: no cell is "
                                  "marked against these limits");
    // What an earlier run, killed while it wrote, left beside the chart.
    const size_t slash = options.output.rfind('/');
    RemoveStaleTemporaryFiles(slash == std::string::npos ? "."
                              : slash == 0               ? "/"
                                                         : options.output.substr(0, slash));
    Tally tally;
    result.error = options.format == ChartOptions::Format::Csv
                       ? WriteCsv(options, folder, limits, page, tally)
                       : WritePdf(options, folder, limits, page, tally);
    result.tools = tally.tools;
    result.leftOut = options.tools.empty() ? tally.leftOut : 0; // a tool asked for is listed
    result.undrawnNames = std::move(tally.undrawnNames);
    result.refused = std::move(tally.refused);
    return result;
}

void PrintSheetReport(const SheetResult& result, const ChartOptions& options, std::ostream& out,
                      std::ostream& err) {
    for (const std::string& warning : result.warnings)
        err << "feedwright-sheet: " << EscapeForTerminal(warning) << '\n';
    if (!result.error.empty()) {
        err << "feedwright-sheet: " << EscapeForTerminal(result.error) << '\n';
        return;
    }
    // Names printed as boxes, and the picks the window refuses, with where their entries
    // stand.
    for (const Finding& finding : result.undrawnNames)
        err << FormatFinding(finding) << '\n';
    for (const Finding& finding : result.refused)
        err << FormatFinding(finding) << '\n';
    if (result.leftOut > 0)
        err << "feedwright-sheet: warning: the window lists the first " << ToolLibrary::kMaxTools
            << " tools of the folder: the other " << result.leftOut << " are not charted\n";
    const size_t errors = result.refused.size();
    out << EscapeForTerminal(
               std::to_string(result.tools) + (result.tools == 1 ? " tool" : " tools") +
               " charted in " + options.output +
               (errors ? " (" + std::to_string(errors) + (errors == 1 ? " error)" : " errors)")
                       : "") +
               (result.leftOut ? ", " + std::to_string(result.leftOut) + " more left out" : ""))
        << '\n';
}
