// The tool-file checker: the window's picks, simulated on the core.
#include "check/ToolCheck.h"

#include "calc/CuttingFormulas.h"
#include "numeric/Exceptions.h"
#include "numeric/NumberText.h"
#include "tools/AsciiCase.h"
#include "tools/IniDocument.h"
#include "tools/TIniFile.h"
#include "tools/TStringList.h"
#include "tools/TextEncoding.h"
#include "tools/ToolFolder.h"

#include <algorithm>
#include <dirent.h>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace {

constexpr const char* kReadSections[] = {"DATA", "Materials", "Feed Table", "Cut Type_AE_AP"};

// Spindle-speed limits as the window reads them from the machine file.
struct MachineLimits {
    int32_t maxRpm = 10000;
    int32_t minRpm = 0;
    bool fromFile = false; // the machine file was read (else the defaults hold)
};

std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    quoted.append(text).append("\"");
    return quoted;
}

// "[Feed Table]"
std::string Bracketed(std::string_view section) {
    std::string bracketed = "[";
    bracketed.append(section).append("]");
    return bracketed;
}

// Fewest single-character edits from `a` to `b`, letter case ignored: "Feed  Table" is
// 1 from "Feed Table".
size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            const bool same = FoldCase(a[i - 1]) == FoldCase(b[j - 1]);
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The name among `candidates` that `name` is most likely a typo of, if any.
template <class Names>
std::optional<std::string> LikelyMeant(std::string_view name, const Names& candidates) {
    for (const auto& candidate : candidates)
        if (EditDistance(name, candidate) <= 3) return std::string(candidate);
    return std::nullopt;
}

std::vector<std::string> Split(std::string_view text) {
    TStringList list;
    list.SetDelimitedText(text);
    std::vector<std::string> items;
    for (int i = 0; i < list.Count(); ++i)
        items.push_back(list[i]);
    return items;
}

// "1 feed", "3 feeds"
std::string Feeds(size_t count) {
    return std::to_string(count) + (count == 1 ? " feed" : " feeds");
}

std::string JoinItems(const std::vector<std::string>& items) {
    std::string joined;
    for (const std::string& item : items)
        joined += (joined.empty() ? "" : ", ") + item;
    return joined;
}

// "0", "025": what a decimal comma leaves behind inside a list of decimals.
bool LooksLikeDecimalCommaPart(const std::vector<std::string>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string& item = items[i];
        if (item.size() >= 2 && item[0] == '0' && item[1] >= '0' && item[1] <= '9') return true;
        if (item == "0" && i + 1 < items.size()) return true;
    }
    return false;
}

// Bytes that no text holds: control characters other than tab and line ends, and the
// five bytes Windows-1252 leaves unassigned.
bool HoldsNonTextBytes(std::string_view bytes) {
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F || c == 0x81 ||
            c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D)
            return true;
    }
    return false;
}

std::string FormatNumber(long double value) {
    return FloatToStrF(value, 8, 2, '.');
}

// Collects findings; one finding per file, line, severity and text.
class Findings {
  public:
    void Add(const std::string& file, int line, Severity severity, std::string message) {
        if (seen_.insert({file, line, severity, message}).second)
            list_.push_back({file, line, severity, std::move(message)});
    }
    std::vector<Finding> Take() { return std::move(list_); }

  private:
    std::set<std::tuple<std::string, int, Severity, std::string>> seen_;
    std::vector<Finding> list_;
};

// One tool file, read once, checked as the window would use it.
class ToolChecker {
  public:
    ToolChecker(const ToolFile& tool, std::string bytes, const MachineLimits& limits, Findings& out)
        : tool_(tool), bytes_(std::move(bytes)), ini_(TIniFile::FromText(bytes_)),
          doc_(ini_.Document()), limits_(limits), out_(out) {}

    // Every pick of this tool and whether it fails, for CheckReport::picks.
    std::vector<CheckReport::Pick> picks;

    // The line of the tool's name.
    int NameLine() const { return LineOf("DATA", "Name"); }

    void Run() {
        CheckEncoding();
        CheckStructure();
        CheckTeeth();
        CheckLists();
        Picks();
    }

  private:
    void Add(int line, Severity severity, std::string message) {
        out_.Add(tool_.fileName, line, severity, std::move(message));
    }

    int LineOf(std::string_view section, std::string_view key) const {
        const IniDocument::Entry* e = doc_.FindEntry(section, key);
        return e ? doc_.LineOf(e->key) : 0;
    }
    int LineOf(std::string_view section) const {
        const IniDocument::Section* s = doc_.FindSection(section);
        return s ? doc_.LineOf(s->name) : 0;
    }

    void CheckEncoding() {
        if (DetectEncoding(bytes_) == TextEncoding::Windows1252 && HoldsNonTextBytes(bytes_))
            Add(0, Severity::Warning,
                "is neither UTF-8 nor plain 8-bit text: it holds control characters or bytes "
                "that Windows-1252 leaves unassigned");
    }

    // Sections the program never reads, and sections or keys given twice.
    void CheckStructure() {
        for (const IniDocument::Section& s : doc_.Sections()) {
            const bool read =
                std::any_of(std::begin(kReadSections), std::end(kReadSections),
                            [&](const char* n) { return EqualIgnoringCase(s.name, n); });
            if (!read) {
                std::string message = "section " + Bracketed(s.name) + " is never read";
                if (auto meant = LikelyMeant(s.name, kReadSections))
                    message += "; did you mean " + Bracketed(*meant) + "?";
                Add(doc_.LineOf(s.name), Severity::Warning, message);
                continue;
            }
            const IniDocument::Section* first = doc_.FindSection(s.name);
            if (first != &s) {
                Add(doc_.LineOf(s.name), Severity::Warning,
                    "section " + Bracketed(s.name) + " is given again (first at line " +
                        std::to_string(doc_.LineOf(first->name)) + "); only the first counts");
                continue;
            }
            for (const IniDocument::Entry& e : s.entries) {
                const IniDocument::Entry* firstKey = doc_.FindEntry(s.name, e.key);
                if (firstKey && firstKey != &e)
                    Add(doc_.LineOf(e.key), Severity::Warning,
                        Bracketed(s.name) + " " + std::string(e.key) +
                            " is given again (first at line " +
                            std::to_string(doc_.LineOf(firstKey->key)) +
                            "); only the first counts");
            }
        }
    }

    void CheckTeeth() {
        if (!doc_.FindEntry("Data", "cutting_edges")) {
            std::string message = "[DATA] has no cutting_edges: the teeth label shows \"NA\" "
                                  "and the teeth field 2";
            if (const IniDocument::Section* data = doc_.FindSection("Data"))
                for (const IniDocument::Entry& e : data->entries)
                    if (!EqualIgnoringCase(e.key, "Name") &&
                        EditDistance(e.key, "cutting_edges") <= 3)
                        message += " (is " + std::string(e.key) + " a typo?)";
            Add(LineOf("Data"), Severity::Warning, message);
            return;
        }
        const std::string teeth = ini_.ReadString("Data", "cutting_edges", "2");
        int32_t whole = 0;
        long double unused;
        // Read as the teeth field reads it (either decimal separator gives the same).
        if (!TryStrToFloat(FixDecimalSeparator(teeth, '.'), '.', unused))
            Add(LineOf("Data", "cutting_edges"), Severity::Error,
                "[DATA] cutting_edges " + Quoted(teeth) +
                    " cannot be read as the number of teeth: every pick of this tool beeps");
        else if (!TryStrToInt(teeth, whole) || whole <= 0)
            Add(LineOf("Data", "cutting_edges"), Severity::Warning,
                "[DATA] cutting_edges " + Quoted(teeth) + " is not a whole number above 0");
    }

    // Missing lists, decimal commas inside lists, feed lists of different lengths.
    void CheckLists() {
        const IniDocument::Section* materials = doc_.FindSection("Materials");
        const IniDocument::Section* feeds = doc_.FindSection("Feed Table");
        if (!materials || materials->entries.empty())
            Add(materials ? doc_.LineOf(materials->name) : 0, Severity::Warning,
                "no materials in [Materials]: the cutting speed becomes 1.0 m/min and the feed "
                "column 1");

        if (materials)
            for (const IniDocument::Entry& e : materials->entries) {
                if (doc_.FindEntry("Materials", e.key) != &e) continue;
                const std::string value = ini_.ReadString("Materials", e.key, "");
                const std::vector<std::string> items = Split(value);
                if (items.size() > 2)
                    Add(doc_.LineOf(e.key), Severity::Warning,
                        "[Materials] " + std::string(e.key) + ": " + Quoted(value) + " has " +
                            std::to_string(items.size()) +
                            " elements, but only a cutting speed and a feed column are read (a "
                            "decimal comma inside a list?); it reads as cutting speed " +
                            items[0] + ", feed column " + items[1]);
            }
        if (!feeds) return;
        const IniDocument::Entry* firstSize = nullptr;
        size_t firstCount = 0;
        for (const IniDocument::Entry& e : feeds->entries) {
            if (doc_.FindEntry("Feed Table", e.key) != &e) continue;
            const std::string value = ini_.ReadString("Feed Table", e.key, "");
            const std::vector<std::string> items = Split(value);
            if (LooksLikeDecimalCommaPart(items))
                Add(doc_.LineOf(e.key), Severity::Warning,
                    "[Feed Table] " + std::string(e.key) + ": " + Quoted(value) +
                        " has a decimal comma inside a list; it reads as " +
                        std::to_string(items.size()) + " feeds " + JoinItems(items));
            if (!firstSize) {
                firstSize = &e;
                firstCount = items.size();
            } else if (items.size() != firstCount) {
                Add(doc_.LineOf(e.key), Severity::Warning,
                    "[Feed Table] " + std::string(e.key) + ": " + Feeds(items.size()) +
                        ", but size " + std::string(firstSize->key) + " (line " +
                        std::to_string(doc_.LineOf(firstSize->key)) + ") has " +
                        std::to_string(firstCount));
            }
        }
    }

    // A size of the feed table as the material step uses it: read once per tool.
    struct Size {
        std::string key; // "" when the list is empty: the diameter field is emptied
        int line;        // of the size, 0 for none
        bool readable;   // the diameter reads as a number other than 0
        long double diameter;
        std::vector<std::string> feeds;
    };

    Size ReadSize(const std::string& key) {
        Size size{key, LineOf("Feed Table", key), false, 0,
                  Split(ini_.ReadString("Feed Table", key, "0.001"))};
        const std::string text = FixDecimalSeparator(key, '.');
        if (text.empty())
            Add(LineOf("Feed Table"), Severity::Error,
                "no sizes in [Feed Table]: the diameter field is left empty, so the spindle "
                "speed cannot be computed (the window beeps)");
        else if (!TryStrToFloat(text, '.', size.diameter))
            Add(size.line, Severity::Error,
                "[Feed Table] " + key + ": size " + Quoted(key) + " is not a diameter in mm");
        else if (size.diameter == 0)
            Add(size.line, Severity::Error,
                "[Feed Table] " + key + ": a diameter of 0 divides by zero");
        else
            size.readable = true;
        return size;
    }

    // Every material and size the user can pick, through the window's material step:
    // the material entry, its cutting speed, the size as diameter, the feed column, the
    // feed, then the spindle speed and table feed that follow.
    //
    // The user's decimal separator cannot change the outcome: FixDecimalSeparator turns
    // a number written with either mark into one with the user's, and a text holding
    // both marks reads under neither. So the picks are simulated once, with the point.
    void Picks() {
        long double z = 0;
        const bool teethRead = TryStrToFloat(
            FixDecimalSeparator(ini_.ReadString("Data", "cutting_edges", "2"), '.'), '.', z);
        std::vector<Size> sizes;
        for (const std::string& key : PickableItems("Feed Table"))
            sizes.push_back(ReadSize(key));

        for (const std::string& material : PickableItems("Materials")) {
            const int line = LineOf("Materials", material);
            // With no materials the step reads the empty key and gets the default.
            const std::string what = material.empty()
                                         ? std::string("the default material \"1.0,1\": ")
                                         : "[Materials] " + material + ": ";
            const std::vector<std::string> entry =
                Split(ini_.ReadString("Materials", material, "1.0,1"));
            long double vc = 0;
            int32_t column = 0;
            bool materialFails = true;
            if (entry.size() < 2)
                Add(line, Severity::Error,
                    what +
                        (entry.empty() ? "no cutting speed and no feed column"
                                       : "no feed column after the cutting speed") +
                        " (the window shows \"List index out of bounds (" +
                        std::to_string(entry.size()) + ")\")");
            else if (!TryStrToFloat(FixDecimalSeparator(entry[0], '.'), '.', vc))
                Add(line, Severity::Error,
                    what + "cutting speed " + Quoted(entry[0]) +
                        " is not a number with the point as decimal mark");
            else if (!TryStrToInt(entry[1], column))
                Add(line, Severity::Error,
                    what + "feed column " + Quoted(entry[1]) + " is not a whole number");
            else if (column < 1)
                Add(line, Severity::Error,
                    what + "feed column " + std::to_string(column) + " is below 1");
            else
                materialFails = false;

            for (const Size& size : sizes) {
                const bool fails =
                    !teethRead || materialFails || !PickSize(what, line, size, vc, z, column);
                picks.push_back({tool_.fileName, material, size.key, fails});
            }
        }
    }

    // The keys of a list section as the window lists them; an empty list leaves the
    // box without a current item, so the step reads with the empty key.
    std::vector<std::string> PickableItems(std::string_view section) const {
        TStringList keys;
        ini_.ReadSection(section, keys);
        std::vector<std::string> items;
        for (int i = 0; i < keys.Count(); ++i)
            items.push_back(keys[i]);
        if (items.empty()) items.emplace_back();
        return items;
    }

    // The size half of the material step, for a material that read well. Returns
    // whether the pick goes through without an error.
    bool PickSize(const std::string& what, int materialLine, const Size& size, long double vc,
                  long double z, int32_t column) {
        if (static_cast<size_t>(column) > size.feeds.size()) {
            Add(materialLine, Severity::Error,
                what + "feed column " + std::to_string(column) + ", but size " + size.key +
                    (size.line ? " (line " + std::to_string(size.line) + ")" : std::string()) +
                    " has " + Feeds(size.feeds.size()));
            return false;
        }
        const std::string& feed = size.feeds[static_cast<size_t>(column) - 1];
        long double fz = 0;
        if (!TryStrToFloat(FixDecimalSeparator(feed, '.'), '.', fz)) {
            Add(size.line, Severity::Error,
                "[Feed Table] " + size.key + ": feed " + std::to_string(column) + " " +
                    Quoted(feed) + " is not a number with the point as decimal mark");
            return false;
        }
        return size.readable && CheckSpeeds(what, materialLine, size.key, vc, size.diameter, z, fz);
    }

    // The spindle speed and table feed the pick computes, as the window computes them;
    // whether they can be computed.
    bool CheckSpeeds(const std::string& what, int line, const std::string& size, long double vc,
                     long double diameter, long double z, long double fz) {
        // "[Materials] Steel: " becomes "[Materials] Steel with size 8: ".
        const std::string pick = what.substr(0, what.size() - 2) + " with size " + size + ": ";
        try {
            // The table feed reads the spindle speed back as written, with 2 decimals.
            const long double n = StrToFloat(FormatNumber(SpindleSpeed(vc, diameter)), '.');
            TableFeed(fz, z, n);
            const char* source = limits_.fromFile ? "" : " (the default)";
            if (n > limits_.maxRpm)
                Add(line, Severity::Note,
                    pick + "spindle speed " + FormatNumber(n) + " is above MAX_RPM " +
                        std::to_string(limits_.maxRpm) + source);
            else if (n < limits_.minRpm)
                Add(line, Severity::Note,
                    pick + "spindle speed " + FormatNumber(n) + " is below MIN_RPM " +
                        std::to_string(limits_.minRpm) + source);
            return true;
        } catch (const Exception& e) {
            Add(line, Severity::Error,
                pick + "the spindle speed or table feed cannot be computed (" + e.Message() + ")");
            return false;
        }
    }

    const ToolFile& tool_;
    const std::string bytes_;
    const TIniFile ini_;
    const IniDocument& doc_;
    const MachineLimits& limits_;
    Findings& out_;
};

std::string FileName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

MachineLimits CheckMachineFile(const std::string& path, Findings& out) {
    MachineLimits limits;
    const std::string file = FileName(path);
    std::string bytes;
    switch (ReadProfileFile(path, bytes)) {
    case FileRead::Read:
        break;
    case FileRead::Missing:
        out.Add(file, 0, Severity::Note,
                "no machine file: the spindle-speed limits are the defaults, MAX_RPM 10000 and "
                "MIN_RPM 0");
        return limits;
    default:
        out.Add(file, 0, Severity::Note,
                "the machine file cannot be read: the defaults MAX_RPM 10000 and MIN_RPM 0 "
                "are used");
        return limits;
    }
    limits.fromFile = true;
    const TIniFile ini = TIniFile::FromText(bytes);
    struct Key {
        const char* name;
        int32_t fallback;
        int32_t* target;
    };
    int32_t maxFeed = 0;
    for (const Key& key : {Key{"MAX_RPM", 10000, &limits.maxRpm}, Key{"MIN_RPM", 0, &limits.minRpm},
                           Key{"MAX_FEED", 10000, &maxFeed}}) {
        *key.target = ini.ReadInteger("PARAMETERS", key.name, key.fallback);
        const IniDocument::Entry* e = ini.Document().FindEntry("PARAMETERS", key.name);
        int32_t unused;
        if (e && !TryStrToInt(ini.ReadString("PARAMETERS", key.name, ""), unused))
            out.Add(file, ini.Document().LineOf(e->key), Severity::Note,
                    "[PARAMETERS] " + std::string(key.name) + " " +
                        Quoted(ini.ReadString("PARAMETERS", key.name, "")) +
                        " is not a whole number: " + std::to_string(key.fallback) + " is used");
    }
    if (limits.minRpm > limits.maxRpm) {
        const IniDocument::Entry* e = ini.Document().FindEntry("PARAMETERS", "MIN_RPM");
        out.Add(file, e ? ini.Document().LineOf(e->key) : 0, Severity::Note,
                "MIN_RPM " + std::to_string(limits.minRpm) + " is above MAX_RPM " +
                    std::to_string(limits.maxRpm));
    }
    return limits;
}

// Why a candidate file names no tool.
std::string WhyNoTool(const ToolFile& file) {
    std::string bytes;
    switch (ReadProfileFile(file.path, bytes)) {
    case FileRead::Read:
        break;
    case FileRead::Missing:
        return "is not a tool: a link that leads nowhere";
    case FileRead::NotRegular:
        return "is not a tool: not a regular file";
    case FileRead::Unreadable:
        return "is not a tool: it cannot be read";
    case FileRead::TooLarge:
        return "is not a tool: larger than 4 MiB, so it is not read";
    }
    const IniDocument doc(bytes);
    if (doc.FindSection("DATA")) return "is not a tool: it has no Name in [DATA]";
    // A tool whose identity section is misspelt vanishes from the list: say so.
    for (const IniDocument::Section& s : doc.Sections())
        if (EditDistance(s.name, "DATA") <= 2)
            return "is not a tool: it has no [DATA] section (is " + Bracketed(s.name) + " a typo?)";
    return "is not a tool: it has no [DATA] section";
}

} // namespace

size_t CheckReport::Count(Severity severity) const {
    return static_cast<size_t>(
        std::count_if(findings.begin(), findings.end(),
                      [&](const Finding& f) { return f.severity == severity; }));
}

bool FolderIsReadable(const std::string& directory) {
    DIR* dir = ::opendir(directory.c_str());
    if (!dir) return false;
    ::closedir(dir);
    return true;
}

CheckReport CheckToolFolder(const std::string& directory) {
    const ToolLibrary library = ListToolLibrary(directory, BeyondCap::Read);
    Findings findings;
    const MachineLimits limits = CheckMachineFile(library.machineFile, findings);
    const std::string machineName = FileName(library.machineFile);

    std::vector<CheckReport::Pick> picks;
    std::map<std::string, const ToolFile*> byName;
    for (const ToolFile& tool : library.tools) {
        std::string bytes;
        ReadProfileFile(tool.path, bytes);
        ToolChecker checker(tool, std::move(bytes), limits, findings);
        checker.Run();
        picks.insert(picks.end(), checker.picks.begin(), checker.picks.end());
        const auto [first, isNew] = byName.emplace(tool.toolName, &tool);
        if (!isNew)
            findings.Add(tool.fileName, checker.NameLine(), Severity::Warning,
                         "[DATA] Name " + Quoted(tool.toolName) + " is also the name of " +
                             first->second->fileName + ": the list shows both");
    }
    for (const ToolFile& tool : library.leftOut)
        findings.Add(tool.fileName, 0, Severity::Note,
                     "tool " + Quoted(tool.toolName) + " is not listed: the list holds " +
                         std::to_string(ToolLibrary::kMaxTools) + " tools");
    for (const ToolFile& file : library.nonTools)
        if (file.fileName != machineName || !limits.fromFile) // the machine file: see above
            findings.Add(file.fileName, 0, Severity::Note, WhyNoTool(file));

    CheckReport report;
    report.tools = library.tools.size();
    report.findings = findings.Take();
    report.picks = std::move(picks);
    std::stable_sort(report.findings.begin(), report.findings.end(),
                     [](const Finding& a, const Finding& b) {
                         if (a.file != b.file) return ListedBefore(a.file, b.file);
                         return a.line < b.line;
                     });
    return report;
}

std::string FormatFinding(const Finding& f) {
    static const char* const kSeverity[] = {"error", "warning", "note"};
    return f.file + (f.line > 0 ? ":" + std::to_string(f.line) : std::string()) + ": " +
           kSeverity[static_cast<int>(f.severity)] + ": " + f.message;
}

std::string FormatSummary(const CheckReport& report) {
    const auto count = [](size_t n, const char* one, const char* many) {
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    return count(report.tools, "tool", "tools") + ", " +
           count(report.Count(Severity::Error), "error", "errors") + ", " +
           count(report.Count(Severity::Warning), "warning", "warnings");
}
