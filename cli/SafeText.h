// Text from files and file names, made safe to print on a terminal or into a log: one
// finding stays one line, and nothing a file holds can move the cursor, clear the
// screen, set the window title or turn text around.
#pragma once

#include <string>
#include <string_view>

// Shows every byte that is not printable text as a visible escape, as GNU ls quotes
// names: "\n", "\t", "\r", "\e", other control bytes and bytes of invalid UTF-8 as
// "\xHH", C1 controls and the bidirectional controls (U+202A-U+202E, U+2066-U+2069)
// as "\uHHHH", and a backslash as "\\". Valid printable UTF-8 stays as it is.
//   EscapeForTerminal("a\nb\x1B[2J") == "a\\nb\\e[2J"
std::string EscapeForTerminal(std::string_view text);

// At most `maxChars` characters of valid UTF-8 `text`; a longer text is cut and says
// how long it was.   Abbreviate(std::string(10000, 'x'), 8) == "xxxxxxxx… (10000 characters)"
std::string Abbreviate(std::string_view text, size_t maxChars);
