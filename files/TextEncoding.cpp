// Decoding tool files: UTF-8, Windows-1252, UTF-16 with a byte-order mark.
#include "files/TextEncoding.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LEMark = "\xFF\xFE";
constexpr std::string_view kUtf16BEMark = "\xFE\xFF";

// Appends one code point in one to four bytes: 0xE4 becomes C3 A4, 0x20AC becomes E2 82 AC.
// Surrogates and values above 0x10FFFF are not checked here; callers must not pass them.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

bool IsValidUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        // Tool files are nearly all ASCII: eight bytes at a time while no byte has its top
        // bit set.
        while (end - p >= 8) {
            uint64_t word;
            std::memcpy(&word, p, sizeof word);
            // The mask tests the top bit of all eight bytes at once, so byte order does not
            // matter. On a hit p stays put, and the code below takes one character before words
            // are tried again.
            if (word & 0x8080808080808080u) break;
            p += 8;
        }
        if (p == end) break;
        const unsigned c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra;
        uint32_t cp;
        // C0 and C1 could only begin overlong forms, 80 to BF are continuation bytes, and F5
        // upwards would pass U+10FFFF; all of these fall to the final else.
        if (c >= 0xC2 && c <= 0xDF)
            extra = 1, cp = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF)
            extra = 2, cp = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4)
            extra = 3, cp = c & 0x07;
        else
            return false;
        // The sequence takes extra + 1 bytes, so this keeps p[k] inside the text and rejects a
        // character cut off at the end.
        if (end - p <= extra) return false;
        for (int k = 1; k <= extra; ++k) {
            if ((p[k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[k] & 0x3F);
        }
        // The lead byte alone does not settle these: E0 80 80 gives 0, an overlong form; ED A0 80
        // gives the surrogate 0xD800; F4 90 80 80 gives 0x110000. Two-byte forms need no test, as
        // C2 already starts at 0x80.
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        p += extra + 1;
    }
    return true;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    // 0x80 to 0x9F; the rest of the upper half equals Latin-1.
    static constexpr char16_t kHigh[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        AppendUtf8(out, c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : c);
    }
    return out;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    constexpr uint32_t kReplacement = 0xFFFD;
    const auto unit = [&](size_t i) -> uint32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    std::string out;
    out.reserve(bytes.size());
    size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const uint32_t u = unit(i);
        // A high surrogate is paired only when a whole second unit follows, which keeps unit(i +
        // 2) within the bytes.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                // The extra step below skips the low half, and the loop's own step the high one.
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // Only the lone surrogate is replaced; the unit after it is read in its own right on the
        // next pass.
        AppendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? kReplacement : u);
    }
    if (i < bytes.size()) AppendUtf8(out, kReplacement); // an odd last byte
    return out;
}

TextEncoding DetectEncoding(std::string_view bytes) {
    // The UTF-16 marks are tested first because FF and FE never occur in valid UTF-8; such a file
    // would otherwise come out as Windows-1252. Empty or plain ASCII bytes give Utf8.
    if (bytes.starts_with(kUtf16LEMark)) return TextEncoding::Utf16LE;
    if (bytes.starts_with(kUtf16BEMark)) return TextEncoding::Utf16BE;
    if (bytes.starts_with(kUtf8Mark)) bytes.remove_prefix(kUtf8Mark.size());
    return IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

namespace {

// The bytes (their UTF-8 mark already dropped) as UTF-8 text, read in `encoding`.
std::string Converted(std::string_view bytes, TextEncoding encoding) {
    // UTF-16 bytes must still carry their mark here, since two bytes are cut off unconditionally.
    switch (encoding) {
    case TextEncoding::Utf16LE:
        return Utf16ToUtf8(bytes.substr(kUtf16LEMark.size()), false);
    case TextEncoding::Utf16BE:
        return Utf16ToUtf8(bytes.substr(kUtf16BEMark.size()), true);
    case TextEncoding::Utf8:
        return std::string(bytes);
    case TextEncoding::Windows1252:
        break;
    }
    return Windows1252ToUtf8(bytes);
}

} // namespace

// The mark is dropped whatever the encoding of the rest, so that a section header on the
// first line stays a header.
bool CutWithinACharacter(std::string_view bytes) {
    const TextEncoding encoding = DetectEncoding(bytes);
    // The mark is two bytes long and leaves the parity unchanged, so the whole length can be
    // tested.
    return (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE) &&
           bytes.size() % 2 != 0;
}

std::string DecodeToolFileText(std::string_view bytes) {
    // Detection comes before the mark is dropped: were it done after, FF FE following a UTF-8 mark
    // would be taken for a UTF-16 mark.
    const TextEncoding encoding = DetectEncoding(bytes);
    if (bytes.starts_with(kUtf8Mark)) bytes.remove_prefix(kUtf8Mark.size());
    return Converted(bytes, encoding);
}

std::string TakeToolFileText(std::string&& bytes) {
    const TextEncoding encoding = DetectEncoding(bytes);
    const bool marked = bytes.starts_with(kUtf8Mark);
    // The converters read through a view of `bytes` and build a new string, so here the caller's
    // string keeps its contents.
    if (encoding != TextEncoding::Utf8)
        return Converted(std::string_view(bytes).substr(marked ? kUtf8Mark.size() : 0), encoding);
    if (marked) bytes.erase(0, kUtf8Mark.size());
    return std::move(bytes);
}

// Stops at the lead byte of the character after the last one wanted, so continuation bytes stay
// with their character: "\xC3\xA4b" with count 1 gives both bytes of the first. A shorter text
// comes back whole. The result points into `text` and lives no longer than its bytes.
std::string_view Utf8Prefix(std::string_view text, size_t count) {
    size_t i = 0;
    for (size_t chars = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue; // continuation
        if (chars++ == count) break;
    }
    return text.substr(0, i);
}
