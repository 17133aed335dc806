#include "import/Source.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads the regular file at `path` whole, at most kMaxSourceBytes; "" or why not.
std::string ReadWhole(const std::string& path, std::string& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::string("cannot be read: ") + std::strerror(errno);
    struct stat st {};
    std::string why;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        why = "is not a regular file";
    else if (static_cast<size_t>(st.st_size) > kMaxSourceBytes)
        why = "is larger than " + std::to_string(kMaxSourceBytes >> 20) + " MiB";
    if (why.empty()) {
        bytes.reserve(static_cast<size_t>(st.st_size) + kSourcePadding);
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += static_cast<size_t>(got);
        }
        bytes.resize(done);
    }
    ::close(fd);
    return why;
}

} // namespace

SourceLibrary ReadSource(const std::string& path) {
    std::string bytes;
    if (const std::string why = ReadWhole(path, bytes); !why.empty()) {
        SourceLibrary library;
        return library.Unreadable(path, why);
    }
    if (bytes.rfind("PK\x03\x04", 0) == 0) return ReadFusionZip(path, bytes);
    if (bytes.rfind(std::string("SQLite format 3\0", 16), 0) == 0) return ReadVectricDatabase(path, path);
    const size_t first = bytes.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    if (first != std::string::npos && (bytes[first] == '{' || bytes[first] == '['))
        return ReadFusionJson(path, bytes);
    return ReadCsvTable(path, bytes);
}
