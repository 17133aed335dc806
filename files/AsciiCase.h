// Names in tool files and file names from Windows match without regard to ASCII
// letter case: "DATA" is "Data", "TOOL.INI" is "tool.ini".
#pragma once

#include <string>
#include <string_view>

inline char FoldCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// The folded text, a key for names that match without regard to case.
//   FoldedCase("TOOL.Ini") == "tool.ini"
inline std::string FoldedCase(std::string_view text) {
    std::string folded(text);
    for (char& c : folded)
        c = FoldCase(c);
    return folded;
}

// EqualIgnoringCase("Feed Table", "FEED TABLE") == true
inline bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    return true;
}

// Orders names as the folded (lower-case) texts order byte by byte: negative, zero or
// positive.   CompareIgnoringCase("data", "DATA") == 0   CompareIgnoringCase("A", "b") < 0
inline int CompareIgnoringCase(std::string_view a, std::string_view b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(FoldCase(a[i]));
        const auto y = static_cast<unsigned char>(FoldCase(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}
