/*
 * Holds a colour plane and an optional depth plane, and keeps direct access in order with draws
 * that are recorded to run later. color_ and depth_ point either into the buffer's own vectors or,
 * for a view, into another buffer's, so whatever reallocates a store must set them again. Work
 * that replaces storage runs the recorded draws first, because they may still refer to the old
 * pixels, while clears join a recording when there is one. A new storeId marks replaced storage
 * and version marks changed contents.
 */
#include "engine/render/frame_buffer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cwchar>
#include <string>

#include "engine/codec/png.h"
#include "engine/core/log.h"
#include "engine/render/raster_queue.h"

namespace eng {

uint64_t FrameBuffer::newStoreId() {
    static std::atomic<uint64_t> next{1};
    // Relaxed order is enough: the ids need only be distinct, and no other data is published
    // through them.
    return next.fetch_add(1, std::memory_order_relaxed);
}

FrameBuffer::FrameBuffer(const FrameBuffer& other) {
    adopt(other);
}

FrameBuffer::FrameBuffer(FrameBuffer&& other) noexcept {
    *this = std::move(other);
}

FrameBuffer& FrameBuffer::operator=(const FrameBuffer& other) {
    if (this != &other) adopt(other);
    return *this;
}

FrameBuffer& FrameBuffer::operator=(FrameBuffer&& other) noexcept {
    if (this == &other) return *this;
    // Must come before the stores change hands, since recorded draws may use the pixels of either
    // buffer.
    raster::runPending();
    // A view's own vectors are empty, so moving them would lose the picture; its pixels are copied
    // instead.
    if (other.view_) {
        adopt(other);
        return *this;
    }
    width_ = other.width_;
    height_ = other.height_;
    colorStore_ = std::move(other.colorStore_);
    depthStore_ = std::move(other.depthStore_);
    color_ = colorStore_.empty() ? nullptr : colorStore_.data();
    depth_ = depthStore_.empty() ? nullptr : depthStore_.data();
    view_ = false;
    depthDirty_ = other.depthDirty_;
    version_ = other.version_ + 1;
    // Both sides get new ids, so a remembered (storeId, version) pair matches neither the buffer
    // that gained the pixels nor the one that lost them.
    storeId_ = newStoreId();
    other.storeId_ = newStoreId();
    other.width_ = other.height_ = 0;
    other.colorStore_.clear();
    other.depthStore_.clear();
    other.color_ = nullptr;
    other.depth_ = nullptr;
    other.depthDirty_ = false;
    ++other.version_;
    return *this;
}

FrameBuffer::~FrameBuffer() {
    // Recorded draws may sample these pixels (a render texture drawn into another target).
    if (!view_) raster::runPending();
}

// Deep copy that reads through other's pointers rather than its vectors, so copying a view gives a
// buffer that owns its pixels. An empty source gives an empty range and null pointers.
void FrameBuffer::adopt(const FrameBuffer& other) {
    raster::runPending();
    width_ = other.width_;
    height_ = other.height_;
    const size_t n = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    colorStore_.assign(other.color_, other.color_ ? other.color_ + n * 4 : nullptr);
    if (other.depth_)
        depthStore_.assign(other.depth_, other.depth_ + n);
    else
        depthStore_.clear();
    color_ = colorStore_.empty() ? nullptr : colorStore_.data();
    depth_ = depthStore_.empty() ? nullptr : depthStore_.data();
    view_ = false;
    depthDirty_ = other.depthDirty_;
    ++version_;
    storeId_ = newStoreId();
}

// The pointers are borrowed: the view is good only until `of` is resized, moved from or destroyed.
// Its version and depthDirty_ are its own, so writes through it do not mark `of` as changed.
FrameBuffer FrameBuffer::viewOf(FrameBuffer& of) {
    FrameBuffer v;
    v.width_ = of.width_;
    v.height_ = of.height_;
    v.color_ = of.color_;
    v.depth_ = of.depth_;
    v.view_ = true;
    return v;
}

void FrameBuffer::settleForWrite() const {
    // Runs even when this buffer has nothing pending, because draws recorded for another target
    // may sample these pixels. A view must not do so: it is itself used while recorded draws run.
    if (!view_) raster::runPending();
}

void FrameBuffer::runRecorded() const {
    raster::runPending();
}

bool FrameBuffer::resize(int width, int height, bool withDepth) {
    // Checked before anything is touched, so a refused size leaves the old picture whole.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        Log::error("FrameBuffer: refused size " + std::to_string(width) + " x " + std::to_string(height));
        return false;
    }
    raster::runPending();
    width_ = width;
    height_ = height;
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    // assign also overwrites what was there, so resizing to the same size still wipes the picture.
    colorStore_.assign(n * 4, 0);
    if (withDepth)
        depthStore_.assign(n, 1.0f);
    else
        depthStore_.clear();
    color_ = colorStore_.data();
    depth_ = withDepth ? depthStore_.data() : nullptr;
    view_ = false;
    depthDirty_ = false;
    ++version_;
    storeId_ = newStoreId();
    return true;
}

void FrameBuffer::addDepth() {
    // A view is left alone because it has no store of its own to hold the plane.
    if (depth_ || empty() || view_) return;
    // Draws recorded so far were recorded without depth.
    raster::runPending();
    depthStore_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 1.0f);
    depth_ = depthStore_.data();
    // The plane was just filled with 1, so the next clearDepth has nothing to do.
    depthDirty_ = false;
}

void FrameBuffer::clear(Color32 c) {
    if (empty()) return;
    // A recorded clear keeps its place among the recorded draws; the version moves on now, not
    // when the clear runs.
    if (raster::Recording* r = raster::recordingFor(*this)) {
        r->addClear(c);
        ++version_;
        return;
    }
    clearNow(c);
    ++version_;
}

void FrameBuffer::clearNow(Color32 c) {
    // Going through bytes keeps the r, g, b, a order in memory whatever the machine's byte order.
    const uint8_t px[4] = {c.r, c.g, c.b, c.a};
    uint32_t word;
    std::memcpy(&word, px, 4);
    // The C library's wide fill is a 32-bit fill with the fastest stores the machine has.
    static_assert(sizeof(wchar_t) == 4);
    std::wmemset(reinterpret_cast<wchar_t*>(color_), static_cast<wchar_t>(word),
                 static_cast<size_t>(width_) * height_);
}

void FrameBuffer::clearDepth() {
    if (!depthDirty_ || !depth_) return;
    // Dropped at the call even when the fill is only recorded, so a second clear with no depth
    // write between them costs nothing.
    depthDirty_ = false;
    if (raster::Recording* r = raster::recordingFor(*this)) {
        r->addClearDepth();
        return;
    }
    clearDepthNow();
}

void FrameBuffer::clearDepthNow() {
    std::fill(depth_, depth_ + static_cast<size_t>(width_) * height_, 1.0f);
}

Color32 FrameBuffer::pixel(int x, int y) const {
    // An empty buffer fails this test for every x and y, so the null colour pointer is never
    // indexed.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    settleForRead();
    // In a buffer 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const uint8_t* p = &color_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void FrameBuffer::setPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    settleForWrite();
    uint8_t* p = &color_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
    ++version_;
}

codec::Image FrameBuffer::toImage() const {
    // color_ is read directly below, so pending draws have to land first.
    settleForRead();
    codec::Image img;
    img.width = width_;
    img.height = height_;
    if (color_) img.pixels.assign(color_, color_ + static_cast<size_t>(width_) * height_ * 4);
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
