// The parsed text of one profile (INI) file, the way the tool and machine files are
// read:
//   - "[name]" opens a section; "key=value" inside a section gives a key its value;
//   - section and key names match without regard to ASCII letter case;
//   - key and value lose leading and trailing blanks (space, tab); a value enclosed in
//     one pair of double or single quotes loses them;
//   - lines before the first section, lines without "=" and comment lines starting
//     with ";" or "#" are ignored; CRLF, LF and CR all end a line, and so does a NUL;
//   - a section or key that occurs twice: the first one counts.
// Text is decoded first: valid UTF-8 stays, anything else is read as Windows-1252.
//
//   IniDocument doc("[DATA]\nName = End mill 6\n");
//   doc.Find("data", "NAME") == "End mill 6"
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IniDocument {
  public:
    // Longest value returned, in characters; longer values are cut.
    static constexpr size_t kMaxValue = 2047;
    // Longest key listing, in bytes, each name counted with one separator.
    static constexpr size_t kMaxListing = 16384;

    IniDocument() : text_(std::make_unique<const std::string>()) {}
    explicit IniDocument(std::string_view bytes);
    // The same over bytes the document takes over (no copy of a UTF-8 file's text).
    explicit IniDocument(std::string&& bytes);
    explicit IniDocument(const char* bytes) : IniDocument(std::string_view(bytes)) {}

    // The value of `key` in `section` (quotes stripped, cut to kMaxValue characters),
    // or nothing when the section or key is missing or `key` is empty.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;

    // The key names of `section` in file order, at most kMaxListing characters: a name
    // that does not fit is cut and the ones after it are dropped. Empty when missing.
    std::vector<std::string> Keys(std::string_view section) const;

    // The file as it stands, for checking it: every section header and every key line
    // inside a section, in file order, duplicates included. Keys and values are trimmed;
    // values keep their quotes. Lines inside a section that hold no "=" (and are no
    // comment) are kept apart, trimmed: reads never see them.
    struct Entry {
        std::string_view key;
        std::string_view value;
    };
    struct Section {
        std::string_view name;
        std::vector<Entry> entries;
        std::vector<std::string_view> linesWithoutValue;
    };
    const std::vector<Section>& Sections() const { return sections_; }

    // The decoded text every view above points into (UTF-8, no byte-order mark): where
    // an edit of the file finds its lines (files/TextEdit.h).
    std::string_view Text() const { return *text_; }

    // The value a read of `entry` gives (quotes stripped, cut to kMaxValue characters).
    std::string ValueOf(const Entry& entry) const;
    // The same whole, however long, for a reader of its own format (a list of names).
    static std::string_view WholeValueOf(const Entry& entry);

    // The line, from 1, on which `part` stands: a view into this document's text, such
    // as an entry's key or a section's name. CRLF, LF and CR each end a line; a NUL does
    // not. Counted only when asked for, so reading pays nothing for it.
    //   IniDocument doc("[A]\r\n\r\nk=1\n");  doc.LineOf(doc.Sections()[0].entries[0].key) == 3
    int LineOf(std::string_view part) const;

    // The section the reads use for `name` (the first of that name), or null.
    const Section* FindSection(std::string_view name) const;
    // The entry a read of `key` in `section` uses (the first of that name), or null.
    const Entry* FindEntry(std::string_view section, std::string_view key) const;
    // The entry a read of `key` uses within `section`, one of this document's sections.
    const Entry* FindEntry(const Section& section, std::string_view key) const;

    // How many names the lookups above have compared, summed over the document's life:
    // what a test reads to see that a lookup stays logarithmic in the number of names.
    size_t Comparisons() const { return comparisons_; }

  private:
    // Parses the decoded text it is given.
    explicit IniDocument(std::unique_ptr<const std::string> text);

    // The decoded file text. The views above point into it; it lives on the heap so
    // that they stay valid when the document moves.
    std::unique_ptr<const std::string> text_;
    std::vector<Section> sections_;
    mutable std::vector<size_t> lineStarts_; // offsets where lines begin; built by LineOf

    // Lookups by name: a list this long or longer is searched through an index sorted by
    // folded name (file order among equal names), built at its first lookup; shorter
    // lists are scanned. A file of many keys is then checked in n log n, not n squared.
    static constexpr size_t kIndexFrom = 64;
    template <class Item, class NameOf>
    const Item* Lookup(const std::vector<Item>& items, std::vector<uint32_t>& index,
                       std::string_view name, NameOf nameOf) const;
    mutable std::vector<uint32_t> sectionIndex_;
    mutable std::vector<std::vector<uint32_t>> entryIndex_; // one per section
    mutable size_t comparisons_ = 0;
};
