// The machine file's one writer on whatever a user's CNC_Para.ini holds: it never fails,
// what it writes reads back as the limits set, and saving the same limits again changes
// nothing.
#include "tools/MachineSettings.h"
#include "tools/ToolFile.h"

#include "FuzzCheck.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte says which limits are set; the rest is the file as it was.
    const uint8_t pick = data[0];
    const std::string_view existing(reinterpret_cast<const char*>(data) + 1, size - 1);
    MachineSettings settings;
    if (pick & 1) settings.maxRpm = 24000;
    if (pick & 2) settings.minRpm = 60;
    if (pick & 4) settings.maxFeed = 9000;
    if (pick & 8) settings.spindlePower = 2.5L;

    const std::string written = MachineFileText(existing, settings);
    const MachineLimits read = ReadMachineLimits(TIniFile::FromText(written));
    if (read.maxRpm.value != settings.maxRpm.value_or(machine_file::kDefaultMaxRpm))
        Fail("MAX_RPM reads back as set");
    if (read.minRpm.value != settings.minRpm.value_or(machine_file::kDefaultMinRpm))
        Fail("MIN_RPM reads back as set");
    if (read.maxFeed.value != settings.maxFeed.value_or(machine_file::kDefaultMaxFeed))
        Fail("MAX_FEED reads back as set");
    if (settings.spindlePower && read.spindlePower.value != *settings.spindlePower)
        Fail("SPINDLE_POWER reads back as set");
    if (MachineFileText(written, settings) != written) Fail("saving again changes nothing");
    return 0;
}
