#include "engine/render/render_pipeline.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/redraw.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_renderer.h"
#include "engine/render/raster_queue.h"
#include "engine/render/rasterizer.h"
#include "engine/render/screen.h"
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
    size_t gathered = 0;                   // meshes and particle systems the cameras found in this frame

    // Drawing only the frames that change.
    bool onlyChanges = false;
    bool drawn = true;
    bool anyDrawn = false;
    bool settled = false;
    bool keepDrawing = false;
    uint64_t lastCount = 0;
    uint64_t lastSignature = 0;
    bool verify = false;
    int mismatches = 0;
    std::vector<uint8_t> lastPicture;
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
    raster::Paint paint;  // with the camera's clip
    Color tint;
};
using MeshLooks = std::unordered_map<const Material*, MeshLook>;  // node-based: looks stay where they are

const MeshLook& meshLook(MeshLooks& looks, const Material* m, const raster::Clip& clip) {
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
    paint.clip = clip;
    it->second.tint = m->GetColor("_Color");
    return it->second;
}

// One mesh renderer's draw, worked out on the drawing thread (everything that reads components and
// materials); its triangles are then mapped to the screen by the band threads in pieces, and recorded
// in drawing order.
struct MeshDraw {
    const Mesh* mesh;
    const Material* material;  // as the renderer has it (null or destroyed: the default)
    Mat4 mvp;
    const MeshLook* look;  // the material's, once resolved
};

// A run of one mesh's triangles, mapped by one job: its screen vertices are out[first, last) of the
// job's list. Pieces are made in drawing order, so that the draws read the jobs' lists front to back.
struct MeshPiece {
    uint32_t draw;
    uint32_t firstTriangle, triangles;
    uint32_t job = 0;
    size_t first = 0, last = 0;
};

// The mesh a renderer draws, or null when it draws nothing.
const Mesh* meshOf(MeshRenderer& mr) {
    MeshFilter* mf = mr.filter();
    const Mesh* mesh = mf ? mf->sharedMesh.get() : nullptr;
    if (!mesh || mesh->destroyed() || mesh->vertices().empty() || mesh->triangles().empty()) return nullptr;
    return mesh;
}

// Triangles [first, first + count) of a draw's mesh in clip space, handed to `emit` in order. Only the
// vertices they use (the span between the lowest and highest index) are transformed.
template <class Emit>
void forTriangles(const MeshDraw& d, uint32_t first, uint32_t count, std::vector<raster::ClipVertex>& cv,
                  Emit&& emit) {
    const Mesh& mesh = *d.mesh;
    const auto& verts = mesh.vertices();
    const auto& idx = mesh.triangles();
    const size_t n = verts.size();
    const size_t i0 = size_t{first} * 3, i1 = i0 + size_t{count} * 3;
    uint32_t lo = UINT32_MAX, hi = 0;
    for (size_t i = i0; i < i1; ++i)
        if (idx[i] < n) {
            lo = std::min(lo, idx[i]);
            hi = std::max(hi, idx[i]);
        }
    if (lo > hi) return;
    const Mat4& mvp = d.mvp;
    const bool colors = mesh.colorsUsable(), uvs = mesh.uvUsable();
    cv.resize(hi - lo + 1);
    const Color tint = d.look->tint;
    const float tr = colorByte(tint.r), tg = colorByte(tint.g), tb = colorByte(tint.b), ta = colorByte(tint.a);
    for (uint32_t i = lo; i <= hi; ++i) {
        raster::ClipVertex& v = cv[i - lo];
        v.pos = mvp * Vec4{verts[i].x, verts[i].y, verts[i].z, 1.0f};
        if (uvs) {
            v.u = mesh.uv()[i].x;
            v.v = mesh.uv()[i].y;
        }
        if (colors) {
            const Color32 c = mesh.colors32()[i];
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
    for (size_t i = i0; i + 2 < i1; i += 3) {
        if (idx[i] >= n || idx[i + 1] >= n || idx[i + 2] >= n) continue;
        emit(cv[idx[i] - lo], cv[idx[i + 1] - lo], cv[idx[i + 2] - lo]);
    }
}

// A piece's triangles in target pixels, appended to `out` as vertex triples.
void mapPiece(const MeshDraw& d, const MeshPiece& piece, Rect vp, std::vector<raster::ClipVertex>& cv,
              std::vector<raster::ScreenVertex>& out) {
    forTriangles(d, piece.firstTriangle, piece.triangles, cv,
                 [&](const raster::ClipVertex& a, const raster::ClipVertex& b, const raster::ClipVertex& c) {
                     raster::clipTriangleTo(a, b, c, vp, d.look->paint, out);
                 });
}

// A whole mesh drawn at once on this thread, each triangle as it is worked out: for targets that are
// not recorded, where handing the triangles over between threads costs more than working them out.
void drawMeshNow(FrameBuffer& fb, const MeshDraw& d, Rect vp) {
    thread_local std::vector<raster::ClipVertex> cv;
    forTriangles(d, 0, static_cast<uint32_t>(d.mesh->triangles().size() / 3), cv,
                 [&](const raster::ClipVertex& a, const raster::ClipVertex& b, const raster::ClipVertex& c) {
                     raster::clipTriangle(fb, a, b, c, vp, d.look->paint);
                 });
}

// Meshes are mapped in pieces of at most this many triangles, and jobs take pieces in order until they
// hold about an even share of the triangles (at least kJobTriangles).
constexpr uint32_t kPieceTriangles = 2048;
constexpr size_t kJobTriangles = 512;

// Maps the mesh draws, in the given order, into the jobs' screen vertices, on the band threads when
// there is enough work.
void mapMeshes(const std::vector<MeshDraw>& draws, const std::vector<uint32_t>& order,
               std::vector<MeshPiece>& pieces, Rect vp, std::vector<std::vector<raster::ScreenVertex>>& spare) {
    pieces.clear();
    size_t total = 0;
    for (uint32_t d : order) {
        const auto triangles = static_cast<uint32_t>(draws[d].mesh->triangles().size() / 3);
        for (uint32_t t = 0; t < triangles; t += kPieceTriangles)
            pieces.push_back({d, t, std::min(kPieceTriangles, triangles - t)});
        total += triangles;
    }
    const size_t threads = static_cast<size_t>(raster::bandThreads());
    const size_t wanted = std::max<size_t>(1, std::min(threads * 4, total / kJobTriangles));
    const size_t share = (total + wanted - 1) / wanted;
    // Jobs: consecutive pieces, [jobStart[j], jobStart[j + 1]).
    std::vector<size_t> jobStart{0};
    size_t held = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (held >= share) {
            jobStart.push_back(i);
            held = 0;
        }
        pieces[i].job = static_cast<uint32_t>(jobStart.size() - 1);
        held += pieces[i].triangles;
    }
    jobStart.push_back(pieces.size());
    const size_t jobs = jobStart.size() - 1;
    if (spare.size() < jobs) spare.resize(jobs);
    raster::runJobs(static_cast<int>(jobs), [&](int job) {
        thread_local std::vector<raster::ClipVertex> cv;
        std::vector<raster::ScreenVertex>& out = spare[static_cast<size_t>(job)];
        out.clear();
        for (size_t i = jobStart[static_cast<size_t>(job)]; i < jobStart[static_cast<size_t>(job) + 1]; ++i) {
            MeshPiece& piece = pieces[i];
            piece.first = out.size();
            mapPiece(draws[piece.draw], piece, vp, cv, out);
            piece.last = out.size();
        }
    });
}

// What one camera draws, gathered from the scene tree in sibling order.
struct Drawable {
    Renderer* renderer;
    bool sprite;  // drawn blended with no depth test: sprites and particles
    int queue;
    int order;
    float distance;
    size_t index;
    uint32_t mesh;  // its mesh draw, or kNoMesh
};
constexpr uint32_t kNoMesh = UINT32_MAX;

// What a walk found: the draws of both lists in scene order and the meshes' draws.
struct Gathered {
    std::vector<Drawable> opaque, blended;
    std::vector<MeshDraw> meshes;

    // Appends what a walk over later objects found, as if this walk had gone on over them.
    void append(Gathered& part) {
        const auto offset = static_cast<uint32_t>(meshes.size());
        for (auto [from, to] : {std::pair{&part.opaque, &opaque}, std::pair{&part.blended, &blended}})
            for (Drawable d : *from) {
                if (d.mesh != kNoMesh) d.mesh += offset;
                d.index = to->size();
                to->push_back(d);
            }
        meshes.insert(meshes.end(), part.meshes.begin(), part.meshes.end());
    }
};

// Sibling groups at least this large are walked on the band threads, in slices of at least kSlice.
constexpr size_t kParallelSiblings = 256;
constexpr size_t kSlice = 64;

// One walk per camera that reads each object once: what it draws, and for meshes everything their draw
// needs, while the object is at hand.
struct Gatherer {
    int mask;
    const Mat4& view;
    const Mat4& viewProj;
    Gathered out;
    // The objects above the one being visited, root first. Their matrices are worked out only once a
    // draw below needs them: most objects (the whole UI) draw nothing here, and a UI object's local
    // matrix reads its parents' rectangles all the way up.
    struct Link {
        const Transform* transform;
        Mat4 local, world;
        bool localKnown = false, worldKnown = false;
    };
    std::vector<Link> chain;

    const Mat4& localAt(size_t i) {
        Link& l = chain[i];
        if (!l.localKnown) {
            l.local = l.transform->localMatrix();
            l.localKnown = true;
        }
        return l.local;
    }
    // Every local matrix of the chain, so that toWorld may run (on any thread).
    void knowChain() {
        for (size_t i = 0; i < chain.size(); ++i)
            localAt(i);
    }
    // Local-to-world of chain[i], under the links above it.
    const Mat4& worldAt(size_t i) {
        Link& l = chain[i];
        if (!l.worldKnown) {
            Mat4 m = localAt(i);
            for (size_t k = i; k-- > 0;)
                m = localAt(k) * m;
            l.world = m;
            l.worldKnown = true;
        }
        return l.world;
    }

    // Local-to-world of a transform with `local` under the chain, multiplied in the order
    // Transform::localToWorldMatrix uses, so that the bits are the same. The chain must be known.
    Mat4 toWorld(const Mat4& local) const {
        Mat4 m = local;
        for (size_t i = chain.size(); i-- > 0;)
            m = chain[i].local * m;
        return m;
    }

    bool drawsHere(const GameObject& o) const {
        if (!(mask & (1 << (o.layer() & 31)))) return false;
        for (const Renderer* r : o.renderers())
            if (!r->destroyed() && r->enabled() && r->kind() != Renderer::Kind::Other) return true;
        return false;
    }

    // The object's own draws, into `into`. Reads the object, its transform, renderers and filters and
    // writes nothing shared, so that slices of plain siblings can be read on several threads.
    void addDraws(const GameObject& o, const Mat4* parentWorld, Gathered& into) const {
        if (!(mask & (1 << (o.layer() & 31)))) return;
        for (Renderer* r : o.renderers()) {
            if (r->destroyed() || !r->enabled() || r->kind() == Renderer::Kind::Other) continue;
            const bool sprite = r->kind() != Renderer::Kind::Mesh;
            const Material* m = r->sharedMaterial().get();
            const Vec3 position = parentWorld ? parentWorld->MultiplyPoint3x4(o.transform()->localPosition())
                                              : o.transform()->localPosition();
            const float distance = -view.MultiplyPoint3x4(position).z;
            Drawable d{r, sprite, m ? m->renderQueue : 2000, r->sortingOrder, distance, 0, kNoMesh};
            if (!sprite)
                if (const Mesh* mesh = meshOf(static_cast<MeshRenderer&>(*r))) {
                    d.mesh = static_cast<uint32_t>(into.meshes.size());
                    into.meshes.push_back({mesh, m, viewProj * toWorld(o.transform()->localMatrix()), nullptr});
                }
            if (sprite || (m && m->transparent)) {
                d.index = into.blended.size();
                into.blended.push_back(d);
            } else {
                d.index = into.opaque.size();
                into.opaque.push_back(d);
            }
        }
    }

    // An object under the chain (its parent last).
    void visit(const GameObject& o) {
        if (o.destroyed() || !o.activeInHierarchy()) return;
        if (drawsHere(o)) {
            knowChain();
            addDraws(o, chain.empty() ? nullptr : &worldAt(chain.size() - 1), out);
        }
        const auto& children = o.children();
        if (children.empty()) return;
        chain.push_back({o.transform(), {}, {}});
        if (children.size() >= kParallelSiblings && raster::bandThreads() > 1) {
            knowChain();
            const Mat4 world = worldAt(chain.size() - 1);
            visitSlices(children, world);
        } else {
            for (size_t i = 0; i < children.size(); ++i) {
                prefetchAhead(children, i);
                visit(*children[i]);
            }
        }
        chain.pop_back();
    }

    // Many siblings (the cubes of a model): slices of them are read on the band threads, each up to the
    // first sibling that is not a plain leaf (one with children, or a transform that works out its
    // position); this thread then takes the slices in order, going on from where each stopped.
    void visitSlices(const std::vector<std::shared_ptr<GameObject>>& children, const Mat4& world) {
        const size_t threads = static_cast<size_t>(raster::bandThreads());
        const size_t slices = std::max<size_t>(1, std::min(threads * 4, children.size() / kSlice));
        const size_t per = (children.size() + slices - 1) / slices;
        struct Slice {
            Gathered found;
            size_t stoppedAt = 0;
        };
        std::vector<Slice> parts(slices);
        raster::runJobs(static_cast<int>(slices), [&](int k) {
            Slice& part = parts[static_cast<size_t>(k)];
            const size_t begin = static_cast<size_t>(k) * per, end = std::min(children.size(), begin + per);
            part.stoppedAt = end;
            for (size_t i = begin; i < end; ++i) {
                prefetchAhead(children, i);
                const GameObject& c = *children[i];
                if (c.destroyed() || !c.activeInHierarchy()) continue;
                if (!c.children().empty() || !c.transform()->storesPosition()) {
                    part.stoppedAt = i;
                    return;
                }
                addDraws(c, &world, part.found);
            }
        });
        for (size_t k = 0; k < slices; ++k) {
            out.append(parts[k].found);
            const size_t end = std::min(children.size(), (k + 1) * per);
            for (size_t i = parts[k].stoppedAt; i < end; ++i)
                visit(*children[i]);
        }
    }

    // Objects lie all over the heap and the walk waits on every one of them: ask for the objects a few
    // siblings ahead, then for their transform and renderers once the object itself has come.
    static void prefetchAhead(const std::vector<std::shared_ptr<GameObject>>& children, size_t i) {
        constexpr size_t kObjectsAhead = 8, kPartsAhead = 4;
        if (i + kObjectsAhead < children.size()) {
            const char* p = reinterpret_cast<const char*>(children[i + kObjectsAhead].get());
            for (size_t at = 0; at < sizeof(GameObject); at += 64)
                __builtin_prefetch(p + at);
        }
        if (i + kPartsAhead < children.size()) {
            const GameObject& o = *children[i + kPartsAhead];
            __builtin_prefetch(o.transform());
            __builtin_prefetch(reinterpret_cast<const char*>(o.transform()) + 64);
            for (const Renderer* r : o.renderers()) {
                __builtin_prefetch(r);
                __builtin_prefetch(reinterpret_cast<const char*>(r) + 64);
            }
        }
    }
};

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
    Gatherer g{cam.cullingMask, view, viewProj, {}, {}};
    for (const auto& root : World::current().roots())
        g.visit(*root);
    std::vector<Drawable>& opaque = g.out.opaque;
    std::vector<Drawable>& blended = g.out.blended;
    // Sprites are watched (SpriteRenderer); meshes and particles keep the frames coming.
    for (const auto* list : {&opaque, &blended})
        for (const Drawable& d : *list)
            if (d.renderer->kind() != Renderer::Kind::Sprite) ++state().gathered;
    std::vector<MeshDraw>& meshes = g.out.meshes;
    // The screen's depth plane comes with its first meshes; fresh, it reads as cleared, so the clear above
    // needed none. (A render target's depth is its own choice.)
    if (toScreen && !meshes.empty()) target->addDepth();
    MeshLooks looks;
    static const Material kDefault;
    const Material* lastMaterial = nullptr;
    const MeshLook* lastLook = nullptr;
    for (MeshDraw& md : meshes) {
        if (md.material != lastMaterial || !lastLook) {
            lastMaterial = md.material;
            const Material* m = md.material && !md.material->destroyed() ? md.material : &kDefault;
            lastLook = &meshLook(looks, m, clip);
        }
        md.look = lastLook;
    }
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
    // Into a recorded target the meshes' triangles are worked out together (on the band threads), then
    // everything is drawn in order. The lists are reused from camera to camera: nothing below renders another camera before
    // they are drawn.
    thread_local std::vector<std::vector<raster::ScreenVertex>> mapped;
    thread_local std::vector<MeshPiece> pieces;
    thread_local std::vector<uint32_t> order;
    order.clear();
    pieces.clear();
    const bool recorded = raster::recordsDraws(*target);
    if (recorded)
        for (const auto* list : {&opaque, &blended})
            for (const Drawable& d : *list)
                if (d.mesh != kNoMesh) order.push_back(d.mesh);
    if (!order.empty()) mapMeshes(meshes, order, pieces, pr, mapped);
    size_t next = 0;  // the first piece of the next mesh drawn
    for (const auto* list : {&opaque, &blended})
        for (const Drawable& d : *list) {
            if (d.mesh != kNoMesh && !recorded) {
                drawMeshNow(*target, meshes[d.mesh], pr);
            } else if (d.mesh != kNoMesh) {
                const raster::Paint& paint = meshes[d.mesh].look->paint;
                for (; next < pieces.size() && pieces[next].draw == d.mesh; ++next) {
                    const MeshPiece& piece = pieces[next];
                    if (piece.last > piece.first)
                        raster::triangles(*target, mapped[piece.job].data() + piece.first,
                                          (piece.last - piece.first) / 3, paint, true);
                }
            } else if (d.renderer->kind() == Renderer::Kind::Particles) {
                drawParticles(*target, static_cast<ParticleSystemRenderer&>(*d.renderer), viewProj, pr, clip);
            } else if (d.sprite) {
                drawSprite(*target, static_cast<SpriteRenderer&>(*d.renderer), viewProj, pr, clip);
            }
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

namespace {

void drawFrame() {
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
        if (alive && alive->isActiveAndEnabled()) RenderPipeline::renderCamera(*c);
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

// Whether this frame may look different from the last one drawn.
bool mayHaveChanged(PipelineState& s) {
    const uint64_t signature = Redraw::signature();
    const bool changed = !s.anyDrawn || s.keepDrawing || Redraw::count() != s.lastCount ||
                         signature != s.lastSignature || Redraw::animating(Time::unscaledTime);
    s.lastSignature = signature;
    if (changed) {
        s.settled = false;
        return true;
    }
    if (!s.settled) {
        s.settled = true;
        return true;
    }
    return false;
}

void keepPicture(std::vector<uint8_t>& out) {
    const FrameBuffer& screen = Screen::frameBuffer();
    const uint8_t* p = screen.data();
    out.assign(p, p + static_cast<size_t>(screen.width()) * screen.height() * 4);
}

}  // namespace

void RenderPipeline::renderFrame(World& world) {
    (void)world;  // cameras register themselves; the scene walked is the current world's
    PipelineState& s = state();
    s.drawn = !s.onlyChanges || mayHaveChanged(s);
    if (!s.drawn) {
        if (!s.verify) return;
        drawFrame();
        std::vector<uint8_t> now;
        keepPicture(now);
        if (now != s.lastPicture) {
            ++s.mismatches;
            s.lastPicture.swap(now);
        }
        return;
    }
    s.gathered = 0;
    const uint64_t immediate = GL::drawCount();
    drawFrame();
    s.anyDrawn = true;
    s.keepDrawing = s.gathered > 0 || GL::drawCount() != immediate;
    // Changes made while drawing (glyph pages, meshes built on demand) show in this very frame.
    s.lastCount = Redraw::count();
    if (s.verify) keepPicture(s.lastPicture);
}

void RenderPipeline::setDrawOnlyChanges(bool on) {
    PipelineState& s = state();
    s.onlyChanges = on;
    s.anyDrawn = false;
    s.drawn = true;
}

bool RenderPipeline::frameDrawn() {
    return state().drawn;
}

void RenderPipeline::setVerifySkips(bool on) {
    PipelineState& s = state();
    s.verify = on;
    s.mismatches = 0;
    // The screen holds the last frame drawn.
    if (on && s.anyDrawn) keepPicture(s.lastPicture);
}

int RenderPipeline::skipMismatches() {
    return state().mismatches;
}

int installRender(World& world) {
    World* w = &world;
    return world.addHook(Phase::Render, [w] { RenderPipeline::renderFrame(*w); });
}

}  // namespace eng
