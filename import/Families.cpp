#include "import/Families.h"

#include "import/CutTypes.h"
#include "import/UnicodeText.h"

#include "numeric/FigureText.h"
#include "threads/OrderedWork.h"

#include "calc/CuttingFormulas.h"
#include "calc/Units.h"
#include "errors/Exceptions.h"
#include "files/AsciiCase.h"
#include "files/TextEncoding.h"
#include "numeric/NumberText.h"
#include "tools/ToolPick.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace {

// Cutting speeds this close count as one: the window then gives back the source's
// spindle speed within 0.2 %, well inside the 0.5 % promised.
constexpr long double kSameSpeed = 0.002L;
// Families of one set of materials a tool is tried against, newest first.
constexpr size_t kTriedFamilies = 64;

// Whether the token names the diameter: "6mm", "Ø6", "D6", "1/4\"", "0.25in" say so by
// their marker or unit; a bare "6" only when a unit follows as the next token.
bool NamesDiameter(std::string token, long double diameterMm, bool inch, bool& bare) {
    const std::string original = token;
    for (const std::string prefix : {"\xC3\x98", "\xE2\x8C\x80", "D", "d", "\xC3\xB8"})
        if (token.rfind(prefix, 0) == 0) token = token.substr(prefix.size());
    for (const std::string suffix : {"mm", "MM", "in", "\"", "''", "in."})
        if (token.size() > suffix.size() &&
            token.compare(token.size() - suffix.size(), suffix.size(), suffix) == 0)
            token = token.substr(0, token.size() - suffix.size());
    bare = token == original;
    long double value = 0;
    const size_t slash = token.find('/');
    if (slash != std::string::npos) {
        long double a = 0, b = 0;
        if (!TryStrToFloat(token.substr(0, slash), '.', a) ||
            !TryStrToFloat(token.substr(slash + 1), '.', b) || b == 0)
            return false;
        value = a / b;
    } else if (!ReadEitherMark(token, value)) {
        return false;
    }
    const long double inInches = diameterMm / kMillimetresPerInch;
    return std::fabs(value - diameterMm) < 1e-6L || (inch && std::fabs(value - inInches) < 1e-6L);
}

// The description without the tokens that name the diameter ("6mm", "(6 mm)", "1/4\""):
// the product line. "Series 6 6mm" keeps its series number.
std::string ProductLine(const SourceTool& tool) {
    std::vector<std::string> tokens;
    std::string token;
    for (const char c : tool.description) {
        if (c == ' ' || c == '\t' || c == '(' || c == ')' || c == ',') {
            if (!token.empty()) tokens.push_back(std::move(token));
            token.clear();
        } else {
            token += c;
        }
    }
    if (!token.empty()) tokens.push_back(std::move(token));
    const auto unitAlone = [](const std::string& t) {
        return t == "mm" || t == "in" || t == "\"" || t == "inch";
    };
    std::string line;
    for (size_t i = 0; i < tokens.size(); ++i) {
        bool bare = false;
        if (NamesDiameter(tokens[i], tool.diameter, tool.inch, bare)) {
            const bool unitNext = i + 1 < tokens.size() && unitAlone(tokens[i + 1]);
            if (!bare || unitNext) {
                i += unitNext ? 1 : 0; // the unit goes with it
                continue;
            }
        }
        line += (line.empty() ? "" : " ") + tokens[i];
    }
    return line;
}

std::string Join(const std::vector<std::string>& items, const char* separator) {
    std::string joined;
    for (const std::string& item : items)
        joined += (joined.empty() ? "" : separator) + item;
    return joined;
}

// `base` with `suffix`, cut so that the suffix survives FitName's limit: "M…M" + " 2"
// never fits back to "M…M".
std::string FitWithSuffix(const std::string& base, const std::string& suffix) {
    const std::string fitted = FitName(base, "Default");
    return FitName(std::string(Utf8Prefix(fitted, kMaxNameCharacters - suffix.size())) + suffix,
                   "Default");
}

// Names made unique in any letter case (the reader matches keys so: a second "steel"
// would read the first "Steel"). A taken name gets a number, each name's numbers counted
// on rather than tried from 2 again, so a thousand presets of one name cost a thousand
// steps.
class UniqueNames {
  public:
    bool Take(const std::string& name) { return taken_.insert(NameKey(name)).second; }
    // The first free `numbered(n)`, n = 2, 3, ...
    template <class Numbered> std::string Number(const std::string& base, Numbered numbered) {
        int& next = next_[NameKey(base)];
        next = std::max(next, 2);
        std::string name;
        do
            name = numbered(next++);
        while (!Take(name));
        return name;
    }

  private:
    std::unordered_set<std::string> taken_;
    std::unordered_map<std::string, int> next_;
};

// Material names of one tool's presets, unique within the tool in any letter case.
std::vector<std::string> MaterialNames(const SourceTool& tool) {
    std::vector<std::string> names;
    UniqueNames unique;
    for (const SourcePreset& p : tool.presets) {
        const std::string base = FitName(p.material, "Default");
        std::string name = base;
        if (!unique.Take(name)) {
            const bool named = !p.name.empty() && !EqualIgnoringCase(p.name, p.material);
            name = named ? FitName(p.material + " (" + p.name + ")", "Default") : std::string();
            if (name.empty() || !unique.Take(name))
                name = unique.Number(
                    base, [&](int n) { return FitWithSuffix(base, " " + std::to_string(n)); });
        }
        names.push_back(name);
    }
    return names;
}

struct Family {
    std::string name;
    int flutes;
    std::vector<std::string> materials;              // in order; column = index + 1
    std::unordered_map<std::string, size_t> columns; // material name -> index
    std::vector<long double> speeds;                 // by material
    std::unordered_set<std::string> diameters;       // as written
    std::vector<std::pair<const SourceTool*, std::vector<std::string>>>
        members; // with material names
};

// A diameter as its source writes it: "6 mm", or for an inch source 1/4".
std::string DiameterText(long double mm, bool inch) {
    return inch ? InchSize(mm) : ToolFileNumber(mm) + " mm";
}

// The name of a family's tool file: the product line, and the cutting diameter where
// the file holds one size ("Acme Flat 3-flute 6 mm"), or the range of its sizes where
// the product line is split into several files ("... 6-10 mm"), so that the cutter
// one looks for is found by its size, not by trying "(1)" to "(15)".
std::string FamilyName(const std::string& base, const Family& family, bool inch,
                       const std::string& numbers) {
    long double smallest = 0, largest = 0;
    for (const auto& [tool, names] : family.members) {
        if (smallest == 0 || tool->diameter < smallest) smallest = tool->diameter;
        largest = std::max(largest, tool->diameter);
    }
    std::string sizes = DiameterText(smallest, inch);
    if (largest != smallest)
        sizes = inch ? InchSize(smallest) + "-" + InchSize(largest)
                     : ToolFileNumber(smallest) + "-" + ToolFileNumber(largest) + " mm";
    return FitWithSuffix(numbers + base, " " + sizes);
}

// How often each T number occurs among the tools of an import.
using NumberCounts = std::unordered_map<int, int>;
NumberCounts CountNumbers(const std::vector<SourceTool>& tools) {
    NumberCounts counts;
    for (const SourceTool& tool : tools)
        if (tool.number > 0) ++counts[tool.number];
    return counts;
}

// What a family's name begins with: the T numbers of its tools in the order of their
// sizes ("T28/T25 "), where each names one tool of the import, so that a machinist types
// the number the machine knows the tool by and the tool list, which completes from the
// start of a name, finds it. Numbers that several tools share (a catalogue numbering
// every tool 1) tell nothing apart and are left out; a long run ends in "/…".
std::string NumbersPrefix(const Family& family, const NumberCounts& counts) {
    constexpr size_t kMaxPrefix = 24;
    std::vector<std::pair<long double, int>> numbered;
    for (const auto& [tool, names] : family.members) {
        const auto found = counts.find(tool->number);
        if (found != counts.end() && found->second == 1)
            numbered.emplace_back(tool->diameter, tool->number);
    }
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string prefix;
    for (const auto& [diameter, number] : numbered) {
        const std::string next = (prefix.empty() ? "T" : "/T") + std::to_string(number);
        if (prefix.size() + next.size() > kMaxPrefix) {
            prefix += "/\xE2\x80\xA6"; // …
            break;
        }
        prefix += next;
    }
    return prefix.empty() ? prefix : prefix + " ";
}

long double ReadBack(const std::string& text) {
    long double value = 0;
    TryStrToFloat(text, '.', value);
    return value;
}

// The shortest text of `value`, from 6 significant digits up, that `reproduces`; "" when
// none up to 17 does.
template <class Reproduces> std::string ExactText(long double value, Reproduces reproduces) {
    for (int digits = 6; digits <= 17; ++digits) {
        const std::string text = ToolFileNumber(value, digits);
        try {
            if (reproduces(ReadBack(text))) return text;
        } catch (const Exception&) {
            return "";
        }
    }
    return "";
}

// The material's cutting speed written so that the window, picking this tool's size,
// shows the preset's spindle speed. False where no text does.
bool ExactSpeed(ToolFileDraft::Material& material, const SourceTool& tool,
                const SourcePreset& preset, int teeth) {
    const long double d = ReadBack(ToolFileNumber(tool.diameter));
    const std::string want = SourceResultText(preset.n);
    material.vcText = ExactText(CuttingSpeed(d, preset.n), [&](long double vc) {
        return ResultText(ComputeSpeeds(vc, d, teeth, 0).n) == want;
    });
    if (material.vcText.empty()) return false;
    material.vc = ReadBack(material.vcText);
    return true;
}

// The feed per tooth of column `m` written so that the window shows the preset's table
// feed from the spindle speed it computes for this size: `d` and `vc` as the window reads
// the size and the material's cutting speed. False where no text does.
bool ExactFeed(long double d, long double vc, ToolFileDraft::Size& size, size_t m,
               const SourcePreset& preset, int teeth) {
    try {
        const long double n = ComputeSpeeds(vc, d, teeth, 0).n;
        const std::string want = SourceResultText(preset.vf);
        size.feedTexts[m] = ExactText(FeedPerTooth(preset.vf, n, teeth), [&](long double fz) {
            return ResultText(TableFeed(fz, teeth, n)) == want;
        });
    } catch (const Exception&) {
        size.feedTexts[m].clear();
    }
    if (size.feedTexts[m].empty()) return false;
    size.feeds[m] = ReadBack(size.feedTexts[m]);
    return true;
}

bool Fits(const Family& family, const SourceTool& tool, const std::vector<std::string>& names,
          const std::string& diameter) {
    if (family.diameters.count(diameter)) return false;
    for (size_t i = 0; i < names.size(); ++i) {
        const size_t m = family.columns.at(names[i]);
        if (std::fabs(tool.presets[i].vc / family.speeds[m] - 1) > kSameSpeed) return false;
    }
    return true;
}

} // namespace

std::string SafeFileName(const std::string& name) {
    std::string safe;
    for (const char c : name) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '_' || c == '.';
        if (keep)
            safe += FoldCase(c);
        else if (!safe.empty() && safe.back() != '-')
            safe += '-';
    }
    while (!safe.empty() && (safe.front() == '.' || safe.front() == '-'))
        safe.erase(0, 1);
    // No ".." anywhere, no dot or dash at the end before the extension.
    for (size_t at; (at = safe.find("..")) != std::string::npos;)
        safe.erase(at, 1);
    // A name that begins with a T number gets it with three digits ("t007-flat-..."), so
    // that the window, which lists tool files in the order of their names, lists T7
    // before T10 as the machine's tool table does.
    size_t digits = 0;
    while (1 + digits < safe.size() && safe[1 + digits] >= '0' && safe[1 + digits] <= '9')
        ++digits;
    if (digits >= 1 && digits <= 2 && safe[0] == 't' && 1 + digits < safe.size() &&
        safe[1 + digits] == '-')
        safe.insert(1, 3 - digits, '0');
    if (safe.size() > kMaxFileStem) safe.resize(kMaxFileStem);
    while (!safe.empty() && (safe.back() == '.' || safe.back() == '-'))
        safe.pop_back();
    if (safe.empty()) safe = "tool";
    // Windows keeps these names for devices, whatever follows the first dot: "con.ini"
    // cannot be opened there, so the name gets a suffix.
    const std::string device = safe.substr(0, safe.find('.'));
    const bool numbered = device.size() == 4 && device[3] >= '1' && device[3] <= '9' &&
                          (device.compare(0, 3, "com") == 0 || device.compare(0, 3, "lpt") == 0);
    if (device == "con" || device == "prn" || device == "aux" || device == "nul" || numbered)
        safe.insert(device.size(), "-tool"); // a device name is short: within the limit
    return safe + ".ini";
}

namespace {

// A product line: the tools of one type, flute count, tool material, vendor, line and
// unit, in the order their first member comes.
struct Group {
    std::string productLine; // as its first tool writes it
    std::vector<const SourceTool*> tools;
};

std::vector<Group> GroupByProductLine(const std::vector<SourceTool>& tools) {
    std::unordered_map<std::string, size_t> keys; // groups are in the order they come
    std::vector<Group> groups;
    for (const SourceTool& tool : tools) {
        const std::string line = ProductLine(tool);
        const std::string key = FoldedCase(tool.type) + "\n" + std::to_string(tool.flutes) + "\n" +
                                FoldedCase(tool.toolMaterial) + "\n" + FoldedCase(tool.vendor) +
                                "\n" + FoldedCase(line) + "\n" + (tool.inch ? "in" : "mm");
        const auto [it, isNew] = keys.emplace(key, groups.size());
        if (isNew) groups.push_back({line, {}});
        groups[it->second].tools.push_back(&tool);
    }
    return groups;
}

// The name a product line's files start with: vendor, line (else type), flutes, unit:
// "Acme Flat 3-flute".
std::string BaseName(const Group& group) {
    const SourceTool& first = *group.tools.front();
    std::string base = FitName(
        Join({first.vendor, group.productLine.empty() ? first.type : group.productLine}, " "),
        "Tool");
    const std::string folded = FoldedCase(base);
    if (folded.find("flute") == std::string::npos &&
        folded.find(std::to_string(first.flutes) + "fl") == std::string::npos)
        base += " " + std::to_string(first.flutes) + "-flute";
    if (first.inch) base += " (inch)";
    return base;
}

// A product line's tools (smallest first) in families that one file can hold: the same
// materials, one cutting speed per material, each diameter once. A tool is tried against
// the families of its set of materials alone, and the last kTriedFamilies of them, so a
// line of thousands of tools that share no speeds stays linear.
std::vector<Family> FormFamilies(Group& group) {
    std::stable_sort(
        group.tools.begin(), group.tools.end(),
        [](const SourceTool* a, const SourceTool* b) { return a->diameter < b->diameter; });
    std::vector<Family> families;
    std::map<std::vector<std::string>, std::vector<size_t>> byMaterials;
    for (const SourceTool* tool : group.tools) {
        const std::vector<std::string> names = MaterialNames(*tool);
        std::vector<std::string> sorted = names;
        std::sort(sorted.begin(), sorted.end());
        const std::string diameter = ToolFileNumber(tool->diameter);
        std::vector<size_t>& candidates = byMaterials[std::move(sorted)];
        Family* family = nullptr;
        for (size_t c = candidates.size() > kTriedFamilies ? candidates.size() - kTriedFamilies : 0;
             c < candidates.size() && !family; ++c)
            if (Fits(families[candidates[c]], *tool, names, diameter))
                family = &families[candidates[c]];
        if (!family) {
            candidates.push_back(families.size());
            family = &families.emplace_back();
            family->flutes = tool->flutes;
            family->materials = names;
            for (size_t m = 0; m < names.size(); ++m)
                family->columns.emplace(names[m], m);
            for (const SourcePreset& p : tool->presets)
                family->speeds.push_back(p.vc);
        }
        family->diameters.insert(diameter);
        family->members.emplace_back(tool, names);
    }
    return families;
}

// The cut types of a file's presets that give a stepover and a stepdown, into its draft,
// and the name each pick's cut went under.
void AddCutTypes(PlannedFile& file, ToolFileDraft& draft) {
    std::vector<PresetCut> cuts;
    std::vector<PlannedFile::Pick*> cutPicks;
    cuts.reserve(file.picks.size());
    cutPicks.reserve(file.picks.size());
    // A size's picks come together: its text is written once for them.
    const SourceTool* sized = nullptr;
    std::string sizeText;
    for (PlannedFile::Pick& pick : file.picks) {
        const SourcePreset& preset = *pick.preset;
        if (preset.stepover <= 0 || preset.stepdown <= 0) continue;
        if (pick.tool != sized) {
            sized = pick.tool;
            sizeText = DiameterText(pick.diameter, pick.tool->inch);
        }
        cuts.push_back({preset.name.empty() ? pick.material : preset.name, pick.material,
                        pick.diameter, sizeText, preset.stepover, preset.stepdown});
        cutPicks.push_back(&pick);
    }
    draft.cutTypes = PlanCutTypes(cuts);
    for (size_t i = 0; i < cuts.size(); ++i)
        cutPicks[i]->cutType = cuts[i].name;
}

// The file of a family, named `name`: where it comes from, its materials, and a size per
// member with the presets' feeds, written with the digits that give back the source's
// numbers where it can, and the picks to check before writing.
PlannedFile DraftFile(const Family& family, const SourceTool& first, std::string name) {
    PlannedFile file;
    ToolFileDraft draft;
    draft.name = std::move(name);
    draft.teeth = family.flutes;
    std::set<std::string> sources;
    for (const auto& [tool, names] : family.members)
        sources.insert(tool->file);
    draft.comments.push_back("Imported by feedwright-import from " +
                             Join({sources.begin(), sources.end()}, ", "));
    if (!first.type.empty()) draft.comments.push_back("type: " + first.type);
    if (!first.toolMaterial.empty())
        draft.comments.push_back("tool material: " + first.toolMaterial);
    for (size_t m = 0; m < family.materials.size(); ++m)
        draft.materials.push_back(
            {family.materials[m], family.speeds[m], static_cast<int>(m + 1), {}});
    // One size: each material's cutting speed is that of one preset, written with the
    // digits that give back the source's spindle speed.
    std::vector<bool> exactSpeed(family.materials.size(), false);
    if (family.members.size() == 1) {
        const auto& [tool, names] = family.members.front();
        for (size_t p = 0; p < tool->presets.size(); ++p)
            if (tool->presets[p].fromSpeeds) {
                const size_t m = family.columns.at(names[p]);
                exactSpeed[m] =
                    ExactSpeed(draft.materials[m], *tool, tool->presets[p], family.flutes);
            }
    }
    // The sizes in ascending order, as the size list shows them: 1/32", 1/16", 1/8", 1/4".
    auto members = family.members;
    std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) {
        return a.first->diameter < b.first->diameter;
    });
    // The cutting speeds as the window reads them back.
    std::vector<long double> speeds;
    for (const ToolFileDraft::Material& m : draft.materials)
        speeds.push_back(m.vcText.empty() ? ReadBack(ToolFileNumber(m.vc)) : m.vc);
    for (const auto& [tool, names] : members) {
        const long double d = ReadBack(ToolFileNumber(tool->diameter));
        ToolFileDraft::Size size{
            tool->diameter, std::vector<long double>(family.materials.size()), {}};
        size.comments.push_back(
            (tool->where.empty() ? "line " + std::to_string(tool->line) : tool->where) +
            (tool->number ? ", T" + std::to_string(tool->number) : "") + ": " + tool->description);
        if (tool->inch) size.comments.push_back("size " + InchSize(tool->diameter));
        if (!tool->kept.empty()) size.comments.push_back("kept: " + tool->kept);
        size.feedTexts.resize(family.materials.size());
        for (size_t p = 0; p < tool->presets.size(); ++p) {
            const SourcePreset& preset = tool->presets[p];
            const size_t m = family.columns.at(names[p]);
            size.feeds[m] = preset.fz;
            const bool exactVf =
                preset.fromSpeeds && ExactFeed(d, speeds[m], size, m, preset, family.flutes);
            if (!preset.kept.empty()) size.comments.push_back(names[p] + ": " + preset.kept);
            file.picks.push_back({tool, &preset, names[p], tool->diameter,
                                  exactSpeed[m] && preset.fromSpeeds, exactVf});
        }
        draft.sizes.push_back(std::move(size));
        file.tools.push_back(tool);
    }
    AddCutTypes(file, draft);
    file.text = FormatToolFile(draft);
    // The text is the file; of the draft only what the listing and the check name is kept,
    // so that a plan of thousands of files takes little more than their text.
    file.name = std::move(draft.name);
    file.materials = draft.materials.size();
    return file;
}

// Tool names and file names, unique in any letter case, among the files planned and
// against the folder's files (see PlanToolFiles).
class Names {
  public:
    explicit Names(const std::vector<PresentTool>& present) {
        for (const PresentTool& p : present)
            presentNames_.emplace(NameKey(p.toolName), FoldedCase(p.fileName));
        fileNames_.Take(std::string(machine_file::kFileName));
    }

    // `name`, or where it is taken, the name with what tells the tool apart: the T
    // number of a file of one tool where the name does not begin with it already ("...
    // 4 mm T13"), else the first free number ("...
    // 4 mm (2)"), counted on from the last one given for the name, so that thousands of
    // tools of one name stay linear.
    std::string ToolName(const std::string& name, const Family& family, bool numbered) {
        if (Take(name)) return name;
        if (!numbered && family.members.size() == 1 && family.members.front().first->number > 0) {
            const std::string numbered =
                FitWithSuffix(name, " T" + std::to_string(family.members.front().first->number));
            if (Take(numbered)) return numbered;
        }
        int& n = next_[NameKey(name)];
        n = std::max(n, 2);
        for (;; ++n)
            if (const std::string counted = FitWithSuffix(name, " (" + std::to_string(n) + ")");
                Take(counted))
                return counted;
    }

    // The file for tool `name`: its safe name, with a number where two names make one.
    std::string FileName(const std::string& name) {
        const std::string fileName = SafeFileName(name);
        if (fileNames_.Take(fileName)) return fileName;
        const std::string stem = fileName.substr(0, fileName.size() - 4);
        // The number within the limit: the stem gives way to it.
        return fileNames_.Number(stem, [&](int n) {
            const std::string number = "-" + std::to_string(n);
            return stem.substr(0, kMaxFileStem - number.size()) + number + ".ini";
        });
    }

  private:
    // A name is free when no file planned has it and no file in the folder but the one
    // it would be written to.
    bool Take(const std::string& name) {
        const std::string file = FoldedCase(SafeFileName(name));
        const auto [from, to] = presentNames_.equal_range(NameKey(name));
        for (auto it = from; it != to; ++it)
            if (it->second != file) return false;
        return toolNames_.Take(name);
    }

    UniqueNames toolNames_;                     // as the tool list shows them
    UniqueNames fileNames_;                     // never the machine file's
    std::unordered_map<std::string, int> next_; // by folded name: the next number to try
    std::unordered_multimap<std::string, std::string> presentNames_; // folded name -> its file
};

} // namespace

std::vector<PlannedFile> PlanToolFiles(const std::vector<SourceTool>& tools,
                                       std::vector<Finding>& findings,
                                       const std::vector<PresentTool>& present,
                                       const DraftCheck& check) {
    std::vector<PlannedFile> files;
    Names names(present);
    const NumberCounts numberCounts = CountNumbers(tools);
    // Names are given in order, each unique against those before it; the files are
    // drafted on workers, a few ahead of the one taken.
    const unsigned workers = WorkerThreads();
    OrderedWork<PlannedFile> drafts(workers, 2 * workers + 2);
    const auto take = [&] { files.push_back(drafts.Next()); };
    for (Group& group : GroupByProductLine(tools)) {
        auto families = std::make_shared<const std::vector<Family>>(FormFamilies(group));
        const SourceTool& first = *group.tools.front();
        const std::string base = BaseName(group);
        if (families->size() > 1)
            findings.push_back({first.file, first.line, Severity::Note,
                                "\"" + base + "\" is split into " +
                                    std::to_string(families->size()) +
                                    " tool files: its tools use different cutting speeds for the "
                                    "same material, other materials, or one diameter twice"});
        for (const Family& family : *families) {
            const std::string numbers = NumbersPrefix(family, numberCounts);
            std::string name = names.ToolName(FamilyName(base, family, first.inch, numbers), family,
                                              !numbers.empty());
            std::string fileName = names.FileName(name);
            if (drafts.Full()) take();
            drafts.Add([families, &family, &first, &check, name = std::move(name),
                        fileName = std::move(fileName)]() mutable {
                PlannedFile file = DraftFile(family, first, std::move(name));
                file.fileName = std::move(fileName);
                if (check) file.checked = check(file);
                return file;
            });
        }
    }
    while (!drafts.Empty())
        take();
    return files;
}
