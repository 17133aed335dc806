// Names a person writes, matched without regard to letter case in the scripts of the
// shops that use them: Latin (ASCII, Latin-1, Latin Extended-A), Greek and Cyrillic.
// "STÄHLE" is "stähle", "ΑΛΟΥΜΊΝΙΟ" is "αλουμίνιο", "СТАЛЬ" is "сталь". A character of
// no such pair, and a byte that is no UTF-8, stays as it is; "ß" stays "ß" (one letter
// becomes one letter, so a prefix stays a prefix); a final sigma "ς" folds as "σ", as
// Unicode's case folding has it.
#pragma once

#include <string>
#include <string_view>

// `text` with every capital of those scripts made small.
//   FoldedLetters("Stahl STÄHLE") == "stahl stähle"
std::string FoldedLetters(std::string_view text);
