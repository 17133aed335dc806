#include "import/CutTypes.h"

#include "files/AsciiCase.h"

#include <map>

namespace {

// Written as the file will hold them: two cuts are one where their texts are.
std::string Text(long double value) {
    return ToolFileNumber(value);
}

// Whether the cuts of `indices` give one line in mm (same text at every size), or in
// multiples of D; sets `ae`, `ap` to the texts.
bool OneLine(const std::vector<PresetCut>& cuts, const std::vector<size_t>& indices,
             std::string& ae, std::string& ap) {
    const PresetCut& first = cuts[indices[0]];
    const auto all = [&](auto text) {
        const std::string want = text(first);
        for (const size_t i : indices)
            if (text(cuts[i]) != want) return false;
        return true;
    };
    if (all([](const PresetCut& c) { return Text(c.ae) + "," + Text(c.ap); })) {
        ae = Text(first.ae);
        ap = Text(first.ap);
        return true;
    }
    if (all([](const PresetCut& c) {
            return Text(c.ae / c.diameter) + "," + Text(c.ap / c.diameter);
        })) {
        ae = Text(first.ae / first.diameter) + "xD";
        ap = Text(first.ap / first.diameter) + "xD";
        return true;
    }
    return false;
}

// Names that give two different cuts at one size take their material.
void TellApartByMaterial(std::vector<PresetCut>& cuts) {
    std::map<std::pair<std::string, std::string>, std::string> seen; // (name, size) -> cut
    std::map<std::string, bool> clashing;
    for (const PresetCut& c : cuts) {
        const std::string cut = Text(c.ae) + "," + Text(c.ap);
        const auto [it, isNew] = seen.emplace(std::pair{FoldedCase(c.name), c.sizeText}, cut);
        if (!isNew && it->second != cut) clashing[FoldedCase(c.name)] = true;
    }
    for (PresetCut& c : cuts)
        if (clashing.count(FoldedCase(c.name)) && !EqualIgnoringCase(c.name, c.material))
            c.name += " " + c.material;
}

} // namespace

std::vector<ToolFileDraft::CutType> PlanCutTypes(std::vector<PresetCut>& cuts) {
    TellApartByMaterial(cuts);
    // Cuts by name, names in the order they first come, letter case ignored.
    std::vector<std::string> order;
    std::map<std::string, std::vector<size_t>> byName;
    for (size_t i = 0; i < cuts.size(); ++i) {
        auto [it, isNew] = byName.try_emplace(FoldedCase(cuts[i].name));
        if (isNew) order.push_back(it->first);
        it->second.push_back(i);
    }
    std::vector<ToolFileDraft::CutType> types;
    for (const std::string& key : order) {
        const std::vector<size_t>& indices = byName[key];
        std::string ae, ap;
        if (OneLine(cuts, indices, ae, ap)) {
            const std::string name = FitName(cuts[indices[0]].name, "Cut");
            types.push_back({name, ae, ap});
            for (const size_t i : indices)
                cuts[i].name = name;
            continue;
        }
        // A cut type per size: the first cut of each size names it.
        std::map<std::string, std::string> written; // size -> name
        for (const size_t i : indices) {
            PresetCut& c = cuts[i];
            const std::string name = FitName(c.name + " " + c.sizeText, "Cut");
            if (written.emplace(c.sizeText, name).second)
                types.push_back({name, Text(c.ae), Text(c.ap)});
            c.name = name;
        }
    }
    return types;
}
