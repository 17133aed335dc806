/*
 * Splits a text at a delimiter into the list's items and hands them out by checked index.
 * SetCommaText sets the two public separators and passes on to SetDelimitedText, which drops the
 * old items and walks the text once. The separators are read during that walk, so they must be set
 * before it.
 */
#include "files/TStringList.h"

#include <algorithm>

#include "errors/Exceptions.h"

namespace {
bool IsBlank(char c) {
    // Bytes from 0x80 up are no blanks, whether char is signed (negative) or not (above ' ').
    return c >= 1 && c <= ' ';
}
} // namespace

const std::string& TStringList::Strings(int index) const {
    if (index < 0 || index >= Count()) throw EStringListError(ListIndexMessage(index));
    return items_[static_cast<size_t>(index)];
}

void TStringList::SetDelimitedText(std::string_view text) {
    Clear();
    text = text.substr(0, text.find('\0'));
    // Room for an item per delimiter and one more, what a list without quotes holds: a
    // size's feeds go in without moving the ones before. (Bounded: delimiters inside
    // quotes make no items.)
    const auto delimiters = static_cast<size_t>(std::count(text.begin(), text.end(), Delimiter));
    items_.reserve(std::min<size_t>(delimiters + 1, 1024));
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && IsBlank(text[i]))
        ++i;
    while (i < n) {
        std::string item;
        if (text[i] == QuoteChar) {
            ++i;
            while (i < n) {
                if (text[i] == QuoteChar) {
                    if (i + 1 < n && text[i + 1] == QuoteChar) {
                        item += QuoteChar;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            const size_t start = i;
            while (i < n && !IsBlank(text[i]) && text[i] != Delimiter)
                ++i;
            item.assign(text.substr(start, i - start));
        }
        // An empty unquoted item means text[i] is the delimiter, which is stepped over below, so
        // each pass moves on: "120,,2" adds "" at its second comma.
        Add(std::move(item));
        while (i < n && IsBlank(text[i]))
            ++i;
        if (i < n && text[i] == Delimiter) {
            // Stepping over a last delimiter ends the outer loop, so its empty element is added
            // here.
            if (i + 1 == n) Add("");
            ++i;
            while (i < n && IsBlank(text[i]))
                ++i;
        }
    }
}

void TStringList::SetCommaText(std::string_view text) {
    Delimiter = ',';
    QuoteChar = '"';
    SetDelimitedText(text);
}
