// Vectric tool databases (.vtdb): SQLite. Tools (tool_geometry), their cutting data per
// material (tool_cutting_data, material) joined through tool_entity. A database is
// untrusted input: it is opened read-only and immutable (no journal, WAL or lock file is
// made beside it, and a read-only folder is no obstacle), its schema is not trusted,
// views, triggers and generated or virtual columns are refused, and a progress handler
// bounds the work, so nothing a file holds is ever run as SQL and no file runs long.
#include "import/Source.h"

#include "calc/Units.h"
#include "errors/Exceptions.h"
#include "files/AsciiCase.h"
#include "numeric/FigureText.h"
#include "numeric/NumberText.h"
#include "tools/ToolFile.h"

#include <sqlite3.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>

namespace {

// Table feed in mm/min from a feed in the database's rate units:
// 0 mm/s, 1 mm/min, 2 m/min, 3 in/s, 4 in/min, 5 ft/min.
bool FeedInMillimetresPerMinute(long double feed, int rateUnits, long double& out) {
    static const long double kFactor[] = {
        60, 1, 1000, 60 * kMillimetresPerInch, kMillimetresPerInch, kMetresPerFoot * 1000};
    if (rateUnits < 0 || rateUnits > 5) return false;
    out = feed * kFactor[rateUnits];
    return true;
}

const char* TypeName(int type) {
    switch (type) {
    case 0:
        return "ball nose";
    case 1:
        return "end mill";
    case 2:
        return "radiused end mill";
    default:
        return nullptr; // v-bits, drills, forms: not what Feedwright computes
    }
}

bool HasColumn(sqlite3* db, const char* table, const char* column) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, "SELECT 1 FROM pragma_table_info(?) WHERE name=?", -1, &raw, nullptr);
    if (!raw) return false;
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> s(raw, sqlite3_finalize);
    sqlite3_bind_text(raw, 1, table, -1, SQLITE_STATIC);
    sqlite3_bind_text(raw, 2, column, -1, SQLITE_STATIC);
    return sqlite3_step(raw) == SQLITE_ROW;
}

std::string Column(sqlite3_stmt* s, int i) {
    const unsigned char* text = sqlite3_column_text(s, i);
    return text ? reinterpret_cast<const char*>(text) : "";
}

constexpr const char* kTables[] = {"tool_geometry", "tool_cutting_data", "tool_entity", "material"};
// Virtual-machine steps a database may cost, in thousands: far more than reading the
// largest library takes (a million rows), far less than a second's work.
constexpr int kProgressStep = 1000;
constexpr int kMaxProgressSteps = 200000;

// A path as an SQLite URI (file:...), every byte but the unreserved ones escaped, so that
// no "?" or "#" in a file name can add parameters.
std::string FileUri(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    // An absolute path gets an empty authority ("file:///a"), so that one that starts with
    // "//" is never read as a host name.
    std::string uri = path.starts_with('/') ? "file://" : "file:";
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            uri += ch;
        else
            uri += {'%', kHex[c >> 4], kHex[c & 15]};
    }
    return uri + "?immutable=1";
}

int StopWhenTooLong(void* steps) {
    return ++*static_cast<int*>(steps) > kMaxProgressSteps;
}

// Why `table` is not one to read, "" when it is, or `kMissing` when there is none: it
// must be a real table whose columns are all stored as written.
constexpr const char* kMissing = "missing";
std::string TableFault(sqlite3* db, const char* table) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, "SELECT type, sql FROM sqlite_master WHERE name=?", -1, &raw, nullptr);
    if (!raw) return "is not a readable SQLite database";
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> s(raw, sqlite3_finalize);
    sqlite3_bind_text(raw, 1, table, -1, SQLITE_STATIC);
    if (sqlite3_step(raw) != SQLITE_ROW) return kMissing;
    if (Column(raw, 0) != "table" || FoldedCase(Column(raw, 1)).rfind("create virtual", 0) == 0)
        return std::string("is not a Vectric tool database: ") + table + " is not a plain table";
    // table_xinfo marks hidden (1) and generated (2, 3) columns.
    sqlite3_stmt* info = nullptr;
    sqlite3_prepare_v2(db, "SELECT hidden FROM pragma_table_xinfo(?) WHERE hidden <> 0", -1, &info,
                       nullptr);
    if (!info) return "is not a readable SQLite database";
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> columns(info, sqlite3_finalize);
    sqlite3_bind_text(info, 1, table, -1, SQLITE_STATIC);
    if (sqlite3_step(info) == SQLITE_ROW)
        return std::string("is not a Vectric tool database: ") + table +
               " has computed columns, which the importer does not run";
    return "";
}

// Why the database's schema is not one to read, or "" when it is.
std::string SchemaFault(sqlite3* db) {
    for (const char* table : kTables) {
        const std::string fault = TableFault(db, table);
        if (fault == kMissing)
            return std::string("is not a Vectric tool database: it has no table ") + table;
        if (!fault.empty()) return fault;
    }
    return "";
}

struct Machine {
    std::string id, name;
};

// The machines the database holds cutting data for, in the order its data first names
// them: by the name in its machine table, else "machine 1", "machine 2", ...
std::vector<Machine> Machines(sqlite3* db, std::string& fault) {
    std::vector<Machine> machines;
    if (!HasColumn(db, "tool_entity", "machine_id")) return machines;
    fault = TableFault(db, "machine");
    const bool named =
        fault.empty() && HasColumn(db, "machine", "id") && HasColumn(db, "machine", "name");
    if (fault == kMissing) fault.clear();
    if (!fault.empty()) return machines;
    const std::string query =
        std::string("SELECT e.machine_id, ") +
        (named ? "(SELECT name FROM machine WHERE id = e.machine_id)" : "''") +
        " FROM tool_entity e WHERE e.machine_id IS NOT NULL AND e.machine_id <> '' "
        "GROUP BY e.machine_id ORDER BY MIN(e.rowid)";
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &raw, nullptr) != SQLITE_OK) return machines;
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> s(raw, sqlite3_finalize);
    // Each machine by a name of its own: one its table names again ("Router" twice) is
    // told apart by its number, so that --machine can choose every one.
    std::set<std::string> taken;
    while (sqlite3_step(raw) == SQLITE_ROW) {
        const std::string number = "machine " + std::to_string(machines.size() + 1);
        std::string name = BoundedText(Column(raw, 1));
        if (name.empty()) name = number;
        if (!taken.insert(FoldedCase(name)).second) name += " (" + number + ")";
        taken.insert(FoldedCase(name));
        machines.push_back({Column(raw, 0), std::move(name)});
    }
    return machines;
}

// "\"A\", \"B\" and \"C\""
// The first kListed of more: "\"A\", \"B\", ... and 1,490 more".
std::string NameList(const std::vector<Machine>& machines) {
    constexpr size_t kListed = 10;
    const size_t shown = std::min(machines.size(), kListed);
    std::string list;
    for (size_t i = 0; i < shown; ++i)
        list += (i == 0                                                 ? ""
                 : i + 1 == machines.size() && machines.size() == shown ? " and "
                                                                        : ", ") +
                ("\"" + machines[i].name + "\"");
    if (machines.size() > shown)
        list += " and " + std::to_string(machines.size() - shown) + " more";
    return list;
}

// The machine whose cutting data is read: the one asked for by name (in any letter case),
// else the first, said in a note when there are several. Sets `why` when the one asked
// for is not there.
const Machine* ChosenMachine(const std::vector<Machine>& machines, const std::string& asked,
                             SourceLibrary& library, const std::string& file, std::string& why) {
    if (!asked.empty()) {
        for (const Machine& m : machines)
            if (EqualIgnoringCase(m.name, asked)) return &m;
        if (machines.empty())
            library.findings.push_back(
                {file, 0, Severity::Note,
                 "holds no cutting data for a particular machine: --machine is not used"});
        else
            why = "has no machine \"" + asked + "\": its machines are " + NameList(machines);
        return nullptr;
    }
    if (machines.size() < 2) return nullptr;
    library.findings.push_back({file, 0, Severity::Note,
                                "holds cutting data for " + std::to_string(machines.size()) +
                                    " machines, " + NameList(machines) + ": imported those for \"" +
                                    machines[0].name + "\" (--machine NAME takes another)"});
    return &machines[0];
}

// What a templated tool name is filled in with beyond the tool itself: the geometry's
// flute count as the database gives it (also for tools that are skipped) and its
// included angle (v-bits), 0 where it has none.
struct NameFields {
    double flutes = 0, includedAngle = 0;
};

// A number of a name field: "|.1" asks for 1 decimal, else as a tool file writes it.
std::string FieldNumber(long double value, std::string_view format) {
    if (format.size() == 2 && format[0] == '.' && format[1] >= '0' && format[1] <= '9')
        return FigureText(value, format[1] - '0');
    return ToolFileNumber(value);
}

// A templated tool name filled in as the program fills it: {Tool Type}, {Diameter} (in the
// tool's units; {Diameter|F} as a fraction of an inch where it is one), {Units Short}
// (mm or "), {Units} (mm or inch), {Flutes} and {Num Flutes}, {Included Angle} (with
// "|.0" its decimals); any other field is left out.
//   "{Tool Type} ({Diameter|F}{Units Short})" -> "end mill (1/4")"
//   "{Num Flutes} Flute {Tool Type}" -> "2 Flute end mill"
std::string ExpandedName(const std::string& name, const SourceTool& tool, const NameFields& more) {
    const std::string inInches = InchSize(tool.diameter); // 1/4" or 0.236"
    const std::string number =
        tool.inch ? inInches.substr(0, inInches.size() - 1) : ToolFileNumber(tool.diameter);
    std::string out;
    for (size_t at = 0; at < name.size();) {
        const size_t open = name.find('{', at);
        const size_t close = open == std::string::npos ? std::string::npos : name.find('}', open);
        if (close == std::string::npos) {
            out += name.substr(at);
            break;
        }
        out += name.substr(at, open - at);
        const std::string field = name.substr(open + 1, close - open - 1);
        const std::string key = field.substr(0, field.find('|'));
        const std::string_view format = field.find('|') == std::string::npos
                                            ? ""
                                            : std::string_view(field).substr(key.size() + 1);
        if (key == "Tool Type")
            out += tool.type;
        else if (key == "Diameter")
            out += format.starts_with('.')
                       ? FieldNumber(tool.diameter / (tool.inch ? kMillimetresPerInch : 1), format)
                       : number;
        else if (key == "Units Short")
            out += tool.inch ? "\"" : " mm";
        else if (key == "Units")
            out += tool.inch ? " inch" : " mm";
        else if (key == "Flutes" || key == "Num Flutes")
            out += FieldNumber(more.flutes, format);
        else if (key == "Included Angle")
            out += FieldNumber(more.includedAngle, format);
        at = close + 1;
    }
    return out;
}

using Database = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;
using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

// Opens `path` read-only and immutable, with the limits untrusted input gets: no text
// longer than 1 MiB, no schema trusted, no trigger or view run, the work bounded by
// `steps`. Null, with `why`, when it cannot be opened.
Database OpenDatabase(const std::string& path, int& steps, std::string& why) {
    // However its pages lie about what they hold, a database is read within this much of
    // SQLite's memory; past it, a query fails (SQLITE_NOMEM) and the source is refused.
    constexpr sqlite3_int64 kMaxSqliteHeap = sqlite3_int64{48} << 20;
    sqlite3_hard_heap_limit64(kMaxSqliteHeap);
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(FileUri(path).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(raw);
        why = "cannot be opened as an SQLite database";
        return Database(nullptr, sqlite3_close);
    }
    Database db(raw, sqlite3_close);
    sqlite3_limit(raw, SQLITE_LIMIT_LENGTH, 1 << 20);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_progress_handler(raw, kProgressStep, StopWhenTooLong, &steps);
    return db;
}

// The query of every tool with its cutting data, a row per tool and material: the tool
// geometry's rowid 0 and columns 1-4, the cutting data's 5-10, the material's rowid 11,
// the tool number 12 (the T number on the machine, where the database has one) and the
// included angle 13 (where the geometry has one). With a machine chosen, only its cutting
// data and what is for any machine. Texts are not in it but looked up by rowid (Texts):
// SQLite sorts the rows with every column, and a name of a megabyte in 2,000 rows would
// make that two gigabytes.
std::string ToolQuery(sqlite3* db, bool machineChosen) {
    return "SELECT g.rowid, g.tool_type, g.units, g.diameter, g.num_flutes, "
           "c.rate_units, c.feed_rate, c.plunge_rate, c.spindle_speed, c.stepdown, c.stepover, "
           "m.rowid, " +
           std::string(HasColumn(db, "tool_cutting_data", "tool_number") ? "c.tool_number, "
                                                                         : "0, ") +
           std::string(HasColumn(db, "tool_geometry", "included_angle") ? "g.included_angle "
                                                                        : "0 ") +
           "FROM tool_geometry g LEFT JOIN tool_entity e ON g.id = e.tool_geometry_id " +
           std::string(machineChosen
                           ? "AND (e.machine_id IS NULL OR e.machine_id = '' OR e.machine_id = ?1) "
                           : "") +
           "LEFT JOIN tool_cutting_data c ON c.id = e.tool_cutting_data_id "
           "LEFT JOIN material m ON m.id = e.material_id "
           "ORDER BY g.rowid, e.rowid";
}

// The names of tools and materials by rowid, each read once and bounded (BoundedText).
class Texts {
  public:
    explicit Texts(sqlite3* db)
        : names_(Prepare(db, "SELECT name_format FROM tool_geometry WHERE rowid = ?")),
          materials_(Prepare(db, "SELECT name FROM material WHERE rowid = ?")) {}

    std::string Name(sqlite3_int64 rowid) { return Look(names_.get(), rowid); }
    const std::string& Material(sqlite3_int64 rowid) {
        const auto [it, added] = materialsRead_.try_emplace(rowid);
        if (added) it->second = Look(materials_.get(), rowid);
        return it->second;
    }

  private:
    static Statement Prepare(sqlite3* db, const char* sql) {
        sqlite3_stmt* raw = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
        return Statement(raw, sqlite3_finalize);
    }
    static std::string Look(sqlite3_stmt* s, sqlite3_int64 rowid) {
        if (!s) return "";
        sqlite3_reset(s);
        sqlite3_bind_int64(s, 1, rowid);
        return sqlite3_step(s) == SQLITE_ROW ? BoundedText(Column(s, 0)) : "";
    }

    Statement names_, materials_;
    std::unordered_map<sqlite3_int64, std::string> materialsRead_;
};

// The tool of a row, the `index`-th of the database (from 1), metric.
SourceTool ToolOfRow(sqlite3_stmt* row, Texts& texts, const std::string& file, size_t index) {
    SourceTool tool;
    tool.file = file;
    tool.where = "tool " + std::to_string(index);
    tool.description = texts.Name(sqlite3_column_int64(row, 0));
    tool.inch = sqlite3_column_int(row, 2) == 1;
    tool.diameter = sqlite3_column_double(row, 3) * (tool.inch ? kMillimetresPerInch : 1);
    const double flutes = sqlite3_column_double(row, 4);
    tool.flutes = IsFluteCount(flutes) ? static_cast<int>(flutes) : 0;
    const char* name = TypeName(sqlite3_column_int(row, 1));
    tool.type = name ? name : "";
    // Names made from a template ("{Tool Type} ({Diameter|F}{Units Short})") are filled
    // in as the program fills them.
    if (tool.description.find('{') != std::string::npos)
        tool.description = BoundedText(
            ExpandedName(tool.description, tool, {flutes, sqlite3_column_double(row, 13)}));
    return tool;
}

// The cutting data of a row for `tool`, or none: rate units the importer does not know
// (a warning on `library`), or numbers no formula takes (a database may hold
// infinities; the tool itself says what is wrong with it). What the window has no place
// for (the plunge rate, a stepover and stepdown that make no cut type) is kept as text.
std::optional<SourcePreset> PresetOfRow(sqlite3_stmt* row, Texts& texts, const SourceTool& tool,
                                        SourceLibrary& library) {
    const long double scale = tool.inch ? kMillimetresPerInch : 1;
    long double vf = 0;
    const int rateUnits = sqlite3_column_int(row, 5);
    if (!FeedInMillimetresPerMinute(sqlite3_column_double(row, 6), rateUnits, vf)) {
        library.AddOfKind("presets with unknown rate units",
                          {tool.file, 0, Severity::Warning,
                           tool.where + " \"" + tool.description + "\": rate units " +
                               std::to_string(rateUnits) + " are unknown: skipped"});
        return std::nullopt;
    }
    SourcePreset preset;
    if (sqlite3_column_type(row, 11) != SQLITE_NULL) // else the row names no material
        preset.material = texts.Material(sqlite3_column_int64(row, 11));
    if (!IsDiameter(tool.diameter) || tool.flutes < 1 ||
        !SetPreset(preset, tool, sqlite3_column_double(row, 8), vf, 0, 0).empty())
        return std::nullopt;
    long double plunge = 0;
    if (FeedInMillimetresPerMinute(sqlite3_column_double(row, 7), rateUnits, plunge) && plunge > 0)
        Keep(preset.kept, "plunge " + std::to_string(static_cast<long>(plunge + 0.5L)) + " mm/min");
    const double stepdown = sqlite3_column_double(row, 9),
                 stepover = sqlite3_column_double(row, 10);
    if (!SetEngagement(preset, stepover * scale, stepdown * scale)) {
        for (const auto& [column, what] : {std::pair{9, "stepdown"}, {10, "stepover"}})
            if (const double v = sqlite3_column_double(row, column); v > 0)
                Keep(preset.kept, std::string(what) + " " + FloatToStr(v * scale, '.') + " mm");
    }
    return preset;
}

// The tools read, each with its cutting data, and the cutting data for any material
// kept aside by tool: a tool with no other gets it as "Any material".
struct ToolsRead {
    std::map<std::string, size_t> byId;          // geometry id -> index in library.tools
    std::map<std::string, SourcePreset> generic; // cutting data without a material, by tool
};

// Reads every row of `query` into `library`; "" or why the database cannot be read.
std::string ReadRows(sqlite3* db, sqlite3_stmt* query, const std::string& file,
                     SourceLibrary& library, ToolsRead& read) {
    Texts texts(db);
    int rows = 0;
    int status;
    while ((status = sqlite3_step(query)) == SQLITE_ROW) {
        if (++rows > static_cast<int>(kMaxSourcePresets)) return TooManyPresets();
        const std::string id = Column(query, 0);
        if (!read.byId.count(id)) {
            read.byId[id] = library.tools.size();
            library.tools.push_back(ToolOfRow(query, texts, file, library.tools.size() + 1));
            if (library.tools.size() > kMaxSourceTools) return TooManyTools();
        }
        SourceTool& tool = library.tools[read.byId[id]];
        if (const int number = sqlite3_column_int(query, 12);
            tool.number == 0 && number > 0 && number < 1000000)
            tool.number = number;
        std::optional<SourcePreset> preset = PresetOfRow(query, texts, tool, library);
        if (!preset) continue;
        if (preset->material.empty())
            read.generic[id] = std::move(*preset);
        else
            tool.presets.push_back(std::move(*preset));
    }
    if (status == SQLITE_INTERRUPT)
        return "takes more work to read than any tool library does: not read";
    if (status != SQLITE_DONE) return "cannot be read: " + std::string(sqlite3_errmsg(db));
    return "";
}

// Keeps the milling cutters with cutting data, saying of each other tool why it is
// skipped; a tool whose only cutting data is for any material gets it as such.
void KeepCutters(const std::string& file, ToolsRead& read, SourceLibrary& library) {
    for (const auto& [id, index] : read.byId) {
        SourceTool& tool = library.tools[index];
        if (tool.presets.empty() && read.generic.count(id)) {
            SourcePreset preset = read.generic[id];
            preset.material = kAnyMaterial;
            tool.presets.push_back(std::move(preset));
        }
    }
    std::vector<SourceTool> tools;
    for (SourceTool& tool : library.tools) {
        const std::string named = tool.where + " \"" + tool.description + "\"";
        const auto skip = [&](const std::string& why) {
            library.AddOfKind("tools skipped",
                              {file, 0, Severity::Note, named + why + ": skipped"});
        };
        if (tool.type.empty())
            skip(" is no milling cutter (a v-bit, drill or form tool)");
        else if (!IsDiameter(tool.diameter) || tool.flutes < 1)
            skip(" has no diameter or a flute count that is no whole number");
        else if (tool.presets.empty())
            skip(" has no cutting data");
        else
            tools.push_back(std::move(tool));
    }
    library.tools = std::move(tools);
}

} // namespace

SourceLibrary ReadVectricDatabase(const std::string& file, const std::string& path,
                                  const std::string& machine) {
    SourceLibrary library;
    const auto fail = [&](const std::string& why) { return library.Unreadable(file, why); };
    int steps = 0;
    std::string why;
    const Database db = OpenDatabase(path, steps, why);
    if (!db) return fail(why);
    if (const std::string fault = SchemaFault(db.get()); !fault.empty()) return fail(fault);
    // Cutting data for several machines: only the chosen machine's, and what is for any.
    const std::vector<Machine> machines = Machines(db.get(), why);
    if (!why.empty()) return fail(why);
    const Machine* chosen = ChosenMachine(machines, machine, library, file, why);
    if (!why.empty()) return fail(why);
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db.get(), ToolQuery(db.get(), chosen).c_str(), -1, &raw, nullptr) !=
        SQLITE_OK)
        return fail("is not a Vectric tool database: " + std::string(sqlite3_errmsg(db.get())));
    const Statement query(raw, sqlite3_finalize);
    if (chosen) sqlite3_bind_text(raw, 1, chosen->id.c_str(), -1, SQLITE_TRANSIENT);
    ToolsRead read;
    if (why = ReadRows(db.get(), raw, file, library, read); !why.empty()) return fail(why);
    KeepCutters(file, read, library);
    return library;
}
