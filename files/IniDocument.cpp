/*
 * Splits the decoded text of an ini file once, at construction, into sections with their entries,
 * and then answers lookups by name without regard to ASCII case. Section names, keys and values
 * are views into the string text_ owns, so they hold only as long as it does; Find, ValueOf and
 * Keys hand out copies. Section and entry lookups share one search, which sorts an index of a long
 * list when it is first needed.
 */
#include "files/IniDocument.h"

#include "files/AsciiCase.h"
#include "files/TextEncoding.h"

#include <algorithm>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Each of these ends a line by itself, so CR LF gives an extra empty line, which the constructor
// skips.
bool IsLineEnd(char c) {
    return c == '\n' || c == '\r' || c == '\0';
}

} // namespace

IniDocument::IniDocument(std::string_view bytes)
    : IniDocument(std::make_unique<const std::string>(DecodeToolFileText(bytes))) {}

IniDocument::IniDocument(std::string&& bytes)
    : IniDocument(std::make_unique<const std::string>(TakeToolFileText(std::move(bytes)))) {}

IniDocument::IniDocument(std::unique_ptr<const std::string> text) : text_(std::move(text)) {
    std::string_view rest = *text_;
    while (!rest.empty()) {
        size_t end = 0;
        while (end < rest.size() && !IsLineEnd(rest[end]))
            ++end;
        const std::string_view line = Trim(rest.substr(0, end));
        // The last line may have no line end to step over, and remove_prefix must not go past the
        // end.
        rest.remove_prefix(end < rest.size() ? end + 1 : end);

        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            const size_t close = line.find(']');
            // Without a "]" the name runs to the end of the line; text after a "]" is dropped.
            sections_.push_back(
                {Trim(line.substr(1, close == line.npos ? line.npos : close - 1)), {}, {}});
            continue;
        }
        if (sections_.empty()) continue;
        // Only the first "=" splits: "a = b = c" gives key "a" and value "b = c".
        const size_t eq = line.find('=');
        if (eq == line.npos)
            sections_.back().linesWithoutValue.push_back(line);
        else
            sections_.back().entries.push_back(
                {Trim(line.substr(0, eq)), Trim(line.substr(eq + 1))});
    }
    // One index per section, at the section's own position, left empty until a lookup fills it.
    entryIndex_.resize(sections_.size());
}

int IniDocument::LineOf(std::string_view part) const {
    const std::string& text = *text_;
    if (lineStarts_.empty()) {
        lineStarts_.push_back(0);
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            if (text[i] == '\n' || text[i] == '\r') lineStarts_.push_back(i + 1);
        }
    }
    const auto offset = static_cast<size_t>(part.data() - text.data());
    return static_cast<int>(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset) -
                            lineStarts_.begin());
}

template <class Item, class NameOf>
const Item* IniDocument::Lookup(const std::vector<Item>& items, std::vector<uint32_t>& index,
                                std::string_view name, NameOf nameOf) const {
    if (items.size() < kIndexFrom) {
        for (const Item& item : items) {
            ++comparisons_;
            if (EqualIgnoringCase(nameOf(item), name)) return &item;
        }
        return nullptr;
    }
    if (index.empty()) {
        index.resize(items.size());
        for (uint32_t i = 0; i < index.size(); ++i)
            index[i] = i;
        // Stable, so names that match keep file order and lower_bound finds the first of them, as
        // the plain scan above does.
        std::stable_sort(index.begin(), index.end(), [&](uint32_t a, uint32_t b) {
            return CompareIgnoringCase(nameOf(items[a]), nameOf(items[b])) < 0;
        });
    }
    const auto first = std::lower_bound(index.begin(), index.end(), name, [&](uint32_t i, auto n) {
        ++comparisons_;
        return CompareIgnoringCase(nameOf(items[i]), n) < 0;
    });
    if (first == index.end() || !EqualIgnoringCase(nameOf(items[*first]), name)) return nullptr;
    return &items[*first];
}

const IniDocument::Section* IniDocument::FindSection(std::string_view name) const {
    return Lookup(sections_, sectionIndex_, name, [](const Section& s) { return s.name; });
}

const IniDocument::Entry* IniDocument::FindEntry(std::string_view section,
                                                 std::string_view key) const {
    const Section* s = FindSection(section);
    return s ? FindEntry(*s, key) : nullptr;
}

const IniDocument::Entry* IniDocument::FindEntry(const Section& section,
                                                 std::string_view key) const {
    // A line such as "=5" is stored with an empty key, but is never found by it.
    if (key.empty()) return nullptr;
    // The position comes from the address, so `section` must be an element of sections_, not a
    // copy.
    const auto number = static_cast<size_t>(&section - sections_.data());
    return Lookup(section.entries, entryIndex_[number], key, [](const Entry& e) { return e.key; });
}

std::optional<std::string> IniDocument::Find(std::string_view section, std::string_view key) const {
    const Entry* e = FindEntry(section, key);
    if (!e) return std::nullopt;
    return ValueOf(*e);
}

std::string_view IniDocument::WholeValueOf(const Entry& e) {
    std::string_view v = e.value;
    // The size check keeps a lone quote from counting as both ends; one pair at most is taken off.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

std::string IniDocument::ValueOf(const Entry& e) const {
    return std::string(Utf8Prefix(WholeValueOf(e), kMaxValue));
}

std::vector<std::string> IniDocument::Keys(std::string_view section) const {
    std::vector<std::string> keys;
    const Section* s = FindSection(section);
    if (!s) return keys;
    size_t room = kMaxListing;
    // Each key costs its bytes plus one for a separator. With 5 left, "Speed" needs 6 and is cut
    // to "Spee"; the listing ends there, even if a later key would fit.
    for (const Entry& e : s->entries) {
        if (e.key.empty()) continue;
        if (e.key.size() + 1 <= room) {
            keys.emplace_back(e.key);
            room -= e.key.size() + 1;
            continue;
        }
        // The name that does not fit is cut to what is left, less its separator; with
        // no room for one character and its separator, it is dropped.
        if (room >= 2) {
            std::string_view cut = e.key.substr(0, room - 1); // shorter than the key
            // Looks at the first byte cut off: a UTF-8 continuation byte there means the cut falls
            // inside a character.
            while (!cut.empty() && (static_cast<unsigned char>(e.key[cut.size()]) & 0xC0) == 0x80)
                cut.remove_suffix(1); // never split a character
            if (!cut.empty()) keys.emplace_back(cut);
        }
        break;
    }
    return keys;
}
