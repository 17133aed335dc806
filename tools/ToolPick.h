// Picking a material and a size of a tool, computed as the window computes it: the
// material's cutting speed and feed column, the size as diameter, the feed per tooth
// from the material's column of the size's feed list, then the spindle speed (written
// with 2 decimals, as its field shows it) and the table feed from that speed.
//
// A pick whole is PickTool; a program that goes through every material x size reads
// each material and each size once with the steps and picks the pairs with PickSteps:
//
//   const ToolFileModel tool = ReadToolFile(TIniFile(path));
//   PickTool(tool, tool.materials[0], &tool.sizes[0], limits).n == 5968.31L
//
//   const Teeth z = ReadTeeth(tool.teeth.text);
//   const MaterialStep m = ReadMaterial(tool.materials[0].items);
//   const SizeStep s = ReadSize(&tool.sizes[0]);
//   const FeedStep f = ReadFeed(tool.sizes[0].feeds, m.column);
//   PickSteps(z, m, s, f, limits).n == 5968.31L
//
// The decimal separator of the user cannot change any outcome: a number written with
// either mark reads under both (see FixDecimalSeparator), one written with both marks
// under neither. So the steps read with the point.
#pragma once

#include "tools/ToolFile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The teeth field after a tool pick.
struct Teeth {
    bool readable = false; // a number (every pick beeps when not)
    long double value = 0;
};
Teeth ReadTeeth(const std::string& text);

// A material entry as the material step reads it: "150,2".
struct MaterialStep {
    enum class Fault {
        None,
        Empty,              // no item: "List index out of bounds (0)"
        NoFeedColumn,       // one item: "List index out of bounds (1)"
        CuttingSpeed,       // the first item is no number
        FeedColumn,         // the second is no whole number
        FeedColumnBelowOne, // a column of 0 or less
    };
    Fault fault = Fault::Empty;
    long double vc = 0;
    int32_t column = 0; // from 1
};
MaterialStep ReadMaterial(const std::vector<std::string>& items);

// A size as the size step reads it; `size` is null when the feed table lists none (the
// diameter field is then emptied).
struct SizeStep {
    enum class Fault { None, NoSize, NotADiameter, ZeroDiameter };
    Fault fault = Fault::NoSize;
    long double diameter = 0;
};
SizeStep ReadSize(const ToolFileModel::Size* size);

// The feed per tooth of feed column `column` (from 1) of a size's feed list.
struct FeedStep {
    enum class Fault { None, ColumnBeyondList, NotANumber };
    Fault fault = Fault::None;
    long double fz = 0;
};
FeedStep ReadFeed(const std::vector<std::string>& feeds, int32_t column);

// The spindle speed and table feed of a pick whose steps all read. Throws the
// Exception the window shows (overflow, division by zero) when they cannot be computed.
struct Speeds {
    long double n;  // spindle speed, 1/min, as its field shows it (2 decimals)
    long double vf; // table feed, mm/min, from that spindle speed
};
Speeds ComputeSpeeds(long double vc, long double diameter, long double z, long double fz);

// A result (spindle speed, table feed) as its field writes it, with the point: "5968.31".
std::string ResultText(long double value);
// The value in hundredths as ResultText rounds it, where that is quick to know: below
// 100,000 (where ResultText writes two decimals) and more than a millionth of a hundredth
// off a half. False near a half and beyond.
//   NearestHundredths(5968.3103L, h) == true, h == 596831;  NearestHundredths(0.125L, h) == false
bool NearestHundredths(long double value, long double& hundredths);
// The spindle speed as its field writes it and reads it back: the value of ResultText(n),
// found without writing the text where that gives the same value (every n but those
// within a millionth of a half at the second decimal, and n of 100,000 and more).
//   ShownSpindleSpeed(5968.3103L) == StrToFloat("5968.31", '.')
long double ShownSpindleSpeed(long double n);

// The index of feed column `column` in a size's feed list: columns count from 1, and
// the index wraps like 32-bit arithmetic, as the window's error text shows it
// ("List index out of bounds (-2147483648)" for column -2147483647).
int32_t FeedColumnIndex(int32_t column);

enum class SpeedPlace { Within, AboveMax, BelowMin };

// Where a spindle speed, as its field shows it, lies against the machine's spindle
// limits: above MAX_RPM, or below MIN_RPM while MIN_RPM is not above MAX_RPM (the
// window's guard: it would otherwise swap the speed between the two for ever). The one
// rule the window's "Limit Values" and every program apply.
//   PlaceAgainstLimits(24000.5L, 0, 24000) == SpeedPlace::AboveMax
SpeedPlace PlaceAgainstLimits(long double n, int32_t minRpm, int32_t maxRpm);

// The materials a pick goes through: the file's own, or where [Materials] lists none,
// the one entry the window reads then (tool_file::kDefaultMaterial, named "").
// The vector returned lives as long as `tool` (or the program, for the default).
const std::vector<ToolFileModel::Material>& PickedMaterials(const ToolFileModel& tool);

// One pick, whole: a material and a size of a tool file, as the window fills and
// computes its fields, and what the machine runs under its limits. The checker, the
// chart and the importer's self-check all pick through this; the window runs the same
// steps through its handlers, and the agreement tests hold the two together.
//
//   const ToolFileModel tool = ReadToolFile(TIniFile::FromText(text));
//   const PickResult p = PickTool(tool, tool.materials[0], &tool.sizes[0], limits);
//   if (p.fault == PickResult::Fault::None) ... p.n, p.vf, p.machineN ...
struct PickResult {
    // The first step the window cannot take, in the order it takes them.
    enum class Fault { None, Teeth, Material, Size, Feed, Computation };
    Fault fault = Fault::None;
    Teeth teeth;
    MaterialStep material;
    SizeStep size;
    FeedStep feed;
    // What the window's error box says when it refuses the pick with one ("List index
    // out of bounds (1)", "'8mm' is not a valid floating point value", the overflow);
    // "" when it only beeps.
    std::string message;
    // The results as the window shows them: spindle speed 1/min (2 decimals), table feed
    // mm/min from that speed.
    long double n = 0, vf = 0;
    // What the machine runs: the spindle speed held at the limit it passes (where the
    // limits are usable, SpindleLimitsUsable), the table feed from that speed, held at
    // MAX_FEED where that is usable (FeedLimitUsable).
    SpeedPlace place = SpeedPlace::Within;
    long double machineN = 0, machineVf = 0;
    bool feedLimited = false;
    // The table feed shown lies above a usable MAX_FEED: run as shown, the control holds
    // it there (what the checker warns of; the spindle limit may already lower it).
    bool shownFeedAbove = false;

    bool Computed() const { return fault == Fault::None; }
};

// The pick from steps already read (a program going through every material x size
// reads each once): `feed` is the size's feed list read at the material's column
// (ReadFeed), ignored when the material step failed. Leaves `message` empty but for an
// overflow; RefusalMessage fills it in.
PickResult PickSteps(const Teeth& teeth, const MaterialStep& material, const SizeStep& size,
                     const FeedStep& feed, const MachineLimits& limits);

// What the window's error box says when it refuses `pick` of `material` and `size`
// (null: no size), quoting the fields with the user's decimal mark `separator`; "" when
// the window only beeps. The window meets the faults in its own order: the material
// entry's two items, the size as diameter, the feed column as a whole number, the feed
// list's item.
std::string RefusalMessage(const PickResult& pick, const ToolFileModel::Material& material,
                           const ToolFileModel::Size* size, char separator = '.');

// Why the window refuses `pick`, in a few words for a chart or a report: "the material
// has no feed column", "the size has no feed in column 2", the computation's message;
// "" for a pick it computes.
std::string PickFaultReason(const PickResult& pick);

// Every pick of `tool` the window offers, in its order: each material (PickedMaterials)
// with each size, each material and size read once. The one loop over a tool's materials
// x sizes: the checker, the chart and the importer's check of its plan all pick through
// it. A name listed again reads as its first listing, so it is left out, unless a program
// follows every entry of the window's lists (`listings` Every). `row` and `column` count
// the materials and sizes visited.
//
//   VisitPicks(tool, limits, [&](const PickPlace& place, const PickResult& pick) {
//       if (pick.Computed()) ... place.material.name, place.size.key, pick.n ...
//   });
struct PickPlace {
    const ToolFileModel::Material& material;
    const ToolFileModel::Size& size;
    size_t row, column;
};
using PickVisitor = std::function<void(const PickPlace& place, const PickResult& pick)>;
enum class PickListings { FirstOfEachName, Every };
void VisitPicks(const ToolFileModel& tool, const MachineLimits& limits, const PickVisitor& visit,
                PickListings listings = PickListings::FirstOfEachName);

// The pick of `material` and `size` (null: the tool lists no size) of `tool`, with its
// message.
PickResult PickTool(const ToolFileModel& tool, const ToolFileModel::Material& material,
                    const ToolFileModel::Size* size, const MachineLimits& limits,
                    char separator = '.');
