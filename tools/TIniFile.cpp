#include "tools/TIniFile.h"

#include "numeric/NumberText.h"
#include "tools/TStringList.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads a regular file whole; anything else, or any failure, gives the empty text.
// A device or FIFO named like a tool file is never opened (opening some devices acts on
// them); O_NONBLOCK keeps one swapped in after the check from hanging the open.
std::string ReadRegularFile(const std::string& path) {
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0 || !S_ISREG(before.st_mode)) return {};
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    std::string bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= TIniFile::kMaxFileSize) {
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (got <= 0) break;
            done += static_cast<size_t>(got);
        }
        bytes.resize(done);
    }
    ::close(fd);
    return bytes;
}

} // namespace

TIniFile TIniFile::FromText(std::string_view text) {
    TIniFile ini{std::string()};
    ini.document_.emplace(text);
    return ini;
}

const IniDocument& TIniFile::Document() const {
    if (!document_) document_.emplace(ReadRegularFile(path_));
    return *document_;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view fallback) const {
    std::optional<std::string> value = Document().Find(section, key);
    return value ? std::move(*value) : std::string(fallback);
}

void TIniFile::ReadSection(std::string_view section, TStringList& target) const {
    target.Clear();
    for (std::string& key : Document().Keys(section))
        target.Add(std::move(key));
}

int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                              int32_t fallback) const {
    int32_t value;
    return TryStrToInt(ReadString(section, key, ""), value) ? value : fallback;
}
