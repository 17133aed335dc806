// feedwright-export on real folders: the LinuxCNC table read back with a reader written
// here from LinuxCNC's grammar, merged into a table a machine has measured, and the Fusion
// library imported again, every pick to the last digit.
#include "ImportFixture.h"
#include "TempFolder.h"
#include "export/ExportCommand.h"
#include "export/ExportNames.h"
#include "export/FusionLibraryOut.h"
#include "export/LinuxCncTable.h"
#include "import/ImportCommand.h"
#include "tools/ToolChart.h"
#include "tools/ToolPick.h"

#include <gtest/gtest.h>

#include <zip.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

using import_test::Read;

struct ExportRun {
    int status;
    std::string out, err;
};

ExportRun Export(const std::vector<std::string>& args) {
    const ExportOptions options = ExportOptionsFrom(ReadExportLine(args));
    EXPECT_EQ(options.action, ExportOptions::Action::Export) << options.error;
    const ExportResult result = RunExport(options);
    std::ostringstream out, err;
    PrintExportReport(result, options, out, err);
    return {result.Status(), out.str(), err.str()};
}

// A tool table as LinuxCNC reads one: words split on single spaces, ";" starts the
// comment, a word is one of its letters and a number; a line with an unknown word or a
// bare letter is skipped, and so is one without T. grblHAL reads the same, with a pocket
// from 1 to 1000.
struct TableEntry {
    int t = 0, p = 0;
    double d = 0;
    std::string comment;
    bool hasD = false;
};

std::vector<TableEntry> ReadLinuxCncTable(const std::string& text, std::vector<int>& skipped) {
    std::vector<TableEntry> entries;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t semicolon = line.find(';');
        std::string body = line.substr(0, semicolon);
        TableEntry entry;
        if (semicolon != std::string::npos) entry.comment = line.substr(semicolon + 1);
        bool ok = true, any = false, hasT = false;
        std::istringstream words(body);
        for (std::string word; std::getline(words, word, ' ');) {
            if (word.empty()) continue;
            any = true;
            char* end = nullptr;
            const double value = word.size() > 1 ? std::strtod(word.c_str() + 1, &end) : 0;
            if (word.size() < 2 || *end != '\0' ||
                std::string("TPXYZABCUVWDIJQ").find(word[0]) == std::string::npos) {
                ok = false;
                break;
            }
            if (word[0] == 'T') entry.t = static_cast<int>(value), hasT = true;
            if (word[0] == 'P') entry.p = static_cast<int>(value);
            if (word[0] == 'D') entry.d = value, entry.hasD = true;
        }
        if (!any) continue;
        if (!ok || !hasT)
            skipped.push_back(number);
        else
            entries.push_back(entry);
    }
    return entries;
}

// Every size with a T number of the tool library in `folder`: T -> diameter, mm.
std::map<int, long double> NumberedSizes(const std::string& folder) {
    std::map<int, long double> sizes;
    VisitChartTools(folder, {}, ReadChartLimits(folder), [&](const ChartTool& tool) {
        for (size_t s = 0; s < tool.sizes.size(); ++s)
            if (tool.toolNumbers[s] > 0) sizes[tool.toolNumbers[s]] = tool.diameters[s];
    });
    return sizes;
}

// The sample library, and libraries the importer writes from each of its sample sources.
std::vector<std::string> Libraries(const TempFolder& work) {
    std::vector<std::string> folders = {FEEDWRIGHT_EXAMPLES};
    for (const char* source :
         {"acme-mills.json", "router-bits.tools", "wood.vtdb", "cutting-data.csv"}) {
        const std::string folder = work.Path(std::string("imported-") + source);
        ImportRequest request;
        request.sources = {std::string(FEEDWRIGHT_EXAMPLES) + "/import/" + source};
        request.folder = folder;
        request.machineLimits.maxRpm = 24000;
        const ImportResult imported = Import(request);
        EXPECT_TRUE(imported.written) << source << ": " << imported.writeError;
        folders.push_back(folder);
    }
    return folders;
}

TEST(LinuxCncTable, EveryLineWrittenIsReadByLinuxCncAndGrblHal) {
    TempFolder work;
    size_t numbered = 0;
    for (const std::string& folder : Libraries(work)) {
        const std::map<int, long double> sizes = NumberedSizes(folder);
        if (sizes.empty()) continue;
        numbered += sizes.size();
        for (const bool inch : {false, true}) {
            const std::string table = work.Path("tool.tbl");
            fs::remove(table);
            std::vector<std::string> args = {folder, "--linuxcnc", table};
            if (inch) args.insert(args.end(), {"--units", "inch"});
            const ExportRun run = Export(args);
            ASSERT_EQ(run.status, 0) << folder << run.err;
            const std::string text = Read(table);
            std::vector<int> skipped;
            const std::vector<TableEntry> entries = ReadLinuxCncTable(text, skipped);
            EXPECT_TRUE(skipped.empty()) << folder << ": line " << skipped.front();
            ASSERT_EQ(entries.size(), sizes.size()) << folder;
            std::istringstream lines(text);
            for (std::string line; std::getline(lines, line);) {
                EXPECT_LT(line.size() + 1, kMaxLineBytes) << line;
                const std::string words = line.substr(0, line.find(';'));
                EXPECT_EQ(words.find("  "), std::string::npos) << line; // single spaces
                EXPECT_NE(words.find(" D"), std::string::npos) << line;
                EXPECT_NE(words.substr(words.find(" D")).find('.'), std::string::npos) << line;
            }
            for (const TableEntry& e : entries) {
                ASSERT_TRUE(sizes.count(e.t)) << e.t;
                const long double mm = inch ? e.d * 25.4 : e.d;
                EXPECT_NEAR(static_cast<double>(mm), static_cast<double>(sizes.at(e.t)), 1e-4)
                    << folder << " T" << e.t;
                EXPECT_GE(e.p, 1);
                EXPECT_LE(e.p, 1000); // grblHAL's pockets
                EXPECT_EQ(e.comment.find(';'), std::string::npos);
                size_t characters = 0;
                for (const char c : e.comment)
                    characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
                EXPECT_LE(characters, kMaxCommentCharacters) << e.comment;
                EXPECT_FALSE(e.comment.empty());
            }
        }
    }
    EXPECT_GE(numbered, 10u); // the sample library's numbered sizes at least
}

// A table the machine has measured: offsets, pockets, tools the library lacks, a long
// comment, a line of garbage. Each stays where and as it was; only the diameters of the
// library's tools and its new tools differ.
TEST(LinuxCncTable, MergeKeepsWhatTheMachineMeasured) {
    TempFolder work;
    for (const std::string end : {"\n", "\r\n"}) {
        const std::vector<std::string> before = {
            ";LinuxCNC tool table, measured 2026-12-01",
            "T1 P7 Z-35.120 D5.9800 ;measured: 3FL carbide 6mm, reground twice, ER32 long reach",
            "T3 P3 Z-40.5   D10.0 I0 J0 Q1 ;spare",
            "T99 P99 Z-12.0 D2.0 ;probe",
            "garbage that is no tool line",
            "T4 P4 Z-20.0 ;no diameter yet",
            "t22 p40 z-61.25 d50.000 ;face mill in lower case",
        };
        std::string text;
        for (const std::string& line : before)
            text += line + end;
        const std::string table = work.Write("tool.tbl", text);
        fs::remove(table + ".bak");
        const ExportRun run = Export({FEEDWRIGHT_EXAMPLES, "--linuxcnc", table});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("tool.tbl:5: warning: is no tool line LinuxCNC reads: kept as it "
                               "stands"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(Read(table + ".bak"), text);
        const std::vector<std::string> after = {
            before[0],
            "T1 P7 Z-35.120 D6.0 ;measured: 3FL carbide 6mm, reground twice, ER32 long reach",
            before[2], // the same diameter: as it was, blanks and all
            before[3], // not in the library
            before[4], // not read, kept
            "T4 P4 Z-20.0 D12.0 ;no diameter yet",
            before[6], // 50 mm, the same
            "T2 P2 D8.0 ;Carbide end mill 3-flute, TiAlN 8 mm",
            "T5 P5 D16.0 ;Carbide end mill 3-flute, TiAlN 16 mm",
            "T6 P6 D20.0 ;Carbide end mill 3-flute, TiAlN 20 mm",
            "T21 P11 D40.0 ;Face mill 45 deg, indexable 40 mm",
            "T23 P13 D63.0 ;Face mill 45 deg, indexable 63 mm",
            "T24 P14 D80.0 ;Face mill 45 deg, indexable 80 mm",
        };
        std::string expected;
        for (const std::string& line : after)
            expected += line + end;
        EXPECT_EQ(Read(table), expected);
        EXPECT_NE(run.out.find("tool.tbl:2: change T1 (em-carbide-3fl.ini size 6)"),
                  std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("wrote "), std::string::npos);
        // Merged again, nothing changes.
        EXPECT_EQ(Export({FEEDWRIGHT_EXAMPLES, "--linuxcnc", table}).status, 0);
        EXPECT_EQ(Read(table), expected);
    }
}

// What is refused writes nothing: a diameter moved by more than a tenth (unless forced),
// a T number given twice, a dry run.
TEST(LinuxCncTable, RefusalsWriteNothing) {
    TempFolder work;
    const std::string old = "T2 P2 Z-10.0 D3.0 ;was a 3 mm cutter\n";
    const std::string table = work.Write("tool.tbl", old);
    ExportRun run = Export({FEEDWRIGHT_EXAMPLES, "--linuxcnc", table});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("change T2 (em-carbide-3fl.ini size 8): T2 P2 Z-10.0 D3.0 ;was a 3 mm "
                           "cutter -> T2 P2 Z-10.0 D8.0 ;was a 3 mm cutter (the diameter moves "
                           "by more than a tenth)"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.err.find("1 diameter changes by more than a tenth (see above): nothing was "
                           "written; --force writes them"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(Read(table), old);
    EXPECT_FALSE(fs::exists(table + ".bak"));

    run = Export({FEEDWRIGHT_EXAMPLES, "--linuxcnc", table, "--force", "--dry-run"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("would write"), std::string::npos) << run.out;
    EXPECT_EQ(Read(table), old);

    EXPECT_EQ(Export({FEEDWRIGHT_EXAMPLES, "--linuxcnc", table, "--force"}).status, 0);
    EXPECT_NE(Read(table).find("T2 P2 Z-10.0 D8.0 ;was a 3 mm cutter\n"), std::string::npos);

    const std::string library = work.Path("library");
    fs::create_directory(library);
    for (const char* name : {"a.ini", "b.ini"})
        work.Write(std::string("library/") + name,
                   std::string("[DATA]\nName=") + name +
                       "\ncutting_edges=2\n[Materials]\n"
                       "Steel=100,1\n[Feed Table]\n6=0.05\n[Tool Numbers]\n6=7\n");
    run = Export({library, "--linuxcnc", work.Path("new.tbl")});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("a.ini:7: error: T7 is the T number of 2 sizes (a.ini size 6, b.ini "
                           "size 6): a tool table holds one tool under each number"),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(work.Path("new.tbl")));
}

// Lines added end as the table's do, after its last line is ended; a CR at the very end is
// a CR LF cut short; merging again changes nothing.
TEST(LinuxCncTable, LinesAddedEndAsTheTablesDo) {
    const std::vector<TableTool> tools = {{1, 0, 6, "Flat 6 mm", "a.ini size 6"},
                                          {2, 0, 8, "Flat 8 mm", "a.ini size 8"}};
    struct Row {
        const char* table;
        const char* merged;
    };
    for (const Row& row :
         {Row{"", "T1 P1 D6.0 ;Flat 6 mm\nT2 P2 D8.0 ;Flat 8 mm\n"},
          Row{"T1 P1 D6.0", "T1 P1 D6.0\nT2 P2 D8.0 ;Flat 8 mm\n"},
          Row{"T1 P1 D6.0\r", "T1 P1 D6.0\r\nT2 P2 D8.0 ;Flat 8 mm\r\n"},
          Row{"T1 P1 D6.0\r\n", "T1 P1 D6.0\r\nT2 P2 D8.0 ;Flat 8 mm\r\n"},
          // A CR within a line is no line end: a comment holds it.
          Row{"T1 P1 D5 ;old\rT2", "T1 P1 D6.0 ;old\rT2\nT2 P2 D8.0 ;Flat 8 mm\n"}}) {
        const TablePlan plan = MergeToolTable(row.table, tools);
        EXPECT_EQ(plan.text, row.merged) << row.table;
        EXPECT_EQ(MergeToolTable(plan.text, tools).text, plan.text) << row.table;
    }
}

// A table of many lines is merged in the memory of its text: the lines it keeps are
// counted and the first of each kind shown (a 4 MiB table of two-byte lines once made a
// change of 120 bytes each).
TEST(LinuxCncTable, LinesKeptAreCountedAndFewShown) {
    std::string table;
    for (int i = 0; i < 1000; ++i)
        table += "x\nT" + std::to_string(1000 + i) + " P1\nT1 P1 D6.0\n";
    const TablePlan plan = MergeToolTable(table, {{1, 0, 6, "Flat 6 mm", "a.ini size 6"}});
    EXPECT_EQ(plan.text, table);
    EXPECT_EQ(plan.same, 1u);
    EXPECT_EQ(plan.unreadable, 1000u);
    EXPECT_EQ(plan.kept, 1000u);
    EXPECT_EQ(plan.repeated, 999u);
    EXPECT_EQ(plan.changes.size(), 1 + 3 * TablePlan::kShownPerKind);
    EXPECT_EQ(plan.MoreOf(TableChange::Kind::Unreadable), 1000 - TablePlan::kShownPerKind);
}

TEST(LinuxCncTable, CommentsAndNumbers) {
    struct Row {
        const char* name;
        const char* size;
        const char* comment;
    };
    for (const Row& row : {Row{"Carbide end mill 3-flute", "6 mm", "Carbide end mill 3-flute 6 mm"},
                           Row{"Flat; roughing\tbit", "6 mm", "Flat, roughing bit 6 mm"},
                           Row{"A very long name of a cutter that goes on and on", "12.5 mm",
                               "A very long name of a cutter 12.5 mm"},
                           Row{"Fräser für Aluminium, sehr lang und länger", "1/4\"",
                               "Fräser für Aluminium, sehr lang 1/4\""},
                           Row{"", "6 mm", "6 mm"}})
        EXPECT_EQ(TableComment(row.name, row.size), row.comment) << row.name;
    for (const auto& [name, without] : std::vector<std::pair<std::string, std::string>>{
             {"Flat 3FL 6-12 mm", "Flat 3FL"},
             {"T1 2 flute carbide 2 mm", "T1 2 flute carbide"},
             {"Router bit 1/8\"-1/2\"", "Router bit"},
             {"Router bit 1/4\"", "Router bit"},
             {"Series 6", "Series 6"},
             {"6 mm", "6 mm"},
             {"Flat 6mm", "Flat"},
             {"Trimm", "Trimm"}})
        EXPECT_EQ(NameWithoutSize(name), without) << name;
    struct Number {
        long double value;
        const char* text;
    };
    for (const Number& n :
         {Number{6, "6.0"}, Number{3.175L, "3.175"}, Number{0.015625L, "0.015625"},
          Number{0.25L / 3, "0.083333"}, Number{12.5L, "12.5"}})
        EXPECT_EQ(TableNumber(n.value), n.text);
}

// The sample library and the imported ones exported to a Fusion library, and imported
// from it again: each pick gives back, in the window, the spindle speed and table feed
// the machine ran, and each cut type its ae and ap at every size.
TEST(FusionLibrary, ImportedAgainEveryPickToTheLastDigit) {
    TempFolder work;
    int library = 0;
    for (const std::string& folder : Libraries(work)) {
        for (const char* format : {".json", ".tools"}) {
            const std::string file = work.Path("library" + std::to_string(++library) + format);
            const ExportRun run = Export({folder, "--fusion", file});
            ASSERT_EQ(run.status, 0) << folder << run.err;
            const std::string again = work.Path("again" + std::to_string(library));
            ImportRequest request;
            request.sources = {file};
            request.folder = again;
            const ImportResult imported = Import(request);
            ASSERT_TRUE(imported.written) << imported.writeError;
            // The exported tool's description, and the file it came back in.
            std::map<std::pair<std::string, std::string>, std::string> fileOf;
            for (const ImportedTool& tool : imported.tools)
                fileOf[{tool.description, ToolFileNumber(tool.diameter)}] = tool.fileName;
            std::map<std::string, ChartTool> back;
            VisitChartTools(again, {}, NoMachineFile(),
                            [&](const ChartTool& tool) { back.emplace(tool.fileName, tool); });
            size_t compared = 0;
            VisitChartTools(folder, {}, ReadChartLimits(folder), [&](const ChartTool& tool) {
                for (size_t s = 0; s < tool.sizes.size(); ++s) {
                    if (tool.diameters[s] <= 0) continue;
                    const std::string d = ToolFileNumber(tool.diameters[s]);
                    const auto imported = fileOf.find({FusionDescription(tool, s), d});
                    ASSERT_NE(imported, fileOf.end()) << tool.name << " " << d;
                    const ChartTool& copy = back.at(imported->second);
                    size_t cs = 0;
                    while (cs < copy.diameters.size() && ToolFileNumber(copy.diameters[cs]) != d)
                        ++cs;
                    ASSERT_LT(cs, copy.diameters.size());
                    for (const ChartRow& row : tool.rows) {
                        const ChartCell& cell = row.cells[s];
                        if (cell.error) continue;
                        const auto same = std::find_if(
                            copy.rows.begin(), copy.rows.end(),
                            [&](const ChartRow& r) { return r.material == row.material; });
                        ASSERT_NE(same, copy.rows.end()) << row.material;
                        const ChartCell& picked = same->cells.at(cs);
                        EXPECT_EQ(ResultText(picked.n), ResultText(cell.machineN))
                            << tool.name << " " << d << " " << row.material;
                        EXPECT_EQ(ResultText(picked.vf), ResultText(cell.machineVf))
                            << tool.name << " " << d << " " << row.material;
                        for (size_t c = 0; c < cell.cuts.size(); ++c) {
                            if (!cell.cuts[c].figures) continue;
                            const auto type = std::find_if(
                                copy.cutTypes.begin(), copy.cutTypes.end(),
                                [&](const ChartCutType& t) {
                                    return t.name == tool.cutTypes[c].name ||
                                           t.name == tool.cutTypes[c].name + " " + d + " mm";
                                });
                            ASSERT_NE(type, copy.cutTypes.end()) << tool.cutTypes[c].name;
                            const ChartCut& cut =
                                picked.cuts.at(static_cast<size_t>(type - copy.cutTypes.begin()));
                            EXPECT_EQ(ToolFileNumber(cut.ae), ToolFileNumber(cell.cuts[c].ae));
                            EXPECT_EQ(ToolFileNumber(cut.ap), ToolFileNumber(cell.cuts[c].ap));
                        }
                        ++compared;
                    }
                }
            });
            EXPECT_GT(compared, 0u) << folder;
        }
    }
}

// A .tools library is packed on a thread of its own as its JSON comes, block by block:
// the archive holds the same JSON as the .json export, whole, over many blocks; a library
// dropped before its commit ends its thread and writes nothing.
TEST(FusionLibrary, PackedAsItComes) {
    TempFolder work;
    const std::string folder = work.Path("lib");
    fs::create_directory(folder);
    for (int t = 0; t < 40; ++t) {
        std::string text =
            "[DATA]\nName=Tool " + std::to_string(t) + "\ncutting_edges=3\n[Materials]\n";
        for (int m = 0; m < 5; ++m)
            text += "Steel " + std::to_string(m) + "=" + std::to_string(100 + 20 * m) + ",1\n";
        text += "[Feed Table]\n";
        for (int d = 1; d <= 20; ++d)
            text += std::to_string(d) + "=0.0" + std::to_string(d % 9 + 1) + "\n";
        text += "[Cut Type_AE_AP]\nSlot=1xD,0.5xD\nShoulder=0.3xD,1xD\nFinish=0.05xD,1.5xD\n";
        work.Write("lib/t" + std::to_string(100 + t) + ".ini", text);
    }
    ASSERT_EQ(Export({folder, "--fusion", work.Path("lib.json")}).status, 0);
    ASSERT_EQ(Export({folder, "--fusion", work.Path("lib.tools")}).status, 0);
    const std::string json = Read(work.Path("lib.json"));
    ASSERT_GT(json.size(), 3 * FusionLibraryFile::kBlockBytes);
    int error = 0;
    zip_t* archive = zip_open(work.Path("lib.tools").c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    ASSERT_NE(archive, nullptr) << error;
    ASSERT_EQ(zip_get_num_entries(archive, 0), 1);
    EXPECT_STREQ(zip_get_name(archive, 0, 0), "tools.json");
    zip_file_t* entry = zip_fopen_index(archive, 0, 0);
    ASSERT_NE(entry, nullptr);
    std::string packed(json.size() + 1, '\0');
    const zip_int64_t read = zip_fread(entry, packed.data(), packed.size());
    zip_fclose(entry);
    zip_close(archive);
    ASSERT_EQ(read, static_cast<zip_int64_t>(json.size()));
    packed.resize(static_cast<size_t>(read));
    EXPECT_TRUE(packed == json);

    const std::string dropped = work.Path("dropped.tools");
    {
        FusionLibraryFile out(dropped);
        std::string why;
        ASSERT_TRUE(out.Open(why)) << why;
        VisitChartTools(folder, {}, NoMachineFile(),
                        [&](const ChartTool& tool) { EXPECT_TRUE(out.Add(tool, why)) << why; });
    }
    EXPECT_FALSE(fs::exists(dropped));
    for (const auto& entry : fs::directory_iterator(work.Path().string()))
        EXPECT_EQ(entry.path().filename().string().rfind(".feedwright-", 0), std::string::npos)
            << entry.path();
}

} // namespace
