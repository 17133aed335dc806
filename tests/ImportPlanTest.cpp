// The import's plan as data: the result, sizes, materials, the acceptance rule every
// reader shares, the names of tools and files, cut types, and the check before writing.
#include "calc/CuttingFormulas.h"
#include "files/WholeFile.h"
#include "import/Families.h"
#include "import/ImportCommand.h"
#include "import/ToolSplit.h"
#include "import/Verification.h"
#include "numeric/NumberText.h"
#include "tools/ToolFile.h"
#include "tools/ToolFolder.h"
#include "tools/ToolPick.h"

#include "NamedCase.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <zip.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "ImportFixture.h"

namespace {

using named_case::PrintTo;
using namespace import_test;

TEST(Import, ResultAsData) {
    TempFolder folder;
    const std::string source = folder.Write("lib.json", kFusion);
    ImportRequest request;
    request.sources = {source};
    request.folder = folder.Path("tools");
    request.dryRun = true;
    const ImportResult trial = ::Import(request);
    EXPECT_EQ(trial.Status(), 0);
    EXPECT_FALSE(trial.written);
    EXPECT_FALSE(std::filesystem::exists(request.folder));
    EXPECT_EQ(trial.sourceTools, 4u);
    ASSERT_EQ(trial.tools.size(), 4u);
    EXPECT_EQ(trial.tools[0].description, "Flat 6mm");
    EXPECT_EQ(trial.tools[0].source, source);
    EXPECT_EQ(trial.tools[0].diameter, 6);
    const auto skipped = std::count_if(trial.findings.begin(), trial.findings.end(),
                                       [](const Finding& f) { return f.kind == "tools skipped"; });
    EXPECT_EQ(skipped, 2);
    EXPECT_EQ(ImportSummary(trial, request).rfind("would import 4 tools into ", 0), 0u);

    request.dryRun = false;
    const ImportResult done = ::Import(request);
    EXPECT_TRUE(done.written);
    for (const ImportedTool& tool : done.tools)
        EXPECT_TRUE(std::filesystem::exists(request.folder + "/" + tool.fileName)) << tool.fileName;
    std::ostringstream printed;
    PrintImport(done, request, false, printed);
    EXPECT_NE(printed.str().find("\"Flat 8mm\" -> " + done.tools[1].fileName + ", size 8"),
              std::string::npos)
        << printed.str();
}

// An imported file lists its sizes in ascending order, whatever the source's order.
TEST(Import, SizesAscending) {
    TempFolder folder;
    std::string tools;
    for (const char* d : {"0.25", "0.0625", "0.125", "0.03125"})
        tools +=
            std::string(tools.empty() ? "" : ",") +
            R"({"type": "flat end mill", "unit": "inches", "description": "Flat", "vendor": "A",
                    "geometry": {"DC": )" +
            d + R"(, "NOF": 2}, "start-values": {"presets": [{"v_c": 500, "f_z": 0.001}]}})";
    const std::string source = folder.Write("lib.json", "{\"data\": [" + tools + "]}");
    ImportRequest request;
    request.sources = {source};
    request.folder = folder.Path("tools");
    const ImportResult result = ::Import(request);
    ASSERT_EQ(result.Status(), 0);
    ASSERT_EQ(result.toolFiles, 1u);
    const ToolFileReader file(request.folder + "/" + result.tools[0].fileName);
    EXPECT_EQ(file.Sizes(), (std::vector<std::string>{"0.79375", "1.5875", "3.175", "6.35"}));
}

// Names of any length in a source are kept to kMaxSourceText bytes, cut between
// characters: a tool of a 100,000-byte description and a material of 100,000 "ä" give a
// tool file of a few kilobytes and one line per tool.
TEST(Import, MoreMaterialsThanAFeedListHolds) {
    TempFolder folder;
    std::string presets;
    for (int m = 0; m < 999; ++m)
        presets += std::string(m ? "," : "") +
                   R"({"v_c": 100, "f_z": 0.0512, "material": {"query": "M)" + std::to_string(m) +
                   R"("}})";
    const std::string source = folder.Write(
        "lib.json",
        R"({"data": [{"type": "flat end mill", "unit": "millimeters", "description": "Many",
          "geometry": {"DC": 6, "NOF": 2}, "start-values": {"presets": [)" +
            presets + "]}}]}");
    const ImportRun run = Import({source, "-o", folder.Path("tools")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("characters, and the window reads 2047 of a value: 999 materials are "
                           "more than one tool file takes"),
              std::string::npos)
        << run.out.substr(0, 2000);
    EXPECT_EQ(run.out.find("preset M"), std::string::npos) << run.out.substr(0, 2000);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("tools")));
}

// One rule, whatever the format, for what a cutter and a preset must be.
struct RuleCase {
    const char* name;
    long double flutes, diameter;
    long double n, vf, vc, fz;
    bool cutter;
    std::string preset; // why the preset is skipped, "" when taken
};

class AcceptanceRule : public testing::TestWithParam<RuleCase> {};

TEST_P(AcceptanceRule, SameForEveryReader) {
    const RuleCase& c = GetParam();
    EXPECT_EQ(IsFluteCount(c.flutes) && IsDiameter(c.diameter), c.cutter);
    SourceTool tool;
    tool.flutes = 3;
    tool.diameter = 6;
    SourcePreset preset;
    EXPECT_EQ(SetPreset(preset, tool, c.n, c.vf, c.vc, c.fz), c.preset);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptanceRule,
    testing::Values(RuleCase{"SpeedsGiven", 3, 6, 7958, 716.22, 0, 0, true, ""},
                    RuleCase{"CuttingDataGiven", 1000, 10000, 0, 0, 150, 0.05L, true, ""},
                    RuleCase{"HalfAFlute", 2.5L, 6, 7958, 716.22, 0, 0, false, ""},
                    RuleCase{"TooManyFlutes", 1001, 6, 0, 0, 150, 0.05L, false, ""},
                    RuleCase{"NoDiameter", 3, 0, 0, 0, 150, 0.05L, false, ""},
                    RuleCase{"TenMetres", 3, 10000.5L, 0, 0, 150, 0.05L, false, ""},
                    RuleCase{"NoSizeAtAll", 3, 1e-300L, 0, 0, 150, 0.05L, false, ""},
                    RuleCase{
                        "NothingToComputeWith", 3, 6, 0, 716.22, 150, 0, true,
                        "has neither spindle speed and feed nor cutting speed and feed per tooth"},
                    RuleCase{"BeyondAnyFormula", 3, 6, HUGE_VALL, 716.22, 0, 0, true,
                             "has numbers out of range"}),
    CaseName());

// Tools whose numbers cannot be right are left out unasked, with why; those that are
// only doubtful are warned of and kept; --keep-implausible keeps them all, warned of.
struct ImplausibleCase {
    const char* name;
    bool inch;
    long double diameter, n, stepover, stepdown;
    const char* said; // in the warning, "" for none
    bool leftOut;
};

class ImplausibleTools : public testing::TestWithParam<ImplausibleCase> {};

TEST_P(ImplausibleTools, LeftOutOrWarned) {
    const ImplausibleCase& c = GetParam();
    SourceTool tool;
    tool.file = "lib.vtdb";
    tool.description = "T13";
    tool.inch = c.inch;
    tool.diameter = c.diameter;
    tool.flutes = 2;
    SourcePreset preset;
    ASSERT_EQ(SetPreset(preset, tool, c.n, c.n * 2 * 0.05L, 0, 0), "");
    preset.stepover = c.stepover;
    preset.stepdown = c.stepdown;
    tool.presets = {preset};
    for (const bool keep : {false, true}) {
        std::vector<SourceTool> tools = {tool};
        std::vector<Finding> findings;
        EXPECT_EQ(SortOutImplausible(tools, keep, findings), c.leftOut && !keep ? 1u : 0u);
        EXPECT_EQ(tools.size(), c.leftOut && !keep ? 0u : 1u);
        const std::string said = findings.empty() ? "" : findings[0].message;
        EXPECT_EQ(findings.size(), *c.said ? 1u : 0u) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        if (c.leftOut) {
            EXPECT_NE(said.find(keep ? "kept, as --keep-implausible asks"
                                     : "left out (--keep-implausible takes it)"),
                      std::string::npos)
                << said;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImplausibleTools,
    testing::Values(
        ImplausibleCase{"Plain", false, 6, 18000, 3, 6, "", false},
        ImplausibleCase{"SlotAsWideAsTheCutter", false, 6, 18000, 6, 3, "", false},
        ImplausibleCase{"InchRoundingIsNoWiderCut", true, 6.35L, 18000, 6.35L * (1 + 1e-12L), 3, "",
                        false},
        ImplausibleCase{"MillimetresMarkedInch", true, 6.35L * 25.4L, 18000, 0, 0,
                        "it is marked inch, but its numbers are millimetres (6.35 mm read as "
                        "inches)",
                        true},
        ImplausibleCase{"WiderThanTheCutter", true, 0.127L, 18000, 0.508L, 0.508L,
                        "a cut wider than the cutter (stepover 0.508 mm on a 0.127 mm cutter)",
                        true},
        ImplausibleCase{"DeeperThanAHundredDiameters", false, 1, 18000, 0.5L, 101,
                        "a cut deeper than 100 diameters (stepdown 101 mm)", true},
        ImplausibleCase{"DeepButPossible", true, 9.525L, 18000, 3, 322.58L,
                        "a stepdown of 322.58 mm, more than 10 diameters: check it", false},
        ImplausibleCase{"LargeFaceMill", false, 250, 800, 0, 0, "a diameter of 250 mm: check it",
                        false},
        ImplausibleCase{"FastCutter", false, 20, 48000, 0, 0,
                        "a cutting speed of 3015.93 m/min: check it", false}),
    CaseName());

// A library imported again without --force: every file is there already, said for the
// first 20 and counted for the rest.
struct NameCase {
    const char* name;
    std::string tool, file;
};

class SafeFileNames : public testing::TestWithParam<NameCase> {};

TEST_P(SafeFileNames, NoPathTricks) {
    EXPECT_EQ(SafeFileName(GetParam().tool), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SafeFileNames,
    testing::Values(NameCase{"Plain", "Flat end mill 3FL", "flat-end-mill-3fl.ini"},
                    NameCase{"ClimbsOut", "../../etc/passwd", "etc-passwd.ini"},
                    NameCase{"LeadingDotAndDash", ".-hidden", "hidden.ini"},
                    NameCase{"Controls",
                             "a\nb\x1B"
                             "c",
                             "a-b-c.ini"},
                    NameCase{"Umlauts", "Fräser Ø6 4 Zähne", "fraeser-6-4-zaehne.ini"},
                    NameCase{"Decomposed", "Fra\xCC\x88ser", "fraeser.ini"},
                    NameCase{"SharpS", "Schaftfräser groß", "schaftfraeser-gross.ini"},
                    NameCase{"Nordic", "Fres å Ø 3 øl", "fres-aa-3-oel.ini"},
                    NameCase{"Accents", "Fraise à copier é ñ", "fraise-a-copier-e-n.ini"},
                    NameCase{"DecimalComma", "Bohrer 3,5mm, HSS", "bohrer-3.5mm-hss.ini"},
                    NameCase{"NoLatinSpelling", "\xE9\x93\xA3\xE5\x88\x80 6", "6.ini"},
                    NameCase{"NotUtf8", "Fr\xE4ser", "fr-ser.ini"},
                    NameCase{"Empty", "///", "tool.ini"},
                    NameCase{"Long", std::string(300, 'a'), std::string(80, 'a') + ".ini"},
                    NameCase{"WindowsDevice", "CON", "con-tool.ini"},
                    NameCase{"WindowsDeviceBeforeADot", "com1.x", "com1-tool.x.ini"},
                    NameCase{"NoDevice", "console", "console.ini"},
                    NameCase{"TNumberInThreeDigits", "T7 Flat", "t007-flat.ini"},
                    NameCase{"TNumbersOnlyTheFirst", "T28/T25 Ball", "t028-t25-ball.ini"},
                    NameCase{"TNumberOfThreeDigits", "T122 Flat", "t122-flat.ini"},
                    NameCase{"NoTNumber", "T5", "t5.ini"}),
    CaseName());

// Two long names that make one file name: the second's number stays within the 80
// characters the docs promise.
TEST(Import, NumberedFileNamesWithinTheLimit) {
    TempFolder folder;
    const std::string name(90, 'a');
    const std::string source =
        folder.Write("lib.csv", "tool,teeth,material,vc,diameter,fz\n" + name +
                                    "x,2,Steel,100,6,0.05\n" + name + "y,2,Steel,100,6,0.05\n");
    ImportRequest request;
    request.sources = {source};
    request.folder = folder.Path("tools");
    request.dryRun = true;
    const ImportResult result = ::Import(request);
    ASSERT_EQ(result.tools.size(), 2u);
    EXPECT_EQ(result.tools[0].fileName, std::string(80, 'a') + ".ini");
    EXPECT_EQ(result.tools[1].fileName, std::string(78, 'a') + "-2.ini");
}

// A family is named by the description without its diameter: a number that only
// happens to equal the diameter stays ("Series 8"), one with a unit goes ("8mm", "8 mm").
TEST(Import, ProductLineKeepsNumbersThatAreNoDiameter) {
    std::vector<SourceTool> tools;
    for (const auto& [description, diameter] : {std::pair{"Series 8 8mm 4FL", 8.0L},
                                                {"Series 8 (10 mm) 4FL", 10.0L},
                                                {"Series 8 D12 4FL", 12.0L}}) {
        SourceTool tool;
        tool.file = "lib.json";
        tool.type = "flat end mill";
        tool.description = description;
        tool.diameter = diameter;
        tool.flutes = 4;
        tool.presets.push_back(
            {"Steel", "", 100, 0.05L, 100000 / (diameter * 3.14159265358979L), 0, ""});
        tools.push_back(tool);
    }
    std::vector<Finding> findings;
    const std::vector<PlannedFile> files = PlanToolFiles(tools, findings);
    ASSERT_EQ(files.size(), 1u) << (findings.empty() ? "" : findings[0].message);
    EXPECT_EQ(files[0].name, "Series 8 4FL 8-12 mm");
    EXPECT_EQ(files[0].fileName, "series-8-4fl-8-12-mm.ini");
}

// Names that look the same are one name: a composed "ä" and "a" + U+0308 are the same
// bytes in the files written, and names that differ in letter case in any script are told
// apart ("ÄRGER" and "ärger" as tools, materials named so within a tool).
TEST(Import, NamesUniqueInAnySpellingAndCase) {
    const auto tool = [](const char* description, long double diameter,
                         std::vector<const char*> materials) {
        SourceTool t;
        t.file = "lib.json";
        t.type = "flat end mill";
        t.description = BoundedText(description);
        t.diameter = diameter;
        t.flutes = 2;
        for (const char* material : materials)
            t.presets.push_back({BoundedText(material), "", 300, 0.05L, 0, 0, ""});
        return t;
    };
    const std::vector<SourceTool> tools = {
        tool("Fr\xC3\xA4ser", 6, {"Wood"}),         // composed
        tool("Fra\xCC\x88ser", 8, {"Wood"}),        // decomposed: the same line, one file
        tool("FR\xC3\x84SER", 10, {"Wood"}),        // FRÄSER: the same line in any case
        tool("\xC3\x84RGER", 6, {"Wood"}),          // ÄRGER
        tool("\xC3\xA4rger", 6, {"Wood"}),          // ärger: one line, its 6 mm twice
        tool("Mix", 6, {"\xC3\x84L", "a\xCC\x88l"}) // ÄL, äl
    };
    std::vector<Finding> findings;
    std::vector<std::string> names;
    std::string text;
    for (const PlannedFile& file : PlanToolFiles(tools, findings)) {
        names.push_back(file.name);
        text += file.text;
    }
    EXPECT_EQ(names, (std::vector<std::string>{
                         "Fr\xC3\xA4ser 2-flute 6-10 mm", "\xC3\x84RGER 2-flute 6 mm",
                         "\xC3\x84RGER 2-flute 6 mm (2)", "Mix 2-flute 6 mm"}));
    EXPECT_EQ(text.find("a\xCC\x88"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n\xC3\x84L="), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n\xC3\xA4l 2="), std::string::npos) << text;
}

// A file's name begins with the T numbers of its tools, in the order of their sizes, so
// that typing "T25" in the tool list finds it; numbers several tools share tell nothing
// apart and stay out; a long run is cut with "…" before the product line.
struct NumberedNameCase {
    const char* name;
    std::vector<std::pair<long double, int>> tools; // diameter, T number
    std::vector<std::string> names;                 // of the files, in plan order
};

class NumberedNames : public testing::TestWithParam<NumberedNameCase> {};

TEST_P(NumberedNames, BeginWithTheirTNumbers) {
    std::vector<SourceTool> tools;
    for (const auto& [diameter, number] : GetParam().tools) {
        SourceTool tool;
        tool.file = "lib.json";
        tool.type = "ball end mill";
        tool.description = "Ball";
        tool.diameter = diameter;
        tool.flutes = 2;
        tool.number = number;
        tool.presets.push_back({"Wood", "", 300, 0.05L, 0, 0, ""});
        tools.push_back(tool);
    }
    std::vector<Finding> findings;
    std::vector<std::string> names;
    for (const PlannedFile& file : PlanToolFiles(tools, findings))
        names.push_back(file.name);
    EXPECT_EQ(names, GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(
    Import, NumberedNames,
    testing::Values(
        NumberedNameCase{"One", {{6, 122}}, {"T122 Ball 2-flute 6 mm"}},
        NumberedNameCase{"InSizeOrder", {{6, 25}, {4, 28}}, {"T28/T25 Ball 2-flute 4-6 mm"}},
        NumberedNameCase{"None", {{6, 0}, {4, 0}}, {"Ball 2-flute 4-6 mm"}},
        NumberedNameCase{
            "SharedNumberLeftOut", {{6, 1}, {4, 1}, {3, 2}}, {"T2 Ball 2-flute 3-6 mm"}},
        NumberedNameCase{"LongRunCut",
                         {{1, 1001}, {2, 1002}, {3, 1003}, {4, 1004}, {5, 1005}, {6, 1006}},
                         {"T1001/T1002/T1003/T1004/\u2026 Ball 2-flute 1-6 mm"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A preset's stepover and stepdown as the cut types of a family: one line where the
// sizes share the millimetres or the shares of D, else a line per size; one name with
// two cuts at a size told apart by the material.
struct CutPlanCase {
    const char* name;
    struct Preset {
        long double diameter;
        const char* material;
        const char* preset;
        long double stepover, stepdown;
    };
    std::vector<Preset> presets;
    std::vector<std::string> lines; // of [Cut Type_AE_AP], in order
};

class CutTypePlans : public testing::TestWithParam<CutPlanCase> {};

TEST_P(CutTypePlans, AsWrittenAndReadBack) {
    // The tools of one family: the same speeds by material, a size each.
    std::vector<SourceTool> tools;
    for (const CutPlanCase::Preset& p : GetParam().presets) {
        auto tool = std::find_if(tools.begin(), tools.end(),
                                 [&](const SourceTool& t) { return t.diameter == p.diameter; });
        if (tool == tools.end()) {
            SourceTool t;
            t.file = "lib.json";
            t.where = "tool " + std::to_string(tools.size() + 1);
            t.description = "Flat";
            t.type = "flat end mill";
            t.diameter = p.diameter;
            t.flutes = 3;
            tools.push_back(t);
            tool = tools.end() - 1;
        }
        SourcePreset preset;
        preset.material = p.material;
        preset.name = p.preset;
        SetFromCuttingData(preset, 100, 0.05L, p.diameter, 3);
        ASSERT_TRUE(SetEngagement(preset, p.stepover, p.stepdown));
        tool->presets.push_back(preset);
    }
    std::vector<Finding> findings;
    const std::vector<PlannedFile> files = PlanToolFiles(tools, findings);
    ASSERT_EQ(files.size(), 1u);
    const ToolFileModel model = ReadToolFile(TIniFile::FromText(files[0].text));
    std::vector<std::string> lines;
    for (const ToolFileModel::CutType& cut : model.cutTypes)
        lines.push_back(cut.name + "=" + cut.entry);
    EXPECT_EQ(lines, GetParam().lines) << files[0].text;
    EXPECT_EQ(VerifyToolFiles(files, findings), 0u)
        << (findings.empty() ? "" : findings.back().message);
}

using P = CutPlanCase::Preset;
INSTANTIATE_TEST_SUITE_P(
    Families, CutTypePlans,
    testing::Values(
        CutPlanCase{"OneSize", {P{6, "Steel", "Roughing", 2.4L, 6}}, {"Roughing=2.4,6"}},
        CutPlanCase{"SameMillimetres",
                    {P{6, "Steel", "Finish", 0.2L, 9}, P{8, "Steel", "Finish", 0.2L, 9}},
                    {"Finish=0.2,9"}},
        CutPlanCase{"SameShareOfD",
                    {P{6, "Steel", "Rough", 2.4L, 6}, P{10, "Steel", "Rough", 4, 10}},
                    {"Rough=0.4xD,1xD"}},
        CutPlanCase{"ALinePerSize",
                    {P{6, "Steel", "Rough", 2, 6}, P{10, "Steel", "Rough", 3, 12}},
                    {"Rough 6 mm=2,6", "Rough 10 mm=3,12"}},
        CutPlanCase{"NoNameTakesTheMaterial", {P{6, "Aluminium", "", 1, 3}}, {"Aluminium=1,3"}},
        CutPlanCase{"OneNameTwoMaterials",
                    {P{6, "Aluminium", "Roughing", 2, 6}, P{6, "Steel", "Roughing", 1, 3}},
                    {"Roughing Aluminium=2,6", "Roughing Steel=1,3"}}),
    CaseName());

// The check before writing finds a file that does not give back its presets.
TEST(Import, VerificationFindsAMismatch) {
    SourceTool tool;
    tool.file = "lib.json";
    tool.where = "tool 1";
    tool.description = "Flat";
    tool.type = "flat end mill";
    tool.diameter = 8;
    tool.flutes = 3;
    tool.presets.push_back({"Steel", "", 150, 0.036L, 5968.31L, 644.58L, ""});
    const std::vector<SourceTool> tools{tool};
    std::vector<Finding> findings;
    std::vector<PlannedFile> files = PlanToolFiles(tools, findings);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(VerifyToolFiles(files, findings), 0u);
    const size_t at = files[0].text.find("Steel=150,1");
    ASSERT_NE(at, std::string::npos);
    files[0].text.replace(at, 11, "Steel=160,1");
    EXPECT_EQ(VerifyToolFiles(files, findings), 1u);
    EXPECT_NE(findings.back().message.find("where the source has n 5968.31"), std::string::npos)
        << findings.back().message;

    // A cut type that does not give back the preset's stepover and stepdown.
    SetEngagement(tool.presets[0], 2, 8);
    const std::vector<SourceTool> cutting{tool};
    files = PlanToolFiles(cutting, findings);
    EXPECT_EQ(VerifyToolFiles(files, findings), 0u);
    const size_t cut = files[0].text.find("Steel=2,8");
    ASSERT_NE(cut, std::string::npos) << files[0].text;
    files[0].text.replace(cut, 9, "Steel=3,8");
    EXPECT_EQ(VerifyToolFiles(files, findings), 1u);
    EXPECT_NE(findings.back().message.find("cut type Steel gives ae, ap 3,8 where the source has "
                                           "stepover 2, stepdown 8 mm"),
              std::string::npos)
        << findings.back().message;
}

} // namespace
