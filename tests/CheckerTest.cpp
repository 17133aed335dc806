// feedwright-check on small tool folders written into a fresh folder: the exact lines
// printed and the exit status, one row per kind of mistake.
#include "ExampleToolFile.h"
#include "HostileFolder.h"
#include "TempFolder.h"
#include "check/CheckCommand.h"
#include "check/ToolCheck.h"

#include "NamedCase.h"

#include <gtest/gtest.h>

#include <sstream>
#include <sys/stat.h>

namespace {

using named_case::PrintTo;

using Files = std::vector<std::pair<std::string, std::string>>;

// With this machine file in the folder, the note about a missing one stays out of the expected
// output. It sets no MAX_FEED, so the default of 10000 mm/min holds: the DecimalCommas row, whose
// feed 025 reads as 25 mm, gets 15915.49 x 2 x 25 = 795774.50 mm/min and is warned of. Lower
// MAX_RPM below 15915.49 and that pick would begin to warn about its spindle speed too.
const char* const kMachine = "[PARAMETERS]\nMAX_RPM=24000\nMIN_RPM=0\n";

// A 6 mm cutter with a material in no group and a cut type of each kind of mistake.
const char* const kCutTool = "[DATA]\nName=T\ncutting_edges=2\n[Materials]\nPlywood=300,1\n"
                             "Aluminium=300,1\n[Feed Table]\n6=0.05\n[Cut Type_AE_AP]\n"
                             "Slot=1.0xD,1.0xD\nWide=8,2\nZero=0,2\nWord=full,2\n"
                             "Commas=0,5,2\nDefault=NA,NA\n";

// One run of the checker: the files to write, the options, and the whole output and exit status it
// must give. The order of files does not matter to the output: FilesThatAreNoTools gives
// noname.ini first, yet its findings come by file name, from big.ini on. Within one file, findings
// without a line number come before those with one, as binary.ini shows there.
struct CheckCase {
    const char* name;
    Files files;
    std::vector<std::string> options; // the folder is added last
    std::string out;
    int status;
};

// The rows fix how findings add up to a status: an error gives 1, while warnings and notes alone
// give 0 unless --werror is set. -q hides warnings from the lines but not from the count, so
// QuietPrintsErrorsOnly still ends in 1 warning. Notes are left out of the summary: NoMachineFile
// prints one and still counts 0 errors and 0 warnings.
class CheckerOutput : public testing::TestWithParam<CheckCase> {};

// The files must be there before RunCheck reads the folder, and the folder's path is known only
// once the folder exists, so the path cannot stand in the table and is added here.
TEST_P(CheckerOutput, LinesAndStatus) {
    const CheckCase& c = GetParam();
    // A folder per case keeps the files of one row out of the next. Names given twice, T numbers
    // given twice and the machine's limits are judged across a whole folder, so a leftover file
    // would change the findings of a row that never names it.
    TempFolder folder;
    // The bytes must reach the file unchanged, zero bytes and carriage returns included.
    // Utf16WithoutByteOrderMark builds its string with an explicit length of 28, 14 characters of
    // two bytes each, because a string made from the bare literal would end at the zero after its
    // first bracket.
    for (const auto& [name, bytes] : c.files)
        folder.Write(name, bytes);
    std::vector<std::string> args = c.options;
    args.push_back(folder.Path().string());
    std::ostringstream out, err;
    EXPECT_EQ(RunCheck(args, out, err), c.status);
    // The whole text is compared, so figures, order, folding and plurals count to the last
    // character. Traced for TableFeedAboveMaxFeed: 400 m/min on 8 mm is 15915.49 1/min, x 2 teeth
    // x 0.3 mm = 9549.29 mm/min, and 8000 / 9549.29 = 0.84 of the feed. Size 6 gives 21220.66 x 2
    // x 0.2 = 8488.26 and folds into the same line, which quotes the worse of the two. Size 3
    // gives 848.83 and passes.
    EXPECT_EQ(out.str(), c.out);
    // Findings, errors among them, belong on standard output. Standard error is for a run that
    // could not be done, such as one with an unknown option, so it stays empty in every row here.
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
                  // The feed "025" read as 25 mm per tooth: no machine feeds that fast.
                  "t.ini:6: warning: [Materials] Alu with size 6: table feed 795774.50 is above "
                  "MAX_FEED 10000 (the default): the machine runs 10000, so each tooth takes "
                  "0.01\u00D7 its feed\n"
                  "t.ini:8: warning: [Feed Table] 6: \"0,025,0,045\" has a decimal comma inside "
                  "a list; it reads as 4 feeds 0, 025, 0, 045\n"
                  "1 tool, 1 error, 3 warnings\n",
                  1},
        CheckCase{"MisspeltSectionsAndDefaults",
                  {{"t.ini", "[DATA]\nName=T\ncuting_edges=3\n[Material]\nSteel=90,3\n"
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
        CheckCase{"LinesWithoutEquals",
                  {{"t.ini", "[DATA]\nName=T\ncutting_edges=2\n[Materials]\nSteel=90,1\n"
                             "Tool steel 1.2312 110,1\n[Feed Table]\n8 0.032,0.04\n10=0.03\n"},
                   {"CNC_Para.ini", kMachine}},
                  {},
                  "t.ini:6: warning: [Materials] line \"Tool steel 1.2312 110,1\" has no \"=\": "
                  "the window does not list this material\n"
                  "t.ini:8: warning: [Feed Table] line \"8 0.032,0.04\" has no \"=\": the "
                  "window does not list this size\n"
                  "1 tool, 0 errors, 2 warnings\n",
                  0},
        CheckCase{"SpeedsAndFeedsNotAboveZero",
                  {{"t.ini", "[DATA]\nName=T\ncutting_edges=2\n[Materials]\nSteel=-90,1\n"
                             "Alu=0,1\nCopper=200,2\n[Feed Table]\n3=-0.012,0\n-6=0.02,0.03\n"},
                   {"CNC_Para.ini", kMachine}},
                  {},
                  "t.ini:5: warning: [Materials] Steel: cutting speed \"-90\" is not above 0: "
                  "every size gives a spindle speed and table feed of 0 or below\n"
                  "t.ini:6: warning: [Materials] Alu: cutting speed \"0\" is not above 0: every "
                  "size gives a spindle speed and table feed of 0 or below\n"
                  "t.ini:9: warning: [Feed Table] 3: feed 1 \"-0.012\" is not above 0: picking "
                  "it with [Materials] Steel gives a table feed of 0 or below\n"
                  "t.ini:9: warning: [Feed Table] 3: feed 2 \"0\" is not above 0: picking it "
                  "with [Materials] Copper gives a table feed of 0 or below\n"
                  "t.ini:10: warning: [Feed Table] -6: a diameter below 0 gives spindle speeds "
                  "below 0\n"
                  "1 tool, 0 errors, 5 warnings\n",
                  0},
        CheckCase{"SpindleSpeedBeyondTheMachine",
                  {{"t.ini", "[DATA]\nName=T\ncutting_edges=2\n[Materials]\nAlu=400,1\n"
                             "Brass=300,1\nPlastic=350,1\n[Feed Table]\n3=0.01\n2=0.01\n"
                             "300=0.1\n"},
                   {"CNC_Para.ini", "[PARAMETERS]\nMAX_RPM=18000\nMIN_RPM=500\n"}},
                  {},
                  "t.ini:5: warning: [Materials] Alu with 2 sizes (3, 2): spindle speed up to "
                  "63661.98 is above MAX_RPM 18000: the machine runs 18000, so at the table "
                  "feed shown each tooth takes up to 3.54\u00D7 its feed\n"
                  "t.ini:5: warning: [Materials] Alu with size 300: spindle speed 424.41 is "
                  "below MIN_RPM 500: the machine runs 500, so at the table feed shown each "
                  "tooth takes 0.85\u00D7 its feed\n"
                  "t.ini:6: warning: [Materials] Brass with 2 sizes (3, 2): spindle speed up to "
                  "47746.48 is above MAX_RPM 18000: the machine runs 18000, so at the table "
                  "feed shown each tooth takes up to 2.65\u00D7 its feed\n"
                  "t.ini:6: warning: [Materials] Brass with size 300: spindle speed 318.31 is "
                  "below MIN_RPM 500: the machine runs 500, so at the table feed shown each "
                  "tooth takes 0.64\u00D7 its feed\n"
                  "t.ini:7: warning: [Materials] Plastic with 2 sizes (3, 2): spindle speed up "
                  "to 55704.23 is above MAX_RPM 18000: the machine runs 18000, so at the table "
                  "feed shown each tooth takes up to 3.09\u00D7 its feed\n"
                  "t.ini:7: warning: [Materials] Plastic with size 300: spindle speed 371.36 is "
                  "below MIN_RPM 500: the machine runs 500, so at the table feed shown each "
                  "tooth takes 0.74\u00D7 its feed\n"
                  "1 tool, 0 errors, 6 warnings\n",
                  0},
        CheckCase{"OnePickAboveTheSpindle",
                  {{"t.ini", "[DATA]\nName=T\ncutting_edges=2\n[Materials]\nAlu=400,1\n"
                             "[Feed Table]\n3=0.01\n12=0.05\n"},
                   {"CNC_Para.ini", "[PARAMETERS]\nMAX_RPM=18000\n"}},
                  {},
                  "t.ini:5: warning: [Materials] Alu with size 3: spindle speed 42441.32 is "
                  "above MAX_RPM 18000: the machine runs 18000, so at the table feed shown each "
                  "tooth takes 2.36\u00D7 its feed\n"
                  "1 tool, 0 errors, 1 warning\n",
                  0},
        CheckCase{"EmptyMachineFile",
                  {{"t.ini", kExampleToolFile}, {"CNC_Para.ini", "\r\n"}},
                  {},
                  "CNC_Para.ini: warning: the machine file is empty: the spindle-speed limits "
                  "are the defaults, MAX_RPM 10000 and MIN_RPM 0\n"
                  "1 tool, 0 errors, 1 warning\n",
                  0},
        CheckCase{"MisspeltMachineSection",
                  {{"t.ini", kExampleToolFile}, {"CNC_Para.ini", "[PARAMETER]\nMAX_RPM=18000\n"}},
                  {},
                  "CNC_Para.ini:1: warning: the machine file has no [PARAMETERS] section (is "
                  "[PARAMETER] a typo?): the spindle-speed limits are the defaults, MAX_RPM "
                  "10000 and MIN_RPM 0\n"
                  "1 tool, 0 errors, 1 warning\n",
                  0},
        // MAX_FEED: picks whose table feed the machine cannot run, folded per material.
        CheckCase{"TableFeedAboveMaxFeed",
                  {{"t.ini", "[DATA]\nName=T\ncutting_edges=2\n[Materials]\nAlu=400,1\n"
                             "[Feed Table]\n3=0.01\n6=0.2\n8=0.3\n"},
                   {"CNC_Para.ini", "[PARAMETERS]\nMAX_RPM=50000\nMAX_FEED=8000\n"}},
                  {},
                  "t.ini:5: warning: [Materials] Alu with 2 sizes (6, 8): table feed up to "
                  "9549.29 is above MAX_FEED 8000: the machine runs 8000, so each tooth takes "
                  "down to 0.84\u00D7 its feed\n"
                  "1 tool, 0 errors, 1 warning\n",
                  0},
        // A limit of 0 would divide every feed by 0: reported, and no pick is held to it.
        CheckCase{"MachineLimitsThatCannotBeRight",
                  {{"t.ini", "[DATA]\nName=T\ncutting_edges=2\n[Materials]\nAlu=400,1\n"
                             "[Feed Table]\n3=0.01\n"},
                   {"CNC_Para.ini", "[PARAMETERS]\nMAX_RPM=0\nMIN_RPM=-18000\n"}},
                  {},
                  "CNC_Para.ini:2: warning: [PARAMETERS] MAX_RPM 0 is not above 0: no machine "
                  "runs so, and no pick is checked against the limits\n"
                  "CNC_Para.ini:3: warning: [PARAMETERS] MIN_RPM -18000 is below 0: no machine "
                  "runs so, and no pick is checked against the limits\n"
                  "1 tool, 0 errors, 2 warnings\n",
                  0},
        CheckCase{"MachineFileThatIsAlsoATool",
                  {{"CNC_Para.ini", "[DATA]\nName=T\ncutting_edges=2\n[Materials]\nAlu=400,1\n"
                                    "[Feed Table]\n3=0.01\n[PARAMETERS]\nMAX_RPM=50000\n"}},
                  {},
                  "CNC_Para.ini: warning: is both the machine file and a tool: the window lists "
                  "it as a tool and reads its [PARAMETERS] as the machine's limits; keep tools "
                  "and the machine apart\n"
                  "1 tool, 0 errors, 1 warning\n",
                  0},
        CheckCase{"MisspeltMachineKeyAndLimitsCrossed",
                  {{"t.ini", kExampleToolFile},
                   {"CNC_Para.ini", "[PARAMETERS]\nMAXRPM=18000\nMIN_RPM=0x4E20\n"}},
                  {},
                  "CNC_Para.ini:2: warning: [PARAMETERS] MAXRPM is never read; did you mean "
                  "MAX_RPM? The default 10000 is used\n"
                  "CNC_Para.ini:3: warning: MIN_RPM 20000 is above MAX_RPM 10000 (the "
                  "default)\n"
                  "1 tool, 0 errors, 2 warnings\n",
                  0},
        CheckCase{"Utf16WithoutByteOrderMark",
                  {{"u.ini", std::string("[\0D\0A\0T\0A\0]\0\n\0N\0a\0m\0e\0=\0U\0\n\0", 28)},
                   {"t.ini", kExampleToolFile},
                   {"CNC_Para.ini", kMachine}},
                  {},
                  "u.ini: warning: is not a tool: it looks like UTF-16 text saved without a "
                  "byte-order mark, which is read as 8-bit text; save it as UTF-8, or as "
                  "UTF-16 with a byte-order mark\n"
                  "1 tool, 0 errors, 1 warning\n",
                  0},
        CheckCase{"FollowOnErrorsFolded",
                  {{"t.ini", "[DATA]\nName=T\ncutting_edges=2\n[Materials]\nSteel=90,3\n"
                             "[Feed Table]\n6=0.01\n8=0.02\n10=0.03,0.04\n12=0.05,0.06,0.07\n"},
                   {"CNC_Para.ini", kMachine}},
                  {},
                  "t.ini:5: error: [Materials] Steel: feed column 3, but 3 sizes (6, 8, 10) "
                  "have fewer feeds\n"
                  "t.ini:9: warning: [Feed Table] 10: 2 feeds, but size 6 (line 7) has 1\n"
                  "t.ini:10: warning: [Feed Table] 12: 3 feeds, but size 6 (line 7) has 1\n"
                  "1 tool, 1 error, 2 warnings\n",
                  1},
        CheckCase{"CutTypes",
                  {{"t.ini", kCutTool},
                   {"CNC_Para.ini", "[PARAMETERS]\nMAX_RPM=24000\nSPINDLE_POWER=0.5\n"}},
                  {},
                  // n 15915.49, vf 1591.55, hm 0.031831, kc 1625.9: 1.5526 kW at the cutter.
                  "t.ini:4: note: [Materials] Plywood is in no work-material group: its cuts "
                  "get no power figures; name its group in CNC_Materials.ini\n"
                  "t.ini:10: warning: [Cut Type_AE_AP] Slot with [Materials] Aluminium and size "
                  "6: 1.94 kW at the spindle, above SPINDLE_POWER 0.5 kW; at ap 0.25xD it needs "
                  "0.49 kW\n"
                  "t.ini:11: warning: [Cut Type_AE_AP] Wide: ae \"8\" is wider than every cutter "
                  "of the tool, so the cut type gives no figures\n"
                  "t.ini:12: warning: [Cut Type_AE_AP] Zero: ae \"0\" is not above 0: no cut is "
                  "that, so it gives no figures\n"
                  "t.ini:13: note: [Cut Type_AE_AP] Word: ae \"full\" is neither mm nor a "
                  "multiple of D (\"0.5xD\"), so the cut type gives no figures\n"
                  "t.ini:14: warning: [Cut Type_AE_AP] Commas: \"0,5,2\" splits into 3 items at "
                  "its commas and blanks: ae is \"0\", ap \"5\" (write decimal points, or quote "
                  "each value)\n"
                  "t.ini:14: warning: [Cut Type_AE_AP] Commas: ae \"0\" is not above 0: no cut "
                  "is that, so it gives no figures\n"
                  "t.ini:15: note: [Cut Type_AE_AP] Default: ae \"NA\" is neither mm nor a "
                  "multiple of D (\"0.5xD\"), so the cut type gives no figures\n"
                  "1 tool, 0 errors, 5 warnings\n",
                  0},
        // An ae far below any finishing width asks a feed no cutter takes: said once per
        // cut type, with its worst size; a fine finish (0.1 mm of 6) is no slip.
        CheckCase{"ChipThinningOfASlip",
                  {{"t.ini", "[DATA]\nName=T\ncutting_edges=2\n[Materials]\nAluminium=300,1\n"
                             "[Feed Table]\n6=0.05\n8=0.05\n[Cut Type_AE_AP]\nTiny=0.0001,1\n"
                             "Finish=0.1,5\n"},
                   {"CNC_Para.ini", kMachine}},
                  {},
                  "t.ini:10: warning: [Cut Type_AE_AP] Tiny: ae \"0.0001\" thins the chip 141.4 "
                  "times on size 8: a feed per tooth of 7.0711 mm to program; check ae\n"
                  "1 tool, 0 errors, 1 warning\n",
                  0},
        // Past the cuts one tool's check computes (here 2 x 101 x 100 = 20,200), the tool
        // is said to be, and its cuts are not checked: the check stays within seconds.
        CheckCase{"MoreCutsThanACheckComputes",
                  {{"t.ini",
                    [] {
                        std::string t = "[DATA]\nName=T\ncutting_edges=2\n[Materials]\n"
                                        "Aluminium=300,1\nSteel=100,1\n[Feed Table]\n";
                        // Both ends count: 10 to 110 is 101 sizes. One fewer would give 2 x 100 x
                        // 100 = 20000 cuts, exactly the bound the message names. Starting at 10 mm
                        // keeps other warnings away: 300 m/min on 10 mm is 9549.30 1/min, below
                        // 24000, and x 2 x 0.05 = 954.93 mm/min is below 10000; larger cutters
                        // turn slower still.
                        for (int d = 10; d <= 110; ++d)
                            t += std::to_string(d) + "=0.05\n";
                        t += "[Cut Type_AE_AP]\n";
                        for (int c = 1; c <= 100; ++c)
                            t += "C" + std::to_string(c) + "=0.5xD,1\n";
                        return t;
                    }()},
                   {"CNC_Para.ini", kMachine}},
                  {},
                  "t.ini:110: warning: [Cut Type_AE_AP] 100 cut types with 2 materials and 101 "
                  "sizes make 20200 cuts, past the 20000 one tool's check computes: its cuts are "
                  "not checked (split the tool, or give fewer cut types)\n"
                  "1 tool, 0 errors, 1 warning\n",
                  0},
        // T numbers: each a whole number of a size listed, once in the folder; a size
        // without one where the others have theirs is a note.
        CheckCase{"ToolNumbers",
                  {{"a.ini", "[DATA]\nName=A\ncutting_edges=2\n[Materials]\nSteel=100,1\n"
                             "[Feed Table]\n6=0.05\n8=0.05\n10=0.05\n[Tool Numbers]\n6=13\n"
                             "8=T14\n12=15\n"},
                   {"b.ini", "[DATA]\nName=B\ncutting_edges=2\n[Materials]\nSteel=100,1\n"
                             "[Feed Table]\n4=0.05\n[Tool Numbers]\n4=13,2\n"},
                   {"CNC_Para.ini", kMachine}},
                  {},
                  "a.ini:10: note: [Tool Numbers] gives no T number to size 10, though it gives "
                  "the other sizes theirs\n"
                  "a.ini:12: warning: [Tool Numbers] 8: \"T14\" is no T number: a whole number "
                  "from 1 to 99999, and after a comma a pocket of at least 1\n"
                  "a.ini:13: warning: [Tool Numbers] 12: [Feed Table] has no size 12, so the T "
                  "number names no cutter\n"
                  "b.ini:9: warning: [Tool Numbers] 4: T13 is also the T number of a.ini size 6: "
                  "a machine's tool table holds one tool under each number\n"
                  "2 tools, 0 errors, 3 warnings\n",
                  0},
        // A limit given twice: the first counts for every reader, and the checker says so.
        CheckCase{"MachineLimitGivenTwice",
                  {{"tool.ini", kExampleToolFile},
                   {"CNC_Para.ini", "[PARAMETERS]\nMAX_RPM=24000\nSPINDLE_POWER=20\n"
                                    "MAX_RPM=12000\n=1\n=2\n[PARAMETERS]\nSPINDLE_POWER=5\n"}},
                  {},
                  "CNC_Para.ini:4: warning: [PARAMETERS] MAX_RPM is given again (first at line "
                  "2); only the first counts\n"
                  "CNC_Para.ini:7: warning: [PARAMETERS] is given again (first at line 1); only "
                  "the first counts\n"
                  "1 tool, 0 errors, 2 warnings\n",
                  0},
        // Figures beyond the range of numbers, from the tool file or the shop's table: a
        // finding naming the cut, never an abort, never a power above the rating.
        CheckCase{"CutBeyondTheRangeOfNumbers",
                  {{"t.ini", "[DATA]\nName=T\ncutting_edges=2\n[Materials]\nAluminium=300,1\n"
                             "[Feed Table]\n6=0.05\n8=0.05\n[Cut Type_AE_AP]\nOvf=1xD,1e4930\n"},
                   {"CNC_Para.ini", "[PARAMETERS]\nMAX_RPM=24000\nSPINDLE_POWER=2.2\n"}},
                  {},
                  "t.ini:10: warning: [Cut Type_AE_AP] Ovf with [Materials] Aluminium and 2 "
                  "sizes (6, 8): cannot be computed: a figure is beyond the range of numbers\n"
                  "1 tool, 0 errors, 1 warning\n",
                  0},
        CheckCase{"ShopForceBeyondTheRangeOfNumbers",
                  {{"t.ini", "[DATA]\nName=T\ncutting_edges=2\n[Materials]\nSteel=100,1\n"
                             "[Feed Table]\n6=0.05\n[Cut Type_AE_AP]\nSlot=1xD,1xD\n"},
                   {"CNC_Para.ini", "[PARAMETERS]\nMAX_RPM=24000\nSPINDLE_POWER=2.2\n"},
                   {"CNC_Materials.ini", "[Steel]\nKC11=1.1e4932\nMC=0.25\nNAMES=Steel\n"}},
                  {},
                  "t.ini:9: warning: [Cut Type_AE_AP] Slot with [Materials] Steel and size 6: "
                  "cannot be computed: a figure is beyond the range of numbers\n"
                  "1 tool, 0 errors, 1 warning\n",
                  0},
        // A shop's table cut past its groups: the material's group is there, but after the
        // cut, so the advice names where the table is read to, not "name its group".
        CheckCase{"MaterialPastWhereTheShopTableIsCut",
                  {{"t.ini", "[DATA]\nName=T\ncutting_edges=2\n[Materials]\nZorba=100,1\n"
                             "[Feed Table]\n6=0.05\n[Cut Type_AE_AP]\nSlot=1xD,1\n"},
                   {"CNC_Para.ini", kMachine},
                   {"CNC_Materials.ini",
                    [] {
                        std::string groups;
                        for (int g = 0; g < 1000; ++g)
                            groups += "[G" + std::to_string(g) + "]\nKC11=100\nMC=0.2\nNAMES=n" +
                                      std::to_string(g) + "\n";
                        // This group is as complete as the ones before it, so only its place in
                        // the file keeps it out. Its material then has no group, which is a note
                        // and not a warning: the summary counts just the one warning for the
                        // table.
                        return groups + "[Zorba]\nKC11=900\nMC=0.2\nNAMES=Zorba\n";
                    }()}},
                  {},
                  "CNC_Materials.ini:4001: warning: [Zorba] is past the 1000 groups a table "
                  "holds: it and the groups after it are not read\n"
                  "t.ini:4: note: [Materials] Zorba is in no work-material group: its cuts get "
                  "no power figures; name its group in CNC_Materials.ini before line 4001, where "
                  "the table is cut\n"
                  "1 tool, 0 errors, 1 warning\n",
                  0},
        // Without [Materials] the window picks the default entry, and so does the cut check:
        // a cut wider than the 6 and 8 mm cutters is as wide for that material.
        CheckCase{"CutTypeWithoutMaterials",
                  {{"t.ini", "[DATA]\nName=T\ncutting_edges=2\n[Feed Table]\n6=0.05\n8=0.06\n"
                             "[Cut Type_AE_AP]\nWide=20,1\n"},
                   {"CNC_Para.ini", kMachine}},
                  {},
                  "t.ini: warning: no materials in [Materials]: the cutting speed becomes 1.0 "
                  "m/min and the feed column 1\n"
                  "t.ini:8: warning: [Cut Type_AE_AP] Wide: ae \"20\" is wider than every cutter "
                  "of the tool, so the cut type gives no figures\n"
                  "1 tool, 0 errors, 2 warnings\n",
                  0},
        CheckCase{
            "SpindleAndShopMaterials",
            {{"t.ini",
              "[DATA]\nName=T\ncutting_edges=2\n[Materials]\nPlywood=300,1\n[Feed Table]\n6=0.05\n"
              "[Cut Type_AE_AP]\nSlot=1.0xD,1.0xD\n"},
             {"CNC_Para.ini", "[PARAMETERS]\nMAX_RPM=24000\nSPINDLE_POWER=lots\n"
                              "SPINDLE_EFFICIENCY=1.5\n"},
             {"cnc_materials.ini", "[Plywood]\nKC11=45\nMC=0.5\nNAMES=Plywood\n"
                                   "[Foam]\nKC11=-1\nMC=0.5\nNAMES=Foam\n"}},
            {},
            // The shop's group holds Plywood: no note for it, and no "not a tool".
            "cnc_materials.ini:5: warning: [Foam] KC11 \"-1\" is not a number above 0: "
            "the group is not used\n"
            "CNC_Para.ini:3: warning: [PARAMETERS] SPINDLE_POWER \"lots\" is not a number "
            "of kW: no cut is held against the spindle's power\n"
            "CNC_Para.ini:4: warning: [PARAMETERS] SPINDLE_EFFICIENCY \"1.5\" is no share "
            "above 0 and at most 1: 0.8 is used\n"
            "1 tool, 0 errors, 3 warnings\n",
            0},
        CheckCase{"ZeroMaxFeed",
                  {{"t.ini", kExampleToolFile}, {"CNC_Para.ini", "[PARAMETERS]\nMAX_FEED=0\n"}},
                  {},
                  "CNC_Para.ini:2: warning: [PARAMETERS] MAX_FEED 0 is not above 0: no machine "
                  "feeds so, and no table feed is checked against it\n"
                  "1 tool, 0 errors, 1 warning\n",
                  0},
        CheckCase{"NoMachineFile",
                  {{"t.ini", kExampleToolFile}},
                  {},
                  "CNC_Para.ini: note: no machine file: no pick is held to a machine's limits "
                  "(the window assumes MAX_RPM 10000 and MIN_RPM 0); write CNC_Para.ini with "
                  "[PARAMETERS] MAX_RPM, MIN_RPM and MAX_FEED for your machine\n"
                  "1 tool, 0 errors, 0 warnings\n",
                  0},
        // Limits nobody set are no limits: a pick at 47,746 1/min and 28,648 mm/min is
        // one note for the folder, not a warning per pick (with a machine file it is
        // warned of: MachineFileAndLimits).
        CheckCase{"NoLimitsNobodySet",
                  {{"t.ini", "[DATA]\nName=T\ncutting_edges=2\n[Materials]\nAlu=300,1\n"
                             "[Feed Table]\n2=0.3\n"}},
                  {},
                  "CNC_Para.ini: note: no machine file: no pick is held to a machine's limits "
                  "(the window assumes MAX_RPM 10000 and MIN_RPM 0); write CNC_Para.ini with "
                  "[PARAMETERS] MAX_RPM, MIN_RPM and MAX_FEED for your machine\n"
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
    // The tool's only size is the faulty one, with a point among its digits and a comma before the
    // last. The teeth, the material and the machine file are in order, so whatever is printed
    // comes from this size.
    folder.Write("t.ini", "[DATA]\nName=T\ncutting_edges=2\n[Materials]\nS=90,1\n"
                          "[Feed Table]\n1.000,5=0.03\n");
    folder.Write("CNC_Para.ini", kMachine);
    std::ostringstream out, err;
    EXPECT_EQ(RunCheck({folder.Path().string()}, out, err), 1);
    // The key stands twice in the line: first as the entry of [Feed Table], then quoted as the
    // size that could not be read. The tool is left with no usable size, yet no follow-on finding
    // is added for that, so the summary holds this one error.
    EXPECT_EQ(out.str(), "t.ini:7: error: [Feed Table] 1.000,5: size \"1.000,5\" is not a "
                         "diameter in mm\n"
                         "1 tool, 1 error, 0 warnings\n");
}

// The list holds 500 tools, so of 502 the last two by file name, t500 and t501, are named in
// notes. They are not counted: the summary says 500 tools, and notes leave the status at 0.
TEST(Checker, ToolsBeyondTheListAreNamed) {
    TempFolder folder;
    for (int i = 0; i < 502; ++i) {
        // Three digits with leading zeros keep the order of names the order of numbers; t10.ini
        // would otherwise sort before t2.ini, and other tools would fall off the end of the list.
        // The longest name, t501.ini, takes 9 of the 16 bytes with its closing zero.
        char name[16];
        std::snprintf(name, sizeof name, "t%03d.ini", i);
        // Each tool gets a Name of its own, since a shared one is a warning, and a pick within the
        // limits: 90 m/min on 8 mm is 3580.99 1/min. That leaves the two notes as the only lines
        // before the summary.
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

// Tools are checked on workers ahead of printing; an observer of every pick has them
// checked one after another. Both say the same findings in the same order: a folder of
// tools with mistakes, names given twice, the machine file and files that are no tools
// between them, and tools beyond the list.
TEST(Checker, SameFindingsWhetherCheckedAheadOrInTurn) {
    TempFolder folder;
    for (int i = 0; i < 520; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "t%03d.ini", i);
        // The second feed of size 1 takes three forms: x, which is no number, for multiples of 7;
        // -0.01 for the other multiples of 5; and a plain 0.03 for the rest. So 35 gets x, 10 gets
        // -0.01 and 11 gets 0.03. Tools side by side thus differ in their mistakes, not just in
        // their file names.
        const std::string feed = i % 7 == 0 ? "x" : i % 5 == 0 ? "-0.01" : "0.03";
        // More mistakes are built in: i % 50 repeats the names over the folder, such as Tool 3 for
        // 3, 53 and 103; i * 3 gives tool 0 a cutting speed of 0; and Alu asks for feed column 2,
        // which size 8 with its single feed does not have. That last error is in every tool, so a
        // listed tool never comes out without a finding.
        folder.Write(name, "[DATA]\nName=Tool " + std::to_string(i % 50) +
                               "\ncutting_edges=2\n[Materials]\nS=" + std::to_string(i * 3) +
                               ",1\nAlu=400,2\n[Feed Table]\n1=0.01," + feed + "\n8=0.03\n");
        // The multiples of 97 up to 485 add six files without [DATA], which the checker meets
        // among the tools. Their numbers are not padded, and the suffix keeps them from writing
        // over a tool: t97-notes.ini stands beside t097.ini.
        if (i % 97 == 0) folder.Write("t" + std::to_string(i) + "-notes.ini", "no tool\n");
    }
    // The machine file is written under another name and renamed before either check runs, so both
    // see CNC_Para.ini and no t250a.ini. Its MIN_RPM is no number, a mistake of its own, and
    // MAX_RPM 9000 is far below what Alu needs on 1 mm: 400000 / pi = 127323.95 1/min.
    folder.Write("t250a.ini", "[PARAMETERS]\nMAX_RPM=9000\nMIN_RPM=x\n");
    std::rename(folder.Path("t250a.ini").c_str(), folder.Path("CNC_Para.ini").c_str());
    // Runs the whole check on the folder and returns what it said as text, the findings in the
    // order they arrived and the summary last. The folder is not written to between the two calls,
    // so a difference comes from the way the tools were checked.
    const auto check = [&](bool inTurn) {
        std::vector<std::string> lines;
        CheckOptions options;
        // lines belongs to this call and outlives the check, so the callback may hold it by
        // reference. It has no lock: findings must arrive one at a time, even when tools are
        // checked on workers. The order of arrival is what the test compares, so nothing here
        // sorts them.
        options.onFinding = [&](const Finding& f) { lines.push_back(FormatFinding(f)); };
        // The observer's body is empty because only its being set counts; left unset, the call
        // takes the path with workers.
        if (inTurn)
            options.onPick = [](const std::string&, const std::string&, const std::string&, bool) {
            };
        const CheckReport report = CheckToolFolder(folder.Path().string(), options);
        // The summary joins the comparison, so the totals must agree as well as the lines.
        lines.push_back(FormatSummary(report));
        return lines;
    };
    const std::vector<std::string> inTurn = check(true);
    // Two empty lists would be equal, so the test first asks for a real amount of text. The 500
    // listed tools each give at least the error of Alu on size 8, and the summary adds a line,
    // which already makes 501.
    EXPECT_GT(inTurn.size(), 500u);
    // Vectors compare element by element, so a finding that is missing, doubled or out of turn
    // fails the test. The run in turn serves as the reference, since its order does not hang on
    // when a worker finishes.
    EXPECT_EQ(check(false), inTurn);
}

// Memory grows with the file, not with its picks: 300 materials x 300 sizes, every pick
// above the spindle's limit, give one finding per material, and no pick is kept.
TEST(Checker, PicksAreFoldedNotKept) {
    TempFolder folder;
    std::string tool = "[DATA]\nName=T\ncutting_edges=2\n[Materials]\n";
    // Speeds run from 100 to 399 m/min. Even the slowest, on the largest cutter of 0.399 mm, needs
    // 100000 / (0.399 pi), about 79777 1/min, so all 300 x 300 = 90000 picks are above MAX_RPM
    // 24000 and each material's finding covers every size.
    for (int i = 0; i < 300; ++i)
        tool += "M" + std::to_string(i) + "=" + std::to_string(100 + i) + ",1\n";
    tool += "[Feed Table]\n";
    // The sizes are 0.100 to 0.399 mm, no two alike. The small feed keeps the table feed within
    // the default MAX_FEED of 10000: the fastest pick, 399 m/min on 0.1 mm, turns about 1270056
    // 1/min, and x 2 x 0.001 is 2540 mm/min. A larger feed could add a second warning per material
    // and break the count.
    for (int i = 0; i < 300; ++i)
        tool += "0." + std::to_string(100 + i) + "=0.001\n";
    folder.Write("t.ini", tool);
    folder.Write("CNC_Para.ini", kMachine);
    const CheckReport report = CheckToolFolder(folder.Path().string());
    // The two counts together show that nothing else was reported: 300 warnings among 300 findings
    // leave no room for an error or a note.
    EXPECT_EQ(report.warnings, 300u);
    EXPECT_EQ(report.findings.size(), 300u);
    // The number in the text shows that the finding stands for all sizes of its material, not for
    // one pick chosen from them.
    EXPECT_NE(report.findings[0].message.find("with 300 sizes"), std::string::npos);
}

// Files that are no tools spend a read budget; past it, large files are not read (and
// the checker says so), small ones still are, so no real tool goes missing.
TEST(Checker, ReadBudgetForFilesThatAreNoTools) {
    TempFolder folder;
    // These names sort before b-large.ini, so their 4 x 4 MiB = 16 MiB use up the budget before
    // the large tool is reached. Each is exactly 4194304 bytes: one more and it would be larger
    // than 4 MiB, which is not read at all and gets another note. resize_file fills the grown part
    // with zero bytes, so no [DATA] is found.
    for (int i = 0; i < 4; ++i) // 16 MiB of files that hold no tool, without disk space
        std::filesystem::resize_file(folder.Write("a" + std::to_string(i) + ".ini", ""),
                                     std::uintmax_t{4} << 20);
    // 70018 bytes in all, above the 64 KiB (65536 bytes) still read once the budget is gone. It
    // has a [DATA] Name like any tool, so it is passed over for its size and not for what it
    // holds.
    folder.Write("b-large.ini", "[DATA]\nName=Large\n" + std::string(70000, ';'));
    // Last by name, this file is met after the budget is gone; it is read all the same and is the
    // 1 tool of the summary.
    folder.Write("c-small.ini", kExampleToolFile);
    folder.Write("CNC_Para.ini", kMachine);
    std::ostringstream out, err;
    EXPECT_EQ(RunCheck({folder.Path().string()}, out, err), 0);
    EXPECT_EQ(out.str(),
              "a0.ini: note: is not a tool: it has no [DATA] section\n"
              "a1.ini: note: is not a tool: it has no [DATA] section\n"
              "a2.ini: note: is not a tool: it has no [DATA] section\n"
              "a3.ini: note: is not a tool: it has no [DATA] section\n"
              "b-large.ini: note: is not read: larger than 64 KiB, after 16 MiB of files that "
              "are no tools (the folder's read budget)\n"
              "1 tool, 0 errors, 0 warnings\n");
}

// The hostile folder the window survives: notes, never a hang or a crash.
TEST(Checker, HostileFolder) {
    TempFolder folder;
    WriteHostileFolder(folder.Path());
    std::ostringstream out, err;
    const int status = RunCheck({folder.Path().string()}, out, err);
    // 2 is the status of a run that could not be done, such as one on a folder that cannot be
    // read. This folder must be checked to its end whatever its files are.
    EXPECT_TRUE(status == 0 || status == 1);
    const std::string text = out.str();
    // The output is not compared whole: one line is looked for per kind of file, here one too
    // large, then a link to nothing, a device, a pipe and a plain file without a tool.
    EXPECT_NE(text.find("big.ini: note: is not a tool: larger than 4 MiB"), std::string::npos);
    EXPECT_NE(text.find("dangling.ini: note: is not a tool: a link that leads nowhere"),
              std::string::npos);
    EXPECT_NE(text.find("device.ini: note: is not a tool: not a regular file"), std::string::npos);
    // A pipe has to be told by its kind and not by reading it: opening one that nobody writes to
    // blocks, and the check would never end.
    EXPECT_NE(text.find("pipe.ini: note: is not a tool: not a regular file"), std::string::npos);
    // A number this high shows that files without a tool are not cut off at 500 as the tool list
    // is: even this one gets its note.
    EXPECT_NE(text.find("n19999.ini: note: is not a tool: it has no [DATA] section"),
              std::string::npos);
    // The line break in front makes the match start at a line; without it, 13 tools would pass for
    // 3 tools. On failure the end of the output is shown instead of all of it.
    EXPECT_TRUE(text.ends_with("\n3 tools, 2 errors, 4 warnings\n"))
        << text.substr(text.size() - 200);
}

} // namespace
