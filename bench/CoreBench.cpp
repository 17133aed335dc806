/*
 * Times the number reader and writer against their glibc counterparts, and the reading of one tool
 * file. The four number benchmarks cycle through eight fixed inputs with i++ & 7, so both input
 * tables must keep eight entries. FieldTexts feeds the two readers and kValues the two writers,
 * which keeps each pair comparable. The file benchmark generates its own input and removes it
 * afterwards.
 */
#include "numeric/NumberText.h"
#include "tools/ToolFile.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Built once, on the first call; later iterations pay for the lookup but not for the construction.
const std::vector<std::string>& FieldTexts() {
    static const std::vector<std::string> texts = {"6366,20", "200",  "0,0125", "254,65",
                                                   "3000",    "12,5", "94,25",  "0,01"};
    return texts;
}

void BM_StrToFloat(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(StrToFloat(FieldTexts()[i++ & 7], ','));
    }
}
BENCHMARK(BM_StrToFloat);

// The same texts with a point, for glibc.
void BM_strtold(benchmark::State& state) {
    // The converted copies are made before the timed loop, so the loop measures parsing alone.
    std::vector<std::string> texts;
    for (std::string t : FieldTexts()) {
        for (char& c : t)
            if (c == ',') c = '.';
        texts.push_back(t);
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::strtold(texts[i++ & 7].c_str(), nullptr));
    }
}
BENCHMARK(BM_strtold);

const long double kValues[8] = {6366.1977236758134L, 200,       0.0125L, 254.648L, 3000, 12.5L,
                                94.2477796L,         0.0083333L};

void BM_FloatToStrF(benchmark::State& state) {
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FloatToStrF(kValues[i++ & 7], 8, 2, ','));
    }
}
BENCHMARK(BM_FloatToStrF);

void BM_snprintf(benchmark::State& state) {
    size_t i = 0;
    char buf[64];
    for (auto _ : state) {
        // Making the string is part of the timed work, not just the formatting into buf.
        std::snprintf(buf, sizeof buf, "%.2Lf", kValues[i++ & 7]);
        benchmark::DoNotOptimize(std::string(buf));
    }
}
BENCHMARK(BM_snprintf);

// A realistic tool file of about 5 KB: many materials and sizes, with comments.
std::string ToolFileText() {
    std::string text = "; catalogue starting values\n[DATA]\nName=Carbide end mill 4-flute\n"
                       "cutting_edges=4\n\n[Materials]\n";
    // The second number cycles through 1, 2 and 3, matching the three feeds per size below: i = 4
    // gives "Material group 4=80,2".
    for (int i = 0; i < 80; ++i)
        text += "Material group " + std::to_string(i) + "=" + std::to_string(60 + 5 * i) + "," +
                std::to_string(1 + i % 3) + "\n";
    text += "\n[Feed Table]\n";
    for (int d = 1; d <= 80; ++d)
        text += std::to_string(d) + "=0.0" + std::to_string(10 + d) + ",0.0" +
                std::to_string(20 + d) + ",0.0" + std::to_string(30 + d) + "\n";
    text += "\n[Cut Type_AE_AP]\n";
    for (int i = 0; i < 40; ++i)
        text += "Cut type " + std::to_string(i) + "=0.5xD,1.0xD\n";
    return text;
}

void BM_ReadToolFile(benchmark::State& state) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "feedwright-bench-tool.ini";
    const std::string text = ToolFileText();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the loop reads it.
    std::ofstream(path, std::ios::binary) << text;
    for (auto _ : state) {
        // What picking a tool reads: its lists, through the window's reader.
        const ToolFileReader tool(path.string());
        benchmark::DoNotOptimize(tool.MaterialNames().size() + tool.Sizes().size() +
                                 tool.CutTypes().size());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadToolFile);

} // namespace
