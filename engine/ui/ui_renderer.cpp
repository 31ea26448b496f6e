#include "engine/ui/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/renderer_2d.h"
#include "engine/ui/canvas_batches.h"
#include "engine/ui/graphic.h"

namespace eng {
namespace {

uint8_t scaleByte(uint8_t c, float k) {
    return static_cast<uint8_t>(std::lround(static_cast<float>(c) * Mathf::Clamp01(k)));
}

// scaleByte by one factor for many bytes: a factor of 1 or more keeps them (c x 1 is c).
struct ByteScale {
    float k;
    bool keeps;
    explicit ByteScale(float factor) : k(factor), keeps(factor >= 1.0f) {}
    uint8_t operator()(uint8_t c) const { return keeps ? c : scaleByte(c, k); }
};

void drawItem(FrameBuffer& target, const CanvasItem& item) {
    Graphic* g = item.graphic;
    if (!item.visible || !g->isActiveAndEnabled()) return;
    Color tint = g->tint();
    float alpha = tint.a * item.alpha;
    if (alpha <= 0.0f) return;
    if (item.clipped && (item.clip.width <= 0.0f || item.clip.height <= 0.0f)) return;
    const VertexHelper& mesh = g->mesh();
    if (mesh.quadCount() == 0) return;
    // Scratch for the placed vertices: the draws below copy what they keep.
    static thread_local std::vector<UIVertex> verts;
    verts.assign(mesh.vertices().begin(), mesh.vertices().end());
    const ByteScale r(tint.r), gr(tint.g), b(tint.b), a(alpha);
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (auto& v : verts) {
        Vec3 p = item.localToWorld.MultiplyPoint3x4({v.position.x, v.position.y, 0});
        v.position = {p.x, p.y};
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
        v.color = {r(v.color.r), gr(v.color.g), b(v.color.b), a(v.color.a)};
    }
    // Off the target or outside the masks: nothing to draw.
    Rect visible{0, 0, static_cast<float>(target.width()), static_cast<float>(target.height())};
    if (item.clipped) visible = item.clip;
    if (x1 <= visible.xMin() || x0 >= visible.xMax() || y1 <= visible.yMin() || y0 >= visible.yMax()) return;
    std::shared_ptr<Texture> main = g->mainTexture();
    const Rect* clip = item.clipped ? &item.clip : nullptr;
    // Consecutive quads on one texture go in one call.
    int quads = mesh.quadCount();
    int start = 0;
    auto textureOf = [&](int q) -> const Texture* {
        const auto& t = mesh.quadTexture(q);
        return t ? t.get() : main.get();
    };
    while (start < quads) {
        const Texture* tex = textureOf(start);
        int end = start + 1;
        while (end < quads && textureOf(end) == tex)
            ++end;
        Renderer2D::drawQuads(target,
                              std::span<const UIVertex>(verts.data() + start * 4, static_cast<size_t>(end - start) * 4),
                              tex, clip);
        start = end;
    }
}

void drawBatches(RenderContext& ctx, bool overlay) {
    std::vector<CanvasBatch> batches = CanvasBatches::collect(true);
    for (const auto& b : batches) {
        if (overlay ? !b.overlay : (b.overlay || b.camera != ctx.camera)) continue;
        for (const auto& item : b.items)
            drawItem(ctx.target, item);
    }
}

}  // namespace

void UiRenderer::drawOverlay(RenderContext& ctx) {
    drawBatches(ctx, true);
}

void UiRenderer::drawForCamera(RenderContext& ctx) {
    if (ctx.camera) drawBatches(ctx, false);
}

void UiRenderer::installPasses() {
    static bool done = false;
    if (done) return;
    done = true;
    RenderPipeline::addLayerPass(PassStage::AfterCamera, [](RenderContext& ctx) { UiRenderer::drawForCamera(ctx); });
    RenderPipeline::addLayerPass(PassStage::Overlay, [](RenderContext& ctx) { UiRenderer::drawOverlay(ctx); });
}

}  // namespace eng
