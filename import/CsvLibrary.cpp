// CSV tables of cutting data, one row per tool x material x diameter, as a maker's
// catalogue pasted into a spreadsheet gives them. A header row names the columns:
//   tool, teeth, material, vc (m/min), diameter (mm), fz (mm)
// in any order and letter case. Comma or semicolon separated; with semicolons, numbers
// may have a decimal comma. Quoted fields as RFC 4180 has them.
#include "import/Source.h"

#include "errors/Exceptions.h"
#include "numeric/NumberText.h"
#include "tools/AsciiCase.h"
#include "tools/TextEncoding.h"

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
    return lines;
}

bool HoldsBinary(std::string_view text) {
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) return true;
    }
    return false;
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
    const std::string_view firstLine = std::string_view(text).substr(0, text.find_first_of("\r\n"));
    const size_t semicolons = std::count(firstLine.begin(), firstLine.end(), ';');
    const size_t commas = std::count(firstLine.begin(), firstLine.end(), ',');
    const char delimiter = semicolons > commas ? ';' : ',';

    size_t at = 0;
    int line = 1;
    std::vector<std::string> fields;
    if (!NextRecord(text, at, delimiter, fields, line))
        return fail("has a quote that is never closed");
    std::array<int, kColumns> index;
    index.fill(-1);
    for (size_t i = 0; i < fields.size(); ++i)
        for (int c = 0; c < kColumns; ++c)
            for (std::string_view name : kNames[static_cast<size_t>(c)])
                if (EqualIgnoringCase(Trimmed(fields[i]), name) &&
                    index[static_cast<size_t>(c)] < 0)
                    index[static_cast<size_t>(c)] = static_cast<int>(i);
    for (int c = 0; c < kColumns; ++c)
        if (index[static_cast<size_t>(c)] < 0)
            return fail("has no column \"" + std::string(kNames[static_cast<size_t>(c)][0]) +
                        "\" in its header (columns: tool, teeth, material, vc, diameter, fz)");
    const size_t columns = fields.size();

    bool decimalComma = false;
    std::map<std::pair<std::string, std::string>, size_t> byToolAndSize;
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
        long double vc = 0, diameter = 0, fz = 0, teeth = 0;
        if (!number(kVc, vc) || !number(kDiameter, diameter) || !number(kFz, fz) ||
            !number(kTeeth, teeth) || !(vc > 0) || !(diameter > 0) || !(fz > 0) || teeth < 1 ||
            teeth > 1000 || teeth != static_cast<int>(teeth) || diameter > 10000) {
            library.AddOfKind("rows with bad numbers",
                              {file, rowLine, Severity::Error,
                               "vc, diameter and fz must be numbers above 0 and teeth a "
                               "whole number: row skipped"});
            continue;
        }
        if (field(kTool).empty() || field(kMaterial).empty()) {
            library.AddOfKind(
                "rows without tool or material",
                {file, rowLine, Severity::Error, "has no tool or no material: row skipped"});
            continue;
        }
        if (++rows > kMaxSourcePresets) return fail(TooManyPresets());
        const auto key = std::pair{field(kTool) + "\n" + field(kTeeth), field(kDiameter)};
        if (!byToolAndSize.count(key)) {
            SourceTool tool;
            tool.file = file;
            tool.line = rowLine;
            tool.type = "end mill";
            tool.description = field(kTool);
            tool.diameter = diameter;
            tool.flutes = static_cast<int>(teeth);
            byToolAndSize[key] = library.tools.size();
            library.tools.push_back(std::move(tool));
            if (library.tools.size() > kMaxSourceTools) return fail(TooManyTools());
        }
        SourceTool& tool = library.tools[byToolAndSize[key]];
        SourcePreset preset;
        preset.material = field(kMaterial);
        try {
            SetFromCuttingData(preset, vc, fz, diameter, tool.flutes);
        } catch (const Exception&) { // numbers beyond what a formula takes
            library.AddOfKind("rows with bad numbers",
                              {file, rowLine, Severity::Error,
                               "its numbers are too large to compute with: row skipped"});
            continue;
        }
        tool.presets.push_back(std::move(preset));
    }
    library.findings.push_back(
        {file, 0, Severity::Note,
         std::string("read as ") + (delimiter == ';' ? "semicolon" : "comma") + "-separated with " +
             (decimalComma ? "decimal commas" : "decimal points")});
    return library;
}
