// A Fusion 360 / HSM library's tool and presets as the library writes them: what the
// reader takes of a record (import/FusionWalk.h), before the conversion rules
// (import/FusionRules.h) make it a source tool, metric.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A tool of a real library has a few presets; a thousand is already no tool a tool file
// can hold (the window lists a material per preset).
inline constexpr size_t kMaxPresetsPerTool = 1000;

// A preset as written, in the library's units.
struct RawPreset {
    std::string name, query, category, coolant;
    double n = 0, vf = 0, vc = 0, fz = 0;
    double plunge = 0, ramp = 0, leadIn = 0, leadOut = 0, stepdown = 0, stepover = 0; // kept
};

// A tool as written: the unit may come after the numbers, so they are scaled at the end.
struct RawTool {
    std::string type, description, vendor, productId, material, unit;
    double number = 0; // the post-process (T) number
    double diameter = 0, flutes = 0;
    double fluteLength = 0, overallLength = 0, shank = 0, cornerRadius = 0, bodyLength = 0; // kept
    std::vector<RawPreset> presets;
    bool hasPresets = false;
    bool presetsOverCap = false; // more than kMaxPresetsPerTool
};
