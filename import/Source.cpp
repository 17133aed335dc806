#include "import/Source.h"

#include "import/UnicodeText.h"

#include "calc/CutFormulas.h"
#include "calc/CuttingFormulas.h"
#include "errors/Exceptions.h"
#include "files/AsciiCase.h"
#include "files/TIniFile.h"
#include "files/TextEncoding.h"
#include "numeric/NumberText.h"
#include "tools/ToolFile.h"
#include "tools/ToolPick.h"

#include <algorithm>
#include <cmath>

namespace {

// What may stand before a JSON library's first bracket: spaces and a byte-order mark.
constexpr const char* kSpaceBeforeJson = " \t\r\n\xEF\xBB\xBF";

bool IsJson(const std::string& bytes) {
    const size_t first = bytes.find_first_not_of(kSpaceBeforeJson);
    return first != std::string::npos && (bytes[first] == '{' || bytes[first] == '[');
}

// A source read: a format that names no machines says so when one was asked for; the
// kinds of findings that repeat are closed.
SourceLibrary Finished(SourceLibrary library, const std::string& path, const std::string& machine,
                       bool namesMachines) {
    if (!namesMachines && !machine.empty() && !library.unreadable)
        library.findings.push_back(
            {path, 0, Severity::Note, "names no machines: --machine is not used for it"});
    library.CloseKinds();
    return library;
}

bool EndsWith(const std::string& path, std::string_view extension) {
    return path.size() >= extension.size() &&
           EqualIgnoringCase(std::string_view(path).substr(path.size() - extension.size()),
                             extension);
}

// Whether `bytes` begin as a LinuxCNC tool table does: "T1 P1 D6.0 ;comment".
bool LooksLikeToolTable(std::string_view bytes) {
    const size_t first = bytes.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos || (bytes[first] != 'T' && bytes[first] != 't'))
        return false;
    const std::string_view line = bytes.substr(first, bytes.find_first_of("\r\n", first) - first);
    return line.size() > 1 && line[1] >= '0' && line[1] <= '9' &&
           (line.find(" P") != std::string_view::npos || line.find(" p") != std::string_view::npos);
}

// What a file that is none of the formats read is, told by its name and first bytes:
// "a LinuxCNC tool table (.tbl)"; "" for a file that may be a CSV table.
std::string OtherFormat(const std::string& path, std::string_view bytes) {
    const std::string_view head = bytes.substr(0, 4096);
    const size_t first = head.find_first_not_of(kSpaceBeforeJson);
    const bool xml = first != std::string_view::npos && head[first] == '<';
    const bool zip = bytes.rfind("PK\x03\x04", 0) == 0;
    if (EndsWith(path, ".hsmlib")) return "an HSM tool library (.hsmlib)";
    if (EndsWith(path, ".tbl") || LooksLikeToolTable(head)) return "a LinuxCNC tool table (.tbl)";
    if (EndsWith(path, ".tool")) return "a Vectric tool database of the old kind (.tool)";
    if (zip && (EndsWith(path, ".xlsx") || EndsWith(path, ".ods")))
        return "a spreadsheet: saved as CSV, its table can be read";
    if (bytes.rfind("%PDF", 0) == 0) return "a PDF document";
    if (xml) return "an XML file";
    const TextEncoding encoding = DetectEncoding(head);
    const bool utf16 = encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
    if (!zip && !utf16 && head.find('\0') != std::string_view::npos) return "a binary file";
    return "";
}

// A source that is no JSON library (ReadSource reads those as they come).
SourceLibrary ReadByContent(const std::string& path, const std::string& bytes,
                            const std::string& machine) {
    if (bytes.rfind(std::string("SQLite format 3\0", 16), 0) == 0)
        return Finished(ReadVectricDatabase(path, path, machine), path, machine, true);
    if (const std::string other = OtherFormat(path, bytes); !other.empty()) {
        SourceLibrary unread;
        return unread.Unreadable(path, "is " + other +
                                           ", which is not read: tool libraries are "
                                           "read from Fusion 360 and HSM .json and .tools, Vectric "
                                           ".vtdb and CSV tables");
    }
    if (bytes.rfind("PK\x03\x04", 0) == 0)
        return Finished(ReadFusionZip(path, bytes), path, machine, false);
    return Finished(ReadCsvTable(path, bytes), path, machine, false);
}

} // namespace

std::string FileReadProblem(FileRead read) {
    switch (read) {
    case FileRead::Read:
        return "";
    case FileRead::Missing:
        return "cannot be read: there is no such file";
    case FileRead::NotRegular:
        return "is not a regular file";
    case FileRead::TooLarge:
        return "is larger than " + std::to_string(kMaxSourceBytes >> 20) + " MiB";
    case FileRead::Unreadable:
        break;
    }
    return "cannot be read";
}

SourceLibrary ReadSource(const std::string& path, const std::string& machine) {
    FileBlocks file;
    FileRead read = file.Open(path, static_cast<int64_t>(kMaxSourceBytes));
    // A JSON library is read as it comes; the other formats whole. The format is told
    // by the first character that is no space.
    std::string bytes;
    constexpr size_t kBlock = size_t{1} << 20;
    while (read == FileRead::Read &&
           bytes.find_first_not_of(kSpaceBeforeJson) == std::string::npos) {
        const std::string_view block = file.NextBlock(kBlock);
        if (block.empty()) break;
        bytes.append(block);
    }
    if (read == FileRead::Read && IsJson(bytes))
        return Finished(ReadFusionJson(path, std::move(bytes), file), path, machine, false);
    const size_t size = static_cast<size_t>(file.Size());
    if (read == FileRead::Read) bytes.reserve(size);
    while (read == FileRead::Read &&
           file.Next(bytes, std::max(kBlock, size > bytes.size() ? size - bytes.size() : 0))) {
    }
    if (read == FileRead::Read) read = file.Status();
    if (read != FileRead::Read) {
        SourceLibrary unread;
        return unread.Unreadable(path, FileReadProblem(read));
    }
    return ReadByContent(path, bytes, machine);
}

namespace {

// The first `bytes` of `text` or fewer, never ending inside a character.
std::string_view Head(std::string_view text, size_t bytes) {
    if (text.size() <= bytes) return text;
    while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80)
        --bytes;
    return text.substr(0, bytes);
}

} // namespace

std::string BoundedText(std::string_view text) {
    // Composed from a head a few times the bound, so a megabyte costs no more than that.
    std::string composed = Composed(Head(text, 4 * kMaxSourceText));
    if (composed.size() <= kMaxSourceText) return composed;
    const std::string_view mark = "\u2026";
    return std::string(Head(composed, kMaxSourceText - mark.size())).append(mark);
}

bool IsFluteCount(long double flutes) {
    return flutes >= 1 && flutes <= kMaxFlutes && flutes == std::floor(flutes);
}

bool IsDiameter(long double millimetres) {
    return millimetres >= kMinDiameter && millimetres <= kMaxDiameter;
}

namespace {

// Whether a source's cutting speed and feed per tooth give, in the window, the spindle
// speed and table feed it gives beside them, to their two decimals (a half rounded either
// way: the source may have rounded a product the window computes a hair below it).
bool GivesItsOwnSpeeds(long double n, long double vf, long double vc, long double fz,
                       const SourceTool& tool) {
    if (!(n > 0 && vf > 0 && vc > 0 && fz > 0)) return false;
    const Speeds window =
        ComputeSpeeds(vc, tool.diameter, static_cast<long double>(tool.flutes), fz);
    constexpr long double kRounding = 0.00501L;
    return std::fabs(window.n - n) <= kRounding && std::fabs(window.vf - vf) <= kRounding;
}

} // namespace

std::string SetPreset(SourcePreset& preset, const SourceTool& tool, long double n, long double vf,
                      long double vc, long double fz) {
    try {
        if (GivesItsOwnSpeeds(n, vf, vc, fz, tool)) {
            // What the machine runs, from the source's own cutting speed and feed per
            // tooth: the sizes of a line then share a material's cutting speed to the last
            // digit, where one derived from each size's rounded spindle speed differs.
            SetFromSpeeds(preset, n, vf, tool.diameter, tool.flutes);
            preset.vc = vc;
            preset.fz = fz;
            preset.ownCuttingData = true;
        } else if (n > 0 && vf > 0)
            SetFromSpeeds(preset, n, vf, tool.diameter, tool.flutes);
        else if (vc > 0 && fz > 0)
            SetFromCuttingData(preset, vc, fz, tool.diameter, tool.flutes);
        else
            return "has neither spindle speed and feed nor cutting speed and feed per tooth";
    } catch (const Exception&) {
        return "has numbers out of range";
    }
    for (const long double v : {preset.vc, preset.fz, preset.n, preset.vf})
        if (!std::isfinite(static_cast<double>(v))) return "has numbers out of range";
    return "";
}

std::string SourceResultText(long double value) {
    // The 15 digits move a value by at most 5 in its 16th digit: below 100,000 and clear
    // of a half of the second decimal by more than that, the value's own two decimals are
    // those of its 15 digits.
    if (long double hundredths; NearestHundredths(value, hundredths)) return ResultText(value);
    return ResultText(StrToFloat(FloatToStr(value, '.'), '.'));
}

void SetFromSpeeds(SourcePreset& preset, long double n, long double vf, long double diameter,
                   int flutes) {
    preset.fromSpeeds = true;
    preset.n = n;
    preset.vf = vf;
    preset.vc = CuttingSpeed(diameter, n);
    preset.fz = FeedPerTooth(vf, n, flutes);
}

void SetFromCuttingData(SourcePreset& preset, long double vc, long double fz, long double diameter,
                        int flutes) {
    preset.vc = vc;
    preset.fz = fz;
    preset.n = SpindleSpeed(vc, diameter);
    preset.vf = TableFeed(fz, flutes, preset.n);
}

namespace {

// `name` without the material and a dash in front: "Aluminium 6082 – Slot" -> "Slot".
std::string CutName(const std::string& name, const std::string& material) {
    for (const std::string_view dash : {" \u2013 ", " - "}) {
        const std::string prefix = material + std::string(dash);
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0)
            return name.substr(prefix.size());
    }
    return name;
}

// Whether `cut` gives `plain`'s cutting data at its engagement on a cutter of `diameter`.
bool RepeatsAtEngagement(const SourcePreset& cut, const SourcePreset& plain, long double diameter) {
    if (plain.stepover > 0 || cut.stepover <= 0 || cut.stepdown <= 0 ||
        cut.material != plain.material || cut.n != plain.n || cut.vc != plain.vc)
        return false;
    const long double thinned = plain.fz * ChipThinningFactor(cut.stepover, diameter);
    return std::isfinite(static_cast<double>(thinned)) &&
           std::fabs(cut.fz - thinned) <= 1e-9L * thinned;
}

} // namespace

void FoldCutPresets(SourceTool& tool) {
    std::vector<SourcePreset>& presets = tool.presets;
    std::vector<bool> folded(presets.size(), false);
    for (size_t i = 0; i < presets.size(); ++i) {
        for (size_t j = 0; j < presets.size() && !folded[i]; ++j) {
            if (j == i || folded[j] || !RepeatsAtEngagement(presets[i], presets[j], tool.diameter))
                continue;
            presets[j].cuts.push_back({CutName(presets[i].name, presets[i].material),
                                       presets[i].stepover, presets[i].stepdown});
            folded[i] = true;
        }
    }
    size_t kept = 0;
    for (size_t i = 0; i < presets.size(); ++i) {
        if (folded[i]) continue;
        if (kept != i) presets[kept] = std::move(presets[i]);
        ++kept;
    }
    presets.resize(kept);
}

namespace {

// What is wrong with a tool's numbers: what cannot be right (it is left out unasked), and
// what is only doubtful (it is warned of).
struct Wrong {
    std::vector<std::string> impossible, doubtful;
    std::string cause; // the likely cause, "" where none is seen
};

Wrong WhatIsWrong(const SourceTool& tool) {
    Wrong wrong;
    const long double d = tool.diameter;
    long double vc = 0, n = 0, deepest = 0;
    bool fzLarge = false;
    for (const SourcePreset& p : tool.presets) {
        vc = std::max(vc, p.vc);
        n = std::max(n, p.n);
        deepest = std::max(deepest, p.stepdown);
        fzLarge = fzLarge || p.fz > d / 5;
        for (const SourcePreset::Cut& cut : p.cuts)
            deepest = std::max(deepest, cut.stepdown);
        // A rounding of the inch conversion is no cut wider than the cutter.
        if (p.stepover > d * (1 + 1e-9L) && wrong.impossible.empty())
            wrong.impossible.push_back("a cut wider than the cutter (stepover " +
                                       ToolFileNumber(p.stepover) + " mm on a " +
                                       ToolFileNumber(d) + " mm cutter)");
    }
    if (deepest > kMaxDepthInDiameters * d)
        wrong.impossible.push_back("a cut deeper than " + ToolFileNumber(kMaxDepthInDiameters) +
                                   " diameters (stepdown " + ToolFileNumber(deepest) + " mm)");
    else if (deepest > kDeepInDiameters * d)
        wrong.doubtful.push_back("a stepdown of " + ToolFileNumber(deepest) + " mm, more than " +
                                 ToolFileNumber(kDeepInDiameters) + " diameters");
    // Millimetres marked inch: wrong as inches, right as millimetres.
    const long double inch = 25.4L;
    const bool wrongAsGiven = d > 200 || vc > 2000;
    const bool rightAsMillimetres = d / inch <= 200 && vc / inch <= 2000 && !fzLarge && n <= 200000;
    if (tool.inch && wrongAsGiven && rightAsMillimetres) {
        wrong.impossible.push_back("a diameter of " + ToolFileNumber(d) + " mm" +
                                   (vc > 2000
                                        ? " and a cutting speed of " + ToolFileNumber(vc) + " m/min"
                                        : std::string()));
        wrong.cause = "it is marked inch, but its numbers are millimetres (" +
                      ToolFileNumber(d / inch) + " mm read as inches)";
        return wrong;
    }
    if (d > 200) wrong.doubtful.push_back("a diameter of " + ToolFileNumber(d) + " mm");
    if (vc > 2000) wrong.doubtful.push_back("a cutting speed of " + ToolFileNumber(vc) + " m/min");
    if (fzLarge) wrong.doubtful.push_back("a feed per tooth above a fifth of the diameter");
    if (n > 200000) wrong.doubtful.push_back("a spindle speed of " + ToolFileNumber(n) + " 1/min");
    if (tool.inch && d > 200)
        wrong.cause = "it is marked inch, but its numbers look like millimetres";
    return wrong;
}

std::string Listed(const std::vector<std::string>& items) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i)
        text += (i ? i + 1 == items.size() ? " and " : ", " : "") + items[i];
    return text;
}

} // namespace

size_t SortOutImplausible(std::vector<SourceTool>& tools, bool keep,
                          std::vector<Finding>& findings) {
    FindingFolds folds(SourceLibrary::kShownPerKind);
    size_t leftOut = 0;
    const auto stays = [&](const SourceTool& tool) {
        const Wrong wrong = WhatIsWrong(tool);
        if (wrong.impossible.empty() && wrong.doubtful.empty()) return true;
        const std::string named = (tool.where.empty() ? std::string() : tool.where + " ") + "\"" +
                                  tool.description + "\" has ";
        const std::string cause = wrong.cause.empty() ? "" : "; " + wrong.cause;
        if (wrong.impossible.empty()) {
            folds.Add("tools whose numbers look wrong",
                      {tool.file, tool.line, Severity::Warning,
                       named + Listed(wrong.doubtful) + ": check it" + cause},
                      findings);
            return true;
        }
        folds.Add(keep ? "tools kept though their numbers cannot be right"
                       : "tools left out: their numbers cannot be right",
                  {tool.file, tool.line, Severity::Warning,
                   named + Listed(wrong.impossible) + ": no cutter runs so" + cause +
                       (keep ? "; kept, as --keep-implausible asks"
                             : "; left out (--keep-implausible takes it)")},
                  findings);
        leftOut += keep ? 0 : 1;
        return keep;
    };
    tools.erase(std::remove_if(tools.begin(), tools.end(),
                               [&](const SourceTool& tool) { return !stays(tool); }),
                tools.end());
    folds.Close(findings);
    return leftOut;
}

bool SetEngagement(SourcePreset& preset, long double stepover, long double stepdown) {
    const auto usable = [](long double v) { return v >= kMinEngagement && v <= kMaxEngagement; };
    if (!usable(stepover) || !usable(stepdown)) return false;
    preset.stepover = stepover;
    preset.stepdown = stepdown;
    return true;
}
