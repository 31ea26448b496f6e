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
    // Temporary targets come from a pool by size and depth buffer, so that repeated captures do not map
    // fresh memory each time: a target given back by ReleaseTemporary is handed out again with its colour
    // cleared to transparent black and its depth to 1. Null with a log line for a bad size.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 24);
    // Gives a temporary target back to the pool (a target made by Create has its pixels freed instead).
    // The caller must not draw into it afterwards.
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt);
    // Targets waiting in the pool (at most kPoolSize; the oldest go first).
    static int pooledCount();
    static constexpr int kPoolSize = 8;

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
    bool temporary_ = false;
    FrameBuffer buffer_;
};

}  // namespace eng
