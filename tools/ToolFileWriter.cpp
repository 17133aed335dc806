// Writing tool files: a draft as the tool file's text, names made fit for it, numbers as
// it writes them.
#include "tools/ToolFile.h"

#include "files/TextEncoding.h"
#include "numeric/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

using namespace tool_file;

std::string ToolFileNumber(long double value) {
    return ToolFileNumber(value, 6);
}

namespace {

// Whether `text`, a double's shortest decimal in fixed notation, is also what the general
// notation writes with `digits` significant digits: it has no more digits than that, and
// its first digit stands at a place the general notation writes without an exponent
// (10^-4 up to 10^(digits - 1)). Then the digits are the same: the shortest text lies
// within half a unit in the last place of the double, and from 15 digits down that is
// nearer than any other text of as many digits.
bool WrittenAsGeneral(std::string_view text, int digits) {
    if (digits > 15) return false;
    const size_t point = std::min(text.find('.'), text.size());
    const size_t first = text.find_first_of("123456789");
    if (first == std::string_view::npos) return true; // 0 or -0
    const size_t last = text.find_last_of("123456789");
    const int place =
        first < point ? static_cast<int>(point - first) - 1 : -static_cast<int>(first - point);
    const int count = static_cast<int>(last - first) + 1 - (first < point && point < last);
    return count <= digits && place >= -4 && place < digits;
}

// The shortest text of `value` in fixed notation, for a value of few decimals as most of
// a tool file's are ("0.025", "6", "376.991"): the text of the fewest decimals that reads
// back as the double, found by scaling, written into `text`. Its length, or 0 for a value
// that needs more than 15 significant digits (or is 0, or not finite).
// Why it is the shortest: where m / 10^k reads back as the double and m < 10^15, no
// other number of k decimals does (their distance, 10^-k, is above a unit in the last
// place of the double), and the double times 10^k lies within 0.22 of m, so rounding it
// finds m.
size_t FewDecimals(double value, char* text) {
    if (!(std::fabs(value) < 1e15) || value == 0) return 0;
    double scale = 1;
    for (int decimals = 0; decimals <= 15; ++decimals, scale *= 10) {
        const double scaled = value * scale;
        if (!(std::fabs(scaled) < 1e15)) return 0;
        const double whole = std::nearbyint(scaled);
        if (whole / scale != value) continue;
        char digits[24];
        const auto [end, error] = std::to_chars(digits, digits + sizeof digits,
                                                std::llabs(static_cast<long long>(whole)));
        const int count = static_cast<int>(end - digits);
        char* out = text;
        if (value < 0) *out++ = '-';
        if (count <= decimals) { // 0.0...
            *out++ = '0';
            *out++ = '.';
            out = std::fill_n(out, decimals - count, '0');
            out = std::copy(digits, end, out);
        } else {
            out = std::copy(digits, end - decimals, out);
            if (decimals > 0) {
                *out++ = '.';
                out = std::copy(end - decimals, end, out);
            }
        }
        return static_cast<size_t>(out - text);
    }
    return 0;
}

} // namespace

std::string ToolFileNumber(long double value, int digits) {
    // A number beyond a double's range (1e4000, 1e-4000) is no double's to write.
    const double near = static_cast<double>(value);
    if (!std::isfinite(near)) return FloatToStrF(value, digits, 18, '.');
    if (near == 0 && value != 0) return FloatToStr(value, '.'); // "1E-4000"
    // The shortest text of the double, where it is what the general notation writes: the
    // quickest conversion there is, and the one for nearly every number of a tool file.
    char quick[64];
    if (const size_t length = FewDecimals(static_cast<double>(value), quick);
        length > 0 && WrittenAsGeneral(std::string_view(quick, length), digits))
        return std::string(quick, length);
    // Up to 17 significant digits are a double's: its conversion is the quick one.
    // Numbers it would write with an exponent take the fixed notation people read best.
    const auto [end, error] = std::to_chars(quick, quick + sizeof quick, static_cast<double>(value),
                                            std::chars_format::general, digits);
    if (error == std::errc() && std::find(quick, end, 'e') == end) return std::string(quick, end);
    std::string text = FloatToStrF(value, digits, 18, '.');
    if (text.find('.') != std::string::npos && text.find('E') == std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

namespace {

// Whether `text` is a name as it stands, as most are: printable ASCII without "=", within
// the length, nothing at either end that the reader would drop or take for more.
bool FitAlready(std::string_view text) {
    if (text.empty() || text.size() > kMaxNameCharacters) return false;
    for (const char c : text)
        if (c < 0x20 || c > 0x7E || c == '=') return false;
    const char first = text.front(), last = text.back();
    return first != ' ' && first != '\t' && first != '[' && first != ';' && first != '#' &&
           first != '"' && first != '\'' && last != ' ' && last != '\t';
}

} // namespace

std::string FitName(std::string_view text, std::string_view fallback) {
    if (FitAlready(text)) return std::string(text);
    std::string name;
    name.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            name += ' ';
        else
            name += c == '=' ? '-' : c;
    }
    // Blanks around a key are dropped by the reader; so are enclosing quotes, and then
    // the blanks inside them (" Steel" in quotes is Steel).
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    for (bool unquoted = true; unquoted;) {
        while (!name.empty() && (blank(name.front()) || name.front() == '[' ||
                                 name.front() == ';' || name.front() == '#'))
            name.erase(0, 1);
        while (!name.empty() && blank(name.back()))
            name.pop_back();
        unquoted = name.size() >= 2 && (name.front() == '"' || name.front() == '\'') &&
                   name.back() == name.front();
        if (unquoted) name = name.substr(1, name.size() - 2);
    }
    if (!IsValidUtf8(name)) name = Windows1252ToUtf8(name);
    name = std::string(Utf8Prefix(name, kMaxNameCharacters));
    while (!name.empty() && blank(name.back()))
        name.pop_back();
    return name.empty() ? std::string(fallback) : name;
}

namespace {

// About the size of the text of `draft`, so that it is written into room made once: the
// comments, and a line per material, size and cut type with numbers of a few digits.
size_t TextSize(const ToolFileDraft& draft) {
    const auto texts = [](const std::vector<std::string>& lines) {
        size_t size = 0;
        for (const std::string& line : lines)
            size += line.size() + 4;
        return size;
    };
    size_t size = 512 + texts(draft.comments) + draft.name.size();
    for (const ToolFileDraft::Material& m : draft.materials)
        size += m.name.size() + 24 + texts(m.comments);
    for (const ToolFileDraft::Size& s : draft.sizes)
        size += 32 + 12 * s.feeds.size() + texts(s.comments); // with its T number
    for (const ToolFileDraft::CutType& c : draft.cutTypes)
        size += c.name.size() + c.ae.size() + c.ap.size() + 4;
    return size;
}

} // namespace

std::string FormatToolFile(const ToolFileDraft& draft) {
    std::string out;
    out.reserve(TextSize(draft));
    const auto line = [&](std::string_view text) { out.append(text).append("\r\n"); };
    const auto comment = [&](const std::string& text) {
        // A comment is one line: what would end it early is replaced. Its bytes are read
        // as the names' are (not UTF-8: Windows-1252), so that one stray byte from a
        // source cannot make the reader take the whole file for Windows-1252.
        const size_t at = out.size();
        out.append("; ").append(IsValidUtf8(text) ? text : Windows1252ToUtf8(text));
        std::replace_if(
            out.begin() + static_cast<std::ptrdiff_t>(at), out.end(),
            [](char c) { return c == '\r' || c == '\n' || c == '\0'; }, ' ');
        out.append("\r\n");
    };
    for (const std::string& c : draft.comments)
        comment(c);
    line("[" + std::string(kDataSection) + "]");
    line(std::string(kNameKey) + "=" + FitName(draft.name, "Tool"));
    line(std::string(kTeethKey) + "=" + std::to_string(draft.teeth));
    line("");
    line("[" + std::string(kMaterialsSection) + "]");
    line("; material=cutting speed vc in m/min, feed column");
    for (const ToolFileDraft::Material& m : draft.materials) {
        for (const std::string& c : m.comments)
            comment(c);
        line(FitName(m.name, "Material") + "=" +
             (m.vcText.empty() ? ToolFileNumber(m.vc) : m.vcText) + "," + std::to_string(m.column));
    }
    line("");
    line("[" + std::string(kFeedTableSection) + "]");
    line("; diameter in mm=feed per tooth fz in mm, one value per feed column");
    for (const ToolFileDraft::Size& s : draft.sizes) {
        for (const std::string& c : s.comments)
            comment(c);
        out.append(ToolFileNumber(s.diameter)).append("=");
        for (size_t c = 0; c < s.feeds.size(); ++c) {
            if (c) out += ',';
            if (c < s.feedTexts.size() && !s.feedTexts[c].empty())
                out.append(s.feedTexts[c]);
            else
                out.append(ToolFileNumber(s.feeds[c]));
        }
        out.append("\r\n");
    }
    if (!draft.cutTypes.empty()) {
        line("");
        line("[" + std::string(kCutTypeSection) + "]");
        line("; cut type=width of cut ae, depth of cut ap: mm, or a multiple of the diameter (xD)");
        for (const ToolFileDraft::CutType& c : draft.cutTypes)
            line(FitName(c.name, "Cut") + "=" + c.ae + "," + c.ap);
    }
    if (std::any_of(draft.sizes.begin(), draft.sizes.end(),
                    [](const ToolFileDraft::Size& s) { return s.toolNumber > 0; })) {
        line("");
        line("[" + std::string(kToolNumbersSection) + "]");
        line("; diameter in mm=the machine's T number, pocket (the calculator does not read this)");
        for (const ToolFileDraft::Size& s : draft.sizes)
            if (s.toolNumber > 0)
                line(ToolFileNumber(s.diameter) + "=" + std::to_string(s.toolNumber));
    }
    return out;
}
