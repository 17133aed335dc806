// Reading the machine file (CNC_Para.ini): the machine's limits, each with where it came
// from, and whether the chart and the checker can hold picks to them.
#include "tools/ToolFile.h"

#include "numeric/FigureText.h"
#include "numeric/NumberText.h"

// Each key is read on its own: a missing one leaves its limit wholly defaulted, while an
// unreadable one keeps the default value but is marked Unreadable, with its line and text
// recorded.
MachineLimits ReadMachineLimits(const TIniFile& ini) {
    using namespace machine_file;
    const IniDocument& doc = ini.Document();
    MachineLimits limits;
    // A value: where it stands, as written, and what it reads as (`parse`).
    const auto read = [&](std::string_view key, auto& limit, auto parse) {
        const IniDocument::Entry* e = doc.FindEntry(kParametersSection, key);
        if (!e) return; // stays defaulted
        limit.line = doc.LineOf(e->key);
        limit.text = ini.ReadString(kParametersSection, key, "");
        limit.origin = parse(limit.text, limit.value) ? MachineLimits::Origin::Given
                                                      : MachineLimits::Origin::Unreadable;
    };
    const auto whole = [](const std::string& text, int32_t& value) {
        // Read into a local first, so that a failed parse can't disturb the default in `value`.
        int32_t read = 0;
        if (!TryStrToInt(text, read)) return false;
        value = read;
        return true;
    };
    // Either decimal mark: the file is written by hand.
    const auto decimal = [](const std::string& text, long double& value) {
        long double read = 0;
        if (!ReadEitherMark(text, read)) return false;
        value = read;
        return true;
    };
    read(kMaxRpmKey, limits.maxRpm, whole);
    read(kMinRpmKey, limits.minRpm, whole);
    read(kMaxFeedKey, limits.maxFeed, whole);
    read(kSpindlePowerKey, limits.spindlePower, decimal);
    read(kSpindleEfficiencyKey, limits.spindleEfficiency, decimal);
    limits.read = FileRead::Read;
    return limits;
}

// An efficiency written as a percentage, such as 85, fails e <= 1 and gives way to the default; 1
// itself is accepted.
long double SpindleEfficiency(const MachineLimits& limits) {
    const long double e = limits.spindleEfficiency.value;
    return limits.spindleEfficiency.origin == MachineLimits::Origin::Given && e > 0 && e <= 1
               ? e
               : machine_file::kDefaultSpindleEfficiency;
}

bool SpindlePowerUsable(const MachineLimits& limits) {
    // The origin must be Given, so a rating counts only when the file states one.
    return limits.spindlePower.origin == MachineLimits::Origin::Given &&
           limits.spindlePower.value > 0;
}

MachineLimits NoMachineFile() {
    MachineLimits limits;
    // The flag turns off the rpm and feed limits, whose values here are still the defaults.
    limits.noMachineFile = true;
    return limits;
}

bool SpindleLimitsUsable(const MachineLimits& limits) {
    if (limits.noMachineFile) return false;
    // Origin isn't asked, so defaulted values count as limits too; a minimum of 0 is usable, a
    // maximum of 0 isn't.
    return limits.maxRpm.value > 0 && limits.minRpm.value >= 0;
}

bool FeedLimitUsable(const MachineLimits& limits) {
    if (limits.noMachineFile) return false;
    return limits.maxFeed.value > 0;
}

MachineLimits ReadMachineFile(const std::string& path) {
    std::string bytes;
    const FileRead how = ReadProfileFile(path, bytes);
    MachineLimits limits = ReadMachineLimits(TIniFile::FromText(bytes));
    // Set last, because ReadMachineLimits marks its result as Read whatever the text was.
    limits.read = how;
    return limits;
}
