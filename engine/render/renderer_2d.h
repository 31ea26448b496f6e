#pragma once
// Direct 2D drawing into a frame buffer: what UI graphics, glyphs, sprites and immediate-mode quads use.
//
// Contract:
// - Positions are in pixels of the target, origin at the bottom-left corner, y up; pixel (x, y) covers
//   [x, x + 1) x [y, y + 1) and is drawn when its centre (x + 0.5, y + 0.5) is inside the shape
//   (top-left rule on shared edges, so abutting quads neither overlap nor leave gaps).
// - Texture coordinates are normalised, (0, 0) the bottom-left of the texture; the texture's filter and
//   wrap modes apply. A null texture samples opaque white (a plain coloured shape).
// - The drawn colour is texel x vertex colour (bytes, rounded), blended with the target by
//   src-alpha / one-minus-src-alpha on all four channels; BlendMode::Opaque writes it as it is.
// - `clip`, when given, is a pixel rectangle (UI rect masks, a camera's viewport); only pixel centres
//   inside it are drawn. The target's bounds always clip.
// - Quads are given as 4 vertices in the order bottom-left, top-left, top-right, bottom-right (any
//   convex quad in that winding or its mirror works). A quad that is an axis-aligned rectangle with
//   axis-aligned texture coordinates and one colour is always drawn by the rectangle path (per-column
//   and per-row texel tables, plain row copies for 1:1 opaque images), whichever call draws it.
// - Output depends only on the inputs (no time; large targets are drawn in bands on several threads with
//   the same bytes, raster_queue.h), so tests may compare exact pixels.
// - Calls with bad sizes (index out of range, vertex count not a multiple of 4) draw nothing and log.
#include <cstdint>
#include <span>

#include "engine/core/math.h"
#include "engine/render/frame_buffer.h"
#include "engine/render/texture.h"

namespace eng {

enum class BlendMode { Alpha, Opaque };

struct UIVertex {
    Vec2 position;  // pixels
    Vec2 uv;
    Color32 color = {255, 255, 255, 255};
};

class Renderer2D {
public:
    // One quad with one tint.
    static void drawQuad(FrameBuffer& target, const Vec2 corners[4], const Vec2 uvs[4], const Texture* texture,
                         Color tint, const Rect* clip = nullptr, BlendMode blend = BlendMode::Alpha);
    // A pixel rectangle showing the uv rectangle of the texture (a sprite, a raw image, a glyph).
    static void drawRect(FrameBuffer& target, Rect pixels, Rect uvRect, const Texture* texture, Color tint,
                         const Rect* clip = nullptr, BlendMode blend = BlendMode::Alpha);
    // Consecutive groups of 4 vertices, each one quad.
    static void drawQuads(FrameBuffer& target, std::span<const UIVertex> vertices, const Texture* texture,
                          const Rect* clip = nullptr, BlendMode blend = BlendMode::Alpha);
    // Indexed triangles (3 indices each), e.g. radial fills.
    static void drawTriangles(FrameBuffer& target, std::span<const UIVertex> vertices,
                              std::span<const uint32_t> indices, const Texture* texture, const Rect* clip = nullptr,
                              BlendMode blend = BlendMode::Alpha);
    static void fillRect(FrameBuffer& target, Rect pixels, Color color, const Rect* clip = nullptr);
    // A line between two pixel positions: 1 pixel wide (every pixel the segment passes, one per step
    // along the major axis), or a quad of the given width when width > 1.
    static void drawLine(FrameBuffer& target, Vec2 a, Vec2 b, Color color, float width = 1.0f,
                         const Rect* clip = nullptr);
};

}  // namespace eng
