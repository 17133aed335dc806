/*
 * Turns a program's one table of options into the two forms getopt takes, runs getopt over copies
 * of the arguments and gives back the options, the operands or a single error text. What was given
 * points into the caller's table, so that table must outlive the ParsedOptions. A program reads
 * its line first, lets StandardAnswer deal with errors, --help and --version, and ends through
 * FinishOutput, which turns a failed write into status 2. getopt keeps its state in globals, so
 * two readings must not run at the same time.
 */
#include "cli/Options.h"

#include "cli/SafeText.h"

#include <getopt.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <stdexcept>

namespace {

// getopt_long returns the short name for a short option and this plus the option's
// index for a long one, so that both lead back to the declaration.
constexpr int kLongBase = 256;

// Why the option typed as `typed` was not taken: ambiguous where it starts two long names.
std::string UnknownOption(const std::string& typed, std::span<const Option> options) {
    // Strips the dashes and any value: "--out=x" leaves "out". For text that is all dashes the
    // search finds nothing, and min keeps the removal within the text.
    std::string_view name(typed);
    name.remove_prefix(std::min(name.find_first_not_of('-'), name.size()));
    name = name.substr(0, name.find('='));
    // "-h=1" where one dash starts long names too: the short flag, given a value.
    const bool oneDash = typed.size() > 1 && typed[0] == '-' && typed[1] != '-';
    if (oneDash && name.size() == 1 && typed.find('=') != std::string::npos)
        for (const Option& o : options)
            if (o.shortName == name[0] && !o.argument)
                return "option '-" + std::string(name) + "' takes no value";
    // An empty name would start every long name, so it matches none. With "output" and "only" in
    // the table, "--o" counts two and is ambiguous.
    const auto starts = std::count_if(options.begin(), options.end(), [&](const Option& o) {
        return !name.empty() && std::string_view(o.longName).starts_with(name);
    });
    // "--force=1": an option that takes no value, given one.
    const auto flag = std::find_if(options.begin(), options.end(), [&](const Option& o) {
        return !name.empty() && !o.argument && std::string_view(o.longName).starts_with(name);
    });
    // With one match, the flag found is that same option. With several, ambiguity is reported even
    // if a value was given.
    if (starts == 1 && flag != options.end() && typed.find('=') != std::string::npos)
        return "option '" + typed.substr(0, typed.find('=')) + "' takes no value";
    return starts > 1 ? "option '" + typed + "' is ambiguous" : "unknown option '" + typed + "'";
}

// Throws when `longName` is not an option of `table`.
void RequireOption(std::span<const Option> table, std::string_view longName) {
    if (std::none_of(table.begin(), table.end(),
                     [&](const Option& o) { return o.longName == longName; }))
        throw std::logic_error("no option --" + std::string(longName) + " in the program's table");
}

} // namespace

bool ParsedOptions::Has(std::string_view longName) const {
    return Last(longName) != nullptr;
}

// Searches from the end, so "-o a -o b" gives "b". A flag gives a pointer to an empty string, not
// null, which is what Has relies on. The pointer leads into `given` and lasts only as long as that
// does.
const std::string* ParsedOptions::Last(std::string_view longName) const {
    RequireOption(table, longName);
    for (auto it = given.rbegin(); it != given.rend(); ++it)
        if (it->option->longName == longName) return &it->value;
    return nullptr;
}

std::vector<std::string> ParsedOptions::All(std::string_view longName) const {
    RequireOption(table, longName);
    std::vector<std::string> values;
    for (const Given& g : given)
        if (g.option->longName == longName) values.push_back(g.value);
    return values;
}

ParsedOptions ReadCommandLine(const std::vector<std::string>& args, std::span<const Option> options,
                              SingleDash singleDash) {
    // ":" first: a missing value is told apart from an unknown option, and getopt itself
    // prints nothing.
    std::string shortNames = ":";
    std::vector<option> longOptions;
    for (size_t i = 0; i < options.size(); ++i) {
        // A short name of 0 must stay out of the string, or it would end it early for getopt.
        if (options[i].shortName) {
            shortNames += options[i].shortName;
            if (options[i].argument) shortNames += ':';
        }
        // With a null flag pointer getopt returns the last field: the third option comes back as
        // 256 + 2 = 258.
        longOptions.push_back({options[i].longName,
                               options[i].argument ? required_argument : no_argument, nullptr,
                               kLongBase + static_cast<int>(i)});
    }
    // getopt finds the end of the array by this entry of zeros.
    longOptions.push_back({nullptr, 0, nullptr, 0});

    // getopt reorders its argv: it gets copies, the program's name first.
    std::vector<std::string> copies = {"feedwright"};
    copies.insert(copies.end(), args.begin(), args.end());
    // These point into the strings of `copies`, which must not grow or change from here on.
    std::vector<char*> argv;
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(copies.size());

    ParsedOptions line;
    line.table = options;
    // Drops whatever was read so far, so that an error stands alone, but keeps the table: Has and
    // Last would throw for every name without it.
    const auto fail = [&line, options](std::string why) {
        line = ParsedOptions{};
        line.table = options;
        line.error = std::move(why);
        return line;
    };
    optind = 0; // glibc: start afresh, whatever an earlier reading left
    opterr = 0;
    for (;;) {
        int index = -1;
        const int got =
            singleDash == SingleDash::LongOptions
                ? getopt_long_only(argc, argv.data(), shortNames.c_str(), longOptions.data(),
                                   &index)
                : getopt_long(argc, argv.data(), shortNames.c_str(), longOptions.data(), &index);
        if (got == -1) break;
        // getopt has stepped past a long option by now, so the element before optind is its text.
        // Only error messages use it.
        const std::string typed =
            optind > 0 && optind <= argc ? argv[static_cast<size_t>(optind) - 1] : "";
        // For an unknown short option optopt holds its letter. It is 0 for an unknown or ambiguous
        // long name, and 256 or more for a long flag given a value; those two need the text as
        // typed.
        if (got == '?')
            return fail(optopt > 0 && optopt < kLongBase
                            ? "unknown option '-" + std::string(1, static_cast<char>(optopt)) + "'"
                            : UnknownOption(typed, options));
        // The option's declaration, from its short name or its index.
        const int which = got == ':' ? optopt : got;
        // 258 leads straight back to options[2]; a smaller value is a letter to look up.
        const auto found = which >= kLongBase
                               ? options.begin() + (which - kLongBase)
                               : std::find_if(options.begin(), options.end(), [&](const Option& o) {
                                     return o.shortName == which;
                                 });
        if (found == options.end()) return fail(UnknownOption(typed, options));
        if (got == ':') {
            // As typed: "-o" in a cluster ("-qo") or "--out" for "--output".
            const std::string shown =
                which < kLongBase ? std::string("-") + found->shortName : typed;
            return fail("option '" + shown + "' needs " + found->argument);
        }
        // optarg points into the local copies, so the value is copied into a string here.
        line.given.push_back({&*found, found->argument && optarg ? optarg : ""});
    }
    // Reordering has left the operands from optind on, together with what followed "--".
    for (int i = optind; i < argc; ++i)
        line.operands.push_back(argv[static_cast<size_t>(i)]);
    return line;
}

// Builds the left column first to learn its widest entry, then pads each row to that width plus
// two spaces.
std::string OptionsHelp(std::span<const Option> options) {
    std::vector<std::pair<std::string, const char*>> rows;
    size_t width = 0;
    for (const Option& o : options) {
        if (!o.help) continue;
        // Both starts are eight characters long, so the long names line up with or without a short
        // one.
        std::string left = o.shortName ? std::string("  -") + o.shortName + ", --" : "      --";
        left += o.longName;
        if (o.argument) left += std::string(" ") + o.argument;
        width = std::max(width, left.size());
        rows.emplace_back(std::move(left), o.help);
    }
    std::string text = "Options:\n";
    for (const auto& [left, help] : rows) {
        std::string_view rest(help);
        text += left + std::string(width - left.size() + 2, ' ');
        for (bool first = true; !rest.empty(); first = false) {
            const size_t end = rest.find('\n');
            // Further lines of a help text begin under its first, not at the margin.
            if (!first) text += std::string(width + 2, ' ');
            text += std::string(rest.substr(0, end)) + "\n";
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
    }
    return text;
}

// The reason can quote arguments as typed, hence the escaping.
int UsageError(const char* program, const std::string& why, std::ostream& err) {
    err << program << ": " << EscapeForTerminal(why) << "\nTry '" << program
        << " --help' for more information.\n";
    return 2;
}

std::optional<int> StandardAnswer(const char* program, const char* version,
                                  const ParsedOptions& line, const std::string& help,
                                  std::ostream& out, std::ostream& err) {
    // A line with an error has nothing given, so --help beside a wrong option gets the error, not
    // the help.
    if (!line.error.empty()) return UsageError(program, line.error, err);
    if (line.Has("help")) {
        out << help;
        return 0;
    }
    if (line.Has("version")) {
        out << program << " " << version << "\n";
        return 0;
    }
    return std::nullopt;
}

void ReportBrokenPipes() {
    std::signal(SIGPIPE, SIG_IGN);
}

// Flushes the C++ stream before the C one it may write through. ferror also catches a write that
// failed earlier, which a last flush with nothing left to write would not show.
int FinishOutput(const char* program, int status) {
    std::cout.flush();
    if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "%s: write error\n", program);
        return 2;
    }
    return status;
}
