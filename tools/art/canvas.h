#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/art/rgba_image.h"

namespace art {

struct Colour {
    float r = 0, g = 0, b = 0, a = 1;
};

// "#rrggbb" with an optional alpha.
Colour hex(const char* rgb, float alpha = 1.0f);
Colour mix(Colour a, Colour b, float t);

struct Point {
    float x, y;
};

// Signed distance in pixels to a shape's edge, negative inside. Coordinates have y down, pixel centres at +0.5.
using Sdf = std::function<float(float x, float y)>;

Sdf circle(float cx, float cy, float r);
Sdf ring(float cx, float cy, float r, float width);
Sdf roundRect(float x, float y, float w, float h, float radius);
Sdf capsule(Point a, Point b, float width);  // a stroke of the given width with round caps
Sdf polygon(std::vector<Point> points);
Sdf ellipse(float cx, float cy, float rx, float ry);
Sdf polyline(std::vector<Point> points, float width);
Sdf arc(float cx, float cy, float r, float width, float fromDeg, float toDeg);  // angles clockwise from east
Sdf unite(Sdf a, Sdf b);
Sdf intersect(Sdf a, Sdf b);
Sdf subtract(Sdf a, Sdf b);
Sdf offset(Sdf a, float by);  // grows the shape by `by` pixels
Sdf moved(Sdf a, float dx, float dy);
Sdf rotated(Sdf a, float cx, float cy, float degrees);  // turned clockwise about (cx, cy)
// Regular star with `points` tips, the first pointing up.
Sdf star(float cx, float cy, float outer, float inner, int points);

// A float RGBA drawing surface with anti-aliased shapes composited "over".
class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return w_; }
    int height() const { return h_; }

    void fill(const Sdf& shape, Colour c);
    // Top-to-bottom gradient from c0 at y0 to c1 at y1 inside the shape.
    void fillVertical(const Sdf& shape, Colour c0, float y0, Colour c1, float y1);
    // Removes what lies under the shape (transparent holes).
    void erase(const Sdf& shape);
    // A soft drop shadow of the shape: blurred by distance over `softness` pixels.
    void shadow(const Sdf& shape, Colour c, float softness);
    // 8-bit coverage bitmap (text glyphs) tinted with c at (x, y).
    void blitCoverage(const std::vector<uint8_t>& coverage, int cw, int ch, int x, int y, Colour c);

    RgbaImage image() const;

private:
    void blend(int x, int y, Colour c, float coverage);

    int w_, h_;
    std::vector<float> px_;
};

// Text drawn with a TrueType font, centred on (cx, cy) with the given pixel size; throws when the font cannot load.
void drawText(Canvas& canvas, const std::string& fontPath, const std::string& text, float cx, float cy, float pixelSize,
              Colour c);

}  // namespace art
