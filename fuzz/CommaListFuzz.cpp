// Comma lists: any list of texts, each quoted with its quotes doubled and joined by
// commas, splits back into exactly those texts; a text without quotes and blanks splits
// exactly at its commas; and no text, however broken, trips the splitter.
//
// Input: the items of the list, separated by 0xFF bytes; the same bytes also serve as
// a text to split as it stands.
#include "files/TStringList.h"

#include "FuzzCheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> Items(const TStringList& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.Count(); ++i)
        items.push_back(list[i]);
    return items;
}

std::vector<std::string> SplitAt(std::string_view text, char at) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == at) {
            parts.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TStringList list;

    // Quoted round trip. The text ends at a NUL, so items hold none.
    std::vector<std::string> items = SplitAt(bytes, '\xFF');
    std::string joined;
    for (std::string& item : items) {
        std::erase(item, '\0');
        if (!joined.empty()) joined += ',';
        joined += '"';
        for (char c : item)
            joined += c == '"' ? std::string("\"\"") : std::string(1, c);
        joined += '"';
    }
    list.SetCommaText(joined);
    if (Items(list) != items) Fail("a quoted list did not split back into its items");

    // As it stands: no crash; without quotes, blanks and NULs, exactly at the commas.
    list.SetDelimitedText(bytes);
    bool plain = true;
    for (char c : bytes)
        plain = plain && c != '"' && (static_cast<unsigned char>(c) > 32);
    if (plain && Items(list) != (bytes.empty() ? std::vector<std::string>{} : SplitAt(bytes, ',')))
        Fail("a plain list did not split at its commas");
    return 0;
}
