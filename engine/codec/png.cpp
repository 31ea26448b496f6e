/*
 * Decodes PNG data to bottom-up RGBA8 and encodes it back through libspng, with a separate path
 * that builds palette PNGs by hand on zlib. Both decoders reset the thread's allocation counters,
 * open the file against the limits, then share one row loop that asks a callback where each row
 * goes: the full image, or a few kept rows plus a scratch row. The ordinary encoder feeds rows to
 * libspng from the last to the first, since PNG stores the top row first. The palette encoder
 * compresses the indices once and wraps the same stream in a file for each palette. Failures are
 * logged and return nothing.
 */
#include "engine/codec/png.h"

#include <spng.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/log.h"

namespace eng::codec {
namespace {

// Ancillary chunks (text, profiles) are kept in memory by the decoder; bound what a file can make it hold.
constexpr std::size_t kChunkSizeLimit = std::size_t{64} << 20;
// The other limit is for a single chunk; this one is for the chunks held together, so many
// moderate chunks cannot add up without bound.
constexpr std::size_t kChunkCacheLimit = std::size_t{64} << 20;

// Lets each early return release the decoder or encoder context.
struct CtxFree {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Ctx = std::unique_ptr<spng_ctx, CtxFree>;

void refuse(const std::string& what) {
    Log::warning("PNG refused: " + what);
}

std::string spngText(int rc) {
    return std::string(spng_strerror(rc)) + " (" + std::to_string(rc) + ")";
}

// The decoder's own allocations on this thread (spng's buffers and zlib's state), for DecodeStats. spng's
// allocator has no user pointer, hence per-thread counters; a header in front of each block keeps its size.
struct AllocCount {
    // Bytes in blocks not yet freed, without their headers.
    std::size_t current = 0;
    std::size_t peak = 0;
};
// Reset at the start of each decode. Blocks must be freed on the thread that made them, or the
// counters of both threads go wrong.
thread_local AllocCount tAlloc;
// As large as the strictest basic alignment, so the address behind the header is aligned as well
// as the one malloc returned.
constexpr std::size_t kHeader = alignof(std::max_align_t);

// Stores the requested size in the header and returns the address behind it. Such a pointer must
// go back through countedFree or countedRealloc, since plain free would get an address that malloc
// did not return.
void* countedMalloc(std::size_t size) {
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!block) return nullptr;
    std::memcpy(block, &size, sizeof size);
    tAlloc.current += size;
    tAlloc.peak = std::max(tAlloc.peak, tAlloc.current);
    return block + kHeader;
}

void countedFree(void* ptr) {
    if (!ptr) return;
    auto* block = static_cast<unsigned char*>(ptr) - kHeader;
    std::size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    tAlloc.current -= size;
    std::free(block);
}

// The old size is read before realloc, which may release the old block. If it fails, the old block
// and the counters stay as they were, as callers of realloc expect.
void* countedRealloc(void* ptr, std::size_t size) {
    if (!ptr) return countedMalloc(size);
    auto* block = static_cast<unsigned char*>(ptr) - kHeader;
    std::size_t old = 0;
    std::memcpy(&old, block, sizeof old);
    auto* grown = static_cast<unsigned char*>(std::realloc(block, size + kHeader));
    if (!grown) return nullptr;
    std::memcpy(grown, &size, sizeof size);
    // With 500 bytes in use, growing a block from 100 to 250 gives 500 - 100 + 250 = 650.
    // Subtracting first keeps the unsigned value from passing above the real total.
    tAlloc.current = tAlloc.current - old + size;
    tAlloc.peak = std::max(tAlloc.peak, tAlloc.current);
    return grown + kHeader;
}

void* countedCalloc(std::size_t count, std::size_t size) {
    if (size != 0 && count > SIZE_MAX / size - kHeader) return nullptr;
    void* ptr = countedMalloc(count * size);
    if (ptr) std::memset(ptr, 0, count * size);
    return ptr;
}

// The order is that of spng_alloc's fields: malloc, realloc, calloc, free.
spng_alloc kCountedAlloc{countedMalloc, countedRealloc, countedCalloc, countedFree};

// A decoder over the buffer whose side limits stop spng itself from reading further than the header.
Ctx openDecoder(std::span<const std::uint8_t> bytes, std::uint32_t maxSide) {
    if (bytes.empty()) {
        refuse("no data");
        return nullptr;
    }
    // Flag 0 makes a decoding context. It reads from the caller's bytes without copying them, so
    // they must outlive it.
    Ctx ctx(spng_ctx_new2(&kCountedAlloc, 0));
    if (!ctx) {
        refuse("no decoder context");
        return nullptr;
    }
    int rc = spng_set_image_limits(ctx.get(), maxSide, maxSide);
    // Each step runs only if those before it succeeded, so rc holds the first failure.
    if (rc == 0) rc = spng_set_chunk_limits(ctx.get(), kChunkSizeLimit, kChunkCacheLimit);
    if (rc == 0) rc = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());
    if (rc != 0) {
        refuse("decoder set-up failed: " + spngText(rc));
        return nullptr;
    }
    return ctx;
}

std::uint32_t sideLimit(int maxSide) {
    // spng takes at most 2^31 - 1; 0 would mean no image at all, which allows() refuses anyway.
    if (maxSide < 1) return 1;
    return static_cast<std::uint32_t>(maxSide);
}

}  // namespace

std::optional<ImageSize> readPngSize(std::span<const std::uint8_t> bytes) {
    // The largest side the format permits, so this reports the size of files that a decode under
    // ImageLimits would refuse. It also means both sides fit an int.
    Ctx ctx = openDecoder(bytes, INT_MAX);
    if (!ctx) return std::nullopt;
    spng_ihdr ihdr{};
    if (int rc = spng_get_ihdr(ctx.get(), &ihdr); rc != 0) {
        refuse("bad header: " + spngText(rc));
        return std::nullopt;
    }
    return ImageSize{static_cast<int>(ihdr.width), static_cast<int>(ihdr.height)};
}

namespace {

// An opened decoder whose header passed the limits.
struct OpenPng {
    Ctx ctx;
    spng_ihdr ihdr{};
    std::size_t rowBytes = 0;  // RGBA8
};

// Does every check that needs no pixel data, so the decoders allocate their buffers only for a
// size that passed. Sides are limited inside libspng, the size as a whole by limits.allows.
std::optional<OpenPng> openChecked(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
    OpenPng png;
    png.ctx = openDecoder(bytes, sideLimit(limits.maxSide));
    if (!png.ctx) return std::nullopt;
    if (int rc = spng_get_ihdr(png.ctx.get(), &png.ihdr); rc != 0) {
        // Tells an intact but oversized picture from a damaged header, so the log names the right
        // cause.
        if (rc == SPNG_EUSER_WIDTH || rc == SPNG_EUSER_HEIGHT)
            refuse("a side is over the limit of " + std::to_string(limits.maxSide));
        else
            refuse("bad header: " + spngText(rc));
        return std::nullopt;
    }
    const ImageSize size{static_cast<int>(png.ihdr.width), static_cast<int>(png.ihdr.height)};
    if (!limits.allows(size)) {
        refuse("size " + std::to_string(size.width) + " x " + std::to_string(size.height) + " is over the limit");
        return std::nullopt;
    }
    std::size_t decodedSize = 0;
    if (int rc = spng_decoded_image_size(png.ctx.get(), SPNG_FMT_RGBA8, &decodedSize); rc != 0) {
        refuse("no image size: " + spngText(rc));
        return std::nullopt;
    }
    png.rowBytes = static_cast<std::size_t>(size.width) * Image::channels;
    // The buffers and the row calls are sized from rowBytes, so the decoder must agree with it. A
    // 100 x 50 image has rows of 400 bytes and must report 20000.
    if (decodedSize != png.rowBytes * static_cast<std::size_t>(size.height)) {
        refuse("unexpected decoded size");
        return std::nullopt;
    }
    return png;
}

// Decodes every row, each into the buffer rowBuffer(row counted bottom-up) gives; interlaced passes come
// back to a row, so a row's buffer must stay the same for the whole decode. False (logged) on bad data.
template <typename RowBuffer>
bool decodeRows(OpenPng& png, RowBuffer&& rowBuffer) {
    spng_ctx* ctx = png.ctx.get();
    // Progressive mode takes no output buffer here, as rows are fetched one at a time below. The
    // TRNS flag turns a file's tRNS transparency into alpha.
    if (int rc = spng_decode_image(ctx, nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
        rc != 0) {
        refuse("decode start failed: " + spngText(rc));
        return false;
    }
    int rc = 0;
    do {
        spng_row_info info{};
        rc = spng_get_row_info(ctx, &info);
        if (rc != 0) break;
        // The row number picks the destination buffer, so it is checked before it is used as an
        // index.
        if (info.row_num >= png.ihdr.height) {
            rc = SPNG_EOVERFLOW;
            break;
        }
        // Flips the row order: in an image of height 4, file row 0 goes to row 3. Asking for the
        // row number each time, rather than counting, also handles interlaced files, whose passes
        // visit rows out of sequence.
        rc = spng_decode_row(ctx, rowBuffer(static_cast<int>(png.ihdr.height - 1 - info.row_num)), png.rowBytes);
    } while (rc == 0);
    // The last row reports SPNG_EOI, so this is the normal way out of the loop. Another code means
    // the data ended early or was bad.
    if (rc != SPNG_EOI) {
        refuse("corrupt or truncated image data: " + spngText(rc));
        return false;
    }
    // The decoder stops once the pixel data is complete; reading on to IEND also checks the last chunk's CRC,
    // so that a cut or damaged file is not taken for a whole one.
    if (rc = spng_decode_chunks(ctx); rc != 0) {
        refuse("corrupt or truncated end of file: " + spngText(rc));
        return false;
    }
    return true;
}

}  // namespace

std::optional<Image> decodePng(std::span<const std::uint8_t> bytes, const ImageLimits& limits, DecodeStats* stats) {
    // Must come before the decoder is opened, because creating the context already allocates.
    tAlloc = {};
    std::optional<OpenPng> png = openChecked(bytes, limits);
    if (!png) return std::nullopt;
    Image image;
    image.width = static_cast<int>(png->ihdr.width);
    image.height = static_cast<int>(png->ihdr.height);
    image.pixels.resize(png->rowBytes * png->ihdr.height);
    // Rows are decoded straight into their bottom-up place.
    const bool ok = decodeRows(*png, [&](int row) { return image.pixels.data() + row * png->rowBytes; });
    // Filled in even when the pixel data turns out to be bad, but not when the header was refused.
    // The pixel buffer is added by hand as it does not come from the counted allocator.
    if (stats) stats->peakBytes = tAlloc.peak + image.pixels.size();
    if (!ok) return std::nullopt;
    return image;
}

// Pixel (x, y) of the result is source pixel (columns[x], rows[y]), with rows counted bottom-up.
// Indices may repeat and come in any order. Memory grows with the number of distinct rows sampled,
// not with the height of the picture, apart from one int a row.
std::optional<Image> decodePngSampled(std::span<const std::uint8_t> bytes, const ImageLimits& limits,
                                      std::span<const int> columns, std::span<const int> rows, DecodeStats* stats) {
    tAlloc = {};
    std::optional<OpenPng> png = openChecked(bytes, limits);
    if (!png) return std::nullopt;
    const int width = static_cast<int>(png->ihdr.width);
    const int height = static_cast<int>(png->ihdr.height);
    auto inside = [](std::span<const int> indices, int size) {
        return std::all_of(indices.begin(), indices.end(), [size](int i) { return i >= 0 && i < size; });
    };
    // The indices are used below for table look-ups and pointer offsets without further tests, so
    // all are checked here, before decoding starts.
    if (columns.empty() || rows.empty() || !inside(columns, width) || !inside(rows, height)) {
        refuse("samples outside the image");
        return std::nullopt;
    }
    // One full-width buffer per row sampled; every other row goes through one scratch row.
    std::vector<int> slot(static_cast<std::size_t>(height), -1);
    int slots = 0;
    // A repeated row shares one buffer: rows 5, 2, 5 give row 5 slot 0 and row 2 slot 1, so two
    // slots are used and kept holds three rows, the last being the scratch row.
    for (int r : rows)
        if (slot[static_cast<std::size_t>(r)] < 0) slot[static_cast<std::size_t>(r)] = slots++;
    std::vector<std::uint8_t> kept(png->rowBytes * static_cast<std::size_t>(slots + 1));
    std::uint8_t* scratch = kept.data() + png->rowBytes * static_cast<std::size_t>(slots);
    // A sampled row gets the same buffer each time, as decodeRows requires for interlaced files.
    // Rows sent to the scratch buffer overwrite each other, which does no harm because they are
    // not read.
    const bool ok = decodeRows(*png, [&](int row) {
        const int s = slot[static_cast<std::size_t>(row)];
        return s < 0 ? scratch : kept.data() + png->rowBytes * static_cast<std::size_t>(s);
    });
    Image out = Image::blank(static_cast<int>(columns.size()), static_cast<int>(rows.size()));
    // The output is made before this point so that it counts: rows kept, slot table and result
    // exist together.
    if (stats)
        stats->peakBytes = tAlloc.peak + kept.size() + slot.size() * sizeof(int) + out.pixels.size();
    if (!ok) return std::nullopt;
    std::uint8_t* dst = out.pixels.data();
    for (int r : rows) {
        // Copies are made after the whole decode, since an interlaced row is complete only after
        // its last pass.
        const std::uint8_t* src = kept.data() + png->rowBytes * static_cast<std::size_t>(slot[static_cast<std::size_t>(r)]);
        for (int c : columns) {
            std::memcpy(dst, src + static_cast<std::size_t>(c) * Image::channels, Image::channels);
            dst += Image::channels;
        }
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> encodePng(const Image& image, PngChannels channels, PngEffort effort) {
    // Checked before the sizes are passed on; the overload below does the encoding.
    if (!image.valid()) {
        Log::warning("PNG encode failed: image has no pixels or a size that does not match them");
        return std::nullopt;
    }
    return encodePng(image.pixels, image.width, image.height, channels, effort);
}

std::optional<std::vector<std::uint8_t>> encodePng(std::span<const std::uint8_t> rgba, int width, int height,
                                                   PngChannels channels, PngEffort effort) {
    auto fail = [](const std::string& what) {
        Log::warning("PNG encode failed: " + what);
        return std::nullopt;
    };
    if (width < 1 || height < 1 || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return fail("image has no pixels or a size that does not match them");

    // Uses the library's default allocator rather than the counting one, so encoding does not
    // change the decode statistics and the finished buffer can be released with std::free.
    Ctx ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) return fail("no encoder context");
    spng_ihdr ihdr{};
    ihdr.width = static_cast<std::uint32_t>(width);
    ihdr.height = static_cast<std::uint32_t>(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = channels == PngChannels::Rgba ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA : SPNG_COLOR_TYPE_TRUECOLOR;
    // Output is collected in memory that libspng grows, and is fetched after the last row.
    int rc = spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    // Only the None and Up filters: unfiltering Paeth, Average and Sub rows costs the decoder several times
    // more, and on pictures, thumbnails and photos alike the files come out no larger than with every filter.
    // Fast: no filter and deflate at level 1; on screens of flat colour the files stay small all the same.
    if (effort == PngEffort::Fast) {
        if (rc == 0) rc = spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_NONE);
        if (rc == 0) rc = spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 1);
    } else if (rc == 0) {
        rc = spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_NONE | SPNG_FILTER_CHOICE_UP);
    }
    if (rc == 0) rc = spng_set_ihdr(ctx.get(), &ihdr);
    // Progressive mode lets the loop below supply the rows one by one. Finalize makes the encoder
    // write the closing IEND chunk after the last of them.
    if (rc == 0)
        rc = spng_encode_image(ctx.get(), nullptr, 0, SPNG_FMT_PNG, SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);
    if (rc != 0) return fail(spngText(rc));

    // The PNG's first row is the image's top row, our last.
    const std::size_t srcRowBytes = static_cast<std::size_t>(width) * 4;
    // Stays empty for RGBA, where the source rows can be passed as they are.
    std::vector<std::uint8_t> rgbRow(channels == PngChannels::Rgb ? static_cast<std::size_t>(width) * 3 : 0);
    for (int y = height - 1; y >= 0; --y) {
        const std::uint8_t* src = rgba.data() + static_cast<std::size_t>(y) * srcRowBytes;
        if (channels == PngChannels::Rgb) {
            for (int x = 0; x < width; ++x) {
                rgbRow[x * 3 + 0] = src[x * 4 + 0];
                rgbRow[x * 3 + 1] = src[x * 4 + 1];
                rgbRow[x * 3 + 2] = src[x * 4 + 2];
            }
            rc = spng_encode_row(ctx.get(), rgbRow.data(), rgbRow.size());
        } else {
            rc = spng_encode_row(ctx.get(), src, srcRowBytes);
        }
        if (rc != 0) break;
    }
    // The encoder answers the last row with SPNG_EOI, so that code means success here. A plain 0
    // after the loop would mean it still expects rows.
    if (rc != SPNG_EOI) return fail(spngText(rc));

    std::size_t length = 0;
    int error = 0;
    // Ownership of the buffer passes to this function, which frees it on both paths below once its
    // bytes are no longer needed.
    void* buffer = spng_get_png_buffer(ctx.get(), &length, &error);
    if (!buffer || error != 0) {
        std::free(buffer);
        return fail("no output: " + spngText(error));
    }
    const auto* begin = static_cast<const std::uint8_t*>(buffer);
    std::vector<std::uint8_t> out(begin, begin + length);
    std::free(buffer);
    return out;
}

namespace {

// PNG numbers are stored highest byte first: 640 becomes 00 00 02 80.
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The array type of 5 admits a four-letter literal with its ending zero, of which four bytes are
// written. An empty chunk such as IEND takes 12 bytes: length, type and CRC.
void putChunk(std::vector<std::uint8_t>& out, const char (&type)[5], std::span<const std::uint8_t> data) {
    putU32(out, static_cast<std::uint32_t>(data.size()));
    // Taken after the length field, because the CRC covers the type and the data but not the
    // length.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putU32(out, static_cast<std::uint32_t>(
                    crc32_z(0, out.data() + start, out.size() - start)));
}

// The zlib stream of the rows, top row first, each behind its filter byte (None).
std::optional<std::vector<std::uint8_t>> deflateRows(std::span<const std::uint8_t> indices, int width, int height) {
    const std::size_t w = static_cast<std::size_t>(width);
    // One extra byte a row for the filter type: 3 x 2 indices need (3 + 1) * 2 = 8 bytes.
    std::vector<std::uint8_t> rows((w + 1) * static_cast<std::size_t>(height));
    std::uint8_t* dst = rows.data();
    for (int y = height - 1; y >= 0; --y) {
        *dst++ = 0;
        std::memcpy(dst, indices.data() + static_cast<std::size_t>(y) * w, w);
        dst += w;
    }
    // Zeroed fields select zlib's default allocators.
    z_stream z{};
    if (deflateInit(&z, 1) != Z_OK) return std::nullopt;
    // Room for the worst case, so a single call with Z_FINISH can complete the stream. Anything
    // but Z_STREAM_END is then an error, not a request for more space.
    std::vector<std::uint8_t> out(deflateBound(&z, static_cast<uLong>(rows.size())));
    z.next_in = rows.data();
    z.avail_in = static_cast<uInt>(rows.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    // Cuts the buffer to the bytes actually written.
    out.resize(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::vector<std::vector<std::uint8_t>>> encodePngIndexed(
    std::span<const std::uint8_t> indices, int width, int height,
    std::span<const std::vector<PngPaletteEntry>> palettes) {
    auto fail = [](const std::string& what) {
        Log::warning("PNG encode failed: " + what);
        return std::nullopt;
    };
    // A small bound keeps the one buffer of rows and zlib's 32-bit counts far from their limits.
    constexpr int kMaxSide = 1 << 14;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide ||
        indices.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return fail("indices of no pixels or of a size that does not match them");
    // The size check above rules out empty input, so there is a largest element. An index of 5
    // needs a palette of at least 6 entries.
    const std::uint8_t used = *std::max_element(indices.begin(), indices.end());
    if (palettes.empty()) return fail("no palette");
    for (const auto& palette : palettes)
        if (palette.empty() || palette.size() > 256 || used >= palette.size())
            return fail("a palette without an entry for every index");
    // Done once, outside the palette loop: the compressed rows hold indices and no colours, so
    // they are the same for each palette. The files come back in the order of the palettes.
    const std::optional<std::vector<std::uint8_t>> data = deflateRows(indices, width, height);
    if (!data) return fail("deflate");

    std::uint8_t ihdr[13] = {};
    // Width fills bytes 0 to 3 and height bytes 4 to 7, highest byte first.
    for (int i = 0; i < 4; ++i) {
        ihdr[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(width) >> (24 - 8 * i));
        ihdr[4 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(height) >> (24 - 8 * i));
    }
    ihdr[8] = 8;   // bit depth
    ihdr[9] = 3;   // indexed colour; compression, filter method and interlace stay 0
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::vector<std::uint8_t>> files;
    for (const auto& palette : palettes) {
        // Colours and alpha go in separate chunks, with entry i of both belonging to index i.
        // Alphas 0, 255, 128, 255 leave three tRNS entries, as the 255 in the middle must stay to
        // keep 128 in place.
        std::vector<std::uint8_t> plte, trns;
        for (const PngPaletteEntry& e : palette) {
            plte.insert(plte.end(), {e.r, e.g, e.b});
            trns.push_back(e.a);
        }
        // Entries past the last tRNS one are opaque.
        while (!trns.empty() && trns.back() == 255)
            trns.pop_back();
        std::vector<std::uint8_t> out(std::begin(kSignature), std::end(kSignature));
        out.reserve(out.size() + 64 + plte.size() + trns.size() + data->size());
        putChunk(out, "IHDR", ihdr);
        putChunk(out, "PLTE", plte);
        // A fully opaque palette has no entries left and gets no chunk. PNG requires tRNS after
        // PLTE and before IDAT, so the order of these calls matters.
        if (!trns.empty()) putChunk(out, "tRNS", trns);
        putChunk(out, "IDAT", *data);
        putChunk(out, "IEND", {});
        files.push_back(std::move(out));
    }
    return files;
}

}  // namespace eng::codec
