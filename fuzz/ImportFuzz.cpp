// The importer's readers on any bytes, and what they plan to write read back through the
// tool-file model: every file must read back as planned (name, teeth, each material and
// size its picks were planned into, a feed per material at each size), whatever the
// source held; then the check of every pick runs on them. The first byte picks the
// reader: JSON, a zip archive, CSV or an SQLite database. A JSON text is cut into its
// tools the same whether it comes whole or in two parts.
#include "import/Families.h"
#include "import/ToolSplit.h"
#include "import/Verification.h"

#include "FuzzCheck.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>

namespace {

void CheckReadsBack(const PlannedFile& file) {
    const TIniFile ini = TIniFile::FromText(file.text);
    const ToolFileModel model = ReadToolFile(ini);
    if (model.name.text != FitName(file.name, "Tool")) Fail("the name reads back");
    if (model.teeth.text != std::to_string(file.tools.front()->flutes)) Fail("the teeth read back");
    // What the file must hold, from the picks planned into it: each material and size.
    std::set<std::string> materials, sizes;
    size_t names = 0;
    for (const PlannedFile::Pick& pick : file.picks) {
        if (materials.insert(pick.material).second) names += pick.material.size() + 1;
        sizes.insert(ToolFileNumber(pick.diameter));
    }
    if (materials.size() != file.materials) Fail("every material has a pick");
    if (names > IniDocument::kMaxListing) return; // the checker names the cut list
    if (model.materials.size() != file.materials) Fail("every material reads back");
    for (const auto& m : model.materials) {
        if (m.repeated) Fail("no material name is given twice");
        if (!materials.count(m.name)) Fail("a material's name reads back");
    }
    if (model.sizes.size() != sizes.size()) Fail("every size reads back");
    for (const auto& size : model.sizes) {
        if (size.repeated) Fail("no diameter is given twice");
        if (!sizes.count(size.key)) Fail("a size reads back");
        if (size.feeds.size() != file.materials) Fail("every feed reads back");
    }
}

// What the cut of a library's text gives, as one text: each tool and each element that
// is no object, then the rest.
struct Cut final : ToolSplit::Events {
    std::string said;
    void Tool(int index, std::string wrapped) override {
        said += std::to_string(index) + " " + wrapped + "\n";
    }
    void NotObject(int index) override { said += std::to_string(index) + " no object\n"; }
};

std::string CutOf(std::string_view text, size_t at) {
    ToolSplit split;
    Cut cut;
    split.Feed(text.substr(0, at), cut);
    split.Feed(text.substr(at), cut);
    return cut.said + split.Rest();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    SourceLibrary library;
    switch (data[0] % 4) {
    case 0:
        library = ReadFusionJson("in.json", bytes);
        // The text may come in parts that end anywhere.
        if (CutOf(bytes, bytes.size()) != CutOf(bytes, bytes.size() / 2))
            Fail("a library's text cut whole and in two parts gives the same");
        break;
    case 1:
        library = ReadFusionZip("in.tools", bytes);
        break;
    case 2:
        library = ReadCsvTable("in.csv", bytes);
        break;
    default: {
        static const std::string path =
            "/tmp/feedwright-import-fuzz-" + std::to_string(::getpid()) + ".vtdb";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        library = ReadVectricDatabase("in.vtdb", path);
    }
    }
    std::vector<Finding> findings;
    const std::vector<PlannedFile> files = PlanToolFiles(library.tools, findings);
    for (const PlannedFile& file : files)
        CheckReadsBack(file);
    VerifyToolFiles(files, findings);
    return 0;
}
