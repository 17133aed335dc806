/*
 * Turns the arguments of the chart program into a ChartOptions value and builds its help text. One
 * option table feeds both the parser and the help. Reading the line and interpreting it are
 * separate steps, and a problem in either comes back as a Fail action with its message instead of
 * an exception. Only names are judged here; no folder or output file is opened.
 */
#include "sheet/ChartOptions.h"

#include "cli/Options.h"
#include "files/AsciiCase.h"

namespace {

// Each entry holds the short letter (0 for none), the long name, the placeholder of its value
// (null for a plain switch) and the help text. The long names are the keys looked up further down,
// so renaming one here means changing its lookup too.
constexpr Option kOptions[] = {
    {'o', "output", "FILE", "the chart to write (.pdf or .csv)"},
    {0, "tool", "NAME", "only this tool (repeatable)"},
    {0, "inch", nullptr, "SFM, inches per tooth, IPM and inch sizes"},
    {0, "paper", "SIZE", "a4 (default), a3 or letter"},
    {0, "portrait", nullptr, "portrait pages instead of landscape"},
    {0, "compact", nullptr,
     "the wall sheet for one machine: the tools one under another,\nas many on a page as fit, not "
     "a page each"},
    {0, "no-cut", nullptr,
     "leave out the cut types (chip thinning, power): the PDF's pages\nof them, the "
     "table's rows per cut type"},
    {'h', "help", nullptr, "show this help and exit"},
    {'v', "version", nullptr, "show the version and exit"},
};

bool EndsWithIgnoringCase(const std::string& text, std::string_view end) {
    // The length test comes first because the subtraction is unsigned and would wrap for a text
    // shorter than the ending.
    return text.size() >= end.size() &&
           EqualIgnoringCase(std::string_view(text).substr(text.size() - end.size()), end);
}

ChartOptions Fail(std::string error) {
    ChartOptions options;
    // The action starts out as Write, so it must be set along with the message.
    options.action = ChartOptions::Action::Fail;
    options.error = std::move(error);
    return options;
}

} // namespace

ParsedOptions ReadChartLine(const std::vector<std::string>& args) {
    return ReadCommandLine(args, kOptions);
}

ChartOptions ParseChartOptions(const std::vector<std::string>& args) {
    const ParsedOptions line = ReadChartLine(args);
    // An unreadable line fails even if it also asks for help, and help wins over version when both
    // are given. Both are answered before ChartOptionsFrom, which would otherwise refuse a bare
    // --help for having no output file.
    if (!line.error.empty()) return Fail(line.error);
    ChartOptions options;
    if (line.Has("help")) {
        options.action = ChartOptions::Action::Help;
        return options;
    }
    if (line.Has("version")) {
        options.action = ChartOptions::Action::Version;
        return options;
    }
    return ChartOptionsFrom(line);
}

// Expects a line whose error, help and version were already dealt with, since it looks at none of
// them. The checks run in the order paper, folder, output, and the first one that fails supplies
// the message.
ChartOptions ChartOptionsFrom(const ParsedOptions& line) {
    ChartOptions options;
    if (const std::string* output = line.Last("output")) options.output = *output;
    options.tools = line.All("tool");
    if (const std::string* paper = line.Last("paper")) {
        options.letter = EqualIgnoringCase(*paper, "letter");
        options.a3 = EqualIgnoringCase(*paper, "a3");
        // A4 sets neither flag, the same as giving no paper at all.
        if (!options.letter && !options.a3 && !EqualIgnoringCase(*paper, "a4"))
            return Fail("paper '" + *paper + "': a4, a3 or letter");
    }
    options.compact = line.Has("compact");
    options.noCut = line.Has("no-cut");
    options.portrait = line.Has("portrait");
    options.inch = line.Has("inch");
    const std::vector<std::string>& folders = line.operands;
    if (folders.size() > 1) return Fail("one folder at most");
    if (!folders.empty()) options.folder = folders[0];
    if (options.output.empty()) return Fail("no output file: give -o chart.pdf or -o chart.csv");
    // The ending alone picks the format, in any letter case: Chart.PDF is a PDF. A tool file name
    // gets its own message before the general one.
    if (EndsWithIgnoringCase(options.output, ".pdf"))
        options.format = ChartOptions::Format::Pdf;
    else if (EndsWithIgnoringCase(options.output, ".csv"))
        options.format = ChartOptions::Format::Csv;
    else if (EndsWithIgnoringCase(options.output, ".ini"))
        return Fail("'" + options.output +
                    "' is a tool file name; the chart is never written over a tool file");
    else
        return Fail("'" + options.output + "': the output file ends in .pdf or .csv");
    return options;
}

std::string ChartUsage() {
    // The option list is inserted between two raw strings, whose line breaks are printed as they
    // stand here.
    return R"(Usage: feedwright-sheet [OPTIONS] [FOLDER] -o FILE
Writes the cutting-data chart of the Feedwright tool library in FOLDER (default: the
working directory) to FILE, for the wall beside the machine: an index of the tools
(from six tools on), then one page per tool, one row per work material, one column per
size, each cell the spindle speed, table feed and feed per tooth the window shows for
that pick. A cell whose spindle speed lies beyond
the machine's limits (CNC_Para.ini) is shaded and shows what the machine will run.

FILE ending in .pdf gives a PDF (A4 landscape unless told otherwise); .csv gives one
row per pick for spreadsheets. The file is written whole; nothing else is written.

)" + OptionsHelp(kOptions) +
           R"(
Exit status: 0 written, 1 written but a tool has errors (its cells say "error"; a line
per material and reason is printed), 2 input unreadable, wrong options or the file
could not be written.
)";
}
