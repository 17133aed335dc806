// Tool files come from Windows: text that is valid UTF-8 is taken as UTF-8, anything
// else as Windows-1252, so names typed on Windows show right. Everything inside the
// program is UTF-8.
#pragma once

#include <string>
#include <string_view>

// True when `bytes` is well-formed UTF-8 (no overlongs, no surrogates, <= U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// Windows-1252 to UTF-8. The five unassigned bytes map to the C1 controls of the same
// value.   Windows1252ToUtf8("\x80") == "\u20AC"
std::string Windows1252ToUtf8(std::string_view bytes);

// UTF-8 when valid, otherwise decoded as Windows-1252.
std::string DecodeToolFileText(std::string_view bytes);

// The first `count` characters (code points) of valid UTF-8 text.
std::string_view Utf8Prefix(std::string_view text, size_t count);
