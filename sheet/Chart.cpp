/*
 * Turns computed tool charts into text: single figures rounded for print, and a CSV table of
 * picks. The figures arrive in metric units and are divided by a unit factor only where an inch
 * text is made, so the chart itself never changes with the units. The CSV header, the pick's
 * columns and the cut's columns are written by separate functions that share one column order. A
 * column added in one place therefore needs its match in the others, including the runs of bare
 * commas that stand for empty columns.
 */
#include "sheet/Chart.h"

#include "calc/CuttingFormulas.h"
#include "calc/Units.h"
#include "numeric/FigureText.h"
#include "numeric/NumberText.h"
#include "tools/ToolFolder.h"
#include "tools/ToolPick.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// A CSV field, quoted when it holds a comma, a quote or a line end (RFC 4180).
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        // A quote inside the field is doubled, so 6" mill is written as "6"" mill".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// A CSV field of text from a file: one a spreadsheet would run as a formula gets a "'"
// in front, as OWASP recommends against CSV injection.
std::string CsvText(const std::string& text) {
    const bool formula =
        !text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos;
    // The apostrophe goes in before the quoting, so it ends up inside the quotes: =A,B becomes
    // "'=A,B".
    return CsvField(formula ? "'" + text : text);
}

} // namespace

// vc comes in m/min; 30.48 m/min is 100 feet per minute on an inch chart.
std::string CuttingSpeedText(long double vc, ChartUnits units) {
    return units == ChartUnits::Metric ? FigureText(vc, 0) : FigureText(vc / kMetresPerFoot, 0);
}

std::string FeedPerToothText(long double fz, ChartUnits units) {
    if (units == ChartUnits::Metric) return FigureText(fz, 3);
    // At least 3 significant digits: 0.000118" stays 0.000118, not 0.0001.
    const long double inches = fz / kMillimetresPerInch;
    // The negated floor of log10 is the place of the first non-zero decimal: 0.000118 gives 4, and
    // 2 more make 6 decimals. The tiny factor lifts a value a rounding error below a power of ten
    // onto it, so it doesn't gain a decimal. Zero is handled apart because its logarithm is minus
    // infinity, which no int can hold.
    const int leadingZeros =
        inches == 0 ? 0
                    : -static_cast<int>(std::floor(std::log10(std::fabs(inches) * (1 + 1e-12L))));
    // Coarse feeds still ask for 4 decimals (0.5 would need only 3); the upper bound of 12 limits
    // vanishingly small ones.
    return FigureText(inches, std::clamp(2 + leadingZeros, 4, 12));
}

std::string SizeKeyText(const std::string& key) {
    long double value = 0;
    // Only a comma without a point is read as a decimal separator; a key holding both, or one that
    // doesn't parse, falls through unchanged.
    if (key.find(',') != std::string::npos && key.find('.') == std::string::npos &&
        TryStrToFloat(key, ',', value))
        return ToolFileNumber(value);
    return key;
}

std::string TableFeedText(long double vf, ChartUnits units) {
    return units == ChartUnits::Metric ? FigureText(vf, 0)
                                       : FigureText(vf / kMillimetresPerInch, 1);
}

// A size without a positive diameter has nothing to convert, so its key is shown as written even
// on an inch chart.
std::string SizeText(const ChartTool& tool, size_t size, ChartUnits units) {
    if (units == ChartUnits::Metric || tool.diameters[size] <= 0) return tool.sizes[size];
    return InchSize(tool.diameters[size]);
}

// Both headers name the same 23 columns in the same order, 11 for the pick and 12 for the cut;
// power and torque stay in kW and Nm in either.
void WriteChartCsvHeader(ChartUnits units, std::ostream& out) {
    out << (units == ChartUnits::Inch
                ? "tool,material,size_in,vc_sfm,fz_in,teeth,n_rpm,vf_ipm,within_limits,"
                  "machine_n_rpm,machine_vf_ipm,cut_type,ae_in,ap_in,ae_percent,chip_thinning,"
                  "fz_cut_in,vf_cut_ipm,q_in3_min,group,spindle_kw,torque_nm,within_power\r\n"
                : "tool,material,size_mm,vc_m_min,fz_mm,teeth,n_rpm,vf_mm_min,within_limits,"
                  "machine_n_rpm,machine_vf_mm_min,cut_type,ae_mm,ap_mm,ae_percent,chip_thinning,"
                  "fz_cut_mm,vf_cut_mm_min,q_cm3_min,group,spindle_kw,torque_nm,within_power\r\n");
}

namespace {

// The cut's columns of one row, from cut_type on: empty but for the name where the cut
// gives no figures.
void WriteCutColumns(const ChartCutType& type, const ChartCut* cut, long double diameter,
                     const ChartRow& row, ChartUnits units, std::ostream& out) {
    const bool inch = units == ChartUnits::Inch;
    out << CsvText(type.name) << ',';
    // The name is already out, so ten commas make the remaining eleven columns empty.
    if (!cut || !cut->figures) {
        out << ",,,,,,,,,,";
        return;
    }
    // Metric output divides by 1, so one expression serves both units. The ae percentage is a
    // ratio of two millimetre values and needs no conversion: ae 5 on diameter 10 is 50.
    const long double length = inch ? kMillimetresPerInch : 1;
    const long double volume = inch ? kCubicCentimetresPerCubicInch : 1;
    out << ToolFileNumber(cut->ae / length) << ',' << ToolFileNumber(cut->ap / length) << ','
        << EstimateText(cut->ae / diameter * 100, 1) << ',' << EstimateText(cut->thinning, 4) << ','
        << ToolFileNumber(cut->fz / length) << ',' << EstimateText(cut->vf / length, inch ? 3 : 2)
        << ',' << EstimateText(cut->removalRate / volume, 3) << ',' << CsvText(row.group) << ',';
    // The last column says within power, hence the inverted answer for aboveRated.
    if (cut->power)
        out << EstimateText(cut->spindlePower, 3) << ',' << EstimateText(cut->torque, 3) << ','
            << (cut->aboveRated ? "no" : "yes");
    else
        out << ",,";
}

} // namespace

// Has to agree with the loops of WriteChartCsvRows; the header isn't counted. Six picks with three
// cut types give 18 rows, and 6 without cut types or with cut false.
size_t ChartCsvRows(const ChartTool& tool, bool cut) {
    size_t picks = 0;
    for (const ChartRow& row : tool.rows)
        picks += row.cells.size();
    return picks * std::max<size_t>(1, cut ? tool.cutTypes.size() : 0);
}

void WriteChartCsvRows(const ChartTool& tool, ChartUnits units, std::ostream& out, bool cut) {
    const bool inch = units == ChartUnits::Inch;
    // Full precision for programs: the window's 2-decimal spindle speed and table feed;
    // what the machine runs with every digit (a MAX_RPM of 2147483647 as written).
    const auto speed = [](long double n) { return ResultText(n); };
    const auto feed = [&](long double vf) {
        return inch ? FigureText(vf / kMillimetresPerInch, 3) : speed(vf);
    };
    std::string pick; // the pick's columns, written once for all its cut types
    for (const ChartRow& row : tool.rows)
        for (size_t i = 0; i < row.cells.size(); ++i) {
            // Cells run parallel to the tool's sizes and diameters: index i means the same size in
            // all three.
            const ChartCell& cell = row.cells[i];
            pick = CsvText(tool.name) + ',' + CsvText(row.material) + ',' +
                   CsvText(units == ChartUnits::Metric ? SizeKeyText(tool.sizes[i])
                                                       : SizeText(tool, i, units)) +
                   ',';
            // An error cell keeps its teeth, says "error" for spindle speed and table feed, and
            // leaves the other figures empty, so the column count holds.
            if (cell.error)
                pick += ",," + CsvText(tool.teethText) + ",error,error,,,";
            else
                pick +=
                    (inch ? FigureText(row.vc / kMetresPerFoot, 2) : CsvField(row.vcText)) + ',' +
                    (inch ? FigureText(cell.fz / kMillimetresPerInch, 5) : CsvField(cell.fzText)) +
                    ',' + CsvText(tool.teethText) + ',' + speed(cell.n) + ',' + feed(cell.vf) +
                    ',' + (cell.Beyond() ? "no" : "yes") + ',' + FigureText(cell.machineN, 2) +
                    ',' + feed(cell.machineVf);
            pick += ',';
            // One row per cut type, or one with the cut's columns empty.
            if (!cut || tool.cutTypes.empty()) {
                out << pick << ",,,,,,,,,,,\r\n";
                continue;
            }
            for (size_t c = 0; c < tool.cutTypes.size(); ++c) {
                out << pick;
                // For an error cell the null pointer is chosen without indexing cell.cuts; the row
                // still names its cut type.
                WriteCutColumns(tool.cutTypes[c], cell.error ? nullptr : &cell.cuts[c],
                                tool.diameters[i], row, units, out);
                out << "\r\n";
            }
        }
}

void WriteChartCsv(const Chart& chart, ChartUnits units, std::ostream& out) {
    WriteChartCsvHeader(units, out);
    for (const ChartTool& tool : chart.tools)
        WriteChartCsvRows(tool, units, out);
}
