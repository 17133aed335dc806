// What the importer's tests share: a run of feedwright-import with its output, a file
// read back, and the libraries several tests import.
#pragma once

#include "import/ImportCommand.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace import_test {

inline std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct ImportRun {
    int status;
    std::string out, err;
};

inline ImportRun Import(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = RunImport(args, out, err);
    return {status, out.str(), err.str()};
}

// A Fusion 360 library of one metric flat end mill line: 6, 8 and 10 mm with the same
// cutting speed per material; 12 mm runs aluminium slower; a holder; a tool without
// presets.
inline const char* const kFusion = R"({"version": 2, "data": [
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

inline void Sql(sqlite3* db, const std::string& text) {
    char* message = nullptr;
    ASSERT_EQ(sqlite3_exec(db, text.c_str(), nullptr, nullptr, &message), SQLITE_OK) << message;
}

// The four tables of a Vectric database, as far as the importer reads them.
inline const char* const kVectricSchema =
    "CREATE TABLE tool_geometry (id TEXT, name_format TEXT, tool_type INTEGER, units INTEGER, "
    "diameter REAL, num_flutes INTEGER);"
    "CREATE TABLE tool_cutting_data (id TEXT, rate_units INTEGER, feed_rate REAL, plunge_rate "
    "REAL, "
    "spindle_speed INTEGER, stepdown REAL, stepover REAL);"
    "CREATE TABLE tool_entity (id TEXT, material_id TEXT, machine_id TEXT, tool_geometry_id TEXT, "
    "tool_cutting_data_id TEXT);"
    "CREATE TABLE material (id TEXT, name TEXT);";

} // namespace import_test
