// feedwright-import on small libraries in each format, hand-made from the formats'
// public descriptions and written into fresh folders: what becomes which tool file,
// that every preset comes back through the window's reading, and hostile sources.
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

namespace {

using named_case::PrintTo;

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct ImportRun {
    int status;
    std::string out, err;
};

ImportRun Import(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = RunImport(args, out, err);
    return {status, out.str(), err.str()};
}

// A Fusion 360 library of one metric flat end mill line: 6, 8 and 10 mm with the same
// cutting speed per material; 12 mm runs aluminium slower; a holder; a tool without
// presets.
const char* const kFusion = R"({"version": 2, "data": [
 {"type": "flat end mill", "unit": "millimeters", "description": "Flat 6mm", "vendor": "Acme",
  "BMC": "carbide", "geometry": {"DC": 6, "NOF": 3, "LCF": 18},
  "start-values": {"presets": [
   {"name": "Alu", "material": {"category": "aluminum", "query": "Aluminum 6061"}, "v_c": 350,
    "f_z": 0.06, "n": 18568, "v_f": 3342.24, "stepdown": 3, "v_f_plunge": 500},
   {"name": "Steel", "material": {"query": "Steel"}, "n": 7958, "v_f": 716.22}]}},
 {"type": "flat end mill", "unit": "millimeters", "description": "Flat 8mm", "vendor": "Acme",
  "BMC": "carbide", "geometry": {"DC": 8, "NOF": 3},
  "start-values": {"presets": [
   {"name": "Alu", "material": {"query": "Aluminum 6061"}, "n": 13926, "v_f": 3342.24},
   {"name": "Steel", "material": {"query": "Steel"}, "n": 5968, "v_f": 716.16}]}},
 {"type": "flat end mill", "unit": "millimeters", "description": "Flat 10mm", "vendor": "Acme",
  "BMC": "carbide", "geometry": {"DC": 10, "NOF": 3},
  "start-values": {"presets": [
   {"name": "Alu", "material": {"query": "Aluminum 6061"}, "n": 11141, "v_f": 3342.3},
   {"name": "Steel", "material": {"query": "Steel"}, "n": 4775, "v_f": 716.25}]}},
 {"type": "flat end mill", "unit": "millimeters", "description": "Flat 12mm", "vendor": "Acme",
  "BMC": "carbide", "geometry": {"DC": 12, "NOF": 3},
  "start-values": {"presets": [
   {"name": "Alu", "material": {"query": "Aluminum 6061"}, "n": 7958, "v_f": 2864.88},
   {"name": "Steel", "material": {"query": "Steel"}, "n": 3979, "v_f": 716.22}]}},
 {"type": "holder", "description": "ER32"},
 {"type": "ball end mill", "unit": "millimeters", "description": "Ball 4", "geometry": {"DC": 4, "NOF": 2}}
]})";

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

void Sql(sqlite3* db, const std::string& text) {
    char* message = nullptr;
    ASSERT_EQ(sqlite3_exec(db, text.c_str(), nullptr, nullptr, &message), SQLITE_OK) << message;
}

// The four tables of a Vectric database, as far as the importer reads them.
const char* const kVectricSchema =
    "CREATE TABLE tool_geometry (id TEXT, name_format TEXT, tool_type INTEGER, units INTEGER, "
    "diameter REAL, num_flutes INTEGER);"
    "CREATE TABLE tool_cutting_data (id TEXT, rate_units INTEGER, feed_rate REAL, plunge_rate "
    "REAL, "
    "spindle_speed INTEGER, stepdown REAL, stepover REAL);"
    "CREATE TABLE tool_entity (id TEXT, material_id TEXT, machine_id TEXT, tool_geometry_id TEXT, "
    "tool_cutting_data_id TEXT);"
    "CREATE TABLE material (id TEXT, name TEXT);";

// A Vectric database: a 6 mm two-flute end mill, 18000 1/min at 3600 mm/min in MDF
// (vc = 18000 x 6 pi / 1000 = 339.292 m/min, fz = 3600 / (2 x 18000) = 0.1 mm), and a
// material whose name is SQL.
TEST(Import, VectricDatabase) {
    TempFolder folder;
    const std::string path = folder.Path("wood.vtdb");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    Sql(db, std::string(kVectricSchema) +
                "INSERT INTO material VALUES ('m', 'MDF'), ('x', '''); DROP TABLE material; --');"
                "INSERT INTO tool_geometry VALUES ('g', 'End Mill (6 mm)', 1, 0, 6, 2);"
                "INSERT INTO tool_cutting_data VALUES ('c', 1, 3600, 1000, 18000, 3, 2.4),"
                " ('d', 4, 60, 20, 12000, 0.1, 0.05);"
                "INSERT INTO tool_entity VALUES ('e', 'm', NULL, 'g', 'c'), ('f', 'x', NULL, 'g', "
                "'d');");
    sqlite3_close(db);
    const ImportRun run = Import({path, "-o", folder.Path("tools")});
    EXPECT_EQ(run.status, 0) << run.out;
    const std::string text = Read(folder.Path("tools/end-mill-2-flute-6-mm.ini"));
    EXPECT_NE(text.find("MDF=339.292,1\r\n"), std::string::npos) << text;
    // 60 in/min at 12000 1/min: 1524 mm/min, 0.0635 mm per tooth.
    EXPECT_NE(text.find("'); DROP TABLE material; --=226.1947,2\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("6=0.1,0.0635\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("MDF=2.4,3\r\n"), std::string::npos) << text; // stepover, stepdown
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
    EXPECT_NE(run.out.find("tool 4 \"Metric really\" has a diameter of 304.8 mm"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("it is marked inch, but its numbers look like millimetres"),
              std::string::npos);
    const std::string old = Read(folder.Path("tools/t007-old-6-2-flute-6-mm.ini"));
    EXPECT_NE(old.find("Any material=226.1947,1\r\n"), std::string::npos) << old;
    EXPECT_NE(old.find("; tool 1, T7: Old 6\r\n"), std::string::npos) << old;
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
    EXPECT_NE(run.out.find("wrote " + folder.Path("a/CNC_Para.ini") + " with the machine's limits"),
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
}

// A limit holds at the limit: a table of exactly kMaxSourcePresets rows, ending in a line
// end as tables do, or of exactly kMaxSourceTools cutters, is read; one row or one cutter
// more is refused, naming the limit.
TEST(Import, CsvRowsAndToolsUpToTheLimit) {
    const std::string header = "tool,teeth,material,vc,diameter,fz\n";
    std::string presets = header, tools = header;
    for (size_t i = 0; i < kMaxSourcePresets; ++i)
        presets +=
            "E" + std::to_string(i % 100) + ",3,M" + std::to_string(i / 100) + ",150,6,0.05\n";
    for (size_t i = 0; i < kMaxSourceTools; ++i)
        tools += "E" + std::to_string(i) + ",3,Steel,150,6,0.05\n";
    for (const auto& [table, limit] : {std::pair{presets, std::string("100000 presets")},
                                       {tools, std::string("10000 milling cutters")}}) {
        const SourceLibrary atLimit = ReadCsvTable("t.csv", table);
        EXPECT_FALSE(atLimit.unreadable)
            << (atLimit.findings.empty() ? "" : atLimit.findings[0].message);
        const SourceLibrary over = ReadCsvTable("t.csv", table + "E,3,M,150,6,0.05\n");
        ASSERT_TRUE(over.unreadable) << limit;
        EXPECT_NE(over.findings[0].message.find("more than " + limit), std::string::npos)
            << over.findings[0].message;
    }
}

// A source of exactly kMaxSourceBytes is read; one byte more is refused, naming the limit.
TEST(Import, SourceBytesUpToTheLimit) {
    TempFolder folder;
    std::string json = R"({"data": [{"type": "flat end mill", "unit": "millimeters",
      "description": "Flat", "geometry": {"DC": 6, "NOF": 2}, "start-values": {"presets": [
      {"name": "Wood", "n": 18000, "v_f": 3000}]}}]})";
    json.resize(kMaxSourceBytes, ' ');
    const SourceLibrary atLimit = ReadSource(folder.Write("at.json", json));
    EXPECT_FALSE(atLimit.unreadable)
        << (atLimit.findings.empty() ? "" : atLimit.findings[0].message);
    EXPECT_EQ(atLimit.tools.size(), 1u);
    const SourceLibrary over = ReadSource(folder.Write("over.json", json + " "));
    ASSERT_TRUE(over.unreadable);
    EXPECT_NE(over.findings[0].message.find("larger than 16 MiB"), std::string::npos)
        << over.findings[0].message;
}

// Nesting of 64 levels reads wherever it is (the document's object is level 1); 65
// levels are refused, also inside a tool's preset where the reader walks on its own.
TEST(Import, JsonNestingUpToTheLimit) {
    const auto nest = [](int levels) {
        return std::string(static_cast<size_t>(levels), '[') +
               std::string(static_cast<size_t>(levels), ']');
    };
    const auto tool = [](const std::string& more) {
        return R"({"type": "flat end mill", "geometry": {"DC": 6, "NOF": 2},
                   "start-values": {"presets": [{"n": 1000, "v_f": 100)" +
               more + "}]}}";
    };
    struct Row {
        const char* name;
        int levels;
        std::string json;
    };
    std::vector<Row> rows;
    for (const int levels : {64, 65}) {
        rows.push_back({"beside the data", levels,
                        R"({"x": )" + nest(levels - 1) + R"(, "data": [)" + tool("") + "]}"});
        rows.push_back(
            {"in the data", levels, R"({"data": [)" + nest(levels - 2) + ", " + tool("") + "]}"});
        rows.push_back({"in a preset", levels,
                        R"({"data": [)" + tool(R"(, "q": )" + nest(levels - 6)) + "]}"});
    }
    for (const Row& row : rows) {
        const SourceLibrary library = ReadFusionJson("lib.json", row.json);
        SCOPED_TRACE(std::string(row.name) + ", " + std::to_string(row.levels) + " levels");
        if (row.levels <= 64) {
            EXPECT_FALSE(library.unreadable) << library.findings[0].message;
            EXPECT_EQ(library.tools.size(), 1u);
        } else {
            ASSERT_TRUE(library.unreadable);
            EXPECT_NE(library.findings[0].message.find("is nested deeper than 64 levels"),
                      std::string::npos)
                << library.findings[0].message;
        }
    }
}

// The limit counts the values the parser indexes: commas inside names count for nothing.
TEST(Import, JsonValuesUpToTheLimit) {
    const std::string commas(9'000'000, ',');
    const SourceLibrary named =
        ReadFusionJson("lib.json", R"({"data": [], "x": ")" + commas + "\"}");
    EXPECT_FALSE(named.unreadable) << named.findings[0].message;
    // 8,000,000 marks are read, beside the tools and in one; one more is refused, in a
    // tool before the tool is parsed.
    struct Row {
        const char* where;
        std::string open, close;
    };
    for (const Row& row :
         {Row{"beside the tools", R"({"data": [], "x": [0)", "]}"},
          Row{"in a tool", R"({"data": [{"type": "flat end mill", "x": [0)", "]}]}"}}) {
        SCOPED_TRACE(row.where);
        std::string values = row.open;
        for (auto marks = std::count_if(
                 values.begin(), values.end(),
                 [](char c) { return std::string_view(",:[{").find(c) != std::string_view::npos; });
             marks < 8'000'000; ++marks)
            values += ",0";
        const SourceLibrary atLimit = ReadFusionJson("lib.json", values + row.close);
        EXPECT_FALSE(atLimit.unreadable) << atLimit.findings[0].message;
        const SourceLibrary over = ReadFusionJson("lib.json", values + ",0" + row.close);
        ASSERT_TRUE(over.unreadable);
        EXPECT_NE(over.findings[0].message.find("holds more than 8000000 JSON values"),
                  std::string::npos)
            << over.findings[0].message;
    }
}

// A tool whose only row is skipped is no tool: no file is planned for it.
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
std::string ZipClaimingGigabytes() {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(out);
    zip_t* archive = zip_open_from_source(out, ZIP_TRUNCATE, &error);
    static const std::string json = "{\"data\": []}" + std::string(500, ' ');
    zip_file_add(archive, "lib.json", zip_source_buffer(archive, json.data(), json.size(), 0), 0);
    zip_close(archive);
    zip_stat_t st;
    zip_source_stat(out, &st);
    std::string bytes(st.size, '\0');
    zip_source_open(out);
    zip_source_read(out, bytes.data(), bytes.size());
    zip_source_close(out);
    zip_source_free(out);
    // The uncompressed size: at 22 in the local header, at 24 in the central directory.
    const auto claim = [&](size_t at) { bytes.replace(at, 4, std::string("\0\0\0\x20", 4)); };
    claim(22);
    claim(bytes.find("PK\x01\x02") + 24);
    return bytes;
}

struct HostileCase {
    const char* name;
    std::string bytes;
    std::string message; // what the error says
};

class HostileSource : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileSource, ClearErrorNothingWritten) {
    TempFolder folder;
    const std::string source = folder.Write("source", GetParam().bytes);
    const ImportRun run = Import({source, "-o", folder.Path("tools")});
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE(run.out.find(GetParam().message), std::string::npos) << run.out;
    EXPECT_FALSE(std::filesystem::exists(folder.Path("tools")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileSource,
    testing::Values(
        HostileCase{"InvalidJson", "{\"data\": [ {\"type\": ", "is not valid JSON"},
        HostileCase{"Truncated", "{\"data\": [[[", "is not valid JSON"},
        HostileCase{"JsonWithoutData", "{\"tools\": []}", "has no \"data\" list of tools"},
        HostileCase{"NotSqlite", std::string("SQLite format 3\0", 16) + std::string(100, 'x'),
                    "is not a readable SQLite database"},
        HostileCase{"NotAZip", "PK\x03\x04 garbage", "is not a readable zip archive"},
        HostileCase{"CsvWithoutHeader", "a,b,c\n1,2,3\n", "has no column \"tool\" in its header"},
        HostileCase{"BinaryCsv", "tool,teeth\x01\x02,material\n", "holds control characters"},
        HostileCase{"OpenQuote", "tool,teeth,material,vc,diameter,fz\n\"x,4,s,1,2,3\n",
                    "a quote is never closed"},
        // The parser checks what it reads; what the reader skips must be valid too.
        HostileCase{"BadNullSkipped", "{\"data\": [{\"x\": nulll}]}", "is not valid JSON"},
        HostileCase{"BadNumberSkipped", "{\"data\": [], \"v\": 1.2.3}", "is not valid JSON"},
        HostileCase{"ColonMissingInSkippedObject", "{\"data\": [{\"x\": {\"a\" 1}}]}",
                    "is not valid JSON"},
        HostileCase{"TrailingCommaInSkippedArray", "{\"data\": [{\"x\": [1,2,]}]}",
                    "is not valid JSON"},
        HostileCase{
            "CutShortAfterATool",
            "{\"data\": [{\"type\": \"flat end mill\", \"geometry\": {\"DC\": 6, \"NOF\": 2}, "
            "\"start-values\": {\"presets\": [{\"n\": 1000, \"v_f\": 100}]}}, {\"type\": \"fl",
            "is not valid JSON"},
        HostileCase{"TextAfterTheLibrary", "{\"data\": []} {}", "more text after the library"},
        HostileCase{"BracketClosesTheWrongListInATool", "{\"data\": [{\"a\": [1}]]}",
                    "is not valid JSON"},
        HostileCase{"ToolAfterTheLibrary", "{\"data\": []}, {\"data\": [{}]}",
                    "more text after the library"},
        HostileCase{"NestedTooDeep",
                    "{\"data\": [" + std::string(100000, '[') + std::string(100000, ']') + "]}",
                    "is nested deeper than 64 levels"},
        HostileCase{"MoreRowsThanAnImportTakes",
                    "tool,teeth,material,vc,diameter,fz\n" + std::string(200000, '\n'),
                    "holds more than 100000 presets"},
        HostileCase{"ZipThatLiesAboutItsSize", ZipClaimingGigabytes(),
                    "holds a damaged file (512 of 536870912 bytes unpacked)"}),
    CaseName());

// The library's text is cut into its tools as it comes: each object of a "data" list of
// the document's object, wrapped to stand at its own depth, and the rest with "{}" in its
// place; the same whether the text comes whole or a byte at a time.
struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> events; // "3 [[{...}]]" for a tool, "3 no object" for the rest
    std::string rest;
};

class SplitLibrary : public testing::TestWithParam<SplitCase> {};

struct SplitEvents : ToolSplit::Events {
    std::vector<std::string> said;
    void Tool(int index, std::string wrapped) override {
        said.push_back(std::to_string(index) + " " + wrapped);
    }
    void NotObject(int index) override { said.push_back(std::to_string(index) + " no object"); }
};

TEST_P(SplitLibrary, ToolsAndRest) {
    const SplitCase& row = GetParam();
    for (const size_t part : {row.text.size(), size_t{1}}) {
        SCOPED_TRACE(part == 1 ? "a byte at a time" : "whole");
        ToolSplit split;
        SplitEvents events;
        for (size_t at = 0; at < row.text.size(); at += part)
            split.Feed(std::string_view(row.text).substr(at, part), events);
        EXPECT_EQ(events.said, row.events);
        EXPECT_EQ(split.Rest(), row.rest);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitLibrary,
    testing::Values(
        SplitCase{"ToolsAndOtherElements",
                  R"({"v": 2, "data": [{"a": [1, {"b": 2}]}, 42, [{}], {}], "x": {"data": 1}})",
                  {R"(1 [[{"a": [1, {"b": 2}]}]])", "2 no object", "3 no object", "4 [[{}]]"},
                  R"({"v": 2, "data": [{}, 42, [{}], {}], "x": {"data": 1}})"},
        SplitCase{"BracketsAndQuotesInStrings",
                  R"({"data": [{"n": "}]\"{[", "m": "\\"}, {"o": "\\\"}"}]})",
                  {R"(1 [[{"n": "}]\"{[", "m": "\\"}]])", R"(2 [[{"o": "\\\"}"}]])"},
                  R"({"data": [{}, {}]})"},
        // Long names are searched eight bytes at a time: quotes and backslashes at every
        // place of a word.
        SplitCase{
            "LongNamesWithEscapes",
            R"({"data": [{"n": "0123456\"89abcdef\\", "m": "x}]{[0123456789\\"}, {"o": "\\\\\\\\\\\\\\\"0"}]})",
            {R"(1 [[{"n": "0123456\"89abcdef\\", "m": "x}]{[0123456789\\"}]])",
             R"(2 [[{"o": "\\\\\\\\\\\\\\\"0"}]])"},
            R"({"data": [{}, {}]})"},
        SplitCase{"OnlyTheDataListIsCut",
                  R"({"tools": [{"a": 1}], "data": [], "x": [[{}]]})",
                  {},
                  R"({"tools": [{"a": 1}], "data": [], "x": [[{}]]})"},
        SplitCase{"AKeySpeltWithEscapesIsNoDataList",
                  R"({"d\u0061ta": [{"a": 1}]})",
                  {},
                  R"({"d\u0061ta": [{"a": 1}]})"},
        SplitCase{"AValueDataIsNoKey",
                  R"({"x": "data", "y": [{"a": 1}]})",
                  {},
                  R"({"x": "data", "y": [{"a": 1}]})"},
        SplitCase{"EveryDataListCountsFromOne",
                  R"({"data": [{}], "data": [7, {}]})",
                  {"1 [[{}]]", "1 no object", "2 [[{}]]"},
                  R"({"data": [{}], "data": [7, {}]})"},
        SplitCase{"NothingAfterTheDocumentIsCut",
                  R"({"data": []} {"data": [{"a": 1}]})",
                  {},
                  R"({"data": []} {"data": [{"a": 1}]})"},
        SplitCase{"ATopLevelListIsNoLibrary",
                  R"([{"data": [{"a": 1}]}])",
                  {},
                  R"([{"data": [{"a": 1}]}])"},
        SplitCase{"AToolCutShortStaysInTheRest",
                  R"({"data": [{"a": [1, 2)",
                  {},
                  R"({"data": [{"a": [1, 2)"},
        SplitCase{"AWrongBracketEndsTheTool",
                  R"({"data": [{"a": ]}, {}]})",
                  {R"(1 [[{"a": ]]])"},
                  R"({"data": [{}}, {}]})"}),
    CaseName());

// A tool is read in simdjson's DOM where it can be, and on demand where it holds a
// backslash or a number beyond the double range: each tool below, read with and without
// a backslash in a field the reader skips, gives the same tool and the same findings.
TEST(Import, ToolsReadInTheDomAsOnDemand) {
    // Levels of lists in a preset: with the document's object, the list, the tool, its
    // start values, the presets and the preset, 58 of them make the 64 levels read.
    const auto deep = [](size_t lists) {
        return R"({"type": "flat end mill", "geometry": {"DC": 6, "NOF": 2}, "start-values": {
                 "presets": [{"name": "Deep", "n": 1000, "v_f": 100, "q": )" +
               std::string(lists, '[') + std::string(lists, ']') + "}]}}";
    };
    const std::vector<std::string> tools = {
        R"({"type": "flat end mill", "unit": "millimeters", "description": "Flat 6", "vendor": "Acme",
            "product-id": "A-6", "BMC": "carbide", "geometry": {"DC": 6, "NOF": 3, "LCF": 18,
            "OAL": 60, "SFDM": 6, "RE": 0.5, "LB": 20, "CSP": false}, "post-process": {"number": 12},
            "start-values": {"presets": [{"name": "Rough", "material": {"query": "Aluminum 6061",
            "category": "aluminum"}, "n": 18000, "v_f": 2400, "v_f_plunge": 600, "v_f_ramp": 900,
            "stepover": 2.4, "stepdown": 6, "tool-coolant": "flood", "guid": "x"},
            {"name": "Finish", "material": {"category": "steel"}, "v_c": 120, "f_z": 0.03}]}})",
        R"({"type": "ball end mill", "unit": "inches", "description": "Ball 1/4", "geometry": {"DC": 0.25,
            "NOF": 2}, "start-values": {"*": {"n": 12000, "v_f": 60}, "presets": [{"n": 10000,
            "v_f": 50, "material": "not an object"}]}})",
        R"({"type": 7, "description": ["not", "text"], "geometry": {"DC": "6", "NOF": 2.5},
            "start-values": {"presets": [1, null, {"n": true, "v_f": {}}]}})",
        R"({"type": "flat end mill", "geometry": {"DC": 6, "NOF": 2, "LCF": 1e999},
            "start-values": {"presets": [{"name": "Huge", "n": 1e999, "v_f": 100, "v_c": 90,
            "f_z": 0.02}]}})",
        R"({"type": "face mill", "geometry": {"DC": 50, "NOF": 5}, "post-process": "none",
            "start-values": {"presets": [{"name": "A", "n": 1000, "v_f": 500}], "presets":
            [{"name": "B", "n": 1200, "v_f": 600}], "*": {"n": 900, "v_f": 450}}})",
        deep(58)};
    const auto library = [](const std::string& tool) {
        return ReadFusionJson("lib.json", R"({"data": [)" + tool + "]}");
    };
    const auto withBackslash = [](std::string tool) {
        return tool.insert(1, R"("guid": "a\/b", )");
    };
    const auto said = [](const SourceLibrary& read) {
        std::string all;
        for (const Finding& f : read.findings)
            all += f.message + "\n";
        for (const SourceTool& t : read.tools) {
            all += t.type + "|" + t.description + "|" + t.vendor + "|" + t.productId + "|" +
                   t.toolMaterial + "|" + std::to_string(t.number) + "|" +
                   ToolFileNumber(t.diameter) + "|" + std::to_string(t.flutes) + "|" + t.kept +
                   "\n";
            for (const SourcePreset& p : t.presets)
                all += p.material + "|" + p.name + "|" + ToolFileNumber(p.vc) + "|" +
                       ToolFileNumber(p.fz) + "|" + ToolFileNumber(p.n) + "|" +
                       ToolFileNumber(p.vf) + "|" + p.kept + "|" + ToolFileNumber(p.stepover) +
                       "|" + ToolFileNumber(p.stepdown) + "\n";
        }
        return all;
    };
    for (const std::string& tool : tools) {
        SCOPED_TRACE(tool);
        const SourceLibrary inDom = library(tool);
        const SourceLibrary onDemand = library(withBackslash(tool));
        EXPECT_FALSE(inDom.unreadable);
        EXPECT_EQ(said(inDom), said(onDemand));
    }
    // Nesting past the limit is refused either way.
    const std::string deeper = deep(59);
    EXPECT_TRUE(library(deeper).unreadable);
    EXPECT_TRUE(library(withBackslash(deeper)).unreadable);
}

// A library larger than the blocks it is read in gives what the same text gives whole,
// tools that straddle blocks among them.
TEST(Import, LibraryReadInBlocksAsWhole) {
    TempFolder folder;
    std::string json = R"({"version": 2, "data": [)";
    for (int i = 1; json.size() < (size_t{5} << 20) / 2; ++i)
        json +=
            (i > 1 ? ", " : "") + std::string(R"({"type": "flat end mill", "description": "T)") +
            std::to_string(i) + R"(", "vendor": ")" +
            std::string(static_cast<size_t>(i % 300), 'v') + R"(", "geometry": {"DC": )" +
            std::to_string(1 + i % 20) +
            R"(, "NOF": 2}, "start-values": {"presets": [{"name": "Wood", "n": 18000, "v_f": 3000}]}})";
    json += "]}";
    const SourceLibrary whole = ReadFusionJson("lib.json", json);
    const SourceLibrary read = ReadSource(folder.Write("lib.json", json));
    ASSERT_FALSE(read.unreadable) << read.findings[0].message;
    ASSERT_EQ(read.tools.size(), whole.tools.size());
    EXPECT_GT(read.tools.size(), 3000u);
    for (size_t i = 0; i < read.tools.size(); ++i) {
        EXPECT_EQ(read.tools[i].description, whole.tools[i].description);
        EXPECT_EQ(read.tools[i].vendor, whole.tools[i].vendor);
        EXPECT_EQ(read.tools[i].diameter, whole.tools[i].diameter);
    }
    // Cut short in the last block, it is no library.
    const SourceLibrary cut = ReadSource(folder.Write("cut.json", json.substr(0, json.size() - 1)));
    ASSERT_TRUE(cut.unreadable);
    EXPECT_NE(cut.findings[0].message.find("is not valid JSON"), std::string::npos);
}

// Tools are converted on workers while the next are parsed: the tools and what is said
// of them still come in the library's order, tools that are no objects among them.
TEST(Import, ToolsAndFindingsInTheLibrarysOrder) {
    std::string json = R"({"data": [)";
    for (int i = 1; i <= 60; ++i) {
        if (i > 1) json += ",";
        if (i % 5 == 0)
            json += "42";
        else
            json += R"({"type": ")" + std::string(i % 3 == 0 ? "drill" : "flat end mill") +
                    R"(", "description": "T)" + std::to_string(i) +
                    R"(", "geometry": {"DC": 6, "NOF": 2}, "start-values": {"presets": [
                       {"name": "Wood", "n": 18000, "v_f": )" +
                    std::to_string(i % 7 == 0 ? -1 : 3000) + "}]}}";
    }
    const SourceLibrary library = ReadFusionJson("lib.json", json + "]}");
    ASSERT_FALSE(library.unreadable);
    std::vector<int> tools, said;
    for (const SourceTool& tool : library.tools)
        tools.push_back(std::stoi(tool.where.substr(5)));
    for (const Finding& finding : library.findings)
        if (finding.message.rfind("tool ", 0) == 0)
            said.push_back(std::stoi(finding.message.substr(5)));
    EXPECT_TRUE(std::is_sorted(tools.begin(), tools.end()));
    EXPECT_EQ(tools.size(), 60u - 12 - 16 - 5); // no objects, drills, feeds below 0
    EXPECT_TRUE(std::is_sorted(said.begin(), said.end()));
    // No objects; presets skipped; drills and tools left without presets, 20 shown.
    EXPECT_EQ(said.size(), 12u + 5 + 20);
}

TEST(Import, ToolsWithoutUsableNumbersAreSkipped) {
    TempFolder folder;
    const std::string source = folder.Write("lib.json", R"({"data": [
      {"type": "flat end mill", "description": "Zero", "geometry": {"DC": 1e999, "NOF": 2},
       "start-values": {"presets": [{"v_c": 100, "f_z": 0.1}]}},
      {"type": "flat end mill", "description": "Wild", "geometry": {"DC": 6, "NOF": 2},
       "start-values": {"presets": [{"v_c": -1e300, "f_z": 0.1}, {"v_c": "fast"}]}},
      {"type": "flat end mill", "description": "Half", "geometry": {"DC": 6, "NOF": 2.5},
       "start-values": {"presets": [{"v_c": 100, "f_z": 0.1}]}}]})");
    const ImportRun run = Import({source, "-o", folder.Path("tools")});
    EXPECT_NE(run.out.find("tool 3 \"Half\" has 2.5 flutes (NOF), not a whole number: skipped"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("tool 1 \"Zero\" has no diameter (DC): skipped"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("tool 2 \"Wild\" has no usable cutting data: skipped"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("imported 0 tools into 0 tool files"), std::string::npos);
}

TEST(Import, NeverOverAFileUnlessForcedAndDryRunWritesNothing) {
    TempFolder folder;
    const std::string source = folder.Write("lib.json", kFusion);
    std::filesystem::create_directory(folder.Path("tools"));
    folder.Write("tools/ACME-FLAT-3-FLUTE-12-MM.INI", "mine");

    ImportRun run = Import({source, "-o", folder.Path("tools"), "--dry-run"});
    EXPECT_NE(run.out.find("would import 4 tools into 2 tool files"), std::string::npos) << run.out;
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

struct AcceptedCase {
    const char* name;
    std::string bytes;
    std::string file; // one of the tool files it gives
};

class AcceptedSource : public testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedSource, Imports) {
    TempFolder folder;
    const std::string source = folder.Write("source", GetParam().bytes);
    const ImportRun run = Import({source, "-o", folder.Path("tools")});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(std::filesystem::exists(folder.Path("tools/" + GetParam().file))) << run.out;
}

const std::string kOneTool = R"({"data": [{"type": "flat end mill", "description": "Flat",
    "geometry": {"DC": 6, "NOF": 2}, "start-values": {"presets": [{"n": 10000, "v_f": 500}]}}]})";

INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptedSource,
    testing::Values(
        AcceptedCase{"JsonWithByteOrderMark", "\xEF\xBB\xBF" + kOneTool, "flat-2-flute-6-mm.ini"},
        AcceptedCase{
            "CsvWithCarriageReturnsOnly",
            "tool,teeth,material,vc,diameter,fz\rT,2,Steel,100,6,0.05\rT,2,Steel,100,8,0.06\r",
            "t-2-flute-6-8-mm.ini"},
        AcceptedCase{"CsvWithCrlf",
                     "tool,teeth,material,vc,diameter,fz\r\nT,2,Steel,100,6,0.05\r\n",
                     "t-2-flute-6-mm.ini"},
        // A name the tool file cuts to 200 characters, twice in one tool: numbered, and
        // the number is never cut off again.
        AcceptedCase{"LongMaterialNameTwice",
                     "tool,teeth,material,vc,diameter,fz\nT,2," + std::string(250, 'M') +
                         ",100,6,0.05\nT,2," + std::string(250, 'M') + ",120,6,0.05\n",
                     "t-2-flute-6-mm.ini"}),
    CaseName());

// The import as data: what the command line prints and the desktop shows is read from
// the result, never from printed text.
TEST(Import, ResultAsData) {
    TempFolder folder;
    const std::string source = folder.Write("lib.json", kFusion);
    ImportRequest request;
    request.sources = {source};
    request.folder = folder.Path("tools");
    request.dryRun = true;
    const ImportResult trial = ::Import(request);
    EXPECT_EQ(trial.Status(), 0);
    EXPECT_FALSE(trial.written);
    EXPECT_FALSE(std::filesystem::exists(request.folder));
    EXPECT_EQ(trial.sourceTools, 4u);
    ASSERT_EQ(trial.tools.size(), 4u);
    EXPECT_EQ(trial.tools[0].description, "Flat 6mm");
    EXPECT_EQ(trial.tools[0].source, source);
    EXPECT_EQ(trial.tools[0].diameter, 6);
    const auto skipped = std::count_if(trial.findings.begin(), trial.findings.end(),
                                       [](const Finding& f) { return f.kind == "tools skipped"; });
    EXPECT_EQ(skipped, 2);
    EXPECT_EQ(ImportSummary(trial, request).rfind("would import 4 tools into ", 0), 0u);

    request.dryRun = false;
    const ImportResult done = ::Import(request);
    EXPECT_TRUE(done.written);
    for (const ImportedTool& tool : done.tools)
        EXPECT_TRUE(std::filesystem::exists(request.folder + "/" + tool.fileName)) << tool.fileName;
    std::ostringstream printed;
    PrintImport(done, request, false, printed);
    EXPECT_NE(printed.str().find("\"Flat 8mm\" -> " + done.tools[1].fileName + ", size 8"),
              std::string::npos)
        << printed.str();
}

// An imported file lists its sizes in ascending order, whatever the source's order.
TEST(Import, SizesAscending) {
    TempFolder folder;
    std::string tools;
    for (const char* d : {"0.25", "0.0625", "0.125", "0.03125"})
        tools +=
            std::string(tools.empty() ? "" : ",") +
            R"({"type": "flat end mill", "unit": "inches", "description": "Flat", "vendor": "A",
                    "geometry": {"DC": )" +
            d + R"(, "NOF": 2}, "start-values": {"presets": [{"v_c": 500, "f_z": 0.001}]}})";
    const std::string source = folder.Write("lib.json", "{\"data\": [" + tools + "]}");
    ImportRequest request;
    request.sources = {source};
    request.folder = folder.Path("tools");
    const ImportResult result = ::Import(request);
    ASSERT_EQ(result.Status(), 0);
    ASSERT_EQ(result.toolFiles, 1u);
    const ToolFileReader file(request.folder + "/" + result.tools[0].fileName);
    EXPECT_EQ(file.Sizes(), (std::vector<std::string>{"0.79375", "1.5875", "3.175", "6.35"}));
}

// Names of any length in a source are kept to kMaxSourceText bytes, cut between
// characters: a tool of a 100,000-byte description and a material of 100,000 "ä" give a
// tool file of a few kilobytes and one line per tool.
TEST(Import, NamesFromASourceAreBounded) {
    TempFolder folder;
    std::string umlauts;
    for (int i = 0; i < 100000; ++i)
        umlauts += "\xC3\xA4";
    const std::string source = folder.Write(
        "lib.json",
        R"({"data": [{"type": "flat end mill", "unit": "millimeters", "description": ")" +
            std::string(100000, 'x') +
            R"(", "geometry": {"DC": 6, "NOF": 2}, "start-values": {"presets": [
                          {"material": {"query": ")" +
            umlauts + R"("}, "v_c": 100, "f_z": 0.05}]}}]})");
    ImportRequest request;
    request.sources = {source};
    request.folder = folder.Path("tools");
    const ImportResult result = ::Import(request);
    ASSERT_EQ(result.Status(), 0);
    ASSERT_EQ(result.tools.size(), 1u);
    EXPECT_EQ(result.tools[0].description, std::string(197, 'x') + "\u2026");
    const std::string text = Read(request.folder + "/" + result.tools[0].fileName);
    EXPECT_LT(text.size(), 4000u);
    const size_t material = text.find("\xC3\xA4");
    ASSERT_NE(material, std::string::npos);
    EXPECT_NE(text.find(std::string("\xC3\xA4\u2026="), material), std::string::npos)
        << "cut between characters";
}

// A tool of more materials than a feed list the window reads whole can hold: one error
// naming the window's real limit, not one per preset.
TEST(Import, MoreMaterialsThanAFeedListHolds) {
    TempFolder folder;
    std::string presets;
    for (int m = 0; m < 999; ++m)
        presets += std::string(m ? "," : "") +
                   R"({"v_c": 100, "f_z": 0.0512, "material": {"query": "M)" + std::to_string(m) +
                   R"("}})";
    const std::string source = folder.Write(
        "lib.json",
        R"({"data": [{"type": "flat end mill", "unit": "millimeters", "description": "Many",
          "geometry": {"DC": 6, "NOF": 2}, "start-values": {"presets": [)" +
            presets + "]}}]}");
    const ImportRun run = Import({source, "-o", folder.Path("tools")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("characters, and the window reads 2047 of a value: 999 materials are "
                           "more than one tool file takes"),
              std::string::npos)
        << run.out.substr(0, 2000);
    EXPECT_EQ(run.out.find("preset M"), std::string::npos) << run.out.substr(0, 2000);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("tools")));
}

// One rule, whatever the format, for what a cutter and a preset must be.
struct RuleCase {
    const char* name;
    long double flutes, diameter;
    long double n, vf, vc, fz;
    bool cutter;
    std::string preset; // why the preset is skipped, "" when taken
};

class AcceptanceRule : public testing::TestWithParam<RuleCase> {};

TEST_P(AcceptanceRule, SameForEveryReader) {
    const RuleCase& c = GetParam();
    EXPECT_EQ(IsFluteCount(c.flutes) && IsDiameter(c.diameter), c.cutter);
    SourceTool tool;
    tool.flutes = 3;
    tool.diameter = 6;
    SourcePreset preset;
    EXPECT_EQ(SetPreset(preset, tool, c.n, c.vf, c.vc, c.fz), c.preset);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptanceRule,
    testing::Values(RuleCase{"SpeedsGiven", 3, 6, 7958, 716.22, 0, 0, true, ""},
                    RuleCase{"CuttingDataGiven", 1000, 10000, 0, 0, 150, 0.05L, true, ""},
                    RuleCase{"HalfAFlute", 2.5L, 6, 7958, 716.22, 0, 0, false, ""},
                    RuleCase{"TooManyFlutes", 1001, 6, 0, 0, 150, 0.05L, false, ""},
                    RuleCase{"NoDiameter", 3, 0, 0, 0, 150, 0.05L, false, ""},
                    RuleCase{"TenMetres", 3, 10000.5L, 0, 0, 150, 0.05L, false, ""},
                    RuleCase{"NoSizeAtAll", 3, 1e-300L, 0, 0, 150, 0.05L, false, ""},
                    RuleCase{
                        "NothingToComputeWith", 3, 6, 0, 716.22, 150, 0, true,
                        "has neither spindle speed and feed nor cutting speed and feed per tooth"},
                    RuleCase{"BeyondAnyFormula", 3, 6, HUGE_VALL, 716.22, 0, 0, true,
                             "has numbers out of range"}),
    CaseName());

// A library imported again without --force: every file is there already, said for the
// first 20 and counted for the rest.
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

struct NameCase {
    const char* name;
    std::string tool, file;
};

class SafeFileNames : public testing::TestWithParam<NameCase> {};

TEST_P(SafeFileNames, NoPathTricks) {
    EXPECT_EQ(SafeFileName(GetParam().tool), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SafeFileNames,
    testing::Values(NameCase{"Plain", "Flat end mill 3FL", "flat-end-mill-3fl.ini"},
                    NameCase{"ClimbsOut", "../../etc/passwd", "etc-passwd.ini"},
                    NameCase{"LeadingDotAndDash", ".-hidden", "hidden.ini"},
                    NameCase{"Controls",
                             "a\nb\x1B"
                             "c",
                             "a-b-c.ini"},
                    NameCase{"NonAscii", "Fräser Ø6", "fr-ser-6.ini"},
                    NameCase{"Empty", "///", "tool.ini"},
                    NameCase{"Long", std::string(300, 'a'), std::string(80, 'a') + ".ini"},
                    NameCase{"WindowsDevice", "CON", "con-tool.ini"},
                    NameCase{"WindowsDeviceBeforeADot", "com1.x", "com1-tool.x.ini"},
                    NameCase{"NoDevice", "console", "console.ini"},
                    NameCase{"TNumberInThreeDigits", "T7 Flat", "t007-flat.ini"},
                    NameCase{"TNumbersOnlyTheFirst", "T28/T25 Ball", "t028-t25-ball.ini"},
                    NameCase{"TNumberOfThreeDigits", "T122 Flat", "t122-flat.ini"},
                    NameCase{"NoTNumber", "T5", "t5.ini"}),
    CaseName());

// Two long names that make one file name: the second's number stays within the 80
// characters the docs promise.
TEST(Import, NumberedFileNamesWithinTheLimit) {
    TempFolder folder;
    const std::string name(90, 'a');
    const std::string source =
        folder.Write("lib.csv", "tool,teeth,material,vc,diameter,fz\n" + name +
                                    "x,2,Steel,100,6,0.05\n" + name + "y,2,Steel,100,6,0.05\n");
    ImportRequest request;
    request.sources = {source};
    request.folder = folder.Path("tools");
    request.dryRun = true;
    const ImportResult result = ::Import(request);
    ASSERT_EQ(result.tools.size(), 2u);
    EXPECT_EQ(result.tools[0].fileName, std::string(80, 'a') + ".ini");
    EXPECT_EQ(result.tools[1].fileName, std::string(78, 'a') + "-2.ini");
}

// A family is named by the description without its diameter: a number that only
// happens to equal the diameter stays ("Series 8"), one with a unit goes ("8mm", "8 mm").
TEST(Import, ProductLineKeepsNumbersThatAreNoDiameter) {
    std::vector<SourceTool> tools;
    for (const auto& [description, diameter] : {std::pair{"Series 8 8mm 4FL", 8.0L},
                                                {"Series 8 (10 mm) 4FL", 10.0L},
                                                {"Series 8 D12 4FL", 12.0L}}) {
        SourceTool tool;
        tool.file = "lib.json";
        tool.type = "flat end mill";
        tool.description = description;
        tool.diameter = diameter;
        tool.flutes = 4;
        tool.presets.push_back(
            {"Steel", "", 100, 0.05L, 100000 / (diameter * 3.14159265358979L), 0, ""});
        tools.push_back(tool);
    }
    std::vector<Finding> findings;
    const std::vector<PlannedFile> files = PlanToolFiles(tools, findings);
    ASSERT_EQ(files.size(), 1u) << (findings.empty() ? "" : findings[0].message);
    EXPECT_EQ(files[0].name, "Series 8 4FL 8-12 mm");
    EXPECT_EQ(files[0].fileName, "series-8-4fl-8-12-mm.ini");
}

// Names that look the same are one name: a composed "ä" and "a" + U+0308 are the same
// bytes in the files written, and names that differ in letter case in any script are told
// apart ("ÄRGER" and "ärger" as tools, materials named so within a tool).
TEST(Import, NamesUniqueInAnySpellingAndCase) {
    const auto tool = [](const char* description, long double diameter,
                         std::vector<const char*> materials) {
        SourceTool t;
        t.file = "lib.json";
        t.type = "flat end mill";
        t.description = BoundedText(description);
        t.diameter = diameter;
        t.flutes = 2;
        for (const char* material : materials)
            t.presets.push_back({BoundedText(material), "", 300, 0.05L, 0, 0, ""});
        return t;
    };
    const std::vector<SourceTool> tools = {
        tool("Fr\xC3\xA4ser", 6, {"Wood"}),         // composed
        tool("Fra\xCC\x88ser", 8, {"Wood"}),        // decomposed: the same line, one file
        tool("\xC3\x84RGER", 6, {"Wood"}),          // ÄRGER
        tool("\xC3\xA4rger", 6, {"Wood"}),          // ärger
        tool("Mix", 6, {"\xC3\x84L", "a\xCC\x88l"}) // ÄL, äl
    };
    std::vector<Finding> findings;
    std::vector<std::string> names;
    std::string text;
    for (const PlannedFile& file : PlanToolFiles(tools, findings)) {
        names.push_back(file.name);
        text += file.text;
    }
    EXPECT_EQ(names,
              (std::vector<std::string>{"Fr\xC3\xA4ser 2-flute 6-8 mm", "\xC3\x84RGER 2-flute 6 mm",
                                        "\xC3\xA4rger 2-flute 6 mm (2)", "Mix 2-flute 6 mm"}));
    EXPECT_EQ(text.find("a\xCC\x88"), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n\xC3\x84L="), std::string::npos) << text;
    EXPECT_NE(text.find("\r\n\xC3\xA4l 2="), std::string::npos) << text;
}

// A file's name begins with the T numbers of its tools, in the order of their sizes, so
// that typing "T25" in the tool list finds it; numbers several tools share tell nothing
// apart and stay out; a long run is cut with "…" before the product line.
struct NumberedNameCase {
    const char* name;
    std::vector<std::pair<long double, int>> tools; // diameter, T number
    std::vector<std::string> names;                 // of the files, in plan order
};

class NumberedNames : public testing::TestWithParam<NumberedNameCase> {};

TEST_P(NumberedNames, BeginWithTheirTNumbers) {
    std::vector<SourceTool> tools;
    for (const auto& [diameter, number] : GetParam().tools) {
        SourceTool tool;
        tool.file = "lib.json";
        tool.type = "ball end mill";
        tool.description = "Ball";
        tool.diameter = diameter;
        tool.flutes = 2;
        tool.number = number;
        tool.presets.push_back({"Wood", "", 300, 0.05L, 0, 0, ""});
        tools.push_back(tool);
    }
    std::vector<Finding> findings;
    std::vector<std::string> names;
    for (const PlannedFile& file : PlanToolFiles(tools, findings))
        names.push_back(file.name);
    EXPECT_EQ(names, GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(
    Import, NumberedNames,
    testing::Values(
        NumberedNameCase{"One", {{6, 122}}, {"T122 Ball 2-flute 6 mm"}},
        NumberedNameCase{"InSizeOrder", {{6, 25}, {4, 28}}, {"T28/T25 Ball 2-flute 4-6 mm"}},
        NumberedNameCase{"None", {{6, 0}, {4, 0}}, {"Ball 2-flute 4-6 mm"}},
        NumberedNameCase{
            "SharedNumberLeftOut", {{6, 1}, {4, 1}, {3, 2}}, {"T2 Ball 2-flute 3-6 mm"}},
        NumberedNameCase{"LongRunCut",
                         {{1, 1001}, {2, 1002}, {3, 1003}, {4, 1004}, {5, 1005}, {6, 1006}},
                         {"T1001/T1002/T1003/T1004/\u2026 Ball 2-flute 1-6 mm"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A preset's stepover and stepdown as the cut types of a family: one line where the
// sizes share the millimetres or the shares of D, else a line per size; one name with
// two cuts at a size told apart by the material.
struct CutPlanCase {
    const char* name;
    struct Preset {
        long double diameter;
        const char* material;
        const char* preset;
        long double stepover, stepdown;
    };
    std::vector<Preset> presets;
    std::vector<std::string> lines; // of [Cut Type_AE_AP], in order
};

class CutTypePlans : public testing::TestWithParam<CutPlanCase> {};

TEST_P(CutTypePlans, AsWrittenAndReadBack) {
    // The tools of one family: the same speeds by material, a size each.
    std::vector<SourceTool> tools;
    for (const CutPlanCase::Preset& p : GetParam().presets) {
        auto tool = std::find_if(tools.begin(), tools.end(),
                                 [&](const SourceTool& t) { return t.diameter == p.diameter; });
        if (tool == tools.end()) {
            SourceTool t;
            t.file = "lib.json";
            t.where = "tool " + std::to_string(tools.size() + 1);
            t.description = "Flat";
            t.type = "flat end mill";
            t.diameter = p.diameter;
            t.flutes = 3;
            tools.push_back(t);
            tool = tools.end() - 1;
        }
        SourcePreset preset;
        preset.material = p.material;
        preset.name = p.preset;
        SetFromCuttingData(preset, 100, 0.05L, p.diameter, 3);
        ASSERT_TRUE(SetEngagement(preset, p.stepover, p.stepdown));
        tool->presets.push_back(preset);
    }
    std::vector<Finding> findings;
    const std::vector<PlannedFile> files = PlanToolFiles(tools, findings);
    ASSERT_EQ(files.size(), 1u);
    const ToolFileModel model = ReadToolFile(TIniFile::FromText(files[0].text));
    std::vector<std::string> lines;
    for (const ToolFileModel::CutType& cut : model.cutTypes)
        lines.push_back(cut.name + "=" + cut.entry);
    EXPECT_EQ(lines, GetParam().lines) << files[0].text;
    EXPECT_EQ(VerifyToolFiles(files, findings), 0u)
        << (findings.empty() ? "" : findings.back().message);
}

using P = CutPlanCase::Preset;
INSTANTIATE_TEST_SUITE_P(
    Families, CutTypePlans,
    testing::Values(
        CutPlanCase{"OneSize", {P{6, "Steel", "Roughing", 2.4L, 6}}, {"Roughing=2.4,6"}},
        CutPlanCase{"SameMillimetres",
                    {P{6, "Steel", "Finish", 0.2L, 9}, P{8, "Steel", "Finish", 0.2L, 9}},
                    {"Finish=0.2,9"}},
        CutPlanCase{"SameShareOfD",
                    {P{6, "Steel", "Rough", 2.4L, 6}, P{10, "Steel", "Rough", 4, 10}},
                    {"Rough=0.4xD,1xD"}},
        CutPlanCase{"ALinePerSize",
                    {P{6, "Steel", "Rough", 2, 6}, P{10, "Steel", "Rough", 3, 12}},
                    {"Rough 6 mm=2,6", "Rough 10 mm=3,12"}},
        CutPlanCase{"NoNameTakesTheMaterial", {P{6, "Aluminium", "", 1, 3}}, {"Aluminium=1,3"}},
        CutPlanCase{"OneNameTwoMaterials",
                    {P{6, "Aluminium", "Roughing", 2, 6}, P{6, "Steel", "Roughing", 1, 3}},
                    {"Roughing Aluminium=2,6", "Roughing Steel=1,3"}}),
    CaseName());

// The check before writing finds a file that does not give back its presets.
TEST(Import, VerificationFindsAMismatch) {
    SourceTool tool;
    tool.file = "lib.json";
    tool.where = "tool 1";
    tool.description = "Flat";
    tool.type = "flat end mill";
    tool.diameter = 8;
    tool.flutes = 3;
    tool.presets.push_back({"Steel", "", 150, 0.036L, 5968.31L, 644.58L, ""});
    const std::vector<SourceTool> tools{tool};
    std::vector<Finding> findings;
    std::vector<PlannedFile> files = PlanToolFiles(tools, findings);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(VerifyToolFiles(files, findings), 0u);
    const size_t at = files[0].text.find("Steel=150,1");
    ASSERT_NE(at, std::string::npos);
    files[0].text.replace(at, 11, "Steel=160,1");
    EXPECT_EQ(VerifyToolFiles(files, findings), 1u);
    EXPECT_NE(findings.back().message.find("where the source has n 5968.31"), std::string::npos)
        << findings.back().message;

    // A cut type that does not give back the preset's stepover and stepdown.
    SetEngagement(tool.presets[0], 2, 8);
    const std::vector<SourceTool> cutting{tool};
    files = PlanToolFiles(cutting, findings);
    EXPECT_EQ(VerifyToolFiles(files, findings), 0u);
    const size_t cut = files[0].text.find("Steel=2,8");
    ASSERT_NE(cut, std::string::npos) << files[0].text;
    files[0].text.replace(cut, 9, "Steel=3,8");
    EXPECT_EQ(VerifyToolFiles(files, findings), 1u);
    EXPECT_NE(findings.back().message.find("cut type Steel gives ae, ap 3,8 where the source has "
                                           "stepover 2, stepdown 8 mm"),
              std::string::npos)
        << findings.back().message;
}

} // namespace
