#include "check/FileCheck.h"

#include "files/AsciiCase.h"
#include "files/TextEncoding.h"
#include "findings/Wording.h"
#include "numeric/FigureText.h"
#include "numeric/NumberText.h"

#include <algorithm>
#include <iterator>
#include <tuple>

using namespace tool_file;

namespace {

// The range is given as two pointers so that the constant arrays of names can be passed directly.
// Case does not count: [materials] is the same section as [Materials].
bool IsSectionOf(std::string_view name, const std::string_view* begin,
                 const std::string_view* end) {
    return std::any_of(begin, end, [&](std::string_view n) { return EqualIgnoringCase(name, n); });
}

// Bytes that no text holds: control characters other than tab and line ends, and the
// five bytes Windows-1252 leaves unassigned.
bool HoldsNonTextBytes(std::string_view bytes) {
    for (char ch : bytes) {
        // Plain char may be signed. Without the cast a letter such as 0xE4 would be -28, fall
        // below 0x20 and be taken for a control character.
        const auto c = static_cast<unsigned char>(ch);
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F || c == 0x81 ||
            c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D)
            return true;
    }
    return false;
}

// UTF-16 saved without a byte-order mark: ASCII text with a NUL after (little-endian)
// or before (big-endian) nearly every character.
bool LooksLikeUtf16WithoutMark(std::string_view bytes) {
    // Under 8 bytes there are too few pairs to judge by. Text already detected as UTF-16 is
    // decoded properly, and its NULs are no sign of trouble.
    if (bytes.size() < 8 || DetectEncoding(bytes) == TextEncoding::Utf16LE ||
        DetectEncoding(bytes) == TextEncoding::Utf16BE)
        return false;
    size_t evenNul = 0, oddNul = 0;
    const size_t pairs = bytes.size() / 2;
    // Steps by whole pairs, so an odd last byte is left out. In little-endian ASCII the NUL is the
    // second byte of a pair, in big-endian the first.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        evenNul += bytes[i] == '\0';
        oddNul += bytes[i + 1] == '\0';
    }
    // At least nine pairs in ten must have the NUL on one side and fewer than one in ten on the
    // other. With 10 pairs that means 9 or 10 NULs on one side and none on the other. Binary data
    // full of zeros has them on both sides and fails the second half of the test.
    return (oddNul * 10 >= pairs * 9 && evenNul * 10 < pairs) ||
           (evenNul * 10 >= pairs * 9 && oddNul * 10 < pairs);
}

// "0", "025": what a decimal comma leaves behind inside a list of decimals.
bool LooksLikeDecimalCommaPart(const std::vector<std::string>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string& item = items[i];
        // A decimal comma splits 0,025 into "0" and "025". The second part shows itself by a digit
        // straight after its leading zero, while a proper 0.025 has a point there.
        if (item.size() >= 2 && item[0] == '0' && item[1] >= '0' && item[1] <= '9') return true;
        // A bare "0" counts when another item follows, as in 0,5 split into "0" and "5". As the
        // last item it has no decimals after it that a comma could have cut off.
        if (item == "0" && i + 1 < items.size()) return true;
    }
    return false;
}

std::string JoinItems(const std::vector<std::string>& items) {
    std::string joined;
    // Eight items at most are quoted, so that a long list of feeds does not swell the message; the
    // dots below stand for the rest.
    for (size_t i = 0; i < items.size() && i < 8; ++i)
        joined += (i ? ", " : "") + Shown(items[i]);
    if (items.size() > 8) joined += ", ...";
    return joined;
}

// What the window does with a line of a section that holds no "=".
std::string WhatIgnoringDoes(std::string_view section) {
    if (EqualIgnoringCase(section, kMaterialsSection))
        return "the window does not list this material";
    if (EqualIgnoringCase(section, kFeedTableSection)) return "the window does not list this size";
    if (EqualIgnoringCase(section, kCutTypeSection))
        return "the window does not list this cut type";
    return "the line is ignored";
}

void CheckEncoding(const std::string& bytes, FileFindings& out) {
    // The byte test fits 8-bit text alone. In UTF-8 the same values are ordinary continuation
    // bytes (Á is C3 81), and UTF-16 is full of NULs, so testing those encodings would warn about
    // good files.
    if (DetectEncoding(bytes) == TextEncoding::Windows1252 && HoldsNonTextBytes(bytes))
        out.Add(0, Severity::Warning,
                "is neither UTF-8 nor plain 8-bit text: it holds control characters or bytes "
                "that Windows-1252 leaves unassigned");
}

// Sections never read, sections and keys given twice, lines without "=".
void CheckStructure(const IniDocument& doc, bool machineFile, FileFindings& out) {
    // A misspelling of a missing list is reported with what its absence breaks.
    const IniDocument::Section* reportedWithList[] = {MisspeltSection(doc, kMaterialsSection),
                                                      MisspeltSection(doc, kFeedTableSection)};
    // The tests run from the outside in: is the section read, is it the first of its name, and
    // then what do its entries hold. A section that fails one of them is left at that point, as
    // nothing in it takes effect.
    for (const IniDocument::Section& s : doc.Sections()) {
        // In the machine file this section is read for the limits, and CheckMachineFile reports
        // its repeated sections and keys.
        if (machineFile && EqualIgnoringCase(s.name, machine_file::kParametersSection)) continue;
        if (!IsSectionOf(s.name, std::begin(kSections), std::end(kSections))) {
            // Compares addresses, not names, so the loop variable must stay a reference into the
            // document. If two sections are misspellings of the same missing list, the list check
            // names the first and the second is still reported here. A null in the array matches
            // nothing.
            if (std::find(std::begin(reportedWithList), std::end(reportedWithList), &s) !=
                std::end(reportedWithList))
                continue;
            const std::optional<std::string> meant = LikelyMeant(s.name, kSections);
            std::string message = "section " + Bracketed(s.name) + " is never read";
            if (meant) message += "; did you mean " + Bracketed(*meant) + "?";
            out.AddOfKind("sections never read", doc.LineOf(s.name), Severity::Warning, message);
            continue;
        }
        const IniDocument::Section* first = doc.FindSection(s.name);
        // The lookup gives the first section of a name, so a section that is not its own lookup
        // result is a repeat. The same test on entries below finds repeated keys: a key given
        // three times makes two findings, both pointing at the first.
        if (first != &s) {
            out.AddOfKind("sections given again", doc.LineOf(s.name), Severity::Warning,
                          "section " + Bracketed(s.name) + " is given again (first at line " +
                              std::to_string(doc.LineOf(first->name)) + "); only the first counts");
            continue;
        }
        for (const IniDocument::Entry& e : s.entries) {
            const IniDocument::Entry* firstKey = doc.FindEntry(s, e.key);
            if (firstKey && firstKey != &e)
                out.AddOfKind(
                    "keys given again", doc.LineOf(e.key), Severity::Warning,
                    Bracketed(s.name) + " " + Shown(e.key) + " is given again (first at line " +
                        std::to_string(doc.LineOf(firstKey->key)) + "); only the first counts");
        }
        for (const std::string_view line : s.linesWithoutValue)
            out.AddOfKind("lines without \"=\"", doc.LineOf(line), Severity::Warning,
                          Bracketed(s.name) + " line " + Quoted(line) +
                              " has no \"=\": " + WhatIgnoringDoes(s.name));
    }
}

void CheckTeeth(const IniDocument& doc, const ToolFileModel& tool, FileFindings& out) {
    if (!tool.teeth.line) {
        std::string message = "[DATA] has no cutting_edges: the teeth label shows \"" +
                              std::string(kDefaultTeethCaption) + "\" and the teeth field " +
                              std::string(kDefaultTeeth);
        if (const IniDocument::Section* data = doc.FindSection(kDataSection))
            for (const IniDocument::Entry& e : data->entries)
                if (!EqualIgnoringCase(e.key, kNameKey) && EditDistance(e.key, kTeethKey) <= 3)
                    message += " (is " + Shown(e.key) + " a typo?)";
        out.Add(tool.dataLine, Severity::Warning, message);
        return;
    }
    const std::string& teeth = tool.teeth.text;
    int32_t whole = 0;
    long double unused;
    // Two grades of the same mistake. "four" is no number at all, which makes picks fail, so it is
    // an error. "3.5" passes this test but is not whole, and "0" is whole but not above 0; both
    // are warnings. The parsed value itself is not needed.
    if (!TryStrToFloat(FixDecimalSeparator(teeth, '.'), '.', unused))
        out.Add(tool.teeth.line, Severity::Error,
                "[DATA] cutting_edges " + Quoted(teeth) +
                    " cannot be read as the number of teeth: every pick of this tool beeps");
    else if (!TryStrToInt(teeth, whole) || whole <= 0)
        out.Add(tool.teeth.line, Severity::Warning,
                "[DATA] cutting_edges " + Quoted(teeth) + " is not a whole number above 0");
}

// A list section that is missing, reported where it stands misspelt if it does:
// "no sizes in [Feed Table]: ..." or "section [Feed  Table] is never read (did you mean
// [Feed Table]?), so the tool has no sizes: ...".
void ReportMissingList(const IniDocument& doc, std::string_view section, const char* what,
                       Severity severity, const std::string& consequence, FileFindings& out) {
    if (const IniDocument::Section* typo = MisspeltSection(doc, section))
        out.Add(doc.LineOf(typo->name), severity,
                "section " + Bracketed(typo->name) + " is never read (did you mean " +
                    Bracketed(section) + "?), so the tool has no " + what + ": " + consequence);
    else
        out.Add(doc.FindSection(section) ? doc.LineOf(doc.FindSection(section)->name) : 0, severity,
                "no " + std::string(what) + " in " + Bracketed(section) + ": " + consequence);
}

void CheckLists(const IniDocument& doc, const ToolFileModel& tool, FileFindings& out) {
    // The severities differ because the consequences do: without materials the window falls back
    // on values it can compute with, while without sizes there is no diameter to compute from.
    if (tool.materials.empty())
        ReportMissingList(doc, kMaterialsSection, "materials", Severity::Warning,
                          "the cutting speed becomes 1.0 m/min and the feed column 1", out);
    if (tool.sizes.empty())
        ReportMissingList(doc, kFeedTableSection, "sizes", Severity::Error,
                          "the diameter field is left empty, so no pick computes a spindle "
                          "speed (the window beeps)",
                          out);
    // A list reads at most IniDocument::kMaxListing characters of names.
    for (const auto& [section, listed, what] :
         {std::tuple{kMaterialsSection, tool.materials.size(), "materials"},
          std::tuple{kFeedTableSection, tool.sizes.size(), "sizes"}}) {
        const IniDocument::Section* s = doc.FindSection(section);
        if (!s) continue;
        // Counts the entries that have a name and compares them with what the model took in. With
        // 5 named and 3 listed, the fourth entry is the first left out. The increment stands
        // before the test of firstLeftOut so that the count still runs on to 5 for the message.
        size_t named = 0;
        const IniDocument::Entry* firstLeftOut = nullptr;
        for (const IniDocument::Entry& e : s->entries)
            if (!e.key.empty() && ++named > listed && !firstLeftOut) firstLeftOut = &e;
        if (firstLeftOut)
            out.Add(doc.LineOf(firstLeftOut->key), Severity::Warning,
                    Bracketed(section) + " names " + std::to_string(named) + " " + what +
                        ", but the list holds only the first " + std::to_string(listed) + " (" +
                        std::to_string(IniDocument::kMaxListing / 1024) +
                        " KiB of names): from here on they are not offered");
    }
    for (const ToolFileModel::Material& m : tool.materials) {
        // Past this line there are at least three items, which makes items[0] and items[1] below
        // valid. An entry 120,5,2 reads as cutting speed 120 and feed column 5, with the 2 unused.
        if (m.repeated || m.items.size() <= 2) continue;
        out.AddOfKind("materials with decimal commas", m.line, Severity::Warning,
                      "[Materials] " + Shown(m.name) + ": " + Quoted(m.entry) + " has " +
                          std::to_string(m.items.size()) +
                          " elements, but only a cutting speed and a feed column are read (a "
                          "decimal comma inside a list?); it reads as cutting speed " +
                          Shown(m.items[0]) + ", feed column " + Shown(m.items[1]));
    }
    // The first size that is no repeat is the yardstick for the later ones; they are not compared
    // with their neighbours. Feeds numbering 4, 3, 3 therefore give two findings, both naming the
    // first size. A decimal comma adds an item, so one size can be reported for the comma and for
    // the count.
    const ToolFileModel::Size* first = nullptr;
    for (const ToolFileModel::Size& s : tool.sizes) {
        if (s.repeated) continue;
        if (LooksLikeDecimalCommaPart(s.feeds))
            out.AddOfKind("sizes with decimal commas", s.line, Severity::Warning,
                          "[Feed Table] " + Shown(s.key) + ": " + Quoted(s.feedList) +
                              " has a decimal comma inside a list; it reads as " +
                              Counted(s.feeds.size(), "feed", "feeds") + " " + JoinItems(s.feeds));
        if (!first)
            first = &s;
        else if (s.feeds.size() != first->feeds.size())
            out.AddOfKind("sizes with another number of feeds", s.line, Severity::Warning,
                          "[Feed Table] " + Shown(s.key) + ": " +
                              Counted(s.feeds.size(), "feed", "feeds") + ", but size " +
                              Shown(first->key) + " (line " + std::to_string(first->line) +
                              ") has " + std::to_string(first->feeds.size()));
    }
}

// The spindle's power and efficiency, decimal numbers that the cut's power needs.
void CheckSpindle(const MachineLimits& limits, FileFindings& out) {
    using namespace machine_file;
    const MachineLimits::Decimal& power = limits.spindlePower;
    const MachineLimits::Decimal& efficiency = limits.spindleEfficiency;
    // A key that is left out stays silent, since giving the spindle's power is optional. The two
    // findings are exclusive: a value is tested against 0 only if it could be read.
    if (power.origin == MachineLimits::Origin::Unreadable)
        out.Add(power.line, Severity::Warning,
                "[PARAMETERS] " + std::string(kSpindlePowerKey) + " " + Quoted(power.text) +
                    " is not a number of kW: no cut is held against the spindle's power");
    else if (power.origin == MachineLimits::Origin::Given && power.value <= 0)
        out.Add(power.line, Severity::Warning,
                "[PARAMETERS] " + std::string(kSpindlePowerKey) + " " + Quoted(power.text) +
                    " is not above 0: no spindle runs so, and no cut is held against it");
    // The efficiency is a share, not a percentage: 0.8 and 1 pass, while 80 is refused and
    // replaced by the default. An unreadable value is no share either and gets the same message;
    // an absent one is left alone.
    const bool share = efficiency.origin == MachineLimits::Origin::Given && efficiency.value > 0 &&
                       efficiency.value <= 1;
    if (efficiency.origin != MachineLimits::Origin::Defaulted && !share)
        out.Add(efficiency.line, Severity::Warning,
                "[PARAMETERS] " + std::string(kSpindleEfficiencyKey) + " " +
                    Quoted(efficiency.text) + " is no share above 0 and at most 1: " +
                    FigureText(kDefaultSpindleEfficiency, 1) + " is used");
}

} // namespace

const IniDocument::Section* MisspeltSection(const IniDocument& doc, std::string_view section) {
    // With the right section present, a similar name beside it is just an unread section, not the
    // cause of a missing list.
    if (doc.FindSection(section)) return nullptr;
    // Returns the first unknown section whose likeliest meaning is exactly the one asked for, so
    // one misspelling is not blamed for two missing lists. No likely meaning is an empty optional,
    // which equals no name. The pointer leads into the document and is good only while that lives.
    for (const IniDocument::Section& s : doc.Sections())
        if (!IsSectionOf(s.name, std::begin(kSections), std::end(kSections)) &&
            LikelyMeant(s.name, kSections) == std::string(section))
            return &s;
    return nullptr;
}

// [Tool Numbers]: each entry a T number (and pocket) of a size [Feed Table] lists; a size
// without one where the others have theirs is said once, as a note.
void CheckToolNumbers(const IniDocument& doc, const ToolFileModel& tool, FileFindings& out) {
    using Number = ToolFileModel::ToolNumber;
    // The section is optional, and a tool without it gets no findings here. The check also
    // protects the section lookup at the end: numbers in the model come from that section, so the
    // model must have been read from this same document.
    if (tool.toolNumbers.empty()) return;
    for (const Number& n : tool.toolNumbers) {
        if (n.repeated) continue; // said as a key given again
        const std::string what = "[" + std::string(kToolNumbersSection) + "] " + Shown(n.size);
        MachineToolNumber read;
        if (!ReadToolNumber(n.entry, read))
            out.AddOfKind(
                "T numbers that are none", n.line, Severity::Warning,
                what + ": " + Quoted(n.entry) + " is no T number: a whole number from 1 to " +
                    std::to_string(kMaxToolNumber) + ", and after a comma a pocket of at least 1");
        // Independent of the test above: an entry can be both a bad T number and one for a size
        // that does not exist, and then gets both findings.
        if (std::none_of(tool.sizes.begin(), tool.sizes.end(),
                         [&](const ToolFileModel::Size& s) { return SameSizeKey(s.key, n.size); }))
            out.AddOfKind("T numbers of no size", n.line, Severity::Warning,
                          what + ": [" + std::string(kFeedTableSection) + "] has no size " +
                              Shown(n.size) + ", so the T number names no cutter");
    }
    std::vector<const ToolFileModel::Size*> without;
    for (const ToolFileModel::Size& s : tool.sizes)
        if (!s.repeated &&
            std::none_of(tool.toolNumbers.begin(), tool.toolNumbers.end(),
                         [&](const Number& n) { return SameSizeKey(s.key, n.size); }))
            without.push_back(&s);
    if (!without.empty())
        out.Add(doc.LineOf(doc.FindSection(kToolNumbersSection)->name), Severity::Note,
                "[" + std::string(kToolNumbersSection) + "] gives no T number to " +
                    SizesWords(without) + ", though it gives the other sizes theirs");
}

void CheckToolFileText(const std::string& bytes, const IniDocument& doc, const ToolFileModel& tool,
                       bool machineFile, FileFindings& out) {
    // CheckStructure and CheckLists belong together. The first keeps silent about a misspelt
    // materials or feed section on the understanding that the second reports it with its
    // consequence.
    CheckEncoding(bytes, out);
    if (machineFile)
        out.Add(0, Severity::Warning,
                "is both the machine file and a tool: the window lists it as a tool and reads "
                "its [PARAMETERS] as the machine's limits; keep tools and the machine apart");
    CheckStructure(doc, machineFile, out);
    CheckTeeth(doc, tool, out);
    CheckLists(doc, tool, out);
    CheckToolNumbers(doc, tool, out);
}

MachineLimits CheckMachineFile(const std::string& path, FileFindings& out) {
    using namespace machine_file;
    const std::string defaults = "MAX_RPM " + std::to_string(kDefaultMaxRpm) + " and MIN_RPM " +
                                 std::to_string(kDefaultMinRpm);
    std::string bytes;
    const FileRead read = ReadProfileFile(path, bytes);
    // A missing file is an ordinary state and gives a note, and the limits returned hold no pick
    // back. A file that exists but could not be read gives a warning and default limits, which
    // carry the read result so that the caller can tell the cases apart.
    if (read == FileRead::Missing) {
        out.Add(0, Severity::Note,
                "no machine file: no pick is held to a machine's limits (the window assumes " +
                    defaults +
                    "); write CNC_Para.ini with [PARAMETERS] MAX_RPM, MIN_RPM and "
                    "MAX_FEED for your machine");
        return NoMachineFile();
    }
    if (read != FileRead::Read) {
        out.Add(0, Severity::Warning,
                std::string(read == FileRead::TooLarge ? "the machine file is larger than 4 MiB"
                                                       : "the machine file cannot be read") +
                    ": the spindle-speed limits are the defaults, " + defaults);
        MachineLimits limits;
        limits.read = read;
        return limits;
    }
    const TIniFile ini = TIniFile::FromText(bytes);
    // The document, and the section and entry pointers taken from it below, belong to ini, which
    // has to outlive them.
    const IniDocument& doc = ini.Document();
    const MachineLimits limits = ReadMachineLimits(ini);
    const IniDocument::Section* parameters = doc.FindSection(kParametersSection);
    if (!parameters) {
        std::string message =
            doc.Sections().empty() && bytes.find_first_not_of(" \t\r\n") == std::string::npos
                ? "the machine file is empty"
                : "the machine file has no [PARAMETERS] section";
        int line = 0;
        for (const IniDocument::Section& s : doc.Sections())
            if (EditDistance(s.name, kParametersSection) <= 3) {
                message += " (is " + Bracketed(s.name) + " a typo?)";
                line = doc.LineOf(s.name);
                break;
            }
        out.Add(line, Severity::Warning,
                message + ": the spindle-speed limits are the defaults, " + defaults);
        return limits;
    }
    // A limit given twice: every reader takes the first, and the one written last is
    // likely the one meant.
    for (const IniDocument::Section& s : doc.Sections())
        if (EqualIgnoringCase(s.name, kParametersSection) && &s != parameters)
            out.Add(doc.LineOf(s.name), Severity::Warning,
                    "[PARAMETERS] is given again (first at line " +
                        std::to_string(doc.LineOf(parameters->name)) + "); only the first counts");
    for (const IniDocument::Entry& e : parameters->entries)
        if (const IniDocument::Entry* first = doc.FindEntry(*parameters, e.key);
            first && first != &e)
            out.Add(doc.LineOf(e.key), Severity::Warning,
                    "[PARAMETERS] " + Shown(e.key) + " is given again (first at line " +
                        std::to_string(doc.LineOf(first->key)) + "); only the first counts");
    const struct {
        std::string_view key;
        const MachineLimits::Limit& limit;
    } keys[] = {
        {kMaxRpmKey, limits.maxRpm}, {kMinRpmKey, limits.minRpm}, {kMaxFeedKey, limits.maxFeed}};
    for (const auto& [key, limit] : keys) {
        // For an unreadable limit the value already holds the default, so the message prints the
        // number that is really used.
        if (limit.origin == MachineLimits::Origin::Unreadable)
            out.Add(limit.line, Severity::Warning,
                    "[PARAMETERS] " + std::string(key) + " " + Quoted(limit.text) +
                        " is not a whole number: the default " + std::to_string(limit.value) +
                        " is used");
        // Misspellings are looked for only where the key itself is absent. A limit that was given
        // needs no explanation, even with a similar key beside it.
        if (limit.origin != MachineLimits::Origin::Defaulted) continue;
        for (const IniDocument::Entry& e : parameters->entries)
            if (EditDistance(e.key, key) <= 2 &&
                std::none_of(std::begin(kKeys), std::end(kKeys),
                             [&](std::string_view k) { return EqualIgnoringCase(e.key, k); })) {
                out.Add(doc.LineOf(e.key), Severity::Warning,
                        "[PARAMETERS] " + Shown(e.key) + " is never read; did you mean " +
                            std::string(key) + "? The default " + std::to_string(limit.value) +
                            " is used");
                break;
            }
    }
    const auto unusable = [&](const MachineLimits::Limit& limit, std::string_view key,
                              const char* what) {
        out.Add(limit.line, Severity::Warning,
                "[PARAMETERS] " + std::string(key) + " " + std::to_string(limit.value) + " is " +
                    what + ": no machine runs so, and no pick is checked against the limits");
    };
    // The bounds differ: a highest speed of 0 allows no turning, while a lowest speed of 0 is a
    // valid way to set no lower bound. The feed limit has its own message because a bad one
    // switches off the table-feed check and not the speed check.
    if (limits.maxRpm.value <= 0) unusable(limits.maxRpm, kMaxRpmKey, "not above 0");
    if (limits.minRpm.value < 0) unusable(limits.minRpm, kMinRpmKey, "below 0");
    if (limits.maxFeed.value <= 0)
        out.Add(limits.maxFeed.line, Severity::Warning,
                "[PARAMETERS] " + std::string(kMaxFeedKey) + " " +
                    std::to_string(limits.maxFeed.value) +
                    " is not above 0: no machine feeds so, and no table feed is checked against "
                    "it");
    CheckSpindle(limits, out);
    // Each value can be plausible alone and the pair still leave no speed between them. MIN_RPM
    // may exceed a MAX_RPM that the file does not give; the added words then tell the reader not
    // to look for it there.
    if (limits.minRpm.value > limits.maxRpm.value && SpindleLimitsUsable(limits))
        out.Add(limits.minRpm.line, Severity::Warning,
                "MIN_RPM " + std::to_string(limits.minRpm.value) + " is above MAX_RPM " +
                    std::to_string(limits.maxRpm.value) +
                    (limits.maxRpm.origin == MachineLimits::Origin::Given ? "" : " (the default)"));
    return limits;
}

void ExplainNoTool(const FolderEntry& file, const std::string& bytes, const IniDocument& doc,
                   FileFindings& out) {
    // Comes first because the file's content was not read, so tests on its bytes or sections would
    // say nothing about it.
    if (file.overBudget) {
        out.Add(0, Severity::Note,
                "is not read: larger than 64 KiB, after 16 MiB of files that are no tools "
                "(the folder's read budget)");
        return;
    }
    // Each outcome other than Read ends the function here, so the tests below can count on content
    // that was really read.
    switch (file.read) {
    case FileRead::Read:
        break;
    case FileRead::Missing:
        return out.Add(0, Severity::Note, "is not a tool: a link that leads nowhere");
    case FileRead::NotRegular:
        return out.Add(0, Severity::Note, "is not a tool: not a regular file");
    case FileRead::Unreadable:
        return out.Add(0, Severity::Note, "is not a tool: it cannot be read");
    case FileRead::TooLarge:
        return out.Add(0, Severity::Note, "is not a tool: larger than 4 MiB, so it is not read");
    }
    // Has to precede the section tests. With a NUL beside nearly every letter no section name can
    // match, and the file would be dismissed as having no [DATA] although the user can see one.
    if (LooksLikeUtf16WithoutMark(bytes))
        return out.Add(0, Severity::Warning,
                       "is not a tool: it looks like UTF-16 text saved without a byte-order "
                       "mark, which is read as 8-bit text; save it as UTF-8, or as UTF-16 "
                       "with a byte-order mark");
    // The caller passes files that did not become tools, so if [DATA] is there, what it lacks is
    // the Name.
    if (const IniDocument::Section* data = doc.FindSection(kDataSection))
        return out.Add(doc.LineOf(data->name), Severity::Warning,
                       "is not a tool: [DATA] has no Name, so the tool list leaves it out");
    // A tool whose identity section is misspelt vanishes from the list: say so.
    for (const IniDocument::Section& s : doc.Sections())
        if (EditDistance(s.name, kDataSection, 2) <= 2)
            return out.Add(doc.LineOf(s.name), Severity::Warning,
                           "is not a tool: it has no [DATA] section (is " + Bracketed(s.name) +
                               " a typo?), so the tool list leaves it out");
    out.Add(0, Severity::Note, "is not a tool: it has no [DATA] section");
}
