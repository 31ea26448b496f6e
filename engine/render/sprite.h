#pragma once
// A sprite: a rectangle of a texture with a pivot, a size in world units (pixels / pixelsPerUnit) and a
// border for sliced UI images. A rectangle that does not lie within its texture is refused.
#include <array>
#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"

namespace eng {

class Sprite : public Object {
public:
    static constexpr const char* kTypeName = "Sprite";

    // `rect` in texels, y from the bottom row; `pivot` normalised within the rect (0.5, 0.5 is the centre);
    // `border` in texels as (left, bottom, right, top). Null with a log line when the texture is missing,
    // the rect is empty or leaves the texture, the border does not fit the rect, or ppu is not positive.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f, Vec4 border = {});

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    Rect textureRect() const { return rect_; }
    Vec2 pivot() const { return pivot_; }  // normalised
    Vec2 pivotPixels() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
    float pixelsPerUnit() const { return ppu_; }
    Vec4 border() const { return border_; }  // left, bottom, right, top in texels
    // Size in world units.
    Vec2 size() const { return {rect_.width / ppu_, rect_.height / ppu_}; }
    // Texture coordinates of the rect's corners, bottom-left, top-left, top-right, bottom-right.
    std::array<Vec2, 4> uv() const;
    // The rect in normalised texture coordinates (x, y, w, h).
    Rect uvRect() const;

private:
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vec2 pivot_{0.5f, 0.5f};
    float ppu_ = 100.0f;
    Vec4 border_;
};

}  // namespace eng
