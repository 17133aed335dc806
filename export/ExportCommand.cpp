/*
 * Writes a folder's tools out as a LinuxCNC tool table, a Fusion 360 library or both. RunExport
 * reads the tools in one pass, tallying table rows and T numbers while it hands each tool to the
 * library, and then checks presets, T numbers and diameters before it puts a file in place. The
 * table is written first and the library committed second, so a late failure can leave a new table
 * without its library. Findings, counts and the error gather in ExportResult, from which
 * PrintExportReport makes the report and Status the exit code.
 */
#include "export/ExportCommand.h"

#include "calc/Units.h"
#include "cli/SafeText.h"
#include "export/ExportNames.h"
#include "export/FusionLibraryOut.h"
#include "files/AsciiCase.h"
#include "files/TIniFile.h"
#include "files/WholeFile.h"
#include "findings/RefusedPicks.h"
#include "findings/Wording.h"
#include "tools/ToolChart.h"
#include "tools/ToolFile.h"

#include <algorithm>
#include <map>
#include <optional>

namespace {

// Serves both the reading of the line and the help text. Parsed options point into it, which its
// static lifetime allows. The names looked up in ExportOptionsFrom must be spelt as they are here,
// since Last and Has throw for a name the table lacks.
constexpr Option kOptions[] = {
    {0, "linuxcnc", "FILE", "the LinuxCNC tool table to write, merged into the one there"},
    {0, "fusion", "FILE", "the Fusion 360 tool library to write: .json, or .tools (zipped)"},
    {0, "units", "UNITS", "the table's diameters in mm (default) or inch"},
    {'n', "dry-run", nullptr, "show what the table would get; write nothing"},
    {0, "force", nullptr, "write diameters that change by more than a tenth"},
    {'h', "help", nullptr, "show this help and exit"},
    {'v', "version", nullptr, "show the version and exit"},
};

// Starts from fresh options, so nothing half read travels with the error.
ExportOptions Fail(std::string error) {
    ExportOptions options;
    options.action = ExportOptions::Action::Fail;
    options.error = std::move(error);
    return options;
}

// Upper case counts too, as in "EM.INI". The length test comes first because the subtraction would
// wrap around for a shorter path.
bool EndsWithIni(const std::string& path) {
    return path.size() >= 4 &&
           EqualIgnoringCase(std::string_view(path).substr(path.size() - 4), ".ini");
}

// "out/tool.tbl" gives "out", "/tool.tbl" gives "/" and a bare "tool.tbl" gives ".".
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What the first pass over the library gives: the table's tools and every T number's
// sizes, for the table and its check.
struct LibraryTally {
    // In the order the tools were visited; PlanTable sorts its own copy.
    std::vector<TableTool> table;
    // Holds every size under its number, so a list longer than one is a number given twice.
    std::map<int32_t, std::vector<std::string>> numbers;    // T -> "em.ini size 6", ...
    std::map<int32_t, std::pair<std::string, int>> firstAt; // T -> file, line of its size
};

// The tool's sizes, diameters, lines, T numbers and pockets are parallel lists, all indexed by
// `s`. Runs once for each charted tool, before that tool goes to the Fusion library.
void TallyTool(const ChartTool& tool, const ExportOptions& options, LibraryTally& tally,
               ExportResult& result) {
    ++result.tools;
    size_t withoutNumber = 0;
    for (size_t s = 0; s < tool.sizes.size(); ++s) {
        // Tested before the T number, so a size without a diameter neither counts as exported nor
        // clashes with another size's number.
        if (tool.diameters[s] <= 0) {
            result.findings.push_back(
                {tool.fileName, tool.sizeLines[s], Severity::Warning,
                 "[Feed Table] " + tool.sizes[s] + " is no diameter: the size is not exported"});
            continue;
        }
        // Counted whether or not the size has a T number, because the report gives this as the
        // number of tools in the Fusion library.
        ++result.sizes;
        const int32_t number = tool.toolNumbers[s];
        // Zero or less stands for no T number. Such a size stays out of the table and of the
        // search for numbers given twice.
        if (number <= 0) {
            ++withoutNumber;
            continue;
        }
        const std::string from = tool.fileName + " size " + tool.sizes[s];
        tally.numbers[number].push_back(from);
        // emplace leaves an entry that is there alone, so the first size to use a number keeps its
        // place.
        tally.firstAt.emplace(number, std::pair{tool.fileName, tool.sizeLines[s]});
        // Diameters are held in millimetres: with --units inch, 12.7 becomes 0.5.
        const long double d =
            options.inch ? tool.diameters[s] / kMillimetresPerInch : tool.diameters[s];
        tally.table.push_back(
            {number, tool.pockets[s], d,
             TableComment(NameWithoutSize(tool.name),
                          options.inch ? InchSize(tool.diameters[s])
                                       : ToolFileNumber(tool.diameters[s]) + " mm"),
             from});
    }
    // One note per tool with the number of its sizes, and only when a table was asked for.
    if (!options.linuxcnc.empty() && withoutNumber > 0)
        result.findings.push_back({tool.fileName, 0, Severity::Note,
                                   Counted(withoutNumber, "size has", "sizes have") +
                                       " no T number ([Tool Numbers]): not in the tool table"});
    // Picks go to the Fusion library alone: the table holds sizes.
    if (!options.fusion.empty())
        for (Finding& refused : RefusedPicks(tool)) {
            refused.message += ": left out of the Fusion library";
            result.findings.push_back(std::move(refused));
        }
    // Added before the caller asks tooMany, so a tool that takes the total past the limit is not
    // added to the library any more.
    result.presets += FusionPresetCount(tool);
}

// The T numbers the library gives more than one size: each named, at its first size.
bool NumbersOnce(const LibraryTally& tally, ExportResult& result) {
    // Goes on after the first clash, so that one run names every repeated number, in rising order
    // as the map holds them.
    bool once = true;
    for (const auto& [number, sizes] : tally.numbers) {
        if (sizes.size() < 2) continue;
        once = false;
        std::string list;
        // Names four sizes at most: with six, four are listed and followed by ", ...", while the
        // message still says 6.
        for (size_t i = 0; i < sizes.size() && i < 4; ++i)
            list += (i ? ", " : "") + sizes[i];
        if (sizes.size() > 4) list += ", ...";
        // Cannot miss: TallyTool fills both maps for the same number.
        const auto& [file, line] = tally.firstAt.at(number);
        result.findings.push_back({file, line, Severity::Error,
                                   "T" + std::to_string(number) + " is the T number of " +
                                       std::to_string(sizes.size()) + " sizes (" + list +
                                       "): a tool table holds one tool under each number"});
    }
    return once;
}

// The merge of the library's tools into the table at `path` (as it is, or none), with
// what it cannot read said; false (and `error`) where it cannot be written as asked.
bool PlanTable(const ExportOptions& options, std::vector<TableTool> tools, std::string& before,
               TablePlan& plan, ExportResult& result) {
    const std::string& path = options.linuxcnc;
    const char* why = nullptr;
    // A missing table is no failure, since the export may be making a new one. Each other outcome
    // sets a reason and stops before the merge.
    switch (ReadProfileFile(path, before)) {
    case FileRead::Read:
    case FileRead::Missing:
        break;
    case FileRead::NotRegular:
        why = "it is no regular file";
        break;
    case FileRead::Unreadable:
        why = "it cannot be read";
        break;
    case FileRead::TooLarge:
        why = "it is larger than 4 MiB, more than any tool table";
        break;
    }
    if (why) {
        result.error =
            "cannot merge into the tool table '" + path + "': " + why + "; nothing was written";
        return false;
    }
    // NumbersOnce has already ruled out equal numbers, so this order is the same on every run,
    // whatever order the files came in.
    std::sort(tools.begin(), tools.end(),
              [](const TableTool& a, const TableTool& b) { return a.number < b.number; });
    plan = MergeToolTable(before, tools);
    const std::string name = BaseNameOf(path);
    // Only lines the merge leaves alone for a fault of their own become findings. ChangeLine gives
    // no text for these two kinds, so they are not reported twice.
    for (const TableChange& change : plan.changes) {
        if (change.kind == TableChange::Kind::Unreadable)
            result.findings.push_back({name, change.line, Severity::Warning,
                                       "is no tool line LinuxCNC reads: kept as it stands"});
        else if (change.kind == TableChange::Kind::Repeated)
            result.findings.push_back(
                {name, change.line, Severity::Warning,
                 "T" + std::to_string(change.number) + " is given again: kept as it stands"});
    }
    if (const size_t more = plan.MoreOf(TableChange::Kind::Unreadable); more > 0)
        result.findings.push_back({name, 0, Severity::Warning,
                                   "... and " + std::to_string(more) +
                                       " more lines that are no tool lines, kept as they stand"});
    if (const size_t more = plan.MoreOf(TableChange::Kind::Repeated); more > 0)
        result.findings.push_back({name, 0, Severity::Warning,
                                   "... and " + std::to_string(more) +
                                       " more T numbers given again, kept as they stand"});
    // The report gets the changes and counts but not the text, which stays in `plan` for
    // WriteTable. This is set before the test for large changes, so a refused merge can still show
    // the diameters its error refers to.
    result.table = plan;
    result.table.text.clear();
    // Applies to a dry run as well, which then ends with the same error the real run would give.
    if (plan.Large() > 0 && !options.force) {
        result.error = Counted(plan.Large(), "diameter changes", "diameters change") +
                       " by more than a tenth (see above): nothing was written; --force "
                       "writes them";
        return false;
    }
    return true;
}

// The table written whole, the table as it was kept beside it first, and neither where
// the table changed on disk since it was read.
bool WriteTable(const std::string& path, const std::string& before, const TablePlan& plan,
                ExportResult& result) {
    std::string error;
    if (!before.empty()) {
        std::string now;
        // Compares the whole content with what the merge started from, since writing the plan over
        // a newer table would lose the edits made in between. A table that has vanished or become
        // unreadable stops here too.
        if (ReadProfileFile(path, now) != FileRead::Read || now != before) {
            result.error = "'" + path + "' changed while it was merged: nothing was written";
            return false;
        }
        // Committed before the new table is opened: if the old one cannot be kept, the table
        // itself has not been touched.
        WholeFile backup(path + ".bak");
        if (!backup.Open(error) || !WriteAll(backup.Descriptor(), before, error) ||
            !backup.Commit(error)) {
            result.error = "cannot keep the table as it was: " + error + "; nothing was written";
            return false;
        }
        result.backup = path + ".bak";
    }
    // The steps run in order and stop at the first failure, so Commit is reached only with the
    // full text written, and `error` holds the reason of the step that failed.
    WholeFile table(path);
    if (!table.Open(error) || !WriteAll(table.Descriptor(), plan.text, error) ||
        !table.Commit(error)) {
        result.error = "cannot write '" + path + "': " + error;
        return false;
    }
    result.tableWritten = true;
    return true;
}

} // namespace

ParsedOptions ReadExportLine(const std::vector<std::string>& args) {
    return ReadCommandLine(args, kOptions);
}

// Checks what the option table cannot express: which options need or exclude each other. It does
// not look at line.error. A line that could not be read has nothing given and would come out as
// "nothing to write", so StandardAnswer has to deal with it first.
ExportOptions ExportOptionsFrom(const ParsedOptions& line) {
    ExportOptions options;
    if (line.operands.size() > 1) return Fail("one folder at most");
    if (!line.operands.empty()) options.folder = line.operands[0];
    // If the option is repeated the last one counts. An empty file name reads as not given, here
    // and in the tests that follow.
    if (const std::string* file = line.Last("linuxcnc")) options.linuxcnc = *file;
    if (const std::string* file = line.Last("fusion")) options.fusion = *file;
    if (options.linuxcnc.empty() && options.fusion.empty())
        return Fail("nothing to write: give --linuxcnc FILE, --fusion FILE or both");
    // Tool files are this program's input, so a slip such as naming one as the target is refused
    // before anything is opened.
    for (const std::string* file : {&options.linuxcnc, &options.fusion})
        if (EndsWithIni(*file))
            return Fail("'" + *file + "' is a tool file name; an export is never written over one");
    if (!options.linuxcnc.empty() && options.linuxcnc == options.fusion)
        return Fail("--linuxcnc and --fusion name the same file");
    if (const std::string* units = line.Last("units")) {
        // "inch" and "in" are taken in either case. Anything but these or "mm" is refused, so a
        // misspelt unit cannot quietly give a table in millimetres.
        options.inch = EqualIgnoringCase(*units, "inch") || EqualIgnoringCase(*units, "in");
        if (!options.inch && !EqualIgnoringCase(*units, "mm"))
            return Fail("units '" + *units + "': mm or inch");
        // Refused instead of ignored, because the units change nothing in a Fusion library.
        if (options.linuxcnc.empty())
            return Fail("--units is the tool table's: give --linuxcnc FILE");
    }
    options.dryRun = line.Has("dry-run");
    options.force = line.Has("force");
    return options;
}

// A set error outranks the findings. Without one, a single finding of severity Error is enough for
// 1.
int ExportResult::Status() const {
    if (!error.empty()) return 2;
    const bool leftOutSome = std::any_of(findings.begin(), findings.end(), [](const Finding& f) {
        return f.severity == Severity::Error;
    });
    return leftOutSome ? 1 : 0;
}

// Every failure returns early with `error` set and with the findings gathered so far, which the
// report still prints. Nothing is put in place until the checks on the whole library have passed.
ExportResult RunExport(const ExportOptions& options) {
    ExportResult result;
    const std::string folder = options.folder.empty() ? "." : options.folder;
    if (!FolderIsReadable(folder)) {
        result.error = "cannot read the folder '" + folder + "'";
        return result;
    }
    // Skipped in a dry run, which must not change the folders. It comes before either output is
    // opened.
    for (const std::string* file : {&options.linuxcnc, &options.fusion})
        if (!file->empty() && !options.dryRun) RemoveStaleTemporaryFiles(FolderOf(*file));
    // The Fusion library is written as the tools are read, in one pass with their tally,
    // and put in place only once everything asked for can be written.
    std::optional<FusionLibraryFile> fusion;
    // Shared by Open, Add and Commit. Once Add sets it no more tools are added, but the tally runs
    // on, so the report still covers the whole folder.
    std::string fusionError;
    if (!options.fusion.empty() && !options.dryRun) {
        fusion.emplace(options.fusion);
        if (!fusion->Open(fusionError)) {
            result.error = "cannot write '" + options.fusion + "': " + fusionError;
            return result;
        }
    }
    const MachineLimits limits = ReadChartLimits(folder);
    LibraryTally tally;
    // Exactly kMaxFusionPresets is still allowed. A table alone has no such limit, although its
    // presets are counted too.
    const auto tooMany = [&] {
        return !options.fusion.empty() && result.presets > kMaxFusionPresets;
    };
    result.leftOut = VisitChartTools(
        folder, {}, limits,
        [&](const ChartTool& tool) {
            // Has to come before the test in the next step, which needs this tool's presets in the
            // total.
            TallyTool(tool, options, tally, result);
            if (fusion && fusionError.empty() && !tooMany()) fusion->Add(tool, fusionError);
        },
        BeyondCap::Read, tooMany,
        [&](const ChartTool& tool) {
            // Such a tool is not tallied, so it does not count in result.tools. The others are
            // still exported, and the error finding makes the exit status 1.
            result.findings.push_back(
                {tool.fileName, 0, Severity::Error, tool.notCharted + ": it is not exported"});
        },
        // The table needs no cut: a table alone is exported without computing one.
        options.fusion.empty() ? ChartCuts::LeftOut : ChartCuts::Computed);
    // Put in front of the findings already gathered, so that the report opens with it.
    if (result.leftOut > 0)
        result.findings.insert(result.findings.begin(),
                               {folder, 0, Severity::Warning,
                                std::to_string(result.leftOut) + " more tools past the " +
                                    std::to_string(ToolLibrary::kMaxTools) +
                                    " the window lists are not exported"});
    // Asked again after the visit, as the callback only stops adding tools and sets no error
    // itself.
    if (tooMany()) {
        result.error = "the Fusion library would hold more than the " +
                       std::to_string(kMaxFusionPresets) +
                       " presets a library holds (a material and size with each cut type is "
                       "one): nothing was written";
        return result;
    }
    // Findings tell the two cases apart: an empty folder has none, while one whose tools were all
    // refused has an error for each.
    if (result.tools == 0) {
        result.error = result.findings.empty()
                           ? "'" + folder + "' holds no tool: nothing was written"
                           : "no tool of '" + folder +
                                 "' can be exported (see above): nothing "
                                 "was written";
        return result;
    }
    std::string before;
    TablePlan plan;
    if (!options.linuxcnc.empty()) {
        // Comes before the merge, which matches by T number and so needs one size under each.
        if (!NumbersOnce(tally, result)) {
            result.error = "T numbers given twice (see above): nothing was written";
            return result;
        }
        if (tally.table.empty()) {
            result.error = "no size has a T number ([Tool Numbers], docs/tool-files.md): "
                           "nothing was written";
            return result;
        }
        // Runs in a dry run too, so the preview has the same changes and the same refusals as the
        // real run.
        if (!PlanTable(options, tally.table, before, plan, result)) return result;
    }
    // A failure while adding tools is held back until here, so that problems with the table are
    // found first. Neither file has been put in place yet.
    if (!fusionError.empty()) {
        result.error = "cannot write '" + options.fusion + "': " + fusionError;
        return result;
    }
    // The last point before writing. The library was never opened in a dry run, so there is
    // nothing to undo.
    if (options.dryRun) return result;
    // If the table fails, the return skips the library's Commit, so the library is not put in
    // place either.
    if (!options.linuxcnc.empty() && !WriteTable(options.linuxcnc, before, plan, result))
        return result;
    if (fusion) {
        if (!fusion->Commit(fusionError)) {
            result.error = "cannot write '" + options.fusion + "': " + fusionError;
            return result;
        }
        result.fusionWritten = true;
    }
    return result;
}

namespace {

// Gives a line such as "tool.tbl:7: keep T3, not in the library"; a change without a line number
// shows the table's name alone. `table` arrives already escaped, while the texts inside the change
// are escaped here.
std::string ChangeLine(const TableChange& change, const std::string& table) {
    const std::string at = change.line > 0 ? table + ":" + std::to_string(change.line) : table;
    const std::string t = "T" + std::to_string(change.number);
    const std::string from = change.from.empty() ? "" : " (" + EscapeForTerminal(change.from) + ")";
    switch (change.kind) {
    case TableChange::Kind::Add:
        return at + ": add " + EscapeForTerminal(change.after) + from;
    case TableChange::Kind::Change:
        return at + ": change " + t + from + ": " + EscapeForTerminal(change.before) + " -> " +
               EscapeForTerminal(change.after) +
               (change.large ? " (the diameter moves by more than a tenth)" : "");
    case TableChange::Kind::Same:
        return at + ": keep " + t + from + ", the same diameter";
    case TableChange::Kind::Keep:
        return at + ": keep " + t + ", not in the library";
    case TableChange::Kind::Unreadable:
    case TableChange::Kind::Repeated:
        break;
    }
    // Empty for the kinds PlanTable has already turned into findings; the caller prints no line
    // for it.
    return "";
}

} // namespace

// Findings and the error go to `err`, changes and totals to `out`, so the list of changes can be
// piped on by itself.
void PrintExportReport(const ExportResult& result, const ExportOptions& options, std::ostream& out,
                       std::ostream& err) {
    for (const Finding& finding : result.findings)
        err << FormatFinding(finding) << '\n';
    const std::string table = EscapeForTerminal(options.linuxcnc);
    for (const TableChange& change : result.table.changes) {
        const std::string line = ChangeLine(change, table);
        if (!line.empty()) out << line << '\n';
    }
    // Stands for the kept tools that the list of changes does not hold one by one.
    if (const size_t more = result.table.MoreOf(TableChange::Kind::Keep); more > 0)
        out << table << ": keep " << more << " more tools not in the library\n";
    const TablePlan& plan = result.table;
    // "Kept" takes in every line the merge does not touch: 3 the same, 2 not in the library and 1
    // unreadable give "6 lines kept".
    const std::string counts =
        std::to_string(plan.added) + " added, " + std::to_string(plan.changed) + " changed, " +
        std::to_string(plan.same + plan.kept + plan.unreadable + plan.repeated) + " lines kept";
    // A dry run that failed goes past this block. Neither written flag is set then, so only the
    // error follows.
    if (options.dryRun && result.error.empty()) {
        if (!options.linuxcnc.empty())
            out << "would write " << table << ": " << counts << " (a dry run: nothing written)\n";
        if (!options.fusion.empty())
            out << "would write " << EscapeForTerminal(options.fusion) << ": " << result.sizes
                << " tools, " << result.presets << " presets (a dry run: nothing written)\n";
        return;
    }
    if (result.tableWritten)
        out << "wrote " << table << ": " << counts
            << (result.backup.empty()
                    ? ""
                    : "; the table as it was is " + EscapeForTerminal(result.backup))
            << '\n';
    if (result.fusionWritten)
        out << "wrote " << EscapeForTerminal(options.fusion) << ": " << result.sizes << " tools, "
            << result.presets << " presets\n";
    // Said last, after what was written before it failed (a table, then not the library).
    if (!result.error.empty())
        err << "feedwright-export: " << EscapeForTerminal(result.error) << '\n';
}

// The option list in the middle is made from kOptions, so a new option shows up there by itself;
// the text around it has to be kept in step by hand.
std::string ExportUsage() {
    return R"(Usage: feedwright-export [OPTIONS] [FOLDER] --linuxcnc FILE | --fusion FILE
Writes the Feedwright tool library in FOLDER (default: the working directory) out for
the machine and the CAM, the tools the window lists:

--linuxcnc FILE: a LinuxCNC tool table, a line per size with a T number ([Tool Numbers]
in the tool file): T, pocket, diameter and the tool's name and size as a comment. Into
a table that is there the library is merged: a tool there keeps its pocket, offsets,
comment and place, only its diameter is updated; tools the library lacks are added at
the end; every other line stays as it is. The table as it was is kept as FILE.bak. A
diameter that moves by more than a tenth is written only with --force.

--fusion FILE: a Fusion 360 tool library (.json, or .tools as Fusion keeps it): a tool
per size, a preset per material with what the machine runs (the spindle speed and table
feed held at CNC_Para.ini's limits), and one per material and cut type with stepover,
stepdown and the feed to program at that width of cut.

Each file is written whole; nothing else is written.

)" + OptionsHelp(kOptions) +
           R"(
Exit status: 0 written, 1 written but a size or pick was left out (said on standard
error), 2 nothing written: unreadable input, wrong options, T numbers given twice, a
diameter moved too far without --force, or a file that could not be written.
)";
}
