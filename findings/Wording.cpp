/*
 * Builds the short phrases that findings are made of and measures how far apart two names are.
 * File text passes through one length cut before it is quoted, bracketed or listed, so a long name
 * cannot swell a finding.
 */
#include "findings/Wording.h"

#include "calc/CuttingFormulas.h"
#include "cli/SafeText.h"
#include "files/AsciiCase.h"
#include "numeric/NumberText.h"

#include <algorithm>
#include <vector>

namespace {
constexpr size_t kLongestShown = 80; // characters of a file's text in one finding
} // namespace

std::string Shown(std::string_view text) {
    return Abbreviate(text, kLongestShown);
}

std::string Quoted(std::string_view text) {
    return "\"" + Shown(text) + "\"";
}

std::string Bracketed(std::string_view section) {
    return "[" + Shown(section) + "]";
}

std::string Counted(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

size_t EditDistance(std::string_view a, std::string_view b, size_t limit) {
    // At least as many edits are needed as the lengths differ, so 3 against 8 characters with a
    // limit of 3 gives 4 at once. The smaller is taken from the larger because size_t would wrap
    // below zero.
    if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > limit) return limit + 1;
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // One row serves for the whole table, so the old value is saved before it is
            // overwritten: the next column needs it as its diagonal.
            const size_t above = row[j];
            const bool same = FoldCase(a[i - 1]) == FoldCase(b[j - 1]);
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string SizesWords(const std::vector<const ToolFileModel::Size*>& sizes) {
    if (sizes.size() == 1) return "size " + Shown(sizes[0]->key);
    std::string words = std::to_string(sizes.size()) + " sizes (";
    for (size_t i = 0; i < sizes.size() && i < 4; ++i)
        words += (i ? ", " : "") + Shown(sizes[i]->key);
    return words + (sizes.size() > 4 ? ", ...)" : ")");
}
