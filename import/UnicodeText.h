// Names from a source as Unicode text: one spelling of each character, and a key that
// is the same for names that differ only in letter case, in any script.
#pragma once

#include <string>
#include <string_view>

// `text` in Normalization Form C: a character written as a letter and a combining mark
// ("a" + U+0308) becomes the one character it composes ("ä"), so that two names that
// look the same are the same bytes. Text that is not UTF-8 is returned as it is.
//   Composed("Fra\xCC\x88ser") == "Fr\xC3\xA4ser"        (Fräser)
std::string Composed(std::string_view text);

// The key under which names are told apart: composed and case-folded by Unicode's rules,
// so "ÄRGER", "ärger" and "A" + U+0308 + "rger" share one key.
//   NameKey("\xC3\x84RGER") == NameKey("a\xCC\x88rger") == "\xC3\xA4rger"
std::string NameKey(std::string_view text);

// The key a search compares: composed, case-folded and without accents, so that a word
// typed without them finds a name written with them.
//   SearchKey("Fr\xC3\xA4ser") == SearchKey("FRASER") == "fraser"
std::string SearchKey(std::string_view text);

// `text` spelt in ASCII letters as a reader of its language would spell it without its
// accents: ä ö ü as ae oe ue, ß as ss, å as aa, æ ø œ as ae oe oe, þ as th, other letters
// without their marks (é as e, č as c); a diameter sign before a number (Ø6, ⌀6) left out;
// what has no such spelling (a CJK name) is left out. Text that is not UTF-8 is returned
// as it is.
//   AsciiSpelling("Fr\xC3\xA4ser \xC3\x98" "6") == "Fraeser 6"
std::string AsciiSpelling(std::string_view text);
