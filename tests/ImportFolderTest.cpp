// The importer against the folder it writes into: names unique against its files, the
// machine file, never over a file unasked, all or nothing, and what the window would
// refuse never written.
#include "calc/CuttingFormulas.h"
#include "files/WholeFile.h"
#include "import/Families.h"
#include "import/ImportCommand.h"
#include "import/ToolSplit.h"
#include "import/Verification.h"
#include "numeric/NumberText.h"
#include "tools/ToolFile.h"
#include "tools/ToolFolder.h"
#include "tools/ToolPick.h"

#include "NamedCase.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <zip.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "ImportFixture.h"

namespace {

using named_case::PrintTo;
using namespace import_test;

TEST(Import, NamesUniqueAgainstTheFolder) {
    TempFolder folder;
    const std::string source = folder.Write("lib.json", R"({"data": [{"type": "flat end mill",
      "unit": "millimeters", "description": "Flat 6mm", "vendor": "Acme", "geometry": {"DC": 6, "NOF": 3},
      "post-process": {"number": 4}, "start-values": {"presets": [{"name": "Alu",
      "material": {"query": "Aluminum"}, "n": 18000, "v_f": 3000}]}},
      {"type": "flat end mill", "unit": "millimeters", "description": "Flat 8mm", "vendor": "Acme",
      "geometry": {"DC": 8, "NOF": 3}, "post-process": {"number": 1}, "start-values": {"presets": [
      {"name": "Wood", "n": 18000, "v_f": 3000}]}},
      {"type": "flat end mill", "unit": "millimeters", "description": "Flat 8mm", "vendor": "Acme",
      "geometry": {"DC": 8, "NOF": 3}, "post-process": {"number": 1}, "start-values": {"presets": [
      {"name": "Wood", "n": 16000, "v_f": 3000}]}}]})");
    std::filesystem::create_directories(folder.Path("tools"));
    folder.Write("tools/mine.ini",
                 "[DATA]\nName=t4 ACME flat 3-flute 6 mm\n[Materials]\nWood=300,1\n");
    folder.Write("tools/yours.ini",
                 "[DATA]\nName=ACME flat 3-flute 8 mm\n[Materials]\nWood=300,1\n");
    ImportRun run = Import({source, "-o", folder.Path("tools")});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(Read(folder.Path("tools/t004-acme-flat-3-flute-6-mm-2.ini"))
                  .find("Name=T4 Acme Flat 3-flute 6 mm (2)\r\n"),
              std::string::npos)
        << run.out;
    // T1 names two tools, so it tells them apart only where a name is taken.
    EXPECT_NE(Read(folder.Path("tools/acme-flat-3-flute-8-mm-t1.ini"))
                  .find("Name=Acme Flat 3-flute 8 mm T1\r\n"),
              std::string::npos)
        << run.out;
    run = Import({source, "-o", folder.Path("tools")});
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("t004-acme-flat-3-flute-6-mm-2.ini: error: is there already"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(Import({source, "-o", folder.Path("tools"), "--force"}).status, 0);
    EXPECT_EQ(ListIniFiles(folder.Path("tools")).size(), 5u);
}

// The machine's limits in the same step: written when asked and the folder has none,
// never over one; without them one line says what the checker will assume. A folder
// that will hold more tool files than the window lists is a warning.
TEST(Import, MachineLimitsAndTheWindowsList) {
    TempFolder folder;
    const std::string source = folder.Write("lib.json", kFusion);
    ImportRun run = Import({source, "-o", folder.Path("a"), "--max-rpm", "24000", "--min-rpm",
                            "6000", "--max-feed", "12000"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(Read(folder.Path("a/CNC_Para.ini")),
              "[PARAMETERS]\r\nMAX_RPM=24000\r\nMIN_RPM=6000\r\nMAX_FEED=12000\r\n");
    EXPECT_NE(run.out.find("wrote " + folder.Path("a/CNC_Para.ini") +
                           " with the machine's limits: MAX_RPM=24000, MIN_RPM=6000, "
                           "MAX_FEED=12000\n"),
              std::string::npos)
        << run.out;
    run = Import({source, "-o", folder.Path("a"), "--force", "--max-rpm", "9000"});
    EXPECT_NE(run.out.find("has a machine file already: the limits given are not written"),
              std::string::npos)
        << run.out;
    EXPECT_NE(Read(folder.Path("a/CNC_Para.ini")).find("MAX_RPM=24000"), std::string::npos);
    run = Import({source, "-o", folder.Path("b")});
    EXPECT_NE(run.out.find("has no CNC_Para.ini: the chart and feedwright-check hold no pick to a "
                           "machine's limits (the window assumes MAX_RPM 10000, MIN_RPM 0)"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(Import({source, "-o", folder.Path("c"), "--max-rpm", "many"}).status, 2);
    EXPECT_EQ(Import({source, "-o", folder.Path("c"), "--max-feed", "0"}).status, 2);
    // What is given alone is written alone, as the desktop's machine form writes it: the
    // other limits are left to their defaults.
    EXPECT_EQ(Import({source, "-o", folder.Path("e"), "--max-rpm", "24000"}).status, 0);
    EXPECT_EQ(Read(folder.Path("e/CNC_Para.ini")), "[PARAMETERS]\r\nMAX_RPM=24000\r\n");
    run = Import({source, "-o", folder.Path("c"), "--spindle-power", "10000.5"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("option '--spindle-power' needs a number of kW above 0 and at most "
                           "10000"),
              std::string::npos)
        << run.err;
    std::filesystem::create_directories(folder.Path("d"));
    for (int i = 0; i < 499; ++i)
        folder.Write("d/t" + std::to_string(i) + ".ini", "[DATA]\nName=T\n");
    run = Import({source, "-o", folder.Path("d"), "--dry-run"});
    EXPECT_NE(
        run.out.find(
            "warning: will hold 501 tool files: the window lists 500, so 1 will not be listed"),
        std::string::npos)
        << run.out;
}

// The machine's limits as given, or a clear refusal: decimal digits only, a lowest speed
// above the highest refused, a machine file written even where no cutter is imported,
// and nothing claimed where a folder stands in the machine file's place.
TEST(Import, MachineLimitsWrittenOrRefused) {
    TempFolder folder;
    const std::string source = folder.Write("lib.json", kFusion);
    const std::string empty = folder.Write("none.json", R"({"data": []})");
    EXPECT_EQ(Import({source, "-o", folder.Path("a"), "--max-rpm", "0x10"}).status, 2);
    EXPECT_EQ(Import({source, "-o", folder.Path("a"), "--max-rpm", "+5"}).status, 2);
    const ImportRun minAlone = Import({source, "-o", folder.Path("a"), "--min-rpm", "20000"});
    EXPECT_EQ(minAlone.status, 2);
    EXPECT_NE(minAlone.err.find("--min-rpm is above the MAX_RPM the machine file gets (10000)"),
              std::string::npos)
        << minAlone.err;
    EXPECT_FALSE(std::filesystem::exists(folder.Path("a")));

    const ImportRun machineOnly = Import({empty, "-o", folder.Path("b"), "--max-rpm", "24000"});
    EXPECT_EQ(machineOnly.status, 0) << machineOnly.out;
    EXPECT_NE(Read(folder.Path("b/CNC_Para.ini")).find("MAX_RPM=24000"), std::string::npos)
        << machineOnly.out;

    std::filesystem::create_directories(folder.Path("c/CNC_Para.ini"));
    const ImportRun blocked = Import({source, "-o", folder.Path("c"), "--max-rpm", "24000"});
    EXPECT_EQ(blocked.status, 1) << blocked.out;
    EXPECT_NE(blocked.out.find("the limits given cannot be written"), std::string::npos)
        << blocked.out;
    EXPECT_EQ(ListIniFiles(folder.Path("c")).size(), 1u); // nothing written beside it

    // -o naming a file: said before any work, the file untouched.
    const ImportRun file = Import({source, "-o", source});
    EXPECT_EQ(file.status, 2);
    EXPECT_NE(
        file.err.find("'" + source + "' is a file: -o names the folder the tool files go into"),
        std::string::npos)
        << file.err;
    EXPECT_EQ(Read(source), kFusion);
}

// A limit holds at the limit: a table of exactly kMaxSourcePresets rows, ending in a line
// end as tables do, or of exactly kMaxSourceTools cutters, is read; one row or one cutter
// more is refused, naming the limit.
TEST(Import, NeverOverAFileUnlessForcedAndDryRunWritesNothing) {
    TempFolder folder;
    const std::string source = folder.Write("lib.json", kFusion);
    std::filesystem::create_directory(folder.Path("tools"));
    folder.Write("tools/ACME-FLAT-3-FLUTE-12-MM.INI", "mine");

    ImportRun run = Import({source, "-o", folder.Path("tools"), "--dry-run"});
    // A trial that finds an error says it cannot import, never "would import".
    EXPECT_NE(run.out.find("cannot import 4 tools into 2 tool files"), std::string::npos)
        << run.out;
    run = Import({source, "-o", folder.Path("tools")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(
        run.out.find("ACME-FLAT-3-FLUTE-12-MM.INI: error: is there already: not written over"),
        std::string::npos)
        << run.out;
    EXPECT_FALSE(std::filesystem::exists(
        folder.Path("tools/acme-flat-3-flute-6-10-mm.ini"))); // nothing at all
    EXPECT_EQ(Read(folder.Path("tools/ACME-FLAT-3-FLUTE-12-MM.INI")), "mine");
    run = Import({source, "-o", folder.Path("tools"), "--force"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(std::filesystem::exists(folder.Path("tools/acme-flat-3-flute-6-10-mm.ini")));
    // Replaced in whatever letter case it had: the folder holds one tool of the name.
    EXPECT_TRUE(std::filesystem::exists(folder.Path("tools/acme-flat-3-flute-12-mm.ini")));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("tools/ACME-FLAT-3-FLUTE-12-MM.INI")));
}

// What a killed --force run left is finished before the next run plans: its user's file
// set aside comes back and is replaced as asked, its temporary file goes, and the run
// does its work at once (it once put the file back only after planning, and failed).
TEST(Import, AfterAKilledRunTheNextFinishesItsWork) {
    TempFolder folder;
    const std::string source = folder.Write("lib.json", kFusion);
    std::filesystem::create_directories(folder.Path("tools"));
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone);
    folder.Write("tools/.feedwright-replaced-" + dead + "-0-acme-flat-3-flute-12-mm.ini.aside",
                 "[DATA]\nName=Acme Flat 3-flute 12 mm\n");
    folder.Write("tools/.feedwright-" + dead + "-AbC123.tmp", "half");
    const ImportRun run = Import({source, "-o", folder.Path("tools"), "--force"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(Read(folder.Path("tools/acme-flat-3-flute-12-mm.ini")).find("; Imported by"),
              std::string::npos);
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path("tools")))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

// Nothing of a run stays in the folder when any file cannot be put in place: not with
// --force and a folder in the way of the second name, not when a file of the first
// name appears after the check (no file is ever replaced unasked).
TEST(Import, AllOrNothingWhenAFileCannotBePlaced) {
    TempFolder folder;
    const std::string source = folder.Write("lib.json", kFusion);
    std::filesystem::create_directories(folder.Path("tools/acme-flat-3-flute-12-mm.ini"));
    folder.Write("tools/acme-flat-3-flute-6-10-mm.ini", "mine");
    const ImportRun run = Import({source, "-o", folder.Path("tools"), "--force"});
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE(run.err.find("is not a regular file: not replaced; nothing was written"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(Read(folder.Path("tools/acme-flat-3-flute-6-10-mm.ini")), "mine");
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path("tools/acme-flat-3-flute-12-mm.ini")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path("tools")), {}), 2);
}

TEST(Import, FilesThereAlreadyAreCounted) {
    TempFolder folder;
    std::string table = "tool,teeth,material,vc,diameter,fz\n";
    for (int i = 0; i < 25; ++i)
        table += "Cutter " + std::to_string(i) + ",2,Steel,100,6,0.05\n";
    const std::string source = folder.Write("lib.csv", table);
    ASSERT_EQ(Import({source, "-o", folder.Path("tools")}).status, 0);
    const ImportRun again = Import({source, "-o", folder.Path("tools")});
    EXPECT_EQ(again.status, 1);
    size_t said = 0;
    for (size_t at = 0; (at = again.out.find("is there already", at)) != std::string::npos; ++at)
        ++said;
    EXPECT_EQ(said, 20u) << again.out;
    EXPECT_NE(again.out.find("... and 5 more files there already like these"), std::string::npos)
        << again.out;
}

TEST(Import, RepeatedFindingsAreCounted) {
    TempFolder folder;
    std::string tools;
    for (int i = 0; i < 1000; ++i)
        tools += "0,";
    const std::string source = folder.Write("lib.json", "{\"data\": [" + tools + "0]}");
    const ImportRun run = Import({source, "-o", folder.Path("tools")});
    EXPECT_NE(run.out.find("tool 20 is not an object: skipped"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("tool 21 is not an object"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("... and 981 more tools that are not objects like these"),
              std::string::npos)
        << run.out;
}

// One family of 20 sizes and 1,000 materials with long names and kept notes: a tool file
// over 4 MiB, which the window would not read, is an error, and nothing is written.
TEST(Import, NoToolFileTheWindowWouldRefuse) {
    TempFolder folder;
    std::string json = "{\"data\": [";
    for (int d = 1; d <= 20; ++d) {
        json += std::string(d > 1 ? "," : "") + R"({"type": "flat end mill", "description": "Flat",
            "geometry": {"DC": )" +
                std::to_string(d) + R"(, "NOF": 2}, "start-values": {"presets": [)";
        for (int m = 0; m < 1000; ++m)
            json += std::string(m ? "," : "") +
                    R"({"v_c": 100, "f_z": 0.01, "stepdown": 1.5, "material": {"query": ")" +
                    std::string(190, 'm') + std::to_string(m) + R"("}})";
        json += "]}}";
    }
    const std::string source = folder.Write("lib.json", json + "]}");
    const ImportRun run = Import({source, "-o", folder.Path("tools")});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.out.find("KiB, more than the 4 MiB a tool file may have to be read"),
              std::string::npos)
        << run.out.substr(0, 2000);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("tools")));
}

} // namespace
