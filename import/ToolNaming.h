// Naming an imported tool and its file, in one place: the product line a tool's
// description names, the name of a family's tool file (its T numbers first, its sizes
// last), names made fit for a tool file (FitName) and unique in any letter case and in
// Unicode's sense (NameKey), and the file-safe name of each.
//
//   Names names(present);
//   const std::string name = names.ToolName("T13 Acme Flat 3-flute 6 mm", family, true);
//   names.FileName(name) == "t013-acme-flat-3-flute-6-mm.ini"
#pragma once

#include "import/Family.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The description without the tokens that name the diameter ("6mm", "(6 mm)", "1/4\""):
// the product line. "Series 6 6mm" keeps its series number.
std::string ProductLine(const SourceTool& tool);

// Material names of one tool's presets, unique within the tool in any letter case.
std::vector<std::string> MaterialNames(const SourceTool& tool);

// The name a product line's files start with: vendor, line (else type), flutes, unit:
// "Acme Flat 3-flute".
std::string BaseName(const Group& group);

// How often each T number occurs among the tools of an import.
using NumberCounts = std::unordered_map<int, int>;
NumberCounts CountNumbers(const std::vector<SourceTool>& tools);

// What a family's name begins with: the T numbers of its tools in the order of their
// sizes ("T28/T25 "), where each names one tool of the import, so that a machinist types
// the number the machine knows the tool by and the tool list, which completes from the
// start of a name, finds it. Numbers that several tools share (a catalogue numbering
// every tool 1) tell nothing apart and are left out; a long run ends in "/…".
std::string NumbersPrefix(const Family& family, const NumberCounts& counts);

// The name of a family's tool file: the product line, and the cutting diameter where
// the file holds one size ("Acme Flat 3-flute 6 mm"), or the range of its sizes where
// the product line is split into several files ("... 6-10 mm"), so that the cutter
// one looks for is found by its size, not by trying "(1)" to "(15)".
std::string FamilyName(const std::string& base, const Family& family, bool inch,
                       const std::string& numbers);

// A diameter as its source writes it: "6 mm", or for an inch source 1/4".
std::string DiameterText(long double mm, bool inch);

std::string Join(const std::vector<std::string>& items, const char* separator);

// A tool file already in the output folder: its file name and the tool name it holds.
struct PresentTool {
    std::string fileName, toolName;
};

// Names made unique in any letter case and in Unicode's sense (NameKey: the reader
// matches keys so, and a second "steel" would read the first "Steel"). A taken name gets
// a number, each name's numbers counted on rather than tried from 2 again, so a thousand
// presets of one name cost a thousand steps.
class UniqueNames {
  public:
    bool Take(const std::string& name);
    // The first free `numbered(n)`, n = 2, 3, ...
    std::string Number(const std::string& base, const std::function<std::string(int)>& numbered);

  private:
    std::unordered_set<std::string> taken_;
    std::unordered_map<std::string, int> next_;
};

// Tool names and file names, unique in any letter case, among the files planned and
// against the folder's files (see PlanToolFiles).
class Names {
  public:
    explicit Names(const std::vector<PresentTool>& present);

    // `name`, or where it is taken, the name with what tells the tool apart: the T
    // number of a file of one tool where the name does not begin with it already ("...
    // 4 mm T13"), else the first free number ("... 4 mm (2)"), counted on from the last
    // one given for the name, so that thousands of tools of one name stay linear.
    std::string ToolName(const std::string& name, const Family& family, bool numbered);

    // The file for tool `name`: its safe name, with a number where two names make one.
    std::string FileName(const std::string& name);

  private:
    // A name is free when no file planned has it and no file in the folder but the one
    // it would be written to.
    bool Take(const std::string& name);

    UniqueNames toolNames_;                     // as the tool list shows them
    UniqueNames fileNames_;                     // never the machine file's
    std::unordered_map<std::string, int> next_; // by folded name: the next number to try
    std::unordered_multimap<std::string, std::string> presentNames_; // folded name -> its file
};

// A file name from a tool name: ASCII letters, digits, "-", "_" and "." only, letters
// spelt as a reader would without accents (UnicodeText.h: AsciiSpelling), a decimal
// comma as a point, no dot or dash in front, at most kMaxFileStem characters before ".ini" (a
// number that tells two apart included), never a name Windows keeps for a device.
inline constexpr size_t kMaxFileStem = 80;
//   SafeFileName("../Flat end mill Ø6 / 3FL") == "flat-end-mill-6-3fl.ini"
//   SafeFileName("Fräser 4 Zähne 3,5mm") == "fraeser-4-zaehne-3.5mm.ini"
//   SafeFileName("CON") == "con-tool.ini"
//   SafeFileName("T7 Flat 6 mm") == "t007-flat-6-mm.ini"   (listed before T10)
std::string SafeFileName(const std::string& name);
