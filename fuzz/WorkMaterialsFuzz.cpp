// A shop's material table and a material's name from the input, separated by the line
// "@@@": reading and matching never fail, and every name of a group, written as its
// words, finds a group no later than its own (the first group that matches wins); the
// tree of names the matching walks (tools/WorkMaterials.h) is checked so.
#include "files/TIniFile.h"
#include "tools/WorkMaterials.h"

#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = std::min(input.find("\n@@@\n"), input.size());
    WorkMaterials table = WorkMaterials::Shipped();
    table.AddShopTable(TIniFile::FromText(input.substr(0, split)), "CNC_Materials.ini");
    if (split < input.size()) (void)table.Match(input.substr(split + 5));
    const auto& groups = table.Groups();
    for (size_t g = 0; g < groups.size(); ++g)
        for (const std::vector<std::string>& name : groups[g].names) {
            // A "*" anywhere but at the end of the last word is a letter no material's word
            // holds: such a name matches nothing.
            bool inner = false;
            for (size_t w = 0; w < name.size(); ++w) {
                const size_t star = name[w].find('*');
                inner = inner || (star != std::string::npos &&
                                  (w + 1 < name.size() || star + 1 < name[w].size()));
            }
            if (inner) continue;
            std::string written;
            for (const std::string& word : name)
                written += (written.empty() ? "" : " ") +
                           (word.back() == '*' ? word.substr(0, word.size() - 1) : word);
            const WorkMaterialGroup* found = table.Match(written);
            if (!found) Fail("a group's own name finds a group");
            if (found - groups.data() > static_cast<std::ptrdiff_t>(g))
                Fail("a group's own name finds no later group than its own");
        }
    return 0;
}
