#include "import/CutTypes.h"

#include "files/AsciiCase.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

namespace {

// Written as the file will hold them: two cuts are one where their texts are.
std::string Text(long double value) {
    return ToolFileNumber(value);
}

// A cut's width and depth as the file would hold them: in mm, or as multiples of its
// diameter. Two cuts are one where their texts are; the texts are written only where the
// numbers differ, since equal numbers are equal texts, and then once for each cut.
struct CutTexts {
    std::string ae, ap;
    bool operator==(const CutTexts&) const = default;
};

class Texts {
  public:
    explicit Texts(const std::vector<PresetCut>& cuts)
        : cuts_(cuts), millimetres_(cuts.size()), shares_(cuts.size()) {}

    bool SameMillimetres(size_t i, size_t j) {
        return (cuts_[i].ae == cuts_[j].ae && cuts_[i].ap == cuts_[j].ap) ||
               Millimetres(i) == Millimetres(j);
    }
    bool SameShares(size_t i, size_t j) {
        return (ShareOf(i, &PresetCut::ae) == ShareOf(j, &PresetCut::ae) &&
                ShareOf(i, &PresetCut::ap) == ShareOf(j, &PresetCut::ap)) ||
               Shares(i) == Shares(j);
    }
    const CutTexts& Millimetres(size_t i) {
        if (millimetres_[i].ae.empty()) millimetres_[i] = {Text(cuts_[i].ae), Text(cuts_[i].ap)};
        return millimetres_[i];
    }
    const CutTexts& Shares(size_t i) {
        if (shares_[i].ae.empty())
            shares_[i] = {Text(ShareOf(i, &PresetCut::ae)), Text(ShareOf(i, &PresetCut::ap))};
        return shares_[i];
    }

  private:
    long double ShareOf(size_t i, long double PresetCut::*mm) const {
        return cuts_[i].*mm / cuts_[i].diameter;
    }

    const std::vector<PresetCut>& cuts_;
    std::vector<CutTexts> millimetres_, shares_;
};

// Whether the cuts of `indices` give one line: each of ae and ap the same text at every
// size in mm, or else as a multiple of D ("0.7xD,2": a face mill's width by its diameter,
// its depth in mm); sets `ae`, `ap` to the texts.
bool OneLine(Texts& texts, const std::vector<size_t>& indices, std::string& ae, std::string& ap) {
    const size_t first = indices[0];
    const auto all = [&](auto same) {
        return std::all_of(indices.begin(), indices.end(),
                           [&](size_t i) { return same(first, i); });
    };
    if (all([&](size_t a, size_t b) { return texts.SameMillimetres(a, b); })) {
        ae = texts.Millimetres(first).ae;
        ap = texts.Millimetres(first).ap;
        return true;
    }
    if (all([&](size_t a, size_t b) { return texts.SameShares(a, b); })) {
        ae = texts.Shares(first).ae + "xD";
        ap = texts.Shares(first).ap + "xD";
        return true;
    }
    // Each on its own.
    const auto one = [&](std::string CutTexts::*field, std::string& text) {
        if (all([&](size_t a, size_t b) {
                return texts.Millimetres(a).*field == texts.Millimetres(b).*field;
            })) {
            text = texts.Millimetres(first).*field;
            return true;
        }
        if (all([&](size_t a, size_t b) {
                return texts.Shares(a).*field == texts.Shares(b).*field;
            })) {
            text = texts.Shares(first).*field + "xD";
            return true;
        }
        return false;
    };
    return one(&CutTexts::ae, ae) && one(&CutTexts::ap, ap);
}

// Names that give two different cuts at one size take their material. `folded` holds
// each cut's name without letter case, and follows a name that changes.
void TellApartByMaterial(std::vector<PresetCut>& cuts, Texts& texts,
                         std::vector<std::string>& folded) {
    std::map<std::pair<std::string_view, std::string_view>, size_t> seen; // (name, size) -> cut
    std::set<std::string_view> clashing;
    for (size_t i = 0; i < cuts.size(); ++i) {
        const auto [it, isNew] = seen.emplace(
            std::pair<std::string_view, std::string_view>(folded[i], cuts[i].sizeText), i);
        if (!isNew && !texts.SameMillimetres(it->second, i)) clashing.insert(folded[i]);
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
