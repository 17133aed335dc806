// Fusion 360 / HSM tool libraries: {"data": [tool, ...]} as JSON, or a zip (.tools)
// holding that JSON. Read with simdjson's on-demand parser: one pass over the text in
// place, each tool taken as it comes, so memory stays near the file's own size and a
// large library reads at the speed of the disk.
#include "import/Source.h"

#include "calc/Units.h"

#include <simdjson.h>
#include <zip.h>

#include <charconv>
#include <cmath>
#include <memory>

namespace {

namespace od = simdjson::ondemand;
constexpr size_t kMaxDepth = 64;
constexpr long double kPi = 3.141592653589793L;

// A finite number, or 0 for anything else (a string, null, 1e999).
double Number(od::value value) {
    double number = 0;
    if (value.get_double().get(number) != simdjson::SUCCESS || !std::isfinite(number)) return 0;
    return number;
}

std::string Text(od::value value) {
    std::string_view text;
    if (value.get_string().get(text) == simdjson::SUCCESS) return std::string(text);
    return "";
}

std::string Decimal(double value) {
    char text[64];
    // Whole numbers (feeds of 300 mm/min) are most of them, and the quickest to write.
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        const auto [end, error] = std::to_chars(text, text + sizeof text, static_cast<long long>(value));
        return std::string(text, end);
    }
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return error == std::errc() ? std::string(text, end) : std::string("?");
}

bool IsMillingType(const std::string& type) {
    return type.find("mill") != std::string::npos && type != "thread mill";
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
    double diameter = 0, flutes = 0;
    double fluteLength = 0, overallLength = 0, shank = 0, cornerRadius = 0, bodyLength = 0; // kept
    std::vector<RawPreset> presets;
    bool hasPresets = false;
};

// Calls `take(key, value)` for each field of `object`, keys compared as written (a key
// spelt with escapes is no key this reader knows).
template <class Take>
simdjson::error_code Fields(od::object object, Take take) {
    for (auto result : object) {
        od::field field;
        if (auto e = std::move(result).get(field)) return e;
        if (auto e = take(field.key(), field.value())) return e;
    }
    return simdjson::SUCCESS;
}

simdjson::error_code ReadPreset(od::object object, RawPreset& p) {
    return Fields(object, [&](od::raw_json_string key, od::value value) -> simdjson::error_code {
        if (key == "name") p.name = Text(value);
        else if (key == "n") p.n = Number(value);
        else if (key == "v_f") p.vf = Number(value);
        else if (key == "v_c") p.vc = Number(value);
        else if (key == "f_z") p.fz = Number(value);
        else if (key == "tool-coolant") p.coolant = Text(value);
        else if (key == "v_f_plunge") p.plunge = Number(value);
        else if (key == "v_f_ramp") p.ramp = Number(value);
        else if (key == "v_f_leadIn") p.leadIn = Number(value);
        else if (key == "v_f_leadOut") p.leadOut = Number(value);
        else if (key == "stepdown") p.stepdown = Number(value);
        else if (key == "stepover") p.stepover = Number(value);
        else if (key == "material") {
            od::object material;
            if (value.get_object().get(material) != simdjson::SUCCESS) return simdjson::SUCCESS;
            return Fields(material, [&](od::raw_json_string k, od::value v) -> simdjson::error_code {
                if (k == "query") p.query = Text(v);
                else if (k == "category") p.category = Text(v);
                return simdjson::SUCCESS;
            });
        }
        return simdjson::SUCCESS;
    });
}

simdjson::error_code ReadTool(od::object object, RawTool& t) {
    return Fields(object, [&](od::raw_json_string key, od::value value) -> simdjson::error_code {
        if (key == "type") t.type = Text(value);
        else if (key == "unit") t.unit = Text(value);
        else if (key == "description") t.description = Text(value);
        else if (key == "vendor") t.vendor = Text(value);
        else if (key == "product-id") t.productId = Text(value);
        else if (key == "BMC") t.material = Text(value);
        else if (key == "geometry") {
            od::object geometry;
            if (value.get_object().get(geometry) != simdjson::SUCCESS) return simdjson::SUCCESS;
            return Fields(geometry, [&](od::raw_json_string k, od::value v) -> simdjson::error_code {
                if (k == "DC") t.diameter = Number(v);
                else if (k == "NOF") t.flutes = Number(v);
                else if (k == "LCF") t.fluteLength = Number(v);
                else if (k == "OAL") t.overallLength = Number(v);
                else if (k == "SFDM") t.shank = Number(v);
                else if (k == "RE") t.cornerRadius = Number(v);
                else if (k == "LB") t.bodyLength = Number(v);
                return simdjson::SUCCESS;
            });
        } else if (key == "start-values") {
            od::object start;
            if (value.get_object().get(start) != simdjson::SUCCESS) return simdjson::SUCCESS;
            return Fields(start, [&](od::raw_json_string k, od::value v) -> simdjson::error_code {
                od::array presets;
                if (!(k == "presets") || v.get_array().get(presets) != simdjson::SUCCESS)
                    return simdjson::SUCCESS;
                t.hasPresets = true;
                for (auto element : presets) {
                    od::object preset;
                    if (element.get_object().get(preset) != simdjson::SUCCESS) continue;
                    RawPreset p;
                    if (auto e = ReadPreset(preset, p)) return e;
                    t.presets.push_back(std::move(p));
                }
                return simdjson::SUCCESS;
            });
        }
        return simdjson::SUCCESS;
    });
}

// The raw tool as a source tool, metric; `why` says why it is left out.
bool ToTool(const RawTool& raw, SourceTool& tool, std::string& why, std::vector<std::string>& warnings) {
    tool.type = raw.type;
    tool.description = raw.description;
    tool.vendor = raw.vendor;
    tool.productId = raw.productId;
    tool.toolMaterial = raw.material;
    tool.inch = raw.unit == "inches";
    const long double scale = tool.inch ? kMillimetresPerInch : 1;
    if (!IsMillingType(tool.type)) {
        why = tool.type.empty() ? std::string("has no type") : "is a " + tool.type + ", not a milling cutter";
        return false;
    }
    tool.diameter = raw.diameter * scale;
    if (!(tool.diameter > 0) || tool.diameter > 10000) {
        why = "has no diameter (DC)";
        return false;
    }
    if (!(raw.flutes >= 1 && raw.flutes <= 1000)) {
        why = "has no number of flutes (NOF)";
        return false;
    }
    tool.flutes = static_cast<int>(raw.flutes);
    const char* unit = tool.inch ? " in" : " mm";
    for (const auto& [key, v] : {std::pair{"LCF", raw.fluteLength}, {"OAL", raw.overallLength},
                                 {"SFDM", raw.shank}, {"RE", raw.cornerRadius}, {"LB", raw.bodyLength}})
        if (v > 0) Keep(tool.kept, std::string(key) + " " + Decimal(v) + unit);
    if (!tool.productId.empty()) Keep(tool.kept, "product id " + tool.productId);
    if (!raw.hasPresets || raw.presets.empty()) {
        why = "has no cutting data (start-values presets)";
        return false;
    }
    const long double speedScale = tool.inch ? kMetresPerFoot : 1; // ft/min -> m/min
    for (const RawPreset& p : raw.presets) {
        SourcePreset preset;
        preset.name = p.name;
        preset.material = !p.query.empty() ? p.query : !p.category.empty() ? p.category : p.name;
        if (preset.material.empty()) preset.material = "Default";
        const long double n = p.n, vf = p.vf * scale, vc = p.vc * speedScale, fz = p.fz * scale;
        // What the machine runs is what the preset means: the cutting speed and feed per
        // tooth follow from the spindle speed and table feed where both are given.
        if (n > 0 && vf > 0) {
            preset.n = n;
            preset.vf = vf;
            preset.vc = n * tool.diameter * kPi / 1000;
            preset.fz = vf / (n * tool.flutes);
        } else if (vc > 0 && fz > 0) {
            preset.vc = vc;
            preset.fz = fz;
            preset.n = vc * 1000 / (tool.diameter * kPi);
            preset.vf = preset.n * tool.flutes * fz;
        } else {
            warnings.push_back("preset " + preset.material + " has neither spindle speed and feed nor "
                               "cutting speed and feed per tooth: skipped");
            continue;
        }
        if (!std::isfinite(static_cast<double>(preset.vc)) || !std::isfinite(static_cast<double>(preset.fz)) ||
            !std::isfinite(static_cast<double>(preset.n)) || !std::isfinite(static_cast<double>(preset.vf))) {
            warnings.push_back("preset " + preset.material + " has numbers out of range: skipped");
            continue;
        }
        const char* rate = tool.inch ? " in/min" : " mm/min";
        for (const auto& [what, v] : {std::pair{"plunge", p.plunge}, {"ramp", p.ramp},
                                      {"lead-in", p.leadIn}, {"lead-out", p.leadOut}})
            if (v > 0) Keep(preset.kept, std::string(what) + " " + Decimal(v) + rate);
        for (const auto& [what, v] : {std::pair{"stepdown", p.stepdown}, {"stepover", p.stepover}})
            if (v > 0) Keep(preset.kept, std::string(what) + " " + Decimal(v) + unit);
        if (!p.coolant.empty()) Keep(preset.kept, "coolant " + p.coolant);
        tool.presets.push_back(std::move(preset));
    }
    if (tool.presets.empty()) {
        why = "has no usable cutting data";
        return false;
    }
    return true;
}

void AddTool(const std::string& file, int index, const RawTool& raw, SourceLibrary& out) {
    SourceTool tool;
    tool.file = file;
    tool.where = "tool " + std::to_string(index);
    std::string why;
    std::vector<std::string> warnings;
    const bool ok = ToTool(raw, tool, why, warnings);
    const std::string named = tool.where + (raw.description.empty() ? "" : " \"" + raw.description + "\"");
    for (const std::string& w : warnings)
        out.findings.push_back({file, 0, Severity::Warning, named + ": " + w});
    if (ok)
        out.tools.push_back(std::move(tool));
    else
        out.findings.push_back({file, 0, Severity::Note, named + " " + why + ": skipped"});
}

simdjson::error_code ReadLibrary(const std::string& file, od::document& doc, SourceLibrary& out,
                                 bool& sawData) {
    od::object top;
    if (auto e = doc.get_object().get(top)) return e;
    for (auto result : top) {
        od::field field;
        if (auto e = std::move(result).get(field)) return e;
        if (!(field.key() == "data")) continue;
        od::array data;
        if (auto e = field.value().get_array().get(data)) return e;
        sawData = true;
        int index = 0;
        for (auto element : data) {
            ++index;
            od::object object;
            if (element.get_object().get(object) != simdjson::SUCCESS) {
                out.findings.push_back({file, 0, Severity::Warning,
                                        "tool " + std::to_string(index) + " is not an object: skipped"});
                continue;
            }
            RawTool raw;
            if (auto e = ReadTool(object, raw)) return e;
            AddTool(file, index, raw, out);
        }
    }
    return simdjson::SUCCESS;
}

} // namespace

SourceLibrary ReadFusionJson(const std::string& file, const std::string& text) {
    SourceLibrary library;
    // The parser reads a little past the end: use the string's own spare room when it has
    // it (ReadSource leaves it), else a padded copy.
    simdjson::padded_string copy;
    const char* data = text.data();
    size_t capacity = text.capacity();
    if (capacity < text.size() + simdjson::SIMDJSON_PADDING) {
        copy = simdjson::padded_string(text);
        data = copy.data();
        capacity = copy.size() + simdjson::SIMDJSON_PADDING;
    }
    od::parser parser;
    bool sawData = false;
    simdjson::error_code error = parser.allocate(text.size(), kMaxDepth);
    od::document doc;
    if (!error) error = parser.iterate(data, text.size(), capacity).get(doc);
    if (!error) error = ReadLibrary(file, doc, library, sawData);
    if (error)
        library.Unreadable(file, error == simdjson::DEPTH_ERROR
                                     ? "is nested deeper than " + std::to_string(kMaxDepth) + " levels"
                                     : std::string("is not valid JSON: ") + simdjson::error_message(error));
    else if (!sawData)
        library.Unreadable(file, "is JSON, but not a tool library: it has no \"data\" list of tools");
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
        if (!(st.valid & ZIP_STAT_SIZE) || st.size > kMaxSourceBytes)
            return fail("holds a file larger than " + std::to_string(kMaxSourceBytes >> 20) +
                        " MiB unpacked: not read");
        zip_file_t* entry = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (!entry) return fail("holds a file that cannot be unpacked");
        std::string text;
        text.reserve(static_cast<size_t>(st.size) + kSourcePadding);
        text.resize(static_cast<size_t>(st.size));
        // Never more than the size the archive states, whatever the data unpacks to.
        const zip_int64_t got = zip_fread(entry, text.data(), text.size());
        zip_fclose(entry);
        if (got < 0 || static_cast<zip_uint64_t>(got) != st.size)
            return fail("holds a damaged file (" + std::to_string(got) + " of " +
                        std::to_string(st.size) + " bytes unpacked)");
        return ReadFusionJson(file, text);
    }
    return fail("is a zip archive without a tool library in it");
}
