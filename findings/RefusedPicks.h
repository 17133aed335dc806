// The picks of a tool's chart the window refuses, as findings.
#pragma once

#include "findings/Findings.h"
#include "tools/ToolChart.h"

#include <vector>

// The picks of `tool` the window refuses, a line per material and reason, worded as the
// checker words a finding:
//   "a.ini:6: error: [Materials] Bad with sizes 3, 12: the material has no feed column"
std::vector<Finding> RefusedPicks(const ChartTool& tool);
