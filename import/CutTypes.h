// The cut types of an imported tool file: each source preset's stepover and stepdown
// become a [Cut Type_AE_AP] line, named after the preset (or its material, where the
// preset has no name of its own), so that an imported library gives the same cut
// figures as a hand-written one.
//
// A tool file holds a family of sizes, and a cut type holds for all of them, so:
//   - one name with the same ae and ap in mm at every size: written in mm ("Rough=2,6");
//   - the same ae and ap as multiples of each diameter: written "0.4xD,1xD";
//   - else a cut type per size, its name ending in the size ("Rough 6 mm=2.4,6").
// A name that gives two cuts at one size (one name, two materials) takes the material.
#pragma once

#include "tools/ToolFile.h"

#include <string>
#include <vector>

// One preset's cut: its name, mm at its diameter; `name` is set to the cut type's.
struct PresetCut {
    std::string name;     // the preset's name, else its material's as written
    std::string material; // as written in [Materials]
    long double diameter; // mm
    std::string sizeText; // the size as a name says it: "6 mm", "1/4\""
    long double ae, ap;   // mm
};

// The cut types of a family, and each preset's cut type name in `cuts`.
std::vector<ToolFileDraft::CutType> PlanCutTypes(std::vector<PresetCut>& cuts);
