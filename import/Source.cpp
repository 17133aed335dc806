#include "import/Source.h"

#include "tools/TIniFile.h"

namespace {

SourceLibrary ReadByContent(const std::string& path, const std::string& bytes) {
    if (bytes.rfind("PK\x03\x04", 0) == 0) return ReadFusionZip(path, bytes);
    if (bytes.rfind(std::string("SQLite format 3\0", 16), 0) == 0) return ReadVectricDatabase(path, path);
    const size_t first = bytes.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
    if (first != std::string::npos && (bytes[first] == '{' || bytes[first] == '['))
        return ReadFusionJson(path, bytes);
    return ReadCsvTable(path, bytes);
}

} // namespace

SourceLibrary ReadSource(const std::string& path) {
    std::string bytes;
    const FileRead read =
        ReadRegularFile(path, bytes, static_cast<int64_t>(kMaxSourceBytes), kSourcePadding);
    if (read != FileRead::Read) {
        SourceLibrary library;
        switch (read) {
        case FileRead::Missing:
            return library.Unreadable(path, "cannot be read: there is no such file");
        case FileRead::NotRegular:
            return library.Unreadable(path, "is not a regular file");
        case FileRead::TooLarge:
            return library.Unreadable(path, "is larger than " + std::to_string(kMaxSourceBytes >> 20) + " MiB");
        default:
            return library.Unreadable(path, "cannot be read");
        }
    }
    SourceLibrary library = ReadByContent(path, bytes);
    library.CloseKinds();
    return library;
}
