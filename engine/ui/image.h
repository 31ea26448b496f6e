#pragma once
// A sprite drawn in a UI rectangle (plain colour without a sprite).
//
// Types: Simple stretches the sprite over the rectangle; Sliced keeps the sprite's border at its size
// (borders shrink together when the rectangle is smaller than both) and stretches the middle (drawn
// only with fillCenter); Filled shows a part of the sprite by fillAmount (0..1): Horizontal from the
// left (origin 0) or right (1), Vertical from the bottom (0) or top (1), Radial90 about a corner
// (0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right), Radial180 about an edge's middle
// (0 bottom, 1 left, 2 top, 3 right), Radial360 about the centre starting at the bottom (0), right (1),
// top (2) or left (3), clockwise unless fillClockwise is off. Tiled draws as Simple.
// preserveAspect fits the sprite's aspect ratio inside the rectangle, placed by the pivot (Simple, Filled).
// Documents set the type as "imageType" ("type" names the component there).
// Sizes in sprite pixels become UI units through pixelsPerUnit = sprite's pixels per unit / the canvas's
// reference pixels per unit (100 by default) x pixelsPerUnitMultiplier.
#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_element.h"

namespace eng {

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

    std::shared_ptr<Sprite> sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<Sprite> s);
    Type type() const { return type_; }
    void setType(Type t);
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool v);
    bool fillCenter() const { return fillCenter_; }
    void setFillCenter(bool v);
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod m);
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float v);  // clamped to 0..1
    bool fillClockwise() const { return fillClockwise_; }
    void setFillClockwise(bool v);
    int fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(int v);
    float pixelsPerUnitMultiplier() const { return ppuMultiplier_; }
    void setPixelsPerUnitMultiplier(float v);

    float pixelsPerUnit() const;
    std::shared_ptr<Texture> mainTexture() const override;
    // Anchors collapse to anchorMin and the size becomes the sprite's size in UI units.
    void SetNativeSize() override;

    float preferredWidth() const override;
    float preferredHeight() const override;

    static void registerType();

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    Rect drawingRect(bool preserve) const;
    void simpleMesh(VertexHelper& vh, Rect r, Rect uv) const;
    void slicedMesh(VertexHelper& vh) const;
    void filledMesh(VertexHelper& vh) const;

    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    int fillOrigin_ = 0;
    float ppuMultiplier_ = 1.0f;
};

}  // namespace eng
