// The importer's check after writing: every source preset picked from the file written,
// as the window picks it, must give back the source's spindle speed and table feed.
#include "import/Verification.h"

#include "tools/CutPick.h"
#include "tools/ToolFile.h"
#include "tools/ToolPick.h"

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

} // namespace

size_t VerifyToolFiles(const std::vector<PlannedFile>& files, std::vector<Finding>& findings) {
    size_t errors = 0;
    for (const PlannedFile& file : files) {
        const TIniFile ini = TIniFile::FromText(file.text);
        const ToolFileModel model = ReadToolFile(ini);
        // Each material and size read once, as the window's steps read them.
        const Teeth z = ReadTeeth(model.teeth.text);
        std::map<std::string, std::pair<MaterialStep, const ToolFileModel::Material*>> materials;
        for (const auto& m : model.materials)
            if (!m.repeated) materials.emplace(m.name, std::pair{ReadMaterial(m.items), &m});
        std::map<std::string, std::pair<SizeStep, const ToolFileModel::Size*>> sizes;
        for (const auto& size : model.sizes)
            if (!size.repeated) sizes.emplace(size.key, std::pair{ReadSize(&size), &size});
        std::map<std::string, const ToolFileModel::CutType*> cutTypes;
        for (const auto& cut : model.cutTypes)
            if (!cut.repeated) cutTypes.emplace(cut.name, &cut);
        for (const PlannedFile::Pick& pick : file.picks) {
            const auto material = materials.find(pick.material);
            const auto size = sizes.find(ToolFileNumber(pick.diameter));
            std::string why;
            if (material == materials.end() || size == sizes.end()) {
                why = "the written file does not list it";
            } else {
                const auto& [m, entry] = material->second;
                const auto& [s, listed] = size->second;
                const FeedStep f = m.fault == MaterialStep::Fault::None
                                       ? ReadFeed(listed->feeds, m.column)
                                       : FeedStep{};
                // The limits play no part: the source's numbers are those before them.
                const PickResult picked = PickSteps(z, m, s, f, MachineLimits{});
                // Where the file was written for it, the window's text is the source's to
                // the last shown decimal; else within 0.5 %.
                const auto off = [](long double got, long double want, bool exact) {
                    return exact ? ResultText(got) != ResultText(want)
                                 : std::fabs(got / want - 1) > kAgreement;
                };
                if (!picked.Computed())
                    why = "the window refuses the pick: " + RefusalMessage(picked, *entry, listed);
                else if (off(picked.n, pick.preset->n, pick.exactN) ||
                         off(picked.vf, pick.preset->vf, pick.exactVf))
                    why = "the window gives n " + ToolFileNumber(picked.n) + ", vf " +
                          ToolFileNumber(picked.vf) + " where the source has n " +
                          ToolFileNumber(pick.preset->n) + ", vf " +
                          ToolFileNumber(pick.preset->vf);
                else if (!pick.cutType.empty())
                    why = CutTypeFault(cutTypes, pick);
            }
            if (!why.empty()) {
                ++errors;
                findings.push_back({pick.tool->file, pick.tool->line, Severity::Error,
                                    (pick.tool->where.empty() ? "" : pick.tool->where + ", ") +
                                        "preset " + pick.material + " in " + file.fileName + ": " +
                                        why});
            }
        }
    }
    return errors;
}
