// Cuts a tool library's JSON text, {"data": [tool, ...], ...}, into the text of each tool
// and the rest, as the text comes in, so that each tool is parsed on its own (on any
// thread, with an index the size of the tool) and the library's text need not be held
// whole. The cut follows JSON's strings and brackets only; whether the text is JSON is
// the parser's to say, of each tool and of the rest:
//
//   ToolSplit split;
//   split.Feed(R"({"data": [{"type": "flat end mill"}, 42], "version": 2})", events);
//   events: Tool(1, R"([[{"type": "flat end mill"}]])"), NotObject(2)
//   split.Rest() == R"({"data": [{}, 42], "version": 2})"
//
// Each tool comes wrapped in two arrays, so that it stands at the depth it has in the
// library (3: the document's object, the "data" list, the tool), and with room for the
// parser to read past its end. The rest holds "{}" where each tool stood: the rest is
// valid JSON with an object in each such place and each tool is one valid JSON object
// exactly when the whole text is valid JSON.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Room the JSON parser may read past the end of a text (simdjson's padding).
inline constexpr size_t kJsonPadding = 64;

class ToolSplit {
  public:
    // What Feed finds, in the text's order.
    struct Events {
        virtual ~Events() = default;
        // The `index`th element of a "data" list (counted from 1 in each) is an object: its
        // text, wrapped as above.
        virtual void Tool(int index, std::string wrapped) = 0;
        // The `index`th element of the list is no object (a number, a list, ...).
        virtual void NotObject(int index) = 0;
    };

    // Takes the next part of the text; a part may end anywhere, inside a tool or a string.
    void Feed(std::string_view text, Events& events);

    // The text outside the tools, with "{}" for each, and a tool cut short by the end of
    // the text as it stands: what to parse once the whole text was fed.
    // (With room for the parser past its end.)
    std::string Rest() const;
    // The tools of each "data" list, in order: what the rest must show in each.
    const std::vector<size_t>& ToolsPerList() const { return toolsPerList_; }
    // The values, commas and colons outside strings so far ("," ":" "[" "{"): an upper
    // bound for the values a parser of the whole text would index.
    size_t Marks() const { return marks_; }

  private:
    // A character outside strings that is no space, `at` its place in the text fed;
    // `run` is where the text not yet kept begins, and moves on where a tool begins or ends.
    void Mark(const char* at, const char*& run, Events& events);
    // Within a tool, outside strings, only brackets and strings matter, and the marks are
    // counted: passes on to the tool's end (returning what follows it) or the text's.
    const char* PassTool(const char* at, const char* end, const char*& run, Events& events);
    // The tool ends with the bracket at `at`.
    void EndTool(const char* at, const char*& run, Events& events);

    std::string rest_, tool_;
    std::vector<size_t> toolsPerList_;
    size_t marks_ = 0;
    size_t depth_ = 0;
    bool inString_ = false, escaped_ = false;
    bool inTool_ = false;
    bool seenTop_ = false, topIsObject_ = false;
    bool inList_ = false;        // within a "data" list (depth 2 and below)
    bool elementNext_ = false;   // the list's next character that is no space begins an element
    int index_ = 0;              // the list's elements so far
    int keyMatched_ = 0;         // of "data", in a string at depth 1; -1 for none
    bool lastKeyIsData_ = false; // the last string at depth 1 was "data", spelt so
    char lastMark_ = 0;          // the last of , : [ ] { } " outside strings
};
