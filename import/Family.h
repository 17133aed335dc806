// The import's working records: a product line of a source's tools, and a family, the
// tools of one line that one tool file holds (see import/Families.h).
#pragma once

#include "import/Source.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// A product line: the tools of one type, flute count, tool material, vendor, line and
// unit, in the order their first member comes.
struct Group {
    std::string productLine; // as its first tool writes it
    std::vector<const SourceTool*> tools;
};

struct Family {
    std::string name;
    int flutes;
    std::vector<std::string> materials;              // in order; column = index + 1
    std::unordered_map<std::string, size_t> columns; // material name -> index
    std::vector<long double> speeds;                 // by material
    std::unordered_set<std::string> diameters;       // as written
    std::vector<std::pair<const SourceTool*, std::vector<std::string>>>
        members; // with material names
};
