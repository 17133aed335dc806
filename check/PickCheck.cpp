#include "check/PickCheck.h"

#include "calc/CuttingFormulas.h"
#include "errors/Exceptions.h"
#include "findings/Wording.h"
#include "numeric/FigureText.h"
#include "numeric/NumberText.h"
#include "tools/ToolPick.h"

#include <optional>
#include <vector>

using Material = ToolFileModel::Material;
using Size = ToolFileModel::Size;

namespace {

// What was said about each feed of each size (tool.sizes order, then column - 1), so that
// a feed is said once whichever materials pick it.
using FeedsReported = std::vector<std::vector<unsigned char>>;

// "the default material \"1.0,1\"" or "[Materials] Steel"
std::string MaterialWords(const Material& m) {
    return m.name.empty() && m.line == 0 ? "the default material " + Quoted(m.entry)
                                         : "[Materials] " + Shown(m.name);
}

// Picks of one material that break a machine limit, and the furthest spindle speed
// among them (unwritten).
struct LimitBreaks {
    std::vector<const Size*> sizes;
    long double furthest = 0;
};

void Observe(LimitBreaks& breaks, const Size* size, long double n, bool above) {
    if (breaks.sizes.empty() || (above ? n > breaks.furthest : n < breaks.furthest))
        breaks.furthest = n;
    breaks.sizes.push_back(size);
}

// "[Materials] Steel with size 3: table feed 12000 is above MAX_FEED 10000: the machine
// runs 10000, so each tooth takes 0.83x its feed"
void ReportFeedLimit(const std::string& what, int line, const LimitBreaks& breaks,
                     const MachineLimits::Limit& limit, FileFindings& out) {
    if (breaks.sizes.empty()) return;
    const bool many = breaks.sizes.size() > 1;
    const std::string runs = std::to_string(limit.value);
    out.Add(line, Severity::Warning,
            what + " with " + SizesWords(breaks.sizes) + ": table feed " + (many ? "up to " : "") +
                FigureText(breaks.furthest, 2) + " is above MAX_FEED " + runs +
                (limit.origin == MachineLimits::Origin::Given ? "" : " (the default)") +
                ": the machine runs " + runs + ", so each tooth takes " + (many ? "down to " : "") +
                ResultText(limit.value / breaks.furthest) + "\u00D7 its feed");
}

void ReportLimit(const std::string& what, int line, const LimitBreaks& breaks, bool above,
                 const MachineLimits::Limit& limit, FileFindings& out) {
    if (breaks.sizes.empty()) return;
    // The speed as its field shows it, and read back as the window reads it.
    const std::string shown = ResultText(breaks.furthest);
    const long double n = StrToFloat(shown, '.');
    const bool many = breaks.sizes.size() > 1;
    const std::string runs = std::to_string(limit.value);
    out.Add(line, Severity::Warning,
            what + " with " + SizesWords(breaks.sizes) + ": spindle speed " +
                (many ? (above ? "up to " : "down to ") : "") + shown + " is " +
                (above ? "above MAX_RPM " : "below MIN_RPM ") + runs +
                (limit.origin == MachineLimits::Origin::Given ? "" : " (the default)") +
                ": the machine runs " + runs + ", so at the table feed shown each tooth takes " +
                (many ? (above ? "up to " : "down to ") : "") + ResultText(n / limit.value) +
                "\u00D7 its feed");
}

// What is wrong with a size itself, said once for all materials.
void ReportSize(const Size& size, const SizeStep& step, FileFindings& out) {
    // Worded only when said.
    const auto what = [&] { return "[Feed Table] " + Shown(size.key) + ": "; };
    if (step.fault == SizeStep::Fault::NotADiameter)
        out.Add(size.line, Severity::Error,
                what() + "size " + Quoted(size.key) + " is not a diameter in mm");
    else if (step.fault == SizeStep::Fault::ZeroDiameter)
        out.Add(size.line, Severity::Error, what() + "a diameter of 0 divides by zero");
    else if (step.diameter < 0)
        out.Add(size.line, Severity::Warning,
                what() + "a diameter below 0 gives spindle speeds below 0");
}

// What is wrong with a material's entry itself.
void ReportEntry(const Material& material, const MaterialStep& m, const std::string& what,
                 FileFindings& out) {
    using Fault = MaterialStep::Fault;
    switch (m.fault) {
    case Fault::None:
        if (m.vc <= 0)
            out.Add(material.line, Severity::Warning,
                    what + ": cutting speed " + Quoted(material.items[0]) +
                        " is not above 0: every size gives a spindle speed and table feed of 0 or "
                        "below");
        break;
    case Fault::Empty:
    case Fault::NoFeedColumn:
        out.Add(material.line, Severity::Error,
                what + ": " +
                    (m.fault == Fault::Empty ? "no cutting speed and no feed column"
                                             : "no feed column after the cutting speed") +
                    " (the window shows \"" +
                    ListIndexMessage(static_cast<long long>(material.items.size())) + "\")");
        break;
    case Fault::CuttingSpeed:
        out.Add(material.line, Severity::Error,
                what + ": cutting speed " + Quoted(material.items[0]) +
                    " is not a number with the point as decimal mark");
        break;
    case Fault::FeedColumn:
        out.Add(material.line, Severity::Error,
                what + ": feed column " + Quoted(material.items[1]) + " is not a whole number");
        break;
    case Fault::FeedColumnBelowOne:
        out.Add(material.line, Severity::Error,
                what + ": feed column " + std::to_string(m.column) + " is below 1");
        break;
    }
}

// What one material's picks across the sizes gave, said once per material.
struct MaterialPicks {
    std::vector<const Size*> beyond;    // sizes without the material's column
    std::vector<const Size*> failed;    // picks that cannot be computed
    std::optional<std::string> failure; // why the first of them fails
    LimitBreaks aboveMax, belowMin, aboveMaxFeed;
};

// One pick of a material whose entry reads, with a size: a feed that is no number or not
// above 0 is said once per size and column (`said`); the rest is gathered into `picks`.
void GatherPick(const Size& listed, const PickResult& pick, const std::string& what,
                std::vector<unsigned char>& said, MaterialPicks& picks, FileFindings& out) {
    const MaterialStep& m = pick.material;
    const FeedStep& f = pick.feed;
    if (f.fault == FeedStep::Fault::ColumnBeyondList) {
        if (!listed.repeated) picks.beyond.push_back(&listed);
        return;
    }
    const auto column = static_cast<size_t>(m.column) - 1;
    if (said.size() < listed.feeds.size()) said.resize(listed.feeds.size());
    const bool sayOnce = !listed.repeated && !said[column];
    // Worded only when said.
    const auto feedWords = [&] {
        return "[Feed Table] " + Shown(listed.key) + ": feed " + std::to_string(m.column) + " ";
    };
    if (f.fault == FeedStep::Fault::NotANumber) {
        if (sayOnce) {
            said[column] = 1;
            out.Add(listed.line, Severity::Error,
                    feedWords() + Quoted(listed.feeds[column]) +
                        " is not a number with the point as decimal mark");
        }
        return;
    }
    if (f.fz <= 0 && sayOnce) {
        said[column] = 1;
        out.Add(listed.line, Severity::Warning,
                feedWords() + Quoted(listed.feeds[column]) + " is not above 0: picking it with " +
                    what + " gives a table feed of 0 or below");
    }
    if (pick.fault == PickResult::Fault::Computation) {
        if (!picks.failure) picks.failure = pick.message;
        if (!listed.repeated) picks.failed.push_back(&listed);
        return;
    }
    if (!pick.Computed()) return;
    // A speed at or below 0 is reported with its cause, not as beyond a limit.
    const long double d = pick.size.diameter;
    const bool positive = m.vc > 0 && d > 0;
    if (pick.place == SpeedPlace::AboveMax && positive)
        Observe(picks.aboveMax, &listed, SpindleSpeed(m.vc, d), true);
    else if (pick.place == SpeedPlace::BelowMin && positive)
        Observe(picks.belowMin, &listed, SpindleSpeed(m.vc, d), false);
    if (pick.shownFeedAbove && positive && f.fz > 0)
        Observe(picks.aboveMaxFeed, &listed, pick.vf, true);
}

// What a material's picks gave, once for the material: sizes without its column, picks
// that cannot be computed, and the machine's limits.
void ReportPicks(const Material& material, const MaterialStep& m, const std::string& what,
                 const MaterialPicks& picks, const MachineLimits& limits, FileFindings& out) {
    if (!picks.beyond.empty()) {
        std::string message = what + ": feed column " + std::to_string(m.column) + ", but ";
        if (picks.beyond.size() == 1)
            message += "size " + Shown(picks.beyond[0]->key) + " (line " +
                       std::to_string(picks.beyond[0]->line) + ") has " +
                       Counted(picks.beyond[0]->feeds.size(), "feed", "feeds");
        else
            message += SizesWords(picks.beyond) + " have fewer feeds";
        out.Add(material.line, Severity::Error, message);
    }
    if (!picks.failed.empty())
        out.Add(material.line, Severity::Error,
                what + " with " + SizesWords(picks.failed) +
                    ": the spindle speed or table feed cannot be computed (" + *picks.failure +
                    ")");
    ReportLimit(what, material.line, picks.aboveMax, true, limits.maxRpm, out);
    ReportLimit(what, material.line, picks.belowMin, false, limits.minRpm, out);
    ReportFeedLimit(what, material.line, picks.aboveMaxFeed, limits.maxFeed, out);
}

} // namespace

void CheckPicks(const ToolFileModel& tool, const MachineLimits& limits, FileFindings& out,
                const PickObserver& observe) {
    // The picks, a material at a time: its entry is said when its first pick comes, what
    // its picks gave once its sizes are done; a size is said with the first material. A name listed
    // again reads the entry of its first listing: its picks go as those did, so only an observer of
    // every pick visits them.
    FeedsReported said(tool.sizes.size());
    const Material* material = nullptr;
    MaterialStep step;
    std::string what;
    MaterialPicks picks;
    const auto finish = [&] {
        if (material && !material->repeated) ReportPicks(*material, step, what, picks, limits, out);
    };
    VisitPicks(
        tool, limits,
        [&](const PickPlace& place, const PickResult& pick) {
            if (&place.material != material) {
                finish();
                material = &place.material;
                step = pick.material;
                what = MaterialWords(*material);
                picks = {};
                if (!material->repeated) ReportEntry(*material, step, what, out);
            }
            if (place.row == 0 && !place.size.repeated) ReportSize(place.size, pick.size, out);
            if (step.fault == MaterialStep::Fault::None)
                GatherPick(place.size, pick, what,
                           said[static_cast<size_t>(&place.size - tool.sizes.data())], picks, out);
            if (observe) observe(material->name, place.size.key, !pick.Computed());
        },
        observe ? PickListings::Every : PickListings::FirstOfEachName);
    finish();
    if (!tool.sizes.empty()) return;
    // Without a size no pick is made, and each entry is said on its own.
    for (const Material& m : PickedMaterials(tool)) {
        if (!m.repeated) ReportEntry(m, ReadMaterial(m.items), MaterialWords(m), out);
        if (observe) observe(m.name, "", true);
    }
}
