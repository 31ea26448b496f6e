#include "engine/ui/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/redraw.h"
#include "engine/core/time.h"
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

// What a pass drew, kept for drawing again: one entry per drawQuads call.
struct KeptDraw {
    std::shared_ptr<Texture> texture;
    std::vector<UIVertex> vertices;
    bool clipped = false;
    Rect clip;
};

void drawItem(FrameBuffer& target, const CanvasItem& item, std::vector<KeptDraw>* keep) {
    Graphic* g = item.graphic;
    if (!item.visible || !g->isActiveAndEnabled()) return;
    Color tint = g->tint();
    float alpha = tint.a * item.alpha;
    if (alpha <= 0.0f) return;
    if (item.clipped && (item.clip.width <= 0.0f || item.clip.height <= 0.0f)) return;
    const VertexHelper& mesh = item.rectIsOwn ? g->mesh(item.rect) : g->mesh();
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
    auto textureOf = [&](int q) -> const std::shared_ptr<Texture>& {
        const auto& t = mesh.quadTexture(q);
        return t ? t : main;
    };
    while (start < quads) {
        const std::shared_ptr<Texture>& tex = textureOf(start);
        int end = start + 1;
        while (end < quads && textureOf(end) == tex)
            ++end;
        const std::span<const UIVertex> run(verts.data() + start * 4, static_cast<size_t>(end - start) * 4);
        Renderer2D::drawQuads(target, run, tex.get(), clip);
        if (keep) keep->push_back({tex, {run.begin(), run.end()}, clip != nullptr, clip ? *clip : Rect{}});
        start = end;
    }
}

// A pass's draws are kept while nothing that can show changes (Redraw's count and signature, no fade
// running, the same target), so that a still page is drawn again without the canvas walk, layout and
// meshes. Keeping starts with the first frame that finds nothing changed, so moving pages copy nothing.
struct KeptPass {
    bool overlay = false;
    const Camera* camera = nullptr;
    const FrameBuffer* target = nullptr;
    int width = 0, height = 0;
    uint64_t count = 0, signature = 0;
    bool built = false, kept = false;
    std::vector<KeptDraw> draws;
};

KeptPass& keptPass(bool overlay, const Camera* camera) {
    static std::vector<KeptPass> passes;
    // The passes of cameras gone let go of their draws (and the textures these hold); a new camera at a
    // gone one's address starts afresh.
    const std::vector<Camera*> cameras = Camera::allCameras();
    std::erase_if(passes, [&](const KeptPass& k) {
        return k.camera && std::find(cameras.begin(), cameras.end(), k.camera) == cameras.end();
    });
    for (KeptPass& k : passes)
        if (k.overlay == overlay && k.camera == camera) return k;
    passes.push_back({});
    passes.back().overlay = overlay;
    passes.back().camera = camera;
    return passes.back();
}

// The passes of one frame (each camera's and the overlay's) share one canvas walk while nothing that can
// show changed between them, and only when the layout the walk applied moved nothing: layout that has
// settled gives the same walk again.
// Held by the pass drawing them, in case anything it calls walks again.
std::shared_ptr<const std::vector<CanvasBatch>> frameBatches(uint64_t signature) {
    static std::shared_ptr<const std::vector<CanvasBatch>> batches;
    static int frame = -1;
    static uint64_t count = 0, seen = 0;
    static bool settled = false;
    if (settled && frame == Time::frameCount && count == Redraw::count() && seen == signature) return batches;
    const uint64_t before = Redraw::count();
    batches = std::make_shared<const std::vector<CanvasBatch>>(CanvasBatches::collect(true));
    settled = Redraw::count() == before;
    frame = Time::frameCount;
    count = before;
    seen = signature;
    return batches;
}

void drawBatches(RenderContext& ctx, bool overlay) {
    KeptPass& kept = keptPass(overlay, overlay ? nullptr : ctx.camera);
    const uint64_t signature = Redraw::signature();
    const bool still = kept.built && kept.count == Redraw::count() && kept.signature == signature &&
                       kept.target == &ctx.target && kept.width == ctx.target.width() &&
                       kept.height == ctx.target.height() && !Redraw::animating(Time::unscaledTime);
    if (still && kept.kept) {
        for (const KeptDraw& d : kept.draws)
            Renderer2D::drawQuads(ctx.target, d.vertices, d.texture.get(), d.clipped ? &d.clip : nullptr);
        return;
    }
    kept.draws.clear();
    kept.kept = still;
    const auto batches = frameBatches(signature);
    for (const auto& b : *batches) {
        if (overlay ? !b.overlay : (b.overlay || b.camera != ctx.camera)) continue;
        for (const auto& item : b.items)
            drawItem(ctx.target, item, still ? &kept.draws : nullptr);
    }
    kept.built = true;
    kept.target = &ctx.target;
    kept.width = ctx.target.width();
    kept.height = ctx.target.height();
    // Meshes built on demand while drawing count as changes already seen.
    kept.count = Redraw::count();
    kept.signature = signature;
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
