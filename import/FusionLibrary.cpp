// Fusion 360 / HSM tool libraries: {"data": [tool, ...]} as JSON, or a zip (.tools)
// holding that JSON. Read as a stream, one tool at a time, so memory stays a small
// multiple of one tool, whatever the library's size.
#include "import/Source.h"

#include <nlohmann/json.hpp>
#include <zip.h>

#include <cmath>
#include <memory>

namespace {

using json = nlohmann::json;
constexpr int kMaxDepth = 64;
constexpr long double kMillimetresPerInch = 25.4L;
constexpr long double kMetresPerFoot = 0.3048L;

std::string Text(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) return "";
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number()) return it->dump();
    return "";
}

// A finite number at `key`, else 0.
long double Number(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return 0;
    const double value = it->get<double>();
    return std::isfinite(value) ? value : 0;
}

std::string Decimal(long double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6Lg", value);
    return text;
}

bool IsMillingType(const std::string& type) {
    return type.find("mill") != std::string::npos && type != "thread mill";
}

// One tool's JSON as a source tool; `why` says why it was left out.
bool ToTool(const json& entry, SourceTool& tool, std::string& why, std::vector<std::string>& warnings) {
    if (!entry.is_object()) {
        why = "is not an object";
        return false;
    }
    tool.type = Text(entry, "type");
    tool.description = Text(entry, "description");
    tool.vendor = Text(entry, "vendor");
    tool.productId = Text(entry, "product-id");
    tool.toolMaterial = Text(entry, "BMC");
    tool.inch = Text(entry, "unit") == "inches";
    const long double scale = tool.inch ? kMillimetresPerInch : 1;
    if (!IsMillingType(tool.type)) {
        why = tool.type.empty() ? std::string("has no type") : "is a " + tool.type + ", not a milling cutter";
        return false;
    }
    const auto geometry = entry.find("geometry");
    if (geometry == entry.end() || !geometry->is_object()) {
        why = "has no geometry";
        return false;
    }
    tool.diameter = Number(*geometry, "DC") * scale;
    tool.flutes = static_cast<int>(Number(*geometry, "NOF"));
    if (!(tool.diameter > 0) || tool.diameter > 10000) {
        why = "has no diameter (DC)";
        return false;
    }
    if (tool.flutes < 1 || tool.flutes > 1000) {
        why = "has no number of flutes (NOF)";
        return false;
    }
    const char* unit = tool.inch ? " in" : " mm";
    for (const char* key : {"LCF", "OAL", "SFDM", "RE", "LB"})
        if (const long double v = Number(*geometry, key); v > 0)
            tool.kept.push_back(std::string(key) + " " + Decimal(v) + unit);
    if (!tool.productId.empty()) tool.kept.push_back("product id " + tool.productId);

    const auto start = entry.find("start-values");
    const json* presets = nullptr;
    if (start != entry.end() && start->is_object()) {
        const auto p = start->find("presets");
        if (p != start->end() && p->is_array()) presets = &*p;
    }
    if (!presets || presets->empty()) {
        why = "has no cutting data (start-values presets)";
        return false;
    }
    const long double speedScale = tool.inch ? kMetresPerFoot : 1; // ft/min -> m/min
    const long double pi = 3.141592653589793L;
    for (const json& p : *presets) {
        if (!p.is_object()) continue;
        SourcePreset preset;
        preset.name = Text(p, "name");
        const auto material = p.find("material");
        if (material != p.end() && material->is_object()) {
            preset.material = Text(*material, "query");
            if (preset.material.empty()) preset.material = Text(*material, "category");
        }
        if (preset.material.empty()) preset.material = preset.name;
        if (preset.material.empty()) preset.material = "Default";
        const long double n = Number(p, "n"), vf = Number(p, "v_f") * scale;
        const long double vc = Number(p, "v_c") * speedScale, fz = Number(p, "f_z") * scale;
        // What the machine runs is what the preset means: the cutting speed and feed per
        // tooth follow from the spindle speed and table feed where both are given.
        if (n > 0 && vf > 0) {
            preset.n = n;
            preset.vf = vf;
            preset.vc = n * tool.diameter * pi / 1000;
            preset.fz = vf / (n * tool.flutes);
        } else if (vc > 0 && fz > 0) {
            preset.vc = vc;
            preset.fz = fz;
            preset.n = vc * 1000 / (tool.diameter * pi);
            preset.vf = preset.n * tool.flutes * fz;
        } else {
            warnings.push_back("preset " + (preset.name.empty() ? preset.material : preset.name) +
                               " has neither spindle speed and feed nor cutting speed and feed "
                               "per tooth: skipped");
            continue;
        }
        const char* rate = tool.inch ? " in/min" : " mm/min";
        for (const auto& [key, what] : {std::pair{"v_f_plunge", "plunge"}, {"v_f_ramp", "ramp"},
                                        {"v_f_leadIn", "lead-in"}, {"v_f_leadOut", "lead-out"}})
            if (const long double v = Number(p, key); v > 0)
                preset.kept.push_back(std::string(what) + " " + Decimal(v) + rate);
        for (const auto& [key, what] : {std::pair{"stepdown", "stepdown"}, {"stepover", "stepover"}})
            if (const long double v = Number(p, key); v > 0)
                preset.kept.push_back(std::string(what) + " " + Decimal(v) + unit);
        if (const std::string coolant = Text(p, "tool-coolant"); !coolant.empty())
            preset.kept.push_back("coolant " + coolant);
        tool.presets.push_back(std::move(preset));
    }
    if (tool.presets.empty()) {
        why = "has no usable cutting data";
        return false;
    }
    return true;
}

// Builds each element of the top-level "data" array as a value of its own, hands it on,
// and forgets it: the library is never held whole.
class ToolStream : public nlohmann::json_sax<json> {
  public:
    ToolStream(const std::string& file, SourceLibrary& out) : file_(file), out_(out) {}

    bool null() override { return Value(json()); }
    bool boolean(bool v) override { return Value(json(v)); }
    bool number_integer(number_integer_t v) override { return Value(json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Value(json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return Value(json(v)); }
    bool string(string_t& v) override { return Value(json(std::move(v))); }
    bool binary(binary_t&) override { return Value(json()); }
    bool key(string_t& k) override {
        if (depth_ == 1) topKey_ = k;
        key_ = std::move(k);
        return true;
    }
    bool start_object(std::size_t) override { return Open(json::object()); }
    bool start_array(std::size_t) override {
        if (depth_ == 1 && topKey_ == "data" && building_.empty()) {
            inData_ = true;
            sawData_ = true;
        }
        return Open(json::array());
    }
    bool end_object() override { return Close(); }
    bool end_array() override {
        if (depth_ == 2 && inData_ && building_.empty()) inData_ = false;
        return Close();
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
        error_ = "is not valid JSON (at byte " + std::to_string(position) + "): " +
                 std::string(e.what()).substr(0, 200);
        return false;
    }

    const std::string& Error() const { return error_; }
    bool SawData() const { return sawData_; }

  private:
    bool Open(json container) {
        if (++depth_ > kMaxDepth) {
            error_ = "is nested deeper than " + std::to_string(kMaxDepth) + " levels";
            return false;
        }
        if (inData_ && depth_ == 3 && building_.empty()) { // an element of "data"
            tool_ = std::move(container);
            building_.push_back(&tool_);
            return true;
        }
        if (building_.empty()) return true;
        building_.push_back(Add(std::move(container)));
        return true;
    }
    bool Close() {
        --depth_;
        if (building_.empty()) return true;
        building_.pop_back();
        if (building_.empty()) Finish();
        return true;
    }
    bool Value(json v) {
        if (inData_ && depth_ == 2 && building_.empty()) { // a bare value inside "data"
            ++index_;
            out_.findings.push_back({file_, 0, Severity::Warning,
                                     "tool " + std::to_string(index_) + " is not an object: skipped"});
            return true;
        }
        if (!building_.empty()) Add(std::move(v));
        return true;
    }
    json* Add(json v) {
        json& parent = *building_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        json& slot = parent[key_];
        slot = std::move(v);
        return &slot;
    }
    void Finish() {
        ++index_;
        SourceTool tool;
        tool.file = file_;
        tool.where = "tool " + std::to_string(index_);
        std::string why;
        std::vector<std::string> warnings;
        const bool ok = ToTool(tool_, tool, why, warnings);
        const std::string named = tool.where + (tool.description.empty() ? "" : " \"" + tool.description + "\"");
        for (const std::string& w : warnings)
            out_.findings.push_back({file_, 0, Severity::Warning, named + ": " + w});
        if (ok)
            out_.tools.push_back(std::move(tool));
        else
            out_.findings.push_back({file_, 0, Severity::Note, named + " " + why + ": skipped"});
        tool_ = json();
    }

    const std::string& file_;
    SourceLibrary& out_;
    int depth_ = 0;
    bool inData_ = false, sawData_ = false;
    std::string topKey_, key_, error_;
    json tool_;
    std::vector<json*> building_;
    int index_ = 0;
};

} // namespace

SourceLibrary ReadFusionJson(const std::string& file, std::string_view text) {
    SourceLibrary library;
    ToolStream stream(file, library);
    const bool parsed = json::sax_parse(text.begin(), text.end(), &stream);
    if (!parsed || !stream.Error().empty()) {
        library.tools.clear();
        library.findings.push_back({file, 0, Severity::Error,
                                    stream.Error().empty() ? "is not a tool library" : stream.Error()});
        library.unreadable = true;
    } else if (!stream.SawData()) {
        library.findings.push_back({file, 0, Severity::Error,
                                    "is JSON, but not a tool library: it has no \"data\" list of tools"});
        library.unreadable = true;
    }
    return library;
}

SourceLibrary ReadFusionZip(const std::string& file, const std::string& bytes) {
    SourceLibrary library;
    const auto fail = [&](const std::string& why) {
        library.findings.push_back({file, 0, Severity::Error, why});
        library.unreadable = true;
        return library;
    };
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
        std::string text(static_cast<size_t>(st.size), '\0');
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
