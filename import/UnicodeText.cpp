#include "import/UnicodeText.h"

#include "files/AsciiCase.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (static_cast<unsigned char>(c) & 0x80) == 0; });
}

// `text` mapped by utf8proc with `options`; `text` itself where it is not UTF-8.
std::string Mapped(std::string_view text, int options) {
    utf8proc_uint8_t* mapped = nullptr;
    const utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                     static_cast<utf8proc_ssize_t>(text.size()), &mapped,
                     static_cast<utf8proc_option_t>(options));
    const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owner(mapped, &std::free);
    if (length < 0) return std::string(text);
    return std::string(reinterpret_cast<const char*>(mapped), static_cast<size_t>(length));
}

} // namespace

std::string Composed(std::string_view text) {
    // ASCII is composed already: most names cost a scan, not a conversion.
    if (IsAscii(text)) return std::string(text);
    return Mapped(text, UTF8PROC_STABLE | UTF8PROC_COMPOSE);
}

std::string NameKey(std::string_view text) {
    if (IsAscii(text)) return FoldedCase(std::string(text));
    return Mapped(text, UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD);
}

std::string SearchKey(std::string_view text) {
    if (IsAscii(text)) return FoldedCase(std::string(text));
    return Mapped(text,
                  UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD | UTF8PROC_STRIPMARK);
}

namespace {

// A letter a reader spells with two: its spelling, else nullptr.
const char* TwoLetterSpelling(utf8proc_int32_t c) {
    switch (c) {
    case 0xE4:
        return "ae"; // ä
    case 0xC4:
        return "Ae";
    case 0xF6:
        return "oe"; // ö
    case 0xD6:
        return "Oe";
    case 0xFC:
        return "ue"; // ü
    case 0xDC:
        return "Ue";
    case 0xDF:
        return "ss"; // ß
    case 0x1E9E:
        return "SS";
    case 0xE5:
        return "aa"; // å
    case 0xC5:
        return "Aa";
    case 0xE6:
        return "ae"; // æ
    case 0xC6:
        return "Ae";
    case 0xF8:
        return "oe"; // ø
    case 0xD8:
        return "Oe";
    case 0x153:
        return "oe"; // œ
    case 0x152:
        return "Oe";
    case 0xFE:
        return "th"; // þ
    case 0xDE:
        return "Th";
    case 0xF0:
        return "d"; // ð
    case 0xD0:
        return "D";
    case 0x111:
        return "d"; // đ
    case 0x110:
        return "D";
    case 0x142:
        return "l"; // ł
    case 0x141:
        return "L";
    case 0x131:
        return "i"; // dotless i
    default:
        return nullptr;
    }
}

bool IsDiameterSign(utf8proc_int32_t c) {
    return c == 0xD8 || c == 0xF8 || c == 0x2300 || c == 0x2205; // Ø ø ⌀ ∅
}

} // namespace

std::string AsciiSpelling(std::string_view text) {
    if (IsAscii(text)) return std::string(text);
    const std::string composed = Composed(text);
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(composed.data());
    const auto size = static_cast<utf8proc_ssize_t>(composed.size());
    std::string spelt;
    for (utf8proc_ssize_t at = 0; at < size;) {
        utf8proc_int32_t c = 0;
        const utf8proc_ssize_t length = utf8proc_iterate(bytes + at, size - at, &c);
        if (length <= 0) return std::string(text); // no UTF-8
        at += length;
        if (c < 0x80) {
            spelt += static_cast<char>(c);
            continue;
        }
        // "Ø6", "Ø 6": the diameter, not a letter.
        size_t next = static_cast<size_t>(at);
        while (next < composed.size() && composed[next] == ' ')
            ++next;
        if (IsDiameterSign(c) && next < composed.size() && composed[next] >= '0' &&
            composed[next] <= '9') {
            spelt += ' ';
            continue;
        }
        if (const char* two = TwoLetterSpelling(c)) {
            spelt += two;
            continue;
        }
        // Else the letter without its marks, where its compatibility decomposition
        // begins with one in ASCII (é, č, ñ; the ligature ﬁ).
        utf8proc_int32_t parts[8];
        int last = 0;
        const size_t before = spelt.size();
        const utf8proc_ssize_t n = utf8proc_decompose_char(
            c, parts, 8, static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT),
            &last);
        for (utf8proc_ssize_t i = 0; i < n && i < 8; ++i)
            if (parts[i] < 0x80)
                spelt += static_cast<char>(parts[i]);
            else if (utf8proc_category(parts[i]) != UTF8PROC_CATEGORY_MN)
                break;
        if (spelt.size() == before) spelt += ' '; // what has no spelling parts the words
    }
    return spelt;
}
