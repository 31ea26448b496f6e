/*
 * Opens a zip archive held in memory through libzip, lists its entries and unpacks one at a time
 * into a callback. open() builds the whole entry list up front, and read() uses an entry's index
 * to find its data and its stated size to check what comes out. The archive handle reads straight
 * from bytes_, so the two live and die together in one ZipArchive.
 */
#include "engine/assets/zip_archive.h"

#include <sys/stat.h>
#include <zip.h>

namespace eng {
namespace {

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

// Closes the handle without writing anything. This body runs before the members are destroyed, so
// bytes_ is still there for libzip.
ZipArchive::~ZipArchive() {
    if (zip_) zip_discard(static_cast<zip_t*>(zip_));
}

std::unique_ptr<ZipArchive> ZipArchive::open(std::vector<std::uint8_t> bytes, std::string* error) {
    std::unique_ptr<ZipArchive> a(new ZipArchive());
    a->bytes_ = std::move(bytes);
    zip_error_t ze;
    zip_error_init(&ze);
    // The 0 tells libzip not to free the buffer, which stays owned by bytes_. That is why the
    // bytes move into the object first and must not change afterwards.
    zip_source_t* src = zip_source_buffer_create(a->bytes_.empty() ? nullptr : a->bytes_.data(), a->bytes_.size(), 0, &ze);
    if (!src) {
        setError(error, zip_error_strerror(&ze));
        zip_error_fini(&ze);
        return nullptr;
    }
    zip_t* z = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &ze);
    if (!z) {
        setError(error, std::string("not a zip archive: ") + zip_error_strerror(&ze));
        // libzip takes over the source only when opening succeeds, so it is freed here and nowhere
        // else.
        zip_source_free(src);
        zip_error_fini(&ze);
        return nullptr;
    }
    zip_error_fini(&ze);
    a->zip_ = z;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE)) {
            setError(error, "entry " + std::to_string(i) + " cannot be read");
            return nullptr;
        }
        Entry e;
        e.index = static_cast<std::uint64_t>(i);
        e.name = st.name;
        e.size = st.size;
        e.isDirectory = !e.name.empty() && (e.name.back() == '/' || e.name.back() == '\\');
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        // Unix modes sit in the upper 16 bits: 0xA1FF0000 shifts down to 0xA1FF, a symbolic link.
        if (zip_file_get_external_attributes(z, e.index, 0, &opsys, &attributes) == 0 && opsys == ZIP_OPSYS_UNIX)
            e.isLink = S_ISLNK((attributes >> 16) & 0xffffu);
        a->entries_.push_back(std::move(e));
    }
    return a;
}

bool ZipArchive::read(const Entry& entry, std::size_t pieceBytes, std::uint64_t maxBytes,
                      const std::function<bool(std::span<const std::uint8_t>)>& sink, std::string* error) const {
    // An empty buffer would make zip_fread return 0, which the loop takes for the end.
    if (pieceBytes == 0) pieceBytes = 2048;
    zip_file_t* f = zip_fopen_index(static_cast<zip_t*>(zip_), entry.index, 0);
    if (!f) {
        setError(error, "entry " + entry.name + " cannot be opened");
        return false;
    }
    std::vector<std::uint8_t> piece(pieceBytes);
    std::uint64_t total = 0;
    bool ok = true;
    for (;;) {
        const zip_int64_t got = zip_fread(f, piece.data(), piece.size());
        if (got < 0) {
            setError(error, "entry " + entry.name + " is damaged");
            ok = false;
            break;
        }
        if (got == 0) break;
        total += static_cast<std::uint64_t>(got);
        // Checked before the sink sees the piece. With size 3000, pieces of 2048 and maxBytes
        // 2500, the sink gets 2048 bytes, then the read fails at 3000; the caller has to drop what
        // it already took.
        if (total > maxBytes || total > entry.size) {
            setError(error, "entry " + entry.name + " unpacks larger than it says");
            ok = false;
            break;
        }
        if (!sink({piece.data(), static_cast<std::size_t>(got)})) {
            setError(error, "entry " + entry.name + " was not taken");
            ok = false;
            break;
        }
    }
    zip_fclose(f);
    // Testing ok first keeps the earlier error message.
    if (ok && total != entry.size) {
        setError(error, "entry " + entry.name + " is cut short");
        ok = false;
    }
    return ok;
}

}  // namespace eng
