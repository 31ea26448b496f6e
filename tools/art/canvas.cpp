/*
 * Draws anti-aliased shapes and text into a float RGBA buffer. Shapes are functions giving a
 * signed distance, and the combinators wrap one or two of them in a new function, so a picture is
 * built as a tree and evaluated at every pixel centre. The fill and shadow methods turn the
 * distance into a coverage, which blend composites over the buffer; text arrives as ready coverage
 * from FreeType by way of blitCoverage. Later drawing covers earlier drawing, and image() converts
 * the result to 8 bits.
 */
#include "tools/art/canvas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace art {
namespace {

constexpr float kPi = 3.14159265f;

float length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// Projects p onto the line and clamps the result to the segment. For a (0,0), b (10,0) and p
// (13,4), t is 1.3 clamped to 1, and the distance is that of (3,4), which is 5. A segment of zero
// length counts as the point a.
float segmentDistance(Point p, Point a, Point b) {
    float px = p.x - a.x, py = p.y - a.y, bx = b.x - a.x, by = b.y - a.y;
    float len2 = bx * bx + by * by;
    float t = len2 > 0 ? std::clamp((px * bx + py * by) / len2, 0.0f, 1.0f) : 0.0f;
    return length(px - bx * t, py - by * t);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::invalid_argument("bad hex colour");
}

}  // namespace

// Takes the six digits after the # and ignores what follows them. In "#ff8a5b" channel 1 reads
// "8a", which is 138 / 255 = 0.54.
Colour hex(const char* rgb, float alpha) {
    if (rgb[0] != '#') throw std::invalid_argument("colour needs #");
    auto channel = [&](int i) { return (hexDigit(rgb[1 + 2 * i]) * 16 + hexDigit(rgb[2 + 2 * i])) / 255.0f; };
    return Colour{channel(0), channel(1), channel(2), alpha};
}

Colour mix(Colour a, Colour b, float t) {
    return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Sdf circle(float cx, float cy, float r) {
    return [=](float x, float y) { return length(x - cx, y - cy) - r; };
}

// The stroke lies half inside and half outside r: radius 24 with width 6 covers 21 to 27.
Sdf ring(float cx, float cy, float r, float width) {
    return [=](float x, float y) { return std::fabs(length(x - cx, y - cy) - r) - width / 2; };
}

Sdf ellipse(float cx, float cy, float rx, float ry) {
    // Scaled circle distance: exact enough for anti-aliasing of the gentle ellipses used here.
    return [=](float x, float y) {
        // The smaller radius scales the result back to pixels, which understates distances along
        // the longer axis: with radii 20 and 10, a point 4 px beyond the long end yields (1.2 - 1)
        // * 10 = 2.
        float k = std::min(rx, ry);
        return (length((x - cx) / rx, (y - cy) / ry) - 1.0f) * k;
    };
}

// Measures the distance to a box shrunk by the radius, then grows it back, which rounds the
// corners. The first term counts outside that inner box, the second inside it. A 100 by 40 box
// with radius 10 gives 0 - 10 - 10 = -20 at its centre. The radius must not exceed half the
// shorter side.
Sdf roundRect(float x, float y, float w, float h, float radius) {
    float cx = x + w / 2, cy = y + h / 2, hx = w / 2 - radius, hy = h / 2 - radius;
    return [=](float px, float py) {
        float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
        return length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

Sdf capsule(Point a, Point b, float width) {
    return [=](float x, float y) { return segmentDistance({x, y}, a, b) - width / 2; };
}

// The nearest segment wins, so joints and ends come out round. With fewer than two points the
// distance stays huge and nothing is drawn.
Sdf polyline(std::vector<Point> pts, float width) {
    return [pts = std::move(pts), width](float x, float y) {
        float d = 1e9f;
        for (size_t i = 0; i + 1 < pts.size(); ++i)
            d = std::min(d, segmentDistance({x, y}, pts[i], pts[i + 1]));
        return d - width / 2;
    };
}

// The distance comes from the nearest edge and the sign from counting how many edges a ray to the
// right crosses; an odd count is inside. Starting j at the last point closes the outline, and the
// winding direction does not matter. A horizontal edge fails the first test, so the division never
// sees a zero height.
Sdf polygon(std::vector<Point> pts) {
    return [pts = std::move(pts)](float x, float y) {
        float d = 1e9f;
        bool inside = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            d = std::min(d, segmentDistance({x, y}, pts[j], pts[i]));
            if ((pts[i].y > y) != (pts[j].y > y) &&
                x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
                inside = !inside;
        }
        return inside ? -d : d;
    };
}

// Within the sweep this is a ring; elsewhere it is the distance to the nearer end point, which
// gives round caps. toDeg must not be less than fromDeg.
Sdf arc(float cx, float cy, float r, float width, float fromDeg, float toDeg) {
    float a0 = fromDeg * kPi / 180, a1 = toDeg * kPi / 180;
    Point e0{cx + r * std::cos(a0), cy + r * std::sin(a0)}, e1{cx + r * std::cos(a1), cy + r * std::sin(a1)};
    return [=](float x, float y) {
        float ang = std::atan2(y - cy, x - cx);
        // Adding two full turns keeps the fmod argument positive. With a start of 200 degrees, a
        // point at 210 has atan2 -150, and -150 - 200 + 720 = 370 wraps to 10 degrees into the
        // arc.
        float rel = std::fmod(ang - a0 + 4 * kPi, 2 * kPi);
        if (rel <= a1 - a0) return std::fabs(length(x - cx, y - cy) - r) - width / 2;
        return std::min(length(x - e0.x, y - e0.y), length(x - e1.x, y - e1.y)) - width / 2;
    };
}

// The combinators hold copies of their operands, so the result may outlive them, at the price of
// copying the whole tree beneath.
Sdf unite(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Sdf intersect(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

// Negating b turns it inside out, so this is the intersection of a with everything outside b.
Sdf subtract(Sdf a, Sdf b) {
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

Sdf offset(Sdf a, float by) {
    return [=](float x, float y) { return a(x, y) - by; };
}

// The sample point moves backwards so that the shape appears to move forwards.
Sdf moved(Sdf a, float dx, float dy) {
    return [=](float x, float y) { return a(x - dx, y - dy); };
}

// Turns the sample point by the opposite angle, which turns the shape by the given one; with y
// down, positive degrees are clockwise.
Sdf rotated(Sdf a, float cx, float cy, float degrees) {
    float r = -degrees * kPi / 180, c = std::cos(r), s = std::sin(r);
    return [=](float x, float y) {
        float dx = x - cx, dy = y - cy;
        return a(cx + dx * c - dy * s, cy + dx * s + dy * c);
    };
}

// Alternates outer and inner vertices, starting straight up at -90 degrees. Five tips make ten
// vertices, 36 degrees apart.
Sdf star(float cx, float cy, float outer, float inner, int points) {
    std::vector<Point> pts;
    for (int i = 0; i < points * 2; ++i) {
        float ang = -kPi / 2 + i * kPi / points;
        float r = (i % 2 == 0) ? outer : inner;
        pts.push_back({cx + r * std::cos(ang), cy + r * std::sin(ang)});
    }
    return polygon(std::move(pts));
}

Canvas::Canvas(int width, int height) : w_(width), h_(height), px_(static_cast<size_t>(width) * height * 4, 0.0f) {}

// Source-over with straight alpha, hence the division by the resulting alpha; the early return
// keeps that above zero. Half-opaque paint over a half-opaque pixel gives alpha 0.75, with the new
// colour weighing 0.5 / 0.75 = two thirds. There is no bounds check, so callers pass only pixels
// on the canvas.
void Canvas::blend(int x, int y, Colour c, float coverage) {
    float sa = c.a * coverage;
    if (sa <= 0) return;
    float* d = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
    float da = d[3];
    float oa = sa + da * (1 - sa);
    d[0] = (c.r * sa + d[0] * da * (1 - sa)) / oa;
    d[1] = (c.g * sa + d[1] * da * (1 - sa)) / oa;
    d[2] = (c.b * sa + d[2] * da * (1 - sa)) / oa;
    d[3] = oa;
}

// Coverage falls from 1 to 0 across one pixel around the edge: a centre 0.5 px inside is full, one
// on the edge is half, one 0.5 px outside is empty.
void Canvas::fill(const Sdf& shape, Colour c) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            blend(x, y, c, std::clamp(0.5f - shape(x + 0.5f, y + 0.5f), 0.0f, 1.0f));
}

// y0 and y1 must differ, as their difference is the divisor; rows beyond them keep the end
// colours.
void Canvas::fillVertical(const Sdf& shape, Colour c0, float y0, Colour c1, float y1) {
    for (int y = 0; y < h_; ++y) {
        float t = std::clamp((y + 0.5f - y0) / (y1 - y0), 0.0f, 1.0f);
        Colour c = mix(c0, c1, t);
        for (int x = 0; x < w_; ++x)
            blend(x, y, c, std::clamp(0.5f - shape(x + 0.5f, y + 0.5f), 0.0f, 1.0f));
    }
}

// Only alpha is scaled. The colour left behind does no harm, because blend weighs it by that
// alpha.
void Canvas::erase(const Sdf& shape) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            float cov = std::clamp(0.5f - shape(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
            px_[(static_cast<size_t>(y) * w_ + x) * 4 + 3] *= 1 - cov;
        }
}

// The ramp is centred on the edge and squared to fade out gently. With softness 8 it is full 4 px
// inside, 0.25 on the edge and gone 4 px outside. The softness must be above zero.
void Canvas::shadow(const Sdf& shape, Colour c, float softness) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            float d = shape(x + 0.5f, y + 0.5f);
            float t = std::clamp(1.0f - (d + softness * 0.5f) / softness, 0.0f, 1.0f);
            blend(x, y, c, t * t);
        }
}

void Canvas::blitCoverage(const std::vector<uint8_t>& coverage, int cw, int ch, int x0, int y0, Colour c) {
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
            int tx = x0 + x, ty = y0 + y;
            // Glyphs may overhang the canvas; the part outside is dropped here because blend does
            // not check.
            if (tx < 0 || ty < 0 || tx >= w_ || ty >= h_) continue;
            blend(tx, ty, c, coverage[static_cast<size_t>(y) * cw + x] / 255.0f);
        }
}

RgbaImage Canvas::image() const {
    RgbaImage img(w_, h_);
    for (size_t i = 0; i < px_.size(); i += 4) {
        float a = std::clamp(px_[i + 3], 0.0f, 1.0f);
        // Fully transparent pixels are written as black, so colour left by erase does not reach
        // the image.
        for (int k = 0; k < 3; ++k)
            img.pixels[i + k] = a > 0 ? static_cast<uint8_t>(std::lround(std::clamp(px_[i + k], 0.0f, 1.0f) * 255)) : 0;
        img.pixels[i + 3] = static_cast<uint8_t>(std::lround(a * 255));
    }
    return img;
}

// Renders the glyphs first, then places them together, so that the bounds of the whole text are
// known before drawing. The text is read byte by byte, so only single-byte characters work, and
// the pixel size is cut to a whole number.
void drawText(Canvas& canvas, const std::string& fontPath, const std::string& text, float cx, float cy, float pixelSize,
              Colour c) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib)) throw std::runtime_error("FreeType did not start");
    std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> libGuard(lib, &FT_Done_FreeType);
    FT_Face face = nullptr;
    if (FT_New_Face(lib, fontPath.c_str(), 0, &face)) throw std::runtime_error("cannot load font " + fontPath);
    // Declared after the library guard so that the face is released first.
    std::unique_ptr<FT_FaceRec_, decltype(&FT_Done_Face)> faceGuard(face, &FT_Done_Face);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));

    // Measure the ink box first, so the text is centred on what is drawn rather than on its advance box.
    struct Glyph {
        std::vector<uint8_t> cov;
        int w, h, left, top, penX;
    };
    std::vector<Glyph> glyphs;
    int pen = 0, minX = 1 << 20, maxX = -(1 << 20), minY = 1 << 20, maxY = -(1 << 20);
    for (unsigned char ch : text) {
        if (FT_Load_Char(face, ch, FT_LOAD_RENDER)) continue;
        FT_GlyphSlot g = face->glyph;
        Glyph gl{{}, static_cast<int>(g->bitmap.width), static_cast<int>(g->bitmap.rows), g->bitmap_left, g->bitmap_top,
                 pen};
        gl.cov.resize(static_cast<size_t>(gl.w) * gl.h);
        // The glyph slot is overwritten by the next load, so the bitmap is copied here; rows are
        // pitch bytes apart, which can be more than the width.
        for (int y = 0; y < gl.h; ++y)
            for (int x = 0; x < gl.w; ++x)
                gl.cov[static_cast<size_t>(y) * gl.w + x] = g->bitmap.buffer[y * g->bitmap.pitch + x];
        minX = std::min(minX, pen + gl.left);
        maxX = std::max(maxX, pen + gl.left + gl.w);
        // FreeType measures the top upwards from the baseline, the canvas downwards, hence the
        // minus.
        minY = std::min(minY, -gl.top);
        maxY = std::max(maxY, -gl.top + gl.h);
        // The advance is in 1/64 pixel; the shift leaves whole pixels.
        pen += static_cast<int>(g->advance.x >> 6);
        glyphs.push_back(std::move(gl));
    }
    // Without glyphs the bounds still hold their start values and must not be used.
    if (glyphs.empty()) return;
    // Ink from 2 to 42 centred on 60 gives 60 - 22 = 38, so it lands on 40 to 80.
    int ox = static_cast<int>(std::lround(cx - (minX + maxX) / 2.0f));
    int oy = static_cast<int>(std::lround(cy - (minY + maxY) / 2.0f));
    for (const Glyph& g : glyphs)
        canvas.blitCoverage(g.cov, g.w, g.h, ox + g.penX + g.left, oy - g.top, c);
}

}  // namespace art
