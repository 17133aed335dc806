// The machine's limits as a user sets them: what is typed read by one rule for the
// importer's options and the desktop's form, and one writer of the machine file that
// changes the keys where a reader finds them and keeps every other byte.
#include "tools/MachineSettings.h"
#include "tools/ToolFile.h"

#include "NamedCase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using named_case::PrintTo;

struct SettingCase {
    const char* name;
    MachineSetting setting;
    const char* text;
    bool taken;
};

class SettingRule : public testing::TestWithParam<SettingCase> {};

TEST_P(SettingRule, TakenOrRefusedWithTheSettingsKept) {
    MachineSettings settings;
    settings.maxRpm = 18000;
    settings.spindlePower = 1.5L;
    const MachineSettings before = settings;
    const bool taken =
        ReadMachineSetting(GetParam().setting, GetParam().text, settings) == SettingFault::None;
    EXPECT_EQ(taken, GetParam().taken);
    if (!taken) {
        EXPECT_EQ(settings.maxRpm, before.maxRpm);
        EXPECT_EQ(settings.spindlePower, before.spindlePower);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SettingRule,
    testing::Values(
        SettingCase{"Speed", MachineSetting::MaxRpm, "24000", true},
        SettingCase{"LowestSpeedZero", MachineSetting::MinRpm, "0", true},
        SettingCase{"HighestSpeedZero", MachineSetting::MaxRpm, "0", false},
        SettingCase{"FeedZero", MachineSetting::MaxFeed, "0", false},
        SettingCase{"BlanksAround", MachineSetting::MaxRpm, " 24000\t", true},
        SettingCase{"Hexadecimal", MachineSetting::MaxRpm, "0x5DC0", false},
        SettingCase{"Signed", MachineSetting::MinRpm, "-5", false},
        SettingCase{"Decimal", MachineSetting::MinRpm, "1.8", false},
        SettingCase{"BeyondInt32", MachineSetting::MaxFeed, "2147483648", false},
        SettingCase{"Power", MachineSetting::SpindlePower, "2.2", true},
        SettingCase{"PowerWithADecimalComma", MachineSetting::SpindlePower, "2,2", true},
        SettingCase{"PowerWithBothMarks", MachineSetting::SpindlePower, "1.002,2", false},
        SettingCase{"PowerAtTheCap", MachineSetting::SpindlePower, "10000", true},
        SettingCase{"PowerAboveTheCap", MachineSetting::SpindlePower, "10000.5", false},
        SettingCase{"PowerZero", MachineSetting::SpindlePower, "0", false},
        SettingCase{"PowerNoNumber", MachineSetting::SpindlePower, "kW", false},
        SettingCase{"ExponentInASpeed", MachineSetting::MaxRpm, "1e5", false},
        SettingCase{"ThousandsPoint", MachineSetting::MaxRpm, "24.000", false},
        SettingCase{"PowerWithAnExponent", MachineSetting::SpindlePower, "1E300", false},
        SettingCase{"PowerWithASmallExponent", MachineSetting::SpindlePower, "2.2e0", false},
        SettingCase{"PowerHexadecimal", MachineSetting::SpindlePower, "0x10", false},
        SettingCase{"PowerTwoMarks", MachineSetting::SpindlePower, "1.2.3", false},
        SettingCase{"PowerMarkAlone", MachineSetting::SpindlePower, ",", false},
        SettingCase{"PowerWithoutALeadingDigit", MachineSetting::SpindlePower, ",5", true},
        SettingCase{"EmptyIsNotGiven", MachineSetting::MaxRpm, "", true}),
    CaseName());

TEST(SettingRule, EmptyTakesTheSettingOut) {
    MachineSettings settings;
    settings.maxRpm = 18000;
    ASSERT_EQ(ReadMachineSetting(MachineSetting::MaxRpm, "", settings), SettingFault::None);
    EXPECT_FALSE(settings.maxRpm);
    EXPECT_FALSE(settings.Any());
}

TEST(SettingRule, LowestAboveHighestAgainstWhatTheFileGets) {
    const auto speeds = [](std::optional<int32_t> max, int32_t min) {
        return MachineSettings{max, min, std::nullopt, std::nullopt};
    };
    EXPECT_TRUE(MinRpmAboveMax(speeds(8000, 9000)));
    EXPECT_FALSE(MinRpmAboveMax(speeds(8000, 8000)));
    // Without MAX_RPM the file gets its default, 10000.
    EXPECT_TRUE(MinRpmAboveMax(speeds(std::nullopt, 10001)));
    EXPECT_FALSE(MinRpmAboveMax(speeds(std::nullopt, 10000)));
}

// A save says it saved only when the file read back gives what was written.
TEST(SettingsReadBack, SaysTheFirstKeyThatDiffers) {
    const auto readBack = [](const char* file, const MachineSettings& settings) {
        return SettingsReadBack(ReadMachineLimits(TIniFile::FromText(file)), settings);
    };
    const MachineSettings speed{24000, std::nullopt, std::nullopt, std::nullopt};
    const MachineSettings power{std::nullopt, std::nullopt, std::nullopt, 2.2L};
    EXPECT_EQ(readBack("[PARAMETERS]\nMAX_RPM=24000\n", speed), "");
    EXPECT_EQ(readBack("[PARAMETERS]\nSPINDLE_POWER=2,2\n", power), "");
    EXPECT_EQ(readBack("[PARAMETERS]\nMAX_RPM=15000\n", speed), "MAX_RPM reads 15000, not 24000");
    EXPECT_EQ(readBack("\xEF\xBB\xBF[PARAMETERS]\n", speed), "MAX_RPM is not there");
    EXPECT_EQ(readBack("[PARAMETERS]\nMAX_RPM=24000\nMIN_RPM=60\n", speed),
              "MIN_RPM is still there");
    EXPECT_EQ(readBack("[PARAMETERS]\nSPINDLE_POWER=2.25\n", power),
              "SPINDLE_POWER reads 2.25, not 2.2");
}

// The machine form's settings written into a machine file: keys set or taken out in
// [PARAMETERS] where every reader finds them, everything else kept byte for byte, in the
// file's own encoding and line ends.
struct SettingsCase {
    const char* name;
    std::string existing;
    MachineSettings settings;
    std::string written;
};

class MachineFileSettings : public testing::TestWithParam<SettingsCase> {};

TEST_P(MachineFileSettings, KeysSetOthersKept) {
    const std::string written = MachineFileText(GetParam().existing, GetParam().settings);
    EXPECT_EQ(written, GetParam().written);
    // Saved again with the same limits, the file stays as it is.
    EXPECT_EQ(MachineFileText(written, GetParam().settings), written);
    // What is written reads back as set.
    const MachineLimits read = ReadMachineLimits(TIniFile::FromText(written));
    const MachineSettings& set = GetParam().settings;
    EXPECT_EQ(read.maxRpm.value, set.maxRpm.value_or(machine_file::kDefaultMaxRpm));
    EXPECT_EQ(read.minRpm.value, set.minRpm.value_or(machine_file::kDefaultMinRpm));
    EXPECT_EQ(read.maxFeed.value, set.maxFeed.value_or(machine_file::kDefaultMaxFeed));
    EXPECT_EQ(read.spindlePower.value, set.spindlePower.value_or(0));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MachineFileSettings,
    testing::Values(

        SettingsCase{"NoFile",
                     "",
                     {24000, 6000, std::nullopt, 2.2L},
                     "[PARAMETERS]\r\nMAX_RPM=24000\r\nMIN_RPM=6000\r\nSPINDLE_POWER=2.2\r\n"},
        SettingsCase{
            "KeysReplacedOthersKept",
            "; my router\n[parameters]\nMAX_RPM=18000\nSPINDLE_EFFICIENCY=0.7\nmin_rpm = 5\n"
            "[Other]\nMAX_RPM=1\n",
            {24000, std::nullopt, 9000, std::nullopt},
            "; my router\n[parameters]\nSPINDLE_EFFICIENCY=0.7\nMAX_RPM=24000\nMAX_FEED=9000\n"
            "[Other]\nMAX_RPM=1\n"},
        SettingsCase{"CrLfKeptSectionAdded",
                     "[Other]\r\nX=1\r\n",
                     {12000, std::nullopt, std::nullopt, std::nullopt},
                     "[Other]\r\nX=1\r\n[PARAMETERS]\r\nMAX_RPM=12000\r\n"},
        // What feedwright-import --max-rpm 24000 and the form with only its highest speed
        // write: that limit alone, the others left to their defaults.
        SettingsCase{"OnlyTheHighestSpeed",
                     "",
                     {24000, std::nullopt, std::nullopt, std::nullopt},
                     "[PARAMETERS]\r\nMAX_RPM=24000\r\n"},
        SettingsCase{"ByteOrderMarkKept",
                     "\xEF\xBB\xBF[PARAMETERS]\r\nMAX_RPM=15000\r\n",
                     {24000, std::nullopt, std::nullopt, std::nullopt},
                     "\xEF\xBB\xBF[PARAMETERS]\r\nMAX_RPM=24000\r\n"},
        SettingsCase{"CarriageReturnsAlone",
                     "; mill\r[PARAMETERS]\rMAX_RPM=15000\rSPINDLE_EFFICIENCY=0.7\r",
                     {24000, std::nullopt, std::nullopt, std::nullopt},
                     "; mill\r[PARAMETERS]\rSPINDLE_EFFICIENCY=0.7\rMAX_RPM=24000\r"},
        SettingsCase{"Windows1252CommentKept",
                     "; Fr\xE4se\n[PARAMETERS]\nMAX_RPM=15000\n",
                     {24000, std::nullopt, std::nullopt, std::nullopt},
                     "; Fr\xE4se\n[PARAMETERS]\nMAX_RPM=24000\n"},
        SettingsCase{"Utf16StaysUtf16",
                     std::string("\xFF\xFE[\0P\0A\0R\0A\0M\0E\0T\0E\0R\0S\0]\0\n\0"
                                 "M\0A\0X\0_\0R\0P\0M\0=\0\x31\0\x35\0\x30\0\x30\0\x30\0\n\0",
                                 56),
                     {24000, std::nullopt, std::nullopt, std::nullopt},
                     std::string("\xFF\xFE[\0P\0A\0R\0A\0M\0E\0T\0E\0R\0S\0]\0\n\0"
                                 "M\0A\0X\0_\0R\0P\0M\0=\0\x32\0\x34\0\x30\0\x30\0\x30\0\n\0",
                                 56)},
        SettingsCase{"LastLineWithoutItsEnd",
                     "[PARAMETERS]\nSPINDLE_EFFICIENCY=0.7",
                     {std::nullopt, std::nullopt, 9000, std::nullopt},
                     "[PARAMETERS]\nSPINDLE_EFFICIENCY=0.7\nMAX_FEED=9000\n"},
        // Readers read the first [PARAMETERS]: the keys go there, and out of a second.
        SettingsCase{"SectionTwice",
                     "[PARAMETERS]\nMAX_RPM=1\n[PARAMETERS]\nMAX_RPM=2\nX=1\n",
                     {24000, std::nullopt, std::nullopt, std::nullopt},
                     "[PARAMETERS]\nMAX_RPM=24000\n[PARAMETERS]\nX=1\n"},
        // A NUL ends a line for the reader: the key before it is found, the section after.
        SettingsCase{"NulEndsALine",
                     std::string("[PARAMETERS]\nMAX_RPM=1\0[Other]\nX=1\n", 35),
                     {24000, std::nullopt, std::nullopt, std::nullopt},
                     "[PARAMETERS]\nMAX_RPM=24000\n[Other]\nX=1\n"},
        // UTF-16 cut within its last character: that byte is no character, and goes.
        SettingsCase{"Utf16CutShort",
                     std::string("\xFF\xFE[\0P\0A\0R\0A\0M\0E\0T\0E\0R\0S\0]\0\n\0X", 29),
                     {7, std::nullopt, std::nullopt, std::nullopt},
                     std::string("\xFF\xFE[\0P\0A\0R\0A\0M\0E\0T\0E\0R\0S\0]\0\n\0"
                                 "M\0A\0X\0_\0R\0P\0M\0=\0\x37\0\n\0",
                                 48)},
        // Added lines end as the lines that stay do: the CR-LF of the line taken out is no
        // guide, or a second save would change the file again.
        SettingsCase{"LineEndOfTheLinesThatStay",
                     std::string("[PARAMETERS]\0MAX_RPM=1\r\nX=1\r", 28),
                     {24000, std::nullopt, std::nullopt, std::nullopt},
                     std::string("[PARAMETERS]\0X=1\rMAX_RPM=24000\r", 31)},
        SettingsCase{"EveryKeyTakenOut",
                     "[PARAMETERS]\nMAX_RPM=1\nMIN_RPM=0\nMAX_FEED=5\nSPINDLE_POWER=2\n",
                     {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
                     "[PARAMETERS]\n"}),
    CaseName());

} // namespace
