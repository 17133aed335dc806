// feedwright-import on small libraries in each format, hand-made from the formats'
// public descriptions and written into fresh folders: what becomes which tool file, and
// that every preset comes back through the window's reading.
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

TEST(Import, FusionLibraryBecomesFamiliesSplitWhereSpeedsDiffer) {
    TempFolder folder;
    const std::string source = folder.Write("lib.json", kFusion);
    const ImportRun run = Import({source, "-o", folder.Path("tools")});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("tool 5 \"ER32\" is a holder, not a milling cutter: skipped"),
              std::string::npos);
    EXPECT_NE(run.out.find("tool 6 \"Ball 4\" has no cutting data (start-values presets): skipped"),
              std::string::npos);
    EXPECT_NE(run.out.find("\"Acme Flat 3-flute\" is split into 2 tool files"), std::string::npos);
    EXPECT_TRUE(run.out.ends_with("imported 4 tools into 2 tool files in " + folder.Path("tools") +
                                  " (0 errors, 0 warnings)\n"))
        << run.out;

    const TIniFile ini(folder.Path("tools/acme-flat-3-flute-6-10-mm.ini"));
    const ToolFileModel tool = ReadToolFile(ini);
    // Named for the sizes it holds, not numbered: the cutter is found by its size.
    EXPECT_EQ(tool.name.text, "Acme Flat 3-flute 6-10 mm");
    EXPECT_EQ(tool.teeth.text, "3");
    ASSERT_EQ(tool.materials.size(), 2u);
    EXPECT_EQ(tool.materials[0].name, "Aluminum 6061");
    EXPECT_EQ(tool.materials[0].items[1], "1");
    EXPECT_EQ(tool.materials[1].name, "Steel");
    ASSERT_EQ(tool.sizes.size(), 3u);
    EXPECT_EQ(tool.sizes[0].key, "6");
    // What the window has no place for stays, as a comment.
    EXPECT_NE(Read(folder.Path("tools/acme-flat-3-flute-6-10-mm.ini"))
                  .find("; Aluminum 6061: plunge 500 mm/min, stepdown 3 mm"),
              std::string::npos);
    // Steel on 8 mm gives back the source's 5968 1/min and 716.16 mm/min within 0.5 %,
    // though the family's one cutting speed comes from the 6 mm preset.
    const MaterialStep m = ReadMaterial(tool.materials[1].items);
    const Speeds speeds = ComputeSpeeds(m.vc, 8, 3, ReadFeed(tool.sizes[1].feeds, m.column).fz);
    EXPECT_NEAR(static_cast<double>(speeds.n / 5968), 1, 0.005);
    EXPECT_NEAR(static_cast<double>(speeds.vf / 716.16L), 1, 0.005);
}

// An inch library in a .tools archive: 1/4" and 1/2", 600 SFM and 0.002"/0.004" per
// tooth in hardwood. Converted: 182.88 m/min, 0.0508 and 0.1016 mm.
TEST(Import, InchToolsArchive) {
    TempFolder folder;
    const std::string json = R"({"data": [
      {"type": "flat end mill", "unit": "inches", "description": "Upcut 1/4\"", "geometry": {"DC": 0.25, "NOF": 2},
       "start-values": {"presets": [{"material": {"query": "Hardwood"}, "v_c": 600, "f_z": 0.002,
                                     "stepover": 0.1, "stepdown": 0.25}]}},
      {"type": "flat end mill", "unit": "inches", "description": "Upcut 1/2\"", "geometry": {"DC": 0.5, "NOF": 2},
       "start-values": {"presets": [{"material": {"query": "Hardwood"}, "v_c": 600, "f_z": 0.004,
                                     "stepover": 0.2, "stepdown": 0.5}]}}]})";
    const std::string archive = folder.Path("bits.tools");
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    zip_source_t* entry = zip_source_buffer(zip, json.data(), json.size(), 0);
    // A name that tries to climb out: it is read, never used as a path.
    ASSERT_GE(zip_file_add(zip, "../../escape.json", entry, ZIP_FL_ENC_UTF_8), 0);
    ASSERT_EQ(zip_close(zip), 0);

    const ImportRun run = Import({archive, "-o", folder.Path("tools")});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_FALSE(std::filesystem::exists(folder.Path().parent_path() / "escape.json"));
    const std::string text = Read(folder.Path("tools/upcut-2-flute-inch-1-4-1-2.ini"));
    EXPECT_NE(text.find("Name=Upcut 2-flute (inch) 1/4\"-1/2\"\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Hardwood=182.88,1\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("; size 1/4\"\r\n6.35=0.0508\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("12.7=0.1016\r\n"), std::string::npos) << text;
    // Stepover 0.1" of 1/4" and 0.2" of 1/2": one cut type for both sizes, in shares of D.
    EXPECT_NE(text.find("[Cut Type_AE_AP]\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Hardwood=0.4xD,1xD\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("stepover"), std::string::npos) << text; // no longer only a comment
}

// A Vectric database: a 6 mm two-flute end mill, 18000 1/min at 3600 mm/min in MDF
// (vc = 18000 x 6 pi / 1000 = 339.292 m/min, fz = 3600 / (2 x 18000) = 0.1 mm), and a
// material whose name is SQL.
TEST(Import, VectricDatabase) {
    TempFolder folder;
    const std::string path = folder.Path("wood.vtdb");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    Sql(db, std::string(kVectricSchema) +
                "INSERT INTO material VALUES ('m', 'MDF'), ('x', '''); DROP TABLE material; --'),"
                " ('w', 'Walnut'), ('o', 'Oak');"
                "INSERT INTO tool_geometry VALUES ('g', 'End Mill (6 mm)', 1, 0, 6, 2);"
                "INSERT INTO tool_cutting_data VALUES ('c', 1, 3600, 1000, 18000, 3, 2.4),"
                " ('d', 4, 60, 20, 12000, 0.1, 0.05), ('z', 1, 3000, 900, 18000, 3, 0),"
                " ('t', 1, 3000, 900, 18000, 3, 1e-20);"
                "INSERT INTO tool_entity VALUES ('e', 'm', NULL, 'g', 'c'), ('f', 'x', NULL, 'g', "
                "'d'), ('h', 'w', NULL, 'g', 'z'), ('i', 'o', NULL, 'g', 't');");
    sqlite3_close(db);
    const ImportRun run = Import({path, "-o", folder.Path("tools")});
    EXPECT_EQ(run.status, 0) << run.out;
    const std::string text = Read(folder.Path("tools/end-mill-2-flute-6-mm.ini"));
    EXPECT_NE(text.find("MDF=339.292,1\r\n"), std::string::npos) << text;
    // 60 in/min at 12000 1/min: 1524 mm/min, 0.0635 mm per tooth.
    EXPECT_NE(text.find("'); DROP TABLE material; --=226.1947,2\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("6=0.1,0.0635,"), std::string::npos) << text;
    EXPECT_NE(text.find("MDF=2.4,3\r\n"), std::string::npos) << text; // stepover, stepdown
    // No stepover, or one too small to be one: no cut type, the stepdown kept as a comment,
    // each value under its own name.
    EXPECT_NE(text.find("Walnut: plunge 900 mm/min, stepdown 3 mm\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Oak: plunge 900 mm/min, stepdown 3 mm, stepover 1E-20 mm"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("Walnut=0"), std::string::npos) << text;
}

// A database is untrusted: opened immutable (a database in WAL mode gets no -wal or
// -shm file beside it), and a column computed by SQL or a view is refused, never run.
TEST(Import, VectricDatabaseIsReadAsUntrusted) {
    const char* const kSchema =
        "CREATE TABLE tool_cutting_data (id TEXT, rate_units INTEGER, feed_rate REAL, plunge_rate "
        "REAL, "
        "spindle_speed INTEGER, stepdown REAL, stepover REAL);"
        "CREATE TABLE tool_entity (id TEXT, material_id TEXT, machine_id TEXT, tool_geometry_id "
        "TEXT, "
        "tool_cutting_data_id TEXT);"
        "CREATE TABLE material (id TEXT, name TEXT);"
        "INSERT INTO material VALUES ('m', 'MDF');"
        "INSERT INTO tool_cutting_data VALUES ('c', 1, 3600, 1000, 18000, 3, 2.4);"
        "INSERT INTO tool_entity VALUES ('e', 'm', NULL, 'g', 'c');";
    const struct {
        const char* name;
        std::string geometry; // how tool_geometry is made
        std::string message;  // "" when it imports
    } cases[] = {
        {"wal",
         "PRAGMA journal_mode=WAL; CREATE TABLE tool_geometry (id TEXT, name_format TEXT, "
         "tool_type INTEGER, units INTEGER, diameter REAL, num_flutes REAL);"
         "INSERT INTO tool_geometry VALUES ('g', 'E', 1, 0, 6, 2);",
         ""},
        {"generated",
         "CREATE TABLE tool_geometry (id TEXT, name_format TEXT, tool_type INTEGER, units "
         "INTEGER, diameter REAL, num_flutes REAL, slow AS (length(zeroblob(100000))));"
         "INSERT INTO tool_geometry VALUES ('g', 'E', 1, 0, 6, 2);",
         "tool_geometry has computed columns"},
        {"view",
         "CREATE VIEW tool_geometry AS SELECT 'g' AS id, 'E' AS name_format, 1 AS tool_type, "
         "0 AS units, 6 AS diameter, 2 AS num_flutes;",
         "tool_geometry is not a plain table"},
        {"flutes",
         "CREATE TABLE tool_geometry (id TEXT, name_format TEXT, tool_type INTEGER, units "
         "INTEGER, diameter REAL, num_flutes REAL);"
         "INSERT INTO tool_geometry VALUES ('g', 'E', 1, 0, 6, 2.5);",
         "flute count that is no whole number: skipped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.Path("lib.vtdb");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        Sql(db, c.geometry + kSchema);
        sqlite3_close(db);
        const ImportRun run = Import({path, "-o", folder.Path("tools")});
        if (c.message.empty())
            EXPECT_EQ(run.status, 0) << run.out;
        else
            EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
        EXPECT_FALSE(std::filesystem::exists(path + "-wal"));
        EXPECT_FALSE(std::filesystem::exists(path + "-shm"));
    }
}

// A database with cutting data for two machines gives one machine's: the one asked for
// by name in any letter case, else the first, with a note naming both; data for no
// particular machine comes with either. Without a machine table they are numbered.
TEST(Import, VectricDatabaseForSeveralMachines) {
    const char* const kTwo = "('a', 'Shapeoko'), ('b', 'ShopBot')";
    const struct {
        const char* name;
        const char* machines; // rows of the machine table, null for none
        std::vector<std::string> options;
        int status;
        std::string said;        // in the output
        std::string mdf;         // MDF's line in the tool file, "" when none is written
        std::string prefix = ""; // before the database's path ("/": it starts with "//")
    } cases[] = {
        {"first",
         kTwo,
         {},
         0,
         "holds cutting data for 2 machines, \"Shapeoko\" and \"ShopBot\": imported those for "
         "\"Shapeoko\" (--machine NAME takes another)",
         "MDF=339.292,1"},
        {"asked",
         kTwo,
         {"--machine", "shopbot"},
         0,
         "-> end-mill-2-flute-6-mm.ini",
         "MDF=226.1947,1"},
        {"unknown",
         kTwo,
         {"--machine", "Nope"},
         2,
         "has no machine \"Nope\": its machines are \"Shapeoko\" and \"ShopBot\"",
         ""},
        {"numbered",
         nullptr,
         {},
         0,
         "2 machines, \"machine 1\" and \"machine 2\"",
         "MDF=339.292,1"},
        // Two machines of one name: the second is told apart, and can be chosen.
        {"sameName",
         "('a', 'Router'), ('b', 'Router')",
         {"--machine", "Router (machine 2)"},
         0,
         "-> end-mill-2-flute-6-mm.ini",
         "MDF=226.1947,1"},
        {"pathFromTheRoot", kTwo, {}, 0, "imported those for \"Shapeoko\"", "MDF=339.292,1", "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.Path("shop.vtdb");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        Sql(db,
            std::string(kVectricSchema) +
                (c.machines ? "CREATE TABLE machine (id TEXT, name TEXT);"
                              "INSERT INTO machine VALUES " +
                                  std::string(c.machines) + ";"
                            : "") +
                "INSERT INTO material VALUES ('m', 'MDF'), ('p', 'Pine');"
                "INSERT INTO tool_geometry VALUES ('g', 'End Mill (6 mm)', 1, 0, 6, 2);"
                "INSERT INTO tool_cutting_data VALUES ('c', 1, 3600, 1000, 18000, 3, 2.4),"
                " ('d', 1, 2400, 1000, 12000, 3, 2.4), ('x', 1, 2000, 500, 10000, 3, 2.4);"
                "INSERT INTO tool_entity VALUES ('e', 'm', 'a', 'g', 'c'), ('f', 'm', 'b', 'g', "
                "'d'),"
                " ('h', 'p', NULL, 'g', 'x');");
        sqlite3_close(db);
        std::vector<std::string> args = {c.prefix + path, "-o", folder.Path("tools")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ImportRun run = Import(args);
        EXPECT_EQ(run.status, c.status) << run.out;
        EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
        const std::string text = Read(folder.Path("tools/end-mill-2-flute-6-mm.ini"));
        if (c.mdf.empty()) {
            EXPECT_EQ(text, "");
            continue;
        }
        EXPECT_NE(text.find(c.mdf + "\r\n"), std::string::npos) << text;
        EXPECT_EQ(text.find("MDF 2"), std::string::npos) << text;
        EXPECT_NE(text.find("Pine="), std::string::npos) << text;
    }
}

// Templated names are filled in as Vectric fills them; an end mill without cutting data
// is named in a note, not passed over in silence.
TEST(Import, VectricTemplatedNamesAndToolsWithoutData) {
    TempFolder folder;
    const std::string path = folder.Path("lib.vtdb");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    Sql(db, std::string(kVectricSchema) +
                "INSERT INTO material VALUES ('m', 'MDF');"
                "ALTER TABLE tool_geometry ADD COLUMN included_angle REAL;"
                "INSERT INTO tool_geometry VALUES ('g', '{Tool Type} ({Diameter|F}{Units Short})', "
                "1, 1, 0.25, 2, 0),"
                " ('h', 'Bare {Tool Type} {Diameter}{Units Short}', 1, 0, 3, 2, 0),"
                " ('v', '{Included Angle|.0}\u00B0 V-bit ({Diameter|F}{Units Short})', 7, 1, 0.5, "
                "1, 60),"
                " ('f', '{Num Flutes} Flute end mill ({Diameter|.3}{Units Short})', 1, 1, 0.25, "
                "2.5, 0);"
                "ALTER TABLE tool_cutting_data ADD COLUMN tool_number INTEGER;"
                "INSERT INTO tool_cutting_data VALUES ('c', 4, 100, 30, 18000, 0.1, 0.1, 5);"
                "INSERT INTO tool_entity VALUES ('e', 'm', NULL, 'g', 'c');");
    sqlite3_close(db);
    const ImportRun run = Import({path, "-o", folder.Path("tools")});
    EXPECT_EQ(run.status, 0) << run.out;
    // The tool number of its cutting data is the T number.
    EXPECT_NE(run.out.find("tool 1 T5 \"end mill (1/4\")\" ->"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("tool 2 \"Bare end mill 3 mm\" has no cutting data: skipped"),
              std::string::npos)
        << run.out;
    // Skipped tools are named as the program names them, every field filled in.
    EXPECT_NE(run.out.find("tool 3 \"60\u00B0 V-bit (1/2\")\" is no milling cutter"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("tool 4 \"2.5 Flute end mill (0.250\")\" has no diameter or a flute"),
              std::string::npos)
        << run.out;
}

// Real Fusion libraries in their shapes: start values under "*" (older libraries), a
// material category "all" that names no material (the preset's name does), a
// circle-segment cutter, the T number, and a maker's inch flag on millimetre values.
TEST(Import, FusionLibrariesAsMakersWriteThem) {
    TempFolder folder;
    const std::string source = folder.Write("lib.json", R"({"data": [
      {"type": "flat end mill", "unit": "millimeters", "description": "Old 6", "geometry": {"DC": 6, "NOF": 2},
       "post-process": {"number": 7},
       "start-values": {"*": {"n": 12000, "v_f": 960}}},
      {"type": "flat end mill", "unit": "millimeters", "description": "Wood 3", "geometry": {"DC": 3, "NOF": 2},
       "start-values": {"presets": [
         {"name": "Hardwood", "material": {"category": "all", "query": ""}, "n": 20000, "v_f": 1200},
         {"name": "Softwood", "material": {"category": "all"}, "n": 20000, "v_f": 1600}]}},
      {"type": "circle segment barrel", "unit": "millimeters", "description": "Barrel 10",
       "geometry": {"DC": 10, "NOF": 4}, "start-values": {"presets": [{"name": "Steel", "n": 4000, "v_f": 800}]}},
      {"type": "flat end mill", "unit": "inches", "description": "Metric really", "geometry": {"DC": 12, "NOF": 3},
       "start-values": {"presets": [{"name": "Alu", "n": 10000, "v_f": 1500}]}}]})");
    const ImportRun run = Import({source, "-o", folder.Path("tools")});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("tool 1 T7 \"Old 6\" ->"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("tool 3 \"Barrel 10\" ->"), std::string::npos) << run.out;
    // Millimetres marked inch: left out unasked, with why.
    EXPECT_NE(run.out.find("warning: tool 4 \"Metric really\" has a diameter of 304.8 mm and a "
                           "cutting speed of "),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("it is marked inch, but its numbers are millimetres (12 mm read as "
                           "inches); left out (--keep-implausible takes it)"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("\"Metric really\" ->"), std::string::npos) << run.out;
    const std::string old = Read(folder.Path("tools/t007-old-6-2-flute-6-mm.ini"));
    EXPECT_NE(old.find("Any material=226.1947,1\r\n"), std::string::npos) << old;
    EXPECT_NE(old.find("; tool 1, T7: Old 6\r\n"), std::string::npos) << old;
    // Its post-process number names it alone: the machine's T number of its size.
    EXPECT_NE(old.find("[Tool Numbers]\r\n; diameter in mm=the machine's T number, pocket (the "
                       "calculator does not read this)\r\n6=7\r\n"),
              std::string::npos)
        << old;
    EXPECT_EQ(Read(folder.Path("tools/wood-3-2-flute-3-mm.ini")).find("[Tool Numbers]"),
              std::string::npos);
    // Picked in the window, the source's round numbers come back as they are.
    const ToolFileModel model = ReadToolFile(TIniFile::FromText(old));
    const MaterialStep m = ReadMaterial(model.materials[0].items);
    const Speeds speeds = ComputeSpeeds(m.vc, 6, 2, ReadFeed(model.sizes[0].feeds, m.column).fz);
    EXPECT_EQ(FloatToStrF(speeds.n, 8, 2, '.'), "12000.00");
    EXPECT_EQ(FloatToStrF(speeds.vf, 8, 2, '.'), "960.00");
    const std::string wood = Read(folder.Path("tools/wood-3-2-flute-3-mm.ini"));
    EXPECT_NE(wood.find("\r\nHardwood="), std::string::npos) << wood;
    EXPECT_NE(wood.find("\r\nSoftwood="), std::string::npos) << wood;
    EXPECT_EQ(wood.find("all"), std::string::npos) << wood;
}

// An inch preset's table feed shows as its decimal number means it: 195.325 in/min is
// 4961.255 mm/min, a half at the second decimal that binary arithmetic puts just below
// (4961.2549999...), so the window showed 4961.25.
struct InchFeedCase {
    const char* name;
    double diameterInches, n, feedInchesPerMinute;
    const char* shown; // the window's table feed, mm/min
};

class InchFeeds : public testing::TestWithParam<InchFeedCase> {};

TEST_P(InchFeeds, ShownAsTheSourceMeansThem) {
    const InchFeedCase& c = GetParam();
    TempFolder folder;
    std::ostringstream json;
    json.precision(17);
    json << R"({"data": [{"type": "flat end mill", "unit": "inches", "description": "Flat",
      "geometry": {"DC": )"
         << c.diameterInches
         << R"(, "NOF": 2}, "start-values": {"presets": [{"name": "Wood", "n": )" << c.n
         << ", \"v_f\": " << c.feedInchesPerMinute << "}]}}]}";
    const std::string source = folder.Write("lib.json", json.str());
    const ImportRun run = Import({source, "-o", folder.Path("tools")});
    ASSERT_EQ(run.status, 0) << run.out;
    const std::vector<std::string> files = ListIniFiles(folder.Path("tools"));
    ASSERT_EQ(files.size(), 1u);
    const ToolFileModel model =
        ReadToolFile(TIniFile::FromText(Read(folder.Path("tools/" + files[0]))));
    const MaterialStep m = ReadMaterial(model.materials[0].items);
    const Speeds speeds = ComputeSpeeds(m.vc, StrToFloat(model.sizes[0].key, '.'), 2,
                                        ReadFeed(model.sizes[0].feeds, m.column).fz);
    EXPECT_EQ(ResultText(speeds.vf), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Import, InchFeeds,
    testing::Values(InchFeedCase{"HalfUp", 0.5, 10900, 195.325, "4961.26"},
                    InchFeedCase{"HalfUpSmall", 0.0625, 9200, 41.175, "1045.85"},
                    InchFeedCase{"NoHalf", 0.25, 18000, 22.918, "582.12"},
                    InchFeedCase{"JustBelowAHalf", 0.25, 18000, 22.91829, "582.12"}),
    [](const auto& info) { return std::string(info.param.name); });

// The source's two decimals, found from the value where it lies clear of a half, are those
// of its 15 digits: inch feeds of three decimals converted, halves and their neighbours.
TEST(Import, SourceResultTextIsThatOfFifteenDigits) {
    std::vector<long double> values;
    for (int thousandths = 0; thousandths < 400000; thousandths += 37)
        values.push_back(thousandths / 1000.0L * 25.4L);
    for (const long double half : {4961.255L, 0.005L, 99999.995L, 1045.845L})
        for (const long double v : {half, std::nextafter(half, 0.0L), std::nextafter(half, 1e9L),
                                    static_cast<long double>(static_cast<double>(half)), -half})
            values.push_back(v);
    for (const long double v : values)
        EXPECT_EQ(SourceResultText(v), FloatToStrF(StrToFloat(FloatToStr(v, '.'), '.'),
                                                   kResultPrecision, kResultDecimals, '.'))
            << FloatToStr(v, '.');
}

// Tool names are unique against the folder's tool files too, in any letter case: a tool
// whose name another file holds is told apart by its T number, or where its name begins
// with it already, by a number. The same library imported again writes the same files:
// an error without --force, replaced with it.
TEST(Import, CsvToolOfSkippedRowsOnly) {
    const SourceLibrary library = ReadCsvTable("t.csv", "tool;teeth;material;vc;diameter;fz\n"
                                                        "Huge;4;Steel;3e330;6;0,025\n"
                                                        "Fine;4;Steel;30;6;0,025\n");
    ASSERT_EQ(library.tools.size(), 1u);
    EXPECT_EQ(library.tools[0].description, "Fine");
    EXPECT_NE(library.findings[0].message.find("too large to compute with: row skipped"),
              std::string::npos);
}

TEST(Import, CsvWithSemicolonsAndDecimalCommas) {
    TempFolder folder;
    const std::string csv = folder.Write("table.csv", "Tool;Teeth;Material;vc;Diameter;fz\r\n"
                                                      "\"HSS \"\"4F\"\"\";4;Steel;30;6;0,025\r\n"
                                                      "\"HSS \"\"4F\"\"\";4;Steel;30;10;0,04\r\n"
                                                      "HSS;4;Steel;30\r\n"
                                                      "HSS;four;Steel;30;6;0,025\r\n");
    const ImportRun run = Import({csv, "-o", folder.Path("tools")});
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find(csv + ":4: error: has 4 fields, the header 6: row skipped"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(csv + ":5: error: vc, diameter and fz must be numbers"),
              std::string::npos);
    EXPECT_NE(run.out.find("read as semicolon-separated with decimal commas"), std::string::npos);
    // With errors, nothing is written.
    EXPECT_FALSE(std::filesystem::exists(folder.Path("tools")));
}

// A .tools zip of 1 KB whose headers claim its library unpacks to 512 MiB.
} // namespace
