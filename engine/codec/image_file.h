#pragma once
// Picture files of either kind the engine reads (PNG, JPEG), told apart by their signature.
#include <cstdint>
#include <optional>
#include <span>

#include "engine/codec/image.h"

namespace eng::codec {

enum class ImageFormat { Unknown, Png, Jpeg };

ImageFormat detectImageFormat(std::span<const std::uint8_t> bytes);

// The header size of a PNG or JPEG file; other data is refused with a log line.
std::optional<ImageSize> readImageSize(std::span<const std::uint8_t> bytes);

// A PNG or JPEG file at full size, rows bottom-up; other data is refused with a log line.
std::optional<Image> decodeImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits = {});

}  // namespace eng::codec
