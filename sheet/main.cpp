// feedwright-sheet: the cutting-data chart of a tool library, as a PDF or a CSV table.
#include "cli/Options.h"
#include "cli/SafeText.h"
#include "files/WholeFile.h"
#include "locale/UserLocale.h"
#include "sheet/Chart.h"
#include "sheet/ChartOptions.h"
#include "sheet/ChartPdf.h"
#include "tools/ToolFolder.h"

#include <QGuiApplication>

#include <cstdio>
#include <iostream>
#include <malloc.h>
#include <set>
#include <sstream>

namespace {

// Qt's own chatter (an unset XDG_RUNTIME_DIR, font fallbacks) is no concern of the
// chart's reader; the program reports its own errors.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "feedwright-sheet: %s\n",
                     EscapeForTerminal(message.toStdString()).c_str());
}

// A chart beyond this is no wall chart: a library of 500 tools of a page or two each
// fits; 500 tools of 50 materials and 50 sizes (15,000 pages) do not.
constexpr size_t kMaxChartPages = 2000;

int Fail(const std::string& message) {
    std::fprintf(stderr, "feedwright-sheet: %s\n", EscapeForTerminal(message).c_str());
    return 2;
}

// What a run saw of the tools it charted: how many, their names (every tool asked for
// must be among them), the picks the window refuses, and the pages a PDF takes.
struct Tally {
    size_t tools = 0, pages = 0;
    std::set<std::string> names;
    std::vector<Finding> refused;
    std::vector<Finding> undrawnNames; // warnings: names printed as boxes

    void Count(const ChartTool& tool, const ChartOptions& options, const ChartPage& page) {
        ++tools;
        for (Finding& line : RefusedPicks(tool))
            refused.push_back(std::move(line));
        names.insert(tool.name);
        if (options.format == ChartOptions::Format::Pdf)
            if (std::string undrawn = UndrawnCharacters(tool.name); !undrawn.empty())
                undrawnNames.push_back(
                    {tool.fileName, 0, Severity::Warning,
                     "the name \"" + tool.name + "\" has characters no installed font draws (" +
                         undrawn +
                         "): they print as empty boxes; a font package of wide coverage (such "
                         "as fonts-noto) draws them"});
        // Measured until the chart is known to be too long: the rest need not be.
        if (options.format == ChartOptions::Format::Pdf && pages <= kMaxChartPages)
            pages += ChartPdfPages(tool, page);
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
        return "";
    }
};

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
    VisitChartTools(folder, options.tools, limits, [&](const ChartTool& tool) {
        tally.Count(tool, options, page);
        WriteChartCsvRows(tool, page.units, csv);
        written = written && WriteAll(target.Descriptor(), csv.view(), error);
        csv.str({});
    });
    if (!written || !WriteAll(target.Descriptor(), csv.view(), error)) return error;
    if (std::string fault = tally.Fault(options, folder); !fault.empty()) return fault;
    return target.Commit(error) ? "" : error;
}

// The PDF, measured first without drawing, so that a chart no printer takes is refused
// before any time goes into drawing it; then drawn a tool at a time.
std::string WritePdf(const ChartOptions& options, const std::string& folder,
                     const MachineLimits& limits, const ChartPage& page, Tally& tally) {
    ChartPdf pdf(options.output, page, limits);
    VisitChartTools(folder, options.tools, limits, [&](const ChartTool& tool) {
        tally.Count(tool, options, page);
        if (tally.pages <= kMaxChartPages) pdf.Plan(tool);
    });
    if (std::string fault = tally.Fault(options, folder); !fault.empty()) return fault;
    if (std::string error = pdf.Begin(); !error.empty()) return error;
    VisitChartTools(folder, options.tools, limits, [&](const ChartTool& tool) { pdf.Add(tool); });
    return pdf.Finish();
}

} // namespace

int main(int argc, char** argv) {
    ReportBrokenPipes();
    // Each tool's cells are built, drawn or written, and freed before the next tool. Memory
    // freed at the top of the heap stays with the program for the next tool instead of
    // going back to the system after each one: a large chart would otherwise take a page
    // fault for every 4 KB of every tool again, most of its time. (Only memory the chart
    // has already held is kept, so its peak stays as it was.)
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    const ParsedOptions line = ReadChartLine(std::vector<std::string>(argv + 1, argv + argc));
    if (const auto answered = StandardAnswer("feedwright-sheet", FEEDWRIGHT_VERSION, line,
                                             ChartUsage(), std::cout, std::cerr))
        return FinishOutput("feedwright-sheet", *answered);
    const ChartOptions options = ChartOptionsFrom(line);
    if (options.action == ChartOptions::Action::Fail)
        return UsageError("feedwright-sheet", options.error, std::cerr);
    const std::string folder = options.folder.empty() ? WorkingDirectory() : options.folder;
    if (!FolderIsReadable(folder)) return Fail("cannot read the folder '" + folder + "'");
    const MachineLimits limits = ReadChartLimits(folder);
    // Numbers in the user's notation, as the window shows them.
    const ChartPage page{options.letter,
                         options.portrait,
                         options.inch ? ChartUnits::Inch : ChartUnits::Metric,
                         ReadUserDecimalSeparator(),
                         options.a3,
                         options.compact,
                         !options.noCut};
    if (!limits.noMachineFile && !SpindleLimitsUsable(limits))
        std::fprintf(stderr, "feedwright-sheet: %s\n",
                     EscapeForTerminal(FindMachineFile(folder) +
                                       ": MAX_RPM must be above 0 and MIN_RPM not below 0: no "
                                       "cell is marked against these limits")
                         .c_str());

    // What an earlier run, killed while it wrote, left beside the chart.
    const size_t slash = options.output.rfind('/');
    RemoveStaleTemporaryFiles(slash == std::string::npos ? "."
                              : slash == 0               ? "/"
                                                         : options.output.substr(0, slash));
    Tally tally;
    std::string error;
    if (options.format == ChartOptions::Format::Csv) {
        error = WriteCsv(options, folder, limits, page, tally);
    } else {
        // The chart is drawn, never shown: no display is needed, over SSH or in CI. Its
        // pages are measured with the fonts they are drawn in.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(QuietQtMessages);
        int qtArgc = 1;
        char* qtArgv[] = {argv[0], nullptr};
        const QGuiApplication qt(qtArgc, qtArgv);
        error = WritePdf(options, folder, limits, page, tally);
    }
    if (!error.empty()) return Fail(error);
    // Names printed as boxes, and the picks the window refuses, with where their entries
    // stand.
    for (const Finding& finding : tally.undrawnNames)
        std::fprintf(stderr, "%s\n", FormatFinding(finding).c_str());
    for (const Finding& finding : tally.refused)
        std::fprintf(stderr, "%s\n", FormatFinding(finding).c_str());
    const size_t errors = tally.refused.size();
    std::printf(
        "%s\n",
        EscapeForTerminal(
            std::to_string(tally.tools) + (tally.tools == 1 ? " tool" : " tools") + " charted in " +
            options.output +
            (errors ? " (" + std::to_string(errors) + (errors == 1 ? " error)" : " errors)") : ""))
            .c_str());
    return FinishOutput("feedwright-sheet", errors ? 1 : 0);
}
