// Which of a source's cutters come in, as the user chooses them on the command line: a
// shop owns forty of a maker's four thousand.
//
//   --only WORDS        every word in the tool's description, product id, vendor, type or
//                       T number ("T13"), letter case and accents ignored
//   --diameter MIN-MAX  millimetres ("3-12", "6"), or inches ending in "in" or '"'
//                       ("1/8-1/2in", "0.25in"), both ends included
//   --type TYPE         the source's tool type ("flat end mill"), repeatable
//   --numbers LIST      T numbers and ranges ("1-20,35")
//
// The choices combine: a tool comes in when it meets every one given.
//
//   ToolChoice choice;
//   ReadToolChoice({"--only", "alu", "--diameter", "3-12"} as read, choice) == ""
//   Chosen(tool, choice) == (every word in the tool's texts && 3 <= tool.diameter <= 12)
#pragma once

#include "cli/Options.h"
#include "import/Source.h"

#include <string>
#include <utility>
#include <vector>

struct ToolChoice {
    std::vector<std::string> words; // search keys (import/UnicodeText.h)
    bool diameter = false;
    long double minDiameter = 0, maxDiameter = 0; // mm
    std::vector<std::string> types;               // search keys
    std::vector<std::pair<int, int>> numbers;     // inclusive ranges
    std::string said;                             // the options as given, for messages

    bool Any() const { return !words.empty() || diameter || !types.empty() || !numbers.empty(); }
};

// The choice `line` gives (options "only", "diameter", "type" and "numbers"); "" or what is
// wrong with it, for a usage error: "--diameter '12-3': the smaller diameter first".
std::string ReadToolChoice(const ParsedOptions& line, ToolChoice& choice);

// The same from what a form holds: the words, and the diameters ("3-12", "1/8-1/2in");
// either "" for no choice. "" or what is wrong: "the diameters: the smaller diameter first".
std::string ReadToolChoice(const std::string& words, const std::string& diameters,
                           ToolChoice& choice);

// Whether `tool` meets every choice made.
bool Chosen(const SourceTool& tool, const ToolChoice& choice);

// Keeps the tools `choice` chooses; a note on `source` (what the findings name) says how
// many of how many, an error when it chooses none. Returns how many were left out.
size_t ChooseTools(std::vector<SourceTool>& tools, const ToolChoice& choice,
                   const std::string& source, std::vector<Finding>& findings);
