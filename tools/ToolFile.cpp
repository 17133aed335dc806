// Reading tool files: the window's reads at the moment of a pick, and the whole file typed.
#include "tools/ToolFile.h"

#include "numeric/FigureText.h"

#include "files/TStringList.h"

#include <utility>

using namespace tool_file;

std::vector<std::string> SplitToolList(std::string_view text) {
    TStringList list;
    list.SetDelimitedText(text);
    return std::move(list).TakeItems();
}

namespace {

// A list section's items as the window lists them, each with the entry a read gives
// and its line; `make` builds the item from (name, entry or null).
template <class Item, class Make>
std::vector<Item> ReadList(const IniDocument& doc, std::string_view section, Make make) {
    // Pairs the listed names with the section's entries by position, then looks each name up as a
    // read would. The two differ exactly where a name repeats.
    std::vector<Item> items;
    const IniDocument::Section* s = doc.FindSection(section);
    if (!s) return items;
    const std::vector<std::string> names = doc.Keys(section);
    items.reserve(names.size());
    size_t next = 0; // the entry the next listed name comes from
    for (const std::string& name : names) {
        // Entries with an empty key are passed over, on the footing that Keys does not list them;
        // otherwise names and entries would drift apart and repeats be marked wrongly.
        while (next < s->entries.size() && s->entries[next].key.empty())
            ++next;
        const IniDocument::Entry* listed = next < s->entries.size() ? &s->entries[next++] : nullptr;
        const IniDocument::Entry* read = doc.FindEntry(*s, name);
        Item item = make(name, read ? doc.ValueOf(*read) : std::string(), read);
        // Line and repeated are set here for all item types, so the 0 and false that the `make`
        // functions fill in are only placeholders.
        item.line = read ? doc.LineOf(read->key) : 0;
        // Compares entry addresses, not texts. With keys 6, 8, 6 the third name is paired with the
        // third entry while the lookup gives the first, so it is a repeat. A name whose lookup
        // finds nothing is not.
        item.repeated = read && read != listed;
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace

std::string ToolFileReader::Name() const {
    return ini_.ReadString(kDataSection, kNameKey, "");
}

std::string ToolFileReader::TeethText() const {
    return ini_.ReadString(kDataSection, kTeethKey, kDefaultTeeth);
}

// Reads the same key as TeethText but with another default: without the key the caption says "NA"
// while the field gets "2".
std::string ToolFileReader::TeethCaption() const {
    return ini_.ReadString(kDataSection, kTeethKey, kDefaultTeethCaption);
}

std::vector<std::string> ToolFileReader::MaterialNames() const {
    return ini_.Document().Keys(kMaterialsSection);
}

std::vector<std::string> ToolFileReader::Sizes() const {
    return ini_.Document().Keys(kFeedTableSection);
}

std::vector<std::string> ToolFileReader::CutTypes() const {
    return ini_.Document().Keys(kCutTypeSection);
}

std::string ToolFileReader::MaterialEntry(std::string_view material) const {
    return ini_.ReadString(kMaterialsSection, material, kDefaultMaterial);
}

// The default holds a single feed, so for a size without an entry only column 1 finds one.
std::string ToolFileReader::FeedList(std::string_view size) const {
    return ini_.ReadString(kFeedTableSection, size, kDefaultFeeds);
}

std::string ToolFileReader::CutTypeEntry(std::string_view cutType) const {
    return ini_.ReadString(kCutTypeSection, cutType, kDefaultCutType);
}

// Builds the model from the same reads the window makes, adding line numbers from the parsed
// document.
ToolFileModel ReadToolFile(const TIniFile& ini) {
    const IniDocument& doc = ini.Document();
    const ToolFileReader reader(ini);
    ToolFileModel model;
    const auto lineOf = [&](std::string_view section, std::string_view key) {
        const IniDocument::Entry* e = doc.FindEntry(section, key);
        return e ? doc.LineOf(e->key) : 0;
    };
    const auto sectionLine = [&](std::string_view section) {
        const IniDocument::Section* s = doc.FindSection(section);
        return s ? doc.LineOf(s->name) : 0;
    };
    // Found once for both values below, which come from the same key.
    const int teethLine = lineOf(kDataSection, kTeethKey);
    model.name = {reader.Name(), lineOf(kDataSection, kNameKey)};
    model.teeth = {reader.TeethText(), teethLine};
    model.teethCaption = {reader.TeethCaption(), teethLine};
    model.dataLine = sectionLine(kDataSection);
    model.materialsLine = sectionLine(kMaterialsSection);
    model.feedTableLine = sectionLine(kFeedTableSection);

    using Entry = const IniDocument::Entry*;
    model.materials = ReadList<ToolFileModel::Material>(
        doc, kMaterialsSection, [](const std::string& name, std::string entry, Entry read) {
            if (!read) entry = kDefaultMaterial; // a listing cut short names no entry
            ToolFileModel::Material m{name, 0, std::move(entry), {}, false};
            // Split from the member, because the parameter has just been moved from.
            m.items = SplitToolList(m.entry);
            return m;
        });
    model.sizes = ReadList<ToolFileModel::Size>(
        doc, kFeedTableSection, [](const std::string& key, std::string feeds, Entry read) {
            // The default goes in before the split, so that feeds and feedList agree.
            if (!read) feeds = kDefaultFeeds;
            ToolFileModel::Size s{key, 0, std::move(feeds), {}, false};
            s.feeds = SplitToolList(s.feedList);
            return s;
        });
    model.cutTypes = ReadList<ToolFileModel::CutType>(
        doc, kCutTypeSection, [](const std::string& name, std::string entry, Entry read) {
            if (!read) entry = kDefaultCutType;
            return ToolFileModel::CutType{name, 0, std::move(entry), false};
        });
    // This list has no default: a name without an entry keeps "", which ReadToolNumber refuses.
    model.toolNumbers = ReadList<ToolFileModel::ToolNumber>(
        doc, kToolNumbersSection, [](const std::string& size, std::string entry, Entry) {
            return ToolFileModel::ToolNumber{size, 0, std::move(entry), false};
        });
    return model;
}

// Parses into a local and assigns `read` only on success, so a refused entry leaves the caller's
// value as it was.
bool ReadToolNumber(std::string_view entry, MachineToolNumber& read) {
    const auto whole = [](std::string_view text, int32_t least, int32_t most, int32_t& value) {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.remove_prefix(1);
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
            text.remove_suffix(1);
        // Nine digits at most keep the sum below within int32_t, since 999999999 is less than
        // 2147483647. Leading zeros count towards the nine; signs, points and letters are refused.
        if (text.empty() || text.size() > 9 ||
            text.find_first_not_of("0123456789") != std::string_view::npos)
            return false;
        // Builds the number digit by digit: "13" gives 1, then 1 * 10 + 3 = 13. The range is
        // checked last, which is where "0" fails.
        value = 0;
        for (const char c : text)
            value = value * 10 + (c - '0');
        return value >= least && value <= most;
    };
    // Without a comma substr takes the whole entry and the pocket stays 0. "13," is refused
    // because its pocket is empty, and "13,4,5" because "4,5" is not all digits.
    const size_t comma = entry.find(',');
    MachineToolNumber t;
    if (!whole(entry.substr(0, comma), 1, kMaxToolNumber, t.number)) return false;
    if (comma != std::string_view::npos && !whole(entry.substr(comma + 1), 1, 999999999, t.pocket))
        return false;
    read = t;
    return true;
}

// Equal texts match without being numbers; otherwise both keys must read as numbers, so two
// different unreadable keys never match.
bool SameSizeKey(std::string_view a, std::string_view b) {
    long double x = 0, y = 0;
    return a == b || (ReadEitherMark(a, x) && ReadEitherMark(b, y) && x == y);
}

std::optional<MachineToolNumber> ToolNumberOf(const ToolFileModel& tool, std::string_view size) {
    for (const ToolFileModel::ToolNumber& n : tool.toolNumbers) {
        if (!SameSizeKey(n.size, size)) continue;
        MachineToolNumber read;
        // The first entry of the size decides, even when it cannot be read: with "6=T13" followed
        // by "6.0=13", size 6 has no number. Going on to later entries would hide the bad one.
        if (ReadToolNumber(n.entry, read)) return read;
        return std::nullopt;
    }
    return std::nullopt;
}
