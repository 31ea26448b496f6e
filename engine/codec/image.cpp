/*
 * Allocates cleared pixel buffers and turns pixel coordinates into addresses inside them.
 */
#include "engine/codec/image.h"

namespace eng::codec {

Image Image::blank(int width, int height) {
    Image image;
    // Width and height stay 0 here, so valid() is false for the result.
    if (width < 1 || height < 1) return image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * channels, 0);
    return image;
}

std::uint8_t* Image::pixel(int x, int y) {
    // The fields are public, so valid() guards against a buffer that no longer matches the size.
    if (!valid() || x < 0 || y < 0 || x >= width || y >= height) return nullptr;
    return pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * channels;
}

const std::uint8_t* Image::pixel(int x, int y) const {
    // The other overload only computes an address; nothing is written through the cast.
    return const_cast<Image*>(this)->pixel(x, y);
}

}  // namespace eng::codec
