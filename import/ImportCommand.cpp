/*
 * Turns a command line into an import request, carries the request out and prints the outcome.
 * Control runs one way: ReadRequest checks the options, Import reads the sources, plans and
 * verifies the tool files, holds them against the folder and writes them, and PrintImport reports
 * from the returned ImportResult alone. The steps share one growing list of findings, and a
 * finding of severity Error, or an unreadable source, keeps the write from starting. The order
 * inside Import matters: what the result needs of the source tools is copied out before they are
 * released, and errors are counted before the list is moved away.
 */
#include "import/ImportCommand.h"

#include "findings/Findings.h"

#include "cli/Options.h"
#include "cli/SafeText.h"
#include "files/AsciiCase.h"
#include "files/TIniFile.h"
#include "files/WholeFile.h"
#include "findings/Wording.h"
#include "import/Families.h"
#include "import/Verification.h"
#include "numeric/NumberText.h"
#include "threads/Workers.h"
#include "tools/ToolFile.h"
#include "tools/ToolFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <unordered_set>

namespace {

// A 0 in the first column means the option has a long name only, and nullptr in the third that it
// takes no value. ReadRequest looks options up by these strings, so a name changed here must
// change there too. `only`, `diameter`, `type` and `numbers` are not looked up in ReadRequest
// itself, which hands the whole parsed line to ReadToolChoice.
constexpr Option kOptions[] = {
    {'o', "output", "FOLDER", "where the tool files go (made when missing)"},
    {0, "force", nullptr, "write over tool files of the same name"},
    {0, "dry-run", nullptr, "print what would be written, write nothing"},
    {0, "keep-implausible", nullptr,
     "import tools whose numbers cannot be right too (millimetres\nmarked inch, a cut wider "
     "than the cutter), which are left out\nwithout it"},
    {0, "max-rpm", "N",
     "the machine's highest spindle speed: writes CNC_Para.ini into\nFOLDER when it has none "
     "(never over one)"},
    {0, "min-rpm", "N", "the machine's lowest spindle speed, likewise"},
    {0, "max-feed", "N", "the machine's highest table feed in mm/min, likewise"},
    {0, "spindle-power", "KW", "the spindle's rated power in kW (\"2.2\"), likewise"},
    {0, "machine", "NAME",
     "from a Vectric database holding cutting data for several\nmachines, take NAME's (without it: "
     "the first, with a note)"},
    {0, "only", "WORDS",
     "only the tools whose description, product id, vendor, type or\nT number hold every word "
     "(letter case and accents ignored)"},
    {0, "diameter", "MIN-MAX",
     "only the tools of these diameters, both included: mm (\"3-12\"),\nor inches ending in in "
     "(\"1/8-1/2in\")"},
    {0, "type", "TYPE", "only the tools of this type (\"flat end mill\"), repeatable"},
    {0, "numbers", "LIST", "only the tools of these T numbers (\"1-20,35\")"},
    {'q', "quiet", nullptr, "print errors only (and the summary)"},
    {'h', "help", nullptr, "show this help and exit"},
    {'v', "version", nullptr, "show the version and exit"},
};

// Printed before the option table, with kAfterOptions after it. Both state behaviour that the code
// below carries out (all-or-nothing writing, the exit statuses), so they need changing together
// with it.
const char* const kAbout = R"(Usage: feedwright-import [OPTIONS] SOURCE... -o FOLDER
Turns the tool libraries you already have into Feedwright tool files in FOLDER:
  - Fusion 360 / HSM tool libraries (.json, and .tools archives),
  - Vectric tool databases (.vtdb),
  - CSV tables with the columns tool, teeth, material, vc, diameter, fz.
Sources are recognised by their content. Tools of one type, flute count, tool material
and product line become one tool file; every source preset, picked in Feedwright,
gives back its own spindle speed and table feed within 0.5 %, which the importer
checks before writing. A preset's stepover and stepdown become a cut type. Inch sources
are converted to millimetres. What Feedwright has no place for (plunge and ramp feeds,
coolant) is kept as comments.

)";

const char* const kAfterOptions = R"(
It never changes a source and never writes over a file unless --force; each file is
written whole, and an error leaves FOLDER as it was.
Exit status: 0 no errors, 1 errors, 2 a source unreadable, wrong options, or nothing
could be written.
)";

// Reads the command line into `request`. Returns the exit status when the run ends here
// (help, version, or a wrong option said on `err`), nothing when it goes on.
std::optional<int> ReadRequest(const std::vector<std::string>& args, ImportRequest& request,
                               bool& quiet, std::ostream& out, std::ostream& err) {
    const ParsedOptions line = ReadCommandLine(args, kOptions);
    const std::string help = kAbout + OptionsHelp(kOptions) + kAfterOptions;
    // Comes before the checks below, so that asking for help or the version is not refused for
    // lack of a source or a folder.
    if (const auto answered =
            StandardAnswer("feedwright-import", FEEDWRIGHT_VERSION, line, help, out, err))
        return *answered;
    const auto usage = [&](const std::string& why) {
        return UsageError("feedwright-import", why, err);
    };
    request.sources = line.operands;
    // Last gives a null pointer when the option is absent. An absent `-o` and an empty one both
    // become "" here, and the folder check further down refuses both alike.
    request.folder = line.Last("output") ? *line.Last("output") : "";
    request.machine = line.Last("machine") ? *line.Last("machine") : "";
    request.force = line.Has("force");
    request.dryRun = line.Has("dry-run");
    request.keepImplausible = line.Has("keep-implausible");
    quiet = line.Has("quiet");
    // A limit whose option is absent is not touched in machineLimits, which is how Any() can later
    // tell whether limits were given. The first value that does not read ends the run with the
    // requirement for that setting.
    for (const auto& [name, setting] : {std::pair{"max-rpm", MachineSetting::MaxRpm},
                                        {"min-rpm", MachineSetting::MinRpm},
                                        {"max-feed", MachineSetting::MaxFeed},
                                        {"spindle-power", MachineSetting::SpindlePower}})
        if (const std::string* value = line.Last(name);
            value &&
            ReadMachineSetting(setting, *value, request.machineLimits) != SettingFault::None)
            return usage(std::string("option '--") + name + "' needs " +
                         SettingRequirement(setting));
    if (std::string why = ReadToolChoice(line, request.choice); !why.empty()) return usage(why);
    // An empty name has to be refused here, because in the request "" already means that no
    // machine was named and the first is taken.
    if (line.Has("machine") && request.machine.empty())
        return usage("option '--machine' needs a machine's name");
    if (request.sources.empty()) return usage("no source library given");
    // Runs once both speeds are read, since they are judged against each other. With `--min-rpm`
    // alone, the bound is the default maximum that the machine file would get, so the message
    // names that number instead of an option the user did not type.
    if (MinRpmAboveMax(request.machineLimits))
        return usage(request.machineLimits.maxRpm
                         ? "--min-rpm is above --max-rpm"
                         : "--min-rpm is above the MAX_RPM the machine file gets (" +
                               std::to_string(machine_file::kDefaultMaxRpm) +
                               "): give --max-rpm too");
    if (request.folder.empty()) return usage("no output folder: give -o FOLDER");
    // A path that does not exist passes, because WriteFiles makes the folder later. stat follows
    // links, so a link to a folder is accepted as well.
    struct stat st {};
    if (::stat(request.folder.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
        return usage("'" + request.folder +
                     "' is a file: -o names the folder the tool files go into");
    return std::nullopt;
}

// Every source read, their tools in one list.
struct Sources {
    std::vector<SourceTool> tools;
    std::vector<Finding> findings;
    bool unreadable = false; // a source as a whole could not be read
    size_t implausible = 0;  // tools left out: their numbers cannot be right
};

Sources ReadSources(const ImportRequest& request) {
    Sources read;
    for (const std::string& source : request.sources) {
        SourceLibrary library = ReadSource(source, request.machine);
        // One unreadable source marks the whole run, but the loop goes on, so the findings of the
        // remaining sources are reported in the same run.
        read.unreadable = read.unreadable || library.unreadable;
        read.findings.insert(read.findings.end(), library.findings.begin(), library.findings.end());
        // Moved as a whole where they are the first: thousands of tools are not moved one
        // by one into memory made for them.
        if (read.tools.empty())
            read.tools = std::move(library.tools);
        else
            read.tools.insert(read.tools.end(), std::make_move_iterator(library.tools.begin()),
                              std::make_move_iterator(library.tools.end()));
    }
    // With a source missing from the list the choice would be made on part of the tools, and such
    // a run writes nothing anyway. The text passed names what was searched: the source itself when
    // there is one, else "the sources".
    if (!read.unreadable)
        ChooseTools(read.tools, request.choice,
                    request.sources.size() == 1 ? request.sources[0] : "the sources",
                    read.findings);
    // Runs after the choice, so tools the user did not ask for are neither reported nor counted as
    // implausible.
    read.implausible = SortOutImplausible(read.tools, request.keepImplausible, read.findings);
    return read;
}

// What the import does to the folder beyond its tool files.
struct FolderChanges {
    std::vector<std::string> replaced; // files written over (--force), as the folder names them
    std::string machineFile;           // the machine file to write, "" for none
    std::string machineNote;           // the line said about the machine's limits, "" for none
};

// The machine's limits: written when given and the folder has no machine file; else one
// line says what the checker will assume.
void PlanMachineFile(const ImportRequest& request, bool hasMachineFile, FolderChanges& changes) {
    // Limits given and a file present: a note. Limits given and no file: the text to write.
    // Neither: a note on the assumed limits. A file present and no limits given: nothing to say.
    // The note and the file are thus not both set, which PrintImport relies on when it prints one
    // or the other.
    const bool limitsGiven = request.machineLimits.Any();
    if (limitsGiven && hasMachineFile)
        changes.machineNote = "note: " + request.folder +
                              " has a machine file already: the limits given are not written";
    else if (limitsGiven)
        changes.machineFile = MachineFileText("", request.machineLimits);
    else if (!hasMachineFile)
        changes.machineNote =
            "note: " + request.folder + " has no " + std::string(machine_file::kFileName) +
            ": the chart and feedwright-check hold no pick to a machine's limits (the window "
            "assumes MAX_RPM " +
            std::to_string(machine_file::kDefaultMaxRpm) + ", MIN_RPM " +
            std::to_string(machine_file::kDefaultMinRpm) +
            "); give --max-rpm, --min-rpm and --max-feed, or write it, for your machine's limits";
}

// The planned files against what the folder holds (`present`): never over a file that
// is there unless asked, all names checked first, in any letter case, as the window
// lists them (with --force exactly those are replaced); no file the window cannot read;
// a warning when the folder will hold more tools than the window lists.
FolderChanges CheckAgainstFolder(const ImportRequest& request,
                                 const std::vector<std::string>& present,
                                 const std::vector<PlannedFile>& files,
                                 std::vector<Finding>& findings) {
    FolderChanges changes;
    std::unordered_set<std::string> planned; // lower-cased
    for (const PlannedFile& file : files) {
        // Names are compared folded, so a planned "flat.ini" meets a "Flat.ini" in the folder even
        // where the file system would keep the two apart.
        planned.insert(FoldedCase(file.fileName));
        // An error here stops the whole import, not just this file, because Writable asks for a
        // plan without errors.
        if (file.text.size() > static_cast<size_t>(TIniFile::kMaxFileSize))
            findings.push_back({request.folder + "/" + file.fileName, 0, Severity::Error,
                                "would be " + std::to_string(file.text.size() >> 10) +
                                    " KiB, more than the " +
                                    std::to_string(TIniFile::kMaxFileSize >> 20) +
                                    " MiB a tool file may have to be read"});
    }
    const auto isMachineFile = [](const std::string& name) {
        return EqualIgnoringCase(name, machine_file::kFileName);
    };
    PlanMachineFile(request, std::any_of(present.begin(), present.end(), isMachineFile), changes);
    const bool limitsGiven = request.machineLimits.Any();
    // Such an entry still counted as a machine file in the call above, so no text is planned for
    // it. That matters only to a user who gave limits, hence an error for them and a warning
    // otherwise.
    for (const std::string& name : present)
        if (isMachineFile(name) && !IsRegularFile(request.folder + "/" + name))
            findings.push_back(
                {request.folder + "/" + name, 0, limitsGiven ? Severity::Error : Severity::Warning,
                 limitsGiven ? "is no file (a folder, or a link to nothing) where the machine file "
                               "goes: the limits given cannot be written"
                             : "is no file (a folder, or a link to nothing): the window reads no "
                               "machine's limits from it"});

    // Counts the tool files that stay beside the planned ones. Each name takes off one at most,
    // even if both tests hold, so the count cannot drop below zero. Example: five names present,
    // one of them the machine file and one about to be replaced, leave 3; with 4 planned files the
    // folder will hold 7.
    size_t kept = present.size();
    for (const std::string& name : present)
        kept -= planned.count(FoldedCase(name)) > 0 || isMachineFile(name);
    if (kept + files.size() > ToolLibrary::kMaxTools)
        findings.push_back({request.folder, 0, Severity::Warning,
                            "will hold " + std::to_string(kept + files.size()) +
                                " tool files: the window lists " +
                                std::to_string(ToolLibrary::kMaxTools) + ", so " +
                                std::to_string(kept + files.size() - ToolLibrary::kMaxTools) +
                                " will not be listed"});
    // Without `--force` one clash is enough to keep the whole plan from being written. With it,
    // the name goes into `replaced` in the folder's own spelling, which may differ in letter case
    // from the planned one.
    FindingFolds folds(SourceLibrary::kShownPerKind);
    for (const std::string& name : present) {
        if (!planned.count(FoldedCase(name))) continue;
        if (request.force)
            changes.replaced.push_back(name);
        else
            folds.Add("files there already",
                      {request.folder + "/" + name, 0, Severity::Error,
                       "is there already: not written over (--force writes over it)"},
                      findings);
    }
    // Closed after the last clash has been added, and before Import counts the errors in
    // `findings`.
    folds.Close(findings);
    return changes;
}

// Each source tool of the plan and the file it goes to.
std::vector<ImportedTool> ImportedTools(const std::vector<PlannedFile>& files) {
    // The strings are copied, not referred to, so the listing outlives both the plan and the
    // source tools, which Import releases before it returns.
    std::vector<ImportedTool> tools;
    for (const PlannedFile& file : files)
        for (const SourceTool* tool : file.tools)
            tools.push_back({tool->file, tool->line, tool->where, tool->number, tool->description,
                             file.fileName, file.name, tool->diameter});
    return tools;
}

// Writes every file to a temporary file first; only when all are written are they put
// in place, so an error leaves the folder as it was. "" or why nothing was written.
std::string WriteFiles(const ImportRequest& request, const std::vector<PlannedFile>& files,
                       const FolderChanges& changes) {
    // mkdir makes one level only: for "a/b" with "a" missing it fails, and the run ends with the
    // system's reason. The mode is narrowed by the user's umask.
    if (!IsDirectory(request.folder) && ::mkdir(request.folder.c_str(), 0777) != 0)
        return "cannot make the folder '" + request.folder + "': " + std::strerror(errno);
    // Has to come before the set is filled, so that what it clears away cannot be this run's own
    // temporary files.
    RemoveStaleTemporaryFiles(request.folder);
    FileSet set(request.folder);
    std::string why;
    for (const PlannedFile& file : files)
        if (!set.Add(file.fileName, file.text, why)) return why + "; nothing was written";
    // Goes into the same set as the tool files, so the limits are put in place together with them
    // or not at all.
    if (!changes.machineFile.empty() &&
        !set.Add(std::string(machine_file::kFileName), changes.machineFile, why))
        return why + "; nothing was written";
    // Up to here a failure has put no file in place. The list holds the names that may be written
    // over, and is empty unless `--force` was given.
    if (!set.Place(changes.replaced, why)) return why + "; nothing was written";
    return "";
}

size_t CountOf(const std::vector<Finding>& findings, Severity severity) {
    return static_cast<size_t>(
        std::count_if(findings.begin(), findings.end(),
                      [&](const Finding& f) { return f.severity == severity; }));
}

} // namespace

// Parts the source lacks are left out together with their separators. A tool from "lib.vtdb"
// without line, number or description, at "tool 3", gives "lib.vtdb: tool 3 -> flat.ini, size 6".
// The text is returned unescaped; PrintImport escapes it for the terminal.
std::string ImportedToolLine(const ImportedTool& tool, bool withSource) {
    return (withSource ? tool.source + (tool.line ? ":" + std::to_string(tool.line) : "") + ": "
                       : std::string()) +
           (tool.where.empty() ? "" : tool.where + " ") +
           (tool.number ? "T" + std::to_string(tool.number) + " " : "") +
           (tool.description.empty() ? "" : "\"" + tool.description + "\" ") + "-> " +
           tool.fileName + ", size " + ToolFileNumber(tool.diameter);
}

// The order decides: an unreadable source gives 2 even when there are errors as well. A plan
// stopped by its errors gives 1, because writeError is set only when writing was tried.
int ImportResult::Status() const {
    if (unreadable || !writeError.empty()) return 2;
    return errors ? 1 : 0;
}

ImportResult Import(const ImportRequest& request) {
    ImportResult result;
    Sources sources = ReadSources(request);
    std::vector<Finding>& findings = sources.findings;
    // What a killed run left is finished first (its files set aside put back, its
    // temporary files removed), so the folder is planned against as the user has it.
    if (!request.dryRun) RemoveStaleTemporaryFiles(request.folder);
    // Read once and used for both the planning and the folder check, so the two judge the same
    // state of the folder.
    const std::vector<std::string> present = ListIniFiles(request.folder);
    std::vector<PresentTool> presentTools;
    for (const std::string& name : present)
        presentTools.push_back({name, ToolFileReader(request.folder + "/" + name).Name()});
    // Each file is read back on the worker that drafted it, while it is at hand; its
    // picks, which only that needs, are let go then.
    std::vector<PlannedFile> files =
        PlanToolFiles(sources.tools, findings, presentTools, [](PlannedFile& file) {
            // Runs on worker threads, so it may touch only the file it is given; it captures
            // nothing and returns its findings instead of adding them to the shared list.
            std::vector<Finding> found = VerifyToolFile(file);
            // Swapping with an empty vector gives the memory back at once, where clear() would
            // keep the capacity for as long as the file lives.
            std::vector<PlannedFile::Pick>().swap(file.picks);
            return found;
        });
    // Gathered after planning, on this thread and in the order of the files, so the report does
    // not depend on which worker finished first.
    for (PlannedFile& file : files)
        findings.insert(findings.end(), std::make_move_iterator(file.checked.begin()),
                        std::make_move_iterator(file.checked.end()));
    const FolderChanges changes = CheckAgainstFolder(request, present, files, findings);

    // Must happen while the source tools are alive, since the planned files hold only pointers to
    // them.
    result.tools = ImportedTools(files);
    result.sourceTools = sources.tools.size();
    result.implausible = sources.implausible;
    result.toolFiles = files.size();
    // Counted after the last step that adds findings and before the list is moved into the result.
    // `findings` is a reference to the moved list, so nothing may read it after that.
    result.errors = CountOf(findings, Severity::Error);
    result.warnings = CountOf(findings, Severity::Warning);
    result.unreadable = sources.unreadable;
    result.findings = std::move(findings);
    result.machineNote = changes.machineNote;
    if (!changes.machineFile.empty())
        result.machineFile = request.folder + "/" + std::string(machine_file::kFileName);
    // Writable looks at the errors and the unreadable flag set just above. In a dry run the
    // machine file is already named in the result, which is why PrintImport can say "would write".
    if (request.dryRun || !result.Writable()) return result;
    // The source tools are of no more use once the files are planned, checked and listed:
    // they are let go on a thread of their own while the files are written and flushed.
    const std::jthread lettingGo = StartWorker(
        [tools = std::move(sources.tools)]() mutable { std::vector<SourceTool>().swap(tools); });
    // From here on the pointers in each file's `tools` may lead to released memory, so WriteFiles
    // must keep to names and texts. With no files and no limits to write it is skipped, and a
    // missing folder is not made. The worker is a jthread, joined when Import returns.
    if (!files.empty() || !changes.machineFile.empty())
        result.writeError = WriteFiles(request, files, changes);
    // Also true when there was nothing to write, since it says only that no write failed.
    result.written = result.writeError.empty();
    return result;
}

std::string ImportSummary(const ImportResult& result, const ImportRequest& request) {
    // Judges the plan alone, not whether the write went well; PrintImport leaves before the
    // summary when it failed. With one error and no dry run the line reads "cannot import 12 tools
    // into 4 tool files in F (1 error, 0 warnings): nothing written".
    const bool writable = result.Writable();
    const char* verb = !writable        ? "cannot import "
                       : request.dryRun ? "would import "
                                        : "imported ";
    return verb + Counted(result.sourceTools, "tool", "tools") + " into " +
           Counted(result.toolFiles, "tool file", "tool files") + " in " + request.folder + " (" +
           Counted(result.errors, "error", "errors") + ", " +
           Counted(result.warnings, "warning", "warnings") + ")" +
           (!request.dryRun && !writable ? ": nothing written" : "");
}

void PrintImport(const ImportResult& result, const ImportRequest& request, bool quiet,
                 std::ostream& out) {
    for (const Finding& f : result.findings)
        if (!quiet || f.severity == Severity::Error) out << FormatFinding(f) << '\n';
    if (!quiet)
        for (const ImportedTool& tool : result.tools)
            out << EscapeForTerminal(ImportedToolLine(tool, true)) << '\n';
    // A failed write gets no summary here, which would claim "imported"; RunImport says the reason
    // on `err`.
    if (!result.writeError.empty()) return;
    const bool write = !request.dryRun && result.Writable();
    // Where nothing can be written, the machine file is no matter.
    if (result.Writable() && !result.machineNote.empty())
        out << EscapeForTerminal(result.machineNote) << '\n';
    else if (result.Writable() && !result.machineFile.empty()) {
        // What the file holds, as it is written: "MAX_RPM=24000, SPINDLE_POWER=2.2".
        std::string lines;
        // A limit that was not given yields an empty line and is skipped, so the separator is
        // added only between limits that are shown.
        for (const MachineSetting setting : {MachineSetting::MaxRpm, MachineSetting::MinRpm,
                                             MachineSetting::MaxFeed, MachineSetting::SpindlePower})
            if (const std::string line = SettingLine(setting, request.machineLimits); !line.empty())
                lines += (lines.empty() ? "" : ", ") + line;
        out << (write ? "wrote " : "would write ") << EscapeForTerminal(result.machineFile)
            << " with the machine's limits: " << lines << '\n';
    }
    // Outside the `quiet` test on purpose: the option's help promises the summary even then.
    out << EscapeForTerminal(ImportSummary(result, request)) << '\n';
}

int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ImportRequest request;
    bool quiet = false;
    if (const std::optional<int> ended = ReadRequest(args, request, quiet, out, err)) return *ended;
    const ImportResult result = Import(request);
    PrintImport(result, request, quiet, out);
    // Findings, including errors, go to `out` as part of the report. Only a failed write, or a
    // command line that was refused, is said on `err`.
    if (!result.writeError.empty())
        err << "feedwright-import: " << EscapeForTerminal(result.writeError) << '\n';
    return result.Status();
}
