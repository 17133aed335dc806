// Finding tool files in a folder.
#pragma once

#include <string>
#include <vector>

// Names of the entries of `directory` that end in ".ini" in any letter case, sorted by
// name compared without regard to ASCII letter case (then byte by byte), as a Windows
// folder lists them. Entries of any kind are returned; reading decides what they hold.
// An unreadable folder gives no names.
std::vector<std::string> ListIniFiles(const std::string& directory);

// The entry among `names` that is `wanted` exactly, else the first that matches it
// without regard to letter case, else `wanted` itself: machine files copied from
// Windows may have any case ("CNC_PARA.INI").
std::string FindNameIgnoringCase(const std::vector<std::string>& names, const std::string& wanted);

// The process's working directory; "." when it cannot be read.
std::string WorkingDirectory();
