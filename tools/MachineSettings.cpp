#include "tools/MachineSettings.h"

#include "files/AsciiCase.h"
#include "files/IniDocument.h"
#include "files/TextEdit.h"
#include "files/TextEncoding.h"
#include "numeric/FigureText.h"
#include "numeric/NumberText.h"
#include "tools/ToolFile.h"

#include <algorithm>
#include <vector>

namespace {

int32_t LeastValue(MachineSetting setting) {
    return setting == MachineSetting::MinRpm ? 0 : 1;
}

// The whole-number member of `settings` that holds `setting`; nullptr for the power.
template <class Settings> // MachineSettings, const or not
auto WholeSetting(MachineSetting setting, Settings& settings) -> decltype(&settings.maxRpm) {
    switch (setting) {
    case MachineSetting::MaxRpm:
        return &settings.maxRpm;
    case MachineSetting::MinRpm:
        return &settings.minRpm;
    case MachineSetting::MaxFeed:
        return &settings.maxFeed;
    case MachineSetting::SpindlePower:
        break;
    }
    return nullptr;
}

// In the order readers expect them.
constexpr MachineSetting kSettings[] = {MachineSetting::MaxRpm, MachineSetting::MinRpm,
                                        MachineSetting::MaxFeed, MachineSetting::SpindlePower};

// What ends a line, as the INI parser reads it: CR, LF and a NUL.
constexpr std::string_view kLineEnds("\r\n\0", 3);

// The start of the line `part` (a view into `text`) stands on, and the start of the next.
struct LineSpan {
    size_t from, to;
};
LineSpan LineAround(std::string_view text, std::string_view part) {
    const size_t at = static_cast<size_t>(part.data() - text.data());
    const size_t start = at == 0 ? std::string_view::npos : text.find_last_of(kLineEnds, at - 1);
    const size_t from = start == std::string_view::npos ? 0 : start + 1;
    size_t to = text.find_first_of(kLineEnds, at);
    if (to == std::string_view::npos) return {from, text.size()};
    to += text.compare(to, 2, "\r\n") == 0 ? 2 : 1;
    return {from, to};
}

// The lines of every [PARAMETERS] section that set a key the settings write: each taken
// out (the first section gets the given keys again; the others are never read).
std::vector<TextEdit> KeyLinesTakenOut(const IniDocument& doc, std::string_view text) {
    using namespace machine_file;
    const std::string_view keys[] = {kMaxRpmKey, kMinRpmKey, kMaxFeedKey, kSpindlePowerKey};
    std::vector<TextEdit> out;
    for (const IniDocument::Section& section : doc.Sections()) {
        if (!EqualIgnoringCase(section.name, kParametersSection)) continue;
        for (const IniDocument::Entry& entry : section.entries)
            if (std::any_of(std::begin(keys), std::end(keys),
                            [&](std::string_view k) { return EqualIgnoringCase(entry.key, k); })) {
                const LineSpan line = LineAround(text, entry.key);
                out.push_back({line.from, line.to, ""});
            }
    }
    return out;
}

// `text` without the spans `removals` take out (in file order).
std::string Kept(std::string_view text, const std::vector<TextEdit>& removals) {
    std::string kept;
    size_t at = 0;
    for (const TextEdit& r : removals) {
        kept.append(text.substr(at, r.from - at));
        at = r.to;
    }
    return kept.append(text.substr(at));
}

// Whether the text that stays before `position` ends within a line, so that what is
// added there needs a line end first.
bool LineOpenAt(std::string_view text, const std::vector<TextEdit>& removals, size_t position) {
    for (auto r = removals.rbegin(); r != removals.rend(); ++r)
        if (r->to == position) position = r->from;
    return position > 0 && kLineEnds.find(text[position - 1]) == std::string_view::npos;
}

// The lines of the settings given, in the order readers expect them, each ended by `end`.
std::string GivenLines(const MachineSettings& settings, const std::string& end) {
    std::string given;
    for (const MachineSetting setting : kSettings)
        if (const std::string line = SettingLine(setting, settings); !line.empty())
            given.append(line).append(end);
    return given;
}

} // namespace

SettingFault ReadMachineSetting(MachineSetting setting, std::string_view text,
                                MachineSettings& settings) {
    // Blanks around a value are no part of it, typed in a field or given on a line.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (text.empty()) {
        if (std::optional<int32_t>* whole = WholeSetting(setting, settings))
            whole->reset();
        else
            settings.spindlePower.reset();
        return SettingFault::None;
    }
    if (std::optional<int32_t>* whole = WholeSetting(setting, settings)) {
        int32_t value = 0;
        if (text.find_first_not_of("0123456789") != std::string_view::npos ||
            !TryStrToInt(text, value) || value < LeastValue(setting))
            return SettingFault::Refused;
        *whole = value;
        return SettingFault::None;
    }
    long double kw = 0;
    const size_t mark = text.find_first_of(".,");
    const bool digits = text.find_first_not_of("0123456789.,") == std::string_view::npos &&
                        text.find_first_of("0123456789") != std::string_view::npos &&
                        (mark == std::string_view::npos ||
                         text.find_first_of(".,", mark + 1) == std::string_view::npos);
    if (!digits || !ReadEitherMark(text, kw) || !(kw > 0) || kw > kMaxSpindlePower)
        return SettingFault::Refused;
    settings.spindlePower = kw;
    return SettingFault::None;
}

std::string SettingRequirement(MachineSetting setting) {
    switch (setting) {
    case MachineSetting::MaxRpm:
        return "a whole number of revolutions per minute above 0";
    case MachineSetting::MinRpm:
        return "a whole number of revolutions per minute";
    case MachineSetting::MaxFeed:
        return "a whole number of millimetres per minute above 0";
    case MachineSetting::SpindlePower:
        break;
    }
    return "a number of kW above 0 and at most " + ToolFileNumber(kMaxSpindlePower);
}

std::string_view SettingKey(MachineSetting setting) {
    using namespace machine_file;
    switch (setting) {
    case MachineSetting::MaxRpm:
        return kMaxRpmKey;
    case MachineSetting::MinRpm:
        return kMinRpmKey;
    case MachineSetting::MaxFeed:
        return kMaxFeedKey;
    case MachineSetting::SpindlePower:
        break;
    }
    return kSpindlePowerKey;
}

std::string SettingLine(MachineSetting setting, const MachineSettings& settings) {
    std::string value;
    if (const std::optional<int32_t>* whole = WholeSetting(setting, settings)) {
        if (*whole) value = std::to_string(**whole);
    } else if (settings.spindlePower) {
        value = ToolFileNumber(*settings.spindlePower);
    }
    return value.empty() ? "" : std::string(SettingKey(setting)) + "=" + value;
}

bool MinRpmAboveMax(const MachineSettings& settings) {
    return settings.minRpm &&
           *settings.minRpm > settings.maxRpm.value_or(machine_file::kDefaultMaxRpm);
}

std::string MachineFileText(std::string_view existing, const MachineSettings& settings) {
    using namespace machine_file;
    // A last byte that is no character is no part of the text the settings go into.
    if (CutWithinACharacter(existing)) existing.remove_suffix(1);
    const IniDocument doc(existing);
    const std::string_view text = doc.Text();
    std::vector<TextEdit> edits = KeyLinesTakenOut(doc, text);
    // Lines added end as the lines that stay do, so that saving again changes nothing.
    const std::string end(LineEndOf(Kept(text, edits), "\r\n"));
    const std::string given = GivenLines(settings, end);

    const std::vector<IniDocument::Section>& sections = doc.Sections();
    const IniDocument::Section* first = doc.FindSection(kParametersSection);
    if (!first) {
        const std::string header = "[" + std::string(kParametersSection) + "]" + end;
        edits.push_back({text.size(), text.size(),
                         (LineOpenAt(text, edits, text.size()) ? end : "") + header + given});
        return ApplyTextEdits(existing, std::move(edits));
    }
    // The section's keys go where it ends: before the next section's header.
    const size_t next = static_cast<size_t>(first - sections.data()) + 1;
    const size_t sectionEnd =
        next < sections.size() ? LineAround(text, sections[next].name).from : text.size();
    edits.push_back(
        {sectionEnd, sectionEnd, (LineOpenAt(text, edits, sectionEnd) ? end : "") + given});
    return ApplyTextEdits(existing, std::move(edits));
}

namespace {

// The limit `read` holds for `setting`: how it was read, its value and its text.
struct SettingRead {
    MachineLimits::Origin origin;
    long double value;
    const std::string& text;
};
SettingRead ReadOf(const MachineLimits& read, MachineSetting setting) {
    const auto of = [](const auto& limit) {
        return SettingRead{limit.origin, static_cast<long double>(limit.value), limit.text};
    };
    switch (setting) {
    case MachineSetting::MaxRpm:
        return of(read.maxRpm);
    case MachineSetting::MinRpm:
        return of(read.minRpm);
    case MachineSetting::MaxFeed:
        return of(read.maxFeed);
    case MachineSetting::SpindlePower:
        break;
    }
    return of(read.spindlePower);
}

} // namespace

std::string GivenText(const MachineLimits& read, MachineSetting setting) {
    const SettingRead r = ReadOf(read, setting);
    return r.origin == MachineLimits::Origin::Given ? r.text : "";
}

std::string SettingsReadBack(const MachineLimits& read, const MachineSettings& settings) {
    for (const MachineSetting setting : kSettings) {
        const SettingRead r = ReadOf(read, setting);
        const std::string line = SettingLine(setting, settings);
        const std::string key(SettingKey(setting));
        if (line.empty()) {
            if (r.origin != MachineLimits::Origin::Defaulted) return key + " is still there";
            continue;
        }
        const auto* whole = WholeSetting(setting, settings);
        const long double wanted =
            whole ? static_cast<long double>(**whole) : *settings.spindlePower;
        if (r.origin == MachineLimits::Origin::Given && r.value == wanted) continue;
        return key + (r.origin == MachineLimits::Origin::Defaulted
                          ? " is not there"
                          : " reads " + r.text + ", not " + line.substr(line.find('=') + 1));
    }
    return "";
}
