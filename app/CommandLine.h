// The command line of the window program, read before anything needs a display:
//
//   feedwright [--home-library | FOLDER] [Qt options]
//
// FOLDER: start as if started in FOLDER (its tool files and machine file are read).
// --home-library: start in ~/Feedwright, or in the home folder when that does not exist
// (what the menu entry does). Qt's own options (-style, -platform, ...) pass through.
//
//   ParseCommandLine({"feedwright", "--version"}).action == StartAction::Version
//   ParseCommandLine({"feedwright", "-style", "fusion", "tools"}).folder == "tools"
#pragma once

#include <string>
#include <vector>

enum class StartAction { Run, Help, Version, Fail };

struct StartOptions {
    StartAction action = StartAction::Run;
    std::string folder; // where to start; empty: the working directory
    std::string error;  // for Fail: what is wrong, one line
};

// `args` holds the program name first, as argv does. `home` is the user's home folder.
StartOptions ParseCommandLine(const std::vector<std::string>& args, const std::string& home);

// Moves the process into `options.folder` (when given). On failure, `error` says why.
bool EnterFolder(const StartOptions& options, std::string& error);

// What --help prints.
std::string UsageText();
// What --version prints.
std::string VersionText();
