// Command lines the GNU way, on glibc's getopt_long: options and operands in any order,
// "--" ends the options, "--output=x" and "--output x", "-o x" and "-ox", "-qv" for
// "-q -v", and any unambiguous start of a long option ("--out x"). Each program declares
// its options once, with their help beside them; --help lists them from the same table.
//
//   constexpr Option kOptions[] = {
//       {'o', "output", "FOLDER", "where the tool files go (made when missing)"},
//       {0, "force", nullptr, "write over tool files of the same name"},
//   };
//   const ParsedOptions line = ReadCommandLine({"lib.json", "--force", "-o", "out"}, kOptions);
//   line.Has("force") == true;  *line.Last("output") == "out";  line.operands == {"lib.json"}
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct Option {
    char shortName;       // 'o'; 0 for a long name only
    const char* longName; // "output"
    const char* argument; // what the option takes ("FOLDER"), or nullptr for a flag
    const char* help;     // the --help text, lines joined by "\n"; nullptr: not listed
};

struct ParsedOptions {
    struct Given {
        const Option* option;
        std::string value; // "" for a flag
    };
    std::vector<Given> given;          // in the order given
    std::vector<std::string> operands; // what is no option, in order
    std::string error;                 // why the line cannot be read (then nothing else is set)
    std::span<const Option> table;     // the options it was read against

    // Looked up by long name; a name the table does not hold is a mistake in the program,
    // not in the line, and throws std::logic_error (so a misspelt name fails every test
    // that reads a line, rather than reading as "not given").
    bool Has(std::string_view longName) const;
    // The value of the last one given, or null.
    const std::string* Last(std::string_view longName) const;
    // Every value given, in order (an option that may be repeated).
    std::vector<std::string> All(std::string_view longName) const;
};

// Whether "-style" is the long option "style" (as Qt programs read their options) or
// the short options -s -t -y -l -e. A single letter after one dash stays a short option.
enum class SingleDash { ShortOptions, LongOptions };

// Reads `args`, the arguments after the program name. An unknown or ambiguous option,
// or one without the value it takes, is an error naming it as typed:
//   "unknown option '--bogus'", "option '--p' is ambiguous", "option '-o' needs FOLDER".
ParsedOptions ReadCommandLine(const std::vector<std::string>& args, std::span<const Option> options,
                              SingleDash singleDash = SingleDash::ShortOptions);

// The "Options:" lines of --help, aligned: "  -o, --output FOLDER  where the tool ...".
std::string OptionsHelp(std::span<const Option> options);

// A wrong command line said the way every program says it, on `err`:
//   "feedwright-check: unknown option '--bogus'\nTry 'feedwright-check --help' for more
//   information.\n"
// Returns the exit status for it, 2.
int UsageError(const char* program, const std::string& why, std::ostream& err);

// The answers every program gives the same way: to a line that cannot be read
// (UsageError), to --help (`help`, status 0) and to --version ("PROGRAM VERSION",
// status 0). Nothing when the line asks for none of them and the program goes on.
std::optional<int> StandardAnswer(const char* program, const char* version,
                                  const ParsedOptions& line, const std::string& help,
                                  std::ostream& out, std::ostream& err);

// How every program begins: a reader that goes away ("| head -1") makes the writes fail,
// which FinishOutput reports, rather than end the program without a word (SIGPIPE).
void ReportBrokenPipes();

// How every program ends: standard output flushed, and a report that did not reach its
// reader (a full disk, a closed pipe) is an error, "PROGRAM: write error" and status 2,
// never a success. Returns the status to exit with.
int FinishOutput(const char* program, int status);
