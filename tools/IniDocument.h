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

    IniDocument() = default;
    explicit IniDocument(std::string_view bytes);

    // The value of `key` in `section` (quotes stripped, cut to kMaxValue characters),
    // or nothing when the section or key is missing or `key` is empty.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;

    // The key names of `section` in file order, at most kMaxListing characters: a name
    // that does not fit is cut and the ones after it are dropped. Empty when missing.
    std::vector<std::string> Keys(std::string_view section) const;

  private:
    struct Entry {
        std::string_view key;
        std::string_view value;
    };
    struct Section {
        std::string_view name;
        std::vector<Entry> entries;
    };

    const Section* FindSection(std::string_view name) const;

    std::string text_; // decoded file text; the views below point into it
    std::vector<Section> sections_;
};
