#include "import/CutTypes.h"

#include "files/AsciiCase.h"

#include <map>
#include <set>
#include <string_view>

namespace {

// Written as the file will hold them: two cuts are one where their texts are.
std::string Text(long double value) {
    return ToolFileNumber(value);
}

// A cut's width and depth as the file would hold them, worked out once for each cut:
// in mm, and as multiples of its diameter where that is asked for.
struct CutTexts {
    std::string ae, ap;
    bool operator==(const CutTexts&) const = default;
};

class Texts {
  public:
    explicit Texts(const std::vector<PresetCut>& cuts) : cuts_(cuts), shares_(cuts.size()) {
        millimetres_.reserve(cuts.size());
        for (const PresetCut& c : cuts)
            millimetres_.push_back({Text(c.ae), Text(c.ap)});
    }
    const CutTexts& Millimetres(size_t i) const { return millimetres_[i]; }
    const CutTexts& Shares(size_t i) {
        if (shares_[i].ae.empty())
            shares_[i] = {Text(cuts_[i].ae / cuts_[i].diameter),
                          Text(cuts_[i].ap / cuts_[i].diameter)};
        return shares_[i];
    }

  private:
    const std::vector<PresetCut>& cuts_;
    std::vector<CutTexts> millimetres_, shares_;
};

// Whether the cuts of `indices` give one line in mm (same text at every size), or in
// multiples of D; sets `ae`, `ap` to the texts.
bool OneLine(Texts& texts, const std::vector<size_t>& indices, std::string& ae, std::string& ap) {
    const auto all = [&](auto text) {
        const CutTexts want = text(indices[0]);
        for (const size_t i : indices)
            if (!(text(i) == want)) return false;
        ae = want.ae;
        ap = want.ap;
        return true;
    };
    if (all([&](size_t i) { return texts.Millimetres(i); })) return true;
    if (all([&](size_t i) { return texts.Shares(i); })) {
        ae += "xD";
        ap += "xD";
        return true;
    }
    return false;
}

// Names that give two different cuts at one size take their material. `folded` holds
// each cut's name without letter case, and follows a name that changes.
void TellApartByMaterial(std::vector<PresetCut>& cuts, const Texts& texts,
                         std::vector<std::string>& folded) {
    std::map<std::pair<std::string_view, std::string_view>, size_t> seen; // (name, size) -> cut
    std::set<std::string_view> clashing;
    for (size_t i = 0; i < cuts.size(); ++i) {
        const auto [it, isNew] = seen.emplace(
            std::pair<std::string_view, std::string_view>(folded[i], cuts[i].sizeText), i);
        if (!isNew && !(texts.Millimetres(it->second) == texts.Millimetres(i)))
            clashing.insert(folded[i]);
    }
    std::vector<size_t> renamed;
    for (size_t i = 0; i < cuts.size(); ++i)
        if (clashing.count(folded[i]) && !EqualIgnoringCase(cuts[i].name, cuts[i].material))
            renamed.push_back(i);
    for (const size_t i : renamed) {
        cuts[i].name += " " + cuts[i].material;
        folded[i] = FoldedCase(cuts[i].name);
    }
}

} // namespace

std::vector<ToolFileDraft::CutType> PlanCutTypes(std::vector<PresetCut>& cuts) {
    Texts texts(cuts);
    std::vector<std::string> folded;
    folded.reserve(cuts.size());
    for (const PresetCut& c : cuts)
        folded.push_back(FoldedCase(c.name));
    TellApartByMaterial(cuts, texts, folded);
    // Cuts by name, names in the order they first come, letter case ignored.
    std::vector<std::string> order;
    std::map<std::string, std::vector<size_t>> byName;
    for (size_t i = 0; i < cuts.size(); ++i) {
        auto [it, isNew] = byName.try_emplace(folded[i]);
        if (isNew) order.push_back(it->first);
        it->second.push_back(i);
    }
    std::vector<ToolFileDraft::CutType> types;
    for (const std::string& key : order) {
        const std::vector<size_t>& indices = byName[key];
        std::string ae, ap;
        if (OneLine(texts, indices, ae, ap)) {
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
                types.push_back({name, texts.Millimetres(i).ae, texts.Millimetres(i).ap});
            c.name = name;
        }
    }
    return types;
}
