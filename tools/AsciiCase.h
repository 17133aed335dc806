// Names in tool files and file names from Windows match without regard to ASCII
// letter case: "DATA" is "Data", "TOOL.INI" is "tool.ini".
#pragma once

#include <string_view>

inline char FoldCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// EqualIgnoringCase("Feed Table", "FEED TABLE") == true
inline bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    return true;
}
