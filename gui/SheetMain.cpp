// feedwright-sheet: the cutting-data chart of a tool library, as a PDF or a CSV table.
#include "check/ToolCheck.h"
#include "gui/ChartPdf.h"
#include "sheet/Chart.h"
#include "sheet/SheetOptions.h"
#include "tools/SafeText.h"
#include "tools/ToolFolder.h"
#include "tools/WholeFile.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>

namespace {

// Output to stdout is buffered, so a full disk may show only at the flush. A write error replaces
// the given status with 2.
int Finish(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("feedwright-sheet: write error\n", stderr);
        return 2;
    }
    return status;
}

// Qt's own chatter (an unset XDG_RUNTIME_DIR, font fallbacks) is no concern of the
// chart's reader; the program reports its own errors.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // A fatal message still ends the program, as Qt aborts once the handler returns.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "feedwright-sheet: %s\n", EscapeForTerminal(message.toStdString()).c_str());
}

// Returns the exit status for failure, so that main can report and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "feedwright-sheet: %s\n", EscapeForTerminal(message).c_str());
    return 2;
}

} // namespace

// Exit status 0 means the chart was written without errors, 1 that it was written but some charted
// tools have errors, and 2 that the run failed.
int main(int argc, char** argv) {
    const SheetOptions options = ParseSheetOptions(std::vector<std::string>(argv + 1, argv + argc));
    switch (options.action) {
    case SheetOptions::Action::Help:
        std::fputs(SheetUsage(), stdout);
        return Finish(0);
    case SheetOptions::Action::Version:
        std::fputs("feedwright-sheet " FEEDWRIGHT_VERSION "\n", stdout);
        return Finish(0);
    case SheetOptions::Action::Fail:
        std::fprintf(stderr, "feedwright-sheet: %s\nTry 'feedwright-sheet --help' for more information.\n",
                     EscapeForTerminal(options.error).c_str());
        return 2;
    case SheetOptions::Action::Write:
        break;
    }
    const std::string folder = options.folder.empty() ? WorkingDirectory() : options.folder;
    if (!FolderIsReadable(folder)) return Fail("cannot read the folder '" + folder + "'");

    const Chart chart = BuildChart(folder, options.tools);
    // A misspelt name ends the run here, before any output is written. Without names there is
    // nothing to check.
    for (const std::string& name : options.tools)
        if (std::none_of(chart.tools.begin(), chart.tools.end(),
                         [&](const ChartTool& tool) { return tool.name == name; }))
            return Fail("no tool named '" + name + "' in '" + folder + "'");

    // The cells that say "error" are explained by the checker's messages.
    std::set<std::string> charted;
    for (const ChartTool& tool : chart.tools)
        charted.insert(tool.fileName);
    size_t errors = 0;
    CheckOptions check;
    check.onFinding = [&](const Finding& finding) {
        // Errors in files outside the chart neither print nor count, so charting one tool is not
        // marked down for another.
        if (finding.severity != Severity::Error || !charted.count(finding.file)) return;
        ++errors;
        std::fprintf(stderr, "%s\n", FormatFinding(finding).c_str());
    };
    CheckToolFolder(folder, check);

    const ChartUnits units = options.inch ? ChartUnits::Inch : ChartUnits::Metric;
    std::string error;
    if (options.format == SheetOptions::Format::Csv) {
        // The table is built in memory first, so the output file is written in one go; this branch
        // needs no Qt application.
        std::ostringstream csv;
        WriteChartCsv(chart, units, csv);
        if (!WriteWholeFile(options.output, csv.str(), error)) return Fail(error);
    } else {
        // The chart is drawn, never shown: no display is needed, over SSH or in CI.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The handler and the platform setting must precede QGuiApplication, which chooses its
        // platform and may already print while it is constructed.
        qInstallMessageHandler(QuietQtMessages);
        // Qt sees just the program name, so it cannot take the sheet's options for its own. It
        // keeps references to both variables, which therefore are declared before it and outlive
        // it.
        int qtArgc = 1;
        char* qtArgv[] = {argv[0], nullptr};
        const QGuiApplication qt(qtArgc, qtArgv);
        error = WriteChartPdf(chart, {options.letter, options.portrait, units}, options.output);
        if (!error.empty()) return Fail(error);
    }
    // Gives, for example, "12 tools charted in out.pdf (1 error)".
    std::printf("%s\n", EscapeForTerminal(std::to_string(chart.tools.size()) +
                                          (chart.tools.size() == 1 ? " tool" : " tools") +
                                          " charted in " + options.output +
                                          (errors ? " (" + std::to_string(errors) +
                                                        (errors == 1 ? " error)" : " errors)")
                                                  : std::string()))
                            .c_str());
    return Finish(errors ? 1 : 0);
}
