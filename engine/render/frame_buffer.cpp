#include "engine/render/frame_buffer.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

#include "engine/codec/png.h"
#include "engine/core/log.h"

namespace eng {

bool FrameBuffer::resize(int width, int height, bool withDepth) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        Log::error("FrameBuffer: refused size " + std::to_string(width) + " x " + std::to_string(height));
        return false;
    }
    width_ = width;
    height_ = height;
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    color_.assign(n * 4, 0);
    if (withDepth)
        depth_.assign(n, 1.0f);
    else
        depth_.clear();
    depthDirty_ = false;
    ++version_;
    return true;
}

void FrameBuffer::clear(Color32 c) {
    if (empty()) return;
    const uint8_t px[4] = {c.r, c.g, c.b, c.a};
    uint32_t word;
    std::memcpy(&word, px, 4);
    // The C library's wide fill is a 32-bit fill with the fastest stores the machine has.
    static_assert(sizeof(wchar_t) == 4);
    std::wmemset(reinterpret_cast<wchar_t*>(color_.data()), static_cast<wchar_t>(word),
                 static_cast<size_t>(width_) * height_);
    ++version_;
}

void FrameBuffer::clearDepth() {
    if (!depthDirty_) return;
    std::fill(depth_.begin(), depth_.end(), 1.0f);
    depthDirty_ = false;
}

Color32 FrameBuffer::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const uint8_t* p = &color_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void FrameBuffer::setPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &color_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
    ++version_;
}

codec::Image FrameBuffer::toImage() const {
    codec::Image img;
    img.width = width_;
    img.height = height_;
    img.pixels = color_;
    return img;
}

std::optional<std::vector<uint8_t>> FrameBuffer::encodePng(bool withAlpha) const {
    if (empty()) {
        Log::error("FrameBuffer: nothing to encode");
        return std::nullopt;
    }
    return codec::encodePng(toImage(), withAlpha ? codec::PngChannels::Rgba : codec::PngChannels::Rgb);
}

}  // namespace eng
