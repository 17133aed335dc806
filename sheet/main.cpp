// feedwright-sheet: the cutting-data chart of a tool library, as a PDF or a CSV table.
#include "sheet/ChartPdf.h"
#include "gui/UserLocale.h"
#include "sheet/Chart.h"
#include "sheet/SheetOptions.h"
#include "tools/Options.h"
#include "tools/SafeText.h"
#include "tools/ToolFolder.h"
#include "tools/WholeFile.h"

#include <QGuiApplication>

#include <algorithm>
#include <optional>
#include <cstdio>
#include <set>
#include <sstream>

namespace {

// Qt's own chatter (an unset XDG_RUNTIME_DIR, font fallbacks) is no concern of the
// chart's reader; the program reports its own errors.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "feedwright-sheet: %s\n", EscapeForTerminal(message.toStdString()).c_str());
}

// A chart beyond this is no wall chart: a library of 500 tools of a page or two each
// fits; 500 tools of 50 materials and 50 sizes (15,000 pages) do not.
constexpr size_t kMaxChartPages = 2000;

int Fail(const std::string& message) {
    std::fprintf(stderr, "feedwright-sheet: %s\n", EscapeForTerminal(message).c_str());
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const SheetOptions options = ParseSheetOptions(std::vector<std::string>(argv + 1, argv + argc));
    switch (options.action) {
    case SheetOptions::Action::Help:
        std::fputs(SheetUsage().c_str(), stdout);
        return FinishOutput("feedwright-sheet", 0);
    case SheetOptions::Action::Version:
        std::fputs("feedwright-sheet " FEEDWRIGHT_VERSION "\n", stdout);
        return FinishOutput("feedwright-sheet", 0);
    case SheetOptions::Action::Fail:
        std::fprintf(stderr, "feedwright-sheet: %s\nTry 'feedwright-sheet --help' for more information.\n",
                     EscapeForTerminal(options.error).c_str());
        return 2;
    case SheetOptions::Action::Write:
        break;
    }
    const std::string folder = options.folder.empty() ? WorkingDirectory() : options.folder;
    if (!FolderIsReadable(folder)) return Fail("cannot read the folder '" + folder + "'");

    const MachineLimits limits = ReadChartLimits(folder);
    const ChartUnits units = options.inch ? ChartUnits::Inch : ChartUnits::Metric;
    // Numbers in the user's notation, as the window shows them.
    const ChartPage page{options.letter, options.portrait, units, ReadUserDecimalSeparator(), options.a3,
                         options.compact};

    // The tools charted, by name; every tool asked for must be among them. The picks
    // the window refuses are said, with where their entries stand, once per chart.
    std::set<std::string> found;
    size_t tools = 0, pages = 0;
    std::vector<std::string> refused;
    bool counted = false;
    const auto count = [&](const ChartTool& tool) {
        ++tools;
        if (!counted)
            for (std::string& line : RefusedPicks(tool))
                refused.push_back(std::move(line));
        found.insert(tool.name);
        // Measured until the chart is known to be too long: the rest need not be.
        if (options.format == SheetOptions::Format::Pdf && pages <= kMaxChartPages)
            pages += ChartPdfPages(tool, page);
    };
    const auto missingTool = [&]() -> std::optional<std::string> {
        for (const std::string& name : options.tools)
            if (!found.count(name)) return "no tool named '" + name + "' in '" + folder + "'";
        return std::nullopt;
    };
    // The chart is drawn, never shown: no display is needed, over SSH or in CI. Its
    // pages are measured with the fonts they are drawn in.
    std::optional<QGuiApplication> qt;
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    if (options.format == SheetOptions::Format::Pdf) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(QuietQtMessages);
        qt.emplace(qtArgc, qtArgv);
    }
    // A PDF is measured first, without drawing: a chart no printer takes is refused
    // before any time goes into drawing it.
    if (options.format == SheetOptions::Format::Pdf) {
        VisitChartTools(folder, options.tools, limits, count);
        counted = true;
        if (const auto missing = missingTool()) return Fail(*missing);
        if (pages > kMaxChartPages)
            return Fail("the chart would take more than the " + std::to_string(kMaxChartPages) +
                        " pages it prints at once; chart fewer tools with --tool");
    }
    if (!SpindleLimitsUsable(limits))
        std::fprintf(stderr, "feedwright-sheet: %s\n",
                     EscapeForTerminal(FindMachineFile(folder) +
                                       ": MAX_RPM must be above 0 and MIN_RPM not below 0: no "
                                       "cell is marked against these limits")
                         .c_str());

    const auto SayRefused = [&] {
        for (const std::string& line : refused)
            std::fprintf(stderr, "%s\n", EscapeForTerminal(line).c_str());
    };

    std::string error;
    if (options.format == SheetOptions::Format::Csv) {
        // Written a tool at a time: the memory of one tool, whatever the library.
        WholeFile target(options.output);
        if (!target.Open(error)) return Fail(error);
        std::ostringstream csv;
        WriteChartCsvHeader(units, csv);
        bool written = true;
        VisitChartTools(folder, options.tools, limits, [&](const ChartTool& tool) {
            count(tool);
            WriteChartCsvRows(tool, units, csv);
            written = written && WriteAll(target.Descriptor(), csv.view(), error);
            csv.str({});
        });
        if (!written || !WriteAll(target.Descriptor(), csv.view(), error)) return Fail(error);
        if (const auto missing = missingTool()) return Fail(*missing);
        SayRefused();
        if (!target.Commit(error)) return Fail(error);
    } else {
        ChartPdf pdf(options.output, page, limits);
        error = pdf.Begin();
        if (!error.empty()) return Fail(error);
        VisitChartTools(folder, options.tools, limits, [&](const ChartTool& tool) { pdf.Add(tool); });
        SayRefused();
        error = pdf.Finish();
        if (!error.empty()) return Fail(error);
    }
    std::printf("%s\n", EscapeForTerminal(std::to_string(tools) +
                                          (tools == 1 ? " tool" : " tools") +
                                          " charted in " + options.output +
                                          (refused.empty() ? std::string()
                                                           : " (" + std::to_string(refused.size()) +
                                                                 (refused.size() == 1 ? " error)" : " errors)")))
                            .c_str());
    return FinishOutput("feedwright-sheet", refused.empty() ? 0 : 1);
}
