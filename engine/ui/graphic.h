#pragma once
// Base of every drawn UI element: a colour, a mesh in the RectTransform's local space and whether it
// takes pointer hits.
//
// Rules:
// - The mesh is rebuilt on demand when something marked it dirty (SetVerticesDirty, any setter that
//   changes the look) or the rectangle changed since the last build; OnPopulateMesh builds it. The
//   colour is baked into the vertex colours.
// - What is drawn: vertex colour x tint (the fade that selectables set, CrossFadeColor/CrossFadeAlpha)
//   x the canvas groups' alpha.
// - A graphic takes a pointer hit when raycastTarget is set, it is active and enabled, the point lies
//   in its rectangle, and no raycast filter from its object up refuses it (Raycast).
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/redraw.h"
#include "engine/render/texture.h"
#include "engine/ui/vertex_helper.h"

namespace eng {

class Camera;
class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    bool raycastTarget = true;

    Color color() const { return color_; }
    void setColor(Color c);
    RectTransform* rectTransform() const;
    // The nearest enabled canvas from this object up, or null.
    Canvas* canvas() const;

    // The texture quads without their own texture sample; null draws plain colour.
    virtual std::shared_ptr<Texture> mainTexture() const { return nullptr; }

    void SetVerticesDirty() {
        dirty_ = true;
        Redraw::mark();
    }
    void SetAllDirty() { SetVerticesDirty(); }
    // The current mesh (rebuilt first when needed).
    const VertexHelper& mesh();
    // The same, given what rectTransform()->rect() reads (a walk that worked it out on its way down).
    const VertexHelper& mesh(const Rect& rect);

    // Selectable transitions: a tint that fades to `target` over `duration` seconds of unscaled time.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    Color tint() const;

    // The point lies in the rectangle and every raycast filter from here up lets it through.
    virtual bool Raycast(Vec2 screenPoint, Camera* eventCamera) const;
    virtual void SetNativeSize() {}

    void OnEnable() override { SetVerticesDirty(); }

    static void registerType();

protected:
    virtual void OnPopulateMesh(VertexHelper& vh);
    // True when the mesh depends on something that changed outside the graphic (a scale).
    virtual bool meshStale() const { return false; }
    Color32 color32() const { return Color32::FromColor(color_); }

    Color color_ = Color::white();

private:
    bool dirty_ = true;
    Rect lastRect_;
    VertexHelper mesh_;
    Color tintFrom_ = Color::white(), tintTo_ = Color::white();
    float tintStart_ = 0.0f, tintDuration_ = 0.0f;
};

}  // namespace eng
