// The two files Feedwright reads, described once: the names of their sections and
// keys, what a read gives when something is missing, and typed reading of both. The
// window, the checker and every other program read tool files through this unit.
//
// A tool file is a tool family: a name, a tooth count, one cutting speed and feed
// column per work material, and a feed table of feeds per tooth by diameter.
//
//   [DATA]
//   Name=Carbide end mill 3-flute         the tool list shows this; no name, no tool
//   cutting_edges=3                       the teeth ("2" in the field when missing)
//   [Materials]
//   Steel C45=150,2                       cutting speed m/min, feed column from 1
//   [Feed Table]
//   8=0.026,0.036,0.048                   diameter mm = feeds per tooth mm, by column
//   [Cut Type_AE_AP]
//   Slot=1.0xD,0.5xD                      cut type = ae, ap
//
// The machine file, "CNC_Para.ini" in any letter case, holds the machine's limits:
//
//   [PARAMETERS]
//   MAX_RPM=24000                         10000 when missing or not a whole number
//   MIN_RPM=0                             0 likewise
//   MAX_FEED=10000                        10000 likewise; the window does not use it
//   SPINDLE_POWER=2.2                     rated spindle power, kW; none when missing
//   SPINDLE_EFFICIENCY=0.8                0.8 when missing or no number
//
// The window reads MAX_RPM and MIN_RPM only; the chart and the checker hold picks
// against all of them.
//
// Reading goes through the profile reader (files/TIniFile.h) and the comma-list split
// (files/TStringList.h) exactly as the window reads, so what this unit reports is what
// the window shows, to the character.
//
// The ways into these files, and which one new code takes:
//   - ReadToolFile (ToolFileModel) and ReadMachineFile (MachineLimits): a whole file,
//     typed, each datum with its line. What every program but the window takes.
//   - ToolFileReader: one read at a time, at the moment the window's handlers read.
//   - TIniFile (files/TIniFile.h), under both: the file read once, as the window's
//     platform reads profile files, whose conventions (and "T" name) it keeps so that
//     the handlers read as they always did; its IniDocument (files/IniDocument.h) is the
//     one parser of the INI text, and where a file is edited in place, its lines are
//     found there (tools/MachineSettings.h, files/TextEdit.h).
//   - ReadProfileFile (files/TIniFile.h): a file's bytes, for a program that edits or
//     copies the file rather than reads its values.
// Writing: FormatToolFile (a new tool file, the importer's) and MachineFileText
// (tools/MachineSettings.h, the machine file's one writer).
#pragma once

#include "files/TIniFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tool_file {

inline constexpr std::string_view kDataSection = "DATA";
inline constexpr std::string_view kNameKey = "Name";
inline constexpr std::string_view kTeethKey = "cutting_edges";
inline constexpr std::string_view kMaterialsSection = "Materials";
inline constexpr std::string_view kFeedTableSection = "Feed Table";
inline constexpr std::string_view kCutTypeSection = "Cut Type_AE_AP";
// The machine's T number of a size, and its pocket where the user has one: "6=13" or
// "6=13,4" (size as in [Feed Table] = T number, pocket). The window never reads it; the
// checker, the chart and the exporter do.
inline constexpr std::string_view kToolNumbersSection = "Tool Numbers";
// Every section a tool file's readers look at, in the order a file usually has them.
inline constexpr std::string_view kSections[] = {kDataSection, kMaterialsSection, kFeedTableSection,
                                                 kCutTypeSection, kToolNumbersSection};
// The T numbers a machine's tool table holds: 1 to kMaxToolNumber (LinuxCNC's range).
inline constexpr int32_t kMaxToolNumber = 99999;

// What a read gives for a missing key or section.
inline constexpr std::string_view kDefaultTeeth = "2";         // the teeth field
inline constexpr std::string_view kDefaultTeethCaption = "NA"; // "Teeth: NA"
inline constexpr std::string_view kDefaultMaterial = "1.0,1";  // cutting speed, column
inline constexpr std::string_view kDefaultFeeds = "0.001";     // one feed per tooth
inline constexpr std::string_view kDefaultCutType = "NA,NA";   // ae, ap

} // namespace tool_file

namespace machine_file {

inline constexpr std::string_view kFileName = "CNC_Para.ini";
inline constexpr std::string_view kParametersSection = "PARAMETERS";
inline constexpr std::string_view kMaxRpmKey = "MAX_RPM";
inline constexpr std::string_view kMinRpmKey = "MIN_RPM";
inline constexpr std::string_view kMaxFeedKey = "MAX_FEED";
inline constexpr int32_t kDefaultMaxRpm = 10000;
inline constexpr int32_t kDefaultMinRpm = 0;
inline constexpr int32_t kDefaultMaxFeed = 10000;
inline constexpr std::string_view kSpindlePowerKey = "SPINDLE_POWER";
inline constexpr std::string_view kSpindleEfficiencyKey = "SPINDLE_EFFICIENCY";
inline constexpr long double kDefaultSpindleEfficiency = 0.8L;
inline constexpr std::string_view kKeys[] = {kMaxRpmKey, kMinRpmKey, kMaxFeedKey, kSpindlePowerKey,
                                             kSpindleEfficiencyKey};

} // namespace machine_file

// One tool file read the way the window reads it at the moment of a pick: each call
// reads what the file holds, with the default of the format where it holds nothing.
//
//   ToolFileReader tool("/home/me/Feedwright/em.ini");
//   tool.MaterialEntry("Steel C45") == "150,2";   tool.MaterialEntry("Wood") == "1.0,1"
class ToolFileReader {
  public:
    explicit ToolFileReader(std::string path) : own_(std::move(path)), ini_(own_) {}
    // A reader over `ini`, which must outlive it.
    explicit ToolFileReader(const TIniFile& ini) : own_(std::string()), ini_(ini) {}
    explicit ToolFileReader(TIniFile&&) = delete; // it would outlive a temporary
    ToolFileReader(const ToolFileReader&) = delete;
    ToolFileReader& operator=(const ToolFileReader&) = delete;

    std::string Name() const;         // "" when the file names no tool
    std::string TeethText() const;    // kDefaultTeeth when missing
    std::string TeethCaption() const; // kDefaultTeethCaption when missing

    // The keys of each list as the lists show them, in file order (duplicates included,
    // a listing cut at IniDocument::kMaxListing).
    std::vector<std::string> MaterialNames() const;
    std::vector<std::string> Sizes() const;
    std::vector<std::string> CutTypes() const;

    std::string MaterialEntry(std::string_view material) const; // kDefaultMaterial
    std::string FeedList(std::string_view size) const;          // kDefaultFeeds
    std::string CutTypeEntry(std::string_view cutType) const;   // kDefaultCutType

    const TIniFile& Ini() const { return ini_; }

  private:
    TIniFile own_; // the file, when the reader was made from a path
    const TIniFile& ini_;
};

// A whole tool file, typed, each datum with the line it stands on (0 where the file
// does not hold it and the default applies). Items are split as the window splits
// them; nothing is converted to a number here (see tools/ToolPick.h).
struct ToolFileModel {
    struct Value {
        std::string text; // the value read, or the default
        int line = 0;     // of its key; 0 when defaulted
    };
    struct Material {
        std::string name;               // as listed
        int line = 0;                   // of the entry read; 0 when defaulted
        std::string entry;              // "150,2"
        std::vector<std::string> items; // {"150", "2"}: cutting speed, feed column, ...
        bool repeated = false;          // an earlier item has this name: a read gives its entry
    };
    struct Size {
        std::string key;                // "8": the diameter as written
        int line = 0;                   // 0 when defaulted
        std::string feedList;           // "0.026,0.036,0.048"
        std::vector<std::string> feeds; // by feed column, from 1
        bool repeated = false;
    };
    struct CutType {
        std::string name;
        int line = 0;
        std::string entry; // "1.0xD,0.5xD"
        bool repeated = false;
    };
    struct ToolNumber {
        std::string size; // the size's key, as [Feed Table] writes it: "6"
        int line = 0;
        std::string entry; // "13" or "13,4"
        bool repeated = false;
    };

    Value name;
    Value teeth;                                            // the teeth field's text
    Value teethCaption;                                     // what "Teeth: " shows
    int dataLine = 0, materialsLine = 0, feedTableLine = 0; // of the section headers
    // Each list as the window lists it. A repeated name is listed again, and a read of
    // it gives the entry of its first listing.
    std::vector<Material> materials;
    std::vector<Size> sizes;
    std::vector<CutType> cutTypes;
    std::vector<ToolNumber> toolNumbers; // [Tool Numbers], in file order
};

// A size's place in the machine's tool table, read from its [Tool Numbers] entry: a T
// number from 1 to kMaxToolNumber and, after a comma, a pocket of at least 1 (0 where
// none is given). False for anything else ("T13", "0", "13,0", "1e3").
//   ReadToolNumber("13,4", t) == true (t.number == 13, t.pocket == 4)
struct MachineToolNumber {
    int32_t number = 0, pocket = 0;
};
bool ReadToolNumber(std::string_view entry, MachineToolNumber& read);

// The T number `tool`'s [Tool Numbers] gives the size of [Feed Table] keyed `size`: the
// first entry of the same key or the same number ("6" and "6.0"), read; none where there
// is none or it is no T number.
std::optional<MachineToolNumber> ToolNumberOf(const ToolFileModel& tool, std::string_view size);
// Whether two size keys name one size: the same text, or the same number with either
// decimal mark.   SameSizeKey("6", "6,0") == true
bool SameSizeKey(std::string_view a, std::string_view b);

// The comma-list split of a tool file's values, as the window splits them:
//   SplitToolList("150,2") == {"150", "2"};  SplitToolList("0.03 0.05") == {"0.03", "0.05"}
std::vector<std::string> SplitToolList(std::string_view text);

// Reads the whole tool file behind `ini` (or its text, through TIniFile::FromText).
ToolFileModel ReadToolFile(const TIniFile& ini);

// A tool file to write: what a program that makes tool files (the importer) fills in.
// Names are made fit for a key (FitName) and numbers written with the point.
struct ToolFileDraft {
    std::vector<std::string> comments; // lines at the top, each written after "; "
    std::string name;
    int teeth = 2;
    struct Material {
        std::string name;
        long double vc;                    // m/min
        int column;                        // from 1
        std::vector<std::string> comments; // written on lines of their own above it
        std::string vcText = {}; // the cutting speed as written, when not ToolFileNumber(vc)
    };
    struct Size {
        long double diameter;           // mm
        std::vector<long double> feeds; // mm per tooth, by column
        std::vector<std::string> comments;
        std::vector<std::string> feedTexts = {}; // by column, as written where not empty
        int toolNumber = 0;                      // the machine's T number, 0 for none
    };
    std::vector<Material> materials;
    std::vector<Size> sizes;
    // [Cut Type_AE_AP]: ae and ap as written ("2.5", "0.4xD"). [Tool Numbers]: a size's
    // toolNumber, written where it is above 0.
    struct CutType {
        std::string name;
        std::string ae, ap;
    };
    std::vector<CutType> cutTypes;
};

// The text of `draft` as a tool file, CRLF line ends (the files come from and go to
// Windows too). Reading it back (ReadToolFile) gives the same names, teeth, materials and
// sizes, and the numbers to 6 significant digits.
std::string FormatToolFile(const ToolFileDraft& draft);

// `text` made fit to be a name in a tool file, so that it reads back as itself: one
// line, no control characters, no "=" (a key ends there), no "[", ";" or "#" in front
// (a section, a comment), no blanks around it, no enclosing quotes, at most 200
// characters. "" becomes `fallback`.
//   FitName(" Steel = C45\n") == "Steel - C45"
std::string FitName(std::string_view text, std::string_view fallback);
inline constexpr size_t kMaxNameCharacters = 200;

// A number as a tool file writes it: 6 significant digits, trailing zeros dropped, the
// point as decimal mark.   ToolFileNumber(376.99111843) == "376.991"
std::string ToolFileNumber(long double value);
// The same with `digits` significant digits (6 to 17).
//   ToolFileNumber(376.99111843, 9) == "376.991118"
std::string ToolFileNumber(long double value, int digits);

// The limits of a machine as its file gives them: spindle speeds, table feed, spindle
// power and efficiency, each with where it came from.
struct MachineLimits {
    enum class Origin {
        Given,     // the file holds a whole number
        Defaulted, // no such file, section or key
        Unreadable // the key is there but holds no whole number: the default applies
    };
    struct Limit {
        int32_t value = 0; // in effect: the default unless Given
        Origin origin = Origin::Defaulted;
        int line = 0;     // of its key; 0 when the file does not hold it
        std::string text; // as written, for messages
    };
    Limit maxRpm{machine_file::kDefaultMaxRpm, Origin::Defaulted, 0, {}};
    Limit minRpm{machine_file::kDefaultMinRpm, Origin::Defaulted, 0, {}};
    Limit maxFeed{machine_file::kDefaultMaxFeed, Origin::Defaulted, 0, {}};
    // The spindle, decimal numbers (either decimal mark): its rated power in kW (0 when
    // not given), and the share of it that reaches the cutter.
    struct Decimal {
        long double value = 0;
        Origin origin = Origin::Defaulted;
        int line = 0;
        std::string text;
    };
    Decimal spindlePower{0, Origin::Defaulted, 0, {}};
    Decimal spindleEfficiency{machine_file::kDefaultSpindleEfficiency, Origin::Defaulted, 0, {}};
    FileRead read = FileRead::Missing; // how reading the file went
    // The folder has no machine file: the chart and the checker hold no pick to limits
    // nobody set (the window itself reads the defaults above). See NoMachineFile.
    bool noMachineFile = false;
};

// The limits of a folder without a machine file, for the chart and the checker: the
// defaults, held to nothing (neither SpindleLimitsUsable nor FeedLimitUsable).
MachineLimits NoMachineFile();

// Whether picks can be held against the spindle speed limits: a machine file, MAX_RPM
// above 0 and MIN_RPM not below 0. Limits of 0 or below describe no machine (a speed limit of 0
// would divide every feed by 0): the checker reports them and marks no pick, the chart
// marks no cell. The window does as its limit switch says, which is off.
//   SpindleLimitsUsable(ReadMachineLimits(TIniFile::FromText("[PARAMETERS]\nMAX_RPM=0"))) == false
bool SpindleLimitsUsable(const MachineLimits& limits);
// Whether picks can be held against MAX_FEED: a machine file, and MAX_FEED above 0. The window does
// not use it; the checker warns about a table feed above it and the chart marks the cell.
bool FeedLimitUsable(const MachineLimits& limits);

// Whether the cut's power can be held against the spindle: SPINDLE_POWER above 0 and an
// efficiency above 0 and at most 1 (an unusable efficiency is the default's).
bool SpindlePowerUsable(const MachineLimits& limits);
// The efficiency the power at the spindle is reckoned with: SPINDLE_EFFICIENCY where it
// is above 0 and at most 1, else the default 0.8.
long double SpindleEfficiency(const MachineLimits& limits);

// Reads the machine file at `path` (see ToolLibrary::machineFile).
//   ReadMachineFile("/m/CNC_Para.ini").maxRpm.value == 24000
MachineLimits ReadMachineFile(const std::string& path);
// The same over a reader (for text in memory, through TIniFile::FromText).
MachineLimits ReadMachineLimits(const TIniFile& ini);
