/*
 * Draws the user interface sprites in code and packs them into one atlas per sheet. buildUiArt
 * calls one function per sheet; most of them feed a SheetBuilder, which renders a sprite at once
 * on its own canvas and packs the lot at the end, while the digit sheet reads glyphs from FreeType
 * directly and calls packAtlas itself. The small helpers either return a shape to be filled by the
 * caller or paint a whole icon on the canvas. Within a sprite the order of the calls is the
 * stacking order, so moving a line changes the picture.
 */
#include "tools/art/ui_art.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>

#include "tools/art/atlas_packer.h"
#include "tools/art/canvas.h"

namespace art {
namespace {

// One palette for every sheet: soft blue as the main colour, coral for actions and rewards, navy ink for icons.
const Colour kInk = hex("#3d4660");
const Colour kBlue = hex("#5b8def");
const Colour kBlueDark = hex("#3f6fd1");
const Colour kCoral = hex("#ff8a5b");
const Colour kCoralDark = hex("#e5693a");
const Colour kGreen = hex("#4cc38a");
const Colour kGreenDark = hex("#32a06c");
const Colour kYellow = hex("#ffc94a");
const Colour kYellowDark = hex("#e9a21f");
const Colour kPink = hex("#ff6f91");
const Colour kPurple = hex("#9b7bea");
const Colour kGrey = hex("#c9cfdb");
const Colour kGreyDark = hex("#9aa3b5");
const Colour kWhite = hex("#ffffff");
// The colour's alpha caps the shadow's strength: on the shape's edge, where the ramp gives 0.25,
// only 0.18 * 0.25 = 0.045 remains.
const Colour kShadow = hex("#1e2a4a", 0.18f);
const Colour kPaper = hex("#f5f7fb");

constexpr float kPi = 3.14159265f;

using Draw = std::function<void(Canvas&)>;

// Gathers the finished images of one sheet in the order they are added; packAtlas sorts them
// later, so that order does not decide their place.
class SheetBuilder {
public:
    // The draw function runs before add returns and is not kept, so callers may capture locals by
    // reference. The border holds the 9-slice insets as left, bottom, right, top.
    void add(const std::string& name, int w, int h, Draw draw, std::array<int, 4> border = {0, 0, 0, 0}) {
        Canvas c(w, h);
        draw(c);
        sprites_.push_back(SpriteImage{name, c.image(), border});
    }
    // packAtlas takes its sprites by value, so the builder keeps its own list.
    Atlas pack(const std::string& keyPath, const std::string& name) { return packAtlas(keyPath, name, sprites_); }

private:
    std::vector<SpriteImage> sprites_;
};

// A round white button of the top bar with its soft shadow.
void roundButton(Canvas& c, Colour face = kWhite) {
    // The radius leaves room for the shadow: on a 120 px canvas it is 52, and the shadow, 3 px
    // lower and 4 px wider, ends at 60 + 3 + 52 + 4 = 119.
    float s = static_cast<float>(c.width());
    c.shadow(circle(s / 2, s / 2 + 3, s / 2 - 8), kShadow, 8);
    c.fill(circle(s / 2, s / 2, s / 2 - 8), face);
}

// Three points around the centre, with the long stroke going up to the right. Size 44 at (60,60)
// runs from (38,60) by (53.4,75.4) to (84.2,42.4).
Sdf check(float cx, float cy, float size, float width) {
    return polyline(
        {{cx - size * 0.5f, cy}, {cx - size * 0.15f, cy + size * 0.35f}, {cx + size * 0.55f, cy - size * 0.4f}}, width);
}

// The size spans the end points of the strokes, and the round caps reach half a width further:
// size 34 with width 9 at 50 covers 28.5 to 71.5.
Sdf cross(float cx, float cy, float size, float width) {
    float h = size / 2;
    return unite(capsule({cx - h, cy - h}, {cx + h, cy + h}, width),
                 capsule({cx - h, cy + h}, {cx + h, cy - h}, width));
}

// Sweeps 240 degrees clockwise and puts a triangular head on the far end, leaving a 120 degree
// gap.
Sdf circularArrow(float cx, float cy, float r, float width) {
    constexpr float kEnd = 200;
    Sdf body = arc(cx, cy, r, width, -40, kEnd);
    float a = kEnd * kPi / 180;
    Point end{cx + r * std::cos(a), cy + r * std::sin(a)};
    // Unit vectors at the end of the arc: one along the direction of travel, one pointing away
    // from the centre. The head's base straddles the stroke along the second, and its tip follows
    // the first.
    Point along{-std::sin(a), std::cos(a)}, out{std::cos(a), std::sin(a)};
    float h = width * 1.3f;
    Sdf head = polygon({{end.x + out.x * h, end.y + out.y * h},
                        {end.x - out.x * h, end.y - out.y * h},
                        {end.x + along.x * h * 1.4f, end.y + along.y * h * 1.4f}});
    return unite(body, head);
}

// The handle starts at 0.62, just inside the outer rim of the lens, which reaches about 0.63 on
// the diagonal, so the two parts join without a gap.
Sdf magnifier(float s) {
    return unite(ring(s * 0.43f, s * 0.43f, s * 0.24f, s * 0.09f),
                 capsule({s * 0.62f, s * 0.62f}, {s * 0.8f, s * 0.8f}, s * 0.12f));
}

// Head, neck and plate only. The needle is left to the callers, which give it its own colour or
// turn it together with the pin.
Sdf pushpin(float s) {
    float cx = s / 2;
    Sdf head = circle(cx, s * 0.32f, s * 0.18f);
    Sdf neck = roundRect(cx - s * 0.1f, s * 0.4f, s * 0.2f, s * 0.2f, s * 0.03f);
    Sdf plate = ellipse(cx, s * 0.62f, s * 0.22f, s * 0.06f);
    return unite(unite(head, neck), plate);
}

// The neck starts at 0.55, well inside the glass, which ends at 0.65, so the union has no seam.
// The screw base is painted by bulbIcon.
Sdf bulb(float s) {
    Sdf glass = circle(s / 2, s * 0.42f, s * 0.23f);
    Sdf neck = polygon({{s * 0.38f, s * 0.55f}, {s * 0.62f, s * 0.55f}, {s * 0.58f, s * 0.7f}, {s * 0.42f, s * 0.7f}});
    return unite(glass, neck);
}

// One drawing serves both states, so the lit and unlit sprites line up exactly when swapped.
void bulbIcon(Canvas& c, bool lit) {
    float s = static_cast<float>(c.width());
    if (lit) {
        for (int i = 0; i < 5; ++i) {
            // Five rays fan out from -150 to -30 degrees, which is upwards because y points down.
            // They are centred on the glass at 0.42 and start at 0.33, clear of its radius of
            // 0.23.
            float a = (-150 + i * 30) * kPi / 180;
            c.fill(capsule({s / 2 + std::cos(a) * s * 0.33f, s * 0.42f + std::sin(a) * s * 0.33f},
                           {s / 2 + std::cos(a) * s * 0.42f, s * 0.42f + std::sin(a) * s * 0.42f}, s * 0.05f),
                   kYellowDark);
        }
    }
    c.fill(bulb(s), lit ? kYellow : kGrey);
    c.fill(circle(s * 0.43f, s * 0.36f, s * 0.06f), hex("#ffffff", lit ? 0.7f : 0.5f));
    Colour base = lit ? kInk : kGreyDark;
    c.fill(roundRect(s * 0.38f, s * 0.7f, s * 0.24f, s * 0.07f, s * 0.03f), base);
    c.fill(roundRect(s * 0.4f, s * 0.78f, s * 0.2f, s * 0.07f, s * 0.03f), base);
}

// Painted from back to front: handle, bucket, highlight along its left side, rim, paint inside the
// rim, and the drip last so that it runs over the rim and down the front. The arc from 180 to 360
// degrees is the upper half of a circle.
void paintPot(Canvas& c) {
    float s = static_cast<float>(c.width());
    c.fill(arc(s / 2, s * 0.4f, s * 0.27f, s * 0.045f, 180, 360), kInk);
    c.fill(polygon({{s * 0.24f, s * 0.4f}, {s * 0.76f, s * 0.4f}, {s * 0.7f, s * 0.86f}, {s * 0.3f, s * 0.86f}}),
           kBlue);
    c.fill(polygon({{s * 0.24f, s * 0.4f}, {s * 0.36f, s * 0.4f}, {s * 0.4f, s * 0.86f}, {s * 0.3f, s * 0.86f}}),
           hex("#ffffff", 0.25f));
    c.fill(ellipse(s / 2, s * 0.4f, s * 0.26f, s * 0.075f), kBlueDark);
    // Smaller than the rim and slightly lower, so a band of the dark blue stays visible around the
    // paint.
    c.fill(ellipse(s / 2, s * 0.41f, s * 0.22f, s * 0.055f), kCoral);
    c.fill(capsule({s * 0.68f, s * 0.42f}, {s * 0.68f, s * 0.6f}, s * 0.08f), kCoral);
    c.fill(circle(s * 0.68f, s * 0.62f, s * 0.055f), kCoral);
}

// The splashes come first and the round body after them; the cap covers the body's edge, the fuse
// starts within the cap, and the spark sits on the fuse's end.
void paintBoom(Canvas& c) {
    float s = static_cast<float>(c.width());
    c.fill(circle(s * 0.2f, s * 0.78f, s * 0.06f), kCoral);
    c.fill(circle(s * 0.84f, s * 0.74f, s * 0.05f), kGreen);
    c.fill(circle(s * 0.16f, s * 0.42f, s * 0.045f), kBlue);
    c.fill(circle(s * 0.47f, s * 0.58f, s * 0.27f), hex("#4a4f6a"));
    c.fill(circle(s * 0.38f, s * 0.49f, s * 0.07f), hex("#ffffff", 0.45f));
    c.fill(roundRect(s * 0.52f, s * 0.26f, s * 0.16f, s * 0.12f, s * 0.03f), hex("#4a4f6a"));
    c.fill(capsule({s * 0.62f, s * 0.28f}, {s * 0.74f, s * 0.16f}, s * 0.05f), hex("#b07a4a"));
    c.fill(star(s * 0.78f, s * 0.13f, s * 0.11f, s * 0.045f, 6), kYellow);
    c.fill(circle(s * 0.78f, s * 0.13f, s * 0.035f), kWhite);
}

// The parts are laid out level and then turned by -40 degrees about one shared centre, which keeps
// them aligned. The line underneath is not turned.
void eraser(Canvas& c) {
    float s = static_cast<float>(c.width());
    float cx = s / 2, cy = s * 0.47f;
    Sdf body = roundRect(cx - s * 0.32f, cy - s * 0.13f, s * 0.64f, s * 0.26f, s * 0.05f);
    Sdf tip = roundRect(cx - s * 0.32f, cy - s * 0.13f, s * 0.28f, s * 0.26f, s * 0.05f);
    c.fill(capsule({s * 0.2f, s * 0.8f}, {s * 0.8f, s * 0.8f}, s * 0.04f), hex("#3d4660", 0.35f));
    c.fill(rotated(body, cx, cy, -40), kPink);
    c.fill(rotated(tip, cx, cy, -40), hex("#e8ebf2"));
    // This strip runs from 0.05 to 0.01 left of the centre and so covers the edge of the pale tip,
    // which ends at 0.04.
    c.fill(rotated(roundRect(cx - s * 0.05f, cy - s * 0.13f, s * 0.04f, s * 0.26f, 0), cx, cy, -40),
           hex("#3d4660", 0.25f));
}

// Both strokes meet in b, and the discs are painted last to cover the stroke ends. The size is
// passed in rather than read from the canvas, as in the other glyph helpers.
void shareGlyph(Canvas& c, float s, Colour col) {
    Point a{s * 0.64f, s * 0.32f}, b{s * 0.36f, s * 0.5f}, d{s * 0.64f, s * 0.68f};
    c.fill(capsule(a, b, s * 0.05f), col);
    c.fill(capsule(b, d, s * 0.05f), col);
    for (Point p : {a, b, d})
        c.fill(circle(p.x, p.y, s * 0.09f), col);
}

// A shaft and a triangle form an arrow pointing down; the open polyline below it is the tray. The
// triangle starts at 0.5, above the shaft's end at 0.56, so they overlap.
void saveGlyph(Canvas& c, float s, Colour col) {
    c.fill(capsule({s / 2, s * 0.26f}, {s / 2, s * 0.56f}, s * 0.08f), col);
    c.fill(polygon({{s * 0.34f, s * 0.5f}, {s * 0.66f, s * 0.5f}, {s / 2, s * 0.66f}}), col);
    c.fill(polyline({{s * 0.28f, s * 0.62f}, {s * 0.28f, s * 0.74f}, {s * 0.72f, s * 0.74f}, {s * 0.72f, s * 0.62f}},
                    s * 0.07f),
           col);
}

// The frame is cut as a shape instead of erased, so the disc painted beneath it stays visible
// inside the clipboard.
void clipboardGlyph(Canvas& c, float s, Colour col, const ArtFonts& fonts) {
    c.fill(subtract(roundRect(s * 0.3f, s * 0.27f, s * 0.4f, s * 0.5f, s * 0.06f),
                    roundRect(s * 0.35f, s * 0.33f, s * 0.3f, s * 0.39f, s * 0.03f)),
           col);
    c.fill(roundRect(s * 0.4f, s * 0.22f, s * 0.2f, s * 0.1f, s * 0.03f), col);
    drawText(c, fonts.bold, "#", s / 2, s * 0.53f, s * 0.26f, col);
}

void chatGlyph(Canvas& c, float s, Colour col) {
    c.fill(unite(roundRect(s * 0.26f, s * 0.28f, s * 0.48f, s * 0.34f, s * 0.1f),
                 polygon({{s * 0.36f, s * 0.58f}, {s * 0.48f, s * 0.6f}, {s * 0.34f, s * 0.74f}})),
           col);
    // erase clears everything painted so far, so the dots at 0.38, 0.50 and 0.62 are see-through
    // holes in the disc as well as in the bubble.
    for (int i = 0; i < 3; ++i)
        c.erase(circle(s * (0.38f + 0.12f * i), s * 0.45f, s * 0.035f));
}

// Subtracting a ring rather than a disc keeps the middle of the lens solid.
void cameraGlyph(Canvas& c, float s, Colour col) {
    Sdf body = unite(roundRect(s * 0.22f, s * 0.34f, s * 0.56f, s * 0.4f, s * 0.08f),
                     roundRect(s * 0.38f, s * 0.27f, s * 0.24f, s * 0.12f, s * 0.04f));
    c.fill(subtract(body, ring(s / 2, s * 0.54f, s * 0.12f, s * 0.05f)), col);
}

// Proportional to r, so it works at several sizes. A darker disc moved down by 8 percent of r
// shows below the face as the coin's thickness, and the short arc from 200 to 250 degrees is a
// glint at the upper left.
void coin(Canvas& c, float cx, float cy, float r) {
    c.fill(circle(cx, cy + r * 0.08f, r), kYellowDark);
    c.fill(circle(cx, cy, r), kYellow);
    c.fill(ring(cx, cy, r * 0.74f, r * 0.1f), kYellowDark);
    c.fill(star(cx, cy, r * 0.42f, r * 0.18f, 5), kYellowDark);
    c.fill(arc(cx, cy, r * 0.86f, r * 0.08f, 200, 250), hex("#ffffff", 0.7f));
}

// Two overlapping discs over a triangle. The total width is 2 * (0.22 + 0.25) = 0.94 of s, so size
// 70 is about 66 px wide.
Sdf heart(float cx, float cy, float s) {
    return unite(
        unite(circle(cx - s * 0.22f, cy - s * 0.1f, s * 0.25f), circle(cx + s * 0.22f, cy - s * 0.1f, s * 0.25f)),
        polygon({{cx - s * 0.45f, cy - s * 0.02f}, {cx + s * 0.45f, cy - s * 0.02f}, {cx, cy + s * 0.45f}}));
}

// Eight copies of one tooth, turned in steps of 45 degrees. A tooth reaches inwards to half of r
// and so overlaps the body of radius 0.72 r. The hole is cut last, after all the unions, or a
// later union could fill it.
Sdf gear(float cx, float cy, float r) {
    Sdf g = circle(cx, cy, r * 0.72f);
    for (int i = 0; i < 8; ++i)
        g = unite(g, rotated(roundRect(cx - r * 0.16f, cy - r, r * 0.32f, r * 0.5f, r * 0.06f), cx, cy, i * 45.0f));
    return subtract(g, circle(cx, cy, r * 0.3f));
}

Sdf house(float cx, float cy, float s) {
    Sdf roof = polygon({{cx - s * 0.5f, cy - s * 0.02f}, {cx, cy - s * 0.45f}, {cx + s * 0.5f, cy - s * 0.02f}});
    Sdf walls = roundRect(cx - s * 0.34f, cy - s * 0.06f, s * 0.68f, s * 0.46f, s * 0.04f);
    // The door ends at 0.41 while the walls end at 0.40, so the opening goes right through the
    // bottom edge.
    return subtract(unite(roof, walls), roundRect(cx - s * 0.09f, cy + s * 0.14f, s * 0.18f, s * 0.27f, s * 0.03f));
}

// The kind icons of the home rows: a coloured disc with a white sign.
void kindIcon(Canvas& c, Colour disc, const std::function<void(Canvas&, float)>& sign) {
    // The radius stops 2 px short of the canvas so that the smooth edge is not clipped: 46 on a 96
    // px sprite.
    float s = static_cast<float>(c.width());
    c.fill(circle(s / 2, s / 2, s / 2 - 2), disc);
    sign(c, s);
}

void addGameRunSheet(std::vector<Atlas>& out, const ArtFonts& fonts) {
    SheetBuilder b;
    b.add("btn_back", 120, 120, [](Canvas& c) {
        roundButton(c);
        c.fill(polyline({{68, 38}, {47, 60}, {68, 82}}, 12), kInk);
    });
    b.add("btn_replay", 120, 120, [](Canvas& c) {
        roundButton(c);
        c.fill(polygon({{50, 40}, {82, 60}, {50, 80}}), kCoral);
        // The same coral at low alpha leaves the triangle as it is and adds only a faint rim 2 px
        // wide.
        c.fill(offset(polygon({{50, 40}, {82, 60}, {50, 80}}), 2), hex("#ff8a5b", 0.35f));
    });
    b.add("btn_help", 120, 120, [&fonts](Canvas& c) {
        roundButton(c);
        drawText(c, fonts.bold, "?", 60, 60, 60, kInk);
    });
    b.add("btn_close", 100, 100, [](Canvas& c) {
        c.fill(circle(50, 50, 44), kGreyDark);
        c.fill(cross(50, 50, 34, 9), kWhite);
    });
    // The insets are the 10 px margin plus the corner radius of 34, so the rounded corners stay
    // out of the stretched part. Change them together.
    b.add("tool_bg", 140, 140,
          [](Canvas& c) {
              c.shadow(roundRect(10, 13, 120, 120, 34), kShadow, 8);
              c.fill(roundRect(10, 10, 120, 120, 34), kWhite);
          },
          {44, 44, 44, 44});
    b.add("tool_bg_on", 140, 140,
          [](Canvas& c) {
              c.shadow(roundRect(10, 13, 120, 120, 34), kShadow, 8);
              c.fill(roundRect(10, 10, 120, 120, 34), hex("#eaf1ff"));
              // The inner radius is the outer one less the 6 px inset, 34 - 6 = 28, which keeps
              // the frame equally thick around the corners. The size and insets match tool_bg, so
              // the two can be swapped.
              c.fill(subtract(roundRect(10, 10, 120, 120, 34), roundRect(16, 16, 108, 108, 28)), kBlue);
          },
          {44, 44, 44, 44});
    b.add("paintpot", 120, 120, paintPot);
    b.add("boom", 120, 120, paintBoom);
    b.add("tips", 120, 120, [](Canvas& c) { bulbIcon(c, true); });
    b.add("tips2", 120, 120, [](Canvas& c) { bulbIcon(c, false); });
    b.add("scale_big", 120, 120, [](Canvas& c) {
        c.fill(magnifier(120), kInk);
        // The sign is centred on (52,52), next to the lens centre at 120 * 0.43 = 51.6.
        c.fill(capsule({40, 52}, {64, 52}, 8), kBlue);
        c.fill(capsule({52, 40}, {52, 64}, 8), kBlue);
    });
    b.add("scale_small", 120, 120, [](Canvas& c) {
        c.fill(magnifier(120), kInk);
        c.fill(capsule({40, 52}, {64, 52}, 8), kBlue);
    });
    b.add("erase", 120, 120, eraser);
    b.add("ding1", 120, 120, [](Canvas& c) {
        c.fill(capsule({60, 76}, {60, 104}, 6), kGreyDark);
        c.fill(pushpin(120), kCoral);
        c.fill(circle(53, 33, 6), hex("#ffffff", 0.6f));
    });
    b.add("ding2", 120, 120, [](Canvas& c) {
        // Pin and needle are united before turning so that they move as one piece; the highlight
        // below needs the same pivot and angle to stay on the head.
        Sdf pin = unite(pushpin(120), capsule({60, 76}, {60, 100}, 6));
        c.fill(rotated(pin, 60, 62, 35), kGreyDark);
        c.fill(rotated(circle(53, 33, 6), 60, 62, 35), hex("#ffffff", 0.6f));
    });
    b.add("palette_cell", 120, 120, [](Canvas& c) { c.fill(circle(60, 60, 52), kWhite); });
    b.add("palette_ring", 120, 120, [](Canvas& c) { c.fill(ring(60, 60, 55, 6), kInk); });
    // A dark veil and a tick with the same centre and radius as palette_cell, so it covers the
    // cell exactly when laid over it.
    b.add("palette_done", 120, 120, [](Canvas& c) {
        c.fill(circle(60, 60, 52), hex("#000000", 0.25f));
        c.fill(check(60, 60, 44, 11), kWhite);
    });
    // The shape is taller than the canvas, 12 + 140 = 152 against 120, so its lower corners are
    // cut off and the bottom edge is straight. That is why the bottom inset is 0, while the top
    // inset of 60 holds the corner, which ends at 12 + 44 = 56.
    b.add("board_bg", 120, 120,
          [](Canvas& c) {
              c.shadow(roundRect(0, 10, 120, 130, 44), kShadow, 10);
              c.fill(roundRect(0, 12, 120, 140, 44), kWhite);
          },
          {50, 0, 50, 60});
    // A radius of half the height makes a pill. The insets leave 64 - 44 = 20 columns and 44 - 42
    // = 2 rows to stretch.
    b.add("count_bg", 64, 44, [](Canvas& c) { c.fill(roundRect(2, 2, 60, 40, 20), kCoral); }, {22, 21, 22, 21});
    // The dark shape ends at 112 and the green face at 102, which leaves a 10 px lip below. The
    // side insets of 60 cover the corners, which end at 8 + 44 = 52.
    b.add("finish_btn", 240, 120,
          [](Canvas& c) {
              c.shadow(roundRect(8, 16, 224, 96, 44), kShadow, 8);
              c.fill(roundRect(8, 16, 224, 96, 44), kGreenDark);
              c.fill(roundRect(8, 8, 224, 94, 44), kGreen);
          },
          {60, 56, 60, 56});
    b.add("video", 100, 80, [](Canvas& c) {
        c.fill(roundRect(4, 6, 92, 68, 18), kCoral);
        c.fill(polygon({{40, 24}, {66, 40}, {40, 56}}), kWhite);
    });
    // Gives the round icons one common shadow and disc. The glyph is painted afterwards with a
    // size of 120, equal to the canvas, so its fractions refer to the whole sprite.
    auto discIcon = [&b](const std::string& name, Colour disc, std::function<void(Canvas&, float)> glyph) {
        b.add(name, 120, 120, [=](Canvas& c) {
            c.shadow(circle(60, 63, 52), kShadow, 8);
            c.fill(circle(60, 60, 52), disc);
            glyph(c, 120);
        });
    };
    discIcon("share", kBlue, [](Canvas& c, float s) { shareGlyph(c, s, kWhite); });
    discIcon("save", kGreen, [](Canvas& c, float s) { saveGlyph(c, s, kWhite); });
    discIcon("clipboard", kPurple, [&fonts](Canvas& c, float s) { clipboardGlyph(c, s, kWhite, fonts); });
    discIcon("retry", kCoral,
             [](Canvas& c, float s) { c.fill(circularArrow(s / 2, s / 2, s * 0.2f, s * 0.07f), kWhite); });
    discIcon("share_chat", kBlueDark, [](Canvas& c, float s) { chatGlyph(c, s, kWhite); });
    discIcon("share_photo", kPink, [](Canvas& c, float s) { cameraGlyph(c, s, kWhite); });
    out.push_back(b.pack("single/normalatlas/pub_gamerun", "pub_gamerun"));
}

// The kind icons are drawn through kindIcon in fractions of the canvas side, the cell and row
// sprites in plain pixels. No text is drawn here, so this sheet needs no font.
void addKindSheet(std::vector<Atlas>& out) {
    SheetBuilder b;
    b.add("kind_0", 96, 96, [](Canvas& c) {
        kindIcon(c, kPink, [](Canvas& k, float s) { k.fill(star(s / 2, s * 0.53f, s * 0.3f, s * 0.13f, 5), kWhite); });
    });
    b.add("kind_1", 96, 96, [](Canvas& c) {
        kindIcon(c, kCoral, [](Canvas& k, float s) {
            k.fill(ellipse(s / 2, s * 0.62f, s * 0.17f, s * 0.14f), kWhite);
            // Centres in fractions of the side, mirrored about 0.5: 0.3 pairs with 0.7 and 0.42
            // with 0.58.
            const float toes[4][2] = {{0.3f, 0.42f}, {0.42f, 0.32f}, {0.58f, 0.32f}, {0.7f, 0.42f}};
            for (auto& t : toes)
                k.fill(ellipse(s * t[0], s * t[1], s * 0.07f, s * 0.085f), kWhite);
        });
    });
    b.add("kind_2", 96, 96, [](Canvas& c) {
        kindIcon(c, kGreen, [](Canvas& k, float s) {
            k.fill(unite(circle(s * 0.41f, s * 0.56f, s * 0.2f), circle(s * 0.59f, s * 0.56f, s * 0.2f)), kWhite);
            k.fill(capsule({s / 2, s * 0.36f}, {s * 0.53f, s * 0.24f}, s * 0.05f), kWhite);
            // Turned about its own centre, so the leaf tilts without moving away from the stalk.
            k.fill(rotated(ellipse(s * 0.62f, s * 0.27f, s * 0.09f, s * 0.045f), s * 0.62f, s * 0.27f, -30), kWhite);
        });
    });
    b.add("kind_3", 96, 96, [](Canvas& c) {
        kindIcon(c, kPurple, [](Canvas& k, float s) {
            k.fill(roundRect(s * 0.26f, s * 0.44f, s * 0.48f, s * 0.3f, s * 0.04f), kWhite);
            k.fill(roundRect(s * 0.22f, s * 0.34f, s * 0.56f, s * 0.12f, s * 0.04f), kWhite);
            // Erased after the box and lid but before the loops, so the slot runs through both,
            // from 0.34 to 0.74, and leaves the loops whole. It cuts the disc too.
            k.erase(roundRect(s * 0.46f, s * 0.34f, s * 0.08f, s * 0.4f, 0));
            k.fill(ring(s * 0.42f, s * 0.28f, s * 0.07f, s * 0.04f), kWhite);
            k.fill(ring(s * 0.58f, s * 0.28f, s * 0.07f, s * 0.04f), kWhite);
        });
    });
    b.add("kind_4", 96, 96, [](Canvas& c) {
        kindIcon(c, kBlue, [](Canvas& k, float s) { k.fill(house(s / 2, s * 0.5f, s * 0.58f), kWhite); });
    });
    b.add("kind_5", 96, 96, [](Canvas& c) {
        kindIcon(c, kYellowDark, [](Canvas& k, float s) {
            for (int i = 0; i < 4; ++i) {
                // The lowest bit of i picks the column and i / 2 the row. The 2 by 2 block is then
                // turned by 45 degrees about the icon's centre, so the square for i = 0, at the
                // upper left, ends up at the top.
                float dx = (i % 2 ? 1 : -1) * s * 0.12f, dy = (i / 2 ? 1 : -1) * s * 0.12f;
                k.fill(
                    rotated(roundRect(s / 2 + dx - s * 0.09f, s / 2 + dy - s * 0.09f, s * 0.18f, s * 0.18f, s * 0.03f),
                            s / 2, s / 2, 45),
                    kWhite);
            }
        });
    });
    b.add("kind_6", 96, 96, [](Canvas& c) {
        kindIcon(c, hex("#6cc24a"), [](Canvas& k, float s) {
            // Five petals 72 degrees apart fill the full turn; the yellow centre goes on top to
            // hide where they meet.
            for (int i = 0; i < 5; ++i)
                k.fill(rotated(ellipse(s / 2, s * 0.33f, s * 0.1f, s * 0.15f), s / 2, s / 2, i * 72.0f), kWhite);
            k.fill(circle(s / 2, s / 2, s * 0.09f), kYellow);
        });
    });
    b.add("kind_7", 96, 96, [](Canvas& c) {
        kindIcon(c, hex("#2fb5c9"), [](Canvas& k, float s) {
            Sdf body = unite(roundRect(s * 0.2f, s * 0.46f, s * 0.6f, s * 0.18f, s * 0.06f),
                             roundRect(s * 0.3f, s * 0.33f, s * 0.38f, s * 0.2f, s * 0.08f));
            k.fill(body, kWhite);
            k.erase(roundRect(s * 0.36f, s * 0.37f, s * 0.12f, s * 0.09f, s * 0.02f));
            k.erase(roundRect(s * 0.51f, s * 0.37f, s * 0.12f, s * 0.09f, s * 0.02f));
            for (float wx : {0.34f, 0.66f}) {
                // A circle in the disc's colour first cuts a gap between body and wheel. It must
                // match the colour given to kindIcon above, or the gap shows as a patch.
                k.fill(circle(s * wx, s * 0.66f, s * 0.115f), hex("#2fb5c9"));
                k.fill(circle(s * wx, s * 0.66f, s * 0.075f), kWhite);
            }
        });
    });
    b.add("row_more", 64, 64, [](Canvas& c) { c.fill(polyline({{26, 18}, {40, 32}, {26, 46}}, 8), kInk); });
    b.add("cell_bg", 120, 120,
          [](Canvas& c) {
              c.shadow(roundRect(8, 11, 104, 104, 26), kShadow, 8);
              c.fill(roundRect(8, 8, 104, 104, 26), kWhite);
          },
          {36, 36, 36, 36});
    b.add("cell_lock", 80, 80, [](Canvas& c) {
        c.fill(circle(40, 40, 36), hex("#3d4660", 0.75f));
        // The upper half circle ends at y 36, just inside the body that starts at 35, so the
        // shackle joins it.
        c.fill(arc(40, 36, 11, 6, 180, 360), kWhite);
        c.fill(roundRect(25, 35, 30, 22, 5), kWhite);
        c.erase(circle(40, 45, 4));
    });
    b.add("cell_video", 80, 80, [](Canvas& c) {
        c.fill(roundRect(6, 14, 68, 52, 14), kCoral);
        c.fill(polygon({{33, 28}, {53, 40}, {33, 52}}), kWhite);
    });
    b.add("cell_coin", 80, 80, [](Canvas& c) { coin(c, 40, 38, 32); });
    b.add("cell_new", 80, 80, [](Canvas& c) {
        // Twelve tips with an inner radius close to the outer one, 28 against 37, give a badge
        // with a shallow jagged edge.
        c.fill(star(40, 41, 37, 28, 12), kPink);
        c.fill(star(40, 42, 18, 8, 5), kWhite);
    });
    b.add("cell_loading", 80, 80, [](Canvas& c) {
        for (int i = 0; i < 8; ++i) {
            // Eight dots go clockwise from the top in steps of 45 degrees while the alpha climbs
            // from 0.25 for the first to 1 for the last.
            float a = (-90 + i * 45) * kPi / 180;
            c.fill(circle(40 + 26 * std::cos(a), 40 + 26 * std::sin(a), 6), hex("#5b8def", 0.25f + 0.75f * i / 7));
        }
    });
    b.add("cell_wait", 80, 80, [](Canvas& c) {
        // The rounded bar gives the two discs a flat base; uniting them first lets the cloud be
        // filled once with a clean outline.
        Sdf cloud = unite(unite(circle(30, 40, 14), circle(46, 34, 17)), roundRect(16, 38, 50, 18, 9));
        c.fill(cloud, kGreyDark);
        c.fill(capsule({41, 36}, {41, 48}, 5), kWhite);
        c.fill(polygon({{34, 45}, {48, 45}, {41, 53}}), kWhite);
    });
    b.add("cell_done", 80, 80, [](Canvas& c) {
        c.fill(circle(40, 40, 34), kGreen);
        c.fill(check(40, 41, 30, 8), kWhite);
    });
    b.add("row_title_bg", 120, 72, [](Canvas& c) { c.fill(roundRect(2, 2, 116, 68, 34), kPaper); }, {36, 34, 36, 34});
    out.push_back(b.pack("single/normalatlas/kindsort", "kindsort"));
}

void addCommonSheet(std::vector<Atlas>& out, const ArtFonts& fonts) {
    SheetBuilder b;
    // The four buttons differ only in colour and name. The face ends 10 px above the shade, at 102
    // against 112, and the light strip from 14 to 34 lies within the top inset of 56, so
    // stretching does not change its height.
    auto button = [&b](const std::string& name, Colour face, Colour shade) {
        b.add(name, 200, 120,
              [=](Canvas& c) {
                  c.shadow(roundRect(6, 16, 188, 96, 40), kShadow, 8);
                  c.fill(roundRect(6, 16, 188, 96, 40), shade);
                  c.fill(roundRect(6, 8, 188, 94, 40), face);
                  c.fill(roundRect(22, 14, 156, 20, 10), hex("#ffffff", 0.18f));
              },
              {52, 56, 52, 56});
    };
    button("btn_green", kGreen, kGreenDark);
    button("btn_blue", kBlue, kBlueDark);
    button("btn_orange", kCoral, kCoralDark);
    button("btn_grey", kGrey, kGreyDark);
    b.add("panel", 160, 160,
          [](Canvas& c) {
              c.shadow(roundRect(12, 16, 136, 136, 44), kShadow, 12);
              c.fill(roundRect(12, 12, 136, 136, 44), kWhite);
          },
          {60, 60, 60, 60});
    // Has the corners of panel, with the same margin of 12 and radius of 44, but runs past the
    // canvas so that the lower edge is cut straight. The bottom inset is 0 to match.
    b.add("panel_header", 160, 100, [](Canvas& c) { c.fill(roundRect(12, 12, 136, 140, 44), kBlue); }, {60, 0, 60, 60});
    b.add("close", 100, 100, [](Canvas& c) {
        c.fill(circle(50, 50, 42), hex("#3d4660", 0.12f));
        c.fill(cross(50, 50, 30, 8), kInk);
    });
    b.add("coin", 100, 100, [](Canvas& c) { coin(c, 50, 47, 42); });
    // The third coin is painted last and so lies over the two below it.
    b.add("coin_stack", 140, 120, [](Canvas& c) {
        coin(c, 50, 70, 34);
        coin(c, 90, 66, 34);
        coin(c, 70, 44, 34);
    });
    b.add("star_on", 100, 100, [](Canvas& c) {
        // A star grown by 4 px behind the yellow one serves as its outline. star_off repeats the
        // geometry in grey, so switching between them does not shift the picture.
        c.fill(offset(star(50, 53, 44, 20, 5), 4), kYellowDark);
        c.fill(star(50, 53, 44, 20, 5), kYellow);
    });
    b.add("star_off", 100, 100, [](Canvas& c) {
        c.fill(offset(star(50, 53, 44, 20, 5), 4), kGreyDark);
        c.fill(star(50, 53, 44, 20, 5), kGrey);
    });
    b.add("gear", 100, 100, [](Canvas& c) { c.fill(gear(50, 50, 40), kInk); });
    b.add("tab_all", 100, 100, [](Canvas& c) {
        // Columns come from i % 2 and rows from i / 2; a step of 30 with tiles of 26 leaves gaps
        // of 4 px.
        for (int i = 0; i < 4; ++i)
            c.fill(roundRect(22.0f + (i % 2) * 30, 22.0f + (i / 2) * 30, 26, 26, 7), kWhite);
    });
    b.add("tab_mine", 100, 100, [](Canvas& c) { c.fill(heart(50, 52, 70), kWhite); });
    b.add("tab_import", 100, 100, [](Canvas& c) {
        c.fill(subtract(roundRect(16, 24, 68, 54, 10), roundRect(24, 32, 52, 38, 4)), kWhite);
        c.fill(polygon({{28, 66}, {42, 48}, {54, 60}, {62, 52}, {72, 66}}), kWhite);
        c.fill(circle(80, 26, 16), kWhite);
        // The plus is cut out of the badge after it is filled, so it is transparent and shows what
        // lies behind the sprite.
        c.erase(capsule({72, 26}, {88, 26}, 5));
        c.erase(capsule({80, 18}, {80, 34}, 5));
    });
    b.add("camera", 100, 100, [](Canvas& c) { cameraGlyph(c, 100, kInk); });
    b.add("album", 100, 100, [](Canvas& c) {
        c.fill(subtract(roundRect(18, 24, 64, 52, 10), roundRect(25, 31, 50, 38, 4)), kInk);
        c.fill(polygon({{28, 66}, {42, 46}, {54, 60}, {62, 52}, {72, 66}}), kInk);
        c.fill(circle(62, 40, 5), kInk);
    });
    b.add("switch_camera", 100, 100, [](Canvas& c) {
        // The two arcs of 140 degrees leave 40 degree gaps on the right and left, where the arrow
        // heads go.
        c.fill(arc(50, 50, 26, 8, 200, 340), kInk);
        c.fill(arc(50, 50, 26, 8, 20, 160), kInk);
        c.fill(polygon({{70, 38}, {86, 50}, {70, 56}}), kInk);
        c.fill(polygon({{30, 62}, {14, 50}, {30, 44}}), kInk);
    });
    b.add("shutter", 160, 160, [](Canvas& c) {
        c.fill(ring(80, 80, 70, 10), kWhite);
        c.fill(circle(80, 80, 56), kWhite);
    });
    b.add("toggle_bg", 120, 64, [](Canvas& c) { c.fill(roundRect(2, 2, 116, 60, 30), kWhite); }, {32, 30, 32, 30});
    b.add("toggle_knob", 64, 64, [](Canvas& c) {
        c.shadow(circle(32, 34, 26), kShadow, 6);
        c.fill(circle(32, 32, 26), kWhite);
    });
    b.add("slider_bg", 64, 28, [](Canvas& c) { c.fill(roundRect(2, 2, 60, 24, 12), kGrey); }, {14, 13, 14, 13});
    // Same shape and insets as slider_bg, so the fill covers the track exactly at equal size.
    b.add("slider_fill", 64, 28, [](Canvas& c) { c.fill(roundRect(2, 2, 60, 24, 12), kBlue); }, {14, 13, 14, 13});
    b.add("slider_knob", 72, 72, [](Canvas& c) {
        c.shadow(circle(36, 38, 28), kShadow, 6);
        c.fill(circle(36, 36, 28), kWhite);
        c.fill(ring(36, 36, 24, 6), kBlue);
    });
    b.add("red_dot", 32, 32, [](Canvas& c) {
        // The white disc is 3 px larger than the red one and forms a rim that sets the dot off
        // from its background.
        c.fill(circle(16, 16, 14), kWhite);
        c.fill(circle(16, 16, 11), hex("#f2495c"));
    });
    b.add("toast_bg", 120, 80, [](Canvas& c) { c.fill(roundRect(2, 2, 116, 76, 38), hex("#1e2233", 0.78f)); },
          {40, 38, 40, 38});
    b.add("icon_help", 100, 100, [&fonts](Canvas& c) {
        c.fill(ring(50, 50, 36, 8), kInk);
        drawText(c, fonts.bold, "?", 50, 50, 46, kInk);
    });
    b.add("icon_mail", 100, 100, [](Canvas& c) {
        c.fill(subtract(roundRect(16, 26, 68, 48, 8), roundRect(23, 33, 54, 34, 3)), kInk);
        c.fill(polyline({{22, 32}, {50, 54}, {78, 32}}, 7), kInk);
    });
    b.add("icon_like", 100, 100, [](Canvas& c) { c.fill(heart(50, 52, 72), kPink); });
    b.add("icon_notify", 100, 100, [](Canvas& c) {
        Sdf bell = unite(polygon({{30, 66}, {34, 40}, {50, 26}, {66, 40}, {70, 66}}), circle(50, 40, 17));
        c.fill(unite(bell, roundRect(22, 62, 56, 10, 5)), kInk);
        c.fill(circle(50, 78, 7), kInk);
        c.fill(circle(50, 22, 5), kInk);
    });
    b.add("icon_vibrate", 100, 100, [](Canvas& c) {
        c.fill(subtract(roundRect(34, 18, 32, 64, 8), roundRect(40, 26, 20, 46, 3)), kInk);
        // The left arc is centred on 180 degrees. The right one starts at a negative angle so that
        // it can pass through east, at 0, without being split.
        c.fill(arc(50, 50, 30, 6, 150, 210), kInk);
        c.fill(arc(50, 50, 30, 6, -30, 30), kInk);
    });
    b.add("icon_privacy", 100, 100, [](Canvas& c) {
        c.fill(polygon({{50, 16}, {80, 28}, {76, 58}, {50, 84}, {24, 58}, {20, 28}}), kInk);
        c.fill(check(50, 50, 30, 7), kWhite);
    });
    b.add("arrow_back", 80, 80, [](Canvas& c) { c.fill(polyline({{48, 20}, {30, 40}, {48, 60}}, 9), kInk); });
    // A signal of three arcs struck through: no network.
    b.add("icon_nonet", 160, 160, [](Canvas& c) {
        // Each arc is centred on 270 degrees, which is straight up, and they share the centre of
        // the dot painted next.
        for (float r : {22.0f, 44.0f, 66.0f})
            c.fill(arc(80, 118, r, 12, 225, 315), kInk);
        c.fill(circle(80, 118, 10), kInk);
        // A white stroke under the coral one leaves a 3 px margin on either side, which separates
        // the strike from the arcs it crosses.
        c.fill(capsule({34, 34}, {126, 126}, 16), kWhite);
        c.fill(capsule({34, 34}, {126, 126}, 10), kCoral);
    });
    out.push_back(b.pack("single/normalatlas/pub_common", "pub_common"));
}

// The digits of the cell numbers: white, so the board's number material tints them. Every glyph has the same
// height and baseline, so digits of one number line up.
void addNumberSheet(std::vector<Atlas>& out, const ArtFonts& fonts) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib)) throw std::runtime_error("FreeType did not start");
    std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> libGuard(lib, &FT_Done_FreeType);
    FT_Face face = nullptr;
    if (FT_New_Face(lib, fonts.bold.c_str(), 0, &face)) throw std::runtime_error("cannot load font " + fonts.bold);
    // Declared after the library guard, so the face is released before the library it belongs to.
    std::unique_ptr<FT_FaceRec_, decltype(&FT_Done_Face)> faceGuard(face, &FT_Done_Face);
    constexpr int kSize = 72, kPad = 3;
    FT_Set_Pixel_Sizes(face, 0, kSize);
    // The first pass finds the greatest rise above and depth below the baseline over all ten
    // digits. Sprites cannot be drawn in this pass, because their common height is not known until
    // it ends.
    int top = 0, bottom = 0;
    for (char d = '0'; d <= '9'; ++d) {
        FT_Load_Char(face, static_cast<FT_ULong>(d), FT_LOAD_RENDER);
        top = std::max(top, face->glyph->bitmap_top);
        // Rows minus the rise gives the part below the baseline. Starting from 0 keeps it from
        // going negative.
        bottom = std::max(bottom, static_cast<int>(face->glyph->bitmap.rows) - face->glyph->bitmap_top);
    }
    std::vector<SpriteImage> sprites;
    for (char d = '0'; d <= '9'; ++d) {
        FT_Load_Char(face, static_cast<FT_ULong>(d), FT_LOAD_RENDER);
        FT_GlyphSlot g = face->glyph;
        // The width follows the digit's own advance, the height is shared. With a rise of 52 and a
        // depth of 1 it is 52 + 1 + 6 = 59.
        int w = static_cast<int>(g->advance.x >> 6) + 2 * kPad, h = top + bottom + 2 * kPad;
        Canvas c(w, h);
        // blitCoverage expects rows without gaps, while FreeType's are pitch bytes apart, so they
        // are packed here.
        std::vector<uint8_t> cov(static_cast<size_t>(g->bitmap.width) * g->bitmap.rows);
        for (unsigned y = 0; y < g->bitmap.rows; ++y)
            for (unsigned x = 0; x < g->bitmap.width; ++x)
                cov[y * g->bitmap.width + x] =
                    g->bitmap.buffer[static_cast<int>(y) * g->bitmap.pitch + static_cast<int>(x)];
        // The baseline lands on row kPad + top in every sprite: with a common rise of 52, a digit
        // that rises 50 starts at row 3 + 52 - 50 = 5.
        c.blitCoverage(cov, static_cast<int>(g->bitmap.width), static_cast<int>(g->bitmap.rows), kPad + g->bitmap_left,
                       kPad + top - g->bitmap_top, kWhite);
        sprites.push_back(SpriteImage{std::string(1, d), c.image(), {0, 0, 0, 0}});
    }
    out.push_back(packAtlas("single/normalatlas/num", "num", std::move(sprites)));
}

// Textures of the click particle: white, tinted by the painted cell's colour.
void addClickSheet(std::vector<Atlas>& out) {
    SheetBuilder b;
    b.add("ring", 64, 64, [](Canvas& c) { c.fill(ring(32, 32, 24, 6), kWhite); });
    // Six discs of alpha 0.2 with radii from 14 down to 3 lie on top of each other, so the opacity
    // grows in steps towards the middle, up to 1 - 0.8^6, about 0.74.
    b.add("dot", 32, 32, [](Canvas& c) {
        for (int i = 0; i < 6; ++i)
            c.fill(circle(16, 16, 14.0f - i * 2.2f), hex("#ffffff", 0.2f));
    });
    // An inner radius of 6 against 28 makes four long, thin rays.
    b.add("spark", 64, 64, [](Canvas& c) { c.fill(star(32, 32, 28, 6, 4), kWhite); });
    out.push_back(b.pack("single/particle/click", "clickfx"));
}

// The home page's own sheet (bundle of the page): the title word marks, the calendar button, the tab
// highlight, the add cell's plus and the placeholder of a tile still to come.
void addHomeSheet(std::vector<Atlas>& out, const ArtFonts& fonts) {
    SheetBuilder b;
    // Paints the plate, the word with an offset copy as its shadow, and the squares, in proportion
    // to the canvas height. Capturing by reference works because add draws before it returns.
    auto wordMark = [&](Canvas& c, bool withPixels) {
        const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
        c.shadow(roundRect(8, 12, w - 16, h - 22, (h - 22) / 2), kShadow, 10);
        c.fill(roundRect(8, 8, w - 16, h - 22, (h - 22) / 2), kWhite);
        drawText(c, fonts.bold, "Dudiruz", w / 2 + 3, h / 2 - 1, h * 0.5f, hex("#1e2a4a", 0.22f));
        drawText(c, fonts.bold, "Dudiruz", w / 2, h / 2 - 4, h * 0.5f, kBlueDark);
        // Pixel squares at both ends, as if the word were being coloured in.
        const Colour px[] = {kCoral, kYellow, kGreen, kPink};
        // At a height of 130 the squares are 14.3 px wide and 16.9 px apart.
        const float s = h * 0.11f, gap = h * 0.13f;
        for (int i = 0; i < 4; ++i) {
            const float dx = (i % 2) * gap, dy = (i / 2) * gap;
            c.fill(roundRect(h * 0.3f + dx, h * 0.32f + dy, s, s, 3), px[i]);
            // Mirrors the left block's margin: at 440 by 130 the right block spans 369.8 to 401,
            // which is 39 px from the edge like the left one. The flag only reverses the order of
            // the colours here; the squares are drawn either way.
            c.fill(roundRect(w - h * 0.3f - gap - s + dx, h * 0.32f + dy, s, s, 3), withPixels ? px[3 - i] : px[i]);
        }
    };
    b.add("title", 440, 130, [&](Canvas& c) { wordMark(c, true); });
    b.add("title_cn", 440, 130, [&](Canvas& c) { wordMark(c, false); });
    b.add("icon_calendar", 120, 120, [](Canvas& c) {
        roundButton(c);
        c.fill(roundRect(32, 38, 56, 50, 10), kCoral);
        // The white page starts 14 px below the top of the coral one, which leaves a coral band as
        // the header.
        c.fill(roundRect(32, 52, 56, 36, 8), kWhite);
        for (float x : {44.0f, 76.0f})
            c.fill(capsule({x, 30}, {x, 44}, 7), kInk);
        // Three columns by two rows. Index 4 is the middle of the second row, at (54,70), and is
        // the one marked in coral.
        for (int i = 0; i < 6; ++i)
            c.fill(roundRect(40 + (i % 3) * 14.0f, 58 + (i / 3) * 12.0f, 9, 8, 2), i == 4 ? kCoral : kGreyDark);
    });
    b.add("icon_set", 120, 120, [](Canvas& c) {
        roundButton(c);
        // The teeth start at y 26 and reach down to 46, inside the hub, whose top is at 36, so
        // they join it at each angle.
        for (int i = 0; i < 8; ++i)
            c.fill(rotated(roundRect(54, 26, 12, 20, 4), 60, 60, i * 45.0f), kInk);
        c.fill(circle(60, 60, 24), kInk);
        c.erase(circle(60, 60, 10));
        c.fill(circle(60, 60, 10), kWhite);
    });
    b.add("icon_question", 120, 120, [&fonts](Canvas& c) {
        roundButton(c);
        drawText(c, fonts.bold, "?", 60, 60, 64, kInk);
    });
    b.add("tab_select", 240, 150, [](Canvas& c) {
        c.shadow(roundRect(20, 22, 200, 110, 55), hex("#2e78ff", 0.35f), 10);
        // The gradient runs from 16 to 126, exactly the top and bottom of the shape, so both end
        // colours are reached. Move the numbers together.
        c.fillVertical(roundRect(20, 16, 200, 110, 55), hex("#6aa1ff"), 16, hex("#2e78ff"), 126);
    }, {60, 55, 60, 55});
    b.add("add_plus", 160, 160, [](Canvas& c) {
        c.fill(circle(80, 80, 70), hex("#5b8def", 0.14f));
        // Two strokes of equal length cross at the centre (80,80) of the pale disc.
        c.fill(capsule({80, 44}, {80, 116}, 16), kBlue);
        c.fill(capsule({44, 80}, {116, 80}, 16), kBlue);
    });
    b.add("video_board", 240, 120, [](Canvas& c) {
        c.fillVertical(roundRect(4, 4, 232, 112, 30), hex("#ffb38f"), 4, kCoral, 116);
    }, {40, 40, 40, 40});
    out.push_back(b.pack("multi/ugui_home", "home_art"));
}

// The calendar's own sheet: the day badges "1" to "12", the title plate and the cover of a day still to claim.
void addDailySheet(std::vector<Atlas>& out, const ArtFonts& fonts) {
    SheetBuilder b;
    // Six colours for twelve days: day 7 gives (7 - 1) % 6 = 0 and starts again with coral.
    const Colour faces[] = {kCoral, kYellowDark, kGreen, kBlue, kPink, kPurple};
    for (int day = 1; day <= 12; ++day) {
        const Colour face = faces[(day - 1) % 6];
        b.add(std::to_string(day), 88, 88, [&fonts, day, face](Canvas& c) {
            c.shadow(circle(44, 47, 36), kShadow, 6);
            c.fill(circle(44, 44, 38), kWhite);
            // The white disc behind has radius 38, so a 6 px white rim stays around the colour.
            c.fill(circle(44, 44, 32), face);
            // Days 10 to 12 use a smaller size so that two digits fit inside the coloured disc.
            drawText(c, fonts.bold, std::to_string(day), 44, 44, day < 10 ? 40.0f : 34.0f, kWhite);
        });
    }
    b.add("title_plate", 120, 60, [](Canvas& c) { c.fill(roundRect(2, 2, 116, 56, 26), kWhite); }, {30, 28, 30, 28});
    // Fills the whole canvas up to its edges, so a day cell beneath shows through evenly and only
    // the corners stay clear.
    b.add("day_cover", 120, 120, [](Canvas& c) {
        c.fill(roundRect(0, 0, 120, 120, 22), hex("#ffffff", 0.62f));
    }, {30, 30, 30, 30});
    out.push_back(b.pack("multi/ugui_daily", "daily_art"));
}

}  // namespace

// Returns the sheets in the order of the calls below. A font that cannot be loaded throws out of
// here, so the caller gets either the full set or none.
std::vector<Atlas> buildUiArt(const ArtFonts& fonts) {
    std::vector<Atlas> out;
    addGameRunSheet(out, fonts);
    addKindSheet(out);
    addCommonSheet(out, fonts);
    addNumberSheet(out, fonts);
    addClickSheet(out);
    addHomeSheet(out, fonts);
    addDailySheet(out, fonts);
    return out;
}

}  // namespace art
