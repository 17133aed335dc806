/*
 * Groups the refused cells of each chart row by their reason text, so sizes refused alike share
 * one error line; a tool with none gives an empty list.
 */
#include "findings/RefusedPicks.h"

#include <algorithm>
#include <utility>

std::vector<Finding> RefusedPicks(const ChartTool& tool) {
    std::vector<Finding> lines;
    for (const ChartRow& row : tool.rows) {
        // Sizes by reason, reasons in the order the row meets them.
        std::vector<std::pair<std::string, std::vector<std::string>>> reasons;
        for (size_t i = 0; i < row.cells.size(); ++i) {
            if (!row.cells[i].error) continue;
            auto it = std::find_if(reasons.begin(), reasons.end(),
                                   [&](const auto& r) { return r.first == row.cells[i].reason; });
            // A new reason goes at the end, which keeps the order a sorted map would lose.
            if (it == reasons.end()) it = reasons.insert(reasons.end(), {row.cells[i].reason, {}});
            // Cell i belongs to size i, so `sizes` must be at least as long as the row's cells.
            it->second.push_back(tool.sizes[i]);
        }
        // Sizes 3, 6, 12 refused for X, Y, X give two lines: "sizes 3, 12: X", then "size 6: Y".
        for (const auto& [reason, sizes] : reasons) {
            std::string list;
            for (const std::string& size : sizes)
                list += (list.empty() ? "" : ", ") + size;
            lines.push_back({tool.fileName, row.line, Severity::Error,
                             "[Materials] " + row.material + " with size" +
                                 (sizes.size() > 1 ? "s " : " ") + list + ": " + reason});
        }
    }
    return lines;
}
