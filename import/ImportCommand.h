// The import as a function with a result, and feedwright-import's command line on it:
//
//   feedwright-import [OPTIONS] SOURCE... -o FOLDER
//
// Reads the tool libraries SOURCE (Fusion 360/HSM .json or .tools, Vectric .vtdb, CSV;
// recognised by content), plans new tool files for FOLDER, checks the plan by picking
// every source preset through the core, and writes the files (all or none). `Import`
// returns what it planned and did as data; the command line prints it, one line per
// source tool, and the desktop's dialogs show the same result. Exit status: 0 without
// errors, 1 with errors, 2 when a source cannot be read, the options are wrong or nothing
// could be written.
//
//   ImportResult r = Import({.sources = {"lib.json"}, .folder = "tools"});
//   r.tools[0].fileName == "flat-end-mill-carbide-3fl.ini";  r.Status() == 0
//   RunImport({"lib.json", "-o", "tools"}, std::cout, std::cerr) == 0
#pragma once

#include "findings/Findings.h"
#include "import/ToolChoice.h"
#include "tools/MachineSettings.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// What an import is asked to do.
struct ImportRequest {
    std::vector<std::string> sources;
    std::string folder;            // where the tool files go (made when missing)
    std::string machine;           // the Vectric machine to take ("" the first, with a note)
    bool force = false;            // write over tool files of the same name
    bool dryRun = false;           // plan and check, write nothing
    bool keepImplausible = false;  // import tools whose numbers cannot be right too
    MachineSettings machineLimits; // written where the folder has no machine file
    ToolChoice choice;             // which cutters come in (none made: all)
};

// A source tool and the tool file it goes to.
struct ImportedTool {
    std::string source;       // the source file, as named in the request
    int line = 0;             // where it stands in the source, when the format has lines
    std::string where;        // "tool 3", when it has none
    int number = 0;           // its T number, 0 when the source gives none
    std::string description;  // "Flat 6mm 3FL"
    std::string fileName;     // the tool file, in the folder
    std::string toolName;     // the name the tool file gives, as the window lists it
    long double diameter = 0; // mm: the size it becomes
};

struct ImportResult {
    std::vector<ImportedTool> tools; // in the order of the planned files
    std::vector<Finding> findings;   // the sources', the plan's and the folder's
    size_t sourceTools = 0;          // milling cutters read (and taken)
    size_t implausible = 0;          // milling cutters left out: their numbers cannot be right
    size_t toolFiles = 0;            // tool files planned
    size_t errors = 0, warnings = 0;
    bool unreadable = false; // a source as a whole could not be read
    bool written = false;    // the files are in the folder
    std::string writeError;  // why nothing could be written; "" when writing was not tried or went
    std::string machineFile; // the machine file written (or that would be), "" for none
    std::string machineNote; // what is said of the machine's limits instead, "" for nothing

    // The exit status: 2 unreadable or not written, 1 errors, else 0.
    int Status() const;
    // Whether the plan could be written: no errors, every source read.
    bool Writable() const { return errors == 0 && !unreadable; }
};

// Plans, checks and (unless a dry run, and only when the plan has no error) writes.
ImportResult Import(const ImportRequest& request);

// A tool's line of the listing: "tool 3 T2 \"Flat 6mm\" -> flat.ini, size 6", with where
// it stands in its source first when `withSource` ("lib.json:3: ...").
std::string ImportedToolLine(const ImportedTool& tool, bool withSource);

// "would import 12 tools into 4 tool files in F (0 errors, 2 warnings)" (a dry run),
// "imported ..." (written), "cannot import ..." (errors, or a source that cannot be read),
// with ": nothing written" when a write was asked for and not done.
std::string ImportSummary(const ImportResult& result, const ImportRequest& request);

// The importer's report as the command line prints it: the findings (errors only when
// `quiet`), a line per tool ("lib.json:3: T2 \"Flat 6mm\" -> flat.ini, size 6"), the
// machine file, the summary; every text escaped for a terminal.
void PrintImport(const ImportResult& result, const ImportRequest& request, bool quiet,
                 std::ostream& out);

int RunImport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
