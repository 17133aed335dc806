// The importer's check of its plan, before anything is written: every source preset
// picked from the file as planned, as the window picks it, must give back the source's spindle
// speed and table feed.
#include "import/Verification.h"

#include "threads/OrderedWork.h"

#include "files/IniDocument.h"
#include "findings/Wording.h"

#include "tools/CutPick.h"
#include "tools/ToolFile.h"
#include "tools/ToolPick.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Within this of the source's, a result counts as the source's.
constexpr long double kAgreement = 0.005L;

// Why the cut type written for a pick does not give back the source's stepover and
// stepdown at its size; "" when it does (to the 6 digits a file writes).
std::string CutTypeFault(const std::map<std::string, const ToolFileModel::CutType*>& cutTypes,
                         const PlannedFile::Pick& pick) {
    const auto cut = cutTypes.find(pick.cutType);
    if (cut == cutTypes.end()) return "the written file does not list cut type " + pick.cutType;
    const CutTypeStep step = ReadCutType(cut->second->entry);
    const auto off = [](const Engagement& e, long double diameter, long double want) {
        return e.kind == Engagement::Kind::None ||
               std::fabs(e.Millimetres(diameter) / want - 1) > 1e-5L;
    };
    if (off(step.ae, pick.diameter, pick.preset->stepover) ||
        off(step.ap, pick.diameter, pick.preset->stepdown))
        return "cut type " + pick.cutType + " gives ae, ap " + cut->second->entry +
               " where the source has stepover " + ToolFileNumber(pick.preset->stepover) +
               ", stepdown " + ToolFileNumber(pick.preset->stepdown) + " mm";
    return "";
}

// The longest value line of a planned file (a size's feed list grows with the materials),
// and its key, when it is longer than the window reads of a value: that file cannot give
// back its presets, and saying so once is what helps. 0 when every value is read whole.
std::pair<size_t, std::string> LongestCutValue(const std::string& text) {
    std::pair<size_t, std::string> longest{0, ""};
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + at, end - at);
        const size_t equals = line.find('=');
        if (equals != std::string_view::npos && line[0] != ';') {
            std::string_view value = line.substr(equals + 1);
            if (!value.empty() && value.back() == '\r') value.remove_suffix(1);
            if (value.size() > IniDocument::kMaxValue && value.size() > longest.first)
                longest = {value.size(), std::string(line.substr(0, equals))};
        }
        at = end + 1;
    }
    return longest;
}

// A pick of a written file, and what the window's error box says when it refuses it.
struct Picked {
    PickResult pick;
    std::string refusal;
};

} // namespace

std::vector<Finding> VerifyToolFile(const PlannedFile& file) {
    std::vector<Finding> findings;
    if (const auto [length, key] = LongestCutValue(file.text); length > 0) {
        findings.push_back({file.tools.front()->file, file.tools.front()->line, Severity::Error,
                            file.fileName + ": the line of " + Shown(key) + " would be " +
                                std::to_string(length) + " characters, and the window reads " +
                                std::to_string(IniDocument::kMaxValue) +
                                " of a value: " + Counted(file.materials, "material", "materials") +
                                " are more than one tool file takes; import the tool with fewer"});
        return findings;
    }
    const TIniFile ini = TIniFile::FromText(file.text);
    const ToolFileModel model = ReadToolFile(ini);
    // Every pick of the file, as the window picks it. The limits play no part: the
    // source's numbers are those before them.
    std::map<std::pair<std::string, std::string>, Picked> picks;
    VisitPicks(model, MachineLimits{}, [&](const PickPlace& place, const PickResult& pick) {
        picks.emplace(
            std::pair{place.material.name, place.size.key},
            Picked{pick, pick.Computed() ? "" : RefusalMessage(pick, place.material, &place.size)});
    });
    std::map<std::string, const ToolFileModel::CutType*> cutTypes;
    for (const auto& cut : model.cutTypes)
        if (!cut.repeated) cutTypes.emplace(cut.name, &cut);
    for (const PlannedFile::Pick& pick : file.picks) {
        const auto found = picks.find({pick.material, ToolFileNumber(pick.diameter)});
        std::string why;
        if (found == picks.end() || model.materials.empty()) {
            why = "the written file does not list it";
        } else {
            const PickResult& picked = found->second.pick;
            // Where the file was written for it, the window's text is the source's to
            // the last shown decimal; else within 0.5 %.
            const auto off = [](long double got, long double want, bool exact) {
                return exact ? ResultText(got) != SourceResultText(want)
                             : std::fabs(got / want - 1) > kAgreement;
            };
            if (!picked.Computed())
                why = "the window refuses the pick: " + found->second.refusal;
            else if (off(picked.n, pick.preset->n, pick.exactN) ||
                     off(picked.vf, pick.preset->vf, pick.exactVf))
                why = "the window gives n " + ToolFileNumber(picked.n) + ", vf " +
                      ToolFileNumber(picked.vf) + " where the source has n " +
                      ToolFileNumber(pick.preset->n) + ", vf " + ToolFileNumber(pick.preset->vf);
            else if (!pick.cutType.empty())
                why = CutTypeFault(cutTypes, pick);
        }
        if (!why.empty())
            findings.push_back({pick.tool->file, pick.tool->line, Severity::Error,
                                (pick.tool->where.empty() ? "" : pick.tool->where + ", ") +
                                    "preset " + pick.material + " in " + file.fileName + ": " +
                                    why});
    }
    return findings;
}

size_t VerifyToolFiles(const std::vector<PlannedFile>& files, std::vector<Finding>& findings) {
    // Files are read back on workers, a few ahead of the one whose findings are taken.
    const unsigned workers = WorkerThreads();
    OrderedWork<std::vector<Finding>> work(workers);
    size_t errors = 0;
    const auto take = [&] {
        std::vector<Finding> found = work.Next();
        errors += found.size();
        findings.insert(findings.end(), std::make_move_iterator(found.begin()),
                        std::make_move_iterator(found.end()));
    };
    for (const PlannedFile& file : files) {
        if (work.Full()) take();
        work.Add([&file] { return VerifyToolFile(file); });
    }
    while (!work.Empty())
        take();
    return errors;
}
