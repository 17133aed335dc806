// A LinuxCNC tool table: a line per tool, words of a letter and a number split by blanks,
// a comment after ";":
//
//   T13 P13 D6.0 ;Carbide end mill 3-flute 6 mm
//   T5 P2 Z-35.120 D10.000 ;measured 2026-11-02
//
// The exporter writes a line per size with a T number (T, P, D and the comment), and into
// a table that is there it merges: a tool it holds keeps every word but its diameter, its
// comment and where it stands; a tool of the library it lacks is added at its end; every
// other line (tools the library does not hold, comments, lines it cannot read) stays as
// it is, byte for byte.
//
//   const TablePlan plan = MergeToolTable("T5 P2 Z-35.12 D10 ;spare\n", {{5, 0, 3, "..."}});
//   plan.text == "T5 P2 Z-35.12 D3.0 ;spare\n";  plan.changes[0].large == true
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A comment fits a table line within kMaxCommentCharacters characters (what LinuxCNC's
// own tool editor shows), with no ";" and no control character; a line written is
// shorter than kMaxLineBytes, the longest LinuxCNC reads.
inline constexpr size_t kMaxCommentCharacters = 39;
inline constexpr size_t kMaxLineBytes = 256;

// A tool of the library as a table line gives it: the T number, its pocket (the T number
// where the library gives none: a pocket is at least 1), the diameter in the table's
// units and the comment, fitted (TableComment). `from` says where it comes from, for the
// report ("em.ini size 6").
struct TableTool {
    int32_t number = 0, pocket = 0;
    long double diameter = 0;
    std::string comment, from;
};

// The comment of a size: the tool's name cut to leave room for the size ("6 mm"), both
// fitted to kMaxCommentCharacters characters, cut between characters, ";" as ",".
//   TableComment("Carbide end mill 3-flute", "6 mm") == "Carbide end mill 3-flute 6 mm"
std::string TableComment(std::string_view name, std::string_view size);

// A number as a table writes it: a decimal point always, up to 6 decimals, no exponent.
//   TableNumber(6) == "6.0"   TableNumber(0.015625) == "0.015625"   TableNumber(3.1750) == "3.175"
std::string TableNumber(long double value);

// The line the exporter writes for `tool`, without a line end: "T13 P13 D6.0 ;Flat 6 mm".
std::string ToolTableLine(const TableTool& tool);

// What the merge does with a line of the table, or a tool of the library.
struct TableChange {
    enum class Kind {
        Add,        // a tool the table lacks: a line added at its end
        Change,     // a tool of both whose diameter differs: its D word replaced
        Same,       // a tool of both, the same diameter: the line as it is
        Keep,       // a tool the library does not hold: the line as it is
        Unreadable, // a line that is no tool line: kept as it stands
        Repeated,   // a T number the table gives again: kept, LinuxCNC takes the last
    };
    Kind kind = Kind::Keep;
    int line = 0; // in the table as it was; 0 for a line added
    int32_t number = 0;
    std::string before, after; // the line as it was and as it will be, without line end
    std::string from = {};     // the library's tool, for Add, Change and Same
    bool large = false;        // Change: the diameter moves by more than a tenth
};

struct TablePlan {
    std::string text; // the table as it will be
    // Every tool of the library (Add, Change, Same), and of the lines kept as they are
    // (Keep, Unreadable, Repeated) the first kShownPerKind of each kind: a table of a
    // million lines is merged in the memory of its text, and said in a few lines.
    static constexpr size_t kShownPerKind = 20;
    std::vector<TableChange> changes;
    size_t added = 0, changed = 0, same = 0;
    size_t kept = 0, unreadable = 0, repeated = 0; // all of them, shown or not

    // Changes of a diameter by more than a tenth, which are written only when forced.
    size_t Large() const;
    // The lines of the table kept as they stand, counted and not shown.
    size_t MoreOf(TableChange::Kind kind) const;
};

// `existing` (the table's bytes, "" for a new table) with `tools` merged into it; the
// tools in T-number order, each number once (the caller refuses a library that gives
// one twice). Lines added end as the table's lines do ("\n" in a new table).
TablePlan MergeToolTable(std::string_view existing, const std::vector<TableTool>& tools);
