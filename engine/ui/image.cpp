/*
 * Turns a sprite and its display settings into the vertices of a UI rectangle, and converts sprite
 * pixels to UI units. The setters store a value and mark the vertices dirty; OnPopulateMesh later
 * reads the stored state and picks the simple, sliced or filled builder by type_. All three draw
 * into the rectangle from drawingRect, which may be narrowed to the sprite's aspect ratio.
 * pixelsPerUnit is the one scale behind the sliced borders, the preferred sizes and the native
 * size, so a change there moves all of them.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

namespace eng {

void Image::setSprite(std::shared_ptr<Sprite> s) {
    // Compares pointers, so setting the same sprite again after changing its contents does not
    // mark the vertices dirty.
    if (s == sprite_) return;
    sprite_ = std::move(s);
    SetVerticesDirty();
}
void Image::setType(Type t) {
    type_ = t;
    SetVerticesDirty();
}
void Image::setPreserveAspect(bool v) {
    preserveAspect_ = v;
    SetVerticesDirty();
}
void Image::setFillCenter(bool v) {
    fillCenter_ = v;
    SetVerticesDirty();
}
void Image::setFillMethod(FillMethod m) {
    fillMethod_ = m;
    SetVerticesDirty();
}
void Image::setFillAmount(float v) {
    // NaN and both infinities become 0, so positive infinity gives an empty fill, not a full one.
    // A stored NaN would also defeat the equality test below, since NaN never equals itself.
    v = std::isfinite(v) ? Mathf::Clamp01(v) : 0.0f;
    if (v == fillAmount_) return;
    fillAmount_ = v;
    SetVerticesDirty();
}
void Image::setFillClockwise(bool v) {
    fillClockwise_ = v;
    SetVerticesDirty();
}
void Image::setFillOrigin(int v) {
    fillOrigin_ = v;
    SetVerticesDirty();
}
void Image::setPixelsPerUnitMultiplier(float v) {
    // Zero, negative values and NaN fall back to 1, because the multiplier ends up in a divisor.
    ppuMultiplier_ = v > 0.0f ? v : 1.0f;
    SetVerticesDirty();
}

// UI sizes are sprite pixels divided by this value: a sprite with 200 pixels per unit, a reference
// of 100 and a multiplier of 1 gives 2, so 64 pixels span 32 units.
float Image::pixelsPerUnit() const {
    float spritePpu = sprite_ ? sprite_->pixelsPerUnit() : 100.0f;
    float ref = 100.0f;
    if (Canvas* c = canvas()) {
        ref = c->referencePixelsPerUnit;
        Canvas* root = c->rootCanvas();
        // An enabled scaler on the root canvas overrides the reference value of the image's own
        // canvas.
        if (auto* scaler = root ? root->GetComponent<CanvasScaler>() : nullptr; scaler && scaler->enabled())
            ref = scaler->referencePixelsPerUnit;
    }
    if (ref <= 0.0f) ref = 100.0f;
    return spritePpu / ref * ppuMultiplier_;
}

std::shared_ptr<Texture> Image::mainTexture() const {
    return sprite_ ? sprite_->texture() : nullptr;
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite_ || !rt) return;
    float ppu = pixelsPerUnit();
    // With both anchors at one point, the size delta is the size itself; with stretched anchors it
    // would be added to the span between them.
    rt->setAnchorMax(rt->anchorMin());
    rt->setSizeDelta({sprite_->rect().width / ppu, sprite_->rect().height / ppu});
    SetVerticesDirty();
}

float Image::preferredWidth() const {
    if (!sprite_) return 0.0f;
    // Sliced asks only for its two side borders, as the middle can stretch from nothing: borders
    // of 10 and 14 pixels at a scale of 2 give 12 units.
    if (type_ == Type::Sliced) return (sprite_->border().x + sprite_->border().z) / pixelsPerUnit();
    return sprite_->rect().width / pixelsPerUnit();
}

float Image::preferredHeight() const {
    if (!sprite_) return 0.0f;
    if (type_ == Type::Sliced) return (sprite_->border().y + sprite_->border().w) / pixelsPerUnit();
    return sprite_->rect().height / pixelsPerUnit();
}

Rect Image::drawingRect(bool preserve) const {
    RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->rect();
    // An empty rectangle is returned as it is, which also keeps the ratios below from dividing by
    // zero.
    if (!preserve || !sprite_ || r.width <= 0.0f || r.height <= 0.0f) return r;
    Vec2 size = sprite_->rect().size();
    if (size.x <= 0.0f || size.y <= 0.0f) return r;
    Vec2 pivot = rt->pivot();
    float spriteRatio = size.x / size.y, rectRatio = r.width / r.height;
    // The side that would overflow is kept and the other is cut. A 200x100 sprite in a 100x100
    // rectangle has ratio 2 against 1, so the height drops to 50; with pivot.y at 0.5, half of the
    // spare 50 goes below and y rises by 25.
    if (spriteRatio > rectRatio) {
        float old = r.height;
        r.height = r.width / spriteRatio;
        r.y += (old - r.height) * pivot.y;
    } else {
        float old = r.width;
        r.width = r.height * spriteRatio;
        r.x += (old - r.width) * pivot.x;
    }
    return r;
}

void Image::simpleMesh(VertexHelper& vh, Rect r, Rect uv) const {
    vh.AddQuad(r, uv, color32());
}

void Image::OnPopulateMesh(VertexHelper& vh) {
    if (!rectTransform()) return;
    Rect uv = sprite_ ? sprite_->uvRect() : Rect{0, 0, 1, 1};
    switch (type_) {
        case Type::Sliced:
            // slicedMesh uses sprite_ without a null check, so this test is its precondition.
            // Without a border one quad gives the same picture.
            if (sprite_ && sprite_->border() != Vec4{}) {
                slicedMesh(vh);
                return;
            }
            simpleMesh(vh, drawingRect(false), uv);
            return;
        case Type::Filled:
            filledMesh(vh);
            return;
        case Type::Simple:
        case Type::Tiled:
            simpleMesh(vh, drawingRect(preserveAspect_), uv);
            return;
    }
}

void Image::slicedMesh(VertexHelper& vh) const {
    Rect r = drawingRect(false);
    Rect outer = sprite_->uvRect();
    Vec4 b = sprite_->border();  // left, bottom, right, top in texels
    const auto& tex = sprite_->texture();
    // A missing or zero-sized texture counts as 1 texel, so the border divisions below stay
    // defined.
    float tw = tex && tex->width() > 0 ? static_cast<float>(tex->width()) : 1.0f;
    float th = tex && tex->height() > 0 ? static_cast<float>(tex->height()) : 1.0f;
    float ppu = pixelsPerUnit();
    float left = b.x / ppu, bottom = b.y / ppu, right = b.z / ppu, top = b.w / ppu;
    // Borders that do not fit shrink together.
    if (left + right > r.width && left + right > 0.0f) {
        // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and the
        // middle column has no width left.
        float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0.0f) {
        float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
    // The texture cuts use the full border in texels, not the shrunk one, so a border that had to
    // shrink shows all of its art squeezed instead of cropped.
    float us[4] = {outer.xMin(), outer.xMin() + b.x / tw, outer.xMax() - b.z / tw, outer.xMax()};
    float vs[4] = {outer.yMin(), outer.yMin() + b.y / th, outer.yMax() - b.w / th, outer.yMax()};
    Color32 c = color32();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !fillCenter_) continue;
            // Skips strips without area, such as a side with no border or a middle used up by
            // shrunken borders.
            if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
            vh.AddQuad(Rect::MinMax(xs[x], ys[y], xs[x + 1], ys[y + 1]),
                       Rect::MinMax(us[x], vs[y], us[x + 1], vs[y + 1]), c);
        }
}

namespace {

// Where the ray from c at `degrees` leaves the unit square.
Vec2 edgeHit(Vec2 c, float degrees) {
    float a = degrees * Mathf::Deg2Rad;
    Vec2 d{std::cos(a), std::sin(a)};
    // The nearest wall ahead wins. The 1e-6 thresholds matter when c lies on a wall: the cosine of
    // 90 degrees can round to a tiny negative number, and from corner (0,0) that would give t = 0
    // and leave the ray at its origin.
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1.0f - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1.0f - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    if (t > 1e8f) t = 0.0f;
    return {Mathf::Clamp01(c.x + d.x * t), Mathf::Clamp01(c.y + d.y * t)};
}

float wrap360(float a) {
    // fmod keeps the sign of its input, so -90 stays -90 and needs 360 added to become 270.
    a = std::fmod(a, 360.0f);
    return a < 0.0f ? a + 360.0f : a;
}

}  // namespace

void Image::filledMesh(VertexHelper& vh) const {
    Rect r = drawingRect(preserveAspect_);
    Rect uv = sprite_ ? sprite_->uvRect() : Rect{0, 0, 1, 1};
    float f = fillAmount_;
    if (f <= 0.0f) return;
    Color32 col = color32();
    if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
        bool horizontal = fillMethod_ == FillMethod::Horizontal;
        // Only origin 1 fills from the far end; any other value fills from the left or bottom.
        bool fromEnd = fillOrigin_ == 1;
        float u0 = 0.0f, u1 = 1.0f;  // normalised part shown along the axis
        if (fromEnd)
            u0 = 1.0f - f;
        else
            u1 = f;
        // Position and texture are cut by the same fractions, so the sprite is cropped, not
        // squeezed: 0.25 from the far end of a 200 wide rectangle shows its last 50 units with the
        // last quarter of the texture.
        Rect pr = r, pu = uv;
        if (horizontal) {
            pr = Rect::MinMax(r.x + r.width * u0, r.yMin(), r.x + r.width * u1, r.yMax());
            pu = Rect::MinMax(uv.x + uv.width * u0, uv.yMin(), uv.x + uv.width * u1, uv.yMax());
        } else {
            pr = Rect::MinMax(r.xMin(), r.y + r.height * u0, r.xMax(), r.y + r.height * u1);
            pu = Rect::MinMax(uv.xMin(), uv.y + uv.height * u0, uv.xMax(), uv.y + uv.height * u1);
        }
        vh.AddQuad(pr, pu, col);
        return;
    }
    // Radial fills: a fan from the centre over the swept part of the unit square.
    Vec2 centre{0.5f, 0.5f};
    float start = 0.0f, sweep = 0.0f;
    // Brings any integer into 0..3; the second modulo is needed because % keeps the sign, so -1
    // becomes 3.
    int o = ((fillOrigin_ % 4) + 4) % 4;
    if (fillMethod_ == FillMethod::Radial90) {
        static const Vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        // Angles run counterclockwise from the positive x axis. Going counterclockwise starts at
        // the other end of the same quarter: the bottom-left corner sweeps 90 down to 0, or 0 up
        // to 90.
        static const float cwStart[4] = {90.0f, 0.0f, -90.0f, 180.0f};
        centre = corners[o];
        sweep = 90.0f;
        start = fillClockwise_ ? cwStart[o] : cwStart[o] - 90.0f;
    } else if (fillMethod_ == FillMethod::Radial180) {
        static const Vec2 mids[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static const float cwStart[4] = {180.0f, 90.0f, 0.0f, -90.0f};
        centre = mids[o];
        sweep = 180.0f;
        start = fillClockwise_ ? cwStart[o] : cwStart[o] - 180.0f;
    } else {
        static const float origins[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
        sweep = 360.0f;
        start = origins[o];
    }
    float dir = fillClockwise_ ? -1.0f : 1.0f;
    float span = sweep * f;
    // Pairs of degrees swept from the start, in the fill direction, and the point reached on the
    // square's edge.
    std::vector<std::pair<float, Vec2>> path;
    path.push_back({0.0f, edgeHit(centre, start)});
    static const Vec2 squareCorners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // Corners inside the sweep must join the path, or a triangle would cut straight across them.
    // For Radial360, clockwise from the bottom at 0.5, start is -90 and span 180: the left corners
    // lie at 45 and 135 and are kept, the right ones at 225 and 315 are not.
    for (const Vec2& k : squareCorners) {
        Vec2 d = k - centre;
        // Radial90 has its centre on a corner, which has no direction from itself.
        if (d.sqrMagnitude() < 1e-8f) continue;
        float ang = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
        float delta = wrap360((ang - start) * dir);
        // The margins drop corners that coincide with either end of the path, which would add
        // triangles without area.
        if (delta > 1e-4f && delta < span - 1e-4f) path.push_back({delta, k});
    }
    path.push_back({span, edgeHit(centre, start + dir * span)});
    // The corners were added in a fixed order, which need not be the order of the sweep.
    std::sort(path.begin(), path.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto vertexAt = [&](Vec2 n) {
        UIVertex v;
        v.position = {r.x + r.width * n.x, r.y + r.height * n.y};
        v.uv = {uv.x + uv.width * n.x, uv.y + uv.height * n.y};
        v.color = col;
        return v;
    };
    UIVertex c = vertexAt(centre);
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        // Keep the fan's winding consistent so every triangle rasterises.
        if (dir < 0.0f)
            vh.AddTriangle(c, vertexAt(path[i].second), vertexAt(path[i + 1].second));
        else
            vh.AddTriangle(c, vertexAt(path[i + 1].second), vertexAt(path[i].second));
    }
}

void Image::registerType() {
    // Bound to getters and setters, not fields, so values written through them are also clamped
    // and mark the vertices dirty.
    ComponentRegistry::add<Image>("Image")
        .inherit<Graphic>()
        .property("sprite", &Image::sprite, &Image::setSprite)
        // "type" names the component in documents.
        .property("imageType", &Image::type, &Image::setType)
        .property("preserveAspect", &Image::preserveAspect, &Image::setPreserveAspect)
        .property("fillCenter", &Image::fillCenter, &Image::setFillCenter)
        .property("fillMethod", &Image::fillMethod, &Image::setFillMethod)
        .property("fillAmount", &Image::fillAmount, &Image::setFillAmount)
        .property("fillClockwise", &Image::fillClockwise, &Image::setFillClockwise)
        .property("fillOrigin", &Image::fillOrigin, &Image::setFillOrigin)
        .property("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier, &Image::setPixelsPerUnitMultiplier);
}

}  // namespace eng
