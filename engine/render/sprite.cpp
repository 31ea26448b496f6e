/*
 * Builds a sprite only from a rect, pivot, scale and border that pass every check, then derives
 * its texture coordinates from the rect on demand. The checks build on each other: the rect is
 * tested against a texture known to hold pixels, and the border against a rect known to have an
 * area. Nothing is allocated until they all pass.
 */
#include "engine/render/sprite.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace eng {
namespace {
std::string rectText(Rect r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + ", " +
           std::to_string(r.height) + ")";
}
// NaN makes every ordered comparison false, so the range checks in Create would let it through
// without this test.
bool finite(Vec4 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}
}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vec2 pivot, float ppu,
                                       Vec4 border) {
    if (!texture || texture->width() == 0) {
        Log::error("Sprite::Create: no texture");
        return nullptr;
    }
    const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    if (!finite({rect.x, rect.y, rect.width, rect.height}) || rect.width <= 0 || rect.height <= 0 || rect.x < 0 ||
        rect.y < 0 || rect.xMax() > tw || rect.yMax() > th) {
        Log::error("Sprite::Create: rect " + rectText(rect) + " is not within texture " + texture->name() + " (" +
                   std::to_string(texture->width()) + " x " + std::to_string(texture->height()) + ")");
        return nullptr;
    }
    if (!std::isfinite(ppu) || ppu <= 0) {
        Log::error("Sprite::Create: pixels per unit must be positive");
        return nullptr;
    }
    // The pivot only has to be finite: a value outside 0..1 is accepted and puts the origin
    // outside the rect.
    if (!std::isfinite(pivot.x) || !std::isfinite(pivot.y)) {
        Log::error("Sprite::Create: bad pivot");
        return nullptr;
    }
    // Opposite borders may meet but not overlap: in a rect 100 texels wide, left 60 with right 40
    // fits, while right 41 is refused.
    if (!finite(border) || border.x < 0 || border.y < 0 || border.z < 0 || border.w < 0 ||
        border.x + border.z > rect.width || border.y + border.w > rect.height) {
        Log::error("Sprite::Create: border does not fit rect " + rectText(rect));
        return nullptr;
    }
    auto s = makeObject<Sprite>();
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    s->ppu_ = ppu;
    s->border_ = border;
    // The name is read through texture_, because the parameter is empty after the move.
    s->setName(s->texture_->name());
    return s;
}

Rect Sprite::uvRect() const {
    // In a texture 256 wide, a rect with x 64 and width 32 gives u 0.25 and a u width of 0.125.
    const float tw = static_cast<float>(texture_->width()), th = static_cast<float>(texture_->height());
    return {rect_.x / tw, rect_.y / th, rect_.width / tw, rect_.height / th};
}

std::array<Vec2, 4> Sprite::uv() const {
    const Rect r = uvRect();
    return {Vec2{r.xMin(), r.yMin()}, Vec2{r.xMin(), r.yMax()}, Vec2{r.xMax(), r.yMax()}, Vec2{r.xMax(), r.yMin()}};
}

}  // namespace eng
