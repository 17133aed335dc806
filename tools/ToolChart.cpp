/*
 * Turns the tool files of a folder into charts, holding one tool's chart in memory at a time.
 * VisitChartTools walks the library and hands a listed file to BuildTool, which reads the lists,
 * measures the work against the caps, lays out empty rows and only then lets VisitPicks fill them
 * through ComputeCell and ComputeCuts. The results are tied together by position: rows with
 * groups, cells with sizes, cuts with cut types. An entry skipped in one list must therefore be
 * skipped in its partner too.
 */
#include "tools/ToolChart.h"

#include "tools/ToolPick.h"
#include "tools/WorkMaterials.h"

#include <algorithm>

namespace {

// The cut of a computed pick with each cut type of the tool.
std::vector<ChartCut> ComputeCuts(const PickResult& pick, const std::vector<CutTypeStep>& cutTypes,
                                  const WorkMaterialGroup* group, const MachineLimits& limits) {
    // One cut goes in per step, failed ones included, so cuts[i] belongs to the tool's
    // cutTypes[i].
    std::vector<ChartCut> cuts;
    cuts.reserve(cutTypes.size());
    for (const CutTypeStep& step : cutTypes) {
        const CutResult r = PickCut(pick, step, group, limits);
        ChartCut cut;
        cut.figures = r.Computed();
        // A cut without figures keeps the defaults of ChartCut, zeros and a thinning of 1, so
        // readers must test `figures` before using the numbers.
        if (!cut.figures) {
            cut.fault = r.fault;
            cut.reason = CutFaultReason(r.fault, step);
        } else {
            cut.ae = r.ae;
            cut.ap = r.ap;
            cut.thinning = r.thinning;
            cut.fz = r.fz;
            cut.vf = r.vf;
            cut.feedLimited = r.feedLimited;
            cut.removalRate = r.removalRate;
            // The power figures are copied either way; `power` tells whether they mean anything.
            cut.power = r.HasPower();
            cut.spindlePower = r.spindlePower;
            cut.torque = r.torque;
            cut.aboveRated = r.aboveRated;
        }
        cuts.push_back(std::move(cut));
    }
    return cuts;
}

ChartCell ComputeCell(const PickResult& pick, const ToolFileModel::Size& size,
                      const std::vector<CutTypeStep>& cutTypes, const WorkMaterialGroup* group,
                      const MachineLimits& limits) {
    ChartCell cell;
    // This return must come before the feed lookup below, which needs a pick that found its
    // column. An error cell carries only its reason, with no cuts.
    if (!pick.Computed()) {
        cell.error = true;
        cell.reason = PickFaultReason(pick);
        return cell;
    }
    cell.fz = pick.feed.fz;
    // Columns count from 1 and the list from 0: column 2 of "0.026,0.036,0.048" is feeds[1],
    // "0.036".
    cell.fzText = size.feeds[static_cast<size_t>(pick.material.column) - 1];
    cell.n = pick.n;
    cell.vf = pick.vf;
    cell.machineN = pick.machineN;
    cell.machineVf = pick.machineVf;
    // Holds the spindle speed's verdict only; a table feed over its limit is kept apart in
    // feedLimited, and Beyond() joins the two.
    cell.limit = pick.place == SpeedPlace::AboveMax   ? ChartCell::Limit::AboveMax
                 : pick.place == SpeedPlace::BelowMin ? ChartCell::Limit::BelowMin
                                                      : ChartCell::Limit::Within;
    cell.feedLimited = pick.feedLimited;
    cell.cuts = ComputeCuts(pick, cutTypes, group, limits);
    return cell;
}

// The cut types of a tool, each read once; the reason a cut type gives no figures for any
// pick is its own, before any pick.
std::vector<CutTypeStep> ReadCutTypes(const ToolFileModel& model, ChartTool& tool) {
    std::vector<CutTypeStep> steps;
    for (const ToolFileModel::CutType& cut : model.cutTypes) {
        if (cut.repeated) continue;
        CutTypeStep step = ReadCutType(cut.entry);
        // An entry with fewer than two items leaves the absent ae or ap as "". The step is still
        // read here and for the reason, so it may be moved into `steps` only at the end of the
        // loop.
        ChartCutType type{cut.name, cut.line, step.items.empty() ? "" : step.items[0],
                          step.items.size() > 1 ? step.items[1] : "", ""};
        type.reason = CutFaultReason(EntryFault(step), step);
        tool.cutTypes.push_back(std::move(type));
        steps.push_back(std::move(step));
    }
    return steps;
}

ChartTool BuildTool(const FolderEntry& file, const TIniFile& ini, const MachineLimits& limits,
                    const WorkMaterials& materials, ChartCuts cuts) {
    const ToolFileModel model = ReadToolFile(ini);
    ChartTool tool;
    tool.name = model.name.text;
    tool.fileName = file.fileName;
    tool.teethText = model.teeth.text;
    const Teeth z = ReadTeeth(model.teeth.text);
    tool.z = z.value;

    // The five lists filled here share one index per size, so a new per-size list must be filled
    // inside the same condition.
    for (const ToolFileModel::Size& size : model.sizes)
        if (!size.repeated) {
            tool.sizes.push_back(size.key);
            const SizeStep s = ReadSize(&size);
            tool.diameters.push_back(s.fault == SizeStep::Fault::None ? s.diameter : 0);
            const std::optional<MachineToolNumber> t = ToolNumberOf(model, size.key);
            tool.toolNumbers.push_back(t ? t->number : 0);
            tool.pockets.push_back(t ? t->pocket : 0);
            tool.sizeLines.push_back(size.line);
        }
    const std::vector<CutTypeStep> cutTypes =
        cuts == ChartCuts::Computed ? ReadCutTypes(model, tool) : std::vector<CutTypeStep>();
    // Counts the materials by the same rule as the row loop below, repeats left out, so the cap is
    // tested on the rows that would really be made.
    size_t listed = 0;
    for (const ToolFileModel::Material& material : PickedMaterials(model))
        listed += !material.repeated;
    const size_t picks = listed * tool.sizes.size();
    // Tested before any row or cell exists, so an oversized file costs no chart memory. 400
    // materials by 200 sizes are 80000 picks and pass, but with 2 cut types they make 160000 cuts
    // and are refused. With the cut types left out the second product is 0 and only the picks
    // count.
    if (picks > kMaxChartPicks || picks * cutTypes.size() > kMaxChartCuts) {
        tool.notCharted =
            std::to_string(listed) + " materials, " + std::to_string(tool.sizes.size()) +
            " sizes and " + std::to_string(cutTypes.size()) + " cut types make " +
            std::to_string(picks) + " picks and " + std::to_string(picks * cutTypes.size()) +
            " cuts, past the " + std::to_string(kMaxChartPicks) + " picks and " +
            std::to_string(kMaxChartCuts) +
            " cuts one tool's chart computes: the tool is not charted (split it)";
        tool.picks = picks;
        return tool;
    }
    std::vector<const WorkMaterialGroup*> groups;
    for (const ToolFileModel::Material& material : PickedMaterials(model)) {
        if (material.repeated) continue;
        ChartRow row;
        row.material = material.name;
        row.line = material.line;
        const MaterialStep m = ReadMaterial(material.items);
        row.vcText = material.items.empty() ? "" : material.items[0];
        row.vc = m.vc;
        row.error = m.fault != MaterialStep::Fault::None;
        row.cells.reserve(tool.sizes.size()); // a cell per size, moved never
        // Pushed once per row, null where no group holds the material, so that groups[i] stays the
        // group of rows[i].
        groups.push_back(MaterialGroup(material, materials));
        if (groups.back()) row.group = groups.back()->name;
        tool.rows.push_back(std::move(row));
    }
    // place.row indexes both rows and groups, so the visit has to number materials with repeats
    // left out, as the loop above does. Cells are appended in visiting order, which must be the
    // order of tool.sizes for a cell to stand under its size.
    VisitPicks(model, limits, [&](const PickPlace& place, const PickResult& pick) {
        tool.rows[place.row].cells.push_back(
            ComputeCell(pick, place.size, cutTypes, groups[place.row], limits));
    });
    return tool;
}

} // namespace

MachineLimits ReadChartLimits(const std::string& directory) {
    const MachineLimits limits = ReadMachineFile(FindMachineFile(directory));
    // Only a missing file lifts the limits; after any other outcome the limits stay as
    // ReadMachineFile gave them.
    return limits.read == FileRead::Missing ? NoMachineFile() : limits;
}

size_t VisitChartTools(const std::string& directory, const std::vector<std::string>& only,
                       const MachineLimits& limits,
                       const std::function<void(const ChartTool&)>& take, BeyondCap beyond,
                       const std::function<bool()>& stop,
                       const std::function<void(const ChartTool&)>& tooLarge, ChartCuts cuts) {
    // Loaded once and shared by all tools of the visit; the rows' group pointers are used only
    // while a tool is being built.
    const WorkMaterials materials = WorkMaterials::ForFolder(directory);
    size_t leftOut = 0;
    bool stopped = false;
    VisitToolLibrary(
        directory, beyond,
        [&](const FolderEntry& file, Listed listed, const std::string&, const TIniFile& ini) {
            // Counted ahead of the stop test because the callback cannot end the library walk:
            // after a stop the remaining files still pass through here, and the count stays
            // complete.
            leftOut += listed == Listed::LeftOut;
            // Once true it stays true, and stop() is not asked again.
            stopped = stopped || (stop && stop());
            if (listed != Listed::Tool || stopped) return;
            if (!only.empty() && std::find(only.begin(), only.end(), file.toolName) == only.end())
                return;
            const ChartTool tool = BuildTool(file, ini, limits, materials, cuts);
            if (tool.notCharted.empty())
                take(tool);
            else if (tooLarge)
                tooLarge(tool);
        });
    return leftOut;
}
