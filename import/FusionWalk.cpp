#include "import/FusionWalk.h"

#include "import/Source.h"

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

namespace od = simdjson::ondemand;
constexpr size_t kMaxDepth = 64;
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

} // namespace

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
