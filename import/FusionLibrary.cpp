// Fusion 360 / HSM tool libraries: {"data": [tool, ...]} as JSON, or a zip (.tools)
// holding that JSON. The text is cut into its tools as it is read (import/ToolSplit.h),
// and each tool parsed with simdjson's on-demand parser on a worker while the next are
// cut, so memory holds the tools and a block of the text, and a large library reads at
// the speed of the disk.
#include "import/Source.h"

#include "import/ToolSplit.h"

#include "calc/Units.h"
#include "errors/Exceptions.h"
#include "threads/OrderedWork.h"
#include "tools/ToolFile.h"

#include <simdjson.h>
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

namespace {

namespace od = simdjson::ondemand;
constexpr size_t kMaxDepth = 64;
// A tool of a real library has a few presets; a thousand is already no tool a tool file
// can hold (the window lists a material per preset).
constexpr size_t kMaxPresetsPerTool = 1000;
// The parser keeps 4 bytes for each value, comma and colon of the text: a source dense
// with them is refused before that index outgrows the memory budget (32 MB). Counted as
// the text is cut, and held before each tool is parsed.
constexpr size_t kMaxJsonTokens = 8'000'000;
// A tool of more text than this is read on demand, whose index takes 4 bytes a value,
// not in the DOM, which takes several times that: no real tool comes near it.
constexpr size_t kMaxDomTool = size_t{1} << 20;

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

// The fields of the library's records that the reader takes, each a number or a text of
// the raw record, by key as written: one description for both of the walks below.
template <class Record> struct Field {
    const char* key;
    double Record::*number;
    std::string Record::*text;
};
constexpr Field<RawTool> kToolFields[] = {{"type", nullptr, &RawTool::type},
                                          {"unit", nullptr, &RawTool::unit},
                                          {"description", nullptr, &RawTool::description},
                                          {"vendor", nullptr, &RawTool::vendor},
                                          {"product-id", nullptr, &RawTool::productId},
                                          {"BMC", nullptr, &RawTool::material}};
constexpr Field<RawTool> kPostProcessFields[] = {{"number", &RawTool::number, nullptr}};
constexpr Field<RawTool> kGeometryFields[] = {
    {"DC", &RawTool::diameter, nullptr},     {"NOF", &RawTool::flutes, nullptr},
    {"LCF", &RawTool::fluteLength, nullptr}, {"OAL", &RawTool::overallLength, nullptr},
    {"SFDM", &RawTool::shank, nullptr},      {"RE", &RawTool::cornerRadius, nullptr},
    {"LB", &RawTool::bodyLength, nullptr}};
constexpr Field<RawPreset> kPresetFields[] = {{"name", nullptr, &RawPreset::name},
                                              {"n", &RawPreset::n, nullptr},
                                              {"v_f", &RawPreset::vf, nullptr},
                                              {"v_c", &RawPreset::vc, nullptr},
                                              {"f_z", &RawPreset::fz, nullptr},
                                              {"tool-coolant", nullptr, &RawPreset::coolant},
                                              {"v_f_plunge", &RawPreset::plunge, nullptr},
                                              {"v_f_ramp", &RawPreset::ramp, nullptr},
                                              {"v_f_leadIn", &RawPreset::leadIn, nullptr},
                                              {"v_f_leadOut", &RawPreset::leadOut, nullptr},
                                              {"stepdown", &RawPreset::stepdown, nullptr},
                                              {"stepover", &RawPreset::stepover, nullptr}};
constexpr Field<RawPreset> kMaterialFields[] = {{"query", nullptr, &RawPreset::query},
                                                {"category", nullptr, &RawPreset::category}};
// The objects within: a tool's "post-process" and "geometry", its "start-values" with
// "presets" (and in older libraries "*"), and a preset's "material".
constexpr const char* kPostProcess = "post-process";
constexpr const char* kGeometry = "geometry";
constexpr const char* kStartValues = "start-values";
constexpr const char* kPresets = "presets";
constexpr const char* kAnyMaterialValues = "*";
constexpr const char* kMaterial = "material";

// The field of `fields` whose key is `key`, or none.
template <class Record, size_t N, class Key>
const Field<Record>* FieldOf(const Field<Record> (&fields)[N], const Key& key) {
    for (const Field<Record>& field : fields)
        if (key == field.key) return &field;
    return nullptr;
}

// The tool as simdjson's on-demand parser walks it: every value is checked, also where
// it is skipped, and keys are compared as written (a key spelt with escapes is no key
// this reader knows). For tools the DOM walk below does not take.
namespace on_demand {

// Calls `take(key, value)` for each field of `object`.
template <class Take> simdjson::error_code Fields(od::object object, Take take) {
    for (auto result : object) {
        od::field field;
        if (auto e = std::move(result).get(field)) return e;
        if (auto e = take(field.key(), field.value())) return e;
    }
    return simdjson::SUCCESS;
}

// The fields of `object` that `fields` names into `record`; the others checked.
template <class Record, size_t N>
simdjson::error_code Take(od::object object, const Field<Record> (&fields)[N], Record& record) {
    return Fields(object, [&](od::raw_json_string key, od::value value) -> simdjson::error_code {
        if (const Field<Record>* field = FieldOf(fields, key))
            return field->number ? Number(value, record.*field->number)
                                 : Text(value, record.*field->text);
        return Validate(value);
    });
}

// Calls `take(object)` where `value` is an object; anything else is checked.
template <class Take> simdjson::error_code IfObject(od::value value, Take take) {
    od::object object;
    bool isObject = false;
    if (auto e = Object(value, object, isObject); e || !isObject) return e;
    return take(object);
}

simdjson::error_code ReadPreset(od::object object, RawPreset& p) {
    return Fields(object, [&](od::raw_json_string key, od::value value) -> simdjson::error_code {
        if (key == kMaterial)
            return IfObject(
                value, [&](od::object material) { return Take(material, kMaterialFields, p); });
        if (const Field<RawPreset>* field = FieldOf(kPresetFields, key))
            return field->number ? Number(value, p.*field->number) : Text(value, p.*field->text);
        return Validate(value);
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
simdjson::error_code ReadStartValues(od::object start, RawTool& t) {
    return Fields(start, [&](od::raw_json_string k, od::value v) -> simdjson::error_code {
        od::json_type type;
        if (auto e = v.type().get(type)) return e;
        if (k == kAnyMaterialValues && type == od::json_type::object) {
            od::object values;
            if (auto e = v.get_object().get(values)) return e;
            RawPreset p;
            if (auto e = ReadPreset(values, p)) return e;
            if (p.name.empty()) p.name = kAnyMaterial;
            t.hasPresets = true;
            t.presets.insert(t.presets.begin(), std::move(p));
            return simdjson::SUCCESS;
        }
        if (k == kPresets && type == od::json_type::array) return ReadPresets(v, t);
        return Validate(v);
    });
}

simdjson::error_code ReadTool(od::object object, RawTool& t) {
    return Fields(object, [&](od::raw_json_string key, od::value value) -> simdjson::error_code {
        if (key == kPostProcess)
            return IfObject(value, [&](od::object o) { return Take(o, kPostProcessFields, t); });
        if (key == kGeometry)
            return IfObject(value, [&](od::object o) { return Take(o, kGeometryFields, t); });
        if (key == kStartValues)
            return IfObject(value, [&](od::object o) { return ReadStartValues(o, t); });
        if (const Field<RawTool>* field = FieldOf(kToolFields, key))
            return Text(value, t.*field->text);
        return Validate(value);
    });
}

} // namespace on_demand

// The same walk over simdjson's DOM of a tool that the DOM parser took whole: it checked
// every value, and a tool without a backslash has its keys as written, so the walk only
// takes what it reads. The DOM parser runs the kernel for the machine's processor.
namespace in_dom {

namespace dom = simdjson::dom;

void Take(dom::element value, double& number) {
    double read = 0;
    number = value.is_number() && value.get_double().get(read) == simdjson::SUCCESS &&
                     std::isfinite(read)
                 ? read
                 : 0;
}

void Take(dom::element value, std::string& text) {
    std::string_view read;
    text = value.get_string().get(read) == simdjson::SUCCESS ? BoundedText(read) : std::string();
}

template <class Record, size_t N>
void Take(dom::object object, const Field<Record> (&fields)[N], Record& record) {
    for (const dom::key_value_pair field : object)
        if (const Field<Record>* known = FieldOf(fields, field.key))
            known->number ? Take(field.value, record.*known->number)
                          : Take(field.value, record.*known->text);
}

void ReadPreset(dom::object object, RawPreset& p) {
    for (const dom::key_value_pair field : object) {
        if (field.key == kMaterial && field.value.is_object())
            Take(dom::object(field.value), kMaterialFields, p);
        else if (const Field<RawPreset>* known = FieldOf(kPresetFields, field.key))
            known->number ? Take(field.value, p.*known->number) : Take(field.value, p.*known->text);
    }
}

void ReadStartValues(dom::object start, RawTool& t) {
    for (const dom::key_value_pair field : start) {
        if (field.key == kAnyMaterialValues && field.value.is_object()) {
            RawPreset p;
            ReadPreset(dom::object(field.value), p);
            if (p.name.empty()) p.name = kAnyMaterial;
            t.hasPresets = true;
            t.presets.insert(t.presets.begin(), std::move(p));
        } else if (field.key == kPresets && field.value.is_array()) {
            t.hasPresets = true;
            for (const dom::element element : dom::array(field.value)) {
                if (!element.is_object()) continue;
                if (t.presets.size() >= kMaxPresetsPerTool) {
                    t.presetsOverCap = true;
                    continue;
                }
                ReadPreset(dom::object(element), t.presets.emplace_back());
            }
        }
    }
}

void ReadTool(dom::object object, RawTool& t) {
    for (const dom::key_value_pair field : object) {
        const bool isObject = field.value.is_object();
        if (field.key == kPostProcess && isObject)
            Take(dom::object(field.value), kPostProcessFields, t);
        else if (field.key == kGeometry && isObject)
            Take(dom::object(field.value), kGeometryFields, t);
        else if (field.key == kStartValues && isObject)
            ReadStartValues(dom::object(field.value), t);
        else if (const Field<RawTool>* known = FieldOf(kToolFields, field.key))
            Take(field.value, t.*known->text);
    }
}

} // namespace in_dom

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
                  ? "has " + ToolFileNumber(raw.flutes) + " flutes (NOF), not a whole number"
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
        if (v > 0) Keep(tool.kept, std::string(key) + " " + ToolFileNumber(v) + unit);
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
        if (v > 0) Keep(preset.kept, std::string(what) + " " + ToolFileNumber(v) + rate);
    if (!SetEngagement(preset, p.stepover * scale, p.stepdown * scale)) {
        const char* unit = tool.inch ? " in" : " mm";
        for (const auto& [what, v] : {std::pair{"stepdown", p.stepdown}, {"stepover", p.stepover}})
            if (v > 0) Keep(preset.kept, std::string(what) + " " + ToolFileNumber(v) + unit);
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
    tool.presets.reserve(raw.presets.size());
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
    std::string unreadable; // why the tool's text is no JSON to read, "" when it is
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

// Why a text is no library, as the parser found it.
std::string Invalid(simdjson::error_code e) {
    return e == simdjson::DEPTH_ERROR
               ? "is nested deeper than " + std::to_string(kMaxDepth) + " levels"
               : std::string("is not valid JSON: ") + simdjson::error_message(e);
}

// Parses `text` (with room for the parser past its end) into `doc` with `parser`, which
// grows to the largest text it is given and bounds the depth.
simdjson::error_code Parse(od::parser& parser, const std::string& text, od::document& doc) {
    if (parser.capacity() < text.size() || parser.max_depth() != kMaxDepth + 1)
        if (auto e = parser.allocate(std::max(text.size(), 2 * parser.capacity()), kMaxDepth + 1))
            return e;
    return parser.iterate(text.data(), text.size(), text.capacity()).get(doc);
}

// A document cut short or followed by more text is no library read whole.
bool AtEnd(od::document& doc) {
    const char* after = nullptr;
    return doc.current_location().get(after) != simdjson::SUCCESS;
}

// Reads a tool as ToolSplit gives it, [[{...}]], in the DOM: true when it was read so.
// False for a tool that holds a backslash (keys are compared as written), one larger
// than kMaxDomTool, or one the DOM parser does not take (an error, a number beyond the
// double range, which the reader takes as no number): the on-demand walk reads it and
// says why where it cannot.
bool ReadWrappedToolInDom(const std::string& wrapped, RawTool& raw) {
    if (wrapped.size() > kMaxDomTool || wrapped.find('\\') != std::string::npos) return false;
    // Each thread keeps a parser, sized for the largest tool it has read. Its depth
    // counts as the on-demand walk's does: the document's list is level 1.
    thread_local simdjson::dom::parser parser;
    if (parser.capacity() < wrapped.size() || parser.max_depth() != kMaxDepth)
        if (parser.allocate(std::max(wrapped.size(), 2 * parser.capacity()), kMaxDepth))
            return false;
    simdjson::dom::element document;
    if (parser.parse(wrapped.data(), wrapped.size(), false).get(document)) return false;
    simdjson::dom::array outer, inner;
    simdjson::dom::object tool;
    if (document.get_array().get(outer) || outer.size() != 1 ||
        outer.at(0).get_array().get(inner) || inner.size() != 1 ||
        inner.at(0).get_object().get(tool))
        return false;
    in_dom::ReadTool(tool, raw);
    return true;
}

// Reads a tool as ToolSplit gives it, [[{...}]]: "" when it reads, else why not.
std::string ReadWrappedTool(const std::string& wrapped, RawTool& raw) {
    if (ReadWrappedToolInDom(wrapped, raw)) return "";
    raw = RawTool();
    // Each thread keeps a parser, sized for the largest tool it has read.
    thread_local od::parser parser;
    od::document doc;
    if (auto e = Parse(parser, wrapped, doc)) return Invalid(e);
    od::array outer;
    if (auto e = doc.get_array().get(outer)) return Invalid(e);
    size_t tools = 0;
    for (auto list : outer) {
        od::array inner;
        if (auto e = list.get_array().get(inner)) return Invalid(e);
        for (auto element : inner) {
            od::object object;
            if (auto e = element.get_object().get(object)) return Invalid(e);
            if (++tools > 1) return Invalid(simdjson::TAPE_ERROR);
            if (auto e = on_demand::ReadTool(object, raw)) return Invalid(e);
        }
    }
    if (tools != 1 || !AtEnd(doc)) return Invalid(simdjson::TAPE_ERROR);
    return "";
}

// What the text outside the tools says: "" when it is a library whose "data" lists hold
// `toolsPerList` tools each, else why it is no library.
std::string ReadRest(const std::string& rest, const std::vector<size_t>& toolsPerList) {
    od::parser parser;
    od::document doc;
    if (auto e = Parse(parser, rest, doc)) return Invalid(e);
    od::object top;
    if (auto e = doc.get_object().get(top)) return Invalid(e);
    size_t list = 0;
    for (auto result : top) {
        od::field field;
        if (auto e = std::move(result).get(field)) return Invalid(e);
        od::json_type type;
        if (auto e = field.value().type().get(type)) return Invalid(e);
        if (!(field.key() == "data") || type != od::json_type::array) {
            if (auto e = Validate(field.value())) return Invalid(e);
            continue;
        }
        od::array data;
        if (auto e = field.value().get_array().get(data)) return Invalid(e);
        size_t tools = 0;
        for (auto element : data) {
            od::value value;
            if (auto e = element.get(value)) return Invalid(e);
            if (auto e = value.type().get(type)) return Invalid(e);
            tools += type == od::json_type::object;
            if (auto e = Validate(value)) return Invalid(e);
        }
        if (list >= toolsPerList.size() || toolsPerList[list++] != tools)
            return Invalid(simdjson::TAPE_ERROR);
    }
    if (!AtEnd(doc)) return "is not valid JSON: there is more text after the library";
    if (toolsPerList.empty())
        return "is JSON, but not a tool library: it has no \"data\" list of tools";
    if (list != toolsPerList.size()) return Invalid(simdjson::TAPE_ERROR);
    return "";
}

// Reads a library as its text comes in: each tool is parsed and converted on a worker
// while the next are cut from the text, and taken in the library's order, the limits
// held as each is taken; the rest is read once the whole text was fed.
class LibraryReader final : ToolSplit::Events {
  public:
    // `bytes`: the size of the library's text, which says about how many tools it holds.
    LibraryReader(const std::string& file, size_t bytes, SourceLibrary& out)
        : file_(file), out_(out), converting_(WorkerThreads(), 4 * WorkerThreads() + 2) {
        // Room for the tools is made once: a tool of a real library takes a few kilobytes
        // of text, and the room not used is never touched.
        out_.tools.reserve(std::min(kMaxSourceTools + 1, bytes / 1024 + 16));
    }

    // Takes the next part of the text; false once the library cannot be read.
    bool Feed(std::string_view text) {
        // A byte-order mark is no part of the JSON; editors on Windows write one.
        if (first_ && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
        first_ = false;
        if (why_.empty()) split_.Feed(text, *this);
        HoldTheTokenLimit();
        return why_.empty();
    }

    // Once the whole text was fed: "" when the library was read, else why not.
    std::string Finish() {
        TakeAll();
        if (why_.empty()) why_ = ReadRest(split_.Rest(), split_.ToolsPerList());
        return why_;
    }

  private:
    // Tools go to the workers in batches, so that handing one over and taking it back
    // costs little beside the work on it.
    static constexpr size_t kBatchTools = 32;
    static constexpr size_t kBatchBytes = size_t{128} << 10;
    struct CutTool {
        int index;
        std::string wrapped;
    };
    using Batch = std::vector<CutTool>;

    void Tool(int index, std::string wrapped) override {
        if (!HoldTheTokenLimit()) return;
        batchBytes_ += wrapped.size();
        batch_.push_back({index, std::move(wrapped)});
        if (batch_.size() >= kBatchTools || batchBytes_ >= kBatchBytes) HandOver();
    }

    void NotObject(int index) override {
        TakeAll(); // said after the tools before it
        out_.AddOfKind("tools that are not objects",
                       {file_, 0, Severity::Warning,
                        "tool " + std::to_string(index) + " is not an object: skipped"});
    }

    // Whether all is well after the marks so far are held against kMaxJsonTokens.
    bool HoldTheTokenLimit() {
        if (why_.empty() && split_.Marks() > kMaxJsonTokens)
            why_ = "holds more than " + std::to_string(kMaxJsonTokens) +
                   " JSON values, more than the importer reads";
        return why_.empty();
    }

    void HandOver() {
        if (batch_.empty()) return;
        if (converting_.Full()) Take();
        converting_.Add([&file = file_, batch = std::exchange(batch_, Batch())] {
            std::vector<ConvertedTool> converted;
            converted.reserve(batch.size());
            for (const CutTool& tool : batch) {
                RawTool raw;
                if (std::string why = ReadWrappedTool(tool.wrapped, raw); !why.empty()) {
                    converted.emplace_back().unreadable = std::move(why);
                    break;
                }
                converted.push_back(Convert(file, tool.index, raw));
            }
            return converted;
        });
        batchBytes_ = 0;
    }

    void TakeAll() {
        HandOver();
        while (!converting_.Empty())
            Take();
    }

    void Take() {
        for (ConvertedTool& converted : converting_.Next()) {
            if (!why_.empty()) return;
            if (!converted.unreadable.empty()) {
                why_ = std::move(converted.unreadable);
                return;
            }
            const size_t before = out_.tools.size();
            AddTool(std::move(converted), out_);
            if (out_.tools.size() == before) continue;
            if (out_.tools.size() > kMaxSourceTools)
                why_ = TooManyTools();
            else if ((presets_ += out_.tools.back().presets.size()) > kMaxSourcePresets)
                why_ = TooManyPresets();
        }
    }

    const std::string& file_;
    SourceLibrary& out_;
    ToolSplit split_;
    OrderedWork<std::vector<ConvertedTool>> converting_;
    Batch batch_; // cut, not yet handed over
    size_t batchBytes_ = 0;
    size_t presets_ = 0;
    bool first_ = true;
    std::string why_; // the first reason the library cannot be read
};

// A library that cannot be read is one error: what was said of tools that were taken
// before the error was found, or of tools after it in the text, is no part of it.
SourceLibrary Unread(const std::string& file, const std::string& why) {
    SourceLibrary library;
    library.Unreadable(file, why);
    return library;
}

// How much of a library's text is cut into tools at a time: the token limit is held
// after each part, so no more than this is read past it.
constexpr size_t kPart = size_t{1} << 20;

} // namespace

SourceLibrary ReadFusionJson(const std::string& file, const std::string& whole) {
    SourceLibrary library;
    LibraryReader reader(file, whole.size(), library);
    const std::string_view text = whole;
    for (size_t at = 0; at < text.size(); at += kPart)
        if (!reader.Feed(text.substr(at, kPart))) break;
    if (const std::string why = reader.Finish(); !why.empty()) return Unread(file, why);
    return library;
}

SourceLibrary ReadFusionJson(const std::string& file, std::string head, FileBlocks& rest) {
    SourceLibrary library;
    LibraryReader reader(file, static_cast<size_t>(rest.Size()), library);
    bool reading = reader.Feed(head);
    for (std::string_view part; reading && !(part = rest.NextBlock(kPart)).empty();)
        reading = reader.Feed(part);
    // A file that could not be read to its end is said as such, not as JSON cut short.
    const std::string why =
        rest.Status() != FileRead::Read ? FileReadProblem(rest.Status()) : reader.Finish();
    if (!why.empty()) return Unread(file, why);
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
        return ReadFusionJson(file, text);
    }
    return fail("is a zip archive without a tool library in it");
}
