/*
 * Draws 2D shapes in target pixels by reducing them to quads, triangles or thin lines for the
 * rasterizer. Rects and fills become one quad, a wide line becomes a rotated quad, and these all
 * meet in drawQuads, while drawTriangles takes indexed meshes and thin lines go straight to
 * raster::line. Batches with a wrong count or index are logged and not drawn at all, whereas a
 * shape with a non-finite vertex is skipped alone.
 */
#include "engine/render/renderer_2d.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/render/rasterizer.h"

namespace eng {
namespace {

// A null texture leaves the paint's texture view at its default, which is how untextured fills are
// drawn.
raster::Paint paintFor(const FrameBuffer& target, const Texture* texture, const Rect* clip, BlendMode blend) {
    raster::Paint p;
    if (texture) p.texture = texture->texels();
    p.blend = blend;
    p.clip = raster::makeClip(target, clip);
    return p;
}

bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Colours need no test, being stored as Color32 and not as floats.
bool usable(const UIVertex& v) {
    return finite(v.position) && finite(v.uv);
}

}  // namespace

void Renderer2D::drawQuad(FrameBuffer& target, const Vec2 corners[4], const Vec2 uvs[4], const Texture* texture,
                          Color tint, const Rect* clip, BlendMode blend) {
    UIVertex q[4];
    const Color32 c = Color32::FromColor(tint);
    for (int i = 0; i < 4; ++i)
        q[i] = {corners[i], uvs[i], c};
    drawQuads(target, q, texture, clip, blend);
}

void Renderer2D::drawRect(FrameBuffer& target, Rect px, Rect uv, const Texture* texture, Color tint, const Rect* clip,
                          BlendMode blend) {
    // Corners run (min, min), (min, max), (max, max), (max, min). The uvs below must keep the same
    // order, or the picture would be turned or mirrored.
    const Vec2 corners[4] = {
        {px.xMin(), px.yMin()}, {px.xMin(), px.yMax()}, {px.xMax(), px.yMax()}, {px.xMax(), px.yMin()}};
    const Vec2 uvs[4] = {
        {uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}};
    drawQuad(target, corners, uvs, texture, tint, clip, blend);
}

void Renderer2D::drawQuads(FrameBuffer& target, std::span<const UIVertex> vertices, const Texture* texture,
                           const Rect* clip, BlendMode blend) {
    if (target.empty() || vertices.empty()) return;
    if (vertices.size() % 4 != 0) {
        Log::error("Renderer2D::drawQuads: " + std::to_string(vertices.size()) + " vertices is not whole quads");
        return;
    }
    const raster::Paint p = paintFor(target, texture, clip, blend);
    if (p.clip.empty()) return;
    for (size_t i = 0; i < vertices.size(); i += 4) {
        const UIVertex* q = &vertices[i];
        // One bad corner drops its whole quad; the other quads of the batch are still drawn.
        if (!usable(q[0]) || !usable(q[1]) || !usable(q[2]) || !usable(q[3])) continue;
        raster::quad(target, q, p);
    }
}

void Renderer2D::drawTriangles(FrameBuffer& target, std::span<const UIVertex> vertices,
                               std::span<const uint32_t> indices, const Texture* texture, const Rect* clip,
                               BlendMode blend) {
    if (target.empty() || indices.empty()) return;
    if (indices.size() % 3 != 0) {
        Log::error("Renderer2D::drawTriangles: " + std::to_string(indices.size()) + " indices is not whole triangles");
        return;
    }
    // Every index is checked before the first triangle is drawn, so a bad one never leaves a mesh
    // half drawn. This also catches indices given with no vertices.
    for (uint32_t i : indices)
        if (i >= vertices.size()) {
            Log::error("Renderer2D::drawTriangles: index " + std::to_string(i) + " beyond " +
                       std::to_string(vertices.size()) + " vertices");
            return;
        }
    const raster::Paint p = paintFor(target, texture, clip, blend);
    if (p.clip.empty()) return;
    // Positions are already in target pixels, so they are copied over without any transform.
    const auto sv = [](const UIVertex& v) {
        raster::ScreenVertex s;
        s.x = v.position.x;
        s.y = v.position.y;
        s.u = v.uv.x;
        s.v = v.uv.y;
        s.r = v.color.r;
        s.g = v.color.g;
        s.b = v.color.b;
        s.a = v.color.a;
        return s;
    };
    for (size_t i = 0; i < indices.size(); i += 3) {
        const UIVertex &a = vertices[indices[i]], &b = vertices[indices[i + 1]], &c = vertices[indices[i + 2]];
        if (!usable(a) || !usable(b) || !usable(c)) continue;
        raster::triangle(target, sv(a), sv(b), sv(c), p, false);
    }
}

void Renderer2D::fillRect(FrameBuffer& target, Rect px, Color color, const Rect* clip) {
    drawRect(target, px, Rect{0, 0, 1, 1}, nullptr, color, clip, BlendMode::Alpha);
}

void Renderer2D::drawLine(FrameBuffer& target, Vec2 a, Vec2 b, Color color, float width, const Rect* clip) {
    if (target.empty() || !finite(a) || !finite(b) || !std::isfinite(width)) return;
    const raster::Clip c = raster::makeClip(target, clip);
    // Widths of 1 and below, zero and negative included, take the thin line path.
    if (width <= 1.0f) {
        raster::line(target, a, b, Color32::FromColor(color), c);
        return;
    }
    const Vec2 d = (b - a).normalized();
    // Without a direction there is no side to widen towards, so a wide line whose ends coincide
    // draws nothing.
    if (d.x == 0 && d.y == 0) return;
    // The direction turned a quarter and scaled to half the width. From (0, 0) to (10, 0) with
    // width 4, n is (0, 2) and the corners are (0, -2), (0, 2), (10, 2), (10, -2), so the line is
    // centred on its ends' axis and not lengthened.
    const Vec2 n = Vec2{-d.y, d.x} * (width * 0.5f);
    const Color32 c32 = Color32::FromColor(color);
    const UIVertex q[4] = {{a - n, {}, c32}, {a + n, {}, c32}, {b + n, {}, c32}, {b - n, {}, c32}};
    drawQuads(target, q, nullptr, clip, BlendMode::Alpha);
}

}  // namespace eng
