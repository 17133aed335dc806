#include "import/ToolSplit.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

// What a character outside strings is to the cut.
enum Class : unsigned char { kOther, kSpace, kMark };

constexpr std::array<Class, 256> Classes() {
    std::array<Class, 256> classes{};
    for (const char c : {' ', '\t', '\n', '\r'})
        classes[static_cast<unsigned char>(c)] = kSpace;
    for (const char c : {'"', ',', ':', '[', ']', '{', '}'})
        classes[static_cast<unsigned char>(c)] = kMark;
    return classes;
}
constexpr std::array<Class, 256> kClasses = Classes();

// The first '"' or '\\' from `at` on, or `end`: eight bytes at a time, each byte that is
// either made zero and found by the carry of a subtraction (the lowest one found is
// exact), since names and notes are most of a library's text.
const char* QuoteOrBackslash(const char* at, const char* end) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
        for (; end - at >= 8; at += 8) {
            uint64_t word;
            std::memcpy(&word, at, 8);
            const uint64_t quotes = word ^ (kOnes * '"'), backslashes = word ^ (kOnes * '\\');
            const uint64_t found =
                (((quotes - kOnes) & ~quotes) | ((backslashes - kOnes) & ~backslashes)) & kHighs;
            if (found) return at + std::countr_zero(found) / 8;
        }
    }
    while (at < end && *at != '"' && *at != '\\')
        ++at;
    return at;
}

} // namespace

void ToolSplit::Feed(std::string_view text, Events& events) {
    const char* at = text.data();
    const char* const end = at + text.size();
    const char* run = at;
    while (at < end) {
        if (escaped_) { // the character after a backslash in a string
            escaped_ = false;
            keyMatched_ = -1;
            ++at;
            continue;
        }
        if (inTool_ && !inString_) {
            at = PassTool(at, end, run, events);
            continue;
        }
        if (inString_) {
            if (depth_ != 1) {
                at = QuoteOrBackslash(at, end);
                if (at == end) break;
            }
            const char c = *at++;
            if (c == '\\') {
                escaped_ = true;
            } else if (c == '"') {
                inString_ = false;
                if (depth_ == 1) lastKeyIsData_ = keyMatched_ == 4;
            } else if (keyMatched_ >= 0) {
                keyMatched_ = keyMatched_ < 4 && c == "data"[keyMatched_] ? keyMatched_ + 1 : -1;
            }
            continue;
        }
        // Spaces, numbers and words (true, null) are passed over, unless a number or a
        // word begins an element.
        if (elementNext_)
            while (at < end && kClasses[static_cast<unsigned char>(*at)] == kSpace)
                ++at;
        else
            while (at < end && kClasses[static_cast<unsigned char>(*at)] != kMark)
                ++at;
        if (at == end) break;
        Mark(at, run, events);
        ++at;
    }
    (inTool_ ? tool_ : rest_).append(run, end);
}

void ToolSplit::Mark(const char* at, const char*& run, Events& events) {
    const char c = *at;
    if (elementNext_) {
        elementNext_ = false;
        // "]" right after "[" ends an empty list (after "," the parser refuses it).
        if (c != ']') {
            ++index_;
            if (c == '{') {
                rest_.append(run, at);
                rest_ += "{}";
                tool_.assign("[[");
                inTool_ = true;
                run = at;
                ++toolsPerList_.back();
            } else {
                events.NotObject(index_);
            }
        }
    }
    switch (c) {
    case '"':
        inString_ = true;
        keyMatched_ = depth_ == 1 ? 0 : -1;
        break;
    case ',':
        ++marks_;
        elementNext_ = inList_ && depth_ == 2;
        break;
    case ':':
        ++marks_;
        break;
    case '{':
    case '[':
        ++marks_;
        ++depth_;
        if (depth_ == 1) {
            topIsObject_ = c == '{' && !seenTop_;
            seenTop_ = true;
        } else if (depth_ == 2 && topIsObject_ && c == '[' && lastKeyIsData_ && lastMark_ == ':') {
            inList_ = true;
            elementNext_ = true;
            index_ = 0;
            toolsPerList_.push_back(0);
        }
        break;
    case '}':
    case ']':
        if (depth_ > 0) --depth_;
        if (inTool_ && depth_ == 2)
            EndTool(at, run, events);
        else if (depth_ == 1)
            inList_ = false;
        break;
    default:
        break;
    }
    lastMark_ = c;
}

const char* ToolSplit::PassTool(const char* at, const char* end, const char*& run, Events& events) {
    while (at < end) {
        const char c = *at;
        if (kClasses[static_cast<unsigned char>(c)] != kMark) {
            ++at;
            continue;
        }
        if (c == '"') { // to the string's end, here or in the next part of the text
            for (++at;;) {
                at = QuoteOrBackslash(at, end);
                if (at == end) {
                    inString_ = true;
                    return end;
                }
                if (*at == '"') break;
                if (++at == end) { // the backslash ends this part
                    inString_ = escaped_ = true;
                    return end;
                }
                ++at;
            }
        } else if (c == ',' || c == ':') {
            ++marks_;
        } else if (c == '{' || c == '[') {
            ++marks_;
            ++depth_;
        } else if (--depth_ == 2) {
            EndTool(at, run, events);
            lastMark_ = c;
            return at + 1;
        }
        ++at;
    }
    return end;
}

void ToolSplit::EndTool(const char* at, const char*& run, Events& events) {
    const size_t length = static_cast<size_t>(at + 1 - run);
    tool_.reserve(tool_.size() + length + 2 + kJsonPadding);
    tool_.append(run, length).append("]]");
    inTool_ = false;
    run = at + 1;
    events.Tool(index_, std::exchange(tool_, std::string()));
}

std::string ToolSplit::Rest() const {
    // A tool cut short stands in the rest as written, not as "{}".
    const std::string_view kept =
        std::string_view(rest_).substr(0, rest_.size() - (inTool_ ? 2 : 0));
    const std::string_view cut = std::string_view(tool_).substr(inTool_ ? 2 : 0);
    std::string rest;
    rest.reserve(kept.size() + cut.size() + kJsonPadding);
    rest.append(kept).append(cut);
    return rest;
}
