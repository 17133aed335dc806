// The cut of a pick: a cut type of the tool file ([Cut Type_AE_AP], "Slot=1.0xD,0.5xD")
// taken with a material and a size as the window picks them (tools/ToolPick.h), and what
// it asks of the cutter and the spindle: the chip-thinning factor and the feed to program
// at that width of cut, the removal rate, and with the material's group (tools/
// WorkMaterials.h) the power and torque. The formulas are in calc/CutFormulas.h.
//
//   const ToolFileModel tool = ReadToolFile(TIniFile("em-carbide-3fl.ini"));
//   const PickResult pick = PickTool(tool, tool.materials[4], &tool.sizes[2], limits);
//   const CutTypeStep finish = ReadCutType(tool.cutTypes[2].entry);   // "0.05xD,1.5xD"
//   const CutResult cut = PickCut(pick, finish, group, limits);
//   cut.ae == 0.5, cut.ap == 15, cut.thinning ~ 2.294, cut.fz ~ 0.1376 (0.060 x 2.294)
//
// The window never shows these figures: it shows a cut type's ae and ap as written.
#pragma once

#include "tools/ToolFile.h"
#include "tools/ToolPick.h"
#include "tools/WorkMaterials.h"

#include <string>
#include <string_view>
#include <vector>

// A width (ae) or depth (ap) of cut as a tool file writes it: millimetres ("12", "0.5",
// "0,5") or a multiple of the diameter ("1.0xD", "0.05xD", "0,5 x D"; "x", "X", "×" or
// "*"). Anything else ("NA", empty, a word) gives no figures.
//   ReadEngagement("0.3xD").Millimetres(10) == 3      ReadEngagement("NA").kind == None
struct Engagement {
    enum class Kind { None, Millimetres, TimesDiameter };
    Kind kind = Kind::None;
    long double value = 0; // mm, or the multiple of D

    long double Millimetres(long double diameter) const {
        return kind == Kind::TimesDiameter ? value * diameter : value;
    }
};
Engagement ReadEngagement(std::string_view text);

// A cut type's entry read once for all picks: its items as the window splits them (the
// window shows the first as AE and the second as AP), and both read.
struct CutTypeStep {
    std::vector<std::string> items;
    Engagement ae, ap;
    bool Readable() const {
        return ae.kind != Engagement::Kind::None && ap.kind != Engagement::Kind::None;
    }
};
CutTypeStep ReadCutType(const std::string& entry);

// The cut of one pick and cut type, at what the machine runs (the pick's machineN).
struct CutResult {
    enum class Fault {
        None,
        NoFigures,     // ae or ap is neither mm nor a multiple of D
        NotAboveZero,  // ae or ap is 0 or below
        WiderThanTool, // ae is more than the diameter
        NoPick,        // the pick gives no speeds above 0 to cut with
        Overflow,      // a figure is beyond the range of numbers
    };
    Fault fault = Fault::NoPick;
    long double diameter = 0;
    long double ae = 0, ap = 0;  // mm
    long double thinning = 1;    // radial chip-thinning factor
    long double n = 0;           // spindle speed, 1/min: what the machine runs
    long double fz = 0, vf = 0;  // to program: the table's fz x thinning, and its table feed
    bool feedLimited = false;    // that table feed is above MAX_FEED: vf is MAX_FEED
    long double removalRate = 0; // cm³/min
    const WorkMaterialGroup* group = nullptr; // the material's; null: no power figures
    long double hm = 0, kc = 0;   // mean chip thickness mm, specific cutting force N/mm²
    long double power = 0;        // kW at the cutter
    long double spindlePower = 0; // kW the spindle must give (power / efficiency)
    long double torque = 0;       // N·m
    bool aboveRated = false;      // spindlePower above a usable SPINDLE_POWER

    bool Computed() const { return fault == Fault::None; }
    bool HasPower() const { return Computed() && group != nullptr; }
};

// The work-material group the cut of a pick of `material` is reckoned with: the group
// its name matches in `materials`, none for the entry the window reads where [Materials]
// lists no material (PickedMaterials), which names no work material. The one rule every
// program's cut figures take.
const WorkMaterialGroup* MaterialGroup(const ToolFileModel::Material& material,
                                       const WorkMaterials& materials);

// The cut of `cut` with `pick` (a pick the window makes, or the result is NoPick) of a
// material in `group` (null: none matched), against the machine's `limits`.
CutResult PickCut(const PickResult& pick, const CutTypeStep& cut, const WorkMaterialGroup* group,
                  const MachineLimits& limits);

// What a cut type gives on one diameter, whatever the material: worked out once for all
// the picks of that size (a program that takes every material with every size saves
// the geometry's transcendental functions per pick), the same figures to the last bit.
//   const CutGeometry g = CutGeometryOf(step, 8);
//   PickCut(pick, g, group, limits) == PickCut(pick, step, group, limits)  (pick of size 8)
struct CutGeometry {
    CutResult::Fault fault = CutResult::Fault::None; // of the entry, or WiderThanTool
    long double diameter = 0, ae = 0, ap = 0, thinning = 1, chipShare = 0;
};
CutGeometry CutGeometryOf(const CutTypeStep& cut, long double diameter);
CutResult PickCut(const PickResult& pick, const CutGeometry& geometry,
                  const WorkMaterialGroup* group, const MachineLimits& limits);

// What is wrong with a cut type's entry itself, for every pick: NoFigures, NotAboveZero,
// or None.
CutResult::Fault EntryFault(const CutTypeStep& step);

// Why a cut gives no figures, in a few words: "ae \"NA\" is neither mm nor a multiple of D".
std::string CutFaultReason(CutResult::Fault fault, const CutTypeStep& step);

// An engagement as written back in the form it was given: "0.5xD", "3" (mm).
std::string EngagementText(const Engagement& e);
