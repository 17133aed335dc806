// Every material x size pick of one tool, computed as the window computes it (see
// tools/ToolPick.h), and what goes wrong with it. A mistake is reported once, where it
// stands: a material's entry on its line, a size or a feed on the size's line; what
// follows from it in every pick is folded into that one finding, and picks that go
// wrong the same way are reported once per material, naming the sizes.
#pragma once

#include "findings/Findings.h"
#include "tools/ToolFile.h"

#include <functional>
#include <string>

// Told of every pick: the material and the size as listed ("" where a list is empty),
// and whether the window shows an error box or beeps for it.
using PickObserver =
    std::function<void(const std::string& material, const std::string& size, bool fails)>;

void CheckPicks(const ToolFileModel& tool, const MachineLimits& limits, FileFindings& out,
                const PickObserver& observe = nullptr);
