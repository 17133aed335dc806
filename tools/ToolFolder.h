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
//     Windows copy), itself also a candidate tool;
//   - each candidate is read once. Files that name no tool spend a read budget: once
//     kNonToolBudget bytes of them have been read, a further candidate larger than
//     kSmallFile is not read (real tool files are a few kilobytes), so a folder full
//     of large files that are no tools (a home folder, say) cannot hold up start-up.
//
//   ToolLibrary lib = ListToolLibrary("/home/me/Feedwright");
//   lib.tools[0].toolName == "End mill 6 mm Z3"; lib.tools[0].path == "/home/me/Feedwright/a.ini"
#pragma once

#include "files/TIniFile.h"
#include "tools/MachineSettings.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct FolderEntry {
    std::string fileName;           // as the folder lists it
    std::string path;               // folder + "/" + fileName
    std::string toolName;           // "Name" of section "DATA"; empty for a file that is no tool
    FileRead read = FileRead::Read; // how reading it went
    bool overBudget = false;        // not read: the read budget for non-tools is spent
};

struct ToolLibrary {
    static constexpr size_t kMaxTools = 500;
    static constexpr int64_t kNonToolBudget = int64_t{16} << 20;
    static constexpr int64_t kSmallFile = int64_t{64} << 10;

    std::vector<FolderEntry> tools;    // the listed tools, in list order; at most kMaxTools
    std::vector<FolderEntry> leftOut;  // tools beyond kMaxTools (read only when asked for)
    std::vector<FolderEntry> nonTools; // candidates that name no tool (up to where reading stopped)
    std::string machineFile;           // full path of the machine file, present or not
};

// Whether ListToolLibrary reads the candidates after the kMaxTools-th tool. The window
// does not (it cannot show them); the checker does, to name them.
enum class BeyondCap { Skip, Read };

// Lists the tool library of `directory`. An unreadable folder gives no tools.
ToolLibrary ListToolLibrary(const std::string& directory, BeyondCap beyond = BeyondCap::Skip);

// What a candidate turned out to be, in the window's order.
enum class Listed { Tool, LeftOut, NotATool };
// Goes through the candidates of `directory` as ListToolLibrary does, handing each to
// `visit` with its bytes as read (empty when it was not read) and the profile reader
// over them, and returns the path of the machine file. A program that reads each tool
// whole (the checker) reads and parses each file once so.
// The visitor may keep `bytes` and `ini` (move them away): each file has its own.
using CandidateVisitor =
    std::function<void(const FolderEntry& file, Listed listed, std::string& bytes, TIniFile& ini)>;
std::string VisitToolLibrary(const std::string& directory, BeyondCap beyond,
                             const CandidateVisitor& visit);

// The path of the machine file of `directory`, present or not.
std::string FindMachineFile(const std::string& directory);
// The path of the file `name` of `directory` in any letter case of it (the name as the
// folder has it), present or not:  FindFolderFile("/m", "CNC_Para.ini") == "/m/CNC_PARA.INI"
std::string FindFolderFile(const std::string& directory, std::string_view name);

// Names of the entries of `directory` that end in ".ini" in any letter case, in the
// window's order (see above). An unreadable folder gives no names.
std::vector<std::string> ListIniFiles(const std::string& directory);

// Makes the tool library `folder`, not there yet, from the library in `sample` (the one
// installed with the program): a copy of its ".ini" files, its machine file with
// `settings` in it (tools/MachineSettings.h; made when the sample has none), made whole
// or not at all (files/WholeFile.h). "" or why not:
//   MakeLibraryFrom("/usr/share/feedwright/examples", "/home/me/Feedwright", settings)
std::string MakeLibraryFrom(const std::string& sample, const std::string& folder,
                            const MachineSettings& settings);

// Whether the file name `a` comes before `b` in the window's order: compared without
// regard to ASCII letter case, then byte by byte.   ListedBefore("a.ini", "B.ini") == true
bool ListedBefore(const std::string& a, const std::string& b);

// The process's working directory; "." when it cannot be read.
std::string WorkingDirectory();

// Whether `directory` can be listed.
bool FolderIsReadable(const std::string& directory);

// Whether `path` is a folder, a regular file (links followed).
bool IsDirectory(const std::string& path);
bool IsRegularFile(const std::string& path);
