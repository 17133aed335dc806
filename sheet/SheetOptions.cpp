/*
 * Turns the command line into a SheetOptions value in one pass over the arguments, then checks
 * what can only be judged once all of them are read: the number of folders and the ending of the
 * output file, from which the format follows. A fault comes back as a value whose action is Fail
 * and whose error says why, built fresh so that nothing parsed so far goes with it. Help and
 * version return at once, ahead of those closing checks. The usage text is a constant beside the
 * parser, so an option changed in one has to be changed in the other.
 */
#include "sheet/SheetOptions.h"

#include "tools/AsciiCase.h"

namespace {

// The length test must come first: for a text shorter than the ending the subtraction would wrap
// round and substr would throw. "Chart.PDF" against ".pdf" compares its last four characters,
// whatever their case.
bool EndsWithIgnoringCase(const std::string& text, std::string_view end) {
    return text.size() >= end.size() &&
           EqualIgnoringCase(std::string_view(text).substr(text.size() - end.size()), end);
}

SheetOptions Fail(std::string error) {
    SheetOptions options;
    options.action = SheetOptions::Action::Fail;
    options.error = std::move(error);
    return options;
}

} // namespace

SheetOptions ParseSheetOptions(const std::vector<std::string>& args) {
    SheetOptions options;
    bool optionsEnded = false;
    std::vector<std::string> folders;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as the option's value and moves i onto it, so that the loop does
        // not read it again as an option. Whatever stands there is taken, even with a leading
        // dash: "-o --inch" names the output "--inch". With nothing left it returns false and
        // leaves the target as it was.
        const auto value = [&](std::string& target) {
            if (i + 1 == args.size()) return false;
            target = args[++i];
            return true;
        };
        // An empty argument and a lone "-" count as folders, not options. After "--" everything
        // does, so "-- -lib" reaches a folder whose name begins with a dash.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            folders.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-h" || arg == "--help") {
            options.action = SheetOptions::Action::Help;
            return options;
        } else if (arg == "-v" || arg == "--version") {
            options.action = SheetOptions::Action::Version;
            return options;
        } else if (arg == "-o" || arg == "--output") {
            if (!value(options.output)) return Fail("option '" + arg + "' needs a file");
        } else if (arg == "--tool") {
            std::string name;
            if (!value(name)) return Fail("option '--tool' needs a tool name");
            options.tools.push_back(name);
        } else if (arg == "--paper") {
            std::string paper;
            if (!value(paper)) return Fail("option '--paper' needs a4, a3 or letter");
            // Both flags are set anew each time, so the last --paper wins; a4 is the case where
            // both stay false.
            options.letter = EqualIgnoringCase(paper, "letter");
            options.a3 = EqualIgnoringCase(paper, "a3");
            if (!options.letter && !options.a3 && !EqualIgnoringCase(paper, "a4"))
                return Fail("paper '" + paper + "': a4, a3 or letter");
        } else if (arg == "--compact") {
            options.compact = true;
        } else if (arg == "--portrait") {
            options.portrait = true;
        } else if (arg == "--inch") {
            options.inch = true;
        } else {
            return Fail("unknown option '" + arg + "'");
        }
    }
    if (folders.size() > 1) return Fail("one folder at most");
    if (!folders.empty()) options.folder = folders[0];
    if (options.output.empty()) return Fail("no output file: give -o chart.pdf or -o chart.csv");
    if (EndsWithIgnoringCase(options.output, ".pdf"))
        options.format = SheetOptions::Format::Pdf;
    else if (EndsWithIgnoringCase(options.output, ".csv"))
        options.format = SheetOptions::Format::Csv;
    else if (EndsWithIgnoringCase(options.output, ".ini"))
        return Fail("'" + options.output + "' is a tool file name; the chart is never written over a tool file");
    else
        return Fail("'" + options.output + "': the output file ends in .pdf or .csv");
    return options;
}

const char* SheetUsage() {
    return R"(Usage: feedwright-sheet [OPTIONS] [FOLDER] -o FILE
Writes the cutting-data chart of the Feedwright tool library in FOLDER (default: the
working directory) to FILE, for the wall beside the machine: one page per tool, one row
per work material, one column per size, each cell the spindle speed, table feed and
feed per tooth the window shows for that pick. A cell whose spindle speed lies beyond
the machine's limits (CNC_Para.ini) is shaded and shows what the machine will run.

FILE ending in .pdf gives a PDF (A4 landscape unless told otherwise); .csv gives one
row per pick for spreadsheets. The file is written whole; nothing else is written.

Options:
  -o, --output FILE   the chart to write (.pdf or .csv)
      --tool NAME     only this tool (repeatable)
      --inch          SFM, inches per tooth, IPM and inch sizes
      --paper SIZE    a4 (default), a3 or letter
      --portrait      portrait pages instead of landscape
      --compact       the wall sheet for one machine: the tools one under another,
                      as many on a page as fit, not a page each
  -h, --help          show this help and exit
  -v, --version       show the version and exit

Exit status: 0 written, 1 written but a tool has errors (its cells say "error"; the
checker's message is printed), 2 input unreadable, wrong options or the file could not
be written.
)";
}
