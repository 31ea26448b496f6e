/*
 * Manages off-screen targets: their creation, the freeing and rebuilding of their pixels, a
 * process-wide pool of temporary ones, and the active target. A temporary target goes from
 * GetTemporary to its user and back through ReleaseTemporary, which keeps it for the next request
 * of the same size and depth use. Releasing pixels keeps the dimensions, and ensureCreated relies
 * on that to rebuild the buffer.
 */
#include "engine/render/render_texture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace eng {
namespace {
Ref<RenderTexture>& activeSlot() {
    static Ref<RenderTexture> active;
    return active;
}

// Temporary targets given back, oldest first.
std::vector<std::shared_ptr<RenderTexture>>& pool() {
    static std::vector<std::shared_ptr<RenderTexture>> free;
    return free;
}
}  // namespace

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits) {
    auto& free = pool();
    const bool depth = depthBits > 0;
    // Newest first: its pages are the likeliest to be warm.
    for (size_t i = free.size(); i-- > 0;) {
        // A copy of the pointer, so the target outlives the erase of its pool entry. Erasing at i
        // moves only entries already visited, so the backward walk stays valid.
        std::shared_ptr<RenderTexture> rt = free[i];
        if (rt->destroyed()) {
            free.erase(free.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Only the presence of depth has to match: a request for 16 bits can take a target made
        // with 24, and depthBits_ is updated below.
        if (rt->width() != width || rt->height() != height || (rt->depthBits() > 0) != depth) continue;
        free.erase(free.begin() + static_cast<std::ptrdiff_t>(i));
        // Its pixels may have been freed by Release. If they cannot be allocated again, the target
        // is dropped from the pool and the search goes on.
        if (!rt->ensureCreated()) continue;
        rt->depthBits_ = depth ? depthBits : 0;
        rt->buffer_.clear({0, 0, 0, 0});
        if (depth) rt->buffer_.clearDepth();
        return rt;
    }
    std::shared_ptr<RenderTexture> rt = Create(width, height, depthBits);
    // The mark stays for the target's life and is what lets ReleaseTemporary pool it.
    if (rt) rt->temporary_ = true;
    return rt;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt) {
    if (!rt) return;
    if (!rt->temporary_ || rt->destroyed()) {
        rt->Release();
        return;
    }
    auto& free = pool();
    // A second entry for the same target would let two callers receive it at once.
    if (std::find(free.begin(), free.end(), rt) != free.end()) return;  // given back twice
    // A pooled target must not stay the read source, since its next user will clear and redraw it.
    if (activeSlot().get() == rt.get()) activeSlot() = Ref<RenderTexture>();
    free.push_back(rt);
    // With eight waiting, a ninth pushes out the one at the front, which was given back first.
    if (free.size() > static_cast<size_t>(kPoolSize)) free.erase(free.begin());
}

int RenderTexture::pooledCount() {
    return static_cast<int>(pool().size());
}

RenderTexture::RenderTexture(int width, int height, int depthBits) : depthBits_(depthBits > 0 ? depthBits : 0) {
    filter_ = FilterMode::Bilinear;
    // The size is recorded only if the allocation worked; ensureCreated takes a width of 0 as a
    // target that cannot be rebuilt.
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

// The view refers to the buffer's own pixels, so take a new one after Release or a rebuild.
// Without pixels it is the default view.
TexelView RenderTexture::texels() const {
    TexelView v;
    if (buffer_.empty()) return v;
    v.data = buffer_.data();
    v.width = buffer_.width();
    v.height = buffer_.height();
    v.filter = filter_;
    v.wrap = wrap_;
    v.source = buffer_.storeId();
    v.version = buffer_.version();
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
