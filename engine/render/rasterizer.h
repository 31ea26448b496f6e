#pragma once
// The software rasteriser under Renderer2D, GL and the mesh and sprite renderers (internal to
// engine/render). Coverage: a pixel is drawn when its centre is inside the shape; on an edge it is drawn
// for left and bottom edges only, so shapes that share an edge never both draw a pixel. Triangles use
// edge functions in 24.8 fixed point (exact, so results do not depend on drawing order or machine);
// attributes are interpolated in single precision from the barycentric weights. Blending is source-over:
// colour s x a + d x (1 - a), alpha a + da x (1 - a), so an opaque target stays opaque.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/frame_buffer.h"
#include "engine/render/material.h"
#include "engine/render/renderer_2d.h"
#include "engine/render/texture.h"

namespace eng::raster {

// Pixel bounds [x0, x1) x [y0, y1).
struct Clip {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};
// The target's bounds, narrowed to the pixels whose centres lie in `clip` when given.
Clip makeClip(const FrameBuffer& target, const Rect* clip);
Clip intersect(Clip a, Clip b);

enum class Shade { Modulate, NumberOverlay };

struct Paint {
    TexelView texture;  // invalid: opaque white
    Shade shade = Shade::Modulate;
    uint8_t numAlpha = 255;
    BlendMode blend = BlendMode::Alpha;
    bool depthTest = false;
    bool depthWrite = false;
    CullMode cull = CullMode::Off;
    Clip clip;
};

// A vertex in target pixels. Colours are 0..255. invW is 1/w for perspective-correct interpolation.
struct ScreenVertex {
    float x = 0, y = 0, z = 0, invW = 1;
    float u = 0, v = 0;
    float r = 255, g = 255, b = 255, a = 255;
};

// A vertex in clip space, before the perspective divide.
struct ClipVertex {
    Vec4 pos;
    float u = 0, v = 0;
    float r = 255, g = 255, b = 255, a = 255;
};

// Largest pixel coordinate the fixed-point rasteriser takes; bigger shapes are clipped first.
constexpr float kMaxCoord = 1 << 20;

// triangle, rect and line record into a large target (raster_queue.h) and draw at once otherwise.

void triangle(FrameBuffer& fb, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, const Paint& p,
              bool perspective);
// `count` triangles with one paint, as vertex triples from `v`: the same as drawing them one by one.
void triangles(FrameBuffer& fb, const ScreenVertex* v, size_t count, const Paint& p, bool perspective);
// Clips against the near plane and a guard band, maps to the viewport, and draws (perspective-correct).
void clipTriangle(FrameBuffer& fb, const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, Rect viewport,
                  const Paint& p);
// clipTriangle's clipping and mapping without the drawing: the screen triangles it would draw, as vertex
// triples appended to `out`, leaving out those that draw nothing. Touches no buffer, so any thread may
// run it.
void clipTriangleTo(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, Rect viewport, const Paint& p,
                    std::vector<ScreenVertex>& out);
// True when triangleNow draws nothing at all for these: an empty clip, a vertex out of range, no area, a
// culled face or bounds outside the clip.
bool triangleDrawsNothing(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, const Paint& p);
// An axis-aligned rectangle; u0/v0 are the texture coordinates at x0/y0 (x0 < x1, y0 < y1).
void rect(FrameBuffer& fb, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
          Color32 color, const Paint& p);
// 1-pixel line, blended.
void line(FrameBuffer& fb, Vec2 a, Vec2 b, Color32 color, const Clip& clip);
void clipLine(FrameBuffer& fb, const ClipVertex& a, const ClipVertex& b, Rect viewport, const Clip& clip);

// The same three drawn at once on the calling thread, whatever the target: what the band threads run.
// Every row and pixel is worked out from absolute coordinates, never from where the clip starts.
void triangleNow(FrameBuffer& fb, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                 const Paint& p, bool perspective);
void rectNow(FrameBuffer& fb, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
             Color32 color, const Paint& p);
void lineNow(FrameBuffer& fb, Vec2 a, Vec2 b, Color32 color, const Clip& clip);

// Whether rectangles that map one texel a pixel step the texels once per quad (the default) or work
// every lookup out; the bytes are the same either way (tests compare the two). Runs anything recorded first.
void setTexelStepping(bool on);

// Draws a quad (BL, TL, TR, BR) by the rectangle path when it is one, else as two triangles.
void quad(FrameBuffer& fb, const UIVertex q[4], const Paint& p);

}  // namespace eng::raster
