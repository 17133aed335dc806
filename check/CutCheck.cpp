#include "check/CutCheck.h"

#include "findings/Wording.h"
#include "numeric/FigureText.h"
#include "tools/CutPick.h"
#include "tools/ToolFile.h"
#include "tools/ToolPick.h"

#include <algorithm>
#include <cmath>
#include <vector>

using CutType = ToolFileModel::CutType;
using Material = ToolFileModel::Material;
using Size = ToolFileModel::Size;

namespace {

// The picks of one material, read once for all cut types.
struct PickedMaterial {
    const Material* material;
    const WorkMaterialGroup* group;
    std::vector<PickResult> picks; // by size
};

// The depth of cut, in the form the file gives it, that brings the cut within the
// spindle's power: ap x rated / needed, rounded down to what the form shows (0.01xD or
// 0.1 mm). 0 when even that is no depth.
long double FittingDepth(const Engagement& ap, long double share) {
    const long double step = ap.kind == Engagement::Kind::TimesDiameter ? 100 : 10;
    return std::floor(ap.value * share * step) / step;
}

// What one cut type gives with one material across the sizes: the picks above the
// spindle's rated power, and the one that asks most.
struct PowerBreaks {
    std::vector<const Size*> sizes;
    CutResult worst;
};

void ReportPower(const CutType& cut, const CutTypeStep& step, const Material& material,
                 const PowerBreaks& breaks, const MachineLimits& limits, FileFindings& out) {
    if (breaks.sizes.empty()) return;
    const bool many = breaks.sizes.size() > 1;
    const long double rated = limits.spindlePower.value;
    std::string message = "[Cut Type_AE_AP] " + Shown(cut.name) + " with [Materials] " +
                          Shown(material.name) + " and " + SizesWords(breaks.sizes) + ": " +
                          (many ? "up to " : "") + FigureText(breaks.worst.spindlePower, 2, "kW") +
                          " at the spindle, above SPINDLE_POWER " +
                          Shown(limits.spindlePower.text) + " kW";
    // Power goes with the depth of cut: the depth that fits the cut that asks most fits all.
    const long double share = rated / breaks.worst.spindlePower;
    const long double depth = FittingDepth(step.ap, share);
    if (depth > 0) {
        const long double needed = breaks.worst.spindlePower * depth / step.ap.value;
        message += "; at ap " + EngagementText({step.ap.kind, depth}) +
                   (step.ap.kind == Engagement::Kind::Millimetres ? " mm" : "") + " it needs " +
                   (many ? "up to " : "") + FigureText(needed, 2, "kW");
    } else {
        message += "; take a smaller ae or ap";
    }
    out.AddOfKind("cuts above the spindle's power", cut.line, Severity::Warning, message);
}

// The sizes whose cut with one material cannot be computed: a figure beyond the range of
// numbers (an ap of 1e4930, a shop's KC11 of 1e4932).
void ReportOverflow(const CutType& cut, const CutTypeStep& step, const Material& material,
                    const std::vector<const Size*>& sizes, FileFindings& out) {
    if (sizes.empty()) return;
    out.AddOfKind("cuts that cannot be computed", cut.line, Severity::Warning,
                  "[Cut Type_AE_AP] " + Shown(cut.name) + " with [Materials] " +
                      Shown(material.name) + " and " + SizesWords(sizes) +
                      ": cannot be computed: " + CutFaultReason(CutResult::Fault::Overflow, step));
}

// Chip thinning above this (ae below a 400th of D) asks a feed per tooth ten times the
// table's: at the widths real finishing takes it is a few times at most, so such an ae is
// most likely a slip (0.0001 for 0.1), and the feed it programs would break the cutter.
constexpr long double kMostChipThinning = 10;

void ReportThinning(const CutType& cut, const CutTypeStep& step, const CutResult& worst,
                    FileFindings& out) {
    if (!(worst.thinning > kMostChipThinning)) return;
    out.AddOfKind("cuts of implausible chip thinning", cut.line, Severity::Warning,
                  "[Cut Type_AE_AP] " + Shown(cut.name) + ": ae " + Quoted(step.items[0]) +
                      " thins the chip " + EstimateText(worst.thinning, 1) + " times on size " +
                      ToolFileNumber(worst.diameter) + ": a feed per tooth of " +
                      EstimateText(worst.fz, 4) + " mm to program; check ae");
}

// What is wrong with a cut type's entry itself, once.
void ReportEntry(const CutType& cut, const CutTypeStep& step, FileFindings& out) {
    const std::string what = "[Cut Type_AE_AP] " + Shown(cut.name) + ": ";
    if (step.items.size() > 2)
        out.Add(cut.line, Severity::Warning,
                what + Quoted(cut.entry) + " splits into " + std::to_string(step.items.size()) +
                    " items at its commas and blanks: ae is " + Quoted(step.items[0]) + ", ap " +
                    Quoted(step.items[1]) + " (write decimal points, or quote each value)");
    const CutResult::Fault fault = EntryFault(step);
    if (fault == CutResult::Fault::NoFigures)
        out.Add(cut.line, Severity::Note,
                what + CutFaultReason(fault, step) + ", so the cut type gives no figures");
    else if (fault == CutResult::Fault::NotAboveZero)
        out.Add(cut.line, Severity::Warning,
                what + CutFaultReason(fault, step) + ": no cut is that, so it gives no figures");
}

// A cut type whose ae is wider than every cutter of the tool. Wider than some only, a
// width in mm is most likely meant for the larger sizes of the family: the chart shows
// those cuts without figures, and the checker says nothing.
void ReportWidth(const CutType& cut, const CutTypeStep& step, FileFindings& out) {
    out.Add(cut.line, Severity::Warning,
            "[Cut Type_AE_AP] " + Shown(cut.name) + ": ae " + Quoted(step.items[0]) +
                " is wider than every cutter of the tool, so the cut type gives no figures");
}

// Every pick of the tool, as the window offers them (VisitPicks: the default material
// where [Materials] lists none), by material.
std::vector<PickedMaterial> PickAll(const ToolFileModel& tool, const MachineLimits& limits,
                                    const WorkMaterials& materials) {
    std::vector<PickedMaterial> all;
    VisitPicks(tool, limits, [&](const PickPlace& place, const PickResult& pick) {
        if (place.row == all.size())
            all.push_back({&place.material, MaterialGroup(place.material, materials), {}});
        all.back().picks.push_back(pick);
    });
    return all;
}

// The materials the file lists that match no work-material group, once for the tool.
void ReportUngrouped(const ToolFileModel& tool, const WorkMaterials& materials, FileFindings& out) {
    std::string names;
    size_t count = 0;
    for (const Material& m : tool.materials)
        if (!m.repeated && !MaterialGroup(m, materials) && count++ < 4)
            names += (names.empty() ? "" : ", ") + Shown(m.name);
    if (count == 0) return;
    if (count > 4) names += ", ...";
    // Past where the shop's table is cut, a group there is not read: naming it again there
    // would not help.
    const WorkMaterials::Cut& cut = materials.ShopTableCut();
    const std::string advice =
        std::string(count == 1 ? "name its group" : "name their groups") + " in " +
        (cut.line == 0
             ? "CNC_Materials.ini"
             : cut.file + " before line " + std::to_string(cut.line) + ", where the table is cut");
    out.Add(tool.materialsLine, Severity::Note,
            count == 1
                ? "[Materials] " + names +
                      " is in no work-material group: its cuts get no power figures; " + advice
                : "[Materials] " + std::to_string(count) +
                      " materials are in no work-material group (" + names +
                      "): their cuts get no power figures; " + advice);
}

} // namespace

void CheckCuts(const ToolFileModel& tool, const MachineLimits& limits,
               const WorkMaterials& materials, FileFindings& out) {
    std::vector<const CutType*> cuts;
    for (const CutType& cut : tool.cutTypes)
        if (!cut.repeated) cuts.push_back(&cut);
    if (cuts.empty()) return;
    std::vector<const Size*> sizes;
    for (const Size& size : tool.sizes)
        if (!size.repeated) sizes.push_back(&size);
    size_t listed = 0;
    for (const Material& m : tool.materials)
        listed += !m.repeated;
    const size_t work = std::max<size_t>(listed, 1) * sizes.size() * cuts.size();
    if (work > kMaxToolCuts) {
        out.Add(cuts.front()->line, Severity::Warning,
                "[Cut Type_AE_AP] " + std::to_string(cuts.size()) + " cut types with " +
                    std::to_string(std::max<size_t>(listed, 1)) + " materials and " +
                    std::to_string(sizes.size()) + " sizes make " + std::to_string(work) +
                    " cuts, past the " + std::to_string(kMaxToolCuts) +
                    " one tool's check computes: its cuts are not checked (split the tool, or "
                    "give fewer cut types)");
        return;
    }
    const std::vector<PickedMaterial> all = PickAll(tool, limits, materials);

    // The power a cut asks is held against the spindle's only where its rating is known;
    // without one, a cut's figures say nothing the checker reports, and are not computed.
    const bool powerMatters = SpindlePowerUsable(limits);
    bool anyFigures = false;
    for (const CutType* cut : cuts) {
        const CutTypeStep step = ReadCutType(cut->entry);
        ReportEntry(*cut, step, out);
        if (EntryFault(step) != CutResult::Fault::None) continue;
        anyFigures = true;
        bool narrower = false, wider = false; // than some cutter
        CutResult thinnest;                   // the cut of most chip thinning
        // The cut's geometry on each size, the same for every material.
        std::vector<CutGeometry> geometry;
        for (const Size* size : sizes)
            geometry.push_back(CutGeometryOf(step, ReadSize(size).diameter));
        for (const PickedMaterial& m : all) {
            PowerBreaks breaks;
            std::vector<const Size*> overflowing;
            for (size_t s = 0; s < sizes.size(); ++s) {
                const CutResult r =
                    PickCut(m.picks[s], geometry[s], powerMatters ? m.group : nullptr, limits);
                wider = wider || r.fault == CutResult::Fault::WiderThanTool;
                narrower = narrower || (r.fault != CutResult::Fault::WiderThanTool &&
                                        r.fault != CutResult::Fault::NoPick);
                if (r.fault == CutResult::Fault::Overflow) overflowing.push_back(sizes[s]);
                if (r.fault == CutResult::Fault::None && r.thinning > thinnest.thinning)
                    thinnest = r;
                if (!r.aboveRated) continue;
                if (breaks.sizes.empty() || r.spindlePower > breaks.worst.spindlePower)
                    breaks.worst = r;
                breaks.sizes.push_back(sizes[s]);
            }
            ReportPower(*cut, step, *m.material, breaks, limits, out);
            ReportOverflow(*cut, step, *m.material, overflowing, out);
        }
        if (wider && !narrower) ReportWidth(*cut, step, out);
        ReportThinning(*cut, step, thinnest, out);
    }
    if (anyFigures) ReportUngrouped(tool, materials, out);
}
