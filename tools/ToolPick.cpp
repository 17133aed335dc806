/*
 * Turns the text entries of a tool file into a spindle speed and table feed, and into what the
 * machine runs under its limits. The Read functions each parse one entry and note a fault in the
 * step they return; PickSteps takes the finished steps, reports the first fault or computes the
 * results. PickTool does this for one material and size and adds the error text, while VisitPicks
 * runs through the pairs and reuses steps already read. The table feed is computed from the
 * spindle speed after rounding to two decimals, so the rounding belongs to the result and not just
 * to its display.
 */
#include "tools/ToolPick.h"

#include "calc/CuttingFormulas.h"
#include "errors/Exceptions.h"
#include "numeric/FigureText.h"
#include "numeric/NumberText.h"

#include <cmath>

// Where value x 100 lies clearly off a half (the computed product may be off by an ulp;
// the 18-digit text ResultText rounds from is off by less than a millionth), the rounding
// of its exact decimal digits is that of the nearest whole number.
// (Rounded to the nearest whole number in the current mode, which needs no change of the
// x87 rounding mode that floor and a cast to an integer cost. x and its nearest whole
// number differ exactly; near a half, 0.5 less that difference is exact too.)
bool NearestHundredths(long double value, long double& hundredths) {
    // Written as a negated "less than" so that NaN is turned away too, along with infinity and
    // large values.
    if (!(std::fabs(value) < 1e5L)) return false;
    const long double x = value * 100;
    const long double nearest = std::rint(x);
    // For 5968.3103, x is 596831.03 and lies 0.03 from 596831, which leaves 0.47 to the half:
    // accepted. For 0.125, x is 12.5 and nothing is left, so the caller must round from the
    // digits.
    if (0.5L - std::fabs(x - nearest) <= 1e-6L) return false;
    // A value just below zero gives +0, as its digits "0.00" read back; -0 stays -0.
    hundredths = nearest == 0 && x != 0 ? 0.0L : nearest;
    return true;
}

long double ShownSpindleSpeed(long double n) {
    // The field writes n rounded to 2 decimals, and the reading of "5968.31" is 596831
    // divided by 100, correctly rounded: the same division, without the digits.
    long double hundredths;
    if (NearestHundredths(n, hundredths)) return hundredths / 100;
    return StrToFloat(ResultText(n), '.');
}

std::string ResultText(long double value) {
    long double hundredths;
    if (!NearestHundredths(value, hundredths))
        return FloatToStrF(value, kResultPrecision, kResultDecimals, '.');
    // "-0.00" is written "0.00", as the digits are.
    const long long whole = std::llrint(hundredths); // a whole number already
    std::string text = std::to_string(whole < 0 ? -whole : whole);
    // Padding to three digits keeps one digit ahead of the point: 0.05 gives 5, then "005", then
    // "0.05". The sign goes in last, so that it counts neither as a digit nor towards the place of
    // the point.
    if (text.size() < 3) text.insert(0, 3 - text.size(), '0');
    text.insert(text.size() - 2, 1, '.');
    if (whole < 0) text.insert(0, 1, '-');
    return text;
}

Teeth ReadTeeth(const std::string& text) {
    Teeth teeth;
    teeth.readable = ReadEitherMark(text, teeth.value);
    return teeth;
}

MaterialStep ReadMaterial(const std::vector<std::string>& items) {
    using Fault = MaterialStep::Fault;
    MaterialStep step;
    // A new step already carries Fault::Empty. The checks below run in the order of the items, and
    // the count is tested before items[1] is touched; items after the second are ignored.
    if (items.empty()) return step;
    if (items.size() < 2)
        step.fault = Fault::NoFeedColumn;
    else if (!ReadEitherMark(items[0], step.vc))
        step.fault = Fault::CuttingSpeed;
    else if (!TryStrToInt(items[1], step.column))
        step.fault = Fault::FeedColumn;
    else if (step.column < 1)
        step.fault = Fault::FeedColumnBelowOne;
    else
        step.fault = Fault::None;
    return step;
}

SizeStep ReadSize(const ToolFileModel::Size* size) {
    using Fault = SizeStep::Fault;
    SizeStep step;
    // The null test must stand first, as the key is read right after it. An empty key counts as no
    // size, the fault a new step starts with.
    if (!size || FixDecimalSeparator(size->key, '.').empty()) return step; // Fault::NoSize
    if (!ReadEitherMark(size->key, step.diameter))
        step.fault = Fault::NotADiameter;
    else if (step.diameter == 0)
        step.fault = Fault::ZeroDiameter;
    else
        step.fault = Fault::None;
    return step;
}

FeedStep ReadFeed(const std::vector<std::string>& feeds, int32_t column) {
    FeedStep step;
    // The test for columns below 1 is needed for 0: it is not above the list's size, and the index
    // column - 1 would wrap. With two feeds, columns 1 and 2 pass and 3 is beyond the list.
    if (column < 1 || static_cast<size_t>(column) > feeds.size())
        step.fault = FeedStep::Fault::ColumnBeyondList;
    else if (!ReadEitherMark(feeds[static_cast<size_t>(column) - 1], step.fz))
        step.fault = FeedStep::Fault::NotANumber;
    return step;
}

Speeds ComputeSpeeds(long double vc, long double diameter, long double z, long double fz) {
    // Rounded before the feed is computed: for 5968.3103 the feed follows from 5968.31, the number
    // the user sees.
    const long double n = ShownSpindleSpeed(SpindleSpeed(vc, diameter));
    return {n, TableFeed(fz, z, n)};
}

SpeedPlace PlaceAgainstLimits(long double n, int32_t minRpm, int32_t maxRpm) {
    if (n > maxRpm) return SpeedPlace::AboveMax;
    // With limits 5000 to 3000 (minimum above maximum), a speed of 4000 is AboveMax, but 2000 is
    // Within, since the minimum is then disregarded. A speed equal to a limit is Within.
    if (n < minRpm && minRpm <= maxRpm) return SpeedPlace::BelowMin;
    return SpeedPlace::Within;
}

const std::vector<ToolFileModel::Material>& PickedMaterials(const ToolFileModel& tool) {
    static const std::vector<ToolFileModel::Material> kDefault = {
        {"", 0, std::string(tool_file::kDefaultMaterial),
         SplitToolList(tool_file::kDefaultMaterial), false}};
    return tool.materials.empty() ? kDefault : tool.materials;
}

int32_t FeedColumnIndex(int32_t column) {
    // Subtracted as unsigned because signed overflow is undefined: column -2147483648 gives index
    // 2147483647.
    return static_cast<int32_t>(static_cast<uint32_t>(column) - 1u);
}

std::string RefusalMessage(const PickResult& p, const ToolFileModel::Material& material,
                           const ToolFileModel::Size* size, char separator) {
    using MF = MaterialStep::Fault;
    if (p.fault == PickResult::Fault::None) return "";
    if (p.fault == PickResult::Fault::Computation) return p.message;
    // From here the single steps are looked at, not p.fault, as the order differs from that of
    // PickSteps. Unreadable teeth do not hide a missing feed column, and a material "150,x" with
    // size "8mm" gives the message about "8mm", though p.fault says Material.
    if (p.material.fault == MF::Empty) return ListIndexMessage(0);
    if (p.material.fault == MF::NoFeedColumn) return ListIndexMessage(1);
    if (p.size.fault == SizeStep::Fault::NotADiameter)
        return NotAFloatMessage(FixDecimalSeparator(size ? size->key : "", separator));
    // items[1] exists here: ReadMaterial sets this fault only after finding at least two items.
    // `material` must therefore be the entry the pick was read from.
    if (p.material.fault == MF::FeedColumn) return NotAnIntegerMessage(material.items[1]);
    // Both cases show the index looked up: column 0 gives -1, and column 3 of a list of two feeds
    // gives 2.
    if (p.material.fault == MF::FeedColumnBelowOne ||
        p.feed.fault == FeedStep::Fault::ColumnBeyondList)
        return ListIndexMessage(FeedColumnIndex(p.material.column));
    return "";
}

PickResult PickSteps(const Teeth& teeth, const MaterialStep& material, const SizeStep& size,
                     const FeedStep& feed, const MachineLimits& limits) {
    PickResult p;
    p.teeth = teeth;
    p.material = material;
    p.size = size;
    // Without a readable material there is no column to read a feed from, so the feed step stays
    // at its default and cannot add a fault of its own.
    if (material.fault == MaterialStep::Fault::None) p.feed = feed;
    if (!teeth.readable)
        p.fault = PickResult::Fault::Teeth;
    else if (material.fault != MaterialStep::Fault::None)
        p.fault = PickResult::Fault::Material;
    else if (size.fault != SizeStep::Fault::None)
        p.fault = PickResult::Fault::Size;
    else if (p.feed.fault != FeedStep::Fault::None)
        p.fault = PickResult::Fault::Feed;
    // A refused pick leaves with its speeds and feeds at 0 and its place Within.
    if (p.fault != PickResult::Fault::None) return p;
    try {
        const Speeds shown = ComputeSpeeds(material.vc, size.diameter, teeth.value, p.feed.fz);
        p.n = p.machineN = shown.n;
        p.vf = p.machineVf = shown.vf;
        if (SpindleLimitsUsable(limits)) {
            p.place = PlaceAgainstLimits(shown.n, limits.minRpm.value, limits.maxRpm.value);
            if (p.place != SpeedPlace::Within) {
                p.machineN =
                    p.place == SpeedPlace::AboveMax ? limits.maxRpm.value : limits.minRpm.value;
                // The feed is computed anew from the limited speed, so that the feed per tooth
                // stays as the table gives it.
                p.machineVf = TableFeed(p.feed.fz, teeth.value, p.machineN);
            }
        }
        // The control holds the feed at MAX_FEED, whatever the spindle runs.
        if (FeedLimitUsable(limits)) {
            // The shown and the machine's feed are tested separately. With MAX_FEED 1000, a shown
            // feed of 1200 that the spindle limit has lowered to 900 sets shownFeedAbove but not
            // feedLimited.
            p.shownFeedAbove = p.vf > limits.maxFeed.value;
            if (p.machineVf > limits.maxFeed.value) {
                p.feedLimited = true;
                p.machineVf = limits.maxFeed.value;
            }
        }
    } catch (const Exception& e) {
        // The exception may come from the second TableFeed, when the shown results are already
        // stored; all are reset so that a failed computation leaves no partial result.
        p.n = p.vf = p.machineN = p.machineVf = 0;
        p.place = SpeedPlace::Within;
        p.feedLimited = p.shownFeedAbove = false;
        p.fault = PickResult::Fault::Computation;
        p.message = e.Message();
    }
    return p;
}

PickResult PickTool(const ToolFileModel& tool, const ToolFileModel::Material& material,
                    const ToolFileModel::Size* size, const MachineLimits& limits, char separator) {
    const MaterialStep m = ReadMaterial(material.items);
    // The feed is read only when there is a size and a valid column. Otherwise a default step
    // without a fault goes in, and PickSteps reports the material or the missing size.
    const FeedStep f =
        size && m.fault == MaterialStep::Fault::None ? ReadFeed(size->feeds, m.column) : FeedStep{};
    PickResult p = PickSteps(ReadTeeth(tool.teeth.text), m, ReadSize(size), f, limits);
    // This overwrites the message, yet an overflow's text survives, because RefusalMessage hands
    // p.message back for a Computation fault.
    p.message = RefusalMessage(p, material, size, separator);
    return p;
}

std::string PickFaultReason(const PickResult& pick) {
    if (pick.fault == PickResult::Fault::Computation) return pick.message;
    const Teeth& z = pick.teeth;
    const MaterialStep& m = pick.material;
    const SizeStep& s = pick.size;
    const FeedStep& f = pick.feed;
    using MF = MaterialStep::Fault;
    // Teeth, material, size and feed are asked in the order PickSteps uses, so the reason given
    // belongs to the fault it stored. RefusalMessage follows a different order and may name
    // another step.
    if (!z.readable) return "the number of teeth is no number";
    switch (m.fault) {
    case MF::None:
        break;
    case MF::Empty:
        return "the material has no cutting speed";
    case MF::NoFeedColumn:
        return "the material has no feed column";
    case MF::CuttingSpeed:
        return "the cutting speed is no number";
    case MF::FeedColumn:
        return "the feed column is no whole number";
    case MF::FeedColumnBelowOne:
        return "the feed column is below 1";
    }
    switch (s.fault) {
    case SizeStep::Fault::None:
        break;
    case SizeStep::Fault::NoSize:
        return "the tool has no size";
    case SizeStep::Fault::NotADiameter:
        return "the size is no number";
    case SizeStep::Fault::ZeroDiameter:
        return "the diameter is 0";
    }
    switch (f.fault) {
    case FeedStep::Fault::None:
        break;
    case FeedStep::Fault::ColumnBeyondList:
        return "the size has no feed in column " + std::to_string(m.column);
    case FeedStep::Fault::NotANumber:
        return "the feed per tooth is no number";
    }
    return "";
}

namespace {

// The sizes of a tool as VisitPicks reads them: each diameter once, each feed when a
// material first picks its column (a tool's materials share few columns).
class PickSizes {
  public:
    // Diameters are read here, feeds later on demand. The entries point into `tool`, which must
    // outlive this object.
    PickSizes(const ToolFileModel& tool, PickListings listings) {
        sizes_.reserve(tool.sizes.size());
        for (const ToolFileModel::Size& size : tool.sizes)
            if (listings == PickListings::Every || !size.repeated)
                sizes_.push_back({&size, ReadSize(&size), {}, {}});
    }
    size_t Count() const { return sizes_.size(); }
    const ToolFileModel::Size& Listed(size_t i) const { return *sizes_[i].size; }
    const SizeStep& Step(size_t i) const { return sizes_[i].step; }

    // The feed of column `column` (from 1) of size `i`, read at its first call.
    const FeedStep& Feed(size_t i, int32_t column) {
        // Feed returns a reference, so the answer for a column outside the list has to be an
        // object that lasts; nothing is cached for such columns.
        static const FeedStep beyond{FeedStep::Fault::ColumnBeyondList, 0};
        Read& size = sizes_[i];
        if (column < 1 || static_cast<size_t>(column) > size.size->feeds.size()) return beyond;
        const auto at = static_cast<size_t>(column) - 1;
        // Both vectors get their full length at the first valid column and are not resized again,
        // so references handed out earlier stay valid.
        if (size.known.empty()) {
            size.feeds.resize(size.size->feeds.size());
            size.known.resize(size.size->feeds.size());
        }
        if (!size.known[at]) {
            size.feeds[at] = ReadFeed(size.size->feeds, column);
            size.known[at] = 1;
        }
        return size.feeds[at];
    }

  private:
    struct Read {
        const ToolFileModel::Size* size;
        SizeStep step;
        std::vector<FeedStep> feeds;      // by column - 1
        std::vector<unsigned char> known; // whether feeds[i] was read
    };
    std::vector<Read> sizes_;
};

} // namespace

void VisitPicks(const ToolFileModel& tool, const MachineLimits& limits, const PickVisitor& visit,
                PickListings listings) {
    const bool every = listings == PickListings::Every;
    const Teeth z = ReadTeeth(tool.teeth.text);
    PickSizes sizes(tool, listings);
    size_t row = 0;
    for (const ToolFileModel::Material& material : PickedMaterials(tool)) {
        // Skipped before the row is counted, so `row` numbers the visited materials without gaps
        // and can differ from the index in tool.materials.
        if (material.repeated && !every) continue;
        const MaterialStep m = ReadMaterial(material.items);
        // A tool without sizes gives no visits, whereas PickTool with a null size reports the
        // missing one.
        for (size_t column = 0; column < sizes.Count(); ++column) {
            const FeedStep f =
                m.fault == MaterialStep::Fault::None ? sizes.Feed(column, m.column) : FeedStep{};
            // The pick passed is a temporary, so a visitor that wants to keep it must copy it. Its
            // message is empty unless the computation failed; RefusalMessage supplies the text for
            // other faults.
            visit(PickPlace{material, sizes.Listed(column), row, column},
                  PickSteps(z, m, sizes.Step(column), f, limits));
        }
        ++row;
    }
}
