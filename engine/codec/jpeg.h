#pragma once
// JPEG through the TurboJPEG API: RGBA8 output (alpha 255), rows bottom-up, optional scaled decoding, and an
// encoder for pictures the tools and benchmarks make.
// Data the decoder warns about (truncated or corrupt) is refused, like data it cannot decode at all.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/codec/image.h"

namespace eng::codec {

// The full size in the header (SOF), without decoding any pixel.
std::optional<ImageSize> readJpegSize(std::span<const std::uint8_t> bytes);

// The scale denominator actually used for a requested one: 1, 2, 4 or 8, the largest of them not above the
// request (a request below 1 decodes at full size, one above 8 at 1/8).
int jpegScaleDenominator(int requested);

// The size a decode at 1/denominator gives (each side rounded up), denominator as jpegScaleDenominator picks it.
ImageSize jpegScaledSize(ImageSize full, int requestedDenominator);

// Decodes at 1/scaleDenominator of the full size. The limits apply to the scaled size and are checked from
// the header before the pixel buffer is made.
std::optional<Image> decodeJpeg(std::span<const std::uint8_t> bytes, int scaleDenominator = 1,
                                const ImageLimits& limits = {});

// What the decoder holds for the whole image beside its output, from the frame header: a progressive file
// keeps every DCT coefficient of every component (128 bytes an 8 x 8 block, at the component's sampling, in
// whole MCUs), whatever the scale it is decoded at; a baseline file works a few rows at a time (0). None when
// no frame header comes before the scan data.
std::optional<std::uint64_t> jpegWholeImageBytes(std::span<const std::uint8_t> bytes);

// Baseline JPEG, 4:2:0, from a bottom-up image (alpha dropped); quality 1 to 100 (clamped).
std::optional<std::vector<std::uint8_t>> encodeJpeg(const Image& image, int quality = 90);

}  // namespace eng::codec
