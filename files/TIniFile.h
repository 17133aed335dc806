// The profile reader: values, key listings and whole numbers from one INI file.
//
// It keeps the conventions (and the "T" name) of the profile reader the window's
// handlers were written against, so that they read as they always did. New code reads
// tool and machine files through tools/ToolFile.h (ReadToolFile, ReadMachineFile), which
// stands on this reader; the INI text itself has one parser, files/IniDocument.h.
//
// Making a reader opens nothing and never fails; the file is read once, at the first
// read. A file that is missing, unreadable, not a regular file (a directory, a FIFO,
// a device) or larger than kMaxFileSize reads as empty, so every read yields its
// default. Parsing rules: files/IniDocument.h.
//
//   TIniFile ini = TIniFile::FromText("[PARAMETERS]\nMAX_RPM=0x1F40\n");
//   ini.ReadInteger("PARAMETERS", "MAX_RPM", 10000) == 8000
#pragma once

#include "files/IniDocument.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class TStringList;

class TIniFile {
  public:
    // Real tool files are a few kilobytes; a larger file is no tool file, and reading it
    // (several times while a tool is picked) must not hold up the window.
    static constexpr int64_t kMaxFileSize = int64_t{4} << 20;

    explicit TIniFile(std::string path) : path_(std::move(path)) {}
    // A reader over text in memory instead of a file.
    static TIniFile FromText(std::string_view text);

    const std::string& FileName() const { return path_; }

    // The value, or `fallback` when the file, section or key is missing or `key` is
    // empty. A key with an empty value gives the empty text, not the fallback.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;
    // Empties `target`, then adds the key names of `section` in file order.
    void ReadSection(std::string_view section, TStringList& target) const;
    // The value as a whole number (see TryStrToInt: decimal with sign, or "$", "0x",
    // "x" hexadecimal), else `fallback`. "8000.5", "abc" and "" give `fallback`.
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const;

    // The parsed file, read at the first call.
    const IniDocument& Document() const;

  private:
    std::string path_;
    mutable std::optional<IniDocument> document_;
};

// How reading a profile file went.
enum class FileRead {
    Read,       // `bytes` holds the whole file
    Missing,    // no such file (or a dangling link, or a path through a file)
    NotRegular, // a directory, FIFO, device or socket: never opened
    Unreadable, // no permission, or a read error
    TooLarge,   // larger than TIniFile::kMaxFileSize: not read
};

// Reads the regular file at `path` whole into `bytes`; on any failure `bytes` is empty.
// This is how every profile reader reads its file.
FileRead ReadProfileFile(const std::string& path, std::string& bytes);

// The same for any whole file of at most `maxBytes`.
FileRead ReadRegularFile(const std::string& path, std::string& bytes, int64_t maxBytes);

// A regular file of at most `maxBytes` read a block at a time, for readers that take the
// text as it comes and so hold a block of it, not the whole file. Opened as
// ReadRegularFile opens (never a device or FIFO); a file that grows past `maxBytes`
// while it is read ends as TooLarge.
//   FileBlocks blocks;
//   std::string text;
//   if (blocks.Open(path, 16 << 20) == FileRead::Read)
//       while (blocks.Next(text, 1 << 20)) { /* take text */ text.clear(); }
//   blocks.Status() == FileRead::Read when the whole file was read
class FileBlocks {
  public:
    FileBlocks() = default;
    ~FileBlocks();
    FileBlocks(const FileBlocks&) = delete;
    FileBlocks& operator=(const FileBlocks&) = delete;

    // Opens the file; anything but Read leaves nothing to read.
    FileRead Open(const std::string& path, int64_t maxBytes);
    // Appends the next at most `bytes` bytes of the file to `text`. False, with nothing
    // appended, at the end of the file or on an error; Status() then says which.
    bool Next(std::string& text, size_t bytes);
    // The next at most `bytes` bytes of the file, in a buffer of its own that the next
    // call reuses (never filled before it is read into); empty at the end or on an error.
    std::string_view NextBlock(size_t bytes);
    // Read while all is well, else what went wrong.
    FileRead Status() const { return status_; }
    // The file's size when it was opened.
    int64_t Size() const { return size_; }

  private:
    // Reads at most `bytes` into `into`: how many were read, 0 at the end or on an error.
    size_t Read(char* into, size_t bytes);

    int fd_ = -1;
    FileRead status_ = FileRead::Missing;
    std::unique_ptr<char[]> block_;
    size_t blockSize_ = 0;
    int64_t size_ = 0, maxBytes_ = 0, done_ = 0;
};
