// The command line of feedwright-sheet:
//
//   feedwright-sheet [OPTIONS] [FOLDER] -o FILE
//
// Writes the cutting-data chart of the tool library in FOLDER (default: the working
// directory) to FILE: a PDF for "*.pdf", a CSV table for "*.csv". Exit status: 0, 1 when
// a charted tool has errors (its cells say "error"), 2 for unreadable input, wrong
// options or a file that cannot be written.
//
//   ParseChartOptions({"-o", "chart.pdf", "--inch"}).inch == true
#pragma once

#include "cli/Options.h"

#include <string>
#include <vector>

struct ChartOptions {
    enum class Action { Write, Help, Version, Fail } action = Action::Write;
    enum class Format { Pdf, Csv } format = Format::Pdf;
    std::string folder; // empty: the working directory
    std::string output;
    std::vector<std::string> tools; // --tool NAME, repeatable; empty: every tool
    bool inch = false, letter = false, a3 = false, portrait = false, compact = false;
    bool noCut = false; // without the cut types: no pages of them, a table row per pick
    std::string error;  // for Fail
};

// `args` are the arguments after the program name.
ChartOptions ParseChartOptions(const std::vector<std::string>& args);
// The same in the two steps every program's main takes: the line read, then, once
// StandardAnswer has answered --help, --version and a line that cannot be read, what it
// asks for (Write or Fail).
ParsedOptions ReadChartLine(const std::vector<std::string>& args);
ChartOptions ChartOptionsFrom(const ParsedOptions& line);

// What --help prints.
std::string ChartUsage();
