/*
 * Turns what the user asks for into a ToolChoice and thins out a list of read tools by it. Either
 * overload of ReadToolChoice starts from an empty choice, fills it through the small parsers
 * above, and returns "" or the reason it stopped; after a reason the choice may be half filled.
 * ChooseTools then keeps the tools that pass Chosen, where the kinds of criteria given must hold
 * together. Words and types are compared as SearchKey texts on both sides, so a text added to
 * either side has to go through SearchKey too. The `said` text gathered while reading is what the
 * findings later quote.
 */
#include "import/ToolChoice.h"

#include "calc/Units.h"
#include "import/UnicodeText.h"
#include "numeric/FigureText.h"
#include "tools/ToolFile.h"

#include <algorithm>
#include <cmath>

namespace {

// The result holds at least one part: an empty text gives one empty part, and "3,,5" gives an
// empty one in the middle. Callers skip or reject empty parts themselves.
std::vector<std::string> SplitAt(std::string_view text, char at) {
    std::vector<std::string> parts;
    for (size_t begin = 0;;) {
        const size_t end = text.find(at, begin);
        parts.emplace_back(
            text.substr(begin, end == std::string_view::npos ? text.npos : end - begin));
        if (end == std::string_view::npos) return parts;
        begin = end + 1;
    }
}

std::string Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return "";
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// A diameter as typed: a number with either mark, or a fraction ("1/8", "1 1/4").
bool ReadLength(std::string_view text, long double& value) {
    const std::string t = Trimmed(text);
    const size_t slash = t.find('/');
    if (slash == std::string::npos) return ReadEitherMark(t, value) && value >= 0;
    // The last blank before the slash parts the whole number from the fraction: "1 1/4" gives
    // whole 1, top 1 and bottom 4, so 1.25. Without a blank, whole stays 0.
    const size_t blank = t.rfind(' ', slash);
    long double whole = 0, top = 0, bottom = 0;
    if (blank != std::string::npos && !ReadEitherMark(t.substr(0, blank), whole)) return false;
    const size_t from = blank == std::string::npos ? 0 : blank + 1;
    // Asking for `!(bottom > 0)` turns away a zero divisor before the division below.
    if (!ReadEitherMark(t.substr(from, slash - from), top) ||
        !ReadEitherMark(t.substr(slash + 1), bottom) || !(bottom > 0) || top < 0 || whole < 0)
        return false;
    value = whole + top / bottom;
    return true;
}

// Sets the diameter range in millimetres, or returns why not. The choice is written only after
// every check has passed, and a later call replaces the range of an earlier one.
std::string ReadDiameters(const std::string& given, ToolChoice& choice) {
    std::string text = Trimmed(given);
    const auto fail = [&](const char* why) { return "--diameter '" + given + "': " + why; };
    bool inch = false;
    for (const std::string_view unit : {"in", "\"", "mm"})
        if (text.size() > unit.size() && text.ends_with(unit)) {
            inch = unit != "mm";
            text = Trimmed(text.substr(0, text.size() - unit.size()));
            break;
        }
    // The dash only joins two ends, so a mixed number needs a blank: "1 1/4", since "1-1/4" is
    // read as from 1 to 1/4. A single diameter becomes both ends of its range.
    std::vector<std::string> ends = SplitAt(text, '-');
    if (ends.size() == 1) ends.push_back(ends[0]);
    if (ends.size() != 2) return fail("a diameter, or two joined by '-' (\"3-12\", \"1/8-1/2in\")");
    for (std::string& end : ends) // "1/8in-1/2in": each end may say its unit
        for (const std::string_view unit : {"in", "\""})
            if (end.size() > unit.size() && Trimmed(end).ends_with(unit)) {
                // One inch mark counts for both ends: in "1/8in-1/2" the 1/2 is inches as well.
                inch = true;
                end = Trimmed(Trimmed(end).substr(0, Trimmed(end).size() - unit.size()));
            }
    long double low = 0, high = 0;
    if (!ReadLength(ends[0], low) || !ReadLength(ends[1], high))
        return fail("a diameter is a number (\"6\", \"2,5\") or a fraction (\"1/8\")");
    if (low > high) return fail("the smaller diameter first");
    // Numbers without a unit are millimetres. "1/8-1/2in" becomes 3.175 to 12.7.
    const long double scale = inch ? kMillimetresPerInch : 1;
    choice.diameter = true;
    choice.minDiameter = low * scale;
    choice.maxDiameter = high * scale;
    return "";
}

bool ReadWhole(const std::string& text, int& value) {
    const std::string t = Trimmed(text);
    // Nine digits at most keep the value within an int (999999999 is below 2147483647), and digits
    // alone rule out a sign, so std::stoi cannot throw.
    if (t.empty() || t.size() > 9 ||
        !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    value = std::stoi(t);
    return true;
}

// Adds inclusive ranges to those already in the choice: "1-20,35" gives (1, 20) and (35, 35).
// Empty parts between commas are passed over.
std::string ReadNumbers(const std::string& given, ToolChoice& choice) {
    for (const std::string& part : SplitAt(given, ',')) {
        if (Trimmed(part).empty()) continue;
        std::vector<std::string> ends = SplitAt(part, '-');
        if (ends.size() == 1) ends.push_back(ends[0]);
        int low = 0, high = 0;
        if (ends.size() != 2 || !ReadWhole(ends[0], low) || !ReadWhole(ends[1], high))
            return "--numbers '" + given + "': T numbers and ranges of them (\"1-20,35\")";
        if (low > high) return "--numbers '" + given + "': the smaller number of a range first";
        choice.numbers.emplace_back(low, high);
    }
    if (choice.numbers.empty()) return "--numbers '" + given + "' names no T number";
    return "";
}

// What the words are looked for in: the tool's texts, and its T number as "T13".
std::string Texts(const SourceTool& tool) {
    // The line breaks keep the fields apart, so a word does not match across the end of one and
    // the start of the next. A tool without a number (0) gets no "t" text.
    return SearchKey(tool.description + "\n" + tool.productId + "\n" + tool.vendor + "\n" +
                     tool.type + (tool.number > 0 ? "\nt" + std::to_string(tool.number) : ""));
}

std::string AddWords(const std::string& value, ToolChoice& choice) {
    for (const std::string& word : SplitAt(value, ' '))
        if (!Trimmed(word).empty()) choice.words.push_back(SearchKey(Trimmed(word)));
    return choice.words.empty() ? "--only '" + value + "' holds no word" : "";
}

} // namespace

// Here a blank field means no criterion, not an error.
std::string ReadToolChoice(const std::string& words, const std::string& diameters,
                           ToolChoice& choice) {
    choice = ToolChoice();
    if (!Trimmed(words).empty()) {
        choice.said = "--only '" + words + "'";
        // The result can be dropped: the text is known to hold more than blanks, so at least one
        // word is added.
        AddWords(words, choice);
    }
    if (Trimmed(diameters).empty()) return "";
    choice.said += (choice.said.empty() ? "" : " ") + ("--diameter '" + diameters + "'");
    // The reason comes back with the option in front, whose opening "--diameter '" is 12
    // characters long. The search for the closing quote starts behind it: "--diameter '12-3': the
    // smaller diameter first" becomes "the diameters: the smaller diameter first".
    std::string why = ReadDiameters(diameters, choice);
    // Said as a form says it: the field, not the option.
    if (why.rfind("--diameter '", 0) == 0)
        why = "the diameters" + why.substr(why.find('\'', 12) + 1);
    return why;
}

std::string ReadToolChoice(const ParsedOptions& line, ToolChoice& choice) {
    choice = ToolChoice();
    // Options are taken in the table's order, not as typed, which also decides the order in `said`
    // and which problem is reported first.
    for (const Option& option : line.table)
        if (option.longName && line.Has(option.longName))
            for (const std::string& value : line.All(option.longName)) {
                const std::string name = option.longName;
                // This leaves only the loop over the values; the next option of the table follows.
                if (name != "only" && name != "diameter" && name != "type" && name != "numbers")
                    break;
                choice.said += (choice.said.empty() ? "--" : " --") + name + " '" + value + "'";
                std::string why;
                if (name == "only") {
                    why = AddWords(value, choice);
                } else if (name == "diameter") {
                    why = ReadDiameters(value, choice);
                } else if (name == "type") {
                    if (Trimmed(value).empty())
                        why = "--type needs a tool type (\"flat end mill\")";
                    choice.types.push_back(SearchKey(Trimmed(value)));
                } else {
                    why = ReadNumbers(value, choice);
                }
                if (!why.empty()) return why;
            }
    return "";
}

// Among several types or number ranges one match is enough, while all words must be found.
bool Chosen(const SourceTool& tool, const ToolChoice& choice) {
    if (choice.diameter) {
        // Inch conversion and fractions leave rounding in the last digits, and a single diameter
        // has no width to absorb it. For 6 mm the slack is 6e-9 mm.
        const long double slack = 1e-9L * std::max<long double>(1, choice.maxDiameter);
        if (tool.diameter < choice.minDiameter - slack ||
            tool.diameter > choice.maxDiameter + slack)
            return false;
    }
    // A type has to match as a whole: "end mill" does not choose a "flat end mill".
    if (!choice.types.empty() && std::find(choice.types.begin(), choice.types.end(),
                                           SearchKey(tool.type)) == choice.types.end())
        return false;
    if (!choice.numbers.empty() &&
        std::none_of(choice.numbers.begin(), choice.numbers.end(), [&](const auto& range) {
            return tool.number >= range.first && tool.number <= range.second;
        }))
        return false;
    if (!choice.words.empty()) {
        const std::string texts = Texts(tool);
        // Words are found inside longer ones too, so "t1" also finds tool 13.
        for (const std::string& word : choice.words)
            if (texts.find(word) == std::string::npos) return false;
    }
    return true;
}

// Returns how many tools were taken out; those kept stay in their order. A choice that leaves
// nothing is an error, any other adds a note with the counts.
size_t ChooseTools(std::vector<SourceTool>& tools, const ToolChoice& choice,
                   const std::string& source, std::vector<Finding>& findings) {
    if (!choice.Any()) return 0;
    // Counted before the erase, since both messages and the result need the number read.
    const size_t read = tools.size();
    std::erase_if(tools, [&](const SourceTool& tool) { return !Chosen(tool, choice); });
    const size_t left = read - tools.size();
    if (tools.empty())
        findings.push_back({source, 0, Severity::Error,
                            choice.said + " choose none of the " + std::to_string(read) +
                                " milling cutters read: nothing to import"});
    else
        findings.push_back({source, 0, Severity::Note,
                            choice.said + " choose " + std::to_string(tools.size()) + " of the " +
                                std::to_string(read) + " milling cutters read"});
    return left;
}
