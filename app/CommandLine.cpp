// Reading the window program's command line.
#include "app/CommandLine.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Qt's own options, as QGuiApplication and QApplication read them, with or without a
// second leading dash; those that take the next argument as their value.
constexpr std::string_view kQtOptionsWithValue[] = {
    "style",         "stylesheet", "platform",        "platformpluginpath",
    "platformtheme", "plugin",     "qwindowgeometry", "qwindowicon",
    "qwindowtitle",  "session",    "display",         "geometry"};
// These match only as whole names and take no value, so the argument after one is read on its own.
constexpr std::string_view kQtFlags[] = {"widgetcount", "reverse", "nograb", "dograb", "sync"};
// Matched as prefixes: the value sits in the same argument, as in "-style=fusion", and is not
// looked at here.
constexpr std::string_view kQtOptionsWithEquals[] = {
    "style=", "stylesheet=", "qmljsdebugger=", "dialogs=", "fontengine="};

// stat follows symbolic links, so a link to a folder counts. A path that cannot be examined, the
// empty one included, gives false.
bool IsDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

// One pass from left to right, and the first argument that settles the outcome ends it: "--help
// -x" shows the help, "-x --help" fails on "-x". Qt's options are only recognised, not stored, so
// that they are neither refused nor taken for a folder.
StartOptions ParseCommandLine(const std::vector<std::string>& args, const std::string& home) {
    StartOptions options;
    bool homeLibrary = false, optionsEnded = false;
    std::vector<std::string> folders;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty argument and a lone "-" count as folders, as does everything after "--", so "--
        // -tools" names the folder "-tools".
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            folders.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            return {StartAction::Help, {}, {}};
        } else if (arg == "--version" || arg == "-v") {
            return {StartAction::Version, {}, {}};
        } else if (arg == "--home-library") {
            homeLibrary = true;
        } else {
            std::string_view name(arg);
            name.remove_prefix(name.starts_with("--") ? 2 : 1);
            bool known = false;
            for (std::string_view option : kQtOptionsWithValue)
                if (name == option) {
                    known = true;
                    // Steps over the value, which would otherwise count as a folder: with "-style
                    // fusion tools", i moves to "fusion" and the loop goes on at "tools". The
                    // value may itself begin with a dash. `arg` still refers to the option, so the
                    // message names it.
                    if (++i == args.size())
                        return {StartAction::Fail, {}, "option '" + arg + "' needs a value"};
                }
            for (std::string_view flag : kQtFlags)
                known = known || name == flag;
            for (std::string_view prefix : kQtOptionsWithEquals)
                known = known || name.starts_with(prefix);
            if (!known) return {StartAction::Fail, {}, "unknown option '" + arg + "'"};
        }
    }
    // Counted after the loop, so order does not matter; --home-library takes the place of one
    // folder, however often it is given.
    if (folders.size() + (homeLibrary ? 1 : 0) > 1)
        return {StartAction::Fail, {}, "one folder at most"};
    if (homeLibrary) {
        const std::string library = home + "/Feedwright";
        // `home` itself is not checked here; if it cannot be entered, EnterFolder reports that.
        options.folder = IsDirectory(library) ? library : home;
    } else if (!folders.empty()) {
        options.folder = folders[0];
        if (!IsDirectory(options.folder))
            return {StartAction::Fail, {}, "'" + options.folder + "' is not a folder"};
    }
    return options;
}

// Changes the working directory of the whole process, so relative paths used later start from
// there. A folder that passed IsDirectory can still fail here, for instance without search
// permission. `error` is left alone on success.
bool EnterFolder(const StartOptions& options, std::string& error) {
    if (options.folder.empty() || ::chdir(options.folder.c_str()) == 0) return true;
    error = "cannot open the folder '" + options.folder + "': " + std::strerror(errno);
    return false;
}

std::string UsageText() {
    return R"(Usage: feedwright [--home-library | FOLDER] [Qt options]
Feedwright is a small desktop calculator for milling cutting data, for machinists,
CNC programmers and apprentices who want the spindle speed and table feed for a cutter
without a spreadsheet. One window holds six fields: spindle speed n (1/min), cutting
speed vc (m/min), table feed vf (mm/min), teeth z, diameter D (mm) and feed per tooth
fz (mm). They stay consistent while you type.

Tool files are read from the folder Feedwright is started in (FOLDER, or the working
directory): every *.ini file with a Name in section [DATA] is a tool, and CNC_Para.ini
holds the machine's spindle-speed limits. Feedwright only reads them; it never writes
a file. Started from the menu, it reads ~/Feedwright (or your home folder when that
does not exist); to begin with the sample library:

  cp -r /usr/share/feedwright/examples ~/Feedwright

Options:
  --home-library  start in ~/Feedwright, else in the home folder (the menu entry)
  -h, --help      show this help and exit
  -v, --version   show the version and exit
Qt's options (-style, -platform, -reverse, ...) work as in every Qt program.

feedwright-check finds mistakes in tool files before they reach the machine.
)";
}

std::string VersionText() {
    // FEEDWRIGHT_VERSION must expand to a string literal, as adjacent literals are joined at
    // compile time.
    return "feedwright " FEEDWRIGHT_VERSION "\n";
}
