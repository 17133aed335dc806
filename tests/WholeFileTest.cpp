// Files written whole, as a set: never over a file made after the check, and what a
// killed run left behind (temporary files, files moved aside) cleaned up by the next.
#include "files/WholeFile.h"
#include "tools/ToolFolder.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A file written whole through a symbolic link: the file it names gets the bytes, with
// its own permissions, and the link stays a link (a machine file shared by several tool
// folders stays shared); a link to nothing, or into a folder no one can write, is
// refused with its name, and nothing is written anywhere.
TEST(WholeFile, WrittenThroughALink) {
    TempFolder folder;
    std::filesystem::create_directories(folder.Path("shared"));
    const std::string shared = folder.Write("shared/CNC_Para.ini", "old");
    std::filesystem::permissions(shared, std::filesystem::perms(0640));
    std::filesystem::create_symlink("shared/CNC_Para.ini", folder.Path("CNC_Para.ini"));
    std::string error;
    {
        WholeFile file(folder.Path("CNC_Para.ini"));
        ASSERT_TRUE(file.Open(error)) << error;
        ASSERT_TRUE(WriteAll(file.Descriptor(), "new", error)) << error;
        ASSERT_TRUE(file.Commit(error)) << error;
    }
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("CNC_Para.ini")));
    EXPECT_EQ(Read(shared), "new");
    EXPECT_EQ(std::filesystem::status(shared).permissions(), std::filesystem::perms(0640));

    for (const char* target : {"nowhere/CNC_Para.ini", "/proc/version"}) {
        std::filesystem::remove(folder.Path("link.ini"));
        std::filesystem::create_symlink(target, folder.Path("link.ini"));
        WholeFile file(folder.Path("link.ini"));
        error.clear();
        EXPECT_FALSE(file.Open(error)) << target;
        EXPECT_NE(error.find(std::string(target) == "/proc/version" ? "'/proc'" : "link.ini"),
                  std::string::npos)
            << error;
        EXPECT_TRUE(std::filesystem::is_symlink(folder.Path("link.ini")));
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 3);
}

TEST(FileSet, AFileMadeAfterTheCheckIsNeverReplaced) {
    TempFolder folder;
    std::string error;
    {
        FileSet files(folder.Path().string());
        ASSERT_TRUE(files.Add("a.ini", "new a", error)) << error;
        ASSERT_TRUE(files.Add("b.ini", "new b", error)) << error;
        files.beforePlacing = [&](const std::string& name) {
            if (name == "b.ini") folder.Write("b.ini", "theirs");
        };
        EXPECT_FALSE(files.Place({}, error));
        EXPECT_NE(error.find("b.ini' is there already: not written over"), std::string::npos)
            << error;
    }
    EXPECT_EQ(Read(folder.Path("b.ini")), "theirs");
    EXPECT_FALSE(std::filesystem::exists(folder.Path("a.ini"))); // taken back
    // Nothing else is left behind: no temporary file, no file moved aside.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

// A --force run that fails after replacing a file puts the user's file back as it was.
TEST(FileSet, AFailedRunPutsBackWhatItReplaced) {
    TempFolder folder;
    folder.Write("a.ini", "old a");
    folder.Write("B.INI", "old B"); // replaced by "b.ini"
    std::string error;
    {
        FileSet files(folder.Path().string());
        ASSERT_TRUE(files.Add("a.ini", "new a", error)) << error;
        ASSERT_TRUE(files.Add("b.ini", "new b", error)) << error;
        ASSERT_TRUE(files.Add("c.ini", "new c", error)) << error;
        files.beforePlacing = [&](const std::string& name) {
            if (name == "c.ini") folder.Write("c.ini", "theirs");
        };
        EXPECT_FALSE(files.Place({"a.ini", "B.INI"}, error));
    }
    EXPECT_EQ(Read(folder.Path("a.ini")), "old a");
    EXPECT_EQ(Read(folder.Path("B.INI")), "old B");
    EXPECT_FALSE(std::filesystem::exists(folder.Path("b.ini")));
    EXPECT_EQ(Read(folder.Path("c.ini")), "theirs");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 3);
}

// Temporary files of a program that was killed are removed by the next run; those of a
// program still running are not.
TEST(FileSet, TemporaryFilesOfAKilledRunAreRemoved) {
    TempFolder folder;
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string stale = ".feedwright-" + std::to_string(gone) + "-AbC123.tmp";
    const std::string live = ".feedwright-" + std::to_string(::getpid()) + "-AbC123.tmp";
    folder.Write(stale, "half");
    folder.Write(live, "being written");
    folder.Write(".feedwright-replaced-" + std::to_string(gone) + "-0-a.ini", "the user's");
    EXPECT_EQ(RemoveStaleTemporaryFiles(folder.Path().string()), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder.Path(stale)));
    EXPECT_TRUE(std::filesystem::exists(folder.Path(live)));
}

// Files a killed --force run had moved aside are never hidden from the user nor listed
// as tools: the next run puts each back where its name is free and removes it where its
// replacement is in place; those of a running program stay.
TEST(FileSet, FilesMovedAsideByAKilledRunComeBack) {
    TempFolder folder;
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const auto aside = [](pid_t pid, const char* name) {
        return ".feedwright-replaced-" + std::to_string(pid) + "-0-" + name + ".aside";
    };
    folder.Write(aside(gone, "a.ini"), "the user's a");
    folder.Write(aside(gone, "b.ini"), "the user's old b");
    folder.Write("b.ini", "the new b");
    folder.Write(aside(::getpid(), "c.ini"), "being replaced");
    EXPECT_EQ(ListIniFiles(folder.Path().string()), (std::vector<std::string>{"b.ini"}));
    EXPECT_EQ(RemoveStaleTemporaryFiles(folder.Path().string()), 2u);
    EXPECT_EQ(Read(folder.Path("a.ini")), "the user's a");
    EXPECT_EQ(Read(folder.Path("b.ini")), "the new b");
    EXPECT_FALSE(std::filesystem::exists(folder.Path(aside(gone, "b.ini"))));
    EXPECT_TRUE(std::filesystem::exists(folder.Path(aside(::getpid(), "c.ini"))));
}

// A --force run killed at any moment of placing hides no file of the user's: before each
// file is put in place, and after a kill there, every file it replaces is seen under its
// own name (the old one or its replacement); the next run cleans up and does its work.
TEST(FileSet, ReplacingHidesNoFileAtAnyMoment) {
    const std::vector<std::string> names = {"a.ini", "b.ini", "c.ini", "d.ini"};
    for (size_t killedAt = 0; killedAt <= names.size(); ++killedAt) {
        TempFolder folder;
        for (const std::string& name : names)
            folder.Write(name, "the user's " + name);
        folder.Write("E.INI", "the user's E"); // replaced by "e.ini"
        const auto allSeen = [&] {
            for (const std::string& name : names)
                if (!std::filesystem::exists(folder.Path(name))) return false;
            return std::filesystem::exists(folder.Path("E.INI")) ||
                   std::filesystem::exists(folder.Path("e.ini"));
        };
        std::vector<std::string> replace = names;
        replace.push_back("E.INI");
        const pid_t run = ::fork();
        if (run == 0) {
            FileSet files(folder.Path().string());
            std::string error;
            for (const std::string& name : names)
                if (!files.Add(name, "new " + name, error)) ::_exit(3);
            if (!files.Add("e.ini", "new e", error)) ::_exit(3);
            size_t placing = 0;
            files.beforePlacing = [&](const std::string&) {
                if (!allSeen()) ::_exit(4);
                if (placing++ == killedAt) ::raise(SIGKILL);
            };
            ::_exit(files.Place(replace, error) && allSeen() ? 0 : 5);
        }
        int status = 0;
        ::waitpid(run, &status, 0);
        if (killedAt < names.size())
            EXPECT_TRUE(WIFSIGNALED(status)) << killedAt;
        else
            EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_TRUE(allSeen()) << "killed before file " << killedAt;
        // The next run finishes what the killed one left: no file set aside, no temporary.
        RemoveStaleTemporaryFiles(folder.Path().string());
        EXPECT_TRUE(allSeen());
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    }
}

} // namespace
