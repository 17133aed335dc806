// Fusion 360 / HSM tool libraries: {"data": [tool, ...]} as JSON, or a zip (.tools)
// holding that JSON. Read with simdjson's on-demand parser: one pass over the text in
// place, each tool taken as it comes, so memory stays near the file's own size and a
// large library reads at the speed of the disk.
#include "import/Source.h"

#include "calc/Units.h"
#include "errors/Exceptions.h"
#include "threads/OrderedWork.h"

#include <simdjson.h>
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>

namespace {

namespace od = simdjson::ondemand;
constexpr size_t kMaxDepth = 64;
// A tool of a real library has a few presets; a thousand is already no tool a tool file
// can hold (the window lists a material per preset).
constexpr size_t kMaxPresetsPerTool = 1000;
// The parser keeps 4 bytes for each value, comma and colon of the text: a source dense
// with them is refused before that index outgrows the memory budget (32 MB).
constexpr size_t kMaxJsonTokens = 8'000'000;

// Every value the reader meets is checked to be valid JSON, also where it is skipped:
// the on-demand parser does not check what it skips over, and a library with a broken
// value inside is an error, not a library read in part.
simdjson::error_code Validate(od::value value, size_t depth = 0);

// Whether `token` is a number as JSON writes it: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool IsJsonNumber(std::string_view token) {
    while (!token.empty() && (token.back() == ' ' || token.back() == '\t' || token.back() == '\r' ||
                              token.back() == '\n'))
        token.remove_suffix(1);
    size_t i = 0;
    const auto digits = [&] {
        const size_t from = i;
        while (i < token.size() && token[i] >= '0' && token[i] <= '9')
            ++i;
        return i - from;
    };
    if (i < token.size() && token[i] == '-') ++i;
    if (i < token.size() && token[i] == '0')
        ++i;
    else if (digits() == 0)
        return false;
    if (i < token.size() && token[i] == '.' && (++i, digits() == 0)) return false;
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == token.size();
}

simdjson::error_code Validate(od::value value, size_t depth) {
    // The parser leaves depth to its reader: the walk stops where no library nests. The
    // iterator's depth counts the containers this value opens or stands in, the document
    // itself being 1; the walk's own count bounds the recursion.
    if (depth > kMaxDepth) return simdjson::DEPTH_ERROR;
    od::json_type type;
    if (auto e = value.type().get(type)) return e;
    if ((type == od::json_type::object || type == od::json_type::array) &&
        static_cast<size_t>(value.current_depth()) > kMaxDepth)
        return simdjson::DEPTH_ERROR;
    switch (type) {
    case od::json_type::object: {
        od::object object;
        if (auto e = value.get_object().get(object)) return e;
        for (auto result : object) {
            od::field field;
            if (auto e = std::move(result).get(field)) return e;
            std::string_view key;
            if (auto e = field.unescaped_key().get(key)) return e;
            if (auto e = Validate(field.value(), depth + 1)) return e;
        }
        return simdjson::SUCCESS;
    }
    case od::json_type::array: {
        od::array array;
        if (auto e = value.get_array().get(array)) return e;
        for (auto result : array) {
            od::value element;
            if (auto e = result.get(element)) return e;
            if (auto e = Validate(element, depth + 1)) return e;
        }
        return simdjson::SUCCESS;
    }
    case od::json_type::number: {
        // 1e999 is JSON, though no double holds it: the parser refuses it, the reader
        // takes it as no number.
        double number;
        if (value.get_double().get(number) == simdjson::SUCCESS) return simdjson::SUCCESS;
        return IsJsonNumber(value.raw_json_token()) ? simdjson::SUCCESS : simdjson::NUMBER_ERROR;
    }
    case od::json_type::string: {
        std::string_view text;
        return value.get_string().get(text);
    }
    case od::json_type::boolean: {
        bool truth;
        return value.get_bool().get(truth);
    }
    case od::json_type::null: {
        bool isNull = false;
        if (auto e = value.is_null().get(isNull)) return e;
        return isNull ? simdjson::SUCCESS : simdjson::N_ATOM_ERROR;
    }
    }
    return simdjson::INCORRECT_TYPE;
}

// A finite number into `number`, or 0 for anything else (a string, null, 1e999).
simdjson::error_code Number(od::value value, double& number) {
    number = 0;
    od::json_type type;
    if (auto e = value.type().get(type)) return e;
    if (type != od::json_type::number) return Validate(value);
    double read = 0;
    if (value.get_double().get(read) == simdjson::SUCCESS) {
        if (std::isfinite(read)) number = read;
        return simdjson::SUCCESS;
    }
    return IsJsonNumber(value.raw_json_token()) ? simdjson::SUCCESS : simdjson::NUMBER_ERROR;
}

// A string into `text` (bounded: BoundedText), or "" for anything else.
simdjson::error_code Text(od::value value, std::string& text) {
    text.clear();
    od::json_type type;
    if (auto e = value.type().get(type)) return e;
    if (type != od::json_type::string) return Validate(value);
    std::string_view read;
    if (auto e = value.get_string().get(read)) return e;
    text = BoundedText(read);
    return simdjson::SUCCESS;
}

// An object into `object`; anything else is validated and `isObject` is false.
simdjson::error_code Object(od::value value, od::object& object, bool& isObject) {
    isObject = false;
    od::json_type type;
    if (auto e = value.type().get(type)) return e;
    if (type != od::json_type::object) return Validate(value);
    isObject = true;
    return value.get_object().get(object);
}

std::string Decimal(double value) {
    char text[64];
    // Whole numbers (feeds of 300 mm/min) are most of them, and the quickest to write.
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        const auto [end, error] =
            std::to_chars(text, text + sizeof text, static_cast<long long>(value));
        return std::string(text, end);
    }
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return error == std::errc() ? std::string(text, end) : std::string("?");
}

// Every milling cutter: end, ball, bull nose, face, slot, dovetail, lollipop, tapered,
// chamfer, radius and form mills, and the circle-segment cutters (barrel, lens, oval,
// taper). Thread mills, drills, taps, reamers, holders, probes, turning and cutting
// heads are not what Feedwright computes.
bool IsMillingType(const std::string& type) {
    return (type.find("mill") != std::string::npos && type != "thread mill") ||
           type.rfind("circle segment", 0) == 0;
}

// A preset as written, in the library's units.
struct RawPreset {
    std::string name, query, category, coolant;
    double n = 0, vf = 0, vc = 0, fz = 0;
    double plunge = 0, ramp = 0, leadIn = 0, leadOut = 0, stepdown = 0, stepover = 0; // kept
};

// A tool as written: the unit may come after the numbers, so they are scaled at the end.
struct RawTool {
    std::string type, description, vendor, productId, material, unit;
    double number = 0; // the post-process (T) number
    double diameter = 0, flutes = 0;
    double fluteLength = 0, overallLength = 0, shank = 0, cornerRadius = 0, bodyLength = 0; // kept
    std::vector<RawPreset> presets;
    bool hasPresets = false;
    bool presetsOverCap = false; // more than kMaxPresetsPerTool
};

// Calls `take(key, value)` for each field of `object`, keys compared as written (a key
// spelt with escapes is no key this reader knows).
template <class Take> simdjson::error_code Fields(od::object object, Take take) {
    for (auto result : object) {
        od::field field;
        if (auto e = std::move(result).get(field)) return e;
        if (auto e = take(field.key(), field.value())) return e;
    }
    return simdjson::SUCCESS;
}

simdjson::error_code ReadPreset(od::object object, RawPreset& p) {
    return Fields(object, [&](od::raw_json_string key, od::value value) -> simdjson::error_code {
        if (key == "name")
            return Text(value, p.name);
        else if (key == "n")
            return Number(value, p.n);
        else if (key == "v_f")
            return Number(value, p.vf);
        else if (key == "v_c")
            return Number(value, p.vc);
        else if (key == "f_z")
            return Number(value, p.fz);
        else if (key == "tool-coolant")
            return Text(value, p.coolant);
        else if (key == "v_f_plunge")
            return Number(value, p.plunge);
        else if (key == "v_f_ramp")
            return Number(value, p.ramp);
        else if (key == "v_f_leadIn")
            return Number(value, p.leadIn);
        else if (key == "v_f_leadOut")
            return Number(value, p.leadOut);
        else if (key == "stepdown")
            return Number(value, p.stepdown);
        else if (key == "stepover")
            return Number(value, p.stepover);
        else if (key == "material") {
            od::object material;
            bool isObject = false;
            if (auto e = Object(value, material, isObject); e || !isObject) return e;
            return Fields(material,
                          [&](od::raw_json_string k, od::value v) -> simdjson::error_code {
                              if (k == "query")
                                  return Text(v, p.query);
                              else if (k == "category")
                                  return Text(v, p.category);
                              return Validate(v);
                          });
        }
        return Validate(value);
    });
}

// The tool's post-processing block: its T number.
simdjson::error_code ReadPostProcess(od::value value, RawTool& t) {
    od::object post;
    bool isObject = false;
    if (auto e = Object(value, post, isObject); e || !isObject) return e;
    return Fields(post, [&](od::raw_json_string k, od::value v) -> simdjson::error_code {
        if (k == "number") return Number(v, t.number);
        return Validate(v);
    });
}

// The tool's geometry: diameter, flutes, and the lengths and radii kept as text.
simdjson::error_code ReadGeometry(od::value value, RawTool& t) {
    od::object geometry;
    bool isObject = false;
    if (auto e = Object(value, geometry, isObject); e || !isObject) return e;
    return Fields(geometry, [&](od::raw_json_string k, od::value v) -> simdjson::error_code {
        if (k == "DC")
            return Number(v, t.diameter);
        else if (k == "NOF")
            return Number(v, t.flutes);
        else if (k == "LCF")
            return Number(v, t.fluteLength);
        else if (k == "OAL")
            return Number(v, t.overallLength);
        else if (k == "SFDM")
            return Number(v, t.shank);
        else if (k == "RE")
            return Number(v, t.cornerRadius);
        else if (k == "LB")
            return Number(v, t.bodyLength);
        return Validate(v);
    });
}

// The tool's presets, past kMaxPresetsPerTool still read for their validity, not kept.
simdjson::error_code ReadPresets(od::value value, RawTool& t) {
    od::array presets;
    if (auto e = value.get_array().get(presets)) return e;
    t.hasPresets = true;
    for (auto result : presets) {
        od::value element;
        if (auto e = result.get(element)) return e;
        od::object preset;
        bool isObject = false;
        if (auto e = Object(element, preset, isObject)) return e;
        if (!isObject) continue;
        RawPreset p;
        if (auto e = ReadPreset(preset, p)) return e;
        if (t.presets.size() < kMaxPresetsPerTool)
            t.presets.push_back(std::move(p));
        else
            t.presetsOverCap = true;
    }
    return simdjson::SUCCESS;
}

// The tool's start values: its presets, or in older libraries one set of start values
// under "*", for any material.
simdjson::error_code ReadStartValues(od::value value, RawTool& t) {
    od::object start;
    bool isObject = false;
    if (auto e = Object(value, start, isObject); e || !isObject) return e;
    return Fields(start, [&](od::raw_json_string k, od::value v) -> simdjson::error_code {
        od::json_type type;
        if (auto e = v.type().get(type)) return e;
        if (k == "*" && type == od::json_type::object) {
            od::object values;
            if (auto e = v.get_object().get(values)) return e;
            RawPreset p;
            if (auto e = ReadPreset(values, p)) return e;
            if (p.name.empty()) p.name = kAnyMaterial;
            t.hasPresets = true;
            t.presets.insert(t.presets.begin(), std::move(p));
            return simdjson::SUCCESS;
        }
        if (k == "presets" && type == od::json_type::array) return ReadPresets(v, t);
        return Validate(v);
    });
}

simdjson::error_code ReadTool(od::object object, RawTool& t) {
    return Fields(object, [&](od::raw_json_string key, od::value value) -> simdjson::error_code {
        if (key == "type")
            return Text(value, t.type);
        else if (key == "unit")
            return Text(value, t.unit);
        else if (key == "description")
            return Text(value, t.description);
        else if (key == "vendor")
            return Text(value, t.vendor);
        else if (key == "product-id")
            return Text(value, t.productId);
        else if (key == "post-process")
            return ReadPostProcess(value, t);
        else if (key == "BMC")
            return Text(value, t.material);
        else if (key == "geometry")
            return ReadGeometry(value, t);
        else if (key == "start-values")
            return ReadStartValues(value, t);
        return Validate(value);
    });
}

// The raw tool's cutter, metric: type, diameter and flutes by the importers' one rule,
// its geometry kept as text. False, with `why`, when it is no milling cutter to import.
bool TakeCutter(const RawTool& raw, SourceTool& tool, std::string& why) {
    tool.type = raw.type;
    tool.description = raw.description;
    tool.vendor = raw.vendor;
    tool.productId = raw.productId;
    tool.toolMaterial = raw.material;
    if (raw.number >= 1 && raw.number < 1e6 && raw.number == std::floor(raw.number))
        tool.number = static_cast<int>(raw.number);
    tool.inch = raw.unit == "inches";
    if (!IsMillingType(tool.type)) {
        why = tool.type.empty() ? std::string("has no type")
                                : "is a " + tool.type + ", not a milling cutter";
        return false;
    }
    tool.diameter = raw.diameter * (tool.inch ? kMillimetresPerInch : 1);
    if (!IsDiameter(tool.diameter)) {
        why = "has no diameter (DC)";
        return false;
    }
    if (!IsFluteCount(raw.flutes)) {
        why = raw.flutes >= 1 && raw.flutes <= kMaxFlutes
                  ? "has " + Decimal(raw.flutes) + " flutes (NOF), not a whole number"
                  : "has no number of flutes (NOF)";
        return false;
    }
    tool.flutes = static_cast<int>(raw.flutes);
    const char* unit = tool.inch ? " in" : " mm";
    for (const auto& [key, v] : {std::pair{"LCF", raw.fluteLength},
                                 {"OAL", raw.overallLength},
                                 {"SFDM", raw.shank},
                                 {"RE", raw.cornerRadius},
                                 {"LB", raw.bodyLength}})
        if (v > 0) Keep(tool.kept, std::string(key) + " " + Decimal(v) + unit);
    if (!tool.productId.empty()) Keep(tool.kept, "product id " + tool.productId);
    return true;
}

// A raw preset of `tool` as a source preset, metric, or none (with a warning saying why).
// A category of "all" (or none) with no query names no material: it means any material,
// and the preset's own name ("Hardwood") is the material.
std::optional<SourcePreset> ToPreset(const RawPreset& p, const SourceTool& tool,
                                     std::vector<std::string>& warnings) {
    const long double scale = tool.inch ? kMillimetresPerInch : 1;
    const long double speedScale = tool.inch ? kMetresPerFoot : 1; // ft/min -> m/min
    SourcePreset preset;
    preset.name = p.name;
    const bool anyMaterial = p.category.empty() || p.category == "all";
    preset.material = !p.query.empty() ? p.query : !anyMaterial ? p.category : p.name;
    if (preset.material.empty()) preset.material = kAnyMaterial;
    if (const std::string why =
            SetPreset(preset, tool, p.n, p.vf * scale, p.vc * speedScale, p.fz * scale);
        !why.empty()) {
        warnings.push_back("preset " + preset.material + " " + why + ": skipped");
        return std::nullopt;
    }
    const char* rate = tool.inch ? " in/min" : " mm/min";
    for (const auto& [what, v] : {std::pair{"plunge", p.plunge},
                                  {"ramp", p.ramp},
                                  {"lead-in", p.leadIn},
                                  {"lead-out", p.leadOut}})
        if (v > 0) Keep(preset.kept, std::string(what) + " " + Decimal(v) + rate);
    if (!SetEngagement(preset, p.stepover * scale, p.stepdown * scale)) {
        const char* unit = tool.inch ? " in" : " mm";
        for (const auto& [what, v] : {std::pair{"stepdown", p.stepdown}, {"stepover", p.stepover}})
            if (v > 0) Keep(preset.kept, std::string(what) + " " + Decimal(v) + unit);
    }
    if (!p.coolant.empty()) Keep(preset.kept, "coolant " + p.coolant);
    return preset;
}

// The raw tool as a source tool, metric; `why` says why it is left out.
bool ToTool(const RawTool& raw, SourceTool& tool, std::string& why,
            std::vector<std::string>& warnings) {
    if (!TakeCutter(raw, tool, why)) return false;
    if (raw.presetsOverCap) {
        why = "has more than " + std::to_string(kMaxPresetsPerTool) + " presets";
        return false;
    }
    if (!raw.hasPresets || raw.presets.empty()) {
        why = "has no cutting data (start-values presets)";
        return false;
    }
    for (const RawPreset& p : raw.presets)
        if (std::optional<SourcePreset> preset = ToPreset(p, tool, warnings))
            tool.presets.push_back(std::move(*preset));
    if (tool.presets.empty()) {
        why = "has no usable cutting data";
        return false;
    }
    return true;
}

// A raw tool made a source tool, or why not: worked out on a worker, taken in order.
struct ConvertedTool {
    bool ok = false;
    SourceTool tool;
    std::string named; // "tool 3 \"Flat\"", for the findings
    std::string why;
    std::vector<std::string> warnings;
};

ConvertedTool Convert(const std::string& file, int index, const RawTool& raw) {
    ConvertedTool converted;
    SourceTool& tool = converted.tool;
    tool.file = file;
    tool.where = "tool " + std::to_string(index);
    converted.ok = ToTool(raw, tool, converted.why, converted.warnings);
    converted.named = tool.where + (raw.description.empty() ? "" : " \"" + raw.description + "\"");
    return converted;
}

void AddTool(ConvertedTool converted, SourceLibrary& out) {
    const std::string& file = converted.tool.file;
    for (const std::string& w : converted.warnings)
        out.AddOfKind("presets skipped", {file, 0, Severity::Warning, converted.named + ": " + w});
    if (converted.ok)
        out.tools.push_back(std::move(converted.tool));
    else
        out.AddOfKind("tools skipped", {file, 0, Severity::Note,
                                        converted.named + " " + converted.why + ": skipped"});
}

// Why a document cannot be read, or "" when it reads.
std::string ReadLibrary(const std::string& file, od::document& doc, SourceLibrary& out) {
    const auto invalid = [](simdjson::error_code e) {
        return e == simdjson::DEPTH_ERROR
                   ? "is nested deeper than " + std::to_string(kMaxDepth) + " levels"
                   : std::string("is not valid JSON: ") + simdjson::error_message(e);
    };
    od::object top;
    if (auto e = doc.get_object().get(top)) return invalid(e);
    bool sawData = false;
    for (auto result : top) {
        od::field field;
        if (auto e = std::move(result).get(field)) return invalid(e);
        od::json_type type;
        if (auto e = field.value().type().get(type)) return invalid(e);
        if (!(field.key() == "data") || type != od::json_type::array) {
            if (auto e = Validate(field.value())) return invalid(e);
            continue;
        }
        od::array data;
        if (auto e = field.value().get_array().get(data)) return invalid(e);
        sawData = true;
        int index = 0;
        size_t presets = 0;
        // Tools are converted on workers while the next are parsed, and taken in order;
        // the limits are held as each is taken.
        const unsigned workers = WorkerThreads();
        OrderedWork<ConvertedTool> converting(workers, 8 * workers + 2);
        const auto take = [&]() -> std::string {
            const size_t before = out.tools.size();
            AddTool(converting.Next(), out);
            if (out.tools.size() == before) return "";
            if (out.tools.size() > kMaxSourceTools) return TooManyTools();
            if ((presets += out.tools.back().presets.size()) > kMaxSourcePresets)
                return TooManyPresets();
            return "";
        };
        for (auto result : data) {
            ++index;
            od::value element;
            if (auto e = result.get(element)) return invalid(e);
            od::object object;
            bool isObject = false;
            if (auto e = Object(element, object, isObject)) return invalid(e);
            if (!isObject) {
                // Said after the tools before it.
                while (!converting.Empty())
                    if (std::string over = take(); !over.empty()) return over;
                out.AddOfKind("tools that are not objects",
                              {file, 0, Severity::Warning,
                               "tool " + std::to_string(index) + " is not an object: skipped"});
                continue;
            }
            RawTool raw;
            if (auto e = ReadTool(object, raw)) return invalid(e);
            if (converting.Full())
                if (std::string over = take(); !over.empty()) return over;
            converting.Add(
                [&file, index, raw = std::move(raw)] { return Convert(file, index, raw); });
        }
        while (!converting.Empty())
            if (std::string over = take(); !over.empty()) return over;
    }
    // A document cut short or followed by more text is no library read whole.
    const char* after = nullptr;
    if (doc.current_location().get(after) == simdjson::SUCCESS)
        return "is not valid JSON: there is more text after the library";
    if (!sawData) return "is JSON, but not a tool library: it has no \"data\" list of tools";
    return "";
}

// What the parser would index, counted before it runs: the structural marks, an upper
// bound for its values. Counted first without telling strings apart, at the speed of
// memory; only a text over the limit by that count is counted again, strings left out as
// the parser does, so that commas in names refuse no library.
size_t CountMarks(std::string_view text) {
    // In blocks of 255 bytes, counted in a byte: a loop the compiler turns into vector
    // instructions, a few times quicker than one that adds to a size_t per byte.
    size_t marks = 0;
    for (size_t at = 0; at < text.size(); at += 255) {
        const std::string_view block = text.substr(at, 255);
        unsigned char count = 0;
        for (const char c : block)
            count += static_cast<unsigned char>((c == ',') | (c == ':') | (c == '[') | (c == '{'));
        marks += count;
    }
    return marks;
}
size_t CountTokens(std::string_view text) {
    size_t tokens = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') inString = true;
        tokens += c == ',' || c == ':' || c == '[' || c == '{';
    }
    return tokens;
}

} // namespace

SourceLibrary ReadFusionJson(const std::string& file, const std::string& whole) {
    SourceLibrary library;
    // A byte-order mark is no part of the JSON; editors on Windows write one.
    const size_t skip = whole.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    const std::string_view text = std::string_view(whole).substr(skip);
    // Refused before parsing (depth is the walk's to bound: Validate).
    if (CountMarks(text) > kMaxJsonTokens && CountTokens(text) > kMaxJsonTokens)
        return library.Unreadable(file, "holds more than " + std::to_string(kMaxJsonTokens) +
                                            " JSON values, more than the importer reads");
    // The parser reads a little past the end: use the string's own spare room when it has
    // it (ReadSource leaves it), else a padded copy.
    simdjson::padded_string copy;
    const char* data = text.data();
    size_t capacity = whole.capacity() - skip;
    if (capacity < text.size() + simdjson::SIMDJSON_PADDING) {
        copy = simdjson::padded_string(text);
        data = copy.data();
        capacity = copy.size() + simdjson::SIMDJSON_PADDING;
    }
    od::parser parser;
    simdjson::error_code error = parser.allocate(text.size(), kMaxDepth + 1);
    od::document doc;
    if (!error) error = parser.iterate(data, text.size(), capacity).get(doc);
    const std::string why =
        error ? std::string("is not valid JSON: ") + simdjson::error_message(error)
              : ReadLibrary(file, doc, library);
    if (!why.empty()) library.Unreadable(file, why);
    return library;
}

SourceLibrary ReadFusionZip(const std::string& file, const std::string& bytes) {
    SourceLibrary library;
    const auto fail = [&](const std::string& why) { return library.Unreadable(file, why); };
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) return fail("cannot be read as a zip archive");
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) {
        zip_source_free(source);
        zip_error_fini(&error);
        return fail("is not a readable zip archive (.tools)");
    }
    const std::unique_ptr<zip_t, int (*)(zip_t*)> closing(archive, zip_close);
    // The library is the archive's one JSON document; its name is never used as a path.
    const zip_int64_t entries = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < entries && i < 1000; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0) continue;
        const std::string name = st.name ? st.name : "";
        if (name.empty() || name.back() == '/') continue;
        if (!(st.valid & ZIP_STAT_SIZE)) return fail("holds a file of unknown size");
        zip_file_t* entry = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (!entry) return fail("holds a file that cannot be unpacked");
        // Unpacked in steps, never more than the limit: the size the archive states is
        // not believed for memory, only compared at the end.
        std::string text;
        constexpr size_t kStep = size_t{1} << 20;
        zip_int64_t got = 0;
        do {
            const size_t at = text.size();
            text.resize(at + kStep);
            got = zip_fread(entry, text.data() + at, kStep);
            text.resize(at + static_cast<size_t>(std::max<zip_int64_t>(got, 0)));
        } while (got > 0 && text.size() <= kMaxSourceBytes);
        zip_fclose(entry);
        if (text.size() > kMaxSourceBytes)
            return fail("holds a file larger than " + std::to_string(kMaxSourceBytes >> 20) +
                        " MiB unpacked: not read");
        if (got < 0 || text.size() != st.size)
            return fail("holds a damaged file (" + std::to_string(text.size()) + " of " +
                        std::to_string(st.size) + " bytes unpacked)");
        text.reserve(text.size() + kSourcePadding);
        return ReadFusionJson(file, text);
    }
    return fail("is a zip archive without a tool library in it");
}
