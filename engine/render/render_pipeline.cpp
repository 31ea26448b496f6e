#include "engine/render/render_pipeline.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/raster_queue.h"
#include "engine/render/rasterizer.h"
#include "engine/render/screen.h"
#include "engine/render/particle_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace eng {
namespace {

struct PassEntry {
    int id;
    PassStage stage;
    int order;
    std::shared_ptr<RenderPipeline::LayerPass> fn;
};

struct PipelineState {
    std::vector<PassEntry> passes;
    int nextId = 1;
    std::vector<RenderContext*> contexts;  // innermost last (Camera::Render may nest)
};

PipelineState& state() {
    static PipelineState s;
    return s;
}

float colorByte(float v) {
    return std::isfinite(v) ? Mathf::Clamp01(v) * 255.0f : 0.0f;
}

uint8_t unitByte(float v) {
    return static_cast<uint8_t>(std::lround(colorByte(v)));
}

// What one camera draws, gathered from the scene tree in sibling order.
struct Drawable {
    Renderer* renderer;
    bool sprite;  // drawn blended with no depth test: sprites and particles
    int queue;
    int order;
    float distance;
    size_t index;
};

// `parentWorld` is the parent's local-to-world matrix (null for a root), worked out once for all its
// children: the same position Transform::position() gives, without the walk up per object.
void gather(const GameObject& o, int mask, std::vector<Drawable>& opaque, std::vector<Drawable>& blended,
            const Mat4& view, const Mat4* parentWorld) {
    if (o.destroyed() || !o.activeInHierarchy()) return;
    if (mask & (1 << (o.layer() & 31))) {
        for (const auto& c : o.components()) {
            Renderer* r = c->asRenderer();
            if (!r || r->destroyed() || !r->enabled() || r->kind() == Renderer::Kind::Other) continue;
            const bool sprite = r->kind() != Renderer::Kind::Mesh;
            const Material* m = r->sharedMaterial().get();
            const Vec3 local = o.transform()->localPosition();
            const Vec3 position = parentWorld ? parentWorld->MultiplyPoint3x4(local) : local;
            const float distance = -view.MultiplyPoint3x4(position).z;
            Drawable d{r, sprite, m ? m->renderQueue : 2000, r->sortingOrder, distance, 0};
            if (sprite || (m && m->transparent)) {
                d.index = blended.size();
                blended.push_back(d);
            } else {
                d.index = opaque.size();
                opaque.push_back(d);
            }
        }
    }
    if (o.children().empty()) return;
    const Mat4 world = o.transform()->localToWorldMatrix();
    for (const auto& ch : o.children())
        gather(*ch, mask, opaque, blended, view, &world);
}

void drawSprite(FrameBuffer& fb, SpriteRenderer& sr, const Mat4& viewProj, Rect vp, const raster::Clip& clip) {
    const Sprite* sprite = sr.sprite.get();
    if (!sprite || sprite->destroyed() || !sprite->texture()) return;
    const Rect r = sprite->rect();
    const float ppu = sprite->pixelsPerUnit();
    const float w = r.width / ppu, h = r.height / ppu;
    const float l = -sprite->pivot().x * w, b = -sprite->pivot().y * h;
    const float fx = sr.flipX ? -1.0f : 1.0f, fy = sr.flipY ? -1.0f : 1.0f;
    const Vec3 local[4] = {
        {l * fx, b * fy, 0}, {l * fx, (b + h) * fy, 0}, {(l + w) * fx, (b + h) * fy, 0}, {(l + w) * fx, b * fy, 0}};
    const std::array<Vec2, 4> uv = sprite->uv();
    const Material* m = sr.sharedMaterial().get();
    const Color tint = sr.color * (m && !m->destroyed() ? m->GetColor("_Color") : Color::white());
    const Mat4 mvp = viewProj * sr.transform()->localToWorldMatrix();

    raster::Paint paint;
    paint.texture = sprite->texture()->texels();
    paint.clip = clip;
    raster::ClipVertex cv[4];
    bool affine = true, anyInside = false;
    for (int i = 0; i < 4; ++i) {
        cv[i].pos = mvp * Vec4{local[i].x, local[i].y, local[i].z, 1.0f};
        cv[i].u = uv[i].x;
        cv[i].v = uv[i].y;
        cv[i].r = colorByte(tint.r);
        cv[i].g = colorByte(tint.g);
        cv[i].b = colorByte(tint.b);
        cv[i].a = colorByte(tint.a);
        if (cv[i].pos.w != 1.0f) affine = false;
        if (cv[i].pos.z >= -1.0f && cv[i].pos.z <= 1.0f) anyInside = true;
    }
    if (affine) {
        if (!anyInside) return;
        UIVertex q[4];
        const Color32 c = Color32::FromColor(tint);
        for (int i = 0; i < 4; ++i) {
            const float x = vp.x + (cv[i].pos.x * 0.5f + 0.5f) * vp.width;
            const float y = vp.y + (cv[i].pos.y * 0.5f + 0.5f) * vp.height;
            if (!(std::fabs(x) <= raster::kMaxCoord) || !(std::fabs(y) <= raster::kMaxCoord)) {
                affine = false;
                break;
            }
            q[i] = {{x, y}, uv[i], c};
        }
        if (affine) {
            raster::quad(fb, q, paint);
            return;
        }
    }
    raster::clipTriangle(fb, cv[0], cv[1], cv[2], vp, paint);
    raster::clipTriangle(fb, cv[0], cv[2], cv[3], vp, paint);
}

void drawParticles(FrameBuffer& fb, ParticleSystemRenderer& pr, const Mat4& viewProj, Rect vp, const raster::Clip& clip) {
    const Sprite* sprite = pr.sprite.get();
    if (!sprite || sprite->destroyed() || !sprite->texture() || pr.particles.empty()) return;
    const std::array<Vec2, 4> uv = sprite->uv();
    const Material* m = pr.sharedMaterial().get();
    const Color tint = m && !m->destroyed() ? m->GetColor("_Color") : Color::white();
    raster::Paint paint;
    paint.texture = sprite->texture()->texels();
    paint.clip = clip;
    for (const RenderParticle& p : pr.particles) {
        const float h = p.size * 0.5f;
        if (!(h > 0.0f)) continue;
        const float rad = p.rotation * 3.14159265f / 180.0f;
        const float c = std::cos(rad) * h, s = std::sin(rad) * h;
        const Vec3 corner[4] = {{-c + s, -s - c, 0}, {-c - s, -s + c, 0}, {c - s, s + c, 0}, {c + s, s - c, 0}};
        const Color col = p.color * tint;
        raster::ClipVertex cv[4];
        for (int i = 0; i < 4; ++i) {
            const Vec3 w{p.position.x + corner[i].x, p.position.y + corner[i].y, p.position.z};
            cv[i].pos = viewProj * Vec4{w.x, w.y, w.z, 1.0f};
            cv[i].u = uv[i].x;
            cv[i].v = uv[i].y;
            cv[i].r = colorByte(col.r);
            cv[i].g = colorByte(col.g);
            cv[i].b = colorByte(col.b);
            cv[i].a = colorByte(col.a);
        }
        raster::clipTriangle(fb, cv[0], cv[1], cv[2], vp, paint);
        raster::clipTriangle(fb, cv[0], cv[2], cv[3], vp, paint);
    }
}

// What a material asks of the rasteriser, read once per camera render: thousands of objects share a few
// materials, and the lookups by name added up.
struct MeshLook {
    raster::Paint paint;
    Color tint;
};
using MeshLooks = std::unordered_map<const Material*, MeshLook>;

const MeshLook& meshLook(MeshLooks& looks, const Material* m) {
    auto [it, added] = looks.try_emplace(m);
    if (!added) return it->second;
    raster::Paint& paint = it->second.paint;
    const std::shared_ptr<Texture> tex = m->mainTexture();
    if (tex && !tex->destroyed()) paint.texture = tex->texels();
    paint.shade = m->shader() == "Unlit/NumberOverlay" ? raster::Shade::NumberOverlay : raster::Shade::Modulate;
    paint.numAlpha = unitByte(m->GetFloat("_NumAlpha"));
    paint.blend = m->transparent ? BlendMode::Alpha : BlendMode::Opaque;
    paint.depthTest = true;
    paint.depthWrite = !m->transparent;
    paint.cull = m->cull;
    it->second.tint = m->GetColor("_Color");
    return it->second;
}

void drawMesh(FrameBuffer& fb, MeshRenderer& mr, const Mat4& viewProj, Rect vp, const raster::Clip& clip,
              MeshLooks& looks) {
    MeshFilter* mf = mr.filter();
    const Mesh* mesh = mf ? mf->sharedMesh.get() : nullptr;
    if (!mesh || mesh->destroyed() || mesh->vertices().empty() || mesh->triangles().empty()) return;
    static const Material kDefault;
    const Material* m = mr.sharedMaterial().get();
    if (!m || m->destroyed()) m = &kDefault;

    const MeshLook& look = meshLook(looks, m);
    raster::Paint paint = look.paint;
    paint.clip = clip;
    const Color tint = look.tint;
    const Mat4 mvp = viewProj * mr.transform()->localToWorldMatrix();
    const auto& verts = mesh->vertices();
    const bool colors = mesh->colorsUsable(), uvs = mesh->uvUsable();
    static thread_local std::vector<raster::ClipVertex> cv;
    cv.resize(verts.size());
    const float tr = colorByte(tint.r), tg = colorByte(tint.g), tb = colorByte(tint.b), ta = colorByte(tint.a);
    for (size_t i = 0; i < verts.size(); ++i) {
        raster::ClipVertex& v = cv[i];
        v.pos = mvp * Vec4{verts[i].x, verts[i].y, verts[i].z, 1.0f};
        if (uvs) {
            v.u = mesh->uv()[i].x;
            v.v = mesh->uv()[i].y;
        }
        if (colors) {
            const Color32 c = mesh->colors32()[i];
            v.r = c.r * tr / 255.0f;
            v.g = c.g * tg / 255.0f;
            v.b = c.b * tb / 255.0f;
            v.a = c.a * ta / 255.0f;
        } else {
            v.r = tr;
            v.g = tg;
            v.b = tb;
            v.a = ta;
        }
    }
    const auto& idx = mesh->triangles();
    const size_t n = verts.size();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        if (idx[i] >= n || idx[i + 1] >= n || idx[i + 2] >= n) continue;
        raster::clipTriangle(fb, cv[idx[i]], cv[idx[i + 1]], cv[idx[i + 2]], vp, paint);
    }
}

void clearViewport(FrameBuffer& fb, const Camera& cam, const raster::Clip& clip, bool toScreen) {
    const bool color = cam.clearFlags == CameraClearFlags::SolidColor || cam.clearFlags == CameraClearFlags::Skybox;
    const bool depth = color || cam.clearFlags == CameraClearFlags::Depth;
    const bool whole = clip.x0 == 0 && clip.y0 == 0 && clip.x1 == fb.width() && clip.y1 == fb.height();
    if (color) {
        Color32 c = Color32::FromColor(cam.backgroundColor);
        if (toScreen) c.a = 255;  // the screen has no transparency
        if (whole) {
            fb.clear(c);
        } else {
            raster::Paint p;
            p.blend = BlendMode::Opaque;
            p.clip = clip;
            raster::rect(fb, static_cast<float>(clip.x0), static_cast<float>(clip.y0), static_cast<float>(clip.x1),
                         static_cast<float>(clip.y1), 0, 0, 1, 1, c, p);
        }
    }
    if (depth && fb.hasDepth()) {
        if (whole) {
            fb.clearDepth();
        } else {
            for (int y = clip.y0; y < clip.y1; ++y)
                std::fill(fb.depth() + static_cast<size_t>(y) * fb.width() + clip.x0,
                          fb.depth() + static_cast<size_t>(y) * fb.width() + clip.x1, 1.0f);
        }
    }
}

void runPasses(PassStage stage, RenderContext& ctx) {
    std::vector<PassEntry> snapshot;
    for (const PassEntry& p : state().passes)
        if (p.stage == stage) snapshot.push_back(p);
    std::stable_sort(snapshot.begin(), snapshot.end(),
                     [](const PassEntry& a, const PassEntry& b) { return a.order < b.order; });
    for (const PassEntry& p : snapshot) {
        // Skip passes removed by an earlier pass of this run.
        const auto& live = state().passes;
        if (std::none_of(live.begin(), live.end(), [&](const PassEntry& e) { return e.id == p.id; })) continue;
        World::guarded("render pass", [&] { (*p.fn)(ctx); });
    }
}

struct ContextScope {
    explicit ContextScope(RenderContext& ctx) {
        state().contexts.push_back(&ctx);
        GL::beginCamera();
    }
    ~ContextScope() {
        GL::endCamera();
        state().contexts.pop_back();
    }
};

}  // namespace

Vec3 RenderContext::worldToPixel(Vec3 world) const {
    const Vec4 clip = viewProjection * Vec4{world.x, world.y, world.z, 1.0f};
    const float w = clip.w != 0.0f ? clip.w : 1e-20f;
    const float depth = camera ? -camera->worldToCameraMatrix().MultiplyPoint3x4(world).z : 0.0f;
    return {pixelRect.x + (clip.x / w * 0.5f + 0.5f) * pixelRect.width,
            pixelRect.y + (clip.y / w * 0.5f + 0.5f) * pixelRect.height, depth};
}

int RenderPipeline::addLayerPass(PassStage stage, LayerPass pass, int order) {
    PipelineState& s = state();
    const int id = s.nextId++;
    s.passes.push_back({id, stage, order, std::make_shared<LayerPass>(std::move(pass))});
    return id;
}

void RenderPipeline::removeLayerPass(int id) {
    std::erase_if(state().passes, [id](const PassEntry& p) { return p.id == id; });
}

RenderContext* RenderPipeline::currentContext() {
    auto& c = state().contexts;
    return c.empty() ? nullptr : c.back();
}

void RenderPipeline::renderCamera(Camera& cam) {
    if (cam.destroyed() || !cam.gameObject()) return;
    FrameBuffer* target;
    bool toScreen = false;
    if (const auto& rt = cam.targetTexture()) {
        if (!rt->ensureCreated()) return;
        target = &rt->frameBuffer();
    } else {
        target = &Screen::frameBuffer();
        toScreen = true;
    }
    const Rect pr = cam.pixelRect();
    if (target->empty() || pr.width <= 0 || pr.height <= 0) return;
    const raster::Clip clip = raster::makeClip(*target, &pr);
    clearViewport(*target, cam, clip, toScreen);

    const Mat4 view = cam.worldToCameraMatrix();
    const Mat4 viewProj = cam.projectionMatrix() * view;
    std::vector<Drawable> opaque, blended;
    for (const auto& root : World::current().roots())
        gather(*root, cam.cullingMask, opaque, blended, view, nullptr);
    // Front to back within a queue, so the depth test turns away hidden pixels before they are shaded;
    // scene order breaks ties.
    std::stable_sort(opaque.begin(), opaque.end(), [](const Drawable& a, const Drawable& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        return a.distance < b.distance;
    });
    // Back to front within one sorting order; scene order breaks ties.
    std::stable_sort(blended.begin(), blended.end(), [](const Drawable& a, const Drawable& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.index < b.index;
    });
    MeshLooks looks;
    for (const auto* list : {&opaque, &blended})
        for (const Drawable& d : *list) {
            if (d.renderer->kind() == Renderer::Kind::Particles)
                drawParticles(*target, static_cast<ParticleSystemRenderer&>(*d.renderer), viewProj, pr, clip);
            else if (d.sprite)
                drawSprite(*target, static_cast<SpriteRenderer&>(*d.renderer), viewProj, pr, clip);
            else
                drawMesh(*target, static_cast<MeshRenderer&>(*d.renderer), viewProj, pr, clip, looks);
        }

    RenderContext ctx{*target, &cam, toScreen, pr, viewProj};
    ContextScope scope(ctx);
    runPasses(PassStage::AfterCamera, ctx);
    Ref<GameObject> owner(cam.gameObject());
    std::vector<std::shared_ptr<Component>> comps = cam.gameObject()->components();
    for (const auto& c : comps) {
        if (!owner || c->destroyed() || !c->isActiveAndEnabled()) continue;
        World::guarded(c.get(), "OnPostRender", [&] { c->OnPostRender(); });
    }
    target->touch();
}

void RenderPipeline::renderFrame(World& world) {
    (void)world;  // cameras register themselves; the scene walked is the current world's
    FrameBuffer& screen = Screen::frameBuffer();
    std::vector<Camera*> cams = Camera::allCameras();
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // Without a camera that clears the whole screen first, last frame's picture must not show through.
    bool cleared = false;
    for (Camera* c : cams) {
        if (c->targetTexture()) continue;
        const Rect r = c->pixelRect();
        cleared = (c->clearFlags == CameraClearFlags::SolidColor || c->clearFlags == CameraClearFlags::Skybox) &&
                  r.x <= 0 && r.y <= 0 && r.xMax() >= screen.width() && r.yMax() >= screen.height();
        break;
    }
    if (!cleared) {
        screen.clear({0, 0, 0, 255});
        screen.clearDepth();
    }
    for (Camera* c : cams) {
        Ref<Camera> alive(c);
        if (alive && alive->isActiveAndEnabled()) renderCamera(*c);
    }
    RenderContext ctx{
        screen, nullptr, true, Rect{0, 0, static_cast<float>(screen.width()), static_cast<float>(screen.height())},
        Mat4::Ortho(0, static_cast<float>(screen.width()), 0, static_cast<float>(screen.height()), -1, 1)};
    {
        ContextScope scope(ctx);
        runPasses(PassStage::Overlay, ctx);
    }
    raster::runPending();
}

int installRender(World& world) {
    World* w = &world;
    return world.addHook(Phase::Render, [w] { RenderPipeline::renderFrame(*w); });
}

}  // namespace eng
