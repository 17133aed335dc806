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
