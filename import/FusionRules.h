// What a Fusion 360 / HSM library's record means: which tools are milling cutters, the
// cutter and its presets in millimetres by the importers' one rule, and what Feedwright
// has no place for kept as text.
#pragma once

#include "import/FusionRecord.h"
#include "import/Source.h"

#include <string>

// A raw tool made a source tool, or why not: worked out on a worker, taken in order.
struct ConvertedTool {
    bool ok = false;
    SourceTool tool;
    std::string named; // "tool 3 \"Flat\"", for the findings
    std::string why;
    std::vector<std::string> warnings;
    std::string unreadable; // why the tool's text is no JSON to read, "" when it is
};

// The raw tool `raw`, the `index`-th of the library `file`, converted.
ConvertedTool Convert(const std::string& file, int index, const RawTool& raw);

// Adds a converted tool to `out`, or says why it is left out.
void AddTool(ConvertedTool converted, SourceLibrary& out);
