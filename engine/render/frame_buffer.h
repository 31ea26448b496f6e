#pragma once
// An RGBA8 picture the rasteriser draws into: the screen, a render texture. Row 0 is the bottom row,
// pixel (x, y) is at byte (y * width + x) * 4 in the order r, g, b, a. An optional depth buffer holds one
// float per pixel in 0 (near) .. 1 (far), cleared to 1.
//
// Draws into a large buffer may be recorded and run later in bands on several threads (raster_queue.h).
// Every read of the pixels (data, depth, pixel, toImage, encodePng) runs what is recorded first, and any
// write, resize, copy or destruction of any buffer runs the calling thread's recorded draws first, so
// callers always see every earlier draw.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/codec/image.h"
#include "engine/core/math.h"

namespace eng {

namespace raster {
class Recording;
}

class FrameBuffer {
public:
    // Largest side a frame buffer accepts; larger requests are refused with a log line.
    static constexpr int kMaxSide = 8192;

    FrameBuffer() = default;
    FrameBuffer(int width, int height, bool withDepth = false) { resize(width, height, withDepth); }
    FrameBuffer(const FrameBuffer& other);
    FrameBuffer(FrameBuffer&& other) noexcept;
    FrameBuffer& operator=(const FrameBuffer& other);
    FrameBuffer& operator=(FrameBuffer&& other) noexcept;
    ~FrameBuffer();

    // Reallocates (contents cleared to transparent black, depth to 1). False, and unchanged, for a size
    // below 1 or above kMaxSide.
    bool resize(int width, int height, bool withDepth);
    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    bool hasDepth() const { return depth_ != nullptr; }
    // Gives a buffer without depth a depth plane (all 1); the colour stays.
    void addDepth();

    void clear(Color32 color);
    void clearDepth();

    // Outside the buffer: transparent black / ignored.
    Color32 pixel(int x, int y) const;
    void setPixel(int x, int y, Color32 c);

    // Mutable access counts as a write (version moves on).
    uint8_t* data() {
        settleForWrite();
        ++version_;
        return color_;
    }
    const uint8_t* data() const {
        settleForRead();
        return color_;
    }
    // Mutable access counts as a write, so that clearDepth can skip a buffer nobody touched.
    float* depth() {
        if (!depth_) return nullptr;
        settleForWrite();
        depthDirty_ = true;
        ++version_;
        return depth_;
    }
    const float* depth() const {
        settleForRead();
        return depth_;
    }

    // Bumped by every draw, clear or other write, so that a render texture sampled as a texture can tell
    // it changed.
    uint64_t version() const { return version_; }
    void touch() { ++version_; }
    // Names the pixel store: new with every allocation, copy or move, never the same for two stores, so
    // that (storeId, version) tells one picture from any other.
    uint64_t storeId() const { return storeId_; }
    // A number never handed out before in this process (never 0).
    static uint64_t newStoreId();

    // True while draws into this buffer wait to be run.
    bool pending() const { return pending_; }

    // A copy as a codec image (rows bottom-up, as kept here).
    codec::Image toImage() const;
    // PNG bytes, the top row first as PNG stores it; alpha kept unless `withAlpha` is false.
    std::optional<std::vector<uint8_t>> encodePng(bool withAlpha = true) const;

private:
    friend class raster::Recording;

    // A buffer that draws straight into `of`'s pixels and depth (one band's worker); it owns nothing,
    // records nothing and never runs recorded draws.
    static FrameBuffer viewOf(FrameBuffer& of);
    void settleForRead() const {
        if (pending_) runRecorded();
    }
    void settleForWrite() const;
    void runRecorded() const;
    void adopt(const FrameBuffer& other);
    void clearNow(Color32 color);
    void clearDepthNow();

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> colorStore_;
    std::vector<float> depthStore_;
    uint8_t* color_ = nullptr;
    float* depth_ = nullptr;
    bool view_ = false;
    bool depthDirty_ = false;
    mutable bool pending_ = false;
    uint64_t version_ = 0;
    uint64_t storeId_ = newStoreId();
};

}  // namespace eng
