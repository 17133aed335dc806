#include "import/ImportCommand.h"

#include "check/ToolCheck.h"
#include "import/Families.h"
#include "import/Verification.h"
#include "check/Wording.h"
#include "tools/AsciiCase.h"
#include "tools/Options.h"
#include "tools/SafeText.h"
#include "numeric/NumberText.h"
#include "tools/TIniFile.h"
#include "tools/ToolFile.h"
#include "tools/ToolFolder.h"
#include "tools/WholeFile.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <algorithm>
#include <optional>
#include <unordered_map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr Option kOptions[] = {
    {'o', "output", "FOLDER", "where the tool files go (made when missing)"},
    {0, "force", nullptr, "write over tool files of the same name"},
    {0, "dry-run", nullptr, "print what would be written, write nothing"},
    {0, "max-rpm", "N",
     "the machine's highest spindle speed: writes CNC_Para.ini into\nFOLDER when it has none (never over one)"},
    {0, "min-rpm", "N", "the machine's lowest spindle speed, likewise"},
    {0, "max-feed", "N", "the machine's highest table feed in mm/min, likewise"},
    {0, "machine", "NAME",
     "from a Vectric database holding cutting data for several\nmachines, take NAME's (without it: the first, with a note)"},
    {'q', "quiet", nullptr, "print errors only (and the summary)"},
    {'h', "help", nullptr, "show this help and exit"},
    {'v', "version", nullptr, "show the version and exit"},
};

const char* const kAbout = R"(Usage: feedwright-import [OPTIONS] SOURCE... -o FOLDER
Turns the tool libraries you already have into Feedwright tool files in FOLDER:
  - Fusion 360 / HSM tool libraries (.json, and .tools archives),
  - Vectric tool databases (.vtdb),
  - CSV tables with the columns tool, teeth, material, vc, diameter, fz.
Sources are recognised by their content. Tools of one type, flute count, tool material
and product line become one tool file; every source preset, picked in Feedwright,
gives back its own spindle speed and table feed within 0.5 %, which the importer
checks after writing. Inch sources are converted to millimetres. What Feedwright has
no place for (stepover, stepdown, plunge and ramp feeds, coolant) is kept as comments.

)";

const char* const kAfterOptions = R"(
It never changes a source and never writes over a file unless --force; each file is
written whole, and an error leaves FOLDER as it was.
Exit status: 0 no errors, 1 errors, 2 a source unreadable, wrong options, or nothing
could be written.
)";

// An option's value as a whole number of at least `least`.
bool WholeNumber(const std::string& text, int32_t least, std::optional<int32_t>& value) {
    int32_t read = 0;
    if (!TryStrToInt(text, read) || read < least) return false;
    value = read;
    return true;
}

} // namespace

int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto usage = [&](const std::string& why) {
        err << "feedwright-import: " << EscapeForTerminal(why)
            << "\nTry 'feedwright-import --help' for more information.\n";
        return 2;
    };
    const CommandLine line = ReadCommandLine(args, kOptions);
    if (!line.error.empty()) return usage(line.error);
    if (line.Has("help")) {
        out << kAbout << OptionsHelp(kOptions) << kAfterOptions;
        return 0;
    }
    if (line.Has("version")) {
        out << "feedwright-import " FEEDWRIGHT_VERSION "\n";
        return 0;
    }
    const std::vector<std::string>& sources = line.operands;
    const std::string folder = line.Last("output") ? *line.Last("output") : "";
    const std::string machine = line.Last("machine") ? *line.Last("machine") : "";
    const bool force = line.Has("force"), dryRun = line.Has("dry-run"), quiet = line.Has("quiet");
    std::optional<int32_t> maxRpm, minRpm, maxFeed;
    for (const auto& [name, least, target, what] :
         {std::tuple{"max-rpm", 1, &maxRpm, "revolutions per minute above 0"},
          {"min-rpm", 0, &minRpm, "revolutions per minute"},
          {"max-feed", 1, &maxFeed, "millimetres per minute above 0"}})
        if (const std::string* value = line.Last(name); value && !WholeNumber(*value, least, *target))
            return usage(std::string("option '--") + name + "' needs a whole number of " + what);
    if (line.Has("machine") && machine.empty()) return usage("option '--machine' needs a machine's name");
    if (sources.empty()) return usage("no source library given");
    if (maxRpm && minRpm && *minRpm > *maxRpm) return usage("--min-rpm is above --max-rpm");
    if (folder.empty()) return usage("no output folder: give -o FOLDER");

    std::vector<Finding> findings;
    std::vector<SourceTool> tools;
    bool unreadable = false;
    for (const std::string& source : sources) {
        SourceLibrary library = ReadSource(source, machine);
        unreadable = unreadable || library.unreadable;
        findings.insert(findings.end(), library.findings.begin(), library.findings.end());
        for (SourceTool& tool : library.tools)
            tools.push_back(std::move(tool));
    }
    WarnImplausible(tools, findings);
    const std::vector<std::string> present = ListIniFiles(folder);
    std::vector<PresentTool> presentTools;
    for (const std::string& name : present)
        presentTools.push_back({name, ToolFileReader(folder + "/" + name).Name()});
    const std::vector<PlannedFile> files = PlanToolFiles(tools, findings, presentTools);
    VerifyToolFiles(files, findings);

    // Never over a file that is there, unless asked: all names are checked first, in any
    // letter case, as the window lists them. With --force, exactly those are replaced.
    std::vector<std::string> replaced;
    std::unordered_map<std::string, std::string> planned; // lower-cased -> as planned
    for (const PlannedFile& file : files) {
        planned.emplace(FoldedCase(file.fileName), file.fileName);
        if (file.text.size() > static_cast<size_t>(TIniFile::kMaxFileSize))
            findings.push_back({folder + "/" + file.fileName, 0, Severity::Error,
                                "would be " + std::to_string(file.text.size() >> 10) +
                                    " KiB, more than the " +
                                    std::to_string(TIniFile::kMaxFileSize >> 20) +
                                    " MiB a tool file may have to be read"});
    }
    // The machine's limits: written when given and the folder has no machine file;
    // otherwise one line says what the checker will assume.
    const bool hasMachineFile =
        std::any_of(present.begin(), present.end(), [](const std::string& name) {
            return EqualIgnoringCase(name, machine_file::kFileName);
        });
    std::string machineFile, machineNote;
    const bool limitsGiven = maxRpm || minRpm || maxFeed;
    if (limitsGiven && hasMachineFile)
        machineNote = "note: " + folder + " has a machine file already: the limits given are not written";
    else if (limitsGiven)
        machineFile = "[" + std::string(machine_file::kParametersSection) + "]\r\n" +
                      std::string(machine_file::kMaxRpmKey) + "=" +
                      std::to_string(maxRpm.value_or(machine_file::kDefaultMaxRpm)) + "\r\n" +
                      std::string(machine_file::kMinRpmKey) + "=" +
                      std::to_string(minRpm.value_or(machine_file::kDefaultMinRpm)) + "\r\n" +
                      std::string(machine_file::kMaxFeedKey) + "=" +
                      std::to_string(maxFeed.value_or(machine_file::kDefaultMaxFeed)) + "\r\n";
    else if (!hasMachineFile)
        machineNote = "note: " + folder + " has no " + std::string(machine_file::kFileName) +
                      ": feedwright-check assumes MAX_RPM " + std::to_string(machine_file::kDefaultMaxRpm) +
                      ", MIN_RPM " + std::to_string(machine_file::kDefaultMinRpm) + " and MAX_FEED " +
                      std::to_string(machine_file::kDefaultMaxFeed) +
                      "; give --max-rpm, --min-rpm and --max-feed, or write it, for your machine's limits";

    // The window lists 500 tool files: a folder that will hold more loses some from it.
    size_t kept = present.size();
    for (const std::string& name : present)
        kept -= planned.count(FoldedCase(name)) > 0 || EqualIgnoringCase(name, machine_file::kFileName);
    if (kept + files.size() > ToolLibrary::kMaxTools)
        findings.push_back({folder, 0, Severity::Warning,
                            "will hold " + std::to_string(kept + files.size()) +
                                " tool files: the window lists " + std::to_string(ToolLibrary::kMaxTools) +
                                ", so " + std::to_string(kept + files.size() - ToolLibrary::kMaxTools) +
                                " will not be listed"});
    for (const std::string& name : present) {
        if (!planned.count(FoldedCase(name))) continue;
        if (force)
            replaced.push_back(name);
        else
            findings.push_back({folder + "/" + name, 0, Severity::Error,
                                "is there already: not written over (--force writes over it)"});
    }

    const auto count = [&](Severity s) {
        size_t n = 0;
        for (const Finding& f : findings)
            n += f.severity == s;
        return n;
    };
    const size_t errors = count(Severity::Error);
    for (const Finding& f : findings)
        if (!quiet || f.severity == Severity::Error) out << FormatFinding(f) << '\n';
    if (!quiet)
        for (const PlannedFile& file : files)
            for (const SourceTool* tool : file.tools)
                out << EscapeForTerminal(tool->file + (tool->line ? ":" + std::to_string(tool->line) : "") +
                                         ": " + (tool->where.empty() ? "" : tool->where + " ") +
                                         (tool->number ? "T" + std::to_string(tool->number) + " " : "") +
                                         (tool->description.empty() ? "" : "\"" + tool->description + "\" ") + "-> " + file.fileName + ", size " +
                                         ToolFileNumber(tool->diameter))
                    << '\n';

    const bool blocked = errors > 0 || unreadable;
    const bool write = !dryRun && !blocked;
    if (write && !files.empty()) {
        if (!IsDirectory(folder) && ::mkdir(folder.c_str(), 0777) != 0) {
            err << "feedwright-import: cannot make the folder '" << EscapeForTerminal(folder)
                << "': " << std::strerror(errno) << '\n';
            return 2;
        }
        // Every file goes to a temporary file first; only when all are written are they
        // put in place, so an error leaves the folder as it was.
        RemoveStaleTemporaryFiles(folder);
        FileSet set(folder);
        std::string why;
        for (const PlannedFile& file : files)
            if (!set.Add(file.fileName, file.text, why)) {
                err << "feedwright-import: " << EscapeForTerminal(why) << "; nothing was written\n";
                return 2;
            }
        if (!machineFile.empty() && !set.Add(std::string(machine_file::kFileName), machineFile, why)) {
            err << "feedwright-import: " << EscapeForTerminal(why) << "; nothing was written\n";
            return 2;
        }
        if (!set.Place(replaced, why)) {
            err << "feedwright-import: " << EscapeForTerminal(why) << "; nothing was written\n";
            return 2;
        }
    }
    if (!machineNote.empty())
        out << EscapeForTerminal(machineNote) << '\n';
    else if (!machineFile.empty())
        out << (write ? "wrote " : "would write ")
            << EscapeForTerminal(folder + "/" + std::string(machine_file::kFileName)) << " with the machine's limits\n";
    out << (write ? "imported " : "would import ") << Counted(tools.size(), "tool", "tools") << " into "
        << Counted(files.size(), "tool file", "tool files") << " in " << EscapeForTerminal(folder) << " ("
        << Counted(errors, "error", "errors") << ", "
        << Counted(count(Severity::Warning), "warning", "warnings") << ")"
        << (!dryRun && blocked ? ": nothing written" : "") << '\n';
    if (unreadable) return 2;
    return errors ? 1 : 0;
}
