/*
 * Picks the codec from the leading bytes of the data and hands the whole span to it. Both readers
 * share the one detector and return the codec's result as it is, including a refusal. Only data of
 * neither kind is logged here.
 */
#include "engine/codec/image_file.h"

#include <algorithm>
#include <array>

#include "engine/codec/jpeg.h"
#include "engine/codec/png.h"
#include "engine/core/log.h"

namespace eng::codec {

ImageFormat detectImageFormat(std::span<const std::uint8_t> bytes) {
    static constexpr std::array<std::uint8_t, 8> kPng{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The size is tested first because the comparison reads eight bytes of the input.
    if (bytes.size() >= kPng.size() && std::equal(kPng.begin(), kPng.end(), bytes.begin())) return ImageFormat::Png;
    // SOI followed by the first marker's 0xFF.
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return ImageFormat::Jpeg;
    // A known format means only that the signature matches; decoding can still fail.
    return ImageFormat::Unknown;
}

std::optional<ImageSize> readImageSize(std::span<const std::uint8_t> bytes) {
    switch (detectImageFormat(bytes)) {
        case ImageFormat::Png:
            return readPngSize(bytes);
        case ImageFormat::Jpeg:
            return readJpegSize(bytes);
        case ImageFormat::Unknown:
            break;
    }
    Log::warning("Image refused: neither PNG nor JPEG");
    return std::nullopt;
}

std::optional<Image> decodeImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
    switch (detectImageFormat(bytes)) {
        case ImageFormat::Png:
            return decodePng(bytes, limits);
        case ImageFormat::Jpeg:
            // A denominator of 1 means no down-scaling, so the limits apply to the full size: with
            // the defaults, a JPEG 20000 pixels wide is refused.
            return decodeJpeg(bytes, 1, limits);
        case ImageFormat::Unknown:
            break;
    }
    Log::warning("Image refused: neither PNG nor JPEG");
    return std::nullopt;
}

}  // namespace eng::codec
