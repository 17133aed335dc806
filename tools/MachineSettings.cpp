#include "tools/MachineSettings.h"

#include "files/AsciiCase.h"
#include "files/IniDocument.h"
#include "files/TextEdit.h"
#include "numeric/FigureText.h"
#include "numeric/NumberText.h"
#include "tools/ToolFile.h"

#include <algorithm>
#include <vector>

namespace {

int32_t LeastValue(MachineSetting setting) {
    return setting == MachineSetting::MinRpm ? 0 : 1;
}

std::optional<int32_t>* WholeSetting(MachineSetting setting, MachineSettings& settings) {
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

} // namespace

SettingFault ReadMachineSetting(MachineSetting setting, std::string_view text,
                                MachineSettings& settings) {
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
    if (!ReadEitherMark(text, kw) || !(kw > 0) || kw > kMaxSpindlePower)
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

bool MinRpmAboveMax(const MachineSettings& settings) {
    return settings.minRpm &&
           *settings.minRpm > settings.maxRpm.value_or(machine_file::kDefaultMaxRpm);
}

std::string MachineFileText(std::string_view existing, const MachineSettings& settings) {
    using namespace machine_file;
    const std::string_view keys[] = {kMaxRpmKey, kMinRpmKey, kMaxFeedKey, kSpindlePowerKey};
    const IniDocument doc(existing);
    const std::string_view text = doc.Text().substr(0, EditableLength(existing, doc.Text()));
    const std::string end(LineEndOf(text, "\r\n"));

    std::string given;
    const auto write = [&](std::string_view key, const std::string& value) {
        given.append(key).append("=").append(value).append(end);
    };
    if (settings.maxRpm) write(kMaxRpmKey, std::to_string(*settings.maxRpm));
    if (settings.minRpm) write(kMinRpmKey, std::to_string(*settings.minRpm));
    if (settings.maxFeed) write(kMaxFeedKey, std::to_string(*settings.maxFeed));
    if (settings.spindlePower) write(kSpindlePowerKey, ToolFileNumber(*settings.spindlePower));

    std::vector<TextEdit> edits;
    const std::vector<IniDocument::Section>& sections = doc.Sections();
    const IniDocument::Section* first = doc.FindSection(kParametersSection);
    for (size_t i = 0; i < sections.size(); ++i) {
        const IniDocument::Section& section = sections[i];
        if (!EqualIgnoringCase(section.name, kParametersSection)) continue;
        for (const IniDocument::Entry& entry : section.entries)
            if (std::any_of(std::begin(keys), std::end(keys),
                            [&](std::string_view k) { return EqualIgnoringCase(entry.key, k); })) {
                const LineSpan line = LineAround(text, entry.key);
                edits.push_back({line.from, line.to, ""}); // set again below, or defaulted
            }
        if (&section != first) continue;
        // The section's keys go where it ends: before the next section's header.
        const size_t sectionEnd =
            i + 1 < sections.size() ? LineAround(text, sections[i + 1].name).from : text.size();
        const bool lineOpen =
            sectionEnd > 0 && kLineEnds.find(text[sectionEnd - 1]) == std::string_view::npos;
        edits.push_back({sectionEnd, sectionEnd, (lineOpen ? end : "") + given});
    }
    if (!first) {
        const bool lineOpen =
            !text.empty() && kLineEnds.find(text.back()) == std::string_view::npos;
        edits.push_back(
            {text.size(), text.size(),
             (lineOpen ? end : "") + "[" + std::string(kParametersSection) + "]" + end + given});
    }
    return ApplyTextEdits(existing, std::move(edits));
}
