// The profile reader against a plain model of the file rules: values of at most 2047
// characters, key listings of at most 16384 characters each name counted with its
// separator, the first section and the first key of a name win, and ReadInteger agrees
// with TryStrToInt on the value.
#include "files/AsciiCase.h"
#include "files/IniDocument.h"
#include "files/TIniFile.h"
#include "files/TextEncoding.h"
#include "numeric/NumberText.h"

#include "FuzzCheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

size_t Characters(std::string_view utf8) {
    size_t n = 0;
    for (char c : utf8)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

std::string Trim(std::string s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.back()))
        s.pop_back();
    size_t i = 0;
    while (i < s.size() && blank(s[i]))
        ++i;
    return s.substr(i);
}

struct Entry {
    size_t header; // which section header of the file it stands under
    std::string section, key, value;
};

struct Model {
    std::vector<std::string> headers; // section names, in file order
    std::vector<Entry> entries;       // every key=value line in a section, in file order
};

Model Parse(const std::string& text) {
    Model model;
    std::string line;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\n' && text[i] != '\r' && text[i] != '\0') {
            line += text[i];
            continue;
        }
        line = Trim(line);
        if (!line.empty() && line[0] == '[') {
            const size_t close = line.find(']');
            model.headers.push_back(
                Trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1)));
        } else if (!model.headers.empty() && !line.empty() && line[0] != ';' && line[0] != '#') {
            const size_t eq = line.find('=');
            if (eq != std::string::npos)
                model.entries.push_back({model.headers.size() - 1, model.headers.back(),
                                         Trim(line.substr(0, eq)), Trim(line.substr(eq + 1))});
        }
        line.clear();
    }
    return model;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const IniDocument doc(bytes);
    const TIniFile ini = TIniFile::FromText(bytes);
    const Model model = Parse(DecodeToolFileText(bytes));

    for (const Entry& e : model.entries) {
        // The first section of this name, then the first key of this name in it.
        size_t header = 0;
        while (!EqualIgnoringCase(model.headers[header], e.section))
            ++header;
        const Entry* first = nullptr;
        for (const Entry& f : model.entries)
            if (f.header == header && EqualIgnoringCase(f.key, e.key)) {
                first = &f;
                break;
            }
        const auto found = doc.Find(e.section, e.key);
        if (e.key.empty() || first == nullptr) {
            if (found) Fail("a value for an empty key or from a later section");
            continue;
        }
        if (!found) Fail("a key of the first section of its name was not found");
        if (Characters(*found) > IniDocument::kMaxValue) Fail("a value longer than 2047");
        std::string expected = first->value;
        if (expected.size() >= 2 && (expected[0] == '"' || expected[0] == '\'') &&
            expected.back() == expected[0])
            expected = expected.substr(1, expected.size() - 2);
        if (!std::string_view(expected).starts_with(*found)) Fail("not the first value");
        if (Characters(expected) <= IniDocument::kMaxValue && *found != expected)
            Fail("a value cut that was short enough");

        int32_t v = 0;
        const int32_t fallback = -12345;
        const int32_t read = ini.ReadInteger(e.section, e.key, fallback);
        if (read != (TryStrToInt(*found, v) ? v : fallback)) Fail("ReadInteger and TryStrToInt");

        size_t listed = 0;
        for (const std::string& key : doc.Keys(e.section))
            listed += key.size() + 1;
        if (listed > IniDocument::kMaxListing) Fail("a listing longer than 16384");
    }
    return 0;
}
