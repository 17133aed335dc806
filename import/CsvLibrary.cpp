// CSV tables of cutting data, one row per tool x material x diameter, as a maker's
// catalogue pasted into a spreadsheet gives them. A header row names the columns:
//   tool, teeth, material, vc (m/min), diameter (mm), fz (mm)
// in any order and letter case. Comma or semicolon separated; with semicolons, numbers
// may have a decimal comma. Quoted fields as RFC 4180 has them.
#include "import/Source.h"

#include "errors/Exceptions.h"
#include "files/AsciiCase.h"
#include "files/TextEncoding.h"
#include "numeric/NumberText.h"

#include <algorithm>
#include <array>
#include <map>

namespace {

// The fields of one record starting at `at`; moves `at` past it and counts the lines.
// False for a quote left open.
bool NextRecord(std::string_view text, size_t& at, char delimiter, std::vector<std::string>& fields,
                int& lines) {
    fields.assign(1, "");
    bool quoted = false;
    while (at < text.size()) {
        const char c = text[at++];
        if (quoted) {
            if (c == '"') {
                if (at < text.size() && text[at] == '"') {
                    fields.back() += '"';
                    ++at;
                } else {
                    quoted = false;
                }
            } else {
                if (c == '\n' || (c == '\r' && (at == text.size() || text[at] != '\n'))) ++lines;
                fields.back() += c;
            }
        } else if (c == '"' && fields.back().empty()) {
            quoted = true;
        } else if (c == delimiter) {
            fields.emplace_back();
        } else if (c == '\n' || c == '\r') {
            // A line ends in LF, CRLF or a lone CR (as old Mac spreadsheets save).
            if (c == '\r' && at < text.size() && text[at] == '\n') ++at;
            ++lines;
            break;
        } else {
            fields.back() += c;
        }
    }
    return !quoted;
}

std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    return s.substr(i);
}

enum Column { kTool, kTeeth, kMaterial, kVc, kDiameter, kFz, kColumns };
const std::array<std::vector<std::string_view>, kColumns> kNames = {{
    {"tool", "tool name", "name"},
    {"teeth", "z", "flutes", "cutting edges"},
    {"material", "work material"},
    {"vc", "vc m/min", "cutting speed"},
    {"diameter", "d", "diameter mm", "size"},
    {"fz", "fz mm", "feed per tooth"},
}};

// Lines, each ending in LF, CRLF or CR.
size_t LineCount(std::string_view text) {
    size_t lines = 1;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++lines;
    // A line end at the very end closes the last line rather than starting one.
    const bool closed = !text.empty() && (text.back() == '\n' || text.back() == '\r');
    return lines - (closed ? 1 : 0);
}

bool HoldsBinary(std::string_view text) {
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) return true;
    }
    return false;
}

// The delimiter of the table: the one its header line has more of.
char DelimiterOf(std::string_view text) {
    const std::string_view firstLine = text.substr(0, text.find_first_of("\r\n"));
    const auto semicolons = std::count(firstLine.begin(), firstLine.end(), ';');
    const auto commas = std::count(firstLine.begin(), firstLine.end(), ',');
    return semicolons > commas ? ';' : ',';
}

using ColumnIndex = std::array<int, kColumns>; // field of each column, by Column

// Where each column stands in the header: "" or why the header will not do.
std::string FindColumns(const std::vector<std::string>& header, ColumnIndex& index) {
    index.fill(-1);
    for (size_t i = 0; i < header.size(); ++i)
        for (size_t c = 0; c < kColumns; ++c)
            for (std::string_view name : kNames[c])
                if (index[c] < 0 && EqualIgnoringCase(Trimmed(header[i]), name))
                    index[c] = static_cast<int>(i);
    for (size_t c = 0; c < kColumns; ++c)
        if (index[c] < 0)
            return "has no column \"" + std::string(kNames[c][0]) +
                   "\" in its header (columns: tool, teeth, material, vc, diameter, fz)";
    return "";
}

// A data row as read.
struct Row {
    std::string tool, material, teethText, diameterText;
    long double vc = 0, diameter = 0, fz = 0, teeth = 0;
};

// Reads a data row's fields into `row`. Returns the kind of fault that skips it
// (`why` says it), or null when it reads. A semicolon table may write decimal commas.
const char* ReadRow(const std::vector<std::string>& fields, const ColumnIndex& index,
                    char delimiter, Row& row, bool& decimalComma, std::string& why) {
    const auto field = [&](Column c) { return Trimmed(fields[static_cast<size_t>(index[c])]); };
    const auto number = [&](Column c, long double& value) {
        std::string t = field(c);
        if (delimiter == ';' && t.find(',') != std::string::npos &&
            t.find('.') == std::string::npos) {
            t[t.find(',')] = '.';
            decimalComma = true;
        }
        return TryStrToFloat(t, '.', value);
    };
    if (!number(kVc, row.vc) || !number(kDiameter, row.diameter) || !number(kFz, row.fz) ||
        !number(kTeeth, row.teeth) || !(row.vc > 0) || !(row.diameter > 0) || !(row.fz > 0) ||
        !IsFluteCount(row.teeth) || !IsDiameter(row.diameter)) {
        why = "vc, diameter and fz must be numbers above 0 and teeth a whole number: row skipped";
        return "rows with bad numbers";
    }
    row.tool = BoundedText(field(kTool));
    row.material = BoundedText(field(kMaterial));
    row.teethText = field(kTeeth);
    row.diameterText = field(kDiameter);
    if (row.tool.empty() || row.material.empty()) {
        why = "has no tool or no material: row skipped";
        return "rows without tool or material";
    }
    return nullptr;
}

} // namespace

SourceLibrary ReadCsvTable(const std::string& file, std::string_view bytes) {
    SourceLibrary library;
    const auto fail = [&](const std::string& why) { return library.Unreadable(file, why); };
    const std::string text = DecodeToolFileText(bytes);
    if (HoldsBinary(text)) return fail("is not a text table: it holds control characters");
    // Each row is a preset: a table of more rows than an import takes is refused before
    // anything is kept (a row ends in LF, CRLF or CR; a quoted line end counts too).
    if (LineCount(text) > kMaxSourcePresets + 1) return fail(TooManyPresets());
    const char delimiter = DelimiterOf(text);

    size_t at = 0;
    int line = 1;
    std::vector<std::string> fields;
    if (!NextRecord(text, at, delimiter, fields, line))
        return fail("has a quote that is never closed");
    ColumnIndex index;
    if (const std::string why = FindColumns(fields, index); !why.empty()) return fail(why);
    const size_t columns = fields.size();

    bool decimalComma = false;
    std::map<std::pair<std::string, std::string>, size_t> byToolAndSize; // tool and teeth, size
    size_t rows = 0;
    while (at < text.size()) {
        const int rowLine = line;
        if (!NextRecord(text, at, delimiter, fields, line))
            return fail("line " + std::to_string(rowLine) + ": a quote is never closed");
        if (fields.size() == 1 && Trimmed(fields[0]).empty()) continue; // a blank line
        if (fields.size() != columns) {
            library.AddOfKind("rows with the wrong number of fields",
                              {file, rowLine, Severity::Error,
                               "has " + std::to_string(fields.size()) + " fields, the header " +
                                   std::to_string(columns) + ": row skipped"});
            continue;
        }
        Row row;
        std::string why;
        if (const char* kind = ReadRow(fields, index, delimiter, row, decimalComma, why)) {
            library.AddOfKind(kind, {file, rowLine, Severity::Error, why});
            continue;
        }
        if (++rows > kMaxSourcePresets) return fail(TooManyPresets());
        // A tool is one name, teeth count and size; each row adds a material to it.
        const auto key = std::pair{row.tool + "\n" + row.teethText, row.diameterText};
        if (!byToolAndSize.count(key)) {
            SourceTool tool;
            tool.file = file;
            tool.line = rowLine;
            tool.type = "end mill";
            tool.description = row.tool;
            tool.diameter = row.diameter;
            tool.flutes = static_cast<int>(row.teeth);
            byToolAndSize[key] = library.tools.size();
            library.tools.push_back(std::move(tool));
            if (library.tools.size() > kMaxSourceTools) return fail(TooManyTools());
        }
        SourceTool& tool = library.tools[byToolAndSize[key]];
        SourcePreset preset;
        preset.material = row.material;
        if (!SetPreset(preset, tool, 0, 0, row.vc, row.fz).empty()) { // beyond what a formula takes
            library.AddOfKind("rows with bad numbers",
                              {file, rowLine, Severity::Error,
                               "its numbers are too large to compute with: row skipped"});
            continue;
        }
        tool.presets.push_back(std::move(preset));
    }
    // A tool whose every row was skipped has nothing to import.
    std::erase_if(library.tools, [](const SourceTool& tool) { return tool.presets.empty(); });
    library.findings.push_back(
        {file, 0, Severity::Note,
         std::string("read as ") + (delimiter == ';' ? "semicolon" : "comma") + "-separated with " +
             (decimalComma ? "decimal commas" : "decimal points")});
    return library;
}
