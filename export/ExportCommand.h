// feedwright-export's work: the tool library of a folder written out for the machine (a
// LinuxCNC tool table, merged into the one there) and for the CAM (a Fusion 360
// library), as a result that main prints.
//
//   feedwright-export [OPTIONS] [FOLDER] --linuxcnc FILE | --fusion FILE
//
//   const ExportOptions options = ExportOptionsFrom(ReadExportLine(args));
//   const ExportResult result = RunExport(options);
//   result.Status() == 0 -> written (or, with --dry-run, what would be)
#pragma once

#include "cli/Options.h"
#include "export/LinuxCncTable.h"
#include "findings/Findings.h"

#include <ostream>
#include <string>
#include <vector>

// A Fusion library past this many presets is for no CAM, and would be gigabytes: the
// export is refused before it is written (the cut types multiply the presets).
inline constexpr size_t kMaxFusionPresets = 1000000;

struct ExportOptions {
    enum class Action { Export, Fail } action = Action::Export;
    std::string folder;           // "": the working directory
    std::string linuxcnc, fusion; // the files asked for; "" for none
    bool inch = false;            // the table's diameters in inches
    bool dryRun = false, force = false;
    std::string error; // for Fail
};

// `args` are the arguments after the program name.
ParsedOptions ReadExportLine(const std::vector<std::string>& args);
// What the line asks for, once StandardAnswer has answered --help, --version and a line
// that cannot be read: Export, or Fail with why.
ExportOptions ExportOptionsFrom(const ParsedOptions& line);
// What --help prints.
std::string ExportUsage();

struct ExportResult {
    size_t tools = 0, sizes = 0; // exported: the tools the window lists, their sizes
    size_t leftOut = 0;          // tools past the 500 the window lists: not exported
    size_t presets = 0;          // of the Fusion library
    // About the library: sizes and picks left out, T numbers given twice, each with its
    // file and line; lines of the table that are no tool lines.
    std::vector<Finding> findings;
    // The LinuxCNC table: what the merge does with its lines and each tool (its text left
    // out), and where the table as it was is kept ("" when there was none, or nothing
    // was written).
    TablePlan table;
    std::string backup;
    bool tableWritten = false, fusionWritten = false;
    std::string error; // why nothing was written; "" when all that was asked was

    // 0 written as asked (or shown, with --dry-run), 1 written but a pick or size was left
    // out, 2 nothing written.
    int Status() const;
};

// Does what `options` asks: every output whole, or none of them.
ExportResult RunExport(const ExportOptions& options);

// The report: findings and the table's changes, then a summary line per file written;
// the error alone on `err` when nothing was.
void PrintExportReport(const ExportResult& result, const ExportOptions& options, std::ostream& out,
                       std::ostream& err);
