/*
 * Immediate-mode drawing: matrix, colour and uv calls set current state, each vertex is
 * transformed to clip space as it arrives, and End cuts the batch into lines, triangles or quads
 * for the rasteriser. Vertices count only between Begin and End, and pixels go to the target of
 * the render context current at End. beginCamera and endCamera bracket a camera's drawing and swap
 * the whole state, so a nested render cannot disturb the outer one.
 */
#include "engine/render/gl.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/rasterizer.h"
#include "engine/render/render_pipeline.h"

namespace eng {
namespace {

struct GLState {
    Mat4 modelview;
    Mat4 projection;
    std::vector<std::pair<Mat4, Mat4>> stack;
    // 0 means no batch is open, and Vertex then drops its input.
    int mode = 0;
    // Already in clip space, with colours as floats from 0 to 255.
    std::vector<raster::ClipVertex> vertices;
    eng::Color color = eng::Color::white();
    Vec2 uv;
    eng::Color passColor = eng::Color::white();
    std::shared_ptr<Texture> passTexture;
};

struct GLGlobals {
    GLState current;
    std::vector<GLState> saved;  // outer cameras while a nested Camera::Render runs
    // Set once and never reset, so a script that draws every frame does not flood the log.
    bool warnedNoContext = false;
    uint64_t draws = 0;
    bool warnedNoBegin = false;
};

GLGlobals& g() {
    static GLGlobals s;
    return s;
}

GLState& st() {
    return g().current;
}

float byteOf(float v) {
    return std::isfinite(v) ? Mathf::Clamp01(v) * 255.0f : 0.0f;
}

// There is no divide by w, so this is right only for vertices that passed affine. With vp.x = 100
// and width 200, pos.x = 0.5 lands at 100 + 0.75 * 200 = 250.
Vec2 toPixels(const raster::ClipVertex& v, Rect vp) {
    return {vp.x + (v.pos.x * 0.5f + 0.5f) * vp.width, vp.y + (v.pos.y * 0.5f + 0.5f) * vp.height};
}

UIVertex toUi(const raster::ClipVertex& v, Rect vp) {
    return {toPixels(v, vp),
            {v.u, v.v},
            Color32{static_cast<uint8_t>(std::lround(v.r)), static_cast<uint8_t>(std::lround(v.g)),
                    static_cast<uint8_t>(std::lround(v.b)), static_cast<uint8_t>(std::lround(v.a))}};
}

// An exact compare is meant: orthographic matrices leave w at exactly 1, while a perspective one
// varies it with distance and needs the clipping path.
bool affine(const raster::ClipVertex* v, int n) {
    for (int i = 0; i < n; ++i)
        if (v[i].pos.w != 1.0f) return false;
    return true;
}

}  // namespace

void GL::beginCamera() {
    // The outer state is saved whole, with its matrix stack and any batch still open.
    g().saved.push_back(st());
    GLState fresh;
    if (RenderContext* ctx = RenderPipeline::currentContext()) {
        if (ctx->camera) {
            fresh.modelview = ctx->camera->worldToCameraMatrix();
            fresh.projection = ctx->camera->projectionMatrix();
        } else {
            // Without a camera there is only the combined matrix. It goes in as the projection,
            // and modelview keeps its default.
            fresh.projection = ctx->viewProjection;
        }
    }
    st() = std::move(fresh);
}

void GL::endCamera() {
    if (g().saved.empty()) return;
    // Replaces everything, so matrices the inner camera pushed and did not pop vanish with it.
    st() = std::move(g().saved.back());
    g().saved.pop_back();
}

uint64_t GL::drawCount() {
    return g().draws;
}

// The colour is multiplied in at each Vertex but the texture is read at End, so a change in
// mid-batch tints only later vertices yet textures them all.
void GL::setPassMaterial(const Material& m) {
    st().passColor = m.GetColor("_Color");
    st().passTexture = m.mainTexture();
}

void GL::PushMatrix() {
    // Both matrices are saved, so one pop undoes a LoadOrtho or LoadPixelMatrix completely.
    st().stack.emplace_back(st().modelview, st().projection);
}

void GL::PopMatrix() {
    if (st().stack.empty()) {
        Log::warning("GL::PopMatrix without PushMatrix");
        return;
    }
    st().modelview = st().stack.back().first;
    st().projection = st().stack.back().second;
    st().stack.pop_back();
}

void GL::LoadOrtho() {
    st().projection = Mat4::Ortho(0, 1, 0, 1, -1, 100);
    st().modelview = Mat4::identity();
}

void GL::LoadPixelMatrix() {
    float w = 1, h = 1;
    if (RenderContext* ctx = RenderPipeline::currentContext()) {
        // Only the size is used: coordinates count from the viewport's own corner, and End adds
        // its offset. The fallback to 1 avoids an ortho range of zero width.
        w = ctx->pixelRect.width > 0 ? ctx->pixelRect.width : 1;
        h = ctx->pixelRect.height > 0 ? ctx->pixelRect.height : 1;
    }
    st().projection = Mat4::Ortho(0, w, 0, h, -1, 100);
    st().modelview = Mat4::identity();
}

void GL::LoadIdentity() {
    st().modelview = Mat4::identity();
}
void GL::LoadProjectionMatrix(const Mat4& m) {
    st().projection = m;
}
void GL::MultMatrix(const Mat4& m) {
    // m goes on the right, so it acts on points before the transforms already there.
    st().modelview = st().modelview * m;
}
Mat4 GL::modelview() {
    return st().modelview;
}
void GL::setModelview(const Mat4& m) {
    st().modelview = m;
}

void GL::Begin(int mode) {
    if (mode != LINES && mode != TRIANGLES && mode != QUADS) {
        Log::error("GL::Begin: unknown mode " + std::to_string(mode));
        // Closes any open batch, so the vertices that follow are dropped rather than added to the
        // previous one.
        st().mode = 0;
        return;
    }
    st().mode = mode;
    // A batch left without End is discarded here.
    st().vertices.clear();
}

void GL::Color(eng::Color c) {
    st().color = c;
}
void GL::TexCoord(Vec3 uv) {
    st().uv = {uv.x, uv.y};
}
void GL::TexCoord2(float u, float v) {
    st().uv = {u, v};
}
void GL::Vertex3(float x, float y, float z) {
    Vertex({x, y, z});
}

void GL::Vertex(Vec3 p) {
    GLState& s = st();
    if (s.mode == 0) {
        if (!g().warnedNoBegin) Log::warning("GL::Vertex outside Begin/End; dropped");
        g().warnedNoBegin = true;
        return;
    }
    raster::ClipVertex v;
    // Transformed at once, so a matrix change between two vertices affects only the later ones.
    v.pos = s.projection * (s.modelview * Vec4{p.x, p.y, p.z, 1.0f});
    v.u = s.uv.x;
    v.v = s.uv.y;
    const eng::Color c = s.color * s.passColor;
    v.r = byteOf(c.r);
    v.g = byteOf(c.g);
    v.b = byteOf(c.b);
    v.a = byteOf(c.a);
    s.vertices.push_back(v);
}

void GL::End() {
    GLState& s = st();
    const int mode = s.mode;
    // Mode and vertices are reset before the early returns, so the batch is closed whichever way
    // End leaves.
    s.mode = 0;
    std::vector<raster::ClipVertex> verts;
    verts.swap(s.vertices);
    if (mode == 0 || verts.empty()) return;
    RenderContext* ctx = RenderPipeline::currentContext();
    if (!ctx) {
        if (!g().warnedNoContext) Log::warning("GL drawing outside a camera render; dropped");
        g().warnedNoContext = true;
        return;
    }
    ++g().draws;
    FrameBuffer& fb = ctx->target;
    const Rect vp = ctx->pixelRect;
    raster::Paint paint;
    paint.clip = raster::makeClip(fb, &vp);
    // A destroyed texture is skipped and the batch is drawn with vertex colours alone.
    if (s.passTexture && !s.passTexture->destroyed()) paint.texture = s.passTexture->texels();
    if (mode == LINES) {
        // Leftover vertices are ignored: 5 vertices make 2 lines. Quads and triangles drop an
        // incomplete tail the same way.
        for (size_t i = 0; i + 1 < verts.size(); i += 2) {
            const raster::ClipVertex* v = &verts[i];
            if (affine(v, 2)) {
                const UIVertex a = toUi(v[0], vp);
                // On this path the line takes one colour, that of its first vertex.
                raster::line(fb, a.position, toPixels(v[1], vp), a.color, paint.clip);
            } else {
                raster::clipLine(fb, v[0], v[1], vp, paint.clip);
            }
        }
    } else if (mode == QUADS) {
        for (size_t i = 0; i + 3 < verts.size(); i += 4) {
            const raster::ClipVertex* v = &verts[i];
            if (affine(v, 4)) {
                const UIVertex q[4] = {toUi(v[0], vp), toUi(v[1], vp), toUi(v[2], vp), toUi(v[3], vp)};
                raster::quad(fb, q, paint);
            } else {
                // The quad is split along the diagonal from v[0] to v[2], so its corners must come
                // in order around the edge.
                raster::clipTriangle(fb, v[0], v[1], v[2], vp, paint);
                raster::clipTriangle(fb, v[0], v[2], v[3], vp, paint);
            }
        }
    } else {
        for (size_t i = 0; i + 2 < verts.size(); i += 3) {
            const raster::ClipVertex* v = &verts[i];
            raster::clipTriangle(fb, v[0], v[1], v[2], vp, paint);
        }
    }
    // Moves the version on, so that anything sampling this target as a texture can tell that it
    // changed.
    fb.touch();
}

}  // namespace eng
