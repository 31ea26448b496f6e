/*
 * Works out a UI rectangle's layout on each read from its stored anchors, pivot, position and
 * size. Most getters first ask whether a canvas drives the object and then answer from the
 * canvas's layout; the stored fields stay as they are and apply again when the driving ends. The
 * arithmetic sits in rectIn and localPositionIn, on which rect, localPosition and localMatrixIn
 * build. Setters write the stored fields and mark a redraw if a value changed.
 */
#include "engine/ui/rect_transform.h"

#include <cstring>

#include "engine/core/registry.h"
#include "engine/ui/canvas.h"

namespace eng {

Canvas* RectTransform::drivingCanvas() const {
    GameObject* go = gameObject();
    // The parent test comes first, so a rectangle below another one never reaches the component
    // lookup, which matters because layout reads call this repeatedly.
    if (!go || RectTransform::of(parent())) return nullptr;
    Canvas* c = go->GetComponent<Canvas>();
    return c && c->enabled() ? c : nullptr;
}

Vec2 RectTransform::anchorMin() const {
    return drivingCanvas() ? Vec2{} : anchorMin_;
}
Vec2 RectTransform::anchorMax() const {
    return drivingCanvas() ? Vec2{} : anchorMax_;
}
Vec2 RectTransform::pivot() const {
    return drivingCanvas() ? Vec2{0.5f, 0.5f} : pivot_;
}

Vec2 RectTransform::anchoredPosition() const {
    if (Canvas* c = drivingCanvas()) return c->drivenLayout(this).localPosition.xy();
    return anchoredPosition_;
}

Vec3 RectTransform::anchoredPosition3D() const {
    Vec2 a = anchoredPosition();
    return {a.x, a.y, anchoredZ_};
}

// Edit compares two of these snapshots, so a layout field missing here could change without a
// redraw.
void RectTransform::values(float out[11]) const {
    const float v[11] = {anchorMin_.x,        anchorMin_.y,        anchorMax_.x, anchorMax_.y, pivot_.x,    pivot_.y,
                         anchoredPosition_.x, anchoredPosition_.y, anchoredZ_,   sizeDelta_.x, sizeDelta_.y};
    std::memcpy(out, v, sizeof(v));
}

RectTransform::Edit::Edit(RectTransform& t) : t(t) {
    t.values(before);
}

// Runs as the setter returns. The comparison is by bytes, so 0 and -0 count as different, which
// costs no more than a spare redraw.
RectTransform::Edit::~Edit() {
    float after[11];
    t.values(after);
    if (std::memcmp(before, after, sizeof(after)) != 0) Redraw::mark();
}

void RectTransform::setAnchoredPosition3D(Vec3 v) {
    Edit edit(*this);
    anchoredPosition_ = {v.x, v.y};
    anchoredZ_ = v.z;
}

Vec2 RectTransform::sizeDelta() const {
    if (Canvas* c = drivingCanvas()) return c->drivenLayout(this).size;
    return sizeDelta_;
}

// At position (10, 0) with size (100, 50) and a centred pivot, offsetMin is (-40, -25) and
// offsetMax is (60, 25).
Vec2 RectTransform::offsetMin() const {
    Vec2 a = anchoredPosition(), s = sizeDelta(), p = pivot();
    return a - Vec2::Scale(s, p);
}

Vec2 RectTransform::offsetMax() const {
    Vec2 a = anchoredPosition(), s = sizeDelta(), p = pivot();
    return a + Vec2::Scale(s, Vec2::one() - p);
}

// Moving the lower-left corner by offset shrinks the size by it, and the position makes up the
// share that keeps the other corner still. With pivot 0.5, size 100 and position 0, going from -50
// to -30 gives offset 20, size 80 and position 10, so offsetMax stays at 50.
void RectTransform::setOffsetMin(Vec2 v) {
    Edit edit(*this);
    Vec2 offset = v - offsetMin();
    sizeDelta_ -= offset;
    anchoredPosition_ += Vec2::Scale(offset, Vec2::one() - pivot_);
}

void RectTransform::setOffsetMax(Vec2 v) {
    Edit edit(*this);
    Vec2 offset = v - offsetMax();
    sizeDelta_ += offset;
    // The pivot moves by its own fraction of the growth: not at all for pivot 0, by the full
    // offset for pivot 1.
    anchoredPosition_ += Vec2::Scale(offset, pivot_);
}

RectTransform* RectTransform::parentRect() const {
    return RectTransform::of(parent());
}

Rect RectTransform::parentRectangle() const {
    RectTransform* p = parentRect();
    return p ? p->rect() : Rect{};
}

Rect RectTransform::rectIn(const Rect& pr) const {
    if (Canvas* c = drivingCanvas()) {
        Vec2 s = c->drivenLayout(this).size;
        return {-0.5f * s.x, -0.5f * s.y, s.x, s.y};
    }
    // Anchors 0 and 1 in a parent 200 wide with sizeDelta -20 give a width of 180; a pivot of 0.5
    // then puts the left edge at -90.
    Vec2 size{(anchorMax_.x - anchorMin_.x) * pr.width + sizeDelta_.x,
              (anchorMax_.y - anchorMin_.y) * pr.height + sizeDelta_.y};
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vec3 RectTransform::localPositionIn(const Rect& pr) const {
    if (Canvas* c = drivingCanvas()) return c->drivenLayout(this).localPosition;
    // For a parent from -100 to 100 and anchors 0.25 and 0.75, the anchor rectangle runs from -50
    // to 50. Pivot 0 takes -50 as the reference point, and an anchoredPosition of 10 ends at -40.
    float minX = pr.x + anchorMin_.x * pr.width, maxX = pr.x + anchorMax_.x * pr.width;
    float minY = pr.y + anchorMin_.y * pr.height, maxY = pr.y + anchorMax_.y * pr.height;
    return {minX + (maxX - minX) * pivot_.x + anchoredPosition_.x,
            minY + (maxY - minY) * pivot_.y + anchoredPosition_.y, anchoredZ_};
}

Mat4 RectTransform::localMatrixIn(const Rect& pr) const {
    // Position first: a driving canvas refreshes the scale while it works out the position.
    Vec3 p = localPositionIn(pr);
    return Mat4::TRS(p, localRotation_, localScale_);
}

Rect RectTransform::rect() const {
    // The empty rectangle will do, since a driven layout does not look at the parent.
    if (drivingCanvas()) return rectIn({});
    return rectIn(parentRectangle());
}

Vec3 RectTransform::localPosition() const {
    if (drivingCanvas()) return localPositionIn({});
    return localPositionIn(parentRectangle());
}

void RectTransform::setLocalPosition(Vec3 p) {
    if (drivingCanvas()) return;
    Edit edit(*this);
    Rect pr = parentRectangle();
    // Taking the current offset away leaves the reference point, from which the new offset is
    // measured: with the reference at -50, a wanted position of -40 stores 10.
    Vec3 zeroed = localPositionIn(pr) - Vec3{anchoredPosition_.x, anchoredPosition_.y, anchoredZ_};
    anchoredPosition_ = {p.x - zeroed.x, p.y - zeroed.y};
    anchoredZ_ = p.z;
}

void RectTransform::copyLocalFrom(const Transform& other) {
    // Marked without comparing, so copying equal values redraws too.
    Redraw::mark();
    Transform::copyLocalFrom(other);
    if (auto* r = other.asRect()) {
        anchorMin_ = r->anchorMin_;
        anchorMax_ = r->anchorMax_;
        pivot_ = r->pivot_;
        anchoredPosition_ = r->anchoredPosition_;
        anchoredZ_ = r->anchoredZ_;
        sizeDelta_ = r->sizeDelta_;
    } else {
        // Centred anchors and pivot: the pivot sits at the parent's centre plus the old position.
        Vec3 p = other.localPosition();
        // Anchors, pivot and size are not written in this branch, so the result relies on their
        // still having the defaults.
        anchoredPosition_ = {p.x, p.y};
        anchoredZ_ = p.z;
    }
}

void RectTransform::GetLocalCorners(Vec3 c[4]) const {
    Rect r = rect();
    c[0] = {r.xMin(), r.yMin(), 0};
    c[1] = {r.xMin(), r.yMax(), 0};
    c[2] = {r.xMax(), r.yMax(), 0};
    c[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vec3 c[4]) const {
    GetLocalCorners(c);
    Mat4 m = localToWorldMatrix();
    for (int i = 0; i < 4; ++i)
        c[i] = m.MultiplyPoint3x4(c[i]);
}

std::array<Vec3, 4> RectTransform::worldCorners() const {
    std::array<Vec3, 4> out;
    GetWorldCorners(out.data());
    return out;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Edit edit(*this);
    int a = static_cast<int>(axis);
    // The part of the size that the anchors already give is subtracted: in a parent 200 wide with
    // anchors 0 and 0.5, a size of 150 needs a sizeDelta of 50.
    Rect pr = parentRectangle();
    float parentSize = a == 0 ? pr.width : pr.height;
    if (a == 0)
        sizeDelta_.x = size - parentSize * (anchorMax_.x - anchorMin_.x);
    else
        sizeDelta_.y = size - parentSize * (anchorMax_.y - anchorMin_.y);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    Edit edit(*this);
    bool vertical = edge == Edge::Top || edge == Edge::Bottom;
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.0f : 0.0f;
    if (vertical) {
        // Both anchors on the edge take the parent's size out of the sum, so sizeDelta is the size
        // itself. With inset 10, size 40 and pivot 0.5, the pivot lands at -30 from the top edge
        // or at 30 from the bottom one. The other axis keeps its values.
        anchorMin_.y = anchorMax_.y = anchor;
        sizeDelta_.y = size;
        anchoredPosition_.y = end ? -inset - size * (1.0f - pivot_.y) : inset + size * pivot_.y;
    } else {
        anchorMin_.x = anchorMax_.x = anchor;
        sizeDelta_.x = size;
        anchoredPosition_.x = end ? -inset - size * (1.0f - pivot_.x) : inset + size * pivot_.x;
    }
}

void RectTransform::registerType() {
    // Rotation and scale are members of the base class, so their pointers need the casts to become
    // pointers to members of RectTransform.
    ComponentRegistry::add<RectTransform>("RectTransform")
        .field("anchorMin", &RectTransform::anchorMin_)
        .field("anchorMax", &RectTransform::anchorMax_)
        .field("pivot", &RectTransform::pivot_)
        .field("sizeDelta", &RectTransform::sizeDelta_)
        .field("anchoredPosition", &RectTransform::anchoredPosition_)
        .field("anchoredZ", &RectTransform::anchoredZ_)
        .property("anchoredPosition3D", &RectTransform::anchoredPosition3D, &RectTransform::setAnchoredPosition3D)
        .field("localRotation", static_cast<Quat RectTransform::*>(&RectTransform::localRotation_))
        .field("localScale", static_cast<Vec3 RectTransform::*>(&RectTransform::localScale_));
}

}  // namespace eng
