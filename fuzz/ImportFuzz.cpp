// The importer's readers on any bytes, and what they plan to write read back through the
// tool-file model: every file must read back as written (name, teeth, each material with
// its cutting speed and column, each size), whatever the source held. The first byte
// picks the reader: JSON, a zip archive, CSV or an SQLite database.
#include "import/Families.h"
#include "import/Verification.h"

#include "FuzzCheck.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

void CheckReadsBack(const PlannedFile& file) {
    const TIniFile ini = TIniFile::FromText(file.text);
    const ToolFileModel model = ReadToolFile(ini);
    const ToolFileDraft& draft = file.draft;
    if (model.name.text != FitName(draft.name, "Tool")) Fail("the name reads back");
    if (model.teeth.text != std::to_string(draft.teeth)) Fail("the teeth read back");
    size_t names = 0;
    for (const auto& m : draft.materials)
        names += FitName(m.name, "Material").size() + 1;
    if (names > IniDocument::kMaxListing) return; // the checker names the cut list
    if (model.materials.size() != draft.materials.size()) Fail("every material reads back");
    for (size_t i = 0; i < model.materials.size(); ++i) {
        const auto& m = draft.materials[i];
        if (model.materials[i].repeated) Fail("no material name is given twice");
        if (model.materials[i].name != FitName(m.name, "Material"))
            Fail("a material's name reads back");
        const std::string vc = m.vcText.empty() ? ToolFileNumber(m.vc) : m.vcText;
        if (model.materials[i].entry != vc + "," + std::to_string(m.column))
            Fail("a material's cutting speed and column read back");
    }
    if (model.sizes.size() != draft.sizes.size()) Fail("every size reads back");
    for (size_t i = 0; i < model.sizes.size(); ++i) {
        if (model.sizes[i].repeated) Fail("no diameter is given twice");
        if (model.sizes[i].key != ToolFileNumber(draft.sizes[i].diameter))
            Fail("a size reads back");
        if (model.sizes[i].feeds.size() != draft.sizes[i].feeds.size())
            Fail("every feed reads back");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    SourceLibrary library;
    switch (data[0] % 4) {
    case 0:
        library = ReadFusionJson("in.json", bytes);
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
