/*
 * Reads, scales and writes JPEG through TurboJPEG. Decoding goes from header to scaled size to
 * limit check, and only then allocates and decodes, so an oversized picture is refused before its
 * pixels exist. The header and pixel readers share one handle per thread, while the encoder makes
 * and frees its own. The memory estimate for progressive files uses no handle and walks the
 * markers itself.
 */
#include "engine/codec/jpeg.h"

#include <turbojpeg.h>

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace eng::codec {
namespace {

// One decompressor per thread: making one costs more than decoding a thumbnail-sized image, and a handle
// stays usable after a failed decode.
class Decompressor {
public:
    // The handle is null when TurboJPEG cannot create one, so users of get() must test it.
    Decompressor() : handle_(tjInitDecompress()) {}
    ~Decompressor() {
        if (handle_) tjDestroy(handle_);
    }
    // A copy would destroy the same handle twice.
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;
    tjhandle get() const { return handle_; }

private:
    tjhandle handle_;
};

tjhandle decompressor() {
    // Made on a thread's first call and destroyed when the thread ends. If creation failed, the
    // null stays, and every later read on that thread is refused.
    thread_local Decompressor instance;
    return instance.get();
}

void refuse(const std::string& what) {
    Log::warning("JPEG refused: " + what);
}

std::optional<ImageSize> readHeader(tjhandle handle, std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        refuse("no data");
        return std::nullopt;
    }
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(handle, bytes.data(), static_cast<unsigned long>(bytes.size()), &width, &height,
                            &subsampling, &colorspace) != 0) {
        refuse(std::string("bad header: ") + tjGetErrorStr2(handle));
        return std::nullopt;
    }
    if (width < 1 || height < 1) {
        refuse("empty image in header");
        return std::nullopt;
    }
    return ImageSize{width, height};
}

}  // namespace

int jpegScaleDenominator(int requested) {
    // Rounds down to a supported step, so the picture is never smaller than asked for: 3 gives 2,
    // 7 gives 4, 100 gives 8, and 0 or less gives 1.
    if (requested >= 8) return 8;
    if (requested >= 4) return 4;
    if (requested >= 2) return 2;
    return 1;
}

ImageSize jpegScaledSize(ImageSize full, int requestedDenominator) {
    // TJSCALED rounds up, so 1001 pixels at 1/8 become 126, and a side of at least 1 never shrinks
    // to 0.
    const tjscalingfactor factor{1, jpegScaleDenominator(requestedDenominator)};
    return ImageSize{TJSCALED(full.width, factor), TJSCALED(full.height, factor)};
}

std::optional<ImageSize> readJpegSize(std::span<const std::uint8_t> bytes) {
    tjhandle handle = decompressor();
    if (!handle) {
        refuse("no decompressor");
        return std::nullopt;
    }
    return readHeader(handle, bytes);
}

std::optional<Image> decodeJpeg(std::span<const std::uint8_t> bytes, int scaleDenominator, const ImageLimits& limits) {
    tjhandle handle = decompressor();
    if (!handle) {
        refuse("no decompressor");
        return std::nullopt;
    }
    const std::optional<ImageSize> full = readHeader(handle, bytes);
    if (!full) return std::nullopt;
    const ImageSize size = jpegScaledSize(*full, scaleDenominator);
    // The scaled size is what counts: 20000 x 8000 is over the default side limit at full size but
    // passes at 1/2 as 10000 x 4000.
    if (!limits.allows(size)) {
        refuse("size " + std::to_string(size.width) + " x " + std::to_string(size.height) + " is over the limit");
        return std::nullopt;
    }

    Image image = Image::blank(size.width, size.height);
    // TurboJPEG picks the largest scaling that fits the asked size, which is exactly this one.
    const int flags = TJFLAG_BOTTOMUP | TJFLAG_STOPONWARNING;
    // Stopping on warnings makes damaged data that the library would otherwise patch over count as
    // a failure, so no partly decoded picture is returned.
    if (tjDecompress2(handle, bytes.data(), static_cast<unsigned long>(bytes.size()), image.pixels.data(), size.width,
                      static_cast<int>(image.rowBytes()), size.height, TJPF_RGBA, flags) != 0) {
        refuse(std::string("decode failed: ") + tjGetErrorStr2(handle));
        return std::nullopt;
    }
    return image;
}

// Empty when no usable frame header is found, 0 when the frame is not progressive, otherwise the
// bytes of coefficients a progressive decode holds for the whole image.
std::optional<std::uint64_t> jpegWholeImageBytes(std::span<const std::uint8_t> bytes) {
    // Does no bounds check; each use below comes after a test that covers both bytes.
    auto be16 = [&](std::size_t at) { return static_cast<unsigned>(bytes[at] << 8 | bytes[at + 1]); };
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return std::nullopt;
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (bytes[at] != 0xFF) return std::nullopt;
        const unsigned marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte
            // Advances by one only, since the second 0xFF may itself start the marker.
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return std::nullopt;  // scan data or the end before a frame header
        // The length counts its own two bytes but not the marker's two, so the next marker is at +
        // 2 + length.
        const std::size_t length = be16(at + 2);
        if (length < 2 || at + 2 + length > bytes.size()) return std::nullopt;
        // The range 0xC0 to 0xCF holds the frame headers, except for three codes with other uses,
        // such as 0xC4 for Huffman tables.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (!frame) {
            at += 2 + length;
            continue;
        }
        const bool progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
        // Eight bytes reach just past the component count at offset 9, the last fixed field read
        // here.
        if (length < 8) return std::nullopt;
        const std::uint64_t height = be16(at + 5), width = be16(at + 7);
        const unsigned components = bytes[at + 9];
        // Each component takes three more bytes, so three components need a length of 17. This
        // keeps the sampling reads in both loops inside the segment.
        if (length < 8 + 3 * static_cast<std::size_t>(components) || components == 0) return std::nullopt;
        if (!progressive) return std::uint64_t{0};
        unsigned hmax = 1, vmax = 1;
        for (unsigned c = 0; c < components; ++c) {
            // The high four bits are the horizontal sampling factor and the low four the vertical
            // one: 0x22 is 2 x 2.
            const unsigned f = bytes[at + 11 + 3 * c];
            hmax = std::max(hmax, f >> 4);
            vmax = std::max(vmax, f & 15u);
        }
        // Whole MCUs across and down, each h x v blocks of every component.
        const std::uint64_t mcusAcross = (width + 8 * hmax - 1) / (8 * hmax);
        const std::uint64_t mcusDown = (height + 8 * vmax - 1) / (8 * vmax);
        // For 100 x 50 with factors 0x22, 0x11 and 0x11, an MCU is 16 x 16 pixels, giving 7 across
        // and 4 down. The 28 MCUs hold 6 blocks each, 168 in all, and at 128 bytes per block (64
        // two-byte coefficients) the result is 21504.
        std::uint64_t held = 0;
        for (unsigned c = 0; c < components; ++c) {
            const unsigned f = bytes[at + 11 + 3 * c];
            held += mcusAcross * (f >> 4) * mcusDown * (f & 15u) * 128;
        }
        return held;
    }
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> encodeJpeg(const Image& image, int quality) {
    if (!image.valid()) {
        Log::warning("JPEG encode: no image");
        return std::nullopt;
    }
    tjhandle handle = tjInitCompress();
    if (!handle) {
        Log::warning("JPEG encode: no compressor");
        return std::nullopt;
    }
    // Starting from null lets TurboJPEG allocate the output itself, so it must be released with
    // tjFree after the bytes are copied into the result.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const int q = quality < 1 ? 1 : (quality > 100 ? 100 : quality);
    std::optional<std::vector<std::uint8_t>> result;
    // JPEG has no alpha, so the fourth byte of each pixel is lost. 4:2:0 sampling also halves the
    // colour resolution in both directions.
    if (tjCompress2(handle, image.pixels.data(), image.width, static_cast<int>(image.rowBytes()), image.height,
                    TJPF_RGBA, &out, &size, TJSAMP_420, q, TJFLAG_BOTTOMUP) == 0) {
        result.emplace(out, out + size);
    } else {
        // The error text is read from the handle, so this has to come before tjDestroy.
        Log::warning(std::string("JPEG encode failed: ") + tjGetErrorStr2(handle));
    }
    tjFree(out);
    tjDestroy(handle);
    return result;
}

}  // namespace eng::codec
