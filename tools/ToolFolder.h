// The tool library of a folder, listed exactly as the window lists it, so that every
// program reading a folder (the window, the tool-file checker) sees the same tools.
//
//   - every entry whose name ends in ".ini" (any letter case) is a candidate, whatever
//     it is; reading decides what it holds;
//   - candidates are taken in file-name order, compared without regard to ASCII letter
//     case (then byte by byte), as a Windows folder lists them;
//   - a candidate with a non-empty "Name" in section "DATA" is a tool; at most
//     kMaxTools tools are listed, further tool files are left out;
//   - the machine file is "CNC_Para.ini" in any letter case ("CNC_PARA.INI" from a
//     Windows copy), itself also a candidate tool.
//
//   ToolLibrary lib = ListToolLibrary("/home/me/Feedwright");
//   lib.tools[0].toolName == "End mill 6 mm Z3"; lib.tools[0].path == "/home/me/Feedwright/a.ini"
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct ToolFile {
    std::string fileName; // as the folder lists it
    std::string path;     // folder + "/" + fileName
    std::string toolName; // "Name" of section "DATA"; empty for a file that is no tool
};

struct ToolLibrary {
    static constexpr size_t kMaxTools = 500;

    std::vector<ToolFile> tools;    // the listed tools, in list order; at most kMaxTools
    std::vector<ToolFile> leftOut;  // tools beyond kMaxTools (read only when asked for)
    std::vector<ToolFile> nonTools; // candidates that name no tool (up to where reading stopped)
    std::string machineFile;        // full path of the machine file, present or not
};

// Whether ListToolLibrary reads the candidates after the kMaxTools-th tool. The window
// does not (it cannot show them); the checker does, to name them.
enum class BeyondCap { Skip, Read };

// Lists the tool library of `directory`. An unreadable folder gives no tools.
ToolLibrary ListToolLibrary(const std::string& directory, BeyondCap beyond = BeyondCap::Skip);

// Names of the entries of `directory` that end in ".ini" in any letter case, in the
// window's order (see above). An unreadable folder gives no names.
std::vector<std::string> ListIniFiles(const std::string& directory);

// Whether the file name `a` comes before `b` in the window's order: compared without
// regard to ASCII letter case, then byte by byte.   ListedBefore("a.ini", "B.ini") == true
bool ListedBefore(const std::string& a, const std::string& b);

// The process's working directory; "." when it cannot be read.
std::string WorkingDirectory();
