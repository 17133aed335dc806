// The machine's limits as a user sets them, through feedwright-import's options or the
// desktop's machine form: one reading of what is typed, one rule for what a machine can
// be, one writer of the machine file. What is not given is not written, and a reader
// then takes its default (MAX_RPM 10000, MIN_RPM 0, MAX_FEED 10000, no spindle power),
// so the file holds what the user chose and nothing else.
//
//   MachineSettings s;
//   ReadMachineSetting(MachineSetting::MaxRpm, "24000", s) == SettingFault::None
//   MachineFileText("", s) == "[PARAMETERS]\r\nMAX_RPM=24000\r\n"
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct MachineLimits; // tools/ToolFile.h

struct MachineSettings {
    std::optional<int32_t> maxRpm, minRpm, maxFeed;
    std::optional<long double> spindlePower; // kW

    bool Any() const { return maxRpm || minRpm || maxFeed || spindlePower; }
};

enum class MachineSetting { MaxRpm, MinRpm, MaxFeed, SpindlePower };

// The most a spindle's rated power may be, kW: beyond any machine tool's.
inline constexpr long double kMaxSpindlePower = 10000;

enum class SettingFault { None, Refused };

// Reads `text`, blanks around it left out, as the value of `setting` into `settings`; ""
// leaves it not given. A speed or feed is a whole number in decimal digits ("0x10" and
// "$10", which the tool files' reading takes as hexadecimal, are no machine's speed, and
// "24.000" is no thousands) of at least 1 (MIN_RPM: 0); the spindle power a number of kW
// above 0 and at most kMaxSpindlePower, digits with either decimal mark, as the machine
// file itself is read, and no exponent ("1e3" is a slip, not a spindle). A value refused
// leaves `settings` as it was.
//   ReadMachineSetting(MachineSetting::MinRpm, "0", s) == SettingFault::None (s.minRpm == 0)
//   ReadMachineSetting(MachineSetting::MaxFeed, "0", s) == SettingFault::Refused
SettingFault ReadMachineSetting(MachineSetting setting, std::string_view text,
                                MachineSettings& settings);

// What a value of `setting` must be, for the message that refuses one:
//   SettingRequirement(MachineSetting::MaxRpm) ==
//       "a whole number of revolutions per minute above 0"
std::string SettingRequirement(MachineSetting setting);

// The key of `setting` in the machine file: SettingKey(MachineSetting::MaxRpm) == "MAX_RPM".
std::string_view SettingKey(MachineSetting setting);

// The line `setting` is written as, "" when `settings` does not give it:
//   SettingLine(MachineSetting::SpindlePower, {.spindlePower = 2.2L}) == "SPINDLE_POWER=2.2"
std::string SettingLine(MachineSetting setting, const MachineSettings& settings);

// Whether the lowest spindle speed given lies above the highest the file will hold (the
// one given, else the default): no machine runs so.
bool MinRpmAboveMax(const MachineSettings& settings);

// The machine file `existing` (its bytes, "" for none) with `settings` in its
// [PARAMETERS] section, found as every reader finds it (files/IniDocument.h): MAX_RPM,
// MIN_RPM, MAX_FEED and SPINDLE_POWER taken out of every [PARAMETERS] section and those
// given written at the end of the first one, which readers read (its defaults apply to
// one not given); the section made at the end where missing. Every other byte
// (SPINDLE_EFFICIENCY, comments, other sections, the encoding and byte-order mark) is
// kept as it stands; added lines end as the file's lines that stay do (CRLF for a new
// file). A UTF-16 file cut within its last character (files/TextEncoding.h) loses that
// byte, which is no character: a program saving over a user's file refuses such a file
// first, as the desktop's machine form does.
//   MachineFileText("", {.maxRpm = 24000}) == "[PARAMETERS]\r\nMAX_RPM=24000\r\n"
std::string MachineFileText(std::string_view existing, const MachineSettings& settings);

// What the machine file read as `read` (tools/ToolFile.h) holds for `setting`: whether
// it gives a value, and the value as written ("" where it gives none).
//   GivenText(ReadMachineLimits(TIniFile::FromText("[PARAMETERS]\nMAX_RPM=24000")),
//             MachineSetting::MaxRpm) == "24000"
std::string GivenText(const MachineLimits& read, MachineSetting setting);

// What a machine file read back (`read`, tools/ToolFile.h) says against the `settings`
// that were written into it: "" when it gives each setting given and holds none of those
// not given; else the first that differs, as "MAX_RPM reads 15000" or "MIN_RPM is still
// there". A save says it saved only when this is "".
std::string SettingsReadBack(const MachineLimits& read, const MachineSettings& settings);
