// A Fusion library's JSON as the importer reads it: cut into its tools as it streams in,
// each tool read in the DOM or on demand with the same result, in blocks as whole, and
// in the library's order.
#include "calc/CutFormulas.h"
#include "calc/CuttingFormulas.h"
#include "files/WholeFile.h"
#include "import/Families.h"
#include "import/ImportCommand.h"
#include "import/ToolSplit.h"
#include "import/Verification.h"
#include "numeric/NumberText.h"
#include "tools/ToolFile.h"
#include "tools/ToolFolder.h"
#include "tools/ToolPick.h"

#include "NamedCase.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <zip.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "ImportFixture.h"

namespace {

using named_case::PrintTo;
using namespace import_test;

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> events; // "3 [[{...}]]" for a tool, "3 no object" for the rest
    std::string rest;
};

class SplitLibrary : public testing::TestWithParam<SplitCase> {};

struct SplitEvents : ToolSplit::Events {
    std::vector<std::string> said;
    void Tool(int index, std::string wrapped) override {
        said.push_back(std::to_string(index) + " " + wrapped);
    }
    void NotObject(int index) override { said.push_back(std::to_string(index) + " no object"); }
};

TEST_P(SplitLibrary, ToolsAndRest) {
    const SplitCase& row = GetParam();
    for (const size_t part : {row.text.size(), size_t{1}}) {
        SCOPED_TRACE(part == 1 ? "a byte at a time" : "whole");
        ToolSplit split;
        SplitEvents events;
        for (size_t at = 0; at < row.text.size(); at += part)
            split.Feed(std::string_view(row.text).substr(at, part), events);
        EXPECT_EQ(events.said, row.events);
        EXPECT_EQ(split.Rest(), row.rest);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitLibrary,
    testing::Values(
        SplitCase{"ToolsAndOtherElements",
                  R"({"v": 2, "data": [{"a": [1, {"b": 2}]}, 42, [{}], {}], "x": {"data": 1}})",
                  {R"(1 [[{"a": [1, {"b": 2}]}]])", "2 no object", "3 no object", "4 [[{}]]"},
                  R"({"v": 2, "data": [{}, 42, [{}], {}], "x": {"data": 1}})"},
        SplitCase{"BracketsAndQuotesInStrings",
                  R"({"data": [{"n": "}]\"{[", "m": "\\"}, {"o": "\\\"}"}]})",
                  {R"(1 [[{"n": "}]\"{[", "m": "\\"}]])", R"(2 [[{"o": "\\\"}"}]])"},
                  R"({"data": [{}, {}]})"},
        // Long names are searched eight bytes at a time: quotes and backslashes at every
        // place of a word.
        SplitCase{
            "LongNamesWithEscapes",
            R"({"data": [{"n": "0123456\"89abcdef\\", "m": "x}]{[0123456789\\"}, {"o": "\\\\\\\\\\\\\\\"0"}]})",
            {R"(1 [[{"n": "0123456\"89abcdef\\", "m": "x}]{[0123456789\\"}]])",
             R"(2 [[{"o": "\\\\\\\\\\\\\\\"0"}]])"},
            R"({"data": [{}, {}]})"},
        SplitCase{"OnlyTheDataListIsCut",
                  R"({"tools": [{"a": 1}], "data": [], "x": [[{}]]})",
                  {},
                  R"({"tools": [{"a": 1}], "data": [], "x": [[{}]]})"},
        SplitCase{"AKeySpeltWithEscapesIsNoDataList",
                  R"({"d\u0061ta": [{"a": 1}]})",
                  {},
                  R"({"d\u0061ta": [{"a": 1}]})"},
        SplitCase{"AValueDataIsNoKey",
                  R"({"x": "data", "y": [{"a": 1}]})",
                  {},
                  R"({"x": "data", "y": [{"a": 1}]})"},
        SplitCase{"EveryDataListCountsFromOne",
                  R"({"data": [{}], "data": [7, {}]})",
                  {"1 [[{}]]", "1 no object", "2 [[{}]]"},
                  R"({"data": [{}], "data": [7, {}]})"},
        SplitCase{"NothingAfterTheDocumentIsCut",
                  R"({"data": []} {"data": [{"a": 1}]})",
                  {},
                  R"({"data": []} {"data": [{"a": 1}]})"},
        SplitCase{"ATopLevelListIsNoLibrary",
                  R"([{"data": [{"a": 1}]}])",
                  {},
                  R"([{"data": [{"a": 1}]}])"},
        SplitCase{"AToolCutShortStaysInTheRest",
                  R"({"data": [{"a": [1, 2)",
                  {},
                  R"({"data": [{"a": [1, 2)"},
        SplitCase{"AWrongBracketEndsTheTool",
                  R"({"data": [{"a": ]}, {}]})",
                  {R"(1 [[{"a": ]]])"},
                  R"({"data": [{}}, {}]})"}),
    CaseName());

// A tool is read in simdjson's DOM where it can be, and on demand where it holds a
// backslash or a number beyond the double range: each tool below, read with and without
// a backslash in a field the reader skips, gives the same tool and the same findings.
TEST(Import, ToolsReadInTheDomAsOnDemand) {
    // Levels of lists in a preset: with the document's object, the list, the tool, its
    // start values, the presets and the preset, 58 of them make the 64 levels read.
    const auto deep = [](size_t lists) {
        return R"({"type": "flat end mill", "geometry": {"DC": 6, "NOF": 2}, "start-values": {
                 "presets": [{"name": "Deep", "n": 1000, "v_f": 100, "q": )" +
               std::string(lists, '[') + std::string(lists, ']') + "}]}}";
    };
    const std::vector<std::string> tools = {
        R"({"type": "flat end mill", "unit": "millimeters", "description": "Flat 6", "vendor": "Acme",
            "product-id": "A-6", "BMC": "carbide", "geometry": {"DC": 6, "NOF": 3, "LCF": 18,
            "OAL": 60, "SFDM": 6, "RE": 0.5, "LB": 20, "CSP": false}, "post-process": {"number": 12},
            "start-values": {"presets": [{"name": "Rough", "material": {"query": "Aluminum 6061",
            "category": "aluminum"}, "n": 18000, "v_f": 2400, "v_f_plunge": 600, "v_f_ramp": 900,
            "stepover": 2.4, "stepdown": 6, "tool-coolant": "flood", "guid": "x"},
            {"name": "Finish", "material": {"category": "steel"}, "v_c": 120, "f_z": 0.03}]}})",
        R"({"type": "ball end mill", "unit": "inches", "description": "Ball 1/4", "geometry": {"DC": 0.25,
            "NOF": 2}, "start-values": {"*": {"n": 12000, "v_f": 60}, "presets": [{"n": 10000,
            "v_f": 50, "material": "not an object"}]}})",
        R"({"type": 7, "description": ["not", "text"], "geometry": {"DC": "6", "NOF": 2.5},
            "start-values": {"presets": [1, null, {"n": true, "v_f": {}}]}})",
        R"({"type": "flat end mill", "geometry": {"DC": 6, "NOF": 2, "LCF": 1e999},
            "start-values": {"presets": [{"name": "Huge", "n": 1e999, "v_f": 100, "v_c": 90,
            "f_z": 0.02}]}})",
        R"({"type": "face mill", "geometry": {"DC": 50, "NOF": 5}, "post-process": "none",
            "start-values": {"presets": [{"name": "A", "n": 1000, "v_f": 500}], "presets":
            [{"name": "B", "n": 1200, "v_f": 600}], "*": {"n": 900, "v_f": 450}}})",
        deep(58)};
    const auto library = [](const std::string& tool) {
        return ReadFusionJson("lib.json", R"({"data": [)" + tool + "]}");
    };
    const auto withBackslash = [](std::string tool) {
        return tool.insert(1, R"("guid": "a\/b", )");
    };
    const auto said = [](const SourceLibrary& read) {
        std::string all;
        for (const Finding& f : read.findings)
            all += f.message + "\n";
        for (const SourceTool& t : read.tools) {
            all += t.type + "|" + t.description + "|" + t.vendor + "|" + t.productId + "|" +
                   t.toolMaterial + "|" + std::to_string(t.number) + "|" +
                   ToolFileNumber(t.diameter) + "|" + std::to_string(t.flutes) + "|" + t.kept +
                   "\n";
            for (const SourcePreset& p : t.presets)
                all += p.material + "|" + p.name + "|" + ToolFileNumber(p.vc) + "|" +
                       ToolFileNumber(p.fz) + "|" + ToolFileNumber(p.n) + "|" +
                       ToolFileNumber(p.vf) + "|" + p.kept + "|" + ToolFileNumber(p.stepover) +
                       "|" + ToolFileNumber(p.stepdown) + "\n";
        }
        return all;
    };
    for (const std::string& tool : tools) {
        SCOPED_TRACE(tool);
        const SourceLibrary inDom = library(tool);
        const SourceLibrary onDemand = library(withBackslash(tool));
        EXPECT_FALSE(inDom.unreadable);
        EXPECT_EQ(said(inDom), said(onDemand));
    }
    // Nesting past the limit is refused either way.
    const std::string deeper = deep(59);
    EXPECT_TRUE(library(deeper).unreadable);
    EXPECT_TRUE(library(withBackslash(deeper)).unreadable);
}

// A library larger than the blocks it is read in gives what the same text gives whole,
// tools that straddle blocks among them.
TEST(Import, LibraryReadInBlocksAsWhole) {
    TempFolder folder;
    std::string json = R"({"version": 2, "data": [)";
    for (int i = 1; json.size() < (size_t{5} << 20) / 2; ++i)
        json +=
            (i > 1 ? ", " : "") + std::string(R"({"type": "flat end mill", "description": "T)") +
            std::to_string(i) + R"(", "vendor": ")" +
            std::string(static_cast<size_t>(i % 300), 'v') + R"(", "geometry": {"DC": )" +
            std::to_string(1 + i % 20) +
            R"(, "NOF": 2}, "start-values": {"presets": [{"name": "Wood", "n": 18000, "v_f": 3000}]}})";
    json += "]}";
    const SourceLibrary whole = ReadFusionJson("lib.json", json);
    const SourceLibrary read = ReadSource(folder.Write("lib.json", json));
    ASSERT_FALSE(read.unreadable) << read.findings[0].message;
    ASSERT_EQ(read.tools.size(), whole.tools.size());
    EXPECT_GT(read.tools.size(), 3000u);
    for (size_t i = 0; i < read.tools.size(); ++i) {
        EXPECT_EQ(read.tools[i].description, whole.tools[i].description);
        EXPECT_EQ(read.tools[i].vendor, whole.tools[i].vendor);
        EXPECT_EQ(read.tools[i].diameter, whole.tools[i].diameter);
    }
    // Cut short in the last block, it is no library.
    const SourceLibrary cut = ReadSource(folder.Write("cut.json", json.substr(0, json.size() - 1)));
    ASSERT_TRUE(cut.unreadable);
    EXPECT_NE(cut.findings[0].message.find("is not valid JSON"), std::string::npos);
}

// Tools are converted on workers while the next are parsed: the tools and what is said
// of them still come in the library's order, tools that are no objects among them.
TEST(Import, ToolsAndFindingsInTheLibrarysOrder) {
    std::string json = R"({"data": [)";
    for (int i = 1; i <= 60; ++i) {
        if (i > 1) json += ",";
        if (i % 5 == 0)
            json += "42";
        else
            json += R"({"type": ")" + std::string(i % 3 == 0 ? "drill" : "flat end mill") +
                    R"(", "description": "T)" + std::to_string(i) +
                    R"(", "geometry": {"DC": 6, "NOF": 2}, "start-values": {"presets": [
                       {"name": "Wood", "n": 18000, "v_f": )" +
                    std::to_string(i % 7 == 0 ? -1 : 3000) + "}]}}";
    }
    const SourceLibrary library = ReadFusionJson("lib.json", json + "]}");
    ASSERT_FALSE(library.unreadable);
    std::vector<int> tools, said;
    for (const SourceTool& tool : library.tools)
        tools.push_back(std::stoi(tool.where.substr(5)));
    for (const Finding& finding : library.findings)
        if (finding.message.rfind("tool ", 0) == 0)
            said.push_back(std::stoi(finding.message.substr(5)));
    EXPECT_TRUE(std::is_sorted(tools.begin(), tools.end()));
    EXPECT_EQ(tools.size(), 60u - 12 - 16 - 5); // no objects, drills, feeds below 0
    EXPECT_TRUE(std::is_sorted(said.begin(), said.end()));
    // No objects; presets skipped; drills and tools left without presets, 20 shown.
    EXPECT_EQ(said.size(), 12u + 5 + 20);
}

// A line of cutters whose presets give all four numbers, as Fusion writes them: the cutting
// speed and feed per tooth as given are what the tool file holds (220, 0.15), not ones
// derived from each size's rounded spindle speed (219.999, 0.150001); a preset that gives
// another at a stepover with the feed chip thinning gives there is that preset's cut type,
// no material of its own; a width by the diameter and a depth in mm are one cut type.
TEST(Import, CuttingDataAsGivenAndCutsOfIt) {
    TempFolder folder;
    std::string json = R"({"data": [)";
    for (const int d : {40, 50, 63}) {
        const long double n = SpindleSpeed(220, d);
        const long double thinned = 0.15L * ChipThinningFactor(0.7L * d, d);
        const auto preset = [&](const std::string& name, long double fz, const std::string& more) {
            return R"({"name": ")" + name + R"(", "material": {"query": "Steel C45"}, "n": )" +
                   ResultText(n) + R"(, "v_c": 220, "f_z": )" + FloatToStr(fz, '.') +
                   R"(, "v_f": )" + ResultText(TableFeed(fz, 5, StrToFloat(ResultText(n), '.'))) +
                   more + "}";
        };
        json += std::string(d == 40 ? "" : ",") + R"({"type": "face mill", "unit": "millimeters",
          "description": "Face )" +
                std::to_string(d) + R"( mm", "geometry": {"DC": )" + std::to_string(d) +
                R"(, "NOF": 5}, "start-values": {"presets": [)" + preset("Steel C45", 0.15L, "") +
                "," +
                preset("Steel C45 \u2013 Facing", thinned,
                       R"(, "stepover": )" + FloatToStr(0.7L * d, '.') + R"(, "stepdown": 2)") +
                "]}}";
    }
    const std::string source = folder.Write("lib.json", json + "]}");
    const ImportRun run = Import({source, "-o", folder.Path("out")});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> files = ListIniFiles(folder.Path("out"));
    ASSERT_EQ(files.size(), 1u);
    const ToolFileModel tool = ReadToolFile(TIniFile(folder.Path("out/" + files[0])));
    ASSERT_EQ(tool.materials.size(), 1u);
    EXPECT_EQ(tool.materials[0].entry, "220,1");
    ASSERT_EQ(tool.sizes.size(), 3u);
    for (const auto& size : tool.sizes)
        EXPECT_EQ(size.feedList, "0.15") << size.key;
    ASSERT_EQ(tool.cutTypes.size(), 1u);
    EXPECT_EQ(tool.cutTypes[0].name, "Facing");
    EXPECT_EQ(tool.cutTypes[0].entry, "0.7xD,2");
}

} // namespace
