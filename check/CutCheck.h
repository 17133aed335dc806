// The cut types of one tool ([Cut Type_AE_AP]), taken with every material and size as
// the window picks them (tools/CutPick.h): an engagement that gives no figures or cannot
// be right, a cut that asks more of the spindle than its rated power, and the materials
// that no work-material group holds, so that their cuts have no power figures.
//
//   em.ini:24: warning: [Cut Type_AE_AP] Slot with [Materials] Aluminium 6082 and size 20:
//     1.93 kW at the spindle, above SPINDLE_POWER 1.5; at ap 0.38xD it needs 1.47 kW
#pragma once

#include "findings/Findings.h"
#include "tools/ToolFile.h"
#include "tools/WorkMaterials.h"

// The most cuts (materials x sizes x cut types) one tool's check computes: far above a
// real tool's (10 x 10 x 10), and what keeps a folder of 500 tools within seconds
// whatever its files hold. A tool past it is said to be, and its cuts are not checked.
inline constexpr size_t kMaxToolCuts = 20000;

void CheckCuts(const ToolFileModel& tool, const MachineLimits& limits,
               const WorkMaterials& materials, FileFindings& out);
