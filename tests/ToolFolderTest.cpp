// The tool-folder listing on real folders: what is a tool, in which order, the cap,
// the machine file in any letter case.
#include "tools/ToolFolder.h"
#include "TempFolder.h"

#include "NamedCase.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace {

using named_case::PrintTo;

// Keeps the order of the listing, so comparing the result with a Names value checks sorting as
// well as membership.
std::vector<std::string> FileNames(const std::vector<FolderEntry>& files) {
    std::vector<std::string> names;
    for (const FolderEntry& f : files)
        names.push_back(f.fileName);
    return names;
}

using Names = std::vector<std::string>;

TEST(ToolFolder, ToolsNonToolsAndOrder) {
    TempFolder folder;
    folder.Write("b.INI", "[DATA]\nName=Second\n");
    folder.Write("A.ini", "[data]\nName=First\n");
    // A name made only of spaces counts as no name, so c.ini is expected among the non-tools
    // although it has a [DATA] section.
    folder.Write("c.ini", "[DATA]\nName=   \n");
    folder.Write("notes.txt", "[DATA]\nName=Not a candidate\n");
    folder.Write("CNC_PARA.INI", "[PARAMETERS]\nMAX_RPM=9000\n");
    // A folder and a pipe with .ini names must be reported as non-tools. Opening a pipe for
    // reading normally blocks until a writer appears, so a listing that opened it like a plain
    // file could hang here.
    std::filesystem::create_directory(folder.Path("dir.ini"));
    ASSERT_EQ(::mkfifo(folder.Path("pipe.ini").c_str(), 0600), 0);

    const ToolLibrary lib = ListToolLibrary(folder.Path().string());
    EXPECT_EQ(FileNames(lib.tools), (Names{"A.ini", "b.INI"}));
    EXPECT_EQ(lib.tools[0].toolName, "First");
    EXPECT_EQ(lib.tools[1].path, folder.Path("b.INI"));
    // The order ignores letter case: '.' sorts before 'n', so c.ini precedes CNC_PARA.INI. Plain
    // byte order would put the capital C first. The machine file appears here as well as in
    // machineFile.
    EXPECT_EQ(FileNames(lib.nonTools), (Names{"c.ini", "CNC_PARA.INI", "dir.ini", "pipe.ini"}));
    EXPECT_TRUE(lib.leftOut.empty());
    EXPECT_EQ(lib.machineFile, folder.Path("CNC_PARA.INI"));
}

TEST(ToolFolder, MachineFileExactNameWinsAndMissingOneIsNamed) {
    TempFolder folder;
    // The two names differ only in letter case, so this needs a file system that tells them apart.
    folder.Write("cnc_para.ini", "");
    folder.Write("CNC_Para.ini", "");
    EXPECT_EQ(ListToolLibrary(folder.Path().string()).machineFile, folder.Path("CNC_Para.ini"));
    TempFolder empty;
    // The "sub" folder is never created: the listing comes back empty, yet machineFile still gives
    // the path the file would have there.
    const ToolLibrary none = ListToolLibrary(empty.Path().string() + "/sub");
    EXPECT_TRUE(none.tools.empty());
    EXPECT_EQ(none.machineFile, empty.Path().string() + "/sub/CNC_Para.ini");
}

// The user's library made from the installed sample: its tool files byte for byte, its
// machine file with the limits set and its comment kept, whole or not at all; a folder
// there already is never written into.
TEST(ToolFolder, LibraryMadeFromTheSample) {
    TempFolder folder;
    std::filesystem::create_directories(folder.Path("sample/import"));
    // The CRLF line ends, read back in binary below, would expose any newline conversion during
    // the copy.
    const std::string tool = "[DATA]\r\nName=End mill\r\n";
    folder.Write("sample/em.ini", tool);
    folder.Write("sample/CNC_Para.ini", "; a VMC\n[PARAMETERS]\nMAX_RPM=24000\nMIN_RPM=60\n");
    folder.Write("sample/import/lib.json", "{}");
    // Against the sample, 24000 becomes 18000, 60 stays, the unset third value adds no line, and
    // 2.2 is appended as SPINDLE_POWER because the sample lacks that key.
    const MachineSettings settings{18000, 60, std::nullopt, 2.2L};
    const std::string mine = folder.Path("mine");
    // An empty string means success; a failure returns its message.
    EXPECT_EQ(MakeLibraryFrom(folder.Path("sample"), mine, settings), "");
    EXPECT_EQ(ListIniFiles(mine), (Names{"CNC_Para.ini", "em.ini"}));
    std::ifstream em(mine + "/em.ini", std::ios::binary), para(mine + "/CNC_Para.ini");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(em), {}), tool);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(para), {}),
              "; a VMC\n[PARAMETERS]\nMAX_RPM=18000\nMIN_RPM=60\nSPINDLE_POWER=2.2\n");

    // Made again over the folder: refused, the folder as it was, nothing left beside it.
    const std::string again = MakeLibraryFrom(folder.Path("sample"), mine, MachineSettings{});
    EXPECT_NE(again.find("cannot make the folder '" + mine + "'"), std::string::npos) << again;
    EXPECT_EQ(ListIniFiles(mine), (Names{"CNC_Para.ini", "em.ini"}));
    // The two entries are "sample" and "mine"; a leftover temporary folder would make three.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2);
    // No sample machine file: one is made with the limits.
    std::filesystem::remove(folder.Path("sample/CNC_Para.ini"));
    EXPECT_EQ(MakeLibraryFrom(folder.Path("sample"), folder.Path("other"), settings), "");
    EXPECT_EQ(ListIniFiles(folder.Path("other")), (Names{"CNC_Para.ini", "em.ini"}));
}

struct CapCase {
    const char* name;
    BeyondCap beyond;
    // Tools expected in leftOut out of 503 written: 503 - 500 = 3 when the rest are read, 0 when
    // they are skipped.
    size_t leftOut;
};

class ToolFolderCap : public testing::TestWithParam<CapCase> {};

TEST_P(ToolFolderCap, FiveHundredToolsAreListed) {
    TempFolder folder;
    for (int i = 0; i < 503; ++i) {
        char name[16];
        // Zero padding makes name order equal number order, so t499.ini is the last tool listed
        // and t500.ini the first beyond the cap.
        std::snprintf(name, sizeof name, "t%03d.ini", i);
        folder.Write(name, "[DATA]\nName=Tool " + std::to_string(i) + "\n");
    }
    const ToolLibrary lib = ListToolLibrary(folder.Path().string(), GetParam().beyond);
    ASSERT_EQ(lib.tools.size(), ToolLibrary::kMaxTools);
    EXPECT_EQ(lib.tools.back().toolName, "Tool 499");
    EXPECT_EQ(lib.leftOut.size(), GetParam().leftOut);
    // With BeyondCap::Skip the list is empty, and front() on an empty vector is undefined.
    if (!lib.leftOut.empty()) {
        EXPECT_EQ(lib.leftOut.front().toolName, "Tool 500");
    }
}

// Both modes must list the same first 500 tools; they differ only in whether the remaining three
// are reported.
INSTANTIATE_TEST_SUITE_P(Cap, ToolFolderCap,
                         testing::Values(CapCase{"WindowSkipsTheRest", BeyondCap::Skip, 0},
                                         CapCase{"CheckerReadsTheRest", BeyondCap::Read, 3}),
                         CaseName());

} // namespace
