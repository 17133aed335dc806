/*
 * Runs the folder checker as a command: the options are read and answered first, then the folder
 * is settled and tested, and only then does CheckToolFolder run. Findings are written through a
 * callback, the summary follows, and the returned number is the exit status the help text
 * describes. Wrong usage or an unreadable folder returns before any tool is checked.
 */
#include "check/CheckCommand.h"

#include "check/ToolCheck.h"
#include "cli/Options.h"
#include "cli/SafeText.h"
#include "tools/ToolFolder.h"

namespace {

// One table serves both the parser and the help text. The long names are also the keys RunCheck
// passes to line.Has, so a rename has to be made in both places.
constexpr Option kOptions[] = {
    {'q', "quiet", nullptr, "print errors only (and the summary)"},
    {0, "werror", nullptr, "count warnings as errors"},
    {'h', "help", nullptr, "show this help and exit"},
    {'v', "version", nullptr, "show the version and exit"},
};

const char* const kAbout = R"(Usage: feedwright-check [OPTIONS] [FOLDER]
Checks the Feedwright tool library in FOLDER (default: the working directory) for
mistakes before they reach the machine, and writes nothing.

Feedwright reads its tool files, every *.ini file with a Name in section [DATA], and
the machine file CNC_Para.ini from the folder it is started in. Every material and
size the window offers is tried as the window would try it; each finding is printed
as FILE:LINE: error|warning|note: MESSAGE, then a summary.

  error    the window shows an error box or beeps when it is picked
  warning  the window silently replaces, ignores or very likely misreads it, or the
           machine runs another spindle speed than the window shows (MAX_RPM, MIN_RPM)
  note     files that are no tools, tools beyond the 500 the list holds, a missing
           machine file

Texts from files are printed with control characters and invalid UTF-8 escaped, so
each finding is exactly one line.

)";

// Follows the option list in the help, hence the leading newline. Its numbers must agree with what
// RunCheck returns.
const char* const kExitStatus = R"(
Exit status: 0 no errors, 1 errors found, 2 folder unreadable, wrong options or the
report could not be written.
)";

// The folder holding `file`: "lib/em.ini" -> "lib", "em.ini" -> ".".
std::string FolderOf(const std::string& file) {
    const size_t slash = file.rfind('/');
    // A slash at position 0 needs its own case: "/em.ini" would otherwise give an empty folder
    // name instead of "/".
    return slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
}

} // namespace

int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const ParsedOptions line = ReadCommandLine(args, kOptions);
    const std::string help = kAbout + OptionsHelp(kOptions) + kExitStatus;
    if (const auto answered =
            StandardAnswer("feedwright-check", FEEDWRIGHT_VERSION, line, help, out, err))
        return *answered;
    const auto usage = [&](const std::string& why) {
        return UsageError("feedwright-check", why, err);
    };
    const bool quiet = line.Has("quiet"), werror = line.Has("werror");
    const std::vector<std::string>& folders = line.operands;
    if (folders.size() > 1) return usage("one folder at most");
    const std::string folder = folders.empty() ? WorkingDirectory() : folders[0];
    // A file is told apart before the readability test so that the message can name the folder to
    // check instead: "lib/em.ini" suggests 'feedwright-check lib'.
    if (IsRegularFile(folder)) {
        // Tools are read in the context of their folder: its machine file and the other
        // tools (names given twice, the 500 the list holds).
        err << "feedwright-check: '" << EscapeForTerminal(folder)
            << "' is a file; feedwright-check checks a whole tool folder: try "
               "'feedwright-check "
            << EscapeForTerminal(FolderOf(folder)) << "'\n";
        return 2;
    }
    if (!FolderIsReadable(folder)) {
        err << "feedwright-check: cannot read the folder '" << EscapeForTerminal(folder) << "'\n";
        return 2;
    }

    CheckOptions options;
    options.onFinding = [&](const Finding& finding) {
        // Quiet filters the printing alone; the verdict below is counted from the report. With
        // --quiet and --werror, a folder with only warnings prints none of them, yet returns 1.
        if (!quiet || finding.severity == Severity::Error) out << FormatFinding(finding) << '\n';
    };
    const CheckReport report = CheckToolFolder(folder, options);
    out << FormatSummary(report) << '\n';
    const bool failed =
        report.Count(Severity::Error) > 0 || (werror && report.Count(Severity::Warning) > 0);
    return failed ? 1 : 0;
}
