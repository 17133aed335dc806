// Writing a file whole: into a temporary file beside it, then renamed over the name
// asked for, so that a reader never sees half a file and a failure leaves what was there.
//
//   WholeFile out("chart.csv");
//   if (out.Open(error) && WriteAll(out.Descriptor(), text, error) && out.Commit(error)) ...
#pragma once

#include <string>
#include <string_view>

class WholeFile {
  public:
    explicit WholeFile(std::string path) : path_(std::move(path)) {}
    ~WholeFile(); // removes the temporary file unless committed
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    // Creates the temporary file (mode 0644 less the umask) in the target's folder.
    bool Open(std::string& error);
    int Descriptor() const { return fd_; }
    // Flushes it to disk, closes it and renames it to the path asked for. A program that
    // writes many files flushes them all at once (SyncFileSystem) and commits each with
    // `flush` false.
    bool Commit(std::string& error, bool flush = true);

  private:
    std::string path_, temporary_;
    int fd_ = -1;
    bool committed_ = false;
};

// Flushes every file of the file system holding `fd` to disk: one wait for many files.
bool SyncFileSystem(int fd, std::string& error);

// Writes all of `bytes` to `fd`; on failure `error` says why.
bool WriteAll(int fd, std::string_view bytes, std::string& error);

// Writes `bytes` as the whole file `path`.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error);
