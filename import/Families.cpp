#include "import/Families.h"

#include "import/UnicodeText.h"

#include "calc/Units.h"
#include "files/AsciiCase.h"
#include "import/CutTypes.h"
#include "import/ExactDigits.h"
#include "import/Family.h"
#include "import/ToolNaming.h"
#include "threads/OrderedWork.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

namespace {

// Cutting speeds this close count as one: the window then gives back the source's
// spindle speed within 0.2 %, well inside the 0.5 % promised.
constexpr long double kSameSpeed = 0.002L;
// Families of one set of materials a tool is tried against, newest first.
constexpr size_t kTriedFamilies = 64;

bool Fits(const Family& family, const SourceTool& tool, const std::vector<std::string>& names,
          const std::string& diameter) {
    if (family.diameters.count(diameter)) return false;
    for (size_t i = 0; i < names.size(); ++i) {
        const size_t m = family.columns.at(names[i]);
        if (std::fabs(tool.presets[i].vc / family.speeds[m] - 1) > kSameSpeed) return false;
    }
    return true;
}

std::vector<Group> GroupByProductLine(const std::vector<SourceTool>& tools) {
    std::unordered_map<std::string, size_t> keys; // groups are in the order they come
    std::vector<Group> groups;
    for (const SourceTool& tool : tools) {
        const std::string line = ProductLine(tool);
        // Letter case in every script: "Fräser" and "FRÄSER" are one product line.
        const std::string key = NameKey(tool.type) + "\n" + std::to_string(tool.flutes) + "\n" +
                                NameKey(tool.toolMaterial) + "\n" + NameKey(tool.vendor) + "\n" +
                                NameKey(line) + "\n" + (tool.inch ? "in" : "mm");
        const auto [it, isNew] = keys.emplace(key, groups.size());
        if (isNew) groups.push_back({line, {}});
        groups[it->second].tools.push_back(&tool);
    }
    return groups;
}

// A product line's tools (smallest first) in families that one file can hold: the same
// materials, one cutting speed per material, each diameter once. A tool is tried against
// the families of its set of materials alone, and the last kTriedFamilies of them, so a
// line of thousands of tools that share no speeds stays linear.
std::vector<Family> FormFamilies(Group& group) {
    std::stable_sort(
        group.tools.begin(), group.tools.end(),
        [](const SourceTool* a, const SourceTool* b) { return a->diameter < b->diameter; });
    std::vector<Family> families;
    std::map<std::vector<std::string>, std::vector<size_t>> byMaterials;
    for (const SourceTool* tool : group.tools) {
        const std::vector<std::string> names = MaterialNames(*tool);
        std::vector<std::string> sorted = names;
        std::sort(sorted.begin(), sorted.end());
        const std::string diameter = ToolFileNumber(tool->diameter);
        std::vector<size_t>& candidates = byMaterials[std::move(sorted)];
        Family* family = nullptr;
        for (size_t c = candidates.size() > kTriedFamilies ? candidates.size() - kTriedFamilies : 0;
             c < candidates.size() && !family; ++c)
            if (Fits(families[candidates[c]], *tool, names, diameter))
                family = &families[candidates[c]];
        if (!family) {
            candidates.push_back(families.size());
            family = &families.emplace_back();
            family->flutes = tool->flutes;
            family->materials = names;
            for (size_t m = 0; m < names.size(); ++m)
                family->columns.emplace(names[m], m);
            for (const SourcePreset& p : tool->presets)
                family->speeds.push_back(p.vc);
        }
        family->diameters.insert(diameter);
        family->members.emplace_back(tool, names);
    }
    return families;
}

// The cut types of a file's presets that give a stepover and a stepdown, into its draft,
// and the name each pick's cut went under.
void AddCutTypes(PlannedFile& file, ToolFileDraft& draft) {
    std::vector<PresetCut> cuts;
    std::vector<PlannedFile::Pick*> cutPicks;
    cuts.reserve(file.picks.size());
    cutPicks.reserve(file.picks.size());
    // A size's picks come together: its text is written once for them.
    const SourceTool* sized = nullptr;
    std::string sizeText;
    for (PlannedFile::Pick& pick : file.picks) {
        const SourcePreset& preset = *pick.preset;
        const bool ownCut = preset.stepover > 0 && preset.stepdown > 0;
        if (!ownCut && preset.cuts.empty()) continue;
        if (pick.tool != sized) {
            sized = pick.tool;
            sizeText = DiameterText(pick.diameter, pick.tool->inch);
        }
        if (ownCut) {
            cuts.push_back({preset.name.empty() ? pick.material : preset.name, pick.material,
                            pick.diameter, sizeText, preset.stepover, preset.stepdown});
            cutPicks.push_back(&pick);
        }
        // The cuts folded into it are cut types of the file, but no pick's own.
        for (const SourcePreset::Cut& cut : preset.cuts) {
            cuts.push_back(
                {cut.name, pick.material, pick.diameter, sizeText, cut.stepover, cut.stepdown});
            cutPicks.push_back(nullptr);
        }
    }
    draft.cutTypes = PlanCutTypes(cuts);
    for (size_t i = 0; i < cuts.size(); ++i)
        if (cutPicks[i]) cutPicks[i]->cutType = cuts[i].name;
}

// The file of a family, named `name`: where it comes from, its materials, and a size per
// member with the presets' feeds, written with the digits that give back the source's
// numbers where it can, and the picks to check before writing; a size its T number where
// the source gives that number to this tool alone (`numberUses`).
PlannedFile DraftFile(const Family& family, const SourceTool& first, std::string name,
                      const NumberCounts& numberUses) {
    PlannedFile file;
    ToolFileDraft draft;
    draft.name = std::move(name);
    draft.teeth = family.flutes;
    std::set<std::string> sources;
    for (const auto& [tool, names] : family.members)
        sources.insert(tool->file);
    draft.comments.push_back("Imported by feedwright-import from " +
                             Join({sources.begin(), sources.end()}, ", "));
    if (!first.type.empty()) draft.comments.push_back("type: " + first.type);
    if (!first.toolMaterial.empty())
        draft.comments.push_back("tool material: " + first.toolMaterial);
    for (size_t m = 0; m < family.materials.size(); ++m)
        draft.materials.push_back(
            {family.materials[m], family.speeds[m], static_cast<int>(m + 1), {}});
    // One size: each material's cutting speed is that of one preset, written with the
    // digits that give back the source's spindle speed.
    std::vector<bool> exactSpeed(family.materials.size(), false);
    if (family.members.size() == 1) {
        const auto& [tool, names] = family.members.front();
        for (size_t p = 0; p < tool->presets.size(); ++p)
            if (tool->presets[p].fromSpeeds) {
                const size_t m = family.columns.at(names[p]);
                exactSpeed[m] =
                    ExactSpeed(draft.materials[m], *tool, tool->presets[p], family.flutes);
            }
    }
    // The sizes in ascending order, as the size list shows them: 1/32", 1/16", 1/8", 1/4".
    auto members = family.members;
    std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) {
        return a.first->diameter < b.first->diameter;
    });
    // The cutting speeds as the window reads them back.
    std::vector<long double> speeds;
    for (const ToolFileDraft::Material& m : draft.materials)
        speeds.push_back(m.vcText.empty() ? ReadBack(ToolFileNumber(m.vc)) : m.vc);
    for (const auto& [tool, names] : members) {
        const long double d = ReadBack(ToolFileNumber(tool->diameter));
        ToolFileDraft::Size size{
            tool->diameter, std::vector<long double>(family.materials.size()), {}};
        // The source's number where it names this tool alone: the machine's T number.
        if (tool->number > 0 && tool->number <= tool_file::kMaxToolNumber &&
            numberUses.count(tool->number) && numberUses.at(tool->number) == 1)
            size.toolNumber = tool->number;
        size.comments.push_back(
            (tool->where.empty() ? "line " + std::to_string(tool->line) : tool->where) +
            (tool->number ? ", T" + std::to_string(tool->number) : "") + ": " + tool->description);
        if (tool->inch) size.comments.push_back("size " + InchSize(tool->diameter));
        if (!tool->kept.empty()) size.comments.push_back("kept: " + tool->kept);
        size.feedTexts.resize(family.materials.size());
        for (size_t p = 0; p < tool->presets.size(); ++p) {
            const SourcePreset& preset = tool->presets[p];
            const size_t m = family.columns.at(names[p]);
            size.feeds[m] = preset.fz;
            const bool exactVf =
                preset.fromSpeeds && ExactFeed(d, speeds[m], size, m, preset, family.flutes);
            if (!preset.kept.empty()) size.comments.push_back(names[p] + ": " + preset.kept);
            file.picks.push_back({tool, &preset, names[p], tool->diameter,
                                  exactSpeed[m] && preset.fromSpeeds, exactVf});
        }
        draft.sizes.push_back(std::move(size));
        file.tools.push_back(tool);
    }
    AddCutTypes(file, draft);
    file.text = FormatToolFile(draft);
    // The text is the file; of the draft only what the listing and the check name is kept,
    // so that a plan of thousands of files takes little more than their text.
    file.name = std::move(draft.name);
    file.materials = draft.materials.size();
    return file;
}

} // namespace

std::vector<PlannedFile> PlanToolFiles(const std::vector<SourceTool>& tools,
                                       std::vector<Finding>& findings,
                                       const std::vector<PresentTool>& present,
                                       const DraftCheck& check) {
    std::vector<PlannedFile> files;
    Names names(present);
    const NumberCounts numberCounts = CountNumbers(tools);
    // Names are given in order, each unique against those before it; the files are
    // drafted on workers, a few ahead of the one taken.
    const unsigned workers = WorkerThreads();
    OrderedWork<PlannedFile> drafts(workers);
    const auto take = [&] { files.push_back(drafts.Next()); };
    for (Group& group : GroupByProductLine(tools)) {
        auto families = std::make_shared<const std::vector<Family>>(FormFamilies(group));
        const SourceTool& first = *group.tools.front();
        const std::string base = BaseName(group);
        if (families->size() > 1)
            findings.push_back({first.file, first.line, Severity::Note,
                                "\"" + base + "\" is split into " +
                                    std::to_string(families->size()) +
                                    " tool files: its tools use different cutting speeds for the "
                                    "same material, other materials, or one diameter twice"});
        for (const Family& family : *families) {
            const std::string numbers = NumbersPrefix(family, numberCounts);
            std::string name = names.ToolName(FamilyName(base, family, first.inch, numbers), family,
                                              !numbers.empty());
            std::string fileName = names.FileName(name);
            if (drafts.Full()) take();
            drafts.Add([families, &family, &first, &check, &numberCounts, name = std::move(name),
                        fileName = std::move(fileName)]() mutable {
                PlannedFile file = DraftFile(family, first, std::move(name), numberCounts);
                file.fileName = std::move(fileName);
                if (check) file.checked = check(file);
                return file;
            });
        }
    }
    while (!drafts.Empty())
        take();
    return files;
}
