// Tool libraries as the importer reads them, whatever their format: tools with one
// diameter each, and their cutting data per work material, in millimetres.
#pragma once

#include "check/Findings.h"

#include <string>
#include <vector>

// Adds `item` to a list kept as one text: "a" + "b" -> "a, b".
inline void Keep(std::string& kept, const std::string& item) {
    if (!kept.empty()) kept += ", ";
    kept += item;
}

struct SourcePreset {
    std::string material; // "Aluminum 6061", or the preset's name where none is given
    std::string name;     // the preset's own name ("Roughing"), may be empty
    // The cutting data, metric: cutting speed m/min and feed per tooth mm, and what the
    // source says the machine runs with them: spindle speed 1/min, table feed mm/min.
    long double vc = 0, fz = 0, n = 0, vf = 0;
    // What Feedwright has no place for, one text: "plunge 300 mm/min, stepdown 2 mm".
    std::string kept;
};

struct SourceTool {
    std::string file; // the source file, as named on the command line
    int line = 0;     // where the tool stands, when the format has lines
    std::string where; // "tool 3", when it has none
    std::string type;        // "flat end mill"
    std::string description; // "Flat 6mm 3FL"
    std::string vendor, productId, toolMaterial;
    bool inch = false;       // the source's own unit
    long double diameter = 0; // mm
    int flutes = 0;
    std::vector<SourcePreset> presets;
    std::string kept; // geometry and the like, kept as a comment: "LCF 18 mm, OAL 60 mm"
};

// What reading a source gave: its tools, and what was skipped or wrong, as findings
// ("lib.json: note: tool 7 \"Holder\" is a holder, skipped").
struct SourceLibrary {
    std::vector<SourceTool> tools;
    std::vector<Finding> findings;
    bool unreadable = false; // the source as a whole could not be read (exit status 2)

    // The source as a whole cannot be read: no tools, one error saying why.
    SourceLibrary& Unreadable(const std::string& file, const std::string& why) {
        tools.clear();
        findings.push_back({file, 0, Severity::Error, why});
        unreadable = true;
        return *this;
    }
};

// Reads one source, recognised by its content: a zip (a .tools library), JSON (a .json
// library), SQLite (a .vtdb database), else CSV.
SourceLibrary ReadSource(const std::string& path);

// Each reader, on the file's bytes (the SQLite one on its path).
SourceLibrary ReadFusionJson(const std::string& file, const std::string& json);
SourceLibrary ReadFusionZip(const std::string& file, const std::string& bytes);
SourceLibrary ReadVectricDatabase(const std::string& file, const std::string& path);
SourceLibrary ReadCsvTable(const std::string& file, std::string_view text);

// Largest source file read, and largest JSON inside a .tools zip.
inline constexpr size_t kMaxSourceBytes = size_t{512} << 20;
// Room a reader may read past the end of a source's bytes (the JSON parser does): a
// string read with this much spare capacity is parsed in place, without a copy.
inline constexpr size_t kSourcePadding = 64;
