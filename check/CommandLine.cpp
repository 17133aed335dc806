/*
 * Turns the arguments into one folder and two switches, has CheckToolFolder examine the folder and
 * prints what comes back. Findings, summary, help and version go to `out`; complaints about the
 * options or the folder go to `err`. Arguments are read from left to right and the first that
 * settles the run ends it, so --help before an unknown option returns 0, but after it 2. The
 * number of folders and their readability are tested only once the loop is through.
 */
#include "check/CommandLine.h"

#include "check/ToolCheck.h"
#include "tools/ToolFolder.h"

namespace {

const char* const kUsage = R"(Usage: feedwright-check [OPTIONS] [FOLDER]
Checks the Feedwright tool library in FOLDER (default: the working directory) for
mistakes before they reach the machine, and writes nothing.

Feedwright reads its tool files, every *.ini file with a Name in section [DATA], and
the machine file CNC_Para.ini from the folder it is started in. Every material and
size the window offers is tried as the window would try it; each finding is printed
as FILE:LINE: error|warning|note: MESSAGE, then a summary.

  error    the window shows an error box or beeps when it is picked
  warning  the window silently replaces, ignores or very likely misreads it
  note     files that are no tools, tools beyond the 500 the list holds, the machine
           file's defaults, spindle speeds beyond the machine's limits

Options:
  -q, --quiet    print errors only (and the summary)
      --werror   count warnings as errors
      --help     show this help and exit
      --version  show the version and exit

Exit status: 0 no errors, 1 errors found, 2 folder unreadable or wrong options.
)";

} // namespace

int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool quiet = false, werror = false, optionsEnded = false;
    std::vector<std::string> folders;
    for (const std::string& arg : args) {
        // The first "--" is swallowed and makes each later argument a folder: "-- -q" checks a
        // folder named "-q".
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && (arg == "-q" || arg == "--quiet")) {
            quiet = true;
        } else if (!optionsEnded && arg == "--werror") {
            werror = true;
        } else if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            out << kUsage;
            return 0;
        } else if (!optionsEnded && arg == "--version") {
            out << "feedwright-check " FEEDWRIGHT_VERSION "\n";
            return 0;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            err << "feedwright-check: unknown option '" << arg
                << "'\nTry 'feedwright-check --help' for more information.\n";
            return 2;
        } else {
            // A lone "-" also lands here, as the option test above asks for more than one
            // character.
            folders.push_back(arg);
        }
    }
    if (folders.size() > 1) {
        err << "feedwright-check: one folder at most\nTry 'feedwright-check --help' for more "
               "information.\n";
        return 2;
    }
    const std::string folder = folders.empty() ? WorkingDirectory() : folders[0];
    if (!FolderIsReadable(folder)) {
        err << "feedwright-check: cannot read the folder '" << folder << "'\n";
        return 2;
    }

    const CheckReport report = CheckToolFolder(folder);
    for (const Finding& finding : report.findings)
        if (!quiet || finding.severity == Severity::Error) out << FormatFinding(finding) << '\n';
    out << FormatSummary(report) << '\n';
    // Counts the whole report, not the printed lines: with -q and --werror a warning that was not
    // shown still gives 1.
    const bool failed =
        report.Count(Severity::Error) > 0 || (werror && report.Count(Severity::Warning) > 0);
    return failed ? 1 : 0;
}
