#include "files/TIniFile.h"

#include "files/TStringList.h"
#include "numeric/NumberText.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// A device or FIFO named like a tool file is never opened (opening some devices acts on
// them); O_NONBLOCK keeps one swapped in after the check from hanging the open.
FileRead ReadProfileFile(const std::string& path, std::string& bytes) {
    return ReadRegularFile(path, bytes, TIniFile::kMaxFileSize);
}

namespace {

// A large buffer about to be filled is backed by 2 MiB pages where the system offers them
// on request: a 40 MB library then costs twenty page faults instead of ten thousand, which
// is most of the time reading it takes. Only whole huge pages inside the buffer are asked
// for, so nothing outside it is touched; where the system declines, nothing changes.
void AskForHugePages(char* data, size_t size) {
    constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) & ~(kHugePage - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

} // namespace

FileRead ReadRegularFile(const std::string& path, std::string& bytes, int64_t maxBytes,
                         size_t spare) {
    bytes.clear();
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0)
        return errno == EACCES ? FileRead::Unreadable : FileRead::Missing;
    if (!S_ISREG(before.st_mode)) return FileRead::NotRegular;
    if (before.st_size > maxBytes) return FileRead::TooLarge;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return FileRead::Unreadable;
    FileRead result = FileRead::Read;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result = FileRead::NotRegular;
    } else if (st.st_size > maxBytes) {
        result = FileRead::TooLarge;
    } else {
        bytes.reserve(static_cast<size_t>(st.st_size) + spare);
        AskForHugePages(bytes.data(), bytes.capacity());
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) result = FileRead::Unreadable;
            if (got <= 0) break;
            done += static_cast<size_t>(got);
        }
        bytes.resize(result == FileRead::Read ? done : 0);
    }
    ::close(fd);
    return result;
}

TIniFile TIniFile::FromText(std::string_view text) {
    TIniFile ini{std::string()};
    ini.document_.emplace(text);
    return ini;
}

const IniDocument& TIniFile::Document() const {
    if (!document_) {
        std::string bytes;
        ReadProfileFile(path_, bytes); // whatever fails reads as empty
        document_.emplace(bytes);
    }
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
