// The chart and the checker agree with the cut's formulas on every pick and cut type of
// the sample library, against a spindle too small for some of them.
#include "ChartOf.h"
#include "calc/CutFormulas.h"
#include "check/ToolCheck.h"
#include "sheet/Chart.h"
#include "tools/WorkMaterials.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

namespace {

// Relative agreement: the chart computes through the same formulas; only the order of a
// product may differ.
void ExpectClose(long double chart, long double formula, const std::string& what) {
    EXPECT_NEAR(static_cast<double>(chart), static_cast<double>(formula),
                std::fabs(static_cast<double>(formula)) * 1e-15)
        << what;
}

TEST(CutAgreement, ChartCheckerAndFormulasOnTheSampleLibrary) {
    TempFolder folder;
    std::filesystem::copy(FEEDWRIGHT_EXAMPLES, folder.Path(),
                          std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(folder.Path() / "import");
    folder.Write("CNC_Para.ini",
                 "[PARAMETERS]\nMAX_RPM=24000\nMIN_RPM=60\nMAX_FEED=10000\nSPINDLE_POWER=5.5\n");
    const std::string dir = folder.Path().string();
    const Chart chart = ChartOf(dir, {});
    const WorkMaterials groups = WorkMaterials::Shipped();

    // (file, cut type, material) of every cut above the spindle's power.
    std::set<std::tuple<std::string, std::string, std::string>> above;
    std::map<std::string, size_t> aboveInFile;
    size_t cuts = 0;
    for (const ChartTool& tool : chart.tools) {
        const long double z = tool.z;
        for (const ChartRow& row : tool.rows) {
            const WorkMaterialGroup* group = groups.Match(row.material);
            ASSERT_NE(group, nullptr) << row.material; // every sample material has a group
            EXPECT_EQ(row.group, group->name);
            for (size_t s = 0; s < row.cells.size(); ++s) {
                const ChartCell& cell = row.cells[s];
                ASSERT_FALSE(cell.error);
                const long double d = tool.diameters[s];
                for (size_t c = 0; c < tool.cutTypes.size(); ++c) {
                    const ChartCut& cut = cell.cuts[c];
                    const Engagement ae = ReadEngagement(tool.cutTypes[c].ae);
                    const Engagement ap = ReadEngagement(tool.cutTypes[c].ap);
                    if (ae.Millimetres(d) > d) {
                        EXPECT_FALSE(cut.figures);
                        continue;
                    }
                    ASSERT_TRUE(cut.figures) << tool.fileName << " " << tool.cutTypes[c].name;
                    ++cuts;
                    const std::string what = tool.fileName + " " + tool.cutTypes[c].name + " " +
                                             row.material + " " + tool.sizes[s];
                    const long double aeMm = ae.Millimetres(d), apMm = ap.Millimetres(d);
                    ExpectClose(cut.ae, aeMm, what);
                    ExpectClose(cut.ap, apMm, what);
                    ExpectClose(cut.thinning, ChipThinningFactor(aeMm, d), what);
                    ExpectClose(cut.fz, cell.fz * ChipThinningFactor(aeMm, d), what);
                    const long double vf = std::min<long double>(cell.machineN * z * cut.fz,
                                                                 chart.limits.maxFeed.value);
                    ExpectClose(cut.vf, vf, what);
                    ExpectClose(cut.removalRate, RemovalRate(aeMm, apMm, vf), what);
                    const long double hm = MeanChipThickness(aeMm, d, vf / (cell.machineN * z));
                    const long double pc = CuttingPower(
                        aeMm, apMm, vf, SpecificCuttingForce(group->kc11, group->mc, hm));
                    ExpectClose(cut.spindlePower, pc / 0.8L, what);
                    ExpectClose(cut.torque, Torque(pc, cell.machineN), what);
                    EXPECT_EQ(cut.aboveRated, pc / 0.8L > 5.5L) << what;
                    if (cut.aboveRated &&
                        above.emplace(tool.fileName, tool.cutTypes[c].name, row.material).second)
                        ++aboveInFile[tool.fileName];
                }
            }
        }
    }
    EXPECT_GT(cuts, 300u);
    EXPECT_GT(above.size(), 10u); // the test holds cuts on both sides of the spindle

    // The checker names the same (cut type, material) pairs, a file's beyond the first
    // five counted in its closing line.
    std::map<std::string, size_t> warnedInFile;
    for (const Finding& f : CheckToolFolder(dir).findings) {
        const std::string& m = f.message;
        if (m.find("above SPINDLE_POWER") != std::string::npos) {
            const size_t with = m.find(" with [Materials] "), and_ = m.find(" and ", with);
            const std::string cut = m.substr(17, with - 17); // after "[Cut Type_AE_AP] "
            const std::string material = m.substr(with + 18, and_ - with - 18);
            EXPECT_TRUE(above.count({f.file, cut, material})) << m;
            ++warnedInFile[f.file];
        } else if (m.find("more cuts above the spindle's power") != std::string::npos) {
            warnedInFile[f.file] += std::stoul(m.substr(8)); // "... and N more"
        }
    }
    EXPECT_EQ(warnedInFile, aboveInFile);
}

} // namespace
