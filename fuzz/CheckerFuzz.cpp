// The checker on a folder built from the input: up to two tool files (with their cut
// types), a machine file and a shop's material table, separated by the line "@@@". Every finding
// must name a line within its file, and every printed finding must be one line of printable text,
// whatever the files hold.
#include "check/ToolCheck.h"
#include "files/TextEncoding.h"

#include "FuzzCheck.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// Lines as the reader counts them: CRLF, LF and CR each end one.
int LineCount(std::string_view text) {
    int lines = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        if (text[i] == '\n' || text[i] == '\r') ++lines;
    }
    return lines;
}

const std::string& Folder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/feedwright-checker-fuzz-XXXXXX";
        if (!::mkdtemp(pattern)) Fail("a scratch folder can be made");
        return std::string(pattern);
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    static const char* const kNames[] = {"a.ini", "b.ini", "CNC_Para.ini", "CNC_Materials.ini"};
    std::map<std::string, int> lines; // file name -> lines of its decoded text
    size_t start = 0;
    for (const char* name : kNames) {
        const std::string path = Folder() + "/" + name;
        if (start > input.size()) {
            ::unlink(path.c_str());
            lines[name] = 1; // a missing machine file is reported as a whole
            continue;
        }
        const size_t end = std::min(input.find("\n@@@\n", start), input.size());
        const std::string bytes(input.substr(start, end - start));
        start = end + 5;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        lines[name] = LineCount(DecodeToolFileText(bytes));
    }

    CheckOptions options;
    options.onFinding = [&](const Finding& f) {
        const auto file = lines.find(f.file);
        if (file == lines.end()) Fail("a finding names a file of the folder");
        if (f.line < 0 || f.line > file->second) Fail("a finding's line lies within its file");
        for (const char c : FormatFinding(f)) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7F) Fail("a printed finding holds no control byte");
        }
        if (!IsValidUtf8(FormatFinding(f))) Fail("a printed finding is valid UTF-8");
    };
    CheckToolFolder(Folder(), options);
    return 0;
}
