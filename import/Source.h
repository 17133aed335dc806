// Tool libraries as the importer reads them, whatever their format: tools with one
// diameter each, and their cutting data per work material, in millimetres.
#pragma once

#include "files/TIniFile.h"
#include "findings/Findings.h"

#include <map>
#include <string>
#include <vector>

// The longest text a source gives that is kept for a name (a tool, a vendor, a material,
// a preset, a machine), in bytes: real names are under a hundred characters. A longer one
// is cut at a character boundary and ends in "…", so that no name of a megabyte reaches a
// tool file, a report, a terminal or a dialog. The text is composed (Unicode's form C,
// import/UnicodeText.h): names that look the same are the same bytes.
inline constexpr size_t kMaxSourceText = 200;
//   BoundedText(std::string(1000000, 'a')).size() == 200
std::string BoundedText(std::string_view text);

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
    // What Feedwright has no place for, one text: "plunge 300 mm/min, ramp 100 mm/min".
    std::string kept;
    // The source gives n and vf (vc and fz follow from them): the tool file is written so
    // that the window shows the source's own n and vf, to their two decimals.
    bool fromSpeeds = false;
    // And its own cutting speed and feed per tooth give the same n and vf: vc and fz are
    // the source's, which the tool file is written with where their digits do.
    bool ownCuttingData = false;
    // The width (stepover) and depth (stepdown) of cut, mm, where the source gives both:
    // they become a cut type of the tool file. 0 where it gives no such pair.
    long double stepover = 0, stepdown = 0;
    // Further cut types of this cutting data: presets that gave it again at another
    // engagement, folded into it (FoldCutPresets).
    struct Cut {
        std::string name;
        long double stepover, stepdown; // mm
    };
    std::vector<Cut> cuts = {};
};

struct SourceTool {
    std::string file;        // the source file, as named on the command line
    int line = 0;            // where the tool stands, when the format has lines
    std::string where;       // "tool 3", when it has none
    std::string type;        // "flat end mill"
    std::string description; // "Flat 6mm 3FL"
    std::string vendor, productId, toolMaterial;
    int number = 0;           // the CAM's tool number (T2), 0 when it has none
    bool inch = false;        // the source's own unit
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

    // A finding of a kind that may repeat once per tool or row: past the first
    // kShownPerKind of a kind they are only counted, and CloseKinds adds one line with the
    // count, so a source of a million bad rows costs a few lines, not a million.
    // `kind` is fixed text ("rows with bad numbers"), never text from the source.
    static constexpr size_t kShownPerKind = 20;
    void AddOfKind(const char* kind, Finding finding) {
        folds_.Add(kind, std::move(finding), findings);
    }
    void CloseKinds() { folds_.Close(findings); }

    // The source as a whole cannot be read: no tools, one error saying why.
    SourceLibrary& Unreadable(const std::string& file, const std::string& why) {
        tools.clear();
        findings.push_back({file, 0, Severity::Error, why});
        unreadable = true;
        return *this;
    }

  private:
    FindingFolds folds_{kShownPerKind};
};

// What every reader takes, whatever the format: one rule for cutters and presets.
//
// A cutter's teeth: a whole number from 1 to kMaxFlutes (2.5 flutes are no tooth count:
// such a tool is skipped, not cut to 2).   IsFluteCount(3) && !IsFluteCount(2.5)
inline constexpr int kMaxFlutes = 1000;
bool IsFluteCount(long double flutes);
// A cutter's diameter, mm: from kMinDiameter (1 µm, finer than any engraving tip) to
// kMaxDiameter (10 m: no milling cutter).
inline constexpr long double kMinDiameter = 0.001;
inline constexpr long double kMaxDiameter = 10000;
bool IsDiameter(long double millimetres);
// The material of cutting data a source gives for any material.
inline constexpr const char* kAnyMaterial = "Any material";
// Sets a preset of `tool` from what the source gives, metric: what the machine runs
// (spindle speed n, table feed vf) where both are above 0, since that is what the preset
// means; else cutting speed vc and feed per tooth fz where both are. Returns "" when the
// preset is taken, else why not: "has neither spindle speed and feed nor cutting speed
// and feed per tooth", "has numbers out of range" (no formula takes them, or a result is
// no finite number).
std::string SetPreset(SourcePreset& preset, const SourceTool& tool, long double n, long double vf,
                      long double vc, long double fz);

// A preset from what the machine runs, spindle speed n (1/min) and table feed vf
// (mm/min): the cutting speed and feed per tooth follow by the window's formulas.
void SetFromSpeeds(SourcePreset& preset, long double n, long double vf, long double diameter,
                   int flutes);
// A spindle speed or table feed of the source as its field would show it, to two
// decimals, rounded as the source's decimal number means it. A unit conversion leaves a
// binary value just below a half where the decimal product is one: 195.325 in/min is
// 4961.255 mm/min, 4961.2549999... in binary; taken first to 15 significant digits (more
// than a source gives, fewer than the binary error reaches), it shows as 4961.26.
//   SourceResultText(195.325 * 25.4L) == "4961.26"   (ResultText gives "4961.25")
std::string SourceResultText(long double value);

// The width (stepover) and depth (stepdown) of cut of `preset`, mm: taken where both are
// at least kMinEngagement and at most kMaxEngagement; else false, and the reader keeps
// them as text (a stepover of 0, or of 1e-20 mm, is no cut a machine makes).
inline constexpr long double kMinEngagement = 0.001; // mm: a micrometre
inline constexpr long double kMaxEngagement = 1000;  // mm: deeper than any milling cutter cuts
bool SetEngagement(SourcePreset& preset, long double stepover, long double stepdown);
// A preset from cutting speed vc (m/min) and feed per tooth fz (mm): n and vf follow.
void SetFromCuttingData(SourcePreset& preset, long double vc, long double fz, long double diameter,
                        int flutes);

// A preset that gives another preset of its tool at an engagement (the same material,
// spindle speed and cutting speed, a stepover and stepdown, and the feed that chip
// thinning gives at that stepover: what feedwright-export writes for a cut type,
// "Aluminium 6082 – Slot") is that preset's cut type and no material of its own: it is
// taken out of the tool's presets into the other's `cuts`, named without the material in
// front ("Slot"). The feed it gives is the one Feedwright computes again, so nothing is
// lost; a preset whose feed is any other stays a preset.
void FoldCutPresets(SourceTool& tool);

// Sorts out the tools whose numbers are wrong, with a warning naming each source tool.
// Those that cannot be right are left out of `tools`, unless `keep` (--keep-implausible):
//   - marked inch, with numbers that are millimetres: as inches its diameter is above
//     200 mm or its cutting speed above 2,000 m/min, as millimetres neither;
//   - a preset's cut wider than the cutter (stepover above the diameter) or deeper than
//     kMaxDepthInDiameters diameters.
// Those that are only doubtful are warned of and kept: a diameter above 200 mm (a face
// mill may be), a cutting speed above 2,000 m/min, a feed per tooth above a fifth of the
// diameter, a spindle speed above 200,000 1/min, a stepdown of more than
// kDeepInDiameters diameters. Returns how many tools were left out.
inline constexpr long double kMaxDepthInDiameters = 100;
inline constexpr long double kDeepInDiameters = 10;
size_t SortOutImplausible(std::vector<SourceTool>& tools, bool keep,
                          std::vector<Finding>& findings);

// Why a source file could not be read, as the error says it: "is not a regular file".
std::string FileReadProblem(FileRead read);

// Reads one source, recognised by its content: a zip (a .tools library), JSON (a .json
// library), SQLite (a .vtdb database), else CSV. `machine` names the machine whose
// cutting data a database holding several is read for ("" takes the first, with a note).
SourceLibrary ReadSource(const std::string& path, const std::string& machine = "");

// Each reader, on the file's bytes (the SQLite one on its path).
SourceLibrary ReadFusionJson(const std::string& file, const std::string& json);
// The same for a JSON library read block by block: `head`, its first bytes, then what
// `rest` gives. Memory holds a block and the tools read, not the library's text.
SourceLibrary ReadFusionJson(const std::string& file, std::string head, FileBlocks& rest);
SourceLibrary ReadFusionZip(const std::string& file, const std::string& bytes);
SourceLibrary ReadVectricDatabase(const std::string& file, const std::string& path,
                                  const std::string& machine = "");
SourceLibrary ReadCsvTable(const std::string& file, std::string_view text);

// Largest source file read, and largest JSON inside a .tools zip: the largest maker's
// library we know (16 MB) with room to spare, and what keeps an import within 2 s and
// 100 MB of memory at the limit however the bytes are spent (an import's memory is about
// four times its source: the source while it is read, then its tools and their files).
inline constexpr size_t kMaxSourceBytes = size_t{16} << 20;
// Most milling cutters one source may hold: twice a maker's whole catalogue, twenty times
// what the window lists (500 files), and what keeps writing a file each within the
// budget (20,000 files took 2.5 s).
inline constexpr size_t kMaxSourceTools = 10000;
// Most presets (cutting data of one tool for one material) one source may hold.
inline constexpr size_t kMaxSourcePresets = 100000;
// The errors of a source past either limit.
inline std::string TooManyTools() {
    return "holds more than " + std::to_string(kMaxSourceTools) +
           " milling cutters, more than the importer takes at once";
}
inline std::string TooManyPresets() {
    return "holds more than " + std::to_string(kMaxSourcePresets) +
           " presets (cutting data for a tool and a material), more than the importer takes at "
           "once";
}
