// Checking a tool library before it reaches the machine: every pick the window offers
// is simulated through the same reading code the window uses (tool-folder listing,
// profile reader, comma lists, number text, FixDecimalSeparator, the formulas), and
// what would go wrong is reported with file and line.
//
//   error    the window shows an error box or beeps when the user picks it;
//   warning  the window silently replaces, ignores or very likely misreads it;
//   note     worth knowing: files that are no tools, tools beyond the 500 the list
//            holds, the machine file's defaults, speeds beyond the machine's limits.
//
//   CheckReport r = CheckToolFolder("examples");
//   FormatFinding(r.findings[0]) ==
//       "em.ini:12: error: [Materials] Steel: feed column 5, but size 10 (line 18) has 2 feeds"
#pragma once

#include <string>
#include <vector>

enum class Severity { Error, Warning, Note };

struct Finding {
    std::string file; // as the folder lists it
    int line;         // from 1; 0 for the file as a whole
    Severity severity;
    std::string message;
};

struct CheckReport {
    size_t tools = 0;              // tools the window lists
    std::vector<Finding> findings; // by file in the window's order, then by line

    // Every material x size pick of every listed tool ("" where a list is empty), and
    // whether the window reports an error for it (an error box or a beep).
    struct Pick {
        std::string file, material, size;
        bool fails;
    };
    std::vector<Pick> picks;

    size_t Count(Severity severity) const;
};

// Checks the tool library of `directory`. Reads, never writes. A folder that cannot be
// read gives no tools and no findings (see FolderIsReadable).
CheckReport CheckToolFolder(const std::string& directory);

// Whether `directory` can be listed.
bool FolderIsReadable(const std::string& directory);

// "file:line: error: message", or "file: note: message" for the file as a whole.
std::string FormatFinding(const Finding& finding);

// "12 tools, 2 errors, 3 warnings"
std::string FormatSummary(const CheckReport& report);
