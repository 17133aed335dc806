// The walk through a Fusion 360 / HSM library's JSON: every value checked to be valid
// JSON, also where it is skipped, and the fields the reader takes read into its records
// (import/FusionRecord.h), in simdjson's DOM where a tool allows it, else on demand. A
// tool comes as import/ToolSplit.h cuts it from the library's text, [[{...}]].
#pragma once

#include "import/FusionRecord.h"

#include <string>
#include <vector>

// The parser keeps 4 bytes for each value, comma and colon of the text: a source dense
// with them is refused before that index outgrows the memory budget (32 MB). Counted as
// the text is cut, and held before each tool is parsed.
inline constexpr size_t kMaxJsonTokens = 8'000'000;

// Reads a tool as ToolSplit gives it, [[{...}]]: "" when it reads, else why not.
std::string ReadWrappedTool(const std::string& wrapped, RawTool& raw);

// What the text outside the tools says: "" when it is a library whose "data" lists hold
// `toolsPerList` tools each, else why it is no library.
std::string ReadRest(const std::string& rest, const std::vector<size_t>& toolsPerList);
