// Tool files come from Windows: text that is valid UTF-8 is taken as UTF-8, anything
// else as Windows-1252, so names typed on Windows show right; "Unicode" files that
// Windows editors save as UTF-16 with a byte-order mark are read too. Everything inside
// the program is UTF-8.
#pragma once

#include <string>
#include <string_view>

// True when `bytes` is well-formed UTF-8 (no overlongs, no surrogates, <= U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// Windows-1252 to UTF-8. The five unassigned bytes map to the C1 controls of the same
// value.   Windows1252ToUtf8("\x80") == "\u20AC"
std::string Windows1252ToUtf8(std::string_view bytes);

// UTF-16 little- or big-endian to UTF-8. A lone surrogate becomes U+FFFD, and so does
// an odd last byte.   Utf16ToUtf8("A\0", false) == "A"
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);

// How the bytes of a tool file are read.
enum class TextEncoding { Utf8, Windows1252, Utf16LE, Utf16BE };

// The encoding of a file's bytes: a UTF-16 byte-order mark (FF FE, FE FF) gives UTF-16;
// otherwise the bytes after any UTF-8 byte-order mark (EF BB BF) are UTF-8 when valid,
// else Windows-1252.
TextEncoding DetectEncoding(std::string_view bytes);

// Whether `bytes` end within a character: UTF-16 of an odd number of bytes, whose last
// byte is no character (it reads as U+FFFD). Every other text decodes whole.
bool CutWithinACharacter(std::string_view bytes);

// The file's text in UTF-8, without its byte-order mark, whatever the encoding.
//   DecodeToolFileText("\xEF\xBB\xBF[DATA]\xE4") == "[DATA]\xC3\xA4"
std::string DecodeToolFileText(std::string_view bytes);
// The same over bytes the caller gives up: UTF-8 text (nearly every tool file) is
// returned in their own room, without a copy; other encodings are converted as above.
std::string TakeToolFileText(std::string&& bytes);

// The first `count` characters (code points) of valid UTF-8 text.
std::string_view Utf8Prefix(std::string_view text, size_t count);
