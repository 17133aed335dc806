// The tool-folder listing: candidates, their order, the cap, the machine file.
#include "tools/ToolFolder.h"

#include "files/AsciiCase.h"
#include "files/WholeFile.h"
#include "tools/ToolFile.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The entry among `names` that is `wanted` exactly, else the first that matches it
// without regard to letter case, else `wanted` itself.
std::string FindNameIgnoringCase(const std::vector<std::string>& names, const std::string& wanted) {
    // Where letter case counts in file names, "CNC_Para.ini" and "CNC_PARA.INI" can stand side by
    // side: the exact spelling wins even when the other is listed first.
    if (std::find(names.begin(), names.end(), wanted) != names.end()) return wanted;
    for (const std::string& name : names)
        if (EqualIgnoringCase(name, wanted)) return name;
    return wanted;
}

} // namespace

std::vector<std::string> ListIniFiles(const std::string& directory) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(directory.c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        // The length test comes first: for a name of 1 character, size() - 4 would wrap to a huge
        // offset and substr would throw.
        if (name.size() >= 4 && EqualIgnoringCase(name.substr(name.size() - 4), ".ini"))
            names.emplace_back(name);
    }
    ::closedir(dir);
    // readdir promises no order. Which tools fall under the cap, and which spelling
    // FindNameIgnoringCase meets first, both rest on this sort.
    std::sort(names.begin(), names.end(), ListedBefore);
    return names;
}

std::string WorkingDirectory() {
    std::string buffer(4096, '\0');
    while (!::getcwd(buffer.data(), buffer.size())) {
        // The buffer doubles from 4096 bytes while the path does not fit. The last size tried is 2
        // MiB, since 1 MiB is not yet above the bound.
        if (errno != ERANGE || buffer.size() > (1u << 20)) return ".";
        buffer.resize(buffer.size() * 2);
    }
    // Cut at the terminator, or the zeros behind it would stay in the string and a file name
    // appended later would follow them.
    buffer.resize(buffer.find('\0'));
    return buffer;
}

bool ListedBefore(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Compared unsigned, so that bytes from 0x80 up (UTF-8 letters) sort after ASCII also
        // where char is signed.
        const auto x = static_cast<unsigned char>(FoldCase(a[i]));
        const auto y = static_cast<unsigned char>(FoldCase(b[i]));
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    // Reached by names that differ in letter case at most: "A.ini" comes before "a.ini". Equal
    // names give false, as std::sort requires.
    return a < b;
}

std::string VisitToolLibrary(const std::string& directory, BeyondCap beyond,
                             const CandidateVisitor& visit) {
    const std::vector<std::string> names = ListIniFiles(directory);
    size_t tools = 0;
    int64_t nonToolBytes = 0;
    std::string bytes;
    for (const std::string& name : names) {
        const bool full = tools == ToolLibrary::kMaxTools;
        if (full && beyond == BeyondCap::Skip) break; // nothing further can be listed
        FolderEntry file{name, directory + '/' + name, {}};
        struct stat st {};
        // The budget is tested first, so no stat is spent before 16 MiB of non-tools are read. A
        // file of exactly 64 KiB is still read, and whatever stat cannot vouch for goes to
        // ReadProfileFile, which reports the outcome.
        if (nonToolBytes >= ToolLibrary::kNonToolBudget && ::stat(file.path.c_str(), &st) == 0 &&
            S_ISREG(st.st_mode) && st.st_size > ToolLibrary::kSmallFile) {
            file.overBudget = true;
            // `bytes` outlives the round: left filled, it would give this file the name of an
            // earlier one. `read` keeps its default here, so overBudget is what tells that the
            // file was not read.
            bytes.clear();
        } else {
            file.read = ReadProfileFile(file.path, bytes);
        }
        TIniFile ini = TIniFile::FromText(bytes);
        file.toolName = ToolFileReader(ini).Name();
        if (file.toolName.empty()) {
            // Counted before the visit, because the visitor may move `bytes` away.
            nonToolBytes += static_cast<int64_t>(bytes.size());
            visit(file, Listed::NotATool, bytes, ini);
        } else {
            visit(file, full ? Listed::LeftOut : Listed::Tool, bytes, ini);
            tools += !full;
        }
    }
    // Looked up among all names, so the machine file is found even where the loop stopped at the
    // cap before reaching it.
    return directory + '/' + FindNameIgnoringCase(names, std::string(machine_file::kFileName));
}

std::string FindMachineFile(const std::string& directory) {
    return FindFolderFile(directory, machine_file::kFileName);
}

std::string FindFolderFile(const std::string& directory, std::string_view name) {
    return directory + '/' + FindNameIgnoringCase(ListIniFiles(directory), std::string(name));
}

ToolLibrary ListToolLibrary(const std::string& directory, BeyondCap beyond) {
    ToolLibrary library;
    library.machineFile = VisitToolLibrary(
        directory, beyond,
        [&](const FolderEntry& file, Listed listed, const std::string&, const TIniFile&) {
            switch (listed) {
            case Listed::Tool:
                library.tools.push_back(file);
                break;
            case Listed::LeftOut:
                library.leftOut.push_back(file);
                break;
            case Listed::NotATool:
                library.nonTools.push_back(file);
                break;
            }
        });
    return library;
}

bool FolderIsReadable(const std::string& directory) {
    DIR* dir = ::opendir(directory.c_str());
    // opendir needs read permission on the folder, which the stat in IsDirectory does not: a
    // folder can pass there and fail here.
    if (!dir) return false;
    ::closedir(dir);
    return true;
}

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string MakeLibraryFrom(const std::string& sample, const std::string& folder,
                            const MachineSettings& settings) {
    const std::string machine = FindMachineFile(sample);
    std::vector<std::pair<std::string, std::string>> files;
    bool machineCopied = false;
    // Every file is held in memory before MakeFolderWhole is called, so a failed read returns with
    // nothing made.
    for (const std::string& name : ListIniFiles(sample)) {
        std::string bytes;
        const std::string path = sample + "/" + name;
        switch (ReadProfileFile(path, bytes)) {
        case FileRead::Read:
            break;
        case FileRead::NotRegular:
            continue; // a folder named "x.ini" is no file of the library
        case FileRead::Missing:
        case FileRead::Unreadable:
        case FileRead::TooLarge:
            return "cannot read '" + path + "'";
        }
        // Both paths are `sample`, a slash and the listed name, so comparing text is enough. The
        // copy keeps the sample's spelling, "CNC_PARA.INI" for instance.
        if (path == machine) {
            bytes = MachineFileText(bytes, settings);
            machineCopied = true;
        }
        files.emplace_back(name, std::move(bytes));
    }
    // Also the case when the sample's "CNC_Para.ini" is a folder: the loop passed over it, and the
    // text is made from an empty one.
    if (!machineCopied)
        files.emplace_back(std::string(machine_file::kFileName), MachineFileText("", settings));
    std::string error;
    return MakeFolderWhole(folder, files, error) ? "" : error;
}
