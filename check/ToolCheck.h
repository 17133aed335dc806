// Checking a tool library before it reaches the machine: every pick the window offers
// is simulated through the same reading code the window uses (tool-folder listing,
// tool-file model, the pick steps and formulas), and what would go wrong is reported
// with file and line.
//
//   error    the window shows an error box or beeps when the user picks it;
//   warning  the window silently replaces, ignores or very likely misreads it, or the
//            machine would run something else than the window shows;
//   note     worth knowing: files that are no tools, tools beyond the 500 the list
//            holds, a missing machine file.
//
//   CheckReport r = CheckToolFolder("examples");
//   FormatFinding(r.findings[0]) ==
//       "em.ini:12: error: [Materials] Steel: feed column 5, but size 10 (line 18) has 2 feeds"
//
// Findings come file by file in the window's order, each file's by line. Memory stays
// bounded by the largest file, not by the folder or by the number of picks: a caller
// that prints them as they come keeps nothing (CheckOptions::onFinding).
#pragma once

#include "check/PickCheck.h"
#include "findings/Findings.h"

#include <functional>
#include <string>
#include <vector>

struct CheckReport {
    size_t tools = 0; // tools the window lists
    size_t errors = 0, warnings = 0, notes = 0;
    std::vector<Finding> findings; // kept only when CheckOptions::onFinding is not set

    size_t Count(Severity severity) const;
};

struct CheckOptions {
    // Told of each finding in order; when set, CheckReport::findings stays empty.
    std::function<void(const Finding&)> onFinding;
    // Told of every pick of every listed tool (file name, material, size, fails).
    std::function<void(const std::string& file, const std::string& material,
                       const std::string& size, bool fails)>
        onPick;
};

// Checks the tool library of `directory`. Reads, never writes. A folder that cannot be
// read gives no tools and no findings (see FolderIsReadable).
CheckReport CheckToolFolder(const std::string& directory, const CheckOptions& options = {});

// "12 tools, 2 errors, 3 warnings"
std::string FormatSummary(const CheckReport& report);
