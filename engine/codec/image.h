#pragma once
// A decoded picture: RGBA8, rows bottom-up (row 0 is the bottom row, as the engine's textures keep it).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng::codec {

struct ImageSize {
    int width = 0;
    int height = 0;
    bool operator==(const ImageSize&) const = default;
};

// Upper bounds for a decoded image, checked from the file header before any pixel buffer exists.
// They bound the image as decoded (after any scaling), which is what gets allocated.
struct ImageLimits {
    int maxSide = 16384;
    std::int64_t maxPixels = std::int64_t{1} << 26;  // 256 MiB of RGBA8

    bool allows(ImageSize size) const {
        return size.width > 0 && size.height > 0 && size.width <= maxSide && size.height <= maxSide &&
               std::int64_t{size.width} * size.height <= maxPixels;
    }
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes, pixel (x, y) at (y * width + x) * 4

    static constexpr int channels = 4;

    // A cleared (transparent black) image; sizes below 1 give an empty image.
    static Image blank(int width, int height);

    bool valid() const {
        return width > 0 && height > 0 &&
               pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * channels;
    }
    std::size_t rowBytes() const { return static_cast<std::size_t>(width) * channels; }

    // The four bytes of pixel (x, y), y counted from the bottom; nullptr outside the image.
    std::uint8_t* pixel(int x, int y);
    const std::uint8_t* pixel(int x, int y) const;
};

}  // namespace eng::codec
