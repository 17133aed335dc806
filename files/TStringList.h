// A list of texts with the comma-list split used for the values of tool files. Its "T"
// name and its members' names are those of the list the window's handlers were written
// against; new code splits a value with SplitToolList (tools/ToolFile.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

class TStringList {
  public:
    char Delimiter = ',';
    char QuoteChar = '"';

    int Count() const { return static_cast<int>(items_.size()); }
    // Item `index`; outside 0..Count()-1 throws EStringListError
    // "List index out of bounds (<index>)".
    const std::string& Strings(int index) const;
    const std::string& operator[](int index) const { return Strings(index); }
    const std::vector<std::string>& Items() const { return items_; }
    std::vector<std::string> TakeItems() && { return std::move(items_); }
    void Add(std::string item) { items_.push_back(std::move(item)); }
    void Clear() { items_.clear(); }

    // Replaces the items with the elements of `text`. Blanks (codes 1 to 32) are
    // skipped around elements and also end an unquoted element; an element in quotes
    // runs to the closing quote, a doubled quote standing for one (an unclosed quote
    // runs to the end); a delimiter that is the very last character adds an empty
    // element. The text ends at a NUL.
    //   "1.0,1" -> {"1.0","1"}    "120 2" -> {"120","2"}    "120,,2" -> {"120","","2"}
    //   "120," -> {"120",""}      ",2" -> {"","2"}          "" -> {}
    void SetDelimitedText(std::string_view text);
    // SetDelimitedText with the delimiter "," and the quote '"'.
    void SetCommaText(std::string_view text);

  private:
    std::vector<std::string> items_;
};
