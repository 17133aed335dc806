// The tool-file model: every datum with its line, the defaults, repeated names, and the
// machine file's cases; the pick steps against hand-computed values.
#include "tools/ToolFile.h"
#include "calc/CuttingFormulas.h"
#include "numeric/NumberText.h"
#include "tools/ToolPick.h"

#include "NamedCase.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using named_case::PrintTo;
using Texts = std::vector<std::string>;

TEST(ToolFileModel, EveryDatumWithItsLine) {
    const ToolFileModel tool = ReadToolFile(TIniFile::FromText(
        "; comment\n[DATA]\nName = End mill\ncutting_edges=3\n[Materials]\nSteel=150,2\n"
        "steel=90,1\nAlu=\"350,3\"\n[Feed Table]\n6=0.02,0.03\n8 0.1\n8=0.03 0.04\n"
        "[Cut Type_AE_AP]\nSlot=1.0xD,0.5xD\n"));
    EXPECT_EQ(tool.name.text, "End mill");
    EXPECT_EQ(tool.name.line, 3);
    EXPECT_EQ(tool.teeth.text, "3");
    EXPECT_EQ(tool.teeth.line, 4);
    EXPECT_EQ(tool.teethCaption.text, "3");
    EXPECT_EQ(tool.dataLine, 2);
    EXPECT_EQ(tool.materialsLine, 5);
    EXPECT_EQ(tool.feedTableLine, 9);

    ASSERT_EQ(tool.materials.size(), 3u);
    EXPECT_EQ(tool.materials[0].entry, "150,2");
    EXPECT_EQ(tool.materials[0].items, (Texts{"150", "2"}));
    EXPECT_EQ(tool.materials[0].line, 6);
    // A name given again in another letter case is listed, and reads the first entry.
    EXPECT_EQ(tool.materials[1].name, "steel");
    EXPECT_EQ(tool.materials[1].entry, "150,2");
    EXPECT_EQ(tool.materials[1].line, 6);
    EXPECT_TRUE(tool.materials[1].repeated);
    EXPECT_EQ(tool.materials[2].entry, "350,3"); // quotes stripped, as every read does
    EXPECT_FALSE(tool.materials[2].repeated);

    ASSERT_EQ(tool.sizes.size(), 2u); // the line without "=" is no size
    EXPECT_EQ(tool.sizes[1].key, "8");
    EXPECT_EQ(tool.sizes[1].line, 12);
    EXPECT_EQ(tool.sizes[1].feeds, (Texts{"0.03", "0.04"}));
    ASSERT_EQ(tool.cutTypes.size(), 1u);
    EXPECT_EQ(tool.cutTypes[0].entry, "1.0xD,0.5xD");
    EXPECT_EQ(tool.cutTypes[0].line, 14);
}

TEST(ToolFileModel, DefaultsWhereTheFileHoldsNothing) {
    const ToolFileModel tool = ReadToolFile(TIniFile::FromText("[DATA]\nName=T\n"));
    EXPECT_EQ(tool.teeth.text, "2");
    EXPECT_EQ(tool.teeth.line, 0);
    EXPECT_EQ(tool.teethCaption.text, "NA");
    EXPECT_TRUE(tool.materials.empty());
    EXPECT_TRUE(tool.sizes.empty());
    EXPECT_EQ(tool.materialsLine, 0);

    const TIniFile ini = TIniFile::FromText("[DATA]\nName=T\n");
    const ToolFileReader reader(ini);
    EXPECT_EQ(reader.MaterialEntry(""), "1.0,1");
    EXPECT_EQ(reader.MaterialEntry("Wood"), "1.0,1");
    EXPECT_EQ(reader.FeedList("8"), "0.001");
    EXPECT_EQ(reader.CutTypeEntry("Slot"), "NA,NA");
}

struct MachineCase {
    const char* name;
    std::string text;
    int32_t maxRpm, minRpm;
    MachineLimits::Origin maxOrigin, minOrigin;
    int maxLine;
};

class MachineFile : public testing::TestWithParam<MachineCase> {};

TEST_P(MachineFile, LimitsAndWhereTheyCameFrom) {
    const MachineCase& c = GetParam();
    TempFolder folder;
    const MachineLimits limits = ReadMachineFile(folder.Write("CNC_Para.ini", c.text));
    EXPECT_EQ(limits.read, FileRead::Read);
    EXPECT_EQ(limits.maxRpm.value, c.maxRpm);
    EXPECT_EQ(limits.minRpm.value, c.minRpm);
    EXPECT_EQ(limits.maxRpm.origin, c.maxOrigin);
    EXPECT_EQ(limits.minRpm.origin, c.minOrigin);
    EXPECT_EQ(limits.maxRpm.line, c.maxLine);
}

using Origin = MachineLimits::Origin;
INSTANTIATE_TEST_SUITE_P(
    Cases, MachineFile,
    testing::Values(MachineCase{"Given", "[PARAMETERS]\nMAX_RPM=24000\nMIN_RPM=60\n", 24000, 60,
                                Origin::Given, Origin::Given, 2},
                    MachineCase{"Hexadecimal", "[parameters]\nmax_rpm=0x5DC0\n", 24000, 0,
                                Origin::Given, Origin::Defaulted, 2},
                    MachineCase{"Empty", "", 10000, 0, Origin::Defaulted, Origin::Defaulted, 0},
                    MachineCase{"MisspeltSection", "[PARAMETER]\nMAX_RPM=18000\n", 10000, 0,
                                Origin::Defaulted, Origin::Defaulted, 0},
                    MachineCase{"MisspeltKey", "[PARAMETERS]\nMAXRPM=18000\n", 10000, 0,
                                Origin::Defaulted, Origin::Defaulted, 0},
                    MachineCase{"NotAWholeNumber", "[PARAMETERS]\nMAX_RPM=8000.5\nMIN_RPM=\n",
                                10000, 0, Origin::Unreadable, Origin::Unreadable, 2}),
    CaseName());

TEST(MachineFile, MissingFileGivesTheDefaults) {
    TempFolder folder;
    const MachineLimits limits = ReadMachineFile(folder.Path("CNC_Para.ini"));
    EXPECT_EQ(limits.read, FileRead::Missing);
    EXPECT_EQ(limits.maxRpm.value, 10000);
    EXPECT_EQ(limits.maxFeed.value, 10000);
}

// The steps of a pick against values computed by hand: 150 m/min on 8 mm is
// 150000 / (8 pi) = 5968.31 1/min; with 3 teeth of 0.036 mm, 644.58 mm/min.
// A result as the field writes it, and the spindle speed as the field reads it back, both
// found without the exact digits where they can, are those of the exact digits: at halves
// of the second decimal (exact and one ulp off), below and above the fast range,
// negative, and over a sweep of cutting speeds and diameters.
TEST(ToolPick, ShownSpindleSpeedIsTheWrittenText) {
    const auto text = [](long double n) {
        return FloatToStrF(n, kResultPrecision, kResultDecimals, '.');
    };
    const auto written = [&](long double n) { return StrToFloat(text(n), '.'); };
    std::vector<long double> speeds = {0,           -0.0L,        -0.001L,    -0.004L,   -0.005L,
                                       0.004L,      0.005L,       0.125L,     1.125L,    -1.125L,
                                       5968.3103L,  5968.315L,    99999.995L, 99999.99L, 100000.5L,
                                       123456.785L, 2147483647.5L};
    for (const long double tie : {1.125L, 2.375L, 4095.875L, 65535.625L})
        for (const long double n : {tie, std::nextafter(tie, 0.0L), std::nextafter(tie, 1e9L)})
            speeds.push_back(n);
    for (int vc = 1; vc <= 2000; vc += 7)
        for (int d = 1; d <= 400; d += 3)
            speeds.push_back(SpindleSpeed(vc, d / 10.0L));
    for (const long double n : speeds) {
        EXPECT_EQ(ResultText(n), text(n));
        EXPECT_EQ(ShownSpindleSpeed(n), written(n)) << text(n);
    }
}

// A tool file's number is the general notation of `digits` significant digits where that
// has no exponent, as the standard library writes it: for decimals of every length, at
// and beside powers of ten, for doubles of any bits, and for the small and large numbers
// the notation would write with an exponent (the fixed notation then, shortest).
TEST(ToolFileNumbers, AsTheGeneralNotationWritesThem) {
    std::vector<double> values = {0.025, 6, 3.175, 376.99111843, 120000, 0.0001, 0.1 + 0.2, 1e15};
    for (int e = -6; e <= 16; ++e) {
        const double p = std::pow(10.0, e);
        values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), -p});
    }
    uint64_t bits = 0x9E3779B97F4A7C15u;
    for (int i = 0; i < 5000; ++i) {
        bits ^= bits << 13, bits ^= bits >> 7, bits ^= bits << 17;
        double any;
        std::memcpy(&any, &bits, sizeof any);
        values.push_back(std::isfinite(any) ? any : 1.5);
        values.push_back(static_cast<double>(bits % 10'000'000) / std::pow(10.0, bits % 9));
        values.push_back(static_cast<double>(bits % 1'000'000) / 1000 * 25.4);
    }
    for (const double value : values)
        for (int digits = 6; digits <= 17; ++digits) {
            char general[64];
            const auto [end, error] = std::to_chars(general, general + sizeof general, value,
                                                    std::chars_format::general, digits);
            ASSERT_EQ(error, std::errc());
            const std::string text = ToolFileNumber(value, digits);
            if (std::find(general, end, 'e') == end)
                EXPECT_EQ(text, std::string(general, end)) << digits << " digits";
            else
                EXPECT_EQ(StrToFloat(text, '.'),
                          StrToFloat(FloatToStrF(value, digits, 18, '.'), '.'))
                    << text;
        }
}

// A size's place in the machine's tool table, as a person writes it: a T number of the
// range every controller takes, a pocket of at least 1; the size named by its key in
// either spelling of the number.
TEST(ToolNumbers, ReadAsWrittenOrRefused) {
    const struct {
        const char* entry;
        bool taken;
        int32_t number, pocket;
    } cases[] = {{"13", true, 13, 0},       {"13,4", true, 13, 4},   {" 13 , 4 ", true, 13, 4},
                 {"99999", true, 99999, 0}, {"100000", false, 0, 0}, {"0", false, 0, 0},
                 {"T13", false, 0, 0},      {"13,0", false, 0, 0},   {"1e3", false, 0, 0},
                 {"13,4,5", false, 0, 0},   {"-1", false, 0, 0},     {"", false, 0, 0},
                 {"13,", false, 0, 0}};
    for (const auto& c : cases) {
        MachineToolNumber t{7, 7};
        EXPECT_EQ(ReadToolNumber(c.entry, t), c.taken) << c.entry;
        if (c.taken) {
            EXPECT_EQ(t.number, c.number) << c.entry;
            EXPECT_EQ(t.pocket, c.pocket) << c.entry;
        } else {
            EXPECT_EQ(t.number, 7) << c.entry; // left as it was
        }
    }
    const ToolFileModel tool =
        ReadToolFile(TIniFile::FromText("[DATA]\nName=T\n[Feed Table]\n6=0.05\n8,5=0.06\n10=0.07\n"
                                        "[Tool Numbers]\n6.0=13,4\n8.5=14\n10=T15\n"));
    ASSERT_EQ(tool.toolNumbers.size(), 3u);
    EXPECT_EQ(ToolNumberOf(tool, "6")->pocket, 4);
    EXPECT_EQ(ToolNumberOf(tool, "8,5")->number, 14);
    EXPECT_FALSE(ToolNumberOf(tool, "10")); // no T number
    EXPECT_FALSE(ToolNumberOf(tool, "12"));
}

// Beyond a double's range a number is still written as itself, never "inf" or "0".
TEST(ToolFileNumbers, BeyondADoublesRange) {
    for (const long double value : {1e4000L, -1e4000L, 1e-4000L, 1.1e4932L})
        EXPECT_EQ(StrToFloat(ToolFileNumber(value), '.') / value, 1.0L) << ToolFileNumber(value);
}

TEST(ToolPick, StepsAndSpeeds) {
    const ToolFileModel::Size size{"8", 1, "0.026,0.036", {"0.026", "0.036"}, false};
    const Teeth z = ReadTeeth("3");
    const MaterialStep m = ReadMaterial({"150", "2"});
    const SizeStep s = ReadSize(&size);
    const FeedStep f = ReadFeed(size.feeds, m.column);
    ASSERT_TRUE(z.readable);
    ASSERT_EQ(m.fault, MaterialStep::Fault::None);
    ASSERT_EQ(s.fault, SizeStep::Fault::None);
    ASSERT_EQ(f.fault, FeedStep::Fault::None);
    const Speeds speeds = ComputeSpeeds(m.vc, s.diameter, z.value, f.fz);
    EXPECT_EQ(ResultText(speeds.n), "5968.31");
    EXPECT_NEAR(static_cast<double>(speeds.vf), 644.57748, 1e-5);
}

// The one pick of a tool file with one material and one size.
PickResult PickOne(const std::string& tool, const std::string& machine) {
    const ToolFileModel model = ReadToolFile(TIniFile::FromText(tool));
    const MachineLimits limits = ReadMachineLimits(TIniFile::FromText(machine));
    return PickTool(model, PickedMaterials(model)[0],
                    model.sizes.empty() ? nullptr : &model.sizes[0], limits);
}

struct PlaceCase {
    const char* name;
    const char* vc;
    const char* diameter;
    const char* machine;
    SpeedPlace place;
    long double machineN; // what the machine runs
};

class SpeedPlaces : public testing::TestWithParam<PlaceCase> {};

// Decided on the spindle speed as its field writes it, also within a hundredth of a
// limit, by one rule: MIN_RPM only while it is not above MAX_RPM, and no limits that
// describe no machine.
TEST_P(SpeedPlaces, AsTheWrittenSpeed) {
    const PlaceCase& c = GetParam();
    const PickResult pick = PickOne(std::string("[DATA]\ncutting_edges=2\n[Materials]\nM=") + c.vc +
                                        ",1\n[Feed Table]\n" + c.diameter + "=0.01\n",
                                    c.machine);
    ASSERT_TRUE(pick.Computed());
    EXPECT_EQ(pick.place, c.place);
    EXPECT_EQ(ResultText(pick.machineN), ResultText(c.machineN));
}

// On 1 mm, 31.41593911 m/min is 10000.004 1/min, above 10000 but written 10000.00;
// 31.41594536 m/min is 10000.006 1/min, written 10000.01. 100 m/min on 100 mm is
// 318.31 1/min.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpeedPlaces,
    testing::Values(
        PlaceCase{"Within", "100", "10", "[PARAMETERS]\nMAX_RPM=10000", SpeedPlace::Within,
                  3183.1L},
        PlaceCase{"Above", "100", "1", "[PARAMETERS]\nMAX_RPM=10000", SpeedPlace::AboveMax, 10000},
        PlaceCase{"Below", "100", "100", "[PARAMETERS]\nMIN_RPM=500", SpeedPlace::BelowMin, 500},
        PlaceCase{"WrittenOntoTheLimit", "31.41593911", "1", "", SpeedPlace::Within, 10000},
        PlaceCase{"WrittenAboveTheLimit", "31.41594536", "1", "", SpeedPlace::AboveMax, 10000},
        PlaceCase{"MinAboveMaxHoldsNoneBelow", "100", "100",
                  "[PARAMETERS]\nMAX_RPM=300\nMIN_RPM=400", SpeedPlace::AboveMax, 300},
        PlaceCase{"MinAboveMaxBelowBoth", "10", "100", "[PARAMETERS]\nMAX_RPM=300\nMIN_RPM=400",
                  SpeedPlace::Within, 31.83L},
        PlaceCase{"NoMachineRunsAtZero", "100", "10", "[PARAMETERS]\nMAX_RPM=0", SpeedPlace::Within,
                  3183.1L}),
    CaseName());

struct RefusalCase {
    const char* name;
    const char* material; // the entry
    const char* size;     // the [Feed Table] line
    const char* teeth;
    PickResult::Fault fault;
    const char* message; // "": the window beeps
};

class Refusals : public testing::TestWithParam<RefusalCase> {};

// A pick the window refuses, with what its error box says, in the order the window
// meets the faults; a beep where it meets them only while recalculating.
TEST_P(Refusals, AsTheWindowSaysIt) {
    const RefusalCase& c = GetParam();
    const PickResult pick =
        PickOne(std::string("[DATA]\ncutting_edges=") + c.teeth + "\n[Materials]\nM=" + c.material +
                    "\n[Feed Table]\n" + c.size + "\n",
                "");
    EXPECT_EQ(pick.fault, c.fault);
    EXPECT_EQ(pick.message, c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refusals,
    testing::Values(
        RefusalCase{"Empty", "", "8=0.03", "2", PickResult::Fault::Material,
                    "List index out of bounds (0)"},
        RefusalCase{"NoColumn", "120", "8=0.03", "2", PickResult::Fault::Material,
                    "List index out of bounds (1)"},
        RefusalCase{"SizeBeforeColumn", "120,x", "8mm=0.03", "2", PickResult::Fault::Material,
                    "'8mm' is not a valid floating point value"},
        RefusalCase{"ColumnNoNumber", "120,x", "8=0.03", "2", PickResult::Fault::Material,
                    "'x' is not a valid integer value"},
        RefusalCase{"ColumnZero", "120,0", "8=0.03", "2", PickResult::Fault::Material,
                    "List index out of bounds (-1)"},
        RefusalCase{"ColumnBeyond", "120,3", "8=0.03,0.05", "2", PickResult::Fault::Feed,
                    "List index out of bounds (2)"},
        RefusalCase{"VcNoNumber", "9O,1", "8=0.03", "2", PickResult::Fault::Material, ""},
        RefusalCase{"FeedNoNumber", "120,1", "8=x", "2", PickResult::Fault::Feed, ""},
        RefusalCase{"Teeth", "120,1", "8=0.03", "three", PickResult::Fault::Teeth, ""},
        RefusalCase{"Overflow", "1e4930,1", "8=0.03", "2", PickResult::Fault::Computation,
                    "Floating point overflow"}),
    CaseName());

// What is written reads back as it was meant, whatever the names hold.
TEST(ToolFileDraft, ReadsBackAsWritten) {
    ToolFileDraft draft;
    // A stray byte in a comment (a source's description) would make the whole file read
    // as Windows-1252, and a name in UTF-8 with it.
    draft.comments = {"from a test\nwith a line break", "E\x89\x9B Mill"};
    draft.name = "  [Tool = \"6\"] \xC3\x98 ";
    draft.teeth = 4;
    draft.materials = {{"; Steel\t= C45", 150.5L, 1, {"a comment"}},
                       {"'quoted'", 376.99111843L, 2, {}},
                       {"\" Blank inside quotes \"", 90, 3, {}}};
    draft.sizes = {{6.35L, {0.0254L, 0.1L, 0.1L}, {}}, {12, {1e-5L, 123456.7L, 0.1L}, {}}};
    const TIniFile ini = TIniFile::FromText(FormatToolFile(draft));
    const ToolFileModel tool = ReadToolFile(ini);
    EXPECT_EQ(tool.name.text, FitName(draft.name, ""));
    EXPECT_EQ(tool.name.text, "Tool - \"6\"] \xC3\x98");
    EXPECT_EQ(tool.teeth.text, "4");
    ASSERT_EQ(tool.materials.size(), 3u);
    EXPECT_EQ(tool.materials[2].name, "Blank inside quotes");
    EXPECT_EQ(tool.materials[2].name, FitName(draft.materials[2].name, ""));
    EXPECT_EQ(tool.materials[0].name, "Steel - C45");
    EXPECT_EQ(tool.materials[0].entry, "150.5,1");
    EXPECT_EQ(tool.materials[1].name, "quoted");
    EXPECT_EQ(tool.materials[1].entry, "376.991,2");
    ASSERT_EQ(tool.sizes.size(), 2u);
    EXPECT_EQ(tool.sizes[0].key, "6.35");
    EXPECT_EQ(tool.sizes[0].feeds, (std::vector<std::string>{"0.0254", "0.1", "0.1"}));
    EXPECT_EQ(tool.sizes[1].feeds, (std::vector<std::string>{"0.00001", "123457", "0.1"}));
}

} // namespace
