#include "import/ToolNaming.h"

#include "calc/Units.h"
#include "files/AsciiCase.h"
#include "files/TextEncoding.h"
#include "import/UnicodeText.h"
#include "numeric/FigureText.h"
#include "numeric/NumberText.h"
#include "tools/ToolFile.h"

#include <algorithm>
#include <cmath>

namespace {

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

// `base` with `suffix`, cut so that the suffix survives FitName's limit: "M…M" + " 2"
// never fits back to "M…M".
std::string FitWithSuffix(const std::string& base, const std::string& suffix) {
    const std::string fitted = FitName(base, "Default");
    return FitName(std::string(Utf8Prefix(fitted, kMaxNameCharacters - suffix.size())) + suffix,
                   "Default");
}

} // namespace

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

std::string SafeFileName(const std::string& name) {
    // Spelt as a reader would without accents ("Fräser" fraeser), a decimal comma as the
    // point a file name keeps ("3,5mm" 3.5mm).
    const std::string spelt = AsciiSpelling(name);
    const auto digit = [&](size_t at) {
        return at < spelt.size() && spelt[at] >= '0' && spelt[at] <= '9';
    };
    std::string safe;
    for (size_t at = 0; at < spelt.size(); ++at) {
        char c = spelt[at];
        if (c == ',' && at > 0 && digit(at - 1) && digit(at + 1)) c = '.';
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

bool UniqueNames::Take(const std::string& name) {
    return taken_.insert(NameKey(name)).second;
}

std::string UniqueNames::Number(const std::string& base,
                                const std::function<std::string(int)>& numbered) {
    int& next = next_[NameKey(base)];
    next = std::max(next, 2);
    std::string name;
    do
        name = numbered(next++);
    while (!Take(name));
    return name;
}

Names::Names(const std::vector<PresentTool>& present) {
    for (const PresentTool& p : present)
        presentNames_.emplace(NameKey(p.toolName), FoldedCase(p.fileName));
    fileNames_.Take(std::string(machine_file::kFileName));
}

std::string Names::ToolName(const std::string& name, const Family& family, bool numbered) {
    if (Take(name)) return name;
    if (!numbered && family.members.size() == 1 && family.members.front().first->number > 0) {
        const std::string withNumber =
            FitWithSuffix(name, " T" + std::to_string(family.members.front().first->number));
        if (Take(withNumber)) return withNumber;
    }
    int& n = next_[NameKey(name)];
    n = std::max(n, 2);
    for (;; ++n)
        if (const std::string counted = FitWithSuffix(name, " (" + std::to_string(n) + ")");
            Take(counted))
            return counted;
}

std::string Names::FileName(const std::string& name) {
    const std::string fileName = SafeFileName(name);
    if (fileNames_.Take(fileName)) return fileName;
    const std::string stem = fileName.substr(0, fileName.size() - 4);
    // The number within the limit: the stem gives way to it.
    return fileNames_.Number(stem, [&](int n) {
        const std::string number = "-" + std::to_string(n);
        return stem.substr(0, kMaxFileStem - number.size()) + number + ".ini";
    });
}

bool Names::Take(const std::string& name) {
    const std::string file = FoldedCase(SafeFileName(name));
    const auto [from, to] = presentNames_.equal_range(NameKey(name));
    for (auto it = from; it != to; ++it)
        if (it->second != file) return false;
    return toolNames_.Take(name);
}
