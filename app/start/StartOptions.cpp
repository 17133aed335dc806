// Reading the window program's command line.
#include "app/start/StartOptions.h"

#include "cli/Options.h"
#include "tools/ToolFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <string_view>
#include <unistd.h>

namespace {

// The window's own options with their help, then Qt's, as QGuiApplication and
// QApplication read them (no help: Qt documents them). Qt takes "-style fusion" and
// "-style=fusion"; the last three only in the second form.
constexpr Option kOptions[] = {
    {0, "home-library", nullptr,
     "start in ~/Feedwright, else in the sample library, else in the\n"
     "home folder (the menu entry)"},
    {0, "import", nullptr,
     "import tool libraries (Fusion 360 .tools/.json, Vectric .vtdb,\n"
     "CSV) into FOLDER, else ~/Feedwright: asks for the files when none\n"
     "are given, shows what will be written, writes it when you confirm,\n"
     "shows the report, then the window on that folder; files given\n"
     "without --import are imported the same way (as \"Open with\" does)"},
    {0, "print", nullptr, "print the cutting-data chart of the library, with a preview"},
    {0, "export", nullptr,
     "write the library out as a LinuxCNC tool table (merged into the\n"
     "one there) or a Fusion 360 library, showing what each file gets\n"
     "before it is written"},
    {0, "machine-limits", nullptr,
     "set the machine's limits (highest and lowest spindle speed,\n"
     "highest feed, spindle power) of FOLDER, else ~/Feedwright: saved\n"
     "as its CNC_Para.ini, which the chart and feedwright-check read"},
    {'h', "help", nullptr, "show this help and exit"},
    {'v', "version", nullptr, "show the version and exit"},
    // Qt's, from here on.
    {0, "style", "a value", nullptr},
    {0, "stylesheet", "a value", nullptr},
    {0, "platform", "a value", nullptr},
    {0, "platformpluginpath", "a value", nullptr},
    {0, "platformtheme", "a value", nullptr},
    {0, "plugin", "a value", nullptr},
    {0, "qwindowgeometry", "a value", nullptr},
    {0, "qwindowicon", "a value", nullptr},
    {0, "qwindowtitle", "a value", nullptr},
    {0, "session", "a value", nullptr},
    {0, "display", "a value", nullptr},
    {0, "geometry", "a value", nullptr},
    {0, "widgetcount", nullptr, nullptr},
    {0, "reverse", nullptr, nullptr},
    {0, "nograb", nullptr, nullptr},
    {0, "dograb", nullptr, nullptr},
    {0, "sync", nullptr, nullptr},
    {0, "qmljsdebugger", "a value", nullptr},
    {0, "dialogs", "a value", nullptr},
    {0, "fontengine", "a value", nullptr},
};
// The window's own options are listed in --help; Qt's are not (Qt documents them).
bool IsQtOption(const Option& option) {
    // A null help text is the only mark of a Qt option. An option of the window's own added to
    // kOptions without help would be taken for one of Qt's, and StartOptionsFrom would hand it on
    // in qtArgs.
    return option.help == nullptr;
}
// Qt's options it reads only as "-name=value".
constexpr std::string_view kQtEqualsOptions[] = {"qmljsdebugger", "dialogs", "fontengine"};

// Options that end the reading: help, version, or a failure saying why.
StartOptions Ended(StartAction action, std::string error = "") {
    // Starts from a fresh object, so whatever the caller had gathered (qtArgs, sources, a folder)
    // is dropped and the result carries just the action and the error.
    StartOptions options;
    options.action = action;
    options.error = std::move(error);
    return options;
}

// Qt's options as Qt reads them: "-style" "fusion", "-dialogs=xdg", "-reverse".
void PassToQt(const ParsedOptions::Given& given, std::vector<std::string>& qtArgs) {
    // The argument is rebuilt from the table's name with one dash, not copied from the command
    // line.
    const std::string name = std::string("-") + given.option->longName;
    // The table holds std::string_view, so names are compared by their text, not by address.
    const bool equals = std::find(std::begin(kQtEqualsOptions), std::end(kQtEqualsOptions),
                                  given.option->longName) != std::end(kQtEqualsOptions);
    // An option without an argument adds one entry, the "=" form also one, and the last form two:
    // the value stands as its own entry right behind the name.
    if (!given.option->argument)
        qtArgs.push_back(name);
    else if (equals)
        qtArgs.push_back(name + "=" + given.value);
    else
        qtArgs.insert(qtArgs.end(), {name, given.value});
}

} // namespace

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    // HOME set but empty counts as not set, so the user database is asked next.
    std::string folder = home && *home ? home : "";
    if (folder.empty())
        if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
            folder = user->pw_dir;
    // Stops at one character so that a lone "/" survives for the test below: "/home/ada//" becomes
    // "/home/ada", and "//" becomes "/", which is then returned as "".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder.empty() || folder == "/" ? "" : folder;
}

std::string InstalledSampleLibrary(const std::string& executable) {
    const size_t slash = executable.rfind('/');
    // A path without a slash names no folder to start from. This also covers the empty string
    // ExecutablePath returns when it cannot read the link.
    if (slash == std::string::npos) return "";
    // "/usr/bin/feedwright" gives "/usr/bin/../share/feedwright/examples"; the ".." stays in the
    // returned path.
    const std::string library = executable.substr(0, slash) + "/../share/feedwright/examples";
    return IsDirectory(library) ? library : "";
}

ParsedOptions ReadStartLine(const std::vector<std::string>& args) {
    // The program name is skipped, since it is no operand. An empty `args` has nothing to skip,
    // and stepping past its end would be undefined.
    return ReadCommandLine(
        std::vector<std::string>(args.begin() + (args.empty() ? 0 : 1), args.end()), kOptions,
        SingleDash::LongOptions);
}

StartOptions ParseStartOptions(const std::vector<std::string>& args, const std::string& home,
                               const std::string& sampleLibrary) {
    const ParsedOptions line = ReadStartLine(args);
    // A line that cannot be read fails even when it also holds --help, and --help wins over
    // --version when both are given.
    if (!line.error.empty()) return Ended(StartAction::Fail, line.error);
    if (line.Has("help")) return Ended(StartAction::Help);
    if (line.Has("version")) return Ended(StartAction::Version);
    return StartOptionsFrom(line, args.empty() ? "" : args[0], home, sampleLibrary);
}

// Works in stages that build on each other: Qt's options, then operands split into files and
// folders, then the one action, then its folder. It looks at neither line.error nor --help and
// --version, so the caller must have dealt with those first.
StartOptions StartOptionsFrom(const ParsedOptions& line, const std::string& program,
                              const std::string& home, const std::string& sampleLibrary) {
    StartOptions options;
    // Qt expects the program name as its first argument, so it goes in before the options, which
    // follow in the order they were given.
    if (!program.empty()) options.qtArgs.push_back(program);
    for (const ParsedOptions::Given& given : line.given)
        if (IsQtOption(*given.option)) PassToQt(given, options.qtArgs);
    const bool homeLibrary = line.Has("home-library");
    // Not const, unlike its neighbours: files given alone turn it on further down.
    bool import = line.Has("import");
    const bool print = line.Has("print");
    const bool exportLibrary = line.Has("export");
    const bool machine = line.Has("machine-limits");
    // Files are libraries to import; anything else names a folder.
    std::vector<std::string> folders;
    // The disk decides: for "a.csv tools", an existing a.csv goes to sources and tools to folders.
    // A name that does not exist lands in folders too, and is refused at the end for Run, Print
    // and Export.
    for (const std::string& operand : line.operands)
        (IsRegularFile(operand) ? options.sources : folders).push_back(operand);
    // --home-library counts as a folder, so "--home-library tools" makes 1 + 1 = 2 and fails.
    if (folders.size() + (homeLibrary ? 1 : 0) > 1)
        return Ended(StartAction::Fail, "one folder at most");
    // Files given alone are libraries to import; beside another action, a mistake it names.
    import = import || (!options.sources.empty() && !print && !machine && !exportLibrary);
    // Counted after files have had their chance to imply an import. "--print a.csv" implies none,
    // counts 1 and passes here, so the check below can refuse it with a message that names the
    // file.
    if ((import ? 1 : 0) + (print ? 1 : 0) + (machine ? 1 : 0) + (exportLibrary ? 1 : 0) > 1)
        return Ended(StartAction::Fail,
                     "--import, --print, --export and --machine-limits are one at a time");
    if (machine) {
        // Into the library the menu opens, made when missing, as an import does.
        if (!options.sources.empty())
            return Ended(StartAction::Fail, "--machine-limits sets a folder's limits: '" +
                                                options.sources[0] + "' is a file");
        options.action = StartAction::MachineLimits;
        options.folder = folders.empty() ? home + "/Feedwright" : folders[0];
        // Only the default folder is filled from the samples, and only while it is missing; a
        // folder named on the line never is.
        if (folders.empty() && !IsDirectory(options.folder)) options.sampleLibrary = sampleLibrary;
        return options;
    }
    if (print && !options.sources.empty())
        return Ended(StartAction::Fail,
                     "--print prints a folder's chart: '" + options.sources[0] + "' is a file");
    if (exportLibrary && !options.sources.empty())
        return Ended(StartAction::Fail, "--export writes a folder's library out: '" +
                                            options.sources[0] + "' is a file");
    // Returns before the folder check at the end, so the target need not exist yet.
    if (import) {
        // Into the library the menu opens, made when missing; a folder given is taken as is.
        options.action = StartAction::Import;
        options.folder = folders.empty() ? home + "/Feedwright" : folders[0];
        return options;
    }
    // At most one of the two is set after the count above; with neither, the action keeps its
    // default, Run.
    if (print) options.action = StartAction::Print;
    if (exportLibrary) options.action = StartAction::Export;
    if (homeLibrary) {
        const std::string library = home + "/Feedwright";
        // With home "/home/ada", no Feedwright folder in it and no sample library, this gives
        // "/home/ada".
        options.folder = IsDirectory(library)     ? library
                         : !sampleLibrary.empty() ? sampleLibrary
                                                  : home;
    } else if (!folders.empty()) {
        options.folder = folders[0];
        // A relative folder is looked up from the current working directory, so this has to run
        // before EnterFolder changes it.
        if (!IsDirectory(options.folder))
            return Ended(StartAction::Fail,
                         "'" + options.folder + "' is neither a folder nor a file");
    }
    // With no folder named and no --home-library, `folder` is still empty here and EnterFolder
    // stays where the process is.
    return options;
}

bool EnterFolder(const StartOptions& options, std::string& error) {
    // An empty folder succeeds without a call, and `error` is left untouched on success. The
    // change holds for the whole process: relative paths used afterwards, such as those in
    // options.sources, start from the new folder.
    if (options.folder.empty() || ::chdir(options.folder.c_str()) == 0) return true;
    error = "cannot open the folder '" + options.folder + "': " + std::strerror(errno);
    return false;
}

std::string UsageText() {
    // The raw text is printed exactly as laid out here, and a closing parenthesis followed by a
    // quote would end it. The option list comes from kOptions, the table ReadStartLine reads with,
    // while the usage lines are written by hand and need changing along with it.
    return R"(Usage: feedwright [--home-library | FOLDER] [Qt options]
       feedwright --import [FILE...] [FOLDER]
       feedwright --print [--home-library | FOLDER]
       feedwright --machine-limits [FOLDER]
       feedwright --export [--home-library | FOLDER]
Feedwright is a small desktop calculator for milling cutting data, for machinists,
CNC programmers and apprentices who want the spindle speed and table feed for a cutter
without a spreadsheet. One window holds six fields: spindle speed n (1/min), cutting
speed vc (m/min), table feed vf (mm/min), teeth z, diameter D (mm) and feed per tooth
fz (mm). They stay consistent while you type.

Tool files are read from the folder Feedwright is started in (FOLDER, or the working
directory): every *.ini file with a Name in section [DATA] is a tool, and CNC_Para.ini
holds the machine's limits. The window only reads them. Files are written only when you
import a library (--import, or "Open with"): the new tool files, and nothing else, into
the folder you import into; and when you save the machine's limits (--machine-limits):
that folder's CNC_Para.ini. Started from the menu, it reads ~/Feedwright, else the
sample library installed with it; to make the sample library your own, to change and
add to:

  cp -r /usr/share/feedwright/examples ~/Feedwright

)" + OptionsHelp(kOptions) +
           R"(  --                    what follows is a folder or file, even when it starts
                        with a dash
Qt's options (-style, -platform, -reverse, ...) work as in every Qt program, before
any "--".

feedwright-check finds mistakes in tool files before they reach the machine;
feedwright-import and feedwright-sheet import and print from a terminal.
)";
}
