#include "files/TIniFile.h"

#include "files/TStringList.h"
#include "numeric/NumberText.h"

#include <algorithm>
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

FileRead ReadRegularFile(const std::string& path, std::string& bytes, int64_t maxBytes) {
    bytes.clear();
    FileBlocks file;
    if (const FileRead opened = file.Open(path, maxBytes); opened != FileRead::Read) return opened;
    const size_t size = static_cast<size_t>(file.Size());
    bytes.reserve(size);
    AskForHugePages(bytes.data(), bytes.capacity());
    // The size when opened is what is read: a file that grows meanwhile is read as it was.
    while (bytes.size() < size && file.Next(bytes, size - bytes.size())) {
    }
    if (file.Status() != FileRead::Read) bytes.clear();
    return file.Status();
}

FileBlocks::~FileBlocks() {
    if (fd_ >= 0) ::close(fd_);
}

FileRead FileBlocks::Open(const std::string& path, int64_t maxBytes) {
    maxBytes_ = maxBytes;
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0)
        return status_ = errno == EACCES ? FileRead::Unreadable : FileRead::Missing;
    if (!S_ISREG(before.st_mode)) return status_ = FileRead::NotRegular;
    if (before.st_size > maxBytes) return status_ = FileRead::TooLarge;
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return status_ = FileRead::Unreadable;
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))
        status_ = FileRead::NotRegular;
    else if (st.st_size > maxBytes)
        status_ = FileRead::TooLarge;
    else
        status_ = FileRead::Read;
    size_ = st.st_size;
    return status_;
}

bool FileBlocks::Next(std::string& text, size_t bytes) {
    const size_t at = text.size();
    text.resize(at + bytes);
    text.resize(at + Read(text.data() + at, bytes));
    return text.size() > at;
}

std::string_view FileBlocks::NextBlock(size_t bytes) {
    if (blockSize_ < bytes) {
        block_.reset(new char[bytes]);
        blockSize_ = bytes;
    }
    return std::string_view(block_.get(), Read(block_.get(), bytes));
}

size_t FileBlocks::Read(char* into, size_t bytes) {
    if (status_ != FileRead::Read || fd_ < 0 || bytes == 0) return 0;
    // One byte past the limit is asked for, so that a file grown beyond it is seen.
    const size_t room = static_cast<size_t>(std::max<int64_t>(maxBytes_ - done_ + 1, 0));
    ssize_t got;
    do
        got = ::read(fd_, into, std::min(bytes, room));
    while (got < 0 && errno == EINTR);
    if (got < 0) status_ = FileRead::Unreadable;
    const size_t read = static_cast<size_t>(std::max<ssize_t>(got, 0));
    done_ += static_cast<int64_t>(read);
    if (done_ > maxBytes_) status_ = FileRead::TooLarge;
    if (read == 0 || status_ != FileRead::Read) {
        ::close(fd_);
        fd_ = -1;
        return 0;
    }
    return read;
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
        document_.emplace(std::move(bytes));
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
