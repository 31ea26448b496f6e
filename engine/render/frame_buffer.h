#pragma once
// An RGBA8 picture the rasteriser draws into: the screen, a render texture. Row 0 is the bottom row,
// pixel (x, y) is at byte (y * width + x) * 4 in the order r, g, b, a. An optional depth buffer holds one
// float per pixel in 0 (near) .. 1 (far), cleared to 1.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/codec/image.h"
#include "engine/core/math.h"

namespace eng {

class FrameBuffer {
public:
    // Largest side a frame buffer accepts; larger requests are refused with a log line.
    static constexpr int kMaxSide = 8192;

    FrameBuffer() = default;
    FrameBuffer(int width, int height, bool withDepth = false) { resize(width, height, withDepth); }

    // Reallocates (contents cleared to transparent black, depth to 1). False, and unchanged, for a size
    // below 1 or above kMaxSide.
    bool resize(int width, int height, bool withDepth);
    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    bool hasDepth() const { return !depth_.empty(); }

    void clear(Color32 color);
    void clearDepth();

    // Outside the buffer: transparent black / ignored.
    Color32 pixel(int x, int y) const;
    void setPixel(int x, int y, Color32 c);

    uint8_t* data() { return color_.data(); }
    const uint8_t* data() const { return color_.data(); }
    // Mutable access counts as a write, so that clearDepth can skip a buffer nobody touched.
    float* depth() {
        if (depth_.empty()) return nullptr;
        depthDirty_ = true;
        return depth_.data();
    }
    const float* depth() const { return depth_.empty() ? nullptr : depth_.data(); }

    // Bumped by every draw or clear, so that a render texture sampled as a texture can tell it changed.
    uint64_t version() const { return version_; }
    void touch() { ++version_; }

    // A copy as a codec image (rows bottom-up, as kept here).
    codec::Image toImage() const;
    // PNG bytes, the top row first as PNG stores it; alpha kept unless `withAlpha` is false.
    std::optional<std::vector<uint8_t>> encodePng(bool withAlpha = true) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> color_;
    std::vector<float> depth_;
    bool depthDirty_ = false;
    uint64_t version_ = 0;
};

}  // namespace eng
