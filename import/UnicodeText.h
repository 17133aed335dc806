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
