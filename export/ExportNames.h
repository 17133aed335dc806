// A tool's name as an export writes it beside a size.
#pragma once

#include <string>

// `name` without the size or range of sizes at its end, which the importer puts there
// (a file per product line, named for its sizes) and an export writes beside each size
// again:   NameWithoutSize("Flat 3FL 6-12 mm") == "Flat 3FL"
//          NameWithoutSize("Router bit 1/8\"") == "Router bit"
//          NameWithoutSize("Series 6") == "Series 6"
std::string NameWithoutSize(const std::string& name);
