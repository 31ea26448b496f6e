#include "engine/render/render_texture.h"

#include <string>

#include "engine/core/log.h"

namespace eng {
namespace {
Ref<RenderTexture>& activeSlot() {
    static Ref<RenderTexture> active;
    return active;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits) : depthBits_(depthBits > 0 ? depthBits : 0) {
    filter_ = FilterMode::Bilinear;
    if (buffer_.resize(width, height, depthBits_ > 0)) {
        width_ = width;
        height_ = height;
    }
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depthBits) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        Log::error("RenderTexture: refused size " + std::to_string(width) + " x " + std::to_string(height));
        return nullptr;
    }
    return makeObject<RenderTexture>(width, height, depthBits);
}

void RenderTexture::Release() {
    buffer_ = FrameBuffer();
}

bool RenderTexture::ensureCreated() {
    if (width_ == 0) return false;
    if (buffer_.empty()) return buffer_.resize(width_, height_, depthBits_ > 0);
    return true;
}

TexelView RenderTexture::texels() const {
    TexelView v;
    if (buffer_.empty()) return v;
    v.data = buffer_.data();
    v.width = buffer_.width();
    v.height = buffer_.height();
    v.filter = filter_;
    v.wrap = wrap_;
    return v;
}

RenderTexture* RenderTexture::active() {
    return activeSlot().get();
}
void RenderTexture::setActive(RenderTexture* rt) {
    // A checked handle needs shared ownership; a target made some other way cannot be kept.
    if (rt && rt->weak_from_this().expired()) {
        Log::error("RenderTexture::setActive: the target is not owned by a shared_ptr; ignored");
        return;
    }
    activeSlot() = Ref<RenderTexture>(rt);
}

}  // namespace eng
