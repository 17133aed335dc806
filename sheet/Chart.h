// The cutting-data chart of a tool library as printed: each listed tool's chart (tools/
// ToolChart.h, every pick by material and size) in the chart's units, and as a CSV table.
//
// No Qt: the PDF is drawn elsewhere (sheet/ChartPdf.h); the CSV is written here.
#pragma once

#include "calc/Units.h"
#include "findings/Findings.h"
#include "findings/RefusedPicks.h"
#include "tools/ToolChart.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

struct Chart {
    std::vector<ChartTool> tools;
    MachineLimits limits;
};

// Units of a chart as printed.
enum class ChartUnits { Metric, Inch };

// Numbers as printed, with the point: the cutting speed (m/min or SFM), the feed per
// tooth (mm, or inch with at least 3 significant digits), the table feed (mm/min whole,
// or IPM).
std::string CuttingSpeedText(long double vc, ChartUnits units);
std::string FeedPerToothText(long double fz, ChartUnits units);
std::string TableFeedText(long double vf, ChartUnits units);
std::string SizeText(const ChartTool& tool, size_t size, ChartUnits units);
// A size key as a number with the point: "1,5" -> "1.5"; any other key as written.
std::string SizeKeyText(const std::string& key);

// One row per pick, RFC 4180, with a header: tool, material, size, vc, fz, teeth, n, vf,
// within_limits, machine_n, machine_vf; then the cut: cut_type, ae, ap, ae_percent (of
// D), chip_thinning, fz_cut, vf_cut (to program), q (removal rate), group, spindle_kw,
// torque_nm, within_power ("yes", "no", or empty without a rated power). A tool with cut
// types has a row per pick and cut type; one without, a row per pick with the cut's
// columns empty. A text field that a spreadsheet would take for a
// formula (it starts with "=", "+", "-", "@", a tab or a carriage return) is written
// with a "'" in front:  tool "=HYPERLINK(...)" -> '=HYPERLINK(...)
void WriteChartCsv(const Chart& chart, ChartUnits units, std::ostream& out);
// The same in parts, for a chart written a tool at a time.
void WriteChartCsvHeader(ChartUnits units, std::ostream& out);
// Without `cut`, one row per pick with the cut's columns empty (--no-cut).
void WriteChartCsvRows(const ChartTool& tool, ChartUnits units, std::ostream& out, bool cut = true);
// How many rows WriteChartCsvRows writes for `tool`: a row per pick and cut type.
size_t ChartCsvRows(const ChartTool& tool, bool cut = true);
