#include "export/LinuxCncTable.h"

#include "files/TextEncoding.h"
#include "numeric/FigureText.h"
#include "numeric/NumberText.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

// The letters of a tool table's words: tool, pocket, the nine offsets, diameter, the
// front and back angles and the orientation.
constexpr std::string_view kLetters = "TPXYZABCUVWDIJQ";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A word's number as a table writes it: a sign, digits, a point and digits.
bool IsTableNumber(std::string_view text) {
    size_t i = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    size_t digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (IsDigit(text[i]))
            ++digits;
        else if (text[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    return digits > 0;
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A line of the table as the merge reads it.
struct TableLine {
    std::string_view text, end; // the line, and its line end ("" for the last one)
    int number = 0;             // of the line, from 1
    enum class Kind { Blank, Tool, Unreadable } kind = Kind::Blank;
    int32_t tool = 0;
    // The D word's number, [from, to) in `text`; npos where the line has none, and
    // `afterWords` where a D word goes (after the last word, before the comment).
    size_t diameterFrom = std::string_view::npos, diameterTo = 0, afterWords = 0;
    long double diameter = 0;
};

TableLine ReadLine(std::string_view text, std::string_view end, int number) {
    TableLine line{text, end, number};
    const std::string_view body = text.substr(0, std::min(text.find(';'), text.size()));
    bool sawTool = false;
    for (size_t i = 0; i < body.size();) {
        if (body[i] == ' ' || body[i] == '\t') {
            ++i;
            continue;
        }
        const size_t from = i;
        while (i < body.size() && body[i] != ' ' && body[i] != '\t')
            ++i;
        const std::string_view word = body.substr(from, i - from);
        line.afterWords = i;
        const char letter = Upper(word[0]);
        const std::string_view value = word.substr(1);
        if (kLetters.find(letter) == std::string_view::npos || !IsTableNumber(value)) {
            line.kind = TableLine::Kind::Unreadable;
            return line;
        }
        long double read = 0;
        if (!TryStrToFloat(value, '.', read)) {
            line.kind = TableLine::Kind::Unreadable;
            return line;
        }
        if (letter == 'T' && !sawTool) {
            if (value.find('.') != std::string_view::npos || read < 0 || read > INT32_MAX) {
                line.kind = TableLine::Kind::Unreadable;
                return line;
            }
            line.tool = static_cast<int32_t>(read);
            sawTool = true;
        } else if (letter == 'D' && line.diameterFrom == std::string_view::npos) {
            line.diameterFrom = from + 1;
            line.diameterTo = i;
            line.diameter = read;
        }
        line.kind = TableLine::Kind::Tool;
    }
    if (line.kind == TableLine::Kind::Tool && !sawTool) line.kind = TableLine::Kind::Unreadable;
    return line;
}

// The line end of the table's first line that has one ("\n" or "\r\n"; a table is split
// at "\n" alone, and a CR at its very end is a CR LF cut short), for the lines added to
// it; "\n" for a table without one.
std::string LineEndOf(std::string_view table) {
    const size_t newline = table.find('\n');
    if (newline == std::string_view::npos)
        return !table.empty() && table.back() == '\r' ? "\r\n" : "\n";
    return newline > 0 && table[newline - 1] == '\r' ? "\r\n" : "\n";
}

// Whether two diameters are the same as a table writes them.
bool SameDiameter(long double a, long double b) {
    return TableNumber(a) == TableNumber(b);
}

// The change `line` makes with the library's `tool`: Same, or its D word replaced (or
// added after its last word).
void MergeLine(const TableLine& line, const TableTool& tool, TableChange& change) {
    change.from = tool.from;
    if (line.diameterFrom != std::string_view::npos && SameDiameter(line.diameter, tool.diameter)) {
        change.kind = TableChange::Kind::Same;
        return;
    }
    const std::string diameter = TableNumber(tool.diameter);
    change.kind = TableChange::Kind::Change;
    change.after = line.diameterFrom != std::string_view::npos
                       ? change.before.substr(0, line.diameterFrom) + diameter +
                             change.before.substr(line.diameterTo)
                       : change.before.substr(0, line.afterWords) + " D" + diameter +
                             change.before.substr(line.afterWords);
    change.large =
        line.diameter > 0 && std::fabs(tool.diameter - line.diameter) > line.diameter / 10;
}

} // namespace

size_t TablePlan::Large() const {
    return static_cast<size_t>(std::count_if(changes.begin(), changes.end(),
                                             [](const TableChange& c) { return c.large; }));
}

std::string TableComment(std::string_view name, std::string_view size) {
    const auto fit = [](std::string_view text) {
        std::string fitted;
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            fitted += c == ';' ? ',' : byte < 0x20 || byte == 0x7F ? ' ' : c;
        }
        return fitted;
    };
    const std::string suffix = fit(size);
    const size_t suffixCharacters =
        static_cast<size_t>(std::count_if(suffix.begin(), suffix.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }));
    const size_t room = kMaxCommentCharacters > suffixCharacters + 1
                            ? kMaxCommentCharacters - suffixCharacters - 1
                            : 0;
    const std::string whole = fit(name);
    std::string comment(Utf8Prefix(whole, room));
    // Cut short, the name ends at a word where one ends in its second half.
    if (comment.size() < whole.size() && whole[comment.size()] != ' ') {
        const size_t blank = comment.rfind(' ');
        if (blank != std::string::npos && blank >= room / 2) comment.resize(blank);
    }
    while (!comment.empty() && comment.back() == ' ')
        comment.pop_back();
    if (comment.empty()) return std::string(Utf8Prefix(suffix, kMaxCommentCharacters));
    return comment + " " + suffix;
}

std::string TableNumber(long double value) {
    std::string text = FigureText(value, 6);
    while (text.back() == '0' && text[text.size() - 2] != '.')
        text.pop_back();
    return text == "-0.0" ? "0.0" : text;
}

std::string ToolTableLine(const TableTool& tool) {
    return "T" + std::to_string(tool.number) + " P" +
           std::to_string(tool.pocket > 0 ? tool.pocket : tool.number) + " D" +
           TableNumber(tool.diameter) + " ;" + tool.comment;
}

size_t TablePlan::MoreOf(TableChange::Kind kind) const {
    const size_t all = kind == TableChange::Kind::Keep         ? kept
                       : kind == TableChange::Kind::Unreadable ? unreadable
                       : kind == TableChange::Kind::Repeated   ? repeated
                                                               : 0;
    return all > kShownPerKind ? all - kShownPerKind : 0;
}

TablePlan MergeToolTable(std::string_view existing, const std::vector<TableTool>& tools) {
    TablePlan plan;
    plan.text.reserve(existing.size() + tools.size() * 64);
    std::map<int32_t, const TableTool*> library;
    for (const TableTool& tool : tools)
        library.emplace(tool.number, &tool);
    std::set<int32_t> merged; // the library's T numbers the table has
    int number = 0;
    for (size_t start = 0; start < existing.size();) {
        const size_t newline = existing.find('\n', start);
        const size_t stop = newline == std::string_view::npos ? existing.size() : newline;
        const size_t textEnd = stop > start && existing[stop - 1] == '\r' ? stop - 1 : stop;
        const size_t next = newline == std::string_view::npos ? existing.size() : newline + 1;
        const TableLine line = ReadLine(existing.substr(start, textEnd - start),
                                        existing.substr(textEnd, next - textEnd), ++number);
        start = next;
        const auto known = library.find(line.tool);
        TableChange::Kind kind = TableChange::Kind::Keep;
        size_t* count = &plan.kept;
        if (line.kind == TableLine::Kind::Blank) {
            plan.text.append(line.text).append(line.end);
            continue;
        } else if (line.kind == TableLine::Kind::Unreadable) {
            kind = TableChange::Kind::Unreadable;
            count = &plan.unreadable;
        } else if (known != library.end() && !merged.insert(line.tool).second) {
            kind = TableChange::Kind::Repeated;
            count = &plan.repeated;
        } else if (known != library.end()) {
            TableChange change{TableChange::Kind::Same, line.number, line.tool,
                               std::string(line.text), std::string(line.text)};
            MergeLine(line, *known->second, change);
            ++(change.kind == TableChange::Kind::Same ? plan.same : plan.changed);
            plan.text.append(change.after).append(line.end);
            plan.changes.push_back(std::move(change));
            continue;
        }
        // Kept as it stands; the first of each kind shown.
        plan.text.append(line.text).append(line.end);
        if ((*count)++ < TablePlan::kShownPerKind)
            plan.changes.push_back(
                {kind, line.number, line.tool, std::string(line.text), std::string(line.text)});
    }
    // The tools the table lacks, at its end, as its lines end.
    const std::string end = LineEndOf(existing);
    bool ended = plan.text.empty() || plan.text.back() == '\n';
    for (const TableTool& tool : tools) {
        if (merged.count(tool.number)) continue;
        // The last line ended first: a CR there is its line end but for the LF.
        if (!ended) plan.text += plan.text.back() == '\r' ? "\n" : end;
        ended = true;
        TableChange change;
        change.kind = TableChange::Kind::Add;
        change.number = tool.number;
        change.after = ToolTableLine(tool);
        change.from = tool.from;
        plan.text += change.after + end;
        plan.changes.push_back(std::move(change));
        ++plan.added;
    }
    return plan;
}
