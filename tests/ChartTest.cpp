// The cutting-data chart without Qt: its numbers against hand-computed values, the
// machine's limits, inch units, error cells and CSV quoting, on real tool folders.
#include "sheet/Chart.h"
#include "ChartOf.h"
#include "sheet/ChartOptions.h"

#include "NamedCase.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using named_case::PrintTo;

// Sizes and materials keep the order of the file, so cells are picked by index: row 0 is Steel,
// row 1 Broken, and cells 0, 1 and 2 are 8, 3 and x. Steel's second number, 2, picks the second
// feed of each size: 0.036 for 8 and 0.012 for 3.
TEST(Chart, CellsAsTheWindowComputesThem) {
    TempFolder folder;
    folder.Write("t.ini", "[DATA]\nName=T\ncutting_edges=3\n[Materials]\nSteel=150,2\n"
                          "Broken=150\n[Feed Table]\n8=0.026,0.036\n3=0.01,0.012\nx=0.1,0.1\n");
    // MAX_RPM 12000 lies between the two Steel speeds, 5968.31 and 15915.49, so one tool shows a
    // cell on each side of the limit. The machine file has no [DATA] Name and adds no tool, hence
    // the single one expected.
    folder.Write("CNC_Para.ini", "[PARAMETERS]\nMAX_RPM=12000\nMIN_RPM=0\n");
    const Chart chart = ChartOf(folder.Path().string(), {});
    ASSERT_EQ(chart.tools.size(), 1u);
    const ChartTool& tool = chart.tools[0];
    EXPECT_EQ(tool.sizes, (std::vector<std::string>{"8", "3", "x"}));
    ASSERT_EQ(tool.rows.size(), 2u);
    // 150 m/min on 8 mm: 150000 / (8 pi) = 5968.31 1/min; x 3 x 0.036 = 644.58 mm/min.
    const ChartCell& steel8 = tool.rows[0].cells[0];
    EXPECT_FALSE(steel8.error);
    EXPECT_EQ(steel8.n, 5968.31L);
    // The feed comes from the spindle speed already rounded to two decimals: 5968.31 x 3 x 0.036 =
    // 644.57748. The unrounded speed, 5968.310366, would give about 644.57752, and the tolerance
    // of 1e-9 tells the two apart.
    EXPECT_NEAR(static_cast<double>(steel8.vf), 644.57748, 1e-9);
    EXPECT_EQ(steel8.limit, ChartCell::Limit::Within);
    // On 3 mm, 15915.49 1/min is above 12000: the machine runs 12000, and the table
    // feed that keeps 0.012 mm per tooth is 12000 x 3 x 0.012 = 432.
    const ChartCell& steel3 = tool.rows[0].cells[1];
    // n keeps the speed computed from the cutting speed even when the machine cannot run it; the
    // speed the machine runs stands apart in machineN.
    EXPECT_EQ(steel3.n, 15915.49L);
    EXPECT_EQ(steel3.limit, ChartCell::Limit::AboveMax);
    EXPECT_EQ(steel3.machineN, 12000);
    EXPECT_NEAR(static_cast<double>(steel3.machineVf), 432.0, 1e-12);
    // A bad size spoils its own cell, while the row stays usable for 8 and 3. A bad material, here
    // Broken with no feed column, marks the row and also the cell checked below.
    EXPECT_TRUE(tool.rows[0].cells[2].error); // "x" is no diameter
    EXPECT_TRUE(tool.rows[1].error);
    EXPECT_TRUE(tool.rows[1].cells[0].error);
}

// Without a machine file, no cell is held to limits nobody set: the 3 mm pick at
// 15915.49 1/min is what the window shows, not the default MAX_RPM 10000.
TEST(Chart, NoLimitsWithoutAMachineFile) {
    TempFolder folder;
    folder.Write("t.ini", "[DATA]\nName=T\ncutting_edges=3\n[Materials]\nSteel=150,1\n"
                          "[Feed Table]\n3=0.5\n");
    const Chart chart = ChartOf(folder.Path().string(), {});
    ASSERT_EQ(chart.tools.size(), 1u);
    EXPECT_TRUE(chart.limits.noMachineFile);
    const ChartCell& cell = chart.tools[0].rows[0].cells[0];
    EXPECT_EQ(cell.n, 15915.49L);
    EXPECT_FALSE(cell.Beyond()); // 23873 mm/min is above the default MAX_FEED, too
    // Without limits the machine figures are filled all the same and repeat n and vf: 15915.49 x 3
    // x 0.5 = 23873.2 mm/min stands in both. They are not left at zero.
    EXPECT_EQ(cell.machineN, cell.n);
    EXPECT_EQ(cell.machineVf, cell.vf);
}

struct InchCase {
    const char* name;
    long double millimetres;
    const char* inch;
};

class InchSizes : public testing::TestWithParam<InchCase> {};

TEST_P(InchSizes, FractionsWhereExact) {
    EXPECT_EQ(InchSize(GetParam().millimetres), GetParam().inch);
}

// Dividing by 25.4 gives the inches: 9.525 is 0.375, so 3/8, and 31.75 is 1.25, so 1 1/4. A size
// that is no such fraction becomes a decimal: 8 is 0.31496, printed 0.315 and not pulled to the
// near 5/16. Below a hundredth, three decimals would turn 0.2 mm (0.007874) into 0.008, so three
// significant digits are kept there, less trailing zeros: 0.0001.
INSTANTIATE_TEST_SUITE_P(Cases, InchSizes,
                         testing::Values(InchCase{"Quarter", 6.35L, "1/4\""},
                                         InchCase{"ThreeEighths", 9.525L, "3/8\""},
                                         InchCase{"OneAndAQuarter", 31.75L, "1 1/4\""},
                                         InchCase{"WholeInch", 25.4L, "1\""},
                                         InchCase{"SixtyFourth", 0.396875L, "1/64\""},
                                         InchCase{"Metric8", 8, "0.315\""},
                                         InchCase{"Metric12", 12, "0.472\""},
                                         InchCase{"EngravingTip", 0.00254L, "0.0001\""},
                                         InchCase{"FineTip", 0.2L, "0.00787\""},
                                         InchCase{"JustBelowAHundredth", 0.25L, "0.00984\""}),
                         CaseName());

// Hand-computed: 100 m/min = 328.08 ft/min; 0.0254 mm = 0.001 in; 254 mm/min = 10 IPM.
TEST(Chart, InchUnits) {
    EXPECT_EQ(CuttingSpeedText(100, ChartUnits::Inch), "328");
    // Unlike a size, a feed keeps its trailing zeros: three significant digits make 0.001 in
    // 0.00100. The smaller 0.0029972 / 25.4 = 0.000118 needs six decimals to keep them.
    EXPECT_EQ(FeedPerToothText(0.0254L, ChartUnits::Inch), "0.00100");
    EXPECT_EQ(FeedPerToothText(0.0029972L, ChartUnits::Inch), "0.000118"); // not 0.0001
    EXPECT_EQ(FeedPerToothText(0.3124L, ChartUnits::Inch), "0.0123");
    // A decimal comma in a size key becomes a point; a whole number stays as it is.
    EXPECT_EQ(SizeKeyText("1,5"), "1.5");
    EXPECT_EQ(SizeKeyText("12"), "12");
    EXPECT_EQ(TableFeedText(254, ChartUnits::Inch), "10.0");
    EXPECT_EQ(CuttingSpeedText(100, ChartUnits::Metric), "100");
    EXPECT_EQ(FeedPerToothText(0.036L, ChartUnits::Metric), "0.036");
}

TEST(Chart, CsvQuotesNamesAndMarksErrors) {
    TempFolder folder;
    // 100 m/min on 10 mm is 3183.10 1/min, and x 2 x 0.05 = 318.31 mm/min; MAX_RPM 3000 lowers
    // that to 3000 and 300. Size 0 cannot be divided by, so its speed and feed say error while the
    // teeth stay. The name holds both a quote and a comma, so the field must be quoted and its
    // inner quotes doubled.
    folder.Write("t.ini", "[DATA]\nName=End mill \"6\", long\ncutting_edges=2\n[Materials]\n"
                          "Steel, C45=100,1\n[Feed Table]\n10=0.05\n0=0.01\n");
    folder.Write("CNC_Para.ini", "[PARAMETERS]\nMAX_RPM=3000\n");
    std::ostringstream csv;
    WriteChartCsv(ChartOf(folder.Path().string(), {}), ChartUnits::Metric, csv);
    EXPECT_EQ(csv.str(),
              "tool,material,size_mm,vc_m_min,fz_mm,teeth,n_rpm,vf_mm_min,within_limits,"
              "machine_n_rpm,machine_vf_mm_min,cut_type,ae_mm,ap_mm,ae_percent,chip_thinning,"
              "fz_cut_mm,vf_cut_mm_min,q_cm3_min,group,spindle_kw,torque_nm,within_power\r\n"
              "\"End mill \"\"6\"\", long\",\"Steel, C45\",10,100,0.05,2,3183.10,318.31,no,"
              "3000.00,300.00,,,,,,,,,,,,\r\n"
              "\"End mill \"\"6\"\", long\",\"Steel, C45\",0,,,2,error,error,,,,,,,,,,,,,,,\r\n");
}

// The names asked for match [DATA] Name, not the file: B finds the tool in b.ini.
TEST(Chart, OnlyTheToolsAskedFor) {
    TempFolder folder;
    folder.Write("a.ini", "[DATA]\nName=A\n[Feed Table]\n8=0.01\n");
    folder.Write("b.ini", "[DATA]\nName=B\n[Feed Table]\n8=0.01\n");
    const Chart chart = ChartOf(folder.Path().string(), {"B"});
    ASSERT_EQ(chart.tools.size(), 1u);
    EXPECT_EQ(chart.tools[0].name, "B");
}

// A tool's chart is bounded whatever its file lists: at kMaxChartPicks and kMaxChartCuts
// it is charted, one more and it is handed on as not charted, its rows none (a file of
// 10 KB once took 570 MB); without the cut, its cut types are not counted.
TEST(Chart, ToolsPastTheLimitsAreNotCharted) {
    // The counts multiply: 100 x 1000 = 100000 picks pass and 100 x 1001 = 100100 do not; 20 x 100
    // x 50 = 100000 cuts pass and 20 x 101 x 50 = 101000 do not. The rows for cuts make only about
    // 2000 picks, so the limit on picks cannot be what refuses them.
    struct Row {
        const char* name;
        size_t materials, sizes, cutTypes;
        ChartCuts cuts;
        bool charted;
    };
    for (const Row& row : {Row{"PicksAtTheLimit", 100, 1000, 0, ChartCuts::Computed, true},
                           Row{"PicksPastIt", 100, 1001, 0, ChartCuts::Computed, false},
                           Row{"CutsAtTheLimit", 20, 100, 50, ChartCuts::Computed, true},
                           Row{"CutsPastIt", 20, 101, 50, ChartCuts::Computed, false},
                           Row{"CutsLeftOut", 20, 101, 50, ChartCuts::LeftOut, true}}) {
        TempFolder folder;
        std::string text = "[DATA]\nName=T\ncutting_edges=2\n[Materials]\n";
        for (size_t m = 0; m < row.materials; ++m)
            text += "M" + std::to_string(m) + "=100,1\n";
        text += "[Feed Table]\n";
        for (size_t d = 1; d <= row.sizes; ++d)
            text += std::to_string(d) + "=0.01\n";
        text += "[Cut Type_AE_AP]\n";
        for (size_t c = 0; c < row.cutTypes; ++c)
            text += "C" + std::to_string(c) + "=0.5xD,1\n";
        folder.Write("t.ini", text);
        size_t taken = 0;
        std::string why;
        // The first callback gets a tool that is charted, the last one a tool past a limit, which
        // BeyondCap::Skip passes over. A row must reach exactly one of them: taken counts the
        // first, and why is filled by the second alone.
        VisitChartTools(
            folder.Path().string(), {}, NoMachineFile(),
            [&](const ChartTool& tool) {
                ++taken;
                EXPECT_EQ(tool.rows.size(), row.materials);
                EXPECT_EQ(tool.cutTypes.size(), row.cuts == ChartCuts::Computed ? row.cutTypes : 0);
            },
            BeyondCap::Skip, {},
            [&](const ChartTool& tool) {
                why = tool.notCharted;
                EXPECT_TRUE(tool.rows.empty());
                // picks still holds the full product though no row was built, so a caller can say
                // how large the tool is.
                EXPECT_EQ(tool.picks, row.materials * row.sizes);
            },
            row.cuts);
        EXPECT_EQ(taken, row.charted ? 1u : 0u) << row.name;
        EXPECT_EQ(why.empty(), row.charted) << row.name;
        if (!row.charted) {
            EXPECT_NE(why.find("the tool is not charted (split it)"), std::string::npos);
        }
    }
}

struct OptionsCase {
    const char* name;
    std::vector<std::string> args;
    ChartOptions::Action action;
    std::string error;
};

class SheetArguments : public testing::TestWithParam<OptionsCase> {};

// An action other than Fail must leave error empty, so both are compared in each row.
TEST_P(SheetArguments, ParseOrSayWhy) {
    const ChartOptions options = ParseChartOptions(GetParam().args);
    EXPECT_EQ(options.action, GetParam().action);
    EXPECT_EQ(options.error, GetParam().error);
}

// What the options of a chart that is written set.
TEST(SheetArguments, WhatTheOptionsSet) {
    // The format follows the ending of the output name whatever its case: .PDF and .Csv both
    // count, and the paper may be letter or A3. --tool may be given again, and the names add up in
    // order.
    ChartOptions o = ParseChartOptions({"lib", "-o", "chart.PDF", "--inch", "--paper", "letter"});
    EXPECT_EQ(o.format, ChartOptions::Format::Pdf);
    EXPECT_TRUE(o.inch && o.letter && !o.a3 && !o.compact && !o.portrait && !o.noCut);
    EXPECT_EQ(o.folder, "lib");
    EXPECT_EQ(o.output, "chart.PDF");
    o = ParseChartOptions({"-o", "wall.pdf", "--compact", "--paper", "A3", "--portrait", "--tool",
                           "A", "--tool", "B"});
    EXPECT_TRUE(o.compact && o.a3 && !o.letter && o.portrait && !o.inch);
    EXPECT_EQ(o.tools, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(o.folder, "");
    o = ParseChartOptions({"-o", "table.Csv"});
    EXPECT_EQ(o.format, ChartOptions::Format::Csv);
    EXPECT_TRUE(ParseChartOptions({"-o", "speeds.pdf", "--no-cut"}).noCut);
}

// The order of the parser's tests shows in the messages: lib/em.ini is refused as a tool file, not
// for its ending, though .ini is neither .pdf nor .csv; and -v is answered without an output file,
// the lack of which refuses lib alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, SheetArguments,
    testing::Values(
        OptionsCase{"Pdf",
                    {"lib", "-o", "chart.PDF", "--inch", "--paper", "letter"},
                    ChartOptions::Action::Write,
                    ""},
        OptionsCase{"NoOutput",
                    {"lib"},
                    ChartOptions::Action::Fail,
                    "no output file: give -o chart.pdf or -o chart.csv"},
        OptionsCase{
            "NeverOverAToolFile",
            {"-o", "lib/em.ini"},
            ChartOptions::Action::Fail,
            "'lib/em.ini' is a tool file name; the chart is never written over a tool file"},
        OptionsCase{"UnknownFormat",
                    {"-o", "chart.png"},
                    ChartOptions::Action::Fail,
                    "'chart.png': the output file ends in .pdf or .csv"},
        OptionsCase{"BadPaper",
                    {"-o", "c.pdf", "--paper", "a5"},
                    ChartOptions::Action::Fail,
                    "paper 'a5': a4, a3 or letter"},
        OptionsCase{"ToolNeedsName",
                    {"-o", "c.pdf", "--tool"},
                    ChartOptions::Action::Fail,
                    "option '--tool' needs NAME"},
        OptionsCase{"Version", {"-v"}, ChartOptions::Action::Version, ""}),
    CaseName());

} // namespace
