#pragma once
// PNG through libspng. Decoding takes any PNG kind (grey, grey+alpha, palette with tRNS, RGB, RGBA, 16-bit,
// interlaced) to RGBA8 with transparency applied and no gamma change; 16-bit samples keep their high byte.
// Bad data is refused with a log line and an empty result.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/codec/image.h"

namespace eng::codec {

// The size in the header (IHDR), without decoding any pixel.
std::optional<ImageSize> readPngSize(std::span<const std::uint8_t> bytes);

// Memory a decode took at its peak: the decoder's own allocations and the pixel buffers it filled.
struct DecodeStats {
    std::size_t peakBytes = 0;
};

// Rows come out bottom-up. The limits are checked from the header before the pixel buffer is made.
std::optional<Image> decodePng(std::span<const std::uint8_t> bytes, const ImageLimits& limits = {},
                               DecodeStats* stats = nullptr);

// Nearest samples of a PNG without holding the whole image: pixel (j, i) of the result is pixel
// (columns[j], rows[i]) of the image, rows counted bottom-up. The file is decoded row by row and only the rows
// sampled are kept, so the limits bound the file's size rather than what gets allocated. Indices outside the
// image are refused.
std::optional<Image> decodePngSampled(std::span<const std::uint8_t> bytes, const ImageLimits& limits,
                                      std::span<const int> columns, std::span<const int> rows,
                                      DecodeStats* stats = nullptr);

enum class PngChannels { Rgba, Rgb };  // Rgb drops the alpha channel
// Small: small files for the time (thumbnails, progress). Fast: several times quicker, for full-screen captures
// written at a tap and for picture sources (at most 100 x 100, a few dozen colours), whose files come out no
// larger.
enum class PngEffort { Small, Fast };

// 8 bits per channel, not interlaced, from a bottom-up image (its row 0 is stored last).
std::optional<std::vector<std::uint8_t>> encodePng(const Image& image, PngChannels channels = PngChannels::Rgba,
                                                   PngEffort effort = PngEffort::Small);
// The same from RGBA8 bytes of width x height pixels, rows bottom-up; refused when the sizes do not match.
std::optional<std::vector<std::uint8_t>> encodePng(std::span<const std::uint8_t> rgba, int width, int height,
                                                   PngChannels channels = PngChannels::Rgba,
                                                   PngEffort effort = PngEffort::Small);

// A palette PNG (8-bit indices, PLTE, and tRNS when an entry is not opaque) of width x height palette indices,
// rows bottom-up: one file per palette, all over the same indices, whose image data is filtered (None) and
// deflated (level 1) once for them all. Every palette holds 1 to 256 entries and one for each index used;
// refused otherwise. Each file decodes to its palette's colours.
struct PngPaletteEntry {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};
std::optional<std::vector<std::vector<std::uint8_t>>> encodePngIndexed(
    std::span<const std::uint8_t> indices, int width, int height,
    std::span<const std::vector<PngPaletteEntry>> palettes);

}  // namespace eng::codec
