#include "files/TextEdit.h"

#include "files/TextEncoding.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Where decoded offsets fall in the file's bytes: walks the decoded text once, from
// offset to offset in increasing order, counting the bytes each character takes in the
// file's encoding.
class ByteOffsets {
  public:
    ByteOffsets(std::string_view bytes, TextEncoding encoding, std::string_view decoded)
        : encoding_(encoding), decoded_(decoded) {
        if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE)
            byte_ = 2; // the byte-order mark
        else if (bytes.starts_with(kUtf8Mark))
            byte_ = kUtf8Mark.size();
    }

    size_t At(size_t offset) {
        if (encoding_ == TextEncoding::Utf8) return byte_ + offset; // the same bytes
        for (; char_ < offset; ++char_) {
            if (IsContinuation(decoded_[char_])) continue;
            const auto lead = static_cast<unsigned char>(decoded_[char_]);
            if (encoding_ == TextEncoding::Windows1252)
                byte_ += 1;
            else
                byte_ += lead >= 0xF0 ? 4 : 2; // a surrogate pair, or one code unit
        }
        return byte_;
    }

  private:
    TextEncoding encoding_;
    std::string_view decoded_;
    size_t char_ = 0; // decoded offset counted up to
    size_t byte_ = 0; // its place in the file's bytes
};

std::string Encoded(const std::string& ascii, TextEncoding encoding) {
    if (encoding != TextEncoding::Utf16LE && encoding != TextEncoding::Utf16BE) return ascii;
    std::string out;
    out.reserve(ascii.size() * 2);
    for (const char c : ascii) {
        if (encoding == TextEncoding::Utf16BE) out += '\0';
        out += c;
        if (encoding == TextEncoding::Utf16LE) out += '\0';
    }
    return out;
}

} // namespace

std::string ApplyTextEdits(std::string_view bytes, std::vector<TextEdit> edits) {
    if (CutWithinACharacter(bytes))
        throw std::invalid_argument("text edits in bytes cut within a character");
    const std::string decoded = DecodeToolFileText(bytes);
    const TextEncoding encoding = DetectEncoding(bytes);
    // An insertion goes before a change that starts where it stands.
    std::sort(edits.begin(), edits.end(), [](const TextEdit& a, const TextEdit& b) {
        return a.from != b.from ? a.from < b.from : a.to < b.to;
    });
    for (size_t i = 0; i < edits.size(); ++i) {
        const TextEdit& e = edits[i];
        if (e.from > e.to || e.to > decoded.size() || (i > 0 && e.from < edits[i - 1].to))
            throw std::invalid_argument("text edits beyond the text or overlapping");
        if (std::any_of(e.text.begin(), e.text.end(),
                        [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            throw std::invalid_argument("a text edit that is not ASCII");
    }
    ByteOffsets offsets(bytes, encoding, decoded);
    std::string out;
    out.reserve(bytes.size() + 64);
    size_t kept = 0; // bytes copied up to
    for (const TextEdit& e : edits) {
        const size_t from = offsets.At(e.from), to = offsets.At(e.to);
        out.append(bytes.substr(kept, from - kept)).append(Encoded(e.text, encoding));
        kept = to;
    }
    out.append(bytes.substr(kept));
    return out;
}

std::string_view LineEndOf(std::string_view text, std::string_view fallback) {
    const size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos) return fallback;
    if (text[end] == '\n') return "\n";
    return end + 1 < text.size() && text[end + 1] == '\n' ? "\r\n" : "\r";
}
