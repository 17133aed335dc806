// How the checker words what it finds: quoting what a file holds, counting, numbers,
// and guessing which name a misspelt one meant.
#pragma once

#include "tools/ToolFile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a file holds, in double quotes, cut when long:  Quoted("9O") == "\"9O\""
std::string Quoted(std::string_view text);
// A name from a file, cut when long (file texts may be thousands of characters).
std::string Shown(std::string_view text);
// "[Feed Table]"
std::string Bracketed(std::string_view section);
// "1 feed", "3 feeds":  Counted(3, "feed", "feeds")
std::string Counted(size_t n, const char* one, const char* many);
// Sizes of a tool named in a finding: "size 8" or "3 sizes (6, 8, 10)", the first four.
std::string SizesWords(const std::vector<const ToolFileModel::Size*>& sizes);

// Fewest single-character edits from `a` to `b`, letter case ignored: "Feed  Table" is
// 1 from "Feed Table". Texts whose lengths differ by more than `limit` give limit + 1.
size_t EditDistance(std::string_view a, std::string_view b, size_t limit = 3);

// The name among `candidates` that `name` is most likely a typo of (at most 3 edits,
// but not `name` itself in another letter case), if any.
template <class Names>
std::optional<std::string> LikelyMeant(std::string_view name, const Names& candidates,
                                       size_t limit = 3) {
    for (const auto& candidate : candidates) {
        const size_t d = EditDistance(name, candidate, limit);
        if (d > 0 && d <= limit) return std::string(candidate);
    }
    return std::nullopt;
}
