/*
 * Builds an archive in memory in a single pass over the sorted entries. Each one is checksummed,
 * deflated if allowed, and appended to the output as local header and body, while its directory
 * record is collected in a second buffer. That buffer can only be appended after the last body,
 * followed by the end record that says where it starts.
 */
#include "tools/bundler/zip_writer.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace bundler {
namespace {

constexpr uint16_t kDosTime = 0;                        // 00:00:00
// Years since 1980 are in the bits from 9 up, the month in bits 5 to 8 and the day in the lowest
// five, so this is 33.
constexpr uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;

void put16(Bytes& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Lowest byte first, as zip requires: 0x04034b50 is written as 50 4b 03 04, the "PK" mark.
void put32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

Bytes deflateRaw(const Bytes& in) {
    z_stream zs{};
    // The negative window size asks zlib for a bare deflate stream without its own header and
    // checksum, which is the form a zip entry holds.
    if (deflateInit2(&zs, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflateInit2");
    // With room for the worst case, the single deflate call can take all input and finish;
    // anything but Z_STREAM_END is therefore an error.
    Bytes out(deflateBound(&zs, static_cast<uLong>(in.size())));
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    // Released before the check, so the throw does not leak zlib's state.
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) throw std::runtime_error("deflate did not finish");
    return out;
}

}  // namespace

Bytes writeZip(std::vector<ZipEntry> entries) {
    std::sort(entries.begin(), entries.end(), [](const ZipEntry& a, const ZipEntry& b) { return a.name < b.name; });
    // The end record holds the entry count in 16 bits.
    if (entries.size() > 0xFFFF) throw std::runtime_error("too many zip entries");

    Bytes out;
    Bytes central;
    for (const ZipEntry& e : entries) {
        if (e.data.size() > 0x7FFFFFFF || e.name.size() > 0xFFFF) throw std::runtime_error("zip entry too large");
        uint32_t crc = static_cast<uint32_t>(crc32(0L, e.data.data(), static_cast<uInt>(e.data.size())));
        Bytes packed = e.stored ? Bytes{} : deflateRaw(e.data);
        uint16_t method = kDeflated;
        const Bytes* body = &packed;
        // Data that deflate does not shrink is stored as it is. An empty entry ends up here too,
        // since even its deflated form takes two bytes.
        if (e.stored || packed.size() >= e.data.size()) {
            method = kStored;
            body = &e.data;
        }
        // Must be taken before the local header is appended, because the directory record has to
        // point at that header's first byte.
        uint32_t offset = static_cast<uint32_t>(out.size());
        // Writes both headers from the same values, so the local and the central copy cannot
        // disagree. The order and width of the fields are fixed by the zip format.
        auto header = [&](Bytes& b, bool isCentral) {
            put32(b, isCentral ? 0x02014b50 : 0x04034b50);
            if (isCentral) put16(b, 20);  // made by: MS-DOS, version 2.0
            put16(b, 20);                 // version needed
            put16(b, 0x0800);             // names are UTF-8
            put16(b, method);
            put16(b, kDosTime);
            put16(b, kDosDate);
            put32(b, crc);
            put32(b, static_cast<uint32_t>(body->size()));
            put32(b, static_cast<uint32_t>(e.data.size()));
            put16(b, static_cast<uint16_t>(e.name.size()));
            put16(b, 0);  // extra field length
            if (isCentral) {
                put16(b, 0);  // comment length
                put16(b, 0);  // disk number
                put16(b, 0);  // internal attributes
                put32(b, 0);  // external attributes
                put32(b, offset);
            }
            b.insert(b.end(), e.name.begin(), e.name.end());
        };
        header(out, false);
        out.insert(out.end(), body->begin(), body->end());
        header(central, true);
    }
    uint32_t centralOffset = static_cast<uint32_t>(out.size());
    out.insert(out.end(), central.begin(), central.end());
    // The end record: signature, two disk numbers, the entry count for this disk and in total,
    // directory size and offset, and the length of an absent comment.
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<uint16_t>(entries.size()));
    put16(out, static_cast<uint16_t>(entries.size()));
    put32(out, static_cast<uint32_t>(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return out;
}

}  // namespace bundler
