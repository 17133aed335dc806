/*
 * Turns a cut type's text into widths and depths of cut, then combines them with a pick's speed
 * and feed into feed, removal rate and, given a material group, power and torque. ReadCutType
 * parses once, CutGeometryOf settles what depends only on entry and diameter, and PickCut adds the
 * pick, group and limits. Bad input travels as a Fault value from step to step, and CutFaultReason
 * words it afterwards from the same step.
 */
#include "tools/CutPick.h"

#include "calc/CutFormulas.h"
#include "calc/CuttingFormulas.h"
#include "numeric/FigureText.h"
#include "numeric/NumberText.h"

#include <cmath>

namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Takes a "xD" suffix ("x", "X", "*" or the UTF-8 "×", blanks allowed) off `text`.
bool TakeTimesDiameter(std::string_view& text) {
    // `text` changes only on success: "0,5 x D" becomes "0,5", while "10D" has no times sign and
    // stays whole for the number reader.
    if (text.empty() || (text.back() != 'D' && text.back() != 'd')) return false;
    std::string_view rest = Trimmed(text.substr(0, text.size() - 1));
    static constexpr std::string_view kTimes[] = {"x", "X", "*", "\u00D7"};
    for (const std::string_view times : kTimes)
        if (rest.ends_with(times)) {
            text = Trimmed(rest.substr(0, rest.size() - times.size()));
            return true;
        }
    return false;
}

} // namespace

Engagement ReadEngagement(std::string_view text) {
    text = Trimmed(text);
    Engagement e;
    const bool times = TakeTimesDiameter(text);
    // A failed read returns a fresh Engagement, so kind None goes with value 0.
    if (!ReadEitherMark(text, e.value)) return {};
    e.kind = times ? Engagement::Kind::TimesDiameter : Engagement::Kind::Millimetres;
    return e;
}

CutTypeStep ReadCutType(const std::string& entry) {
    CutTypeStep step;
    step.items = SplitToolList(entry);
    // An item that is absent leaves its engagement at kind None, which EntryFault reports as
    // NoFigures. Items after the second are kept but not read.
    if (step.items.size() > 0) step.ae = ReadEngagement(step.items[0]);
    if (step.items.size() > 1) step.ap = ReadEngagement(step.items[1]);
    return step;
}

CutGeometry CutGeometryOf(const CutTypeStep& cut, long double diameter) {
    CutGeometry g;
    g.fault = EntryFault(cut);
    if (g.fault != CutResult::Fault::None) return g;
    g.diameter = diameter;
    g.ae = cut.ae.Millimetres(diameter);
    g.ap = cut.ap.Millimetres(diameter);
    if (diameter <= 0) return g; // no pick of this size: PickCut says NoPick
    // Equality passes, so a full slot of "1.0xD" is accepted. ae and ap are already set, letting
    // PickCut report them with the fault.
    if (g.ae > diameter) {
        g.fault = CutResult::Fault::WiderThanTool;
        return g;
    }
    g.thinning = ChipThinningFactor(g.ae, diameter);
    g.chipShare = ChipShare(g.ae, diameter);
    return g;
}

CutResult PickCut(const PickResult& pick, const CutTypeStep& cut, const WorkMaterialGroup* group,
                  const MachineLimits& limits) {
    // Diameter 0 stops CutGeometryOf before its width check, so a pick that failed ends as NoPick
    // and not as WiderThanTool.
    if (EntryFault(cut) != CutResult::Fault::None || !pick.Computed())
        return PickCut(pick, CutGeometryOf(cut, 0), group, limits);
    return PickCut(pick, CutGeometryOf(cut, pick.size.diameter), group, limits);
}

CutResult PickCut(const PickResult& pick, const CutGeometry& geometry,
                  const WorkMaterialGroup* group, const MachineLimits& limits) {
    CutResult r;
    // Faults rank in order: the entry's own first, then NoPick, then WiderThanTool.
    const auto entry = geometry.fault;
    if (entry == CutResult::Fault::NoFigures || entry == CutResult::Fault::NotAboveZero) {
        r.fault = entry;
        return r;
    }
    r.diameter = pick.size.diameter;
    r.n = pick.machineN;
    const long double tableFz = pick.feed.fz, z = pick.teeth.value;
    // Also guards the division by n * z further down.
    if (!pick.Computed() || r.diameter <= 0 || r.n <= 0 || tableFz <= 0 || z <= 0) {
        r.fault = CutResult::Fault::NoPick;
        return r;
    }
    r.ae = geometry.ae;
    r.ap = geometry.ap;
    if (entry == CutResult::Fault::WiderThanTool) {
        r.fault = CutResult::Fault::WiderThanTool;
        return r;
    }
    r.thinning = geometry.thinning;
    r.fz = tableFz * r.thinning;
    r.vf = r.n * z * r.fz;
    // Only vf is capped; fz and thinning keep the uncapped figures. With n 10000, z 3 and fz 0.12,
    // vf is 3600; a limit of 3000 makes the chip actually cut 3000 / 30000 = 0.1.
    if (FeedLimitUsable(limits) && r.vf > limits.maxFeed.value) {
        r.vf = limits.maxFeed.value;
        r.feedLimited = true;
    }
    r.removalRate = RemovalRate(r.ae, r.ap, r.vf);
    // With no group the power figures stay 0, which passes the finite check, so the cut still
    // counts as computed.
    if (group) {
        r.group = group;
        // The chip the feed actually cut gives: at MAX_FEED it is thinner than programmed.
        const long double fzCut = r.vf / (r.n * z);
        r.hm = geometry.chipShare * fzCut;
        r.kc = SpecificCuttingForce(group->kc11, group->mc, r.hm);
        r.power = CuttingPower(r.ae, r.ap, r.vf, r.kc);
        r.spindlePower = r.power / SpindleEfficiency(limits);
        r.torque = Torque(r.power, r.n);
    }
    // Every figure is checked before anything reads one: a cut beyond the range of numbers
    // is a fault, never a power above the rating.
    for (const long double v :
         {r.ae, r.ap, r.fz, r.vf, r.removalRate, r.hm, r.kc, r.power, r.spindlePower, r.torque})
        if (!std::isfinite(v)) {
            r.fault = CutResult::Fault::Overflow;
            return r;
        }
    r.aboveRated =
        group && SpindlePowerUsable(limits) && r.spindlePower > limits.spindlePower.value;
    // Needed because a new CutResult starts as NoPick.
    r.fault = CutResult::Fault::None;
    return r;
}

CutResult::Fault EntryFault(const CutTypeStep& step) {
    // Tested first, since an unread engagement holds value 0 and would otherwise be called
    // NotAboveZero.
    if (!step.Readable()) return CutResult::Fault::NoFigures;
    if (step.ae.value <= 0 || step.ap.value <= 0) return CutResult::Fault::NotAboveZero;
    return CutResult::Fault::None;
}

std::string CutFaultReason(CutResult::Fault fault, const CutTypeStep& step) {
    // An entry with one item has no ap text to quote, so "(none)" stands in.
    const auto item = [&](size_t i) {
        return i < step.items.size() ? "\"" + step.items[i] + "\"" : std::string("(none)");
    };
    switch (fault) {
    case CutResult::Fault::None:
        return "";
    case CutResult::Fault::NoFigures:
        // ae is named first; when both are unreadable, ap is not mentioned.
        return step.ae.kind == Engagement::Kind::None
                   ? "ae " + item(0) + " is neither mm nor a multiple of D (\"0.5xD\")"
                   : "ap " + item(1) + " is neither mm nor a multiple of D (\"0.5xD\")";
    case CutResult::Fault::NotAboveZero:
        return step.ae.value <= 0 ? "ae " + item(0) + " is not above 0"
                                  : "ap " + item(1) + " is not above 0";
    case CutResult::Fault::WiderThanTool:
        return "ae " + item(0) + " is wider than the cutter";
    case CutResult::Fault::NoPick:
        return "the pick gives no spindle speed and feed above 0";
    case CutResult::Fault::Overflow:
        return "a figure is beyond the range of numbers";
    }
    return "";
}

std::string EngagementText(const Engagement& e) {
    switch (e.kind) {
    case Engagement::Kind::None:
        return "";
    case Engagement::Kind::Millimetres:
        return ToolFileNumber(e.value);
    case Engagement::Kind::TimesDiameter:
        return ToolFileNumber(e.value) + "xD";
    }
    return "";
}

const WorkMaterialGroup* MaterialGroup(const ToolFileModel::Material& material,
                                       const WorkMaterials& materials) {
    // A null result makes PickCut leave out power and torque.
    return material.line != 0 ? materials.Match(material.name) : nullptr;
}
