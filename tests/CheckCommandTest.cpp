// feedwright-check's command line: options, exit status, a file named for its folder,
// and every text from a file escaped before it reaches the terminal.
#include "check/CheckCommand.h"
#include "ExampleToolFile.h"
#include "HostileFolder.h"
#include "TempFolder.h"
#include "check/ToolCheck.h"

#include "NamedCase.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using named_case::PrintTo;

const char* const kMachine = "[PARAMETERS]\nMAX_RPM=24000\nMIN_RPM=0\n";

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    const char* outStart; // what standard output starts with
    const char* err;      // standard error, exactly
};

class CheckerUsage : public testing::TestWithParam<UsageCase> {};

TEST_P(CheckerUsage, OptionsAndStatus) {
    const UsageCase& c = GetParam();
    std::ostringstream out, err;
    EXPECT_EQ(RunCheck(c.args, out, err), c.status);
    EXPECT_TRUE(out.str().starts_with(c.outStart)) << out.str();
    EXPECT_EQ(err.str(), c.err);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, CheckerUsage,
    testing::Values(
        UsageCase{"Help", {"--help"}, 0, "Usage: feedwright-check [OPTIONS] [FOLDER]\n", ""},
        UsageCase{"Version", {"--version"}, 0, "feedwright-check 1.", ""},
        UsageCase{"ShortVersion", {"-v"}, 0, "feedwright-check 1.", ""},
        UsageCase{"UnknownOption",
                  {"--fix"},
                  2,
                  "",
                  "feedwright-check: unknown option '--fix'\nTry 'feedwright-check --help' "
                  "for more information.\n"},
        UsageCase{"MissingFolder",
                  {"/nonexistent/tools"},
                  2,
                  "",
                  "feedwright-check: cannot read the folder '/nonexistent/tools'\n"},
        UsageCase{"TwoFolders",
                  {"a", "b"},
                  2,
                  "",
                  "feedwright-check: one folder at most\nTry 'feedwright-check --help' for "
                  "more information.\n"}),
    CaseName());

// A tool file is checked in its folder, with its machine file and its neighbours.
TEST(Checker, FileArgumentNamesItsFolder) {
    TempFolder folder;
    folder.Write("t.ini", kExampleToolFile);
    const std::string file = folder.Path().string() + "/t.ini";
    std::ostringstream out, err;
    EXPECT_EQ(RunCheck({file}, out, err), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "feedwright-check: '" + file +
                             "' is a file; feedwright-check checks a whole tool folder: try "
                             "'feedwright-check " +
                             folder.Path().string() + "'\n");
}

// What a file holds or is named can never forge a finding or reach the terminal as a
// control sequence: every finding is one line, its bytes printable.
TEST(Checker, FileTextsAreEscaped) {
    TempFolder folder;
    folder.Write("zz\nfake.ini:1: error: forged.ini", "[DATA]\nName=T\n");
    folder.Write("t.ini", "[DATA]\nName=T2\ncutting_edges=2\n[Materials]\n"
                          "\x1B]0;title\x07=90,1,\x1B[2J\n[Feed Table]\n8=0.03\n");
    folder.Write("CNC_Para.ini", kMachine);
    std::ostringstream out, err;
    RunCheck({folder.Path().string()}, out, err);
    EXPECT_EQ(out.str(),
              "t.ini:5: warning: [Materials] \\e]0;title\\x07: \"90,1,\\e[2J\" has 3 "
              "elements, but only a cutting speed and a feed column are read (a decimal comma "
              "inside a list?); it reads as cutting speed 90, feed column 1\n"
              "zz\\nfake.ini:1: error: forged.ini: warning: no materials in [Materials]: the "
              "cutting speed becomes 1.0 m/min and the feed column 1\n"
              "zz\\nfake.ini:1: error: forged.ini: error: no sizes in [Feed Table]: the "
              "diameter field is left empty, so no pick computes a spindle speed (the window "
              "beeps)\n"
              "zz\\nfake.ini:1: error: forged.ini:1: warning: [DATA] has no cutting_edges: "
              "the teeth label shows \"NA\" and the teeth field 2\n"
              "2 tools, 1 error, 3 warnings\n");
}

} // namespace
