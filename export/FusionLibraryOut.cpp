#include "export/FusionLibraryOut.h"

#include "export/ExportNames.h"

#include "calc/CuttingFormulas.h"
#include "files/AsciiCase.h"
#include "numeric/NumberText.h"
#include "threads/Workers.h"
#include "tools/ToolFile.h"
#include "tools/ToolPick.h"

#include <nlohmann/json.hpp>
#include <zip.h>

#include <charconv>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>

namespace {

using Json = nlohmann::ordered_json;

// What a size's presets run with: the cutting speed at the spindle speed the machine runs
// (the file's own where the speed is within the limits), and the feed per tooth of the
// table feed it runs (the file's own where that is not held at MAX_FEED).
long double RunCuttingSpeed(const ChartRow& row, const ChartCell& cell, long double diameter) {
    return cell.limit == ChartCell::Limit::Within ? row.vc : CuttingSpeed(diameter, cell.machineN);
}

long double RunFeedPerTooth(long double fz, bool feedLimited, long double vf, long double n,
                            long double z) {
    return feedLimited ? FeedPerTooth(vf, n, z) : fz;
}

// A spindle speed or table feed as the calculator shows it: two decimals.
double Shown(long double value) {
    if (long double hundredths; NearestHundredths(value, hundredths))
        return static_cast<double>(hundredths) / 100;
    return static_cast<double>(StrToFloat(ResultText(value), '.'));
}

// JSON's text for a number: the shortest that reads back as the double.
void AppendNumber(std::string& out, double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    out.append(text, end);
}

// JSON's text for a string, every character escaped as JSON needs (nlohmann/json), a
// byte that is no UTF-8 replaced.
std::string JsonText(const std::string& text) {
    return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// One preset: `quotedName` and `quotedMaterial` JSON strings already, `speeds` the text of
// its spindle speed and cutting speed ("5968.31,\"v_c\":150"), `more` its further members
// (",\"stepover\":...").
void AppendPreset(std::string& out, std::string_view guidKey, const std::string& quotedName,
                  const std::string& quotedMaterial, std::string_view speeds, long double fz,
                  long double vf, std::string_view more) {
    out += R"({"guid":")";
    out += StableGuid(guidKey);
    out += R"(","name":)";
    out += quotedName;
    out += R"(,"description":"","material":{"category":"all","query":)";
    out += quotedMaterial;
    out += R"(,"use-hardness":false},"n":)";
    out += speeds;
    out += R"(,"f_z":)";
    AppendNumber(out, static_cast<double>(fz));
    out += R"(,"v_f":)";
    AppendNumber(out, Shown(vf));
    out += more;
    out += '}';
}

// The presets of size `s` of `tool` as a JSON list: a material's, then its cut types'.
// `materials` and `cuts` hold the names as JSON strings, by row and by cut type.
void AppendPresets(std::string& out, const ChartTool& tool, size_t s,
                   const std::vector<std::string>& materials,
                   const std::vector<std::vector<std::string>>& cuts) {
    const long double d = tool.diameters[s];
    const std::string key = tool.fileName + "|" + tool.sizes[s] + "|";
    // A cut type's stepover and stepdown at this size, the same for every material.
    std::vector<std::string> engagements(tool.cutTypes.size());
    std::string guidKey;
    bool first = true;
    out += '[';
    for (size_t r = 0; r < tool.rows.size(); ++r) {
        const ChartRow& row = tool.rows[r];
        const ChartCell& cell = row.cells[s];
        if (cell.error) continue;
        // The same spindle and cutting speed for the material and each of its cuts.
        std::string speeds;
        AppendNumber(speeds, Shown(cell.machineN));
        speeds += R"(,"v_c":)";
        AppendNumber(speeds, static_cast<double>(RunCuttingSpeed(row, cell, d)));
        if (!first) out += ',';
        first = false;
        AppendPreset(
            out, key + row.material, materials[r], materials[r], speeds,
            RunFeedPerTooth(cell.fz, cell.feedLimited, cell.machineVf, cell.machineN, tool.z),
            cell.machineVf, "");
        for (size_t c = 0; c < cell.cuts.size(); ++c) {
            const ChartCut& cut = cell.cuts[c];
            if (!cut.figures) continue;
            std::string& more = engagements[c];
            if (more.empty()) {
                more = R"(,"stepover":)";
                AppendNumber(more, static_cast<double>(cut.ae));
                more += R"(,"stepdown":)";
                AppendNumber(more, static_cast<double>(cut.ap));
                more += R"(,"use-stepover":true,"use-stepdown":true)";
            }
            guidKey.assign(key).append(row.material).append("|").append(tool.cutTypes[c].name);
            out += ',';
            AppendPreset(out, guidKey, cuts[r][c], materials[r], speeds,
                         RunFeedPerTooth(cut.fz, cut.feedLimited, cut.vf, cell.machineN, tool.z),
                         cut.vf, more);
        }
    }
    out += ']';
}

// The names of a tool's presets as JSON strings, made once for all its sizes: each
// material's, and each material's with each cut type's.
struct PresetNames {
    std::vector<std::string> materials;
    std::vector<std::vector<std::string>> cuts;
};

PresetNames NamesOf(const ChartTool& tool) {
    PresetNames names;
    for (const ChartRow& row : tool.rows) {
        names.materials.push_back(JsonText(row.material));
        names.cuts.emplace_back();
        for (const ChartCutType& type : tool.cutTypes)
            names.cuts.back().push_back(JsonText(row.material + " \u2013 " + type.name));
    }
    return names;
}

std::uint64_t Fnv1a(std::string_view text, std::uint64_t hash) {
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

bool EndsWithTools(const std::string& path) {
    return path.size() >= 6 &&
           EqualIgnoringCase(std::string_view(path).substr(path.size() - 6), ".tools");
}

} // namespace

// The archive packed on a thread of its own as the JSON comes: libzip reads the JSON from
// a queue of blocks that the caller fills, and packs it into memory.
class FusionLibraryFile::Packer {
  public:
    Packer() : worker_(StartWorker([this] { Pack(); })) {}
    ~Packer() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            closed_ = abandoned_ = true;
        }
        changed_.notify_all();
    } // the worker, ending, is joined

    Packer(const Packer&) = delete;
    Packer& operator=(const Packer&) = delete;

    // Hands a block of JSON on, waiting while kBlocks wait to be packed.
    void Put(std::string block) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return blocks_.size() < kBlocks || done_; });
        if (done_) return; // the packing failed: Finish says why
        blocks_.push_back(std::move(block));
        changed_.notify_all();
    }

    // The JSON ended: the archive, or why there is none.
    bool Finish(std::string& archive, std::string& error) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            closed_ = true;
        }
        changed_.notify_all();
        worker_.join();
        if (!error_.empty()) return error = error_, false;
        archive = std::move(archive_);
        return true;
    }

  private:
    static constexpr size_t kBlocks = 8;

    static zip_int64_t Read(void* state, void* data, zip_uint64_t length,
                            zip_source_cmd_t command) {
        auto* packer = static_cast<Packer*>(state);
        switch (command) {
        case ZIP_SOURCE_OPEN:
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_STAT:
            zip_stat_init(static_cast<zip_stat_t*>(data)); // the size is not known ahead
            return sizeof(zip_stat_t);
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&packer->zipError_, data, length);
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                  ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        case ZIP_SOURCE_READ:
            return packer->Take(static_cast<char*>(data), length);
        default:
            zip_error_set(&packer->zipError_, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }

    // Up to `length` bytes of the JSON into `data`; 0 at its end, -1 when abandoned.
    zip_int64_t Take(char* data, zip_uint64_t length) {
        if (offset_ == current_.size()) {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [&] { return !blocks_.empty() || closed_; });
            if (abandoned_) {
                zip_error_set(&zipError_, ZIP_ER_CANCELLED, 0);
                return -1;
            }
            if (blocks_.empty()) return 0;
            current_ = std::move(blocks_.front());
            blocks_.pop_front();
            offset_ = 0;
            changed_.notify_all();
        }
        const size_t n = std::min<size_t>(length, current_.size() - offset_);
        std::memcpy(data, current_.data() + offset_, n);
        offset_ += n;
        return static_cast<zip_int64_t>(n);
    }

    void Pack() {
        zip_error_init(&zipError_);
        error_ = PackInto(archive_);
        zip_error_fini(&zipError_);
        const std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
        changed_.notify_all();
    }

    // "" or why the archive could not be made.
    std::string PackInto(std::string& bytes) {
        zip_error_t error;
        zip_error_init(&error);
        const auto fail = [&](const std::string& why) {
            zip_error_fini(&error);
            return "cannot pack the library: " + why;
        };
        zip_source_t* store = zip_source_buffer_create(nullptr, 0, 0, &error);
        if (!store) return fail(zip_error_strerror(&error));
        zip_t* archive = zip_open_from_source(store, ZIP_TRUNCATE, &error);
        if (!archive) {
            zip_source_free(store);
            return fail(zip_error_strerror(&error));
        }
        zip_source_keep(store);
        zip_source_t* content = zip_source_function(archive, &Read, this);
        const zip_int64_t index =
            content ? zip_file_add(archive, "tools.json", content, ZIP_FL_ENC_UTF_8) : -1;
        if (content && index < 0) zip_source_free(content); // not taken over
        // Packed quickly: deflate's first level packs a library's repeated keys nearly as
        // tight as its best, in a fifth of the time.
        if (index < 0 ||
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1) <
                0 ||
            zip_close(archive) < 0) {
            const std::string why = zip_strerror(archive);
            zip_discard(archive);
            zip_source_free(store);
            return fail(why);
        }
        zip_stat_t stat;
        const bool read =
            zip_source_open(store) == 0 && zip_source_stat(store, &stat) == 0 &&
            (bytes.resize(stat.size), zip_source_read(store, bytes.data(), stat.size) ==
                                          static_cast<zip_int64_t>(stat.size));
        zip_source_close(store);
        zip_source_free(store);
        zip_error_fini(&error);
        return read ? "" : "cannot pack the library";
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> blocks_;
    bool closed_ = false, abandoned_ = false, done_ = false;
    std::string current_; // the block libzip reads, the worker's alone
    size_t offset_ = 0;
    zip_error_t zipError_;
    std::string archive_, error_;
    std::jthread worker_; // last: it runs on the members above
};

namespace {} // namespace

size_t FusionPresetCount(const ChartTool& tool) {
    size_t presets = 0;
    for (size_t s = 0; s < tool.sizes.size(); ++s) {
        if (tool.diameters[s] <= 0) continue;
        for (const ChartRow& row : tool.rows) {
            const ChartCell& cell = row.cells[s];
            if (cell.error) continue;
            ++presets;
            for (const ChartCut& cut : cell.cuts)
                presets += cut.figures;
        }
    }
    return presets;
}

std::string FusionDescription(const ChartTool& tool, size_t size) {
    return NameWithoutSize(tool.name) + " " + ToolFileNumber(tool.diameters[size]) + " mm";
}

std::string StableGuid(std::string_view key) {
    const std::uint64_t high = Fnv1a(key, 0xcbf29ce484222325ULL);
    const std::uint64_t low = Fnv1a(key, high ^ 0x9e3779b97f4a7c15ULL);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string guid(36, '-');
    size_t at = 0;
    for (int nibble = 0; nibble < 32; ++nibble) {
        if (at == 8 || at == 13 || at == 18 || at == 23) ++at;
        const std::uint64_t half = nibble < 16 ? high : low;
        guid[at++] = kHex[(half >> (60 - 4 * (nibble % 16))) & 0xF];
    }
    return guid;
}

FusionLibraryFile::FusionLibraryFile(std::string path)
    : path_(std::move(path)), zipped_(EndsWithTools(path_)), file_(path_) {}

FusionLibraryFile::~FusionLibraryFile() = default;

bool FusionLibraryFile::Open(std::string& error) {
    if (!file_.Open(error)) return false;
    if (zipped_) packer_ = std::make_unique<Packer>();
    return Write("{\"data\": [\n", error);
}

bool FusionLibraryFile::Write(std::string_view text, std::string& error) {
    if (!zipped_) return WriteAll(file_.Descriptor(), text, error);
    pending_.append(text);
    if (pending_.size() >= kBlockBytes) {
        packer_->Put(std::move(pending_));
        pending_.clear();
    }
    return true;
}

namespace {

// The tool of size `s` of `tool`, one JSON object.
std::string FusionTool(const ChartTool& tool, size_t s, const PresetNames& names) {
    std::string text = R"({"guid":")" + StableGuid(tool.fileName + "|" + tool.sizes[s]) +
                       R"(","type":"flat end mill","unit":"millimeters","description":)" +
                       JsonText(FusionDescription(tool, s)) +
                       R"(,"vendor":"","product-id":"","geometry":{"DC":)";
    AppendNumber(text, static_cast<double>(tool.diameters[s]));
    text += R"(,"NOF":)";
    AppendNumber(text, static_cast<double>(tool.z));
    text += '}';
    if (const int32_t t = tool.toolNumbers[s]; t > 0) {
        const std::string number = std::to_string(t);
        text += R"(,"post-process":{"number":)" + number + R"(,"diameter-offset":)" + number +
                R"(,"length-offset":)" + number + R"(,"comment":""})";
    }
    text += R"(,"start-values":{"presets":)";
    AppendPresets(text, tool, s, names.materials, names.cuts);
    return text + "}}";
}

} // namespace

bool FusionLibraryFile::Add(const ChartTool& tool, std::string& error) {
    // A size at a time: a tool of a thousand sizes takes the memory of one.
    const PresetNames names = NamesOf(tool);
    for (size_t s = 0; s < tool.sizes.size(); ++s) {
        if (tool.diameters[s] <= 0) continue;
        if (!first_ && !Write(",\n", error)) return false;
        first_ = false;
        if (!Write(FusionTool(tool, s, names), error)) return false;
    }
    return true;
}

bool FusionLibraryFile::Commit(std::string& error) {
    if (!Write("\n], \"version\": 2}\n", error)) return false;
    if (zipped_) {
        packer_->Put(std::move(pending_));
        pending_.clear();
        std::string archive;
        const bool packed = packer_->Finish(archive, error);
        packer_.reset();
        if (!packed || !WriteAll(file_.Descriptor(), archive, error)) return false;
    }
    return file_.Commit(error);
}
