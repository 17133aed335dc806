// Changing a file's text where a reader found it, and nothing else: the edits are placed
// on the text as every reader sees it (DecodeToolFileText: UTF-8, no byte-order mark) and
// applied to the file's own bytes, so its encoding, byte-order mark, line ends, comments
// and every byte not edited stay as they were.
//
//   ApplyTextEdits("\xEF\xBB\xBF[A]\r\nk=1\r\n", {{6, 9, "k=2"}}) == "\xEF\xBB\xBF[A]\r\nk=2\r\n"
//   (offsets 6 to 9 of the decoded "[A]\r\nk=1\r\n" hold "k=1")
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One change: the decoded text from `from` up to `to` (both offsets into the decoded
// text, at character boundaries) replaced by `text`; from == to inserts. `text` is ASCII
// (keys, numbers, line ends), which every encoding a tool file comes in can hold.
struct TextEdit {
    size_t from = 0, to = 0;
    std::string text;
};

// `bytes` with `edits` applied, in the encoding DetectEncoding finds in them. The edits
// must not overlap; they may come in any order. Throws std::invalid_argument for an edit
// beyond the text, one whose text is not ASCII, or bytes cut within a character
// (CutWithinACharacter): a mistake in the caller.
std::string ApplyTextEdits(std::string_view bytes, std::vector<TextEdit> edits);

// The line end a file's text mostly uses, for lines added to it: "\r\n", "\n" or "\r",
// the first one found; `fallback` when the text has none.
//   LineEndOf("a\rb\r", "\r\n") == "\r"
std::string_view LineEndOf(std::string_view text, std::string_view fallback);
