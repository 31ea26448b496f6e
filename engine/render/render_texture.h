#pragma once
// An off-screen render target: a colour frame buffer with an optional depth buffer, that cameras draw into
// (Camera::setTargetTexture) and that can be sampled like a texture or read back into a Texture2D.
//
// RenderTexture::active() is the read source of Texture2D::ReadPixels(rect, x, y); null means the screen.
// Render textures are owned by shared_ptr (Create), as every engine object is.
#include <memory>

#include "engine/render/frame_buffer.h"
#include "engine/render/texture.h"

namespace eng {

class RenderTexture : public Texture {
public:
    static constexpr const char* kTypeName = "RenderTexture";

    // depthBits 0 (or below) means no depth buffer; 16, 24 and 32 all give a float depth buffer.
    RenderTexture(int width, int height, int depthBits = 24);
    // Null with a log line for a bad size.
    static std::shared_ptr<RenderTexture> Create(int width, int height, int depthBits = 24);
    // Temporary targets are plain new targets here; Release frees the pixels.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 24) {
        return Create(width, height, depthBits);
    }
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt) {
        if (rt) rt->Release();
    }

    int depthBits() const { return depthBits_; }
    FrameBuffer& frameBuffer() { return buffer_; }
    const FrameBuffer& frameBuffer() const { return buffer_; }
    // Frees the pixels; the next draw reallocates them.
    void Release();
    // Reallocates the pixels after a Release (drawing calls it).
    bool ensureCreated();

    TexelView texels() const override;

    static RenderTexture* active();
    static void setActive(RenderTexture* rt);

private:
    int depthBits_ = 0;
    FrameBuffer buffer_;
};

}  // namespace eng
