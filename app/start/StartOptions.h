// The command line of the window program, read before anything needs a display:
//
//   feedwright [--home-library | FOLDER] [Qt options]
//   feedwright --import [FILE...] [FOLDER]
//   feedwright --print [--home-library | FOLDER]
//   feedwright --machine-limits [FOLDER]
//   feedwright --export [--home-library | FOLDER]
//
// FOLDER: start as if started in FOLDER (its tool files and machine file are read).
// --home-library: start in ~/Feedwright, or in the home folder when that does not exist
// (what the menu entry does). Qt's own options (-style, -platform, ...) before "--"
// pass through to Qt; after "--" every argument is a folder or file, and Qt sees none.
// --import: import the tool libraries FILE... (chosen in a file dialog when none is
// given) into FOLDER, else ~/Feedwright, then show the window there. Files given without
// --import are imported the same way: a file manager's "Open with" passes them so.
// --print: print the cutting-data chart of the library the window would show.
// --export: write the library the window would show out as a LinuxCNC tool table or a
// Fusion 360 library, showing what each file gets first.
// --machine-limits: set the machine's limits (CNC_Para.ini) of FOLDER, else ~/Feedwright
// (made from the sample library, when there is one, while it is not there).
//
//   ParseStartOptions({"feedwright", "--version"}).action == StartAction::Version
//   ParseStartOptions({"feedwright", "-style", "fusion", "tools"}).folder == "tools"
#pragma once

#include "cli/Options.h"

#include <string>
#include <vector>

enum class StartAction { Run, Import, Print, Export, MachineLimits, Help, Version, Fail };

struct StartOptions {
    StartAction action = StartAction::Run;
    std::string folder; // where to start; empty: the working directory
    std::string error;  // for Fail: what is wrong, one line
    // For every action that opens a window (Run, and the desktop program's Import,
    // Print and MachineLimits): what Qt is given, the program name first: Qt's options,
    // never a folder and nothing after "--".
    std::vector<std::string> qtArgs;
    std::vector<std::string> sources; // for Import: the libraries given, may be none
    // For MachineLimits into the menu's library while it is not there: the sample library
    // it is made from, so that it opens with tools ("" otherwise).
    std::string sampleLibrary;
};

// `args` holds the program name first, as argv does. `home` is the user's home folder;
// `sampleLibrary` the sample library installed with the program ("" when there is none),
// where --home-library starts when ~/Feedwright does not exist, so that a first start
// from the menu shows tools; the home folder is the last resort.
StartOptions ParseStartOptions(const std::vector<std::string>& args, const std::string& home,
                               const std::string& sampleLibrary = "");
// The same in the two steps every program's main takes: the line read (`args` with the
// program name first), then, once StandardAnswer has answered --help, --version and a
// line that cannot be read, what it asks for (Run, Import, Print, MachineLimits or Fail).
ParsedOptions ReadStartLine(const std::vector<std::string>& args);
StartOptions StartOptionsFrom(const ParsedOptions& line, const std::string& program,
                              const std::string& home, const std::string& sampleLibrary = "");

// The user's home folder, without a slash at its end: HOME, else the one the user
// database gives; "" for the root folder or none, so that the library is "/Feedwright",
// never "//Feedwright".
std::string HomeFolder();

// The sample library installed beside the program `executable` (its real path):
// PREFIX/share/feedwright/examples for PREFIX/bin/feedwright, whatever PREFIX is
// (/usr, /usr/local, a staged install). "" when that folder does not exist.
std::string InstalledSampleLibrary(const std::string& executable);

// Moves the process into `options.folder` (when given). On failure, `error` says why.
bool EnterFolder(const StartOptions& options, std::string& error);

// What --help prints.
std::string UsageText();
