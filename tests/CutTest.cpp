// The cut: the formulas against published figures, engagement values as tool files write
// them, work materials by name, the machine's spindle and one cut picked whole.
#include "calc/CutFormulas.h"
#include "calc/CuttingFormulas.h"
#include "tools/CutPick.h"
#include "tools/ToolFile.h"
#include "tools/ToolPick.h"
#include "tools/WorkMaterials.h"

#include "NamedCase.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using named_case::PrintTo;

// A catalogue's radial chip-thinning factors, given to two decimals, by ae in % of D.
struct ThinningRow {
    // GoogleTest accepts case names only if they are unique within the list and free of blanks and
    // signs, hence "FivePercent" and not "5 %".
    const char* name;
    // A fraction of D, not a percentage: the test multiplies it by the diameter, so 0.05 on D 10
    // is an ae of 0.5 mm.
    long double aeShare;
    long double factor;
};

class ChipThinning : public testing::TestWithParam<ThinningRow> {};

// The factor depends on ae / D alone, so each row has to hold at three diameters. For 0.05 it is 1
// / (2 x sqrt(0.05 x 0.95)) = 2.2942 against the catalogue's 2.29. The tolerance is half of the
// last printed decimal.
TEST_P(ChipThinning, MatchesTheCatalogue) {
    const ThinningRow& row = GetParam();
    for (const long double d : {3.0L, 10.0L, 63.0L})
        EXPECT_NEAR(static_cast<double>(ChipThinningFactor(row.aeShare * d, d)),
                    static_cast<double>(row.factor), 0.005)
            << "D " << static_cast<double>(d);
}

// A quarter of D comes closest to the tolerance: 1.1547 against 1.15. From half of D on the factor
// stays at 1. At a full slot the square root would be 0, so the formula cannot simply be applied
// there.
INSTANTIATE_TEST_SUITE_P(Catalogue, ChipThinning,
                         testing::Values(ThinningRow{"FivePercent", 0.05L, 2.29L},
                                         ThinningRow{"TenPercent", 0.10L, 1.67L},
                                         ThinningRow{"TwentyPercent", 0.20L, 1.25L},
                                         ThinningRow{"QuarterOfD", 0.25L, 1.15L},
                                         ThinningRow{"HalfOfD", 0.50L, 1.00L},
                                         ThinningRow{"Slot", 1.00L, 1.00L}),
                         CaseName());

// A tool maker's milling power example: ap 2, ae 80, vf 280 mm/min, kc 1800 N/mm²,
// efficiency 0.8 gives 1.68 kW at the spindle.
TEST(CutFormulas, PublishedPowerExample) {
    // By hand: 80 x 2 x 280 x 1800 / 6e7 = 1.344 kW at the cutter, and 1.344 / 0.8 = 1.68 kW.
    // CuttingPower leaves the efficiency out; its caller divides by it.
    EXPECT_NEAR(static_cast<double>(CuttingPower(80, 2, 280, 1800) / 0.8L), 1.68, 1e-9);
    // Lengths go in as mm and mm/min, the rate comes out in cm³/min: 80 x 2 x 280 = 44800 mm³/min,
    // divided by 1000.
    EXPECT_NEAR(static_cast<double>(RemovalRate(80, 2, 280)), 44.8, 1e-12);
}

// The worked case of the header, written out by hand: D 10, z 3, vc 300 m/min, table fz
// 0.05, ae 1, ap 15, wrought aluminium (641 / 0.27).
TEST(CutFormulas, WorkedCase) {
    // n = 300 x 1000 / (π x 10). It is kept unrounded, since the feed and the torque below are
    // computed from it.
    const long double n = SpindleSpeed(300, 10); // 9549.2966
    const long double rctf = ChipThinningFactor(1, 10);
    EXPECT_NEAR(static_cast<double>(rctf), 10.0 / 6.0, 1e-15);
    const long double fz = 0.05L * rctf;
    // The thinned feed per tooth goes in, not the table's: 0.083333 x 3 x 9549.2966 = 2387.32.
    // With the table's 0.05 the feed would be 1432.39.
    const long double vf = TableFeed(fz, 3, n);
    EXPECT_NEAR(static_cast<double>(vf), 2387.32, 0.01);
    // In degrees, from cos φ = 1 - 2 x ae / D = 0.8.
    EXPECT_NEAR(static_cast<double>(EngagementAngle(1, 10)), 36.8699, 1e-4);
    const long double hm = MeanChipThickness(1, 10, fz);
    EXPECT_NEAR(static_cast<double>(hm), 0.025900, 1e-6); // 3.10800 x 0.1 x 0.083333
    EXPECT_NEAR(static_cast<double>(RemovalRate(1, 15, vf)), 35.81, 0.005);
    // The force rises as the chip gets thinner: kc = kc11 x hm^-mc, here 0.0259^-0.27 = 2.68167.
    const long double kc = SpecificCuttingForce(641, 0.27L, hm);
    EXPECT_NEAR(static_cast<double>(kc), 1719.0, 0.1); // 641 x 2.68167
    const long double pc = CuttingPower(1, 15, vf, kc);
    EXPECT_NEAR(static_cast<double>(pc), 1.0259, 0.0001);            // 35809.8 x 1719.0 / 6e7
    // Torque is Pc x 60000 / (2π x n). With vc 300 and D 10, n is 30000 / π, which is the same as
    // 60000 / 2π, so the torque in Nm equals the power in kW in this case. The power passed is the
    // one at the cutter, before the efficiency.
    EXPECT_NEAR(static_cast<double>(Torque(pc, n)), 1.0259, 0.0001); // n ~ 60000 / 2π
}

// The ends of the range, where the formulas have simple closed values: half of D gives cos φ = 0,
// so 90 degrees, and a full slot gives cos φ = -1, so 180 degrees.
TEST(CutFormulas, EngagementAngleAndChipAtTheEnds) {
    EXPECT_NEAR(static_cast<double>(EngagementAngle(5, 10)), 90, 1e-12);
    EXPECT_NEAR(static_cast<double>(EngagementAngle(10, 10)), 180, 1e-12);
    // A full slot: hm = fz x 2 / pi.
    EXPECT_NEAR(static_cast<double>(MeanChipThickness(10, 10, 0.1L)), 0.2 / M_PI, 1e-12);
    // kc11 is the force at a chip 1 mm thick, and 1 to any power is 1, so the result has to be
    // exact, without a tolerance.
    EXPECT_EQ(SpecificCuttingForce(641, 0.27L, 1), 641);
}

struct EngagementRow {
    const char* name;
    const char* text;
    Engagement::Kind kind;
    // Compared only when the kind is not None; the 0 in the None rows is a filler and promises
    // nothing about what ReadEngagement leaves there.
    long double value;
};

class Engagements : public testing::TestWithParam<EngagementRow> {};

// The value is compared exactly, as a long double: "0.05xD" has to give the same number as the
// literal 0.05L. A reader going through double would miss it.
TEST_P(Engagements, AsToolFilesWriteThem) {
    const Engagement e = ReadEngagement(GetParam().text);
    EXPECT_EQ(e.kind, GetParam().kind);
    if (e.kind != Engagement::Kind::None) {
        EXPECT_EQ(e.value, GetParam().value);
    }
}

using K = Engagement::Kind;
// A multiple of D stays a multiple here; millimetres come only once a diameter is known. "-1" is
// read as a number, because the sign is judged later, by PickCut. "nan" has to be refused although
// common number parsers accept it, and so is text left over after the number, as in "3mm".
INSTANTIATE_TEST_SUITE_P(
    Values, Engagements,
    testing::Values(EngagementRow{"Millimetres", "12", K::Millimetres, 12},
                    EngagementRow{"DecimalPoint", "0.5", K::Millimetres, 0.5L},
                    EngagementRow{"DecimalComma", "0,5", K::Millimetres, 0.5L},
                    EngagementRow{"TimesD", "1.0xD", K::TimesDiameter, 1},
                    EngagementRow{"SmallTimesD", "0.05xD", K::TimesDiameter, 0.05L},
                    EngagementRow{"BlanksAndCapital", " 0,3 X d ", K::TimesDiameter, 0.3L},
                    EngagementRow{"TimesSign", "1.5\u00D7D", K::TimesDiameter, 1.5L},
                    EngagementRow{"Star", "0.5*D", K::TimesDiameter, 0.5L},
                    EngagementRow{"Negative", "-1", K::Millimetres, -1},
                    EngagementRow{"NA", "NA", K::None, 0}, EngagementRow{"Empty", "", K::None, 0},
                    EngagementRow{"Word", "full", K::None, 0},
                    EngagementRow{"OnlyD", "xD", K::None, 0},
                    EngagementRow{"UnitWritten", "3mm", K::None, 0},
                    EngagementRow{"NotANumber", "nan", K::None, 0}),
    CaseName());

// Names of work materials from the sample library and from real CAM libraries, English
// and German, with the group the documented rule gives them.
struct MaterialRow {
    const char* name;
    const char* material;
    const char* group; // "" for none
};

class MaterialGroups : public testing::TestWithParam<MaterialRow> {};

// The table is built once and shared by all rows, which works because Match leaves it unchanged.
// Match returns null when no group fits; the test turns that into "", so a row expecting "" fails
// if some group does match.
TEST_P(MaterialGroups, ByTheDocumentedRule) {
    static const WorkMaterials table = WorkMaterials::Shipped();
    const WorkMaterialGroup* group = table.Match(GetParam().material);
    EXPECT_EQ(group ? group->name : std::string(), GetParam().group);
}

// Several names hold words of more than one group, and the more specific one has to win:
// "Stainless Steel - 304" and "Alloy steel 42CrMo4" both hold "Steel", which alone leads to "Mild
// steel". Keep such rows when names are added to the shipped table, as they show when a broad name
// starts to take over.
INSTANTIATE_TEST_SUITE_P(
    Names, MaterialGroups,
    testing::Values(
        MaterialRow{"SampleSteel", "Steel C45 / 1.0503", "Mild steel"},
        MaterialRow{"SampleAlloySteel", "Alloy steel 42CrMo4", "Low-alloy steel"},
        MaterialRow{"SampleStainless", "Stainless 1.4301", "Austenitic stainless steel"},
        MaterialRow{"SampleCastIron", "Cast iron EN-GJL-250", "Grey cast iron"},
        MaterialRow{"SampleAluminium", "Aluminium 6082", "Wrought aluminium"},
        MaterialRow{"FusionAluminum", "Aluminum 6061", "Wrought aluminium"},
        MaterialRow{"FusionMildSteel", "Steel - Mild", "Mild steel"},
        MaterialRow{"FusionStainless", "Stainless Steel - 304", "Austenitic stainless steel"},
        MaterialRow{"FusionWoodHard", "Wood - Hard", "Hardwood"},
        MaterialRow{"VectricMdf", "MDF", "MDF"},
        MaterialRow{"VectricAcrylic", "Acrylic", "Plastics"},
        MaterialRow{"VectricSoftwood", "Softwood", "Softwood"},
        MaterialRow{"GermanAlu", "Alu AlMg3", "Wrought aluminium"},
        MaterialRow{"GermanCastAlu", "AlSi7Mg", "Cast aluminium"},
        MaterialRow{"GermanAluguss", "Aluguss", "Cast aluminium"},
        MaterialRow{"GermanStahl", "Stahl C45", "Mild steel"},
        MaterialRow{"GermanV2A", "V2A", "Austenitic stainless steel"},
        MaterialRow{"GermanBrass", "Messing CuZn39Pb3", "Brass"},
        MaterialRow{"GermanGuss", "Guss GG25", "Grey cast iron"},
        MaterialRow{"GermanPom", "POM-C", "Plastics"},
        MaterialRow{"GermanHartholz", "Hartholz (Buche)", "Hardwood"},
        MaterialRow{"GermanToolSteel", "Werkzeugstahl 1.2379", "Tool steel"},
        MaterialRow{"CaseIgnored", "ALUMINIUM", "Wrought aluminium"},
        MaterialRow{"CaseIgnoredBeyondAscii", "LÄRCHE massiv", "Softwood"},
        MaterialRow{"WholeWordsOnly", "Steelcase", ""},  // "Steel" has no "*"
        MaterialRow{"NotAPrefixInside", "Nonalu", ""},   // a word's start only
        MaterialRow{"AlloyIsNotAluminium", "Alloy", ""}, // "Alu*" needs "Alu"
        MaterialRow{"Plywood", "Plywood", ""}, MaterialRow{"Empty", "", ""},
        MaterialRow{"Default", "1.0,1", "Mild steel"}), // "1.0*": a steel number
    CaseName());

TEST(WorkMaterials, ShopTableComesFirstAndReplacesByName) {
    WorkMaterials table = WorkMaterials::Shipped();
    std::vector<WorkMaterialProblem> problems;
    // Four groups of four lines each: one new to the table, one with the name of a shipped group,
    // and two that are refused, for a KC11 that is no number and for an MC of 1.5.
    table.AddShopTable(TIniFile::FromText("[Plywood]\nKC11=45\nMC=0.5\nNAMES=Plywood, Sperrholz\n"
                                          "[Mild steel]\nKC11=2000\nMC=0.2\nNAMES=Steel\n"
                                          "[Broken]\nKC11=abc\nMC=0.2\nNAMES=Brass\n"
                                          "[Exponent]\nKC11=100\nMC=1.5\nNAMES=Brass\n"),
                       "CNC_Materials.ini", &problems);
    // The shipped table has no group for plywood, so a match can come only from the shop's file.
    // The name "Plywood" also has to match with further words after it.
    ASSERT_NE(table.Match("Plywood 18 mm"), nullptr);
    EXPECT_EQ(table.Match("Plywood 18 mm")->kc11, 45);
    EXPECT_EQ(table.Match("Plywood 18 mm")->file, "CNC_Materials.ini");
    EXPECT_EQ(table.Match("Steel C45")->kc11, 2000);
    // The shop's "Mild steel" has replaced the shipped one with its names: "Stahl" is gone.
    EXPECT_EQ(table.Match("Stahl"), nullptr);
    // Both refused groups list "Brass" too. Shop groups are looked at before the shipped ones, so
    // if either were used, the name here would be "Broken" or "Exponent".
    EXPECT_EQ(table.Match("Brass")->name, "Brass"); // the broken groups are not used
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].line, 9);
    EXPECT_EQ(problems[0].message,
              "[Broken] KC11 \"abc\" is not a number above 0: the group is not used");
    EXPECT_EQ(problems[1].line, 13);
}

// A shop's name list is read whole however long its line ("Steel 1.2379" at its end
// was cut off once, and charted as mild steel); a table past its limits is cut where
// the checker says.
TEST(WorkMaterials, ShopTableReadWholeOrCutWhereSaid) {
    std::string names;
    // 400 names of 9 to 11 characters with their separators come to 4290 characters before "Steel
    // 1.2379", so a line buffer of 4096 would lose it.
    for (int i = 0; i < 400; ++i)
        names += "Grade " + std::to_string(i) + ", ";
    WorkMaterials table = WorkMaterials::Shipped();
    std::vector<WorkMaterialProblem> problems;
    table.AddShopTable(
        TIniFile::FromText("[Tool steel]\nKC11=2500\nMC=0.2\nNAMES=" + names + "Steel 1.2379\n"),
        "CNC_Materials.ini", &problems);
    // 401 names lie far below the limit on names, so reading them must not report anything.
    EXPECT_TRUE(problems.empty());
    ASSERT_NE(table.Match("Steel 1.2379"), nullptr);
    EXPECT_EQ(table.Match("Steel 1.2379")->name, "Tool steel");
    // Letter case beyond ASCII: the shop's "Stähl*" takes "STÄHLE", its Greek and
    // Cyrillic names their capitals.
    table.AddShopTable(TIniFile::FromText("[Shop steel]\nKC11=2000\nMC=0.2\n"
                                          "NAMES=Stähl*, Χάλυβας, Сталь\n"),
                       "CNC_Materials.ini");
    // The Greek name ends in a final sigma (ς), whose capital is Σ, and Σ in turn becomes σ when
    // lowercased. The comparison therefore has to treat ς and σ as one letter, which plain
    // lowercasing does not do.
    for (const char* name : {"STÄHLE 42", "ΧΆΛΥΒΑΣ", "СТАЛЬ 45"}) {
        ASSERT_NE(table.Match(name), nullptr) << name;
        EXPECT_EQ(table.Match(name)->name, "Shop steel") << name;
    }
    // "Shop steel" and "Tool steel" come before the shipped groups, but neither takes this name:
    // "Stähl*" is spelled with "ä", and "Steel 1.2379" needs its number as well. The shipped "Mild
    // steel" is still there, since no shop group has replaced it.
    EXPECT_EQ(table.Match("Steel C45")->name, "Mild steel");

    std::string groups;
    // The "<=" is intended: it makes kMaxGroups + 1 groups, G0 to G1000, the last being the first
    // one past the limit.
    for (size_t g = 0; g <= work_materials::kMaxGroups; ++g)
        groups +=
            "[G" + std::to_string(g) + "]\nKC11=100\nMC=0.2\nNAMES=n" + std::to_string(g) + "\n";
    problems.clear();
    EXPECT_EQ(table.ShopTableCut().line, 0);
    WorkMaterials cut = WorkMaterials::Shipped();
    cut.AddShopTable(TIniFile::FromText(groups), "CNC_Materials.ini", &problems);
    EXPECT_EQ(cut.ShopTableCut().file, "CNC_Materials.ini");
    EXPECT_EQ(cut.ShopTableCut().line, 4001);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].message, "[G1000] is past the 1000 groups a table holds: it and the "
                                   "groups after it are not read");
    EXPECT_EQ(problems[0].line, 4001);

    std::string many;
    // One name past the limit again: n0 to n10000 are 10001 names, and n10000 is the first one not
    // read.
    for (size_t n = 0; n <= work_materials::kMaxNames; ++n)
        many += "n" + std::to_string(n) + ",";
    problems.clear();
    WorkMaterials cutNames = WorkMaterials::Shipped();
    cutNames.AddShopTable(TIniFile::FromText("[Many]\nKC11=100\nMC=0.2\nNAMES=" + many + "\n"),
                          "CNC_Materials.ini", &problems);
    EXPECT_EQ(cutNames.ShopTableCut().line, 1);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].message, "[Many] NAMES: past the 10000 names a table holds, \"n10000\" "
                                   "and the names after it are not read");
}

// On a file system that tells letter cases apart, opening "CNC_Materials.ini" directly would miss
// this file. The group reports the name as it is on disk, so a message points to a file the user
// can find.
TEST(WorkMaterials, ForFolderReadsTheShopFileInAnyLetterCase) {
    TempFolder folder;
    folder.Write("cnc_materials.INI", "[Plywood]\nKC11=45\nMC=0.5\nNAMES=Plywood\n");
    const WorkMaterials table = WorkMaterials::ForFolder(folder.Path().string());
    ASSERT_NE(table.Match("Plywood"), nullptr);
    EXPECT_EQ(table.Match("Plywood")->file, "cnc_materials.INI");
}

// A name of a thousand words is looked up word by word: no group, and no name cut short.
TEST(WorkMaterials, LongNameOfManyWords) {
    std::string name;
    // The blank after the last "word" matters: it makes the "Aluminium" appended below a word of
    // its own. In "wordAluminium" the name would not stand at a word's start and would not match.
    for (int i = 0; i < 1000; ++i)
        name += "word ";
    EXPECT_EQ(WorkMaterials::Shipped().Match(name), nullptr);
    ASSERT_NE(WorkMaterials::Shipped().Match(name + "Aluminium"), nullptr); // the last word
    EXPECT_EQ(WorkMaterials::Shipped().Match(name + "Aluminium")->name, "Wrought aluminium");
}

// Three machine files: both values given, with a decimal comma in the power; neither given; both
// unusable. Without a usable power there is no rating to compare with, whereas the efficiency
// falls back to 0.8.
TEST(MachineFile, SpindlePowerAndEfficiency) {
    const MachineLimits given = ReadMachineLimits(
        TIniFile::FromText("[PARAMETERS]\nSPINDLE_POWER=2,2\nSPINDLE_EFFICIENCY=0.9\n"));
    EXPECT_TRUE(SpindlePowerUsable(given));
    EXPECT_EQ(given.spindlePower.value, 2.2L);
    EXPECT_EQ(given.spindlePower.line, 2);
    EXPECT_EQ(SpindleEfficiency(given), 0.9L);

    const MachineLimits none = ReadMachineLimits(TIniFile::FromText("[PARAMETERS]\nMAX_RPM=1\n"));
    EXPECT_FALSE(SpindlePowerUsable(none));
    EXPECT_EQ(SpindleEfficiency(none), 0.8L);

    const MachineLimits bad = ReadMachineLimits(
        TIniFile::FromText("[PARAMETERS]\nSPINDLE_POWER=lots\nSPINDLE_EFFICIENCY=80\n"));
    // A value that is present but no number is kept apart from a missing one, though neither is
    // usable.
    EXPECT_EQ(bad.spindlePower.origin, MachineLimits::Origin::Unreadable);
    EXPECT_FALSE(SpindlePowerUsable(bad));
    EXPECT_EQ(SpindleEfficiency(bad), 0.8L); // 80 is no share of 1
}

// The header's example: the sample 3-flute cutter, aluminium, 10 mm, finishing.
TEST(CutPick, OneCutWhole) {
    // The material line gives vc 350 and column 3 of the feed table, so fz is 0.060 at D 10. The
    // speed is 350 x 1000 / (π x 10) = 11141 1/min, below MAX_RPM.
    const ToolFileModel tool = ReadToolFile(TIniFile::FromText(
        "[DATA]\nName=E\ncutting_edges=3\n[Materials]\nAluminium 6082=350,3\n"
        "[Feed Table]\n10=0.033,0.045,0.060\n[Cut Type_AE_AP]\nFinish=0.05xD,1.5xD\n"
        "Slot=1.0xD,0.5xD\n"));
    MachineLimits limits = ReadMachineLimits(
        TIniFile::FromText("[PARAMETERS]\nMAX_RPM=24000\nMAX_FEED=20000\nSPINDLE_POWER=1.5\n"));
    const PickResult pick = PickTool(tool, tool.materials[0], &tool.sizes[0], limits);
    ASSERT_TRUE(pick.Computed());
    const WorkMaterials table = WorkMaterials::Shipped();
    const WorkMaterialGroup* group = table.Match(tool.materials[0].name);

    // ae is 0.05 x 10 = 0.5 and ap 1.5 x 10 = 15. The thinning of 2.2942 raises fz from 0.060 to
    // 0.13765, and the feed comes to about 4601 mm/min, below MAX_FEED. The spindle then needs
    // about 1.18 kW of its 1.5.
    const CutResult finish = PickCut(pick, ReadCutType(tool.cutTypes[0].entry), group, limits);
    ASSERT_TRUE(finish.HasPower());
    EXPECT_EQ(finish.ae, 0.5L);
    EXPECT_EQ(finish.ap, 15);
    EXPECT_NEAR(static_cast<double>(finish.thinning), 2.2942, 1e-4);
    EXPECT_NEAR(static_cast<double>(finish.fz), 0.13765, 1e-5);
    EXPECT_NEAR(static_cast<double>(finish.vf), static_cast<double>(pick.n * 3 * finish.fz), 1e-9);
    EXPECT_FALSE(finish.aboveRated);

    // The slot at 0.5xD ap asks more than the 1.5 kW spindle gives.
    const CutResult slot = PickCut(pick, ReadCutType(tool.cutTypes[1].entry), group, limits);
    ASSERT_TRUE(slot.HasPower());
    EXPECT_EQ(slot.thinning, 1);
    EXPECT_NEAR(static_cast<double>(slot.spindlePower), static_cast<double>(slot.power / 0.8L),
                1e-12);
    EXPECT_TRUE(slot.aboveRated);

    // Held at MAX_FEED, the table feed and the power follow.
    limits.maxFeed.value = 1000;
    // The pick is reused as it is, since PickCut applies the feed limit itself. The feed drops
    // from about 2005 to 1000, but the power only from about 2.59 to 1.56 kW: the thinner chip has
    // a higher specific force.
    const CutResult held = PickCut(pick, ReadCutType(tool.cutTypes[1].entry), group, limits);
    EXPECT_TRUE(held.feedLimited);
    EXPECT_EQ(held.vf, 1000);
    EXPECT_LT(held.power, slot.power);
}

struct CutFaultRow {
    const char* name;
    const char* entry;
    CutResult::Fault fault;
    // The whole text is compared, as it quotes the entry as the tool file writes it.
    const char* reason;
};

class CutFaults : public testing::TestWithParam<CutFaultRow> {};

// One size, D 6, with neither a material group nor machine limits. The faults must be found from
// the entry and the diameter alone, and "Fine" must have none although its power cannot be
// computed.
TEST_P(CutFaults, NoFiguresAndWhy) {
    const ToolFileModel tool = ReadToolFile(
        TIniFile::FromText("[DATA]\nName=E\n[Materials]\nSteel=100,1\n[Feed Table]\n6=0.02\n"));
    const PickResult pick = PickTool(tool, tool.materials[0], &tool.sizes[0], {});
    const CutTypeStep step = ReadCutType(GetParam().entry);
    const CutResult cut = PickCut(pick, step, nullptr, {});
    EXPECT_EQ(cut.fault, GetParam().fault);
    EXPECT_EQ(CutFaultReason(cut.fault, step), GetParam().reason);
}

using F = CutResult::Fault;
// With D 6, 1.2xD is 7.2 mm and too wide, while an ae of exactly 6 is a slot and passes. When both
// parts are unusable, as in "NA,NA", the reason names ae. The overflow row needs a long double of
// extended range: 1e4931 can still be read there, but the figures computed from it go past the
// largest number.
INSTANTIATE_TEST_SUITE_P(
    Entries, CutFaults,
    testing::Values(
        CutFaultRow{"Default", "NA,NA", F::NoFigures,
                    "ae \"NA\" is neither mm nor a multiple of D (\"0.5xD\")"},
        CutFaultRow{"ApMissing", "3", F::NoFigures,
                    "ap (none) is neither mm nor a multiple of D (\"0.5xD\")"},
        CutFaultRow{"ZeroAe", "0,2", F::NotAboveZero, "ae \"0\" is not above 0"},
        CutFaultRow{"NegativeAp", "1,-1xD", F::NotAboveZero, "ap \"-1xD\" is not above 0"},
        CutFaultRow{"WiderThanTool", "8,2", F::WiderThanTool, "ae \"8\" is wider than the cutter"},
        CutFaultRow{"WiderTimesD", "1.2xD,2", F::WiderThanTool,
                    "ae \"1.2xD\" is wider than the cutter"},
        CutFaultRow{"Overflow", "1,1e4931", F::Overflow, "a figure is beyond the range of numbers"},
        CutFaultRow{"Fine", "6,3", F::None, ""}),
    CaseName());

} // namespace
