// The whole chart of a folder at once, for tests that look at several tools together.
#pragma once

#include "sheet/Chart.h"

#include <string>
#include <vector>

inline Chart ChartOf(const std::string& directory, const std::vector<std::string>& only = {}) {
    Chart chart;
    chart.limits = ReadChartLimits(directory);
    VisitChartTools(directory, only, chart.limits,
                    [&](const ChartTool& tool) { chart.tools.push_back(tool); });
    return chart;
}
