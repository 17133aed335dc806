#include "import/FusionRules.h"

#include "calc/Units.h"
#include "numeric/NumberText.h"
#include "tools/ToolFile.h"

#include <cmath>
#include <optional>

namespace {

// Every milling cutter: end, ball, bull nose, face, slot, dovetail, lollipop, tapered,
// chamfer, radius and form mills, and the circle-segment cutters (barrel, lens, oval,
// taper). Thread mills, drills, taps, reamers, holders, probes, turning and cutting
// heads are not what Feedwright computes.
bool IsMillingType(const std::string& type) {
    return (type.find("mill") != std::string::npos && type != "thread mill") ||
           type.rfind("circle segment", 0) == 0;
}

// The raw tool's cutter, metric: type, diameter and flutes by the importers' one rule,
// its geometry kept as text. False, with `why`, when it is no milling cutter to import.
bool TakeCutter(const RawTool& raw, SourceTool& tool, std::string& why) {
    tool.type = raw.type;
    tool.description = raw.description;
    tool.vendor = raw.vendor;
    tool.productId = raw.productId;
    tool.toolMaterial = raw.material;
    if (raw.number >= 1 && raw.number < 1e6 && raw.number == std::floor(raw.number))
        tool.number = static_cast<int>(raw.number);
    tool.inch = raw.unit == "inches";
    if (!IsMillingType(tool.type)) {
        why = tool.type.empty() ? std::string("has no type")
                                : "is a " + tool.type + ", not a milling cutter";
        return false;
    }
    tool.diameter = raw.diameter * (tool.inch ? kMillimetresPerInch : 1);
    if (!IsDiameter(tool.diameter)) {
        why = "has no diameter (DC)";
        return false;
    }
    if (!IsFluteCount(raw.flutes)) {
        why = raw.flutes >= 1 && raw.flutes <= kMaxFlutes
                  ? "has " + ToolFileNumber(raw.flutes) + " flutes (NOF), not a whole number"
                  : "has no number of flutes (NOF)";
        return false;
    }
    tool.flutes = static_cast<int>(raw.flutes);
    const char* unit = tool.inch ? " in" : " mm";
    for (const auto& [key, v] : {std::pair{"LCF", raw.fluteLength},
                                 {"OAL", raw.overallLength},
                                 {"SFDM", raw.shank},
                                 {"RE", raw.cornerRadius},
                                 {"LB", raw.bodyLength}})
        if (v > 0) Keep(tool.kept, std::string(key) + " " + ToolFileNumber(v) + unit);
    if (!tool.productId.empty()) Keep(tool.kept, "product id " + tool.productId);
    return true;
}

// A raw preset of `tool` as a source preset, metric, or none (with a warning saying why).
// A category of "all" (or none) with no query names no material: it means any material,
// and the preset's own name ("Hardwood") is the material.
std::optional<SourcePreset> ToPreset(const RawPreset& p, const SourceTool& tool,
                                     std::vector<std::string>& warnings) {
    const long double scale = tool.inch ? kMillimetresPerInch : 1;
    const long double speedScale = tool.inch ? kMetresPerFoot : 1; // ft/min -> m/min
    SourcePreset preset;
    preset.name = p.name;
    const bool anyMaterial = p.category.empty() || p.category == "all";
    preset.material = !p.query.empty() ? p.query : !anyMaterial ? p.category : p.name;
    if (preset.material.empty()) preset.material = kAnyMaterial;
    if (const std::string why =
            SetPreset(preset, tool, p.n, p.vf * scale, p.vc * speedScale, p.fz * scale);
        !why.empty()) {
        warnings.push_back("preset " + preset.material + " " + why + ": skipped");
        return std::nullopt;
    }
    const char* rate = tool.inch ? " in/min" : " mm/min";
    for (const auto& [what, v] : {std::pair{"plunge", p.plunge},
                                  {"ramp", p.ramp},
                                  {"lead-in", p.leadIn},
                                  {"lead-out", p.leadOut}})
        if (v > 0) Keep(preset.kept, std::string(what) + " " + ToolFileNumber(v) + rate);
    if (!SetEngagement(preset, p.stepover * scale, p.stepdown * scale)) {
        const char* unit = tool.inch ? " in" : " mm";
        for (const auto& [what, v] : {std::pair{"stepdown", p.stepdown}, {"stepover", p.stepover}})
            if (v > 0) Keep(preset.kept, std::string(what) + " " + FloatToStr(v, '.') + unit);
    }
    if (!p.coolant.empty()) Keep(preset.kept, "coolant " + p.coolant);
    return preset;
}

// The raw tool as a source tool, metric; `why` says why it is left out.
bool ToTool(const RawTool& raw, SourceTool& tool, std::string& why,
            std::vector<std::string>& warnings) {
    if (!TakeCutter(raw, tool, why)) return false;
    if (raw.presetsOverCap) {
        why = "has more than " + std::to_string(kMaxPresetsPerTool) + " presets";
        return false;
    }
    if (!raw.hasPresets || raw.presets.empty()) {
        why = "has no cutting data (start-values presets)";
        return false;
    }
    tool.presets.reserve(raw.presets.size());
    for (const RawPreset& p : raw.presets)
        if (std::optional<SourcePreset> preset = ToPreset(p, tool, warnings))
            tool.presets.push_back(std::move(*preset));
    if (tool.presets.empty()) {
        why = "has no usable cutting data";
        return false;
    }
    FoldCutPresets(tool);
    return true;
}

} // namespace

ConvertedTool Convert(const std::string& file, int index, const RawTool& raw) {
    ConvertedTool converted;
    SourceTool& tool = converted.tool;
    tool.file = file;
    tool.where = "tool " + std::to_string(index);
    converted.ok = ToTool(raw, tool, converted.why, converted.warnings);
    converted.named = tool.where + (raw.description.empty() ? "" : " \"" + raw.description + "\"");
    return converted;
}

void AddTool(ConvertedTool converted, SourceLibrary& out) {
    const std::string& file = converted.tool.file;
    for (const std::string& w : converted.warnings)
        out.AddOfKind("presets skipped", {file, 0, Severity::Warning, converted.named + ": " + w});
    if (converted.ok)
        out.tools.push_back(std::move(converted.tool));
    else
        out.AddOfKind("tools skipped", {file, 0, Severity::Note,
                                        converted.named + " " + converted.why + ": skipped"});
}
