// feedwright-check on small tool folders written into a fresh folder: the exact lines
// printed and the exit status, one row per kind of mistake.
#include "ExampleToolFile.h"
#include "HostileFolder.h"
#include "TempFolder.h"
#include "check/CommandLine.h"

#include "NamedCase.h"

#include <gtest/gtest.h>

#include <sstream>
#include <sys/stat.h>

namespace {

using named_case::PrintTo;

using Files = std::vector<std::pair<std::string, std::string>>;

const char* const kMachine = "[PARAMETERS]\nMAX_RPM=24000\nMIN_RPM=0\n";

struct CheckCase {
    const char* name;
    Files files;
    std::vector<std::string> options; // the folder is added last
    std::string out;
    int status;
};

class CheckerOutput : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckerOutput, LinesAndStatus) {
    const CheckCase& c = GetParam();
    TempFolder folder;
    for (const auto& [name, bytes] : c.files)
        folder.Write(name, bytes);
    std::vector<std::string> args = c.options;
    args.push_back(folder.Path().string());
    std::ostringstream out, err;
    EXPECT_EQ(RunCheck(args, out, err), c.status);
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(err.str(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, CheckerOutput,
    testing::Values(
        CheckCase{"CleanLibrary",
                  {{"tool.ini", kExampleToolFile}, {"CNC_Para.ini", kMachine}},
                  {},
                  "1 tool, 0 errors, 0 warnings\n",
                  0},
        CheckCase{"MaterialEntries",
                  {{"t.ini", "[DATA]\nName=T\ncutting_edges=2\n[Materials]\nEmpty=\nOne=120\n"
                             "BadVc=9O,1\nCol=150,2.5\nZero=150,0\nFive=150,5\n"
                             "[Feed Table]\n10=0.03,0.05\n"},
                   {"CNC_Para.ini", kMachine}},
                  {},
                  "t.ini:5: error: [Materials] Empty: no cutting speed and no feed column (the "
                  "window shows \"List index out of bounds (0)\")\n"
                  "t.ini:6: error: [Materials] One: no feed column after the cutting speed (the "
                  "window shows \"List index out of bounds (1)\")\n"
                  "t.ini:7: error: [Materials] BadVc: cutting speed \"9O\" is not a number with "
                  "the point as decimal mark\n"
                  "t.ini:8: error: [Materials] Col: feed column \"2.5\" is not a whole number\n"
                  "t.ini:9: error: [Materials] Zero: feed column 0 is below 1\n"
                  "t.ini:10: error: [Materials] Five: feed column 5, but size 10 (line 12) has "
                  "2 feeds\n"
                  "1 tool, 6 errors, 0 warnings\n",
                  1},
        CheckCase{"SizesAndFeeds",
                  {{"t.ini", "[DATA]\nName=T\ncutting_edges=2\n[Materials]\nSteel=100,2\n"
                             "[Feed Table]\n8mm=0.03,0.05\n0=0.01,0.02\n6=0.02,x\n12=0.04,\n"},
                   {"CNC_Para.ini", kMachine}},
                  {},
                  "t.ini:7: error: [Feed Table] 8mm: size \"8mm\" is not a diameter in mm\n"
                  "t.ini:8: error: [Feed Table] 0: a diameter of 0 divides by zero\n"
                  "t.ini:9: error: [Feed Table] 6: feed 2 \"x\" is not a number with the point "
                  "as decimal mark\n"
                  "t.ini:10: error: [Feed Table] 12: feed 2 \"\" is not a number with the point "
                  "as decimal mark\n"
                  "1 tool, 4 errors, 0 warnings\n",
                  1},
        CheckCase{"DecimalCommas",
                  {{"t.ini", "[DATA]\nName=T\ncutting_edges=2\n[Materials]\nSteel=150,5,2\n"
                             "Alu=300,2\n[Feed Table]\n6=0,025,0,045\n"},
                   {"CNC_Para.ini", kMachine}},
                  {},
                  "t.ini:5: warning: [Materials] Steel: \"150,5,2\" has 3 elements, but only a "
                  "cutting speed and a feed column are read (a decimal comma inside a list?); "
                  "it reads as cutting speed 150, feed column 5\n"
                  "t.ini:5: error: [Materials] Steel: feed column 5, but size 6 (line 8) has 4 "
                  "feeds\n"
                  "t.ini:8: warning: [Feed Table] 6: \"0,025,0,045\" has a decimal comma inside "
                  "a list; it reads as 4 feeds 0, 025, 0, 045\n"
                  "1 tool, 1 error, 2 warnings\n",
                  1},
        CheckCase{"MisspeltSectionsAndDefaults",
                  {{"t.ini", "[DATA]\nName=T\ncuting_edges=3\n[Material]\nSteel=90,1\n"
                             "[Feed  Table]\n8=0.03\n[Tool]\n"},
                   {"CNC_Para.ini", kMachine}},
                  {},
                  "t.ini:1: warning: [DATA] has no cutting_edges: the teeth label shows \"NA\" "
                  "and the teeth field 2 (is cuting_edges a typo?)\n"
                  "t.ini:4: warning: section [Material] is never read (did you mean "
                  "[Materials]?), so the tool has no materials: the cutting speed becomes 1.0 "
                  "m/min and the feed column 1\n"
                  "t.ini:6: error: section [Feed  Table] is never read (did you mean [Feed "
                  "Table]?), so the tool has no sizes: the diameter field is left empty, so no "
                  "pick computes a spindle speed (the window beeps)\n"
                  "t.ini:8: warning: section [Tool] is never read\n"
                  "1 tool, 1 error, 3 warnings\n",
                  1},
        CheckCase{"TeethAndDuplicates",
                  {{"a.ini", "[DATA]\nName=Same\ncutting_edges=three\n"
                             "[Materials]\nS=90,1\nS=80,1\n[Feed Table]\n8=0.03\n[DATA]\n"},
                   {"b.ini", "[data]\nName=Same\ncutting_edges=2.5\n"
                             "[Materials]\nS=90,1\n[Feed Table]\n8=0.03\n"},
                   {"CNC_Para.ini", kMachine}},
                  {},
                  "a.ini:3: error: [DATA] cutting_edges \"three\" cannot be read as the number "
                  "of teeth: every pick of this tool beeps\n"
                  "a.ini:6: warning: [Materials] S is given again (first at line 5); only the "
                  "first counts\n"
                  "a.ini:9: warning: section [DATA] is given again (first at line 1); only the "
                  "first counts\n"
                  "b.ini:2: warning: [DATA] Name \"Same\" is also the name of a.ini: the list "
                  "shows both\n"
                  "b.ini:3: warning: [DATA] cutting_edges \"2.5\" is not a whole number above 0\n"
                  "2 tools, 1 error, 4 warnings\n",
                  1},
        CheckCase{"MachineFileAndLimits",
                  {{"t.ini", "[DATA]\nName=T\ncutting_edges=2\n[Materials]\nAlu=300,1\n"
                             "[Feed Table]\n2=0.01\n20=0.05\n"},
                   {"cnc_para.INI", "[PARAMETERS]\nMAX_RPM=8000.5\nMIN_RPM=12000\n"}},
                  {},
                  "cnc_para.INI:2: warning: [PARAMETERS] MAX_RPM \"8000.5\" is not a whole "
                  "number: the default 10000 is used\n"
                  "cnc_para.INI:3: warning: MIN_RPM 12000 is above MAX_RPM 10000 (the "
                  "default)\n"
                  "t.ini:5: warning: [Materials] Alu with size 2: spindle speed 47746.48 is "
                  "above MAX_RPM 10000 (the default): the machine runs 10000, so at the table "
                  "feed shown each tooth takes 4.77\u00D7 its feed\n"
                  "1 tool, 0 errors, 3 warnings\n",
                  0},
        CheckCase{"NoMachineFile",
                  {{"t.ini", kExampleToolFile}},
                  {},
                  "CNC_Para.ini: note: no machine file: the spindle-speed limits are the "
                  "defaults, MAX_RPM 10000 and MIN_RPM 0\n"
                  "1 tool, 0 errors, 0 warnings\n",
                  0},
        CheckCase{"FilesThatAreNoTools",
                  {{"noname.ini", "[DATA]\nx=1\n"},
                   {"nodata.ini", "[DAT]\nName=Lost\n[Materials]\nS=90,1\n"},
                   {"big.ini", "[DATA]\nName=Big\n" + std::string(4 << 20, ';')},
                   {"binary.ini", "[DATA]\nName=Bin\x01\x81\n"},
                   {"CNC_Para.ini", kMachine}},
                  {},
                  "big.ini: note: is not a tool: larger than 4 MiB, so it is not read\n"
                  "binary.ini: warning: is neither UTF-8 nor plain 8-bit text: it holds control "
                  "characters or bytes that Windows-1252 leaves unassigned\n"
                  "binary.ini: warning: no materials in [Materials]: the cutting speed becomes "
                  "1.0 m/min and the feed column 1\n"
                  "binary.ini: error: no sizes in [Feed Table]: the diameter field is left "
                  "empty, so no pick computes a spindle speed (the window beeps)\n"
                  "binary.ini:1: warning: [DATA] has no cutting_edges: the teeth label shows "
                  "\"NA\" and the teeth field 2\n"
                  "nodata.ini:1: warning: is not a tool: it has no [DATA] section (is [DAT] a "
                  "typo?), so the tool list leaves it out\n"
                  "noname.ini:1: warning: is not a tool: [DATA] has no Name, so the tool list "
                  "leaves it out\n"
                  "1 tool, 1 error, 5 warnings\n",
                  1},
        CheckCase{"QuietPrintsErrorsOnly",
                  {{"t.ini", "[DATA]\nName=T\n[Materials]\nS=90\n[Feed Table]\n8=0.03\n"}},
                  {"-q"},
                  "t.ini:4: error: [Materials] S: no feed column after the cutting speed (the "
                  "window shows \"List index out of bounds (1)\")\n"
                  "1 tool, 1 error, 1 warning\n",
                  1},
        CheckCase{"WerrorFailsOnWarnings",
                  {{"t.ini", "[DATA]\nName=T\ncutting_edges=2\n[Materials]\nS=90,1\n"
                             "[Feed Table]\n8=0.03\n[Tool]\n"},
                   {"CNC_Para.ini", kMachine}},
                  {"--quiet", "--werror"},
                  "1 tool, 0 errors, 1 warning\n",
                  1}),
    CaseName());

// A size written with both decimal marks reads under neither decimal separator, so the
// user's separator never changes a finding.
TEST(Checker, BothDecimalMarksReadUnderNeitherSeparator) {
    TempFolder folder;
    folder.Write("t.ini", "[DATA]\nName=T\ncutting_edges=2\n[Materials]\nS=90,1\n"
                          "[Feed Table]\n1.000,5=0.03\n");
    folder.Write("CNC_Para.ini", kMachine);
    std::ostringstream out, err;
    EXPECT_EQ(RunCheck({folder.Path().string()}, out, err), 1);
    EXPECT_EQ(out.str(), "t.ini:7: error: [Feed Table] 1.000,5: size \"1.000,5\" is not a "
                         "diameter in mm\n"
                         "1 tool, 1 error, 0 warnings\n");
}

TEST(Checker, ToolsBeyondTheListAreNamed) {
    TempFolder folder;
    for (int i = 0; i < 502; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "t%03d.ini", i);
        folder.Write(name, "[DATA]\nName=Tool " + std::to_string(i) +
                               "\ncutting_edges=2\n[Materials]\nS=90,1\n[Feed Table]\n8=0.03\n");
    }
    folder.Write("CNC_Para.ini", kMachine);
    std::ostringstream out, err;
    EXPECT_EQ(RunCheck({folder.Path().string()}, out, err), 0);
    EXPECT_EQ(out.str(),
              "t500.ini: note: tool \"Tool 500\" is not listed: the list holds 500 tools\n"
              "t501.ini: note: tool \"Tool 501\" is not listed: the list holds 500 tools\n"
              "500 tools, 0 errors, 0 warnings\n");
}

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

// The hostile folder the window survives: notes, never a hang or a crash.
TEST(Checker, HostileFolder) {
    TempFolder folder;
    WriteHostileFolder(folder.Path());
    std::ostringstream out, err;
    const int status = RunCheck({folder.Path().string()}, out, err);
    EXPECT_TRUE(status == 0 || status == 1);
    const std::string text = out.str();
    EXPECT_NE(text.find("big.ini: note: is not a tool: larger than 4 MiB"), std::string::npos);
    EXPECT_NE(text.find("dangling.ini: note: is not a tool: a link that leads nowhere"),
              std::string::npos);
    EXPECT_NE(text.find("device.ini: note: is not a tool: not a regular file"), std::string::npos);
    EXPECT_NE(text.find("pipe.ini: note: is not a tool: not a regular file"), std::string::npos);
    EXPECT_NE(text.find("n19999.ini: note: is not a tool: it has no [DATA] section"),
              std::string::npos);
    EXPECT_TRUE(text.ends_with("\n3 tools, 2 errors, 4 warnings\n"))
        << text.substr(text.size() - 200);
}

} // namespace
