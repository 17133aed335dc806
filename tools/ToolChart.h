// A tool's chart: every pick the window offers, one row per work material and one cell per
// size, each cell what the window shows for that pick (the spindle speed it writes with 2
// decimals, the table feed from it), what the machine will run when that speed lies
// beyond its limits, and the cut of the pick with each cut type of the tool. What the
// cutting-data chart prints and the exporter writes, computed once.
//
//   VisitChartTools("examples", {}, ReadChartLimits("examples"), [](const ChartTool& tool) {
//       tool.rows[0].cells[0].n == 5968.31L;   // Steel C45 on the 6 mm size
//   });
#pragma once

#include "tools/CutPick.h"
#include "tools/ToolFile.h"
#include "tools/ToolFolder.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A pick with one cut type: what the cut asks at what the machine runs (see
// tools/CutPick.h).
struct ChartCut {
    bool figures = false; // computed; else `fault` and `reason` say why not
    CutResult::Fault fault = CutResult::Fault::None;
    std::string reason;
    long double ae = 0, ap = 0, thinning = 1; // mm, mm, radial chip-thinning factor
    long double fz = 0, vf = 0;               // to program at that width of cut
    bool feedLimited = false;                 // vf held at MAX_FEED
    long double removalRate = 0;              // cm³/min
    bool power = false; // the material is in a work-material group: the figures below
    long double spindlePower = 0, torque = 0; // kW the spindle gives, N·m
    bool aboveRated = false;                  // above the spindle's rated power
};

// A cut type of the tool as the file writes it, and why it gives no figures for any pick
// ("" when it gives some).
struct ChartCutType {
    std::string name;
    int line = 0;
    std::string ae, ap; // as written
    std::string reason;
};

struct ChartCell {
    bool error = false;                // the window shows an error box or beeps for this pick
    long double fz = 0, n = 0, vf = 0; // as the window shows them after the pick
    std::string fzText;                // the feed per tooth as the file writes it
    enum class Limit { Within, AboveMax, BelowMin } limit = Limit::Within;
    bool feedLimited = false; // the table feed is above MAX_FEED: the machine runs MAX_FEED
    long double machineN = 0, machineVf = 0; // what the machine runs: the limit, and
                                             // the table feed keeping fz at it
    std::string reason;         // an error cell: why ("the size has no feed in column 2")
    std::vector<ChartCut> cuts; // by cut type of the tool; none for an error cell
    bool Beyond() const { return limit != Limit::Within || feedLimited; }
};

struct ChartRow {
    std::string material; // as listed
    int line = 0;         // of its entry in the tool file; 0 when defaulted
    std::string vcText;   // the cutting speed as the file writes it ("150")
    long double vc = 0;
    bool error = false;           // the entry cannot be read: every cell is an error
    std::string group;            // its work-material group, "" when none holds it
    std::vector<ChartCell> cells; // one per size of the tool
};

struct ChartTool {
    std::string name, fileName;
    std::string teethText;
    long double z = 0;
    std::vector<std::string> sizes;     // as listed ("8", "12.5")
    std::vector<long double> diameters; // 0 where a size is no diameter
    std::vector<int32_t> toolNumbers;   // the machine's T number of each size, 0 for none
    std::vector<int32_t> pockets;       // and its pocket, 0 where none is given
    std::vector<int> sizeLines;         // of each size's entry in [Feed Table]
    std::vector<ChartRow> rows;
    std::vector<ChartCutType> cutTypes; // as listed, repeated names once
    // Why the tool is not charted (past kMaxChartPicks or kMaxChartCuts), "" when it is;
    // and then the picks it would have (its cut types are listed, its rows are none).
    std::string notCharted;
    size_t picks = 0;
};

// The most picks (materials x sizes) and cuts (picks x cut types) one tool's chart
// computes: far above a real tool's (50 x 50, with 20 cut types), and what keeps one
// tool's chart within some 60 MB whatever a file of a few kilobytes lists (a cell takes
// about 200 bytes, a cut as much). A tool past either is not charted.
inline constexpr size_t kMaxChartPicks = 100000;
inline constexpr size_t kMaxChartCuts = 100000;

// Whether a chart computes the cut of its picks, or leaves the cut types out (a chart
// without them: no figures computed, no cut type listed, none counted against the limit).
enum class ChartCuts { Computed, LeftOut };

// The chart of the tools the window lists from `directory`, in list order, a tool at a
// time; `only`, when not empty, keeps the tools of those names. Repeated material and
// size names appear once, as the first of their name reads. `take` gets each tool's
// chart, computed against `limits` and the work-material groups of the folder
// (WorkMaterials::ForFolder), and the next is computed only after it returns, so a
// library of any size is charted in the memory of its largest tool. With
// BeyondCap::Read, the tool files past the window's 500 are read too, to be counted:
// returns how many tools the window does not list, and so the chart leaves out (0 with
// BeyondCap::Skip).
// `stop`, when given, is asked before each tool: true ends the visit there (a chart known
// to be refused need not be computed to its end). A tool past kMaxChartPicks or
// kMaxChartCuts goes to `tooLarge` instead of `take`, with its name, sizes, T numbers and
// cut types and `notCharted` saying why, and no rows: every program says it left the tool
// out. With ChartCuts::LeftOut the tools come without their cut types.
size_t VisitChartTools(const std::string& directory, const std::vector<std::string>& only,
                       const MachineLimits& limits,
                       const std::function<void(const ChartTool&)>& take,
                       BeyondCap beyond = BeyondCap::Skip, const std::function<bool()>& stop = {},
                       const std::function<void(const ChartTool&)>& tooLarge = {},
                       ChartCuts cuts = ChartCuts::Computed);

// The machine limits a chart of `directory` holds its cells against: none (NoMachineFile)
// where the folder has no machine file.
MachineLimits ReadChartLimits(const std::string& directory);
