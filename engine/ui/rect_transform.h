#pragma once
// A transform for UI objects: a rectangle placed relative to its parent's rectangle.
//
// Rules (computed on read from the parent, so a value read right after a change is current):
// - The parent rectangle is the parent's RectTransform rect(); under a plain Transform (or no parent)
//   it is the empty rectangle at the origin.
// - The anchors (anchorMin, anchorMax, normalised in the parent rectangle) give the anchor rectangle;
//   the rectangle's size is the anchor rectangle's size plus sizeDelta.
// - The pivot (normalised in the rectangle) sits at anchoredPosition from the reference point, which is
//   the point of the anchor rectangle at the pivot's fractions. localPosition() is that pivot point in
//   the parent's space (z from anchoredPosition3D); setLocalPosition moves anchoredPosition.
// - rect() is in the object's own space: (-pivot * size, size).
// - offsetMin / offsetMax are the lower-left and upper-right corners relative to their anchors;
//   setting one keeps the other corner in place. Setting the pivot or the anchors keeps
//   anchoredPosition and sizeDelta (the rectangle may move).
// - Corners are in the order bottom-left, top-left, top-right, bottom-right.
// - Local rotation and scale are the Transform's.
// - Documents set anchoredPosition (and anchoredZ), not localPosition: the latter depends on the parent's
//   rectangle, which a document may not have set yet.
// - A root canvas in screen space drives its own RectTransform (size, position and scale follow the
//   screen and the canvas scaler) when the canvas object's parent is not a RectTransform.
#include <array>

#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace eng {

class Canvas;

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    RectTransform() { storesPosition_ = false; }
    RectTransform* asRect() override { return this; }
    const RectTransform* asRect() const override { return this; }
    Mat4 localMatrixUnder(const Rect& parentRect) const override { return localMatrixIn(parentRect); }
    Rect rectUnder(const Rect& parentRect) const override { return rectIn(parentRect); }
    // The RectTransform of `t`, or null (none, or a plain Transform).
    static RectTransform* of(Transform* t) { return t ? t->asRect() : nullptr; }

    Vec2 anchorMin() const;
    void setAnchorMin(Vec2 v) { Redraw::assign(anchorMin_, v); }
    Vec2 anchorMax() const;
    void setAnchorMax(Vec2 v) { Redraw::assign(anchorMax_, v); }
    Vec2 pivot() const;
    void setPivot(Vec2 v) { Redraw::assign(pivot_, v); }
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 v) { Redraw::assign(anchoredPosition_, v); }
    Vec3 anchoredPosition3D() const;
    void setAnchoredPosition3D(Vec3 v);
    Vec2 sizeDelta() const;
    void setSizeDelta(Vec2 v) { Redraw::assign(sizeDelta_, v); }
    Vec2 offsetMin() const;
    void setOffsetMin(Vec2 v);
    Vec2 offsetMax() const;
    void setOffsetMax(Vec2 v);

    Rect rect() const;
    void GetLocalCorners(Vec3 corners[4]) const;
    void GetWorldCorners(Vec3 corners[4]) const;
    std::array<Vec3, 4> worldCorners() const;

    // sizeDelta such that the rectangle is `size` long on the axis with the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors both to one edge of the parent, `inset` from it, `size` long on that edge's axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    Vec3 localPosition() const override;
    void setLocalPosition(Vec3 p) override;
    void copyLocalFrom(const Transform& other) override;

    // The parent's RectTransform, or null.
    RectTransform* parentRect() const;
    // The rectangle the anchors refer to, in the parent's space.
    Rect parentRectangle() const;
    // Layout against a given parent rectangle (the drawing walk passes it down instead of reading it).
    Vec3 localPositionIn(const Rect& parentRect) const;
    Rect rectIn(const Rect& parentRect) const;
    Mat4 localMatrixIn(const Rect& parentRect) const;

    // The canvas driving this transform (a root screen-space canvas on this object), or null.
    Canvas* drivingCanvas() const;

    static void registerType();

private:
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_;
    float anchoredZ_ = 0.0f;
    Vec2 sizeDelta_{100.0f, 100.0f};

    // Marks a redraw when the setter it guards leaves other values behind.
    struct Edit {
        explicit Edit(RectTransform& t);
        ~Edit();
        RectTransform& t;
        float before[11];
    };
    void values(float out[11]) const;
};

}  // namespace eng
