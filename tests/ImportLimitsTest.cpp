// The importer on hostile sources and at its limits: a clear error, nothing written, and
// every documented limit held at the limit.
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

TEST(Import, CsvRowsAndToolsUpToTheLimit) {
    const std::string header = "tool,teeth,material,vc,diameter,fz\n";
    std::string presets = header, tools = header;
    for (size_t i = 0; i < kMaxSourcePresets; ++i)
        presets +=
            "E" + std::to_string(i % 100) + ",3,M" + std::to_string(i / 100) + ",150,6,0.05\n";
    for (size_t i = 0; i < kMaxSourceTools; ++i)
        tools += "E" + std::to_string(i) + ",3,Steel,150,6,0.05\n";
    for (const auto& [table, limit] : {std::pair{presets, std::string("100000 presets")},
                                       {tools, std::string("10000 milling cutters")}}) {
        const SourceLibrary atLimit = ReadCsvTable("t.csv", table);
        EXPECT_FALSE(atLimit.unreadable)
            << (atLimit.findings.empty() ? "" : atLimit.findings[0].message);
        const SourceLibrary over = ReadCsvTable("t.csv", table + "E,3,M,150,6,0.05\n");
        ASSERT_TRUE(over.unreadable) << limit;
        EXPECT_NE(over.findings[0].message.find("more than " + limit), std::string::npos)
            << over.findings[0].message;
    }
}

// A source of exactly kMaxSourceBytes is read; one byte more is refused, naming the limit.
TEST(Import, SourceBytesUpToTheLimit) {
    TempFolder folder;
    std::string json = R"({"data": [{"type": "flat end mill", "unit": "millimeters",
      "description": "Flat", "geometry": {"DC": 6, "NOF": 2}, "start-values": {"presets": [
      {"name": "Wood", "n": 18000, "v_f": 3000}]}}]})";
    json.resize(kMaxSourceBytes, ' ');
    const SourceLibrary atLimit = ReadSource(folder.Write("at.json", json));
    EXPECT_FALSE(atLimit.unreadable)
        << (atLimit.findings.empty() ? "" : atLimit.findings[0].message);
    EXPECT_EQ(atLimit.tools.size(), 1u);
    const SourceLibrary over = ReadSource(folder.Write("over.json", json + " "));
    ASSERT_TRUE(over.unreadable);
    EXPECT_NE(over.findings[0].message.find("larger than 16 MiB"), std::string::npos)
        << over.findings[0].message;
}

// Nesting of 64 levels reads wherever it is (the document's object is level 1); 65
// levels are refused, also inside a tool's preset where the reader walks on its own.
TEST(Import, JsonNestingUpToTheLimit) {
    const auto nest = [](int levels) {
        return std::string(static_cast<size_t>(levels), '[') +
               std::string(static_cast<size_t>(levels), ']');
    };
    const auto tool = [](const std::string& more) {
        return R"({"type": "flat end mill", "geometry": {"DC": 6, "NOF": 2},
                   "start-values": {"presets": [{"n": 1000, "v_f": 100)" +
               more + "}]}}";
    };
    struct Row {
        const char* name;
        int levels;
        std::string json;
    };
    std::vector<Row> rows;
    for (const int levels : {64, 65}) {
        rows.push_back({"beside the data", levels,
                        R"({"x": )" + nest(levels - 1) + R"(, "data": [)" + tool("") + "]}"});
        rows.push_back(
            {"in the data", levels, R"({"data": [)" + nest(levels - 2) + ", " + tool("") + "]}"});
        rows.push_back({"in a preset", levels,
                        R"({"data": [)" + tool(R"(, "q": )" + nest(levels - 6)) + "]}"});
    }
    for (const Row& row : rows) {
        const SourceLibrary library = ReadFusionJson("lib.json", row.json);
        SCOPED_TRACE(std::string(row.name) + ", " + std::to_string(row.levels) + " levels");
        if (row.levels <= 64) {
            EXPECT_FALSE(library.unreadable) << library.findings[0].message;
            EXPECT_EQ(library.tools.size(), 1u);
        } else {
            ASSERT_TRUE(library.unreadable);
            EXPECT_NE(library.findings[0].message.find("is nested deeper than 64 levels"),
                      std::string::npos)
                << library.findings[0].message;
        }
    }
}

// The limit counts the values the parser indexes: commas inside names count for nothing.
TEST(Import, JsonValuesUpToTheLimit) {
    const std::string commas(9'000'000, ',');
    const SourceLibrary named =
        ReadFusionJson("lib.json", R"({"data": [], "x": ")" + commas + "\"}");
    EXPECT_FALSE(named.unreadable) << named.findings[0].message;
    // 8,000,000 marks are read, beside the tools and in one; one more is refused, in a
    // tool before the tool is parsed.
    struct Row {
        const char* where;
        std::string open, close;
    };
    for (const Row& row :
         {Row{"beside the tools", R"({"data": [], "x": [0)", "]}"},
          Row{"in a tool", R"({"data": [{"type": "flat end mill", "x": [0)", "]}]}"}}) {
        SCOPED_TRACE(row.where);
        std::string values = row.open;
        for (auto marks = std::count_if(
                 values.begin(), values.end(),
                 [](char c) { return std::string_view(",:[{").find(c) != std::string_view::npos; });
             marks < 8'000'000; ++marks)
            values += ",0";
        const SourceLibrary atLimit = ReadFusionJson("lib.json", values + row.close);
        EXPECT_FALSE(atLimit.unreadable) << atLimit.findings[0].message;
        const SourceLibrary over = ReadFusionJson("lib.json", values + ",0" + row.close);
        ASSERT_TRUE(over.unreadable);
        EXPECT_NE(over.findings[0].message.find("holds more than 8000000 JSON values"),
                  std::string::npos)
            << over.findings[0].message;
    }
}

// A tool whose only row is skipped is no tool: no file is planned for it.
std::string ZipClaimingGigabytes() {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(out);
    zip_t* archive = zip_open_from_source(out, ZIP_TRUNCATE, &error);
    static const std::string json = "{\"data\": []}" + std::string(500, ' ');
    zip_file_add(archive, "lib.json", zip_source_buffer(archive, json.data(), json.size(), 0), 0);
    zip_close(archive);
    zip_stat_t st;
    zip_source_stat(out, &st);
    std::string bytes(st.size, '\0');
    zip_source_open(out);
    zip_source_read(out, bytes.data(), bytes.size());
    zip_source_close(out);
    zip_source_free(out);
    // The uncompressed size: at 22 in the local header, at 24 in the central directory.
    const auto claim = [&](size_t at) { bytes.replace(at, 4, std::string("\0\0\0\x20", 4)); };
    claim(22);
    claim(bytes.find("PK\x01\x02") + 24);
    return bytes;
}

struct HostileCase {
    const char* name;
    std::string bytes;
    std::string message; // what the error says
};

class HostileSource : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileSource, ClearErrorNothingWritten) {
    TempFolder folder;
    const std::string source = folder.Write("source", GetParam().bytes);
    const ImportRun run = Import({source, "-o", folder.Path("tools")});
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE(run.out.find(GetParam().message), std::string::npos) << run.out;
    EXPECT_FALSE(std::filesystem::exists(folder.Path("tools")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileSource,
    testing::Values(
        HostileCase{"InvalidJson", "{\"data\": [ {\"type\": ", "is not valid JSON"},
        HostileCase{"Truncated", "{\"data\": [[[", "is not valid JSON"},
        HostileCase{"JsonWithoutData", "{\"tools\": []}", "has no \"data\" list of tools"},
        HostileCase{"NotSqlite", std::string("SQLite format 3\0", 16) + std::string(100, 'x'),
                    "is not a readable SQLite database"},
        HostileCase{"NotAZip", "PK\x03\x04 garbage", "is not a readable zip archive"},
        HostileCase{"CsvWithoutHeader", "a,b,c\n1,2,3\n", "has no column \"tool\" in its header"},
        HostileCase{"BinaryCsv", "tool,teeth\x01\x02,material\n", "holds control characters"},
        HostileCase{"OpenQuote", "tool,teeth,material,vc,diameter,fz\n\"x,4,s,1,2,3\n",
                    "a quote is never closed"},
        // The parser checks what it reads; what the reader skips must be valid too.
        HostileCase{"BadNullSkipped", "{\"data\": [{\"x\": nulll}]}", "is not valid JSON"},
        HostileCase{"BadNumberSkipped", "{\"data\": [], \"v\": 1.2.3}", "is not valid JSON"},
        HostileCase{"ColonMissingInSkippedObject", "{\"data\": [{\"x\": {\"a\" 1}}]}",
                    "is not valid JSON"},
        HostileCase{"TrailingCommaInSkippedArray", "{\"data\": [{\"x\": [1,2,]}]}",
                    "is not valid JSON"},
        HostileCase{
            "CutShortAfterATool",
            "{\"data\": [{\"type\": \"flat end mill\", \"geometry\": {\"DC\": 6, \"NOF\": 2}, "
            "\"start-values\": {\"presets\": [{\"n\": 1000, \"v_f\": 100}]}}, {\"type\": \"fl",
            "is not valid JSON"},
        HostileCase{"TextAfterTheLibrary", "{\"data\": []} {}", "more text after the library"},
        HostileCase{"BracketClosesTheWrongListInATool", "{\"data\": [{\"a\": [1}]]}",
                    "is not valid JSON"},
        HostileCase{"ToolAfterTheLibrary", "{\"data\": []}, {\"data\": [{}]}",
                    "more text after the library"},
        HostileCase{"NestedTooDeep",
                    "{\"data\": [" + std::string(100000, '[') + std::string(100000, ']') + "]}",
                    "is nested deeper than 64 levels"},
        HostileCase{"MoreRowsThanAnImportTakes",
                    "tool,teeth,material,vc,diameter,fz\n" + std::string(200000, '\n'),
                    "holds more than 100000 presets"},
        HostileCase{"ZipThatLiesAboutItsSize", ZipClaimingGigabytes(),
                    "holds a damaged file (512 of 536870912 bytes unpacked)"}),
    CaseName());

// A file of a format the importer does not read is named as what it is, by its name and
// first bytes, with the formats it reads, never refused as a broken CSV table.
TEST(Import, OtherFormatsNamedForWhatTheyAre) {
    const struct {
        const char* file;
        std::string bytes;
        const char* said;
    } cases[] = {
        {"mills.hsmlib", "<?xml version=\"1.0\"?>\n<tool-library>", "an HSM tool library"},
        {"tool.tbl", "T1 P1 D6.0 Z+0 ;flat\n", "a LinuxCNC tool table"},
        {"table.txt", "\nT12 P3 D6.35 ;ball\n", "a LinuxCNC tool table"},
        {"router.tool", std::string("\x01\0\0\0VECTRIC", 11), "a Vectric tool database"},
        {"speeds.xlsx", "PK\x03\x04 workbook", "a spreadsheet: saved as CSV"},
        {"catalogue.pdf", "%PDF-1.7\n", "a PDF document"},
        {"tools.xml", "  <tools/>", "an XML file"},
        {"tools.bin",
         std::string("\x7F"
                     "ELF\x02\x01\0\0",
                     8),
         "a binary file"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const ImportRun run = Import({folder.Write(c.file, c.bytes), "-o", folder.Path("tools")});
        EXPECT_EQ(run.status, 2) << c.file;
        EXPECT_NE(run.out.find(std::string("is ") + c.said), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("which is not read: tool libraries are read from Fusion 360"),
                  std::string::npos)
            << run.out;
        EXPECT_FALSE(std::filesystem::exists(folder.Path("tools")));
    }
}

// The library's text is cut into its tools as it comes: each object of a "data" list of
// the document's object, wrapped to stand at its own depth, and the rest with "{}" in its
// place; the same whether the text comes whole or a byte at a time.
TEST(Import, ToolsWithoutUsableNumbersAreSkipped) {
    TempFolder folder;
    const std::string source = folder.Write("lib.json", R"({"data": [
      {"type": "flat end mill", "description": "Zero", "geometry": {"DC": 1e999, "NOF": 2},
       "start-values": {"presets": [{"v_c": 100, "f_z": 0.1}]}},
      {"type": "flat end mill", "description": "Wild", "geometry": {"DC": 6, "NOF": 2},
       "start-values": {"presets": [{"v_c": -1e300, "f_z": 0.1}, {"v_c": "fast"}]}},
      {"type": "flat end mill", "description": "Half", "geometry": {"DC": 6, "NOF": 2.5},
       "start-values": {"presets": [{"v_c": 100, "f_z": 0.1}]}}]})");
    const ImportRun run = Import({source, "-o", folder.Path("tools")});
    EXPECT_NE(run.out.find("tool 3 \"Half\" has 2.5 flutes (NOF), not a whole number: skipped"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("tool 1 \"Zero\" has no diameter (DC): skipped"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("tool 2 \"Wild\" has no usable cutting data: skipped"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("imported 0 tools into 0 tool files"), std::string::npos);
}

struct AcceptedCase {
    const char* name;
    std::string bytes;
    std::string file; // one of the tool files it gives
};

class AcceptedSource : public testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedSource, Imports) {
    TempFolder folder;
    const std::string source = folder.Write("source", GetParam().bytes);
    const ImportRun run = Import({source, "-o", folder.Path("tools")});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(std::filesystem::exists(folder.Path("tools/" + GetParam().file))) << run.out;
}

const std::string kOneTool = R"({"data": [{"type": "flat end mill", "description": "Flat",
    "geometry": {"DC": 6, "NOF": 2}, "start-values": {"presets": [{"n": 10000, "v_f": 500}]}}]})";

INSTANTIATE_TEST_SUITE_P(
    Cases, AcceptedSource,
    testing::Values(
        AcceptedCase{"JsonWithByteOrderMark", "\xEF\xBB\xBF" + kOneTool, "flat-2-flute-6-mm.ini"},
        AcceptedCase{
            "CsvWithCarriageReturnsOnly",
            "tool,teeth,material,vc,diameter,fz\rT,2,Steel,100,6,0.05\rT,2,Steel,100,8,0.06\r",
            "t-2-flute-6-8-mm.ini"},
        AcceptedCase{"CsvWithCrlf",
                     "tool,teeth,material,vc,diameter,fz\r\nT,2,Steel,100,6,0.05\r\n",
                     "t-2-flute-6-mm.ini"},
        // A name the tool file cuts to 200 characters, twice in one tool: numbered, and
        // the number is never cut off again.
        AcceptedCase{"LongMaterialNameTwice",
                     "tool,teeth,material,vc,diameter,fz\nT,2," + std::string(250, 'M') +
                         ",100,6,0.05\nT,2," + std::string(250, 'M') + ",120,6,0.05\n",
                     "t-2-flute-6-mm.ini"}),
    CaseName());

// The import as data: what the command line prints and the desktop shows is read from
// the result, never from printed text.
TEST(Import, NamesFromASourceAreBounded) {
    TempFolder folder;
    std::string umlauts;
    for (int i = 0; i < 100000; ++i)
        umlauts += "\xC3\xA4";
    const std::string source = folder.Write(
        "lib.json",
        R"({"data": [{"type": "flat end mill", "unit": "millimeters", "description": ")" +
            std::string(100000, 'x') +
            R"(", "geometry": {"DC": 6, "NOF": 2}, "start-values": {"presets": [
                          {"material": {"query": ")" +
            umlauts + R"("}, "v_c": 100, "f_z": 0.05}]}}]})");
    ImportRequest request;
    request.sources = {source};
    request.folder = folder.Path("tools");
    const ImportResult result = ::Import(request);
    ASSERT_EQ(result.Status(), 0);
    ASSERT_EQ(result.tools.size(), 1u);
    EXPECT_EQ(result.tools[0].description, std::string(197, 'x') + "\u2026");
    const std::string text = Read(request.folder + "/" + result.tools[0].fileName);
    EXPECT_LT(text.size(), 4000u);
    const size_t material = text.find("\xC3\xA4");
    ASSERT_NE(material, std::string::npos);
    EXPECT_NE(text.find(std::string("\xC3\xA4\u2026="), material), std::string::npos)
        << "cut between characters";
}

// A tool of more materials than a feed list the window reads whole can hold: one error
// naming the window's real limit, not one per preset.

} // namespace
