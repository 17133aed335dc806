// feedwright-sheet: the cutting-data chart of a tool library, as a PDF or a CSV table.
#include "cli/Options.h"
#include "cli/SafeText.h"
#include "locale/UserLocale.h"
#include "sheet/ChartOptions.h"
#include "sheet/SheetCommand.h"

#include <QGuiApplication>

#include <cstdio>
#include <iostream>
#include <malloc.h>
#include <optional>

namespace {

// Qt's own chatter (an unset XDG_RUNTIME_DIR, font fallbacks) is no concern of the
// chart's reader; the program reports its own errors.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "feedwright-sheet: %s\n",
                     EscapeForTerminal(message.toStdString()).c_str());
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
    // The chart is drawn, never shown: no display is needed, over SSH or in CI. Its pages
    // are measured with the fonts they are drawn in.
    std::optional<QGuiApplication> qt;
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    if (options.format == ChartOptions::Format::Pdf) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(QuietQtMessages);
        qt.emplace(qtArgc, qtArgv);
    }
    // Numbers in the user's notation, as the window shows them.
    const SheetResult result = WriteSheet(options, ReadUserDecimalSeparator());
    PrintSheetReport(result, options, std::cout, std::cerr);
    return result.error.empty() ? FinishOutput("feedwright-sheet", result.Status()) : 2;
}
