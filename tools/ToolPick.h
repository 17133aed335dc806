// Picking a material and a size of a tool, computed as the window computes it: the
// material's cutting speed and feed column, the size as diameter, the feed per tooth
// from the material's column of the size's feed list, then the spindle speed (written
// with 2 decimals, as its field shows it) and the table feed from that speed.
//
// Each step reads its texts once, so a program that goes through every material x size
// pick reads each material and each size once and computes only the pairs:
//
//   const ToolFileModel tool = ReadToolFile(TIniFile(path));
//   const Teeth z = ReadTeeth(tool.teeth.text);
//   const MaterialStep m = ReadMaterial(tool.materials[0].items);
//   const SizeStep s = ReadSize(&tool.sizes[0]);
//   const FeedStep f = ReadFeed(tool.sizes[0], m.column);
//   if (z.readable && m.fault == MaterialStep::Fault::None && ...)
//       ComputeSpeeds(m.vc, s.diameter, z.value, f.fz).n == 5968.31L
//
// The decimal separator of the user cannot change any outcome: a number written with
// either mark reads under both (see FixDecimalSeparator), one written with both marks
// under neither. So the steps read with the point.
#pragma once

#include "tools/ToolFile.h"

#include <cstdint>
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

// Where the spindle speed of a pick lies against the machine's limits, and whether the
// pick computes at all (throws as ComputeSpeeds). Decides from the unwritten speed
// where writing it with 2 decimals cannot change the answer, so going through tens of
// thousands of picks costs little; the answer is always ComputeSpeeds's.
enum class SpeedPlace { Within, AboveMax, BelowMin };
SpeedPlace PlaceSpindleSpeed(long double vc, long double diameter, long double z,
                             long double fz, int32_t minRpm, int32_t maxRpm);

// Whether the table feed the window shows for a pick lies above `maxFeed`: decided from
// the unwritten speed where writing it cannot change the answer, else as ComputeSpeeds
// has it (and throws as it does).
bool TableFeedAbove(long double vc, long double diameter, long double z, long double fz,
                    int32_t maxFeed);

// The spindle speed as its field writes it, with the point: "5968.31".
std::string SpindleSpeedText(long double n);
