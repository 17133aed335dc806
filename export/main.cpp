// feedwright-export: the tool library out to the machine (a LinuxCNC tool table) and the
// CAM (a Fusion 360 library).
#include "cli/Options.h"
#include "export/ExportCommand.h"

#include <iostream>

// Runs one export from the command line to an exit status: requests with a standard answer return
// first, and options that fail end in a usage error, both before RunExport is called.
int main(int argc, char** argv) {
    ReportBrokenPipes();
    const ParsedOptions line = ReadExportLine(std::vector<std::string>(argv + 1, argv + argc));
    if (const auto answered = StandardAnswer("feedwright-export", FEEDWRIGHT_VERSION, line,
                                             ExportUsage(), std::cout, std::cerr))
        return FinishOutput("feedwright-export", *answered);
    const ExportOptions options = ExportOptionsFrom(line);
    if (options.action == ExportOptions::Action::Fail)
        return UsageError("feedwright-export", options.error, std::cerr);
    const ExportResult result = RunExport(options);
    PrintExportReport(result, options, std::cout, std::cerr);
    // An error makes the status 2 whatever FinishOutput returns: the comma drops its result.
    return result.error.empty() ? FinishOutput("feedwright-export", result.Status())
                                : (FinishOutput("feedwright-export", 2), 2);
}
