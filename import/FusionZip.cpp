// A Fusion 360 library as a zip archive (.tools): its one JSON document unpacked, never
// more than the importer reads, and read as the JSON library it is.
#include "import/Source.h"

#include <zip.h>

#include <algorithm>
#include <memory>

SourceLibrary ReadFusionZip(const std::string& file, const std::string& bytes) {
    SourceLibrary library;
    const auto fail = [&](const std::string& why) { return library.Unreadable(file, why); };
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) return fail("cannot be read as a zip archive");
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) {
        zip_source_free(source);
        zip_error_fini(&error);
        return fail("is not a readable zip archive (.tools)");
    }
    const std::unique_ptr<zip_t, int (*)(zip_t*)> closing(archive, zip_close);
    // The library is the archive's one JSON document; its name is never used as a path.
    const zip_int64_t entries = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < entries && i < 1000; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0) continue;
        const std::string name = st.name ? st.name : "";
        if (name.empty() || name.back() == '/') continue;
        if (!(st.valid & ZIP_STAT_SIZE)) return fail("holds a file of unknown size");
        zip_file_t* entry = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (!entry) return fail("holds a file that cannot be unpacked");
        // Unpacked in steps, never more than the limit: the size the archive states is
        // not believed for memory, only compared at the end.
        std::string text;
        constexpr size_t kStep = size_t{1} << 20;
        zip_int64_t got = 0;
        do {
            const size_t at = text.size();
            text.resize(at + kStep);
            got = zip_fread(entry, text.data() + at, kStep);
            text.resize(at + static_cast<size_t>(std::max<zip_int64_t>(got, 0)));
        } while (got > 0 && text.size() <= kMaxSourceBytes);
        zip_fclose(entry);
        if (text.size() > kMaxSourceBytes)
            return fail("holds a file larger than " + std::to_string(kMaxSourceBytes >> 20) +
                        " MiB unpacked: not read");
        if (got < 0 || text.size() != st.size)
            return fail("holds a damaged file (" + std::to_string(text.size()) + " of " +
                        std::to_string(st.size) + " bytes unpacked)");
        return ReadFusionJson(file, text);
    }
    return fail("is a zip archive without a tool library in it");
}
