/*
 * Puts bytes in a temporary file next to the target and gives it the target's name only once every
 * step has succeeded. Open comes first, as it makes the descriptor that WriteAll fills; Commit
 * then closes and renames. Every step returns false with a reason in `error`, and the destructor
 * clears up whatever the failed step left.
 */
#include "tools/WholeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Why(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

} // namespace

WholeFile::~WholeFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

bool WholeFile::Open(std::string& error) {
    const size_t slash = path_.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path_.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    // "out/chart.csv" gives "out/.chart.csv.XXXXXX": staying in the target's folder lets the
    // rename work, since it cannot cross file systems.
    std::string pattern = (folder == "." ? "" : folder) + "." + name + ".XXXXXX";
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) {
        error = Why("cannot create a file in '" + folder + "'");
        return false;
    }
    temporary_ = pattern;
    // The umask can be read only by setting it, so it is put back at once. mkostemp creates the
    // file with mode 0600; a mask of 022 makes it 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
    return true;
}

bool WholeFile::Commit(std::string& error, bool flush) {
    if (flush && ::fsync(fd_) != 0) {
        error = Why("cannot write '" + path_ + "'");
        return false;
    }
    const int fd = fd_;
    // Forgotten before the close, so the destructor cannot close the same number twice, even when
    // close fails.
    fd_ = -1;
    if (::close(fd) != 0) {
        error = Why("cannot write '" + path_ + "'");
        return false;
    }
    if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
        error = Why("cannot write '" + path_ + "'");
        return false;
    }
    committed_ = true;
    return true;
}

bool SyncFileSystem(int fd, std::string& error) {
    if (::syncfs(fd) == 0) return true;
    error = Why("cannot write");
    return false;
}

bool WriteAll(int fd, std::string_view bytes, std::string& error) {
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd, bytes.data(), bytes.size());
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) {
            error = Why("write error");
            return false;
        }
        // A write may take only part of the bytes; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<size_t>(done));
    }
    return true;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
    WholeFile file(path);
    return file.Open(error) && WriteAll(file.Descriptor(), bytes, error) && file.Commit(error);
}
