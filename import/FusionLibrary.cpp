// Fusion 360 / HSM tool libraries: {"data": [tool, ...]} as JSON, or a zip (.tools)
// holding that JSON. The text is cut into its tools as it is read (import/ToolSplit.h),
// and each tool parsed with simdjson's on-demand parser on a worker while the next are
// cut, so memory holds the tools and a block of the text, and a large library reads at
// the speed of the disk.
#include "import/Source.h"

#include "import/FusionRules.h"
#include "import/FusionWalk.h"
#include "import/ToolSplit.h"
#include "threads/OrderedWork.h"

#include <algorithm>
#include <utility>

namespace {

// Reads a library as its text comes in: each tool is parsed and converted on a worker
// while the next are cut from the text, and taken in the library's order, the limits
// held as each is taken; the rest is read once the whole text was fed.
class LibraryReader final : ToolSplit::Events {
  public:
    // `bytes`: the size of the library's text, which says about how many tools it holds.
    LibraryReader(const std::string& file, size_t bytes, SourceLibrary& out)
        : file_(file), out_(out), converting_(WorkerThreads()) {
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
