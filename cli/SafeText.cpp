/*
 * Renders bytes as one line of visible text, and shortens text that is too long. The escaper walks
 * its input once, copying printable ASCII in runs and then handling the one byte or UTF-8 sequence
 * that stopped the run. A sequence is measured and validated before it is decoded, because the
 * decoder checks nothing. Shortening is separate and escapes nothing.
 */
#include "cli/SafeText.h"

#include "files/TextEncoding.h"

namespace {

const char kHex[] = "0123456789ABCDEF";

void AppendHexByte(std::string& out, unsigned char c) {
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

// Writes exactly four digits, so cp must not exceed 0xFFFF; the caller's largest is 0x2069.
void AppendCodePoint(std::string& out, unsigned cp) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kHex[(cp >> shift) & 15];
}

// The length of the well-formed UTF-8 sequence at the start of `s`, or 0.
size_t SequenceLength(std::string_view s) {
    const auto c = static_cast<unsigned char>(s[0]);
    // Bytes 0x80 to 0xC1 and those above 0xF4 cannot begin a well-formed sequence.
    const size_t n = c < 0x80                 ? 1
                     : c >= 0xC2 && c <= 0xDF ? 2
                     : c >= 0xE0 && c <= 0xEF ? 3
                     : c >= 0xF0 && c <= 0xF4 ? 4
                                              : 0;
    if (n == 0 || n > s.size()) return 0;
    return IsValidUtf8(s.substr(0, n)) ? n : 0;
}

// Needs an n from 1 to 4 that SequenceLength returned for the same text. E2 80 AE gives 2, then
// 0x80, then 0x202E.
unsigned DecodeSequence(std::string_view s, size_t n) {
    static const unsigned kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    unsigned cp = static_cast<unsigned char>(s[0]) & kLeadMask[n];
    for (size_t i = 1; i < n; ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    return cp;
}

} // namespace

std::string EscapeForTerminal(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        // Printable ASCII goes over in runs; only what follows a run is looked at.
        size_t run = i;
        while (run < text.size() && static_cast<unsigned char>(text[run]) >= 0x20 &&
               static_cast<unsigned char>(text[run]) < 0x7F && text[run] != '\\')
            ++run;
        out.append(text.substr(i, run - i));
        i = run;
        if (i == text.size()) break;
        const auto c = static_cast<unsigned char>(text[i]);
        // Doubled, so that a backslash and "n" in the text differ from an escaped line feed.
        if (c == '\\') {
            out += "\\\\";
            ++i;
            continue;
        }
        if (c < 0x80) {
            switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case 0x1B:
                out += "\\e";
                break;
            default:
                AppendHexByte(out, c);
            }
            ++i;
            continue;
        }
        const size_t n = SequenceLength(text.substr(i));
        // Only one byte is consumed, so the next may still start a character: C3 41 becomes
        // "\xC3A".
        if (n == 0) {
            AppendHexByte(out, c);
            ++i;
            continue;
        }
        const unsigned cp = DecodeSequence(text.substr(i), n);
        if ((cp >= 0x80 && cp <= 0x9F) || (cp >= 0x202A && cp <= 0x202E) ||
            (cp >= 0x2066 && cp <= 0x2069))
            AppendCodePoint(out, cp);
        else
            out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

std::string Abbreviate(std::string_view text, size_t maxChars) {
    const std::string_view head = Utf8Prefix(text, maxChars);
    if (head.size() == text.size()) return std::string(text);
    // Counts the whole text, not the head, by skipping continuation bytes (10xxxxxx).
    size_t chars = 0;
    for (const char ch : text)
        chars += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    return std::string(head) + "\u2026 (" + std::to_string(chars) + " characters)";
}
