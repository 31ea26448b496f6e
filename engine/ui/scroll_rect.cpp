/*
 * Scrolls a content rectangle inside a view by changing its anchoredPosition. UpdateBounds
 * measures both in the view's space and caches the result; CalculateOffset reads that cache to
 * find the correction that closes a gap at an edge, so the bounds must be fresh before it is
 * called. Drag and wheel handlers move the content at once, while LateUpdate runs Step for the
 * spring back, the coasting, the speed gained from a drag and the value callback. Step is left out
 * while the view is at rest.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/redraw.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace eng {
namespace {

// This overload returns a reference so that per-axis code can write through it; const vectors and
// temporaries take the one below.
float& at(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float at(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// One step of a critically damped spring, with e close to exp(-omega * dt). From 0 towards 10 at
// speed 0, with smoothTime 0.1 and dt 0.02, omega is 20, e is about 0.67, and the step ends near
// 0.62 with a speed of about 53.6.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // A step that passes the target ends on it with speed 0, so the spring does not swing to the
    // other side.
    if ((originalTo - current > 0.0f) == (out > originalTo)) {
        out = originalTo;
        velocity = dt > 0.0f ? (out - originalTo) / dt : 0.0f;
    }
    return out;
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return RectTransform::of(transform());
}

// Run before UpdateBounds where the content's size matters, since a layout may still have to set
// it.
void ScrollRect::ensureLayout() const {
    if (RectTransform* c = content.get()) LayoutRebuilder::rebuildSubtree(c);
}

void ScrollRect::UpdateBounds() const {
    RectTransform* view = viewRect();
    RectTransform* c = content.get();
    if (!view) {
        viewBounds_ = contentBounds_ = {};
        return;
    }
    Rect vr = view->rect();
    viewBounds_ = {vr.min(), vr.max()};
    if (!c) {
        contentBounds_ = {};
        return;
    }
    // Content space to world to view space. The corners may come out turned, so their axis-aligned
    // bounds are taken.
    Mat4 toView = view->worldToLocalMatrix() * c->localToWorldMatrix();
    Rect cr = c->rect();
    Vec3 corners[4] = {
        {cr.xMin(), cr.yMin(), 0}, {cr.xMin(), cr.yMax(), 0}, {cr.xMax(), cr.yMax(), 0}, {cr.xMax(), cr.yMin(), 0}};
    Vec2 mn{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 mx{-mn.x, -mn.y};
    for (auto& p : corners) {
        Vec3 q = toView.MultiplyPoint3x4(p);
        mn = {std::min(mn.x, q.x), std::min(mn.y, q.y)};
        mx = {std::max(mx.x, q.x), std::max(mx.y, q.y)};
    }
    Vec2 size = mx - mn, centre = (mn + mx) * 0.5f;
    Vec2 pivot = c->pivot();
    // Content smaller than the view counts as being as large as the view, growing away from its
    // pivot. With a view 100 high, content 60 high and pivot 1, the excess of 40 lowers the centre
    // by 20 and the top edge stays where it was.
    auto adjust = [&](Vec2& sz, Vec2& ctr) {
        Vec2 excess = viewBounds_.size() - sz;
        for (int a = 0; a < 2; ++a)
            if (at(excess, a) > 0.0f) {
                at(ctr, a) -= at(excess, a) * (at(pivot, a) - 0.5f);
                at(sz, a) = at(viewBounds_.size(), a);
            }
    };
    adjust(size, centre);
    contentBounds_ = {centre - size * 0.5f, centre + size * 0.5f};
    if (movementType == MovementType::Clamped) {
        // Content that shrank may leave a gap the bounds must not show.
        Vec2 delta;
        const Bounds& v = viewBounds_;
        const Bounds& cb = contentBounds_;
        // Only the cached bounds shift; the content's own position is untouched. With a view from
        // 0 to 100 and content from -150 to 80, delta is min(150, 20) = 20, which closes the gap
        // on the right.
        if (v.max.x > cb.max.x)
            delta.x = std::min(v.min.x - cb.min.x, v.max.x - cb.max.x);
        else if (v.min.x < cb.min.x)
            delta.x = std::max(v.min.x - cb.min.x, v.max.x - cb.max.x);
        if (v.min.y < cb.min.y)
            delta.y = std::max(v.min.y - cb.min.y, v.max.y - cb.max.y);
        else if (v.max.y > cb.max.y)
            delta.y = std::min(v.min.y - cb.min.y, v.max.y - cb.max.y);
        if (!horizontal) delta.x = 0;
        if (!vertical) delta.y = 0;
        if (delta.sqrMagnitude() > 1e-12f) {
            centre += delta;
            adjust(size, centre);
            contentBounds_ = {centre - size * 0.5f, centre + size * 0.5f};
        }
    }
}

ScrollRect::Bounds ScrollRect::viewBounds() const {
    UpdateBounds();
    return viewBounds_;
}

ScrollRect::Bounds ScrollRect::contentBounds() const {
    UpdateBounds();
    return contentBounds_;
}

// Returns the correction still needed if the content moved by delta, or zero where it would cover
// the view. For a view from 0 to 100 and content from 0 to 300, a delta of 20 opens a gap on the
// left and yields -20. Gaps up to 0.001 are ignored, so rounding does not keep the view busy.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vec2 mn = contentBounds_.min, mx = contentBounds_.max;
    if (horizontal) {
        mn.x += delta.x;
        mx.x += delta.x;
        float maxOffset = viewBounds_.max.x - mx.x, minOffset = viewBounds_.min.x - mn.x;
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        mn.y += delta.y;
        mx.y += delta.y;
        float maxOffset = viewBounds_.max.y - mx.y, minOffset = viewBounds_.min.y - mn.y;
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

// How far content may be seen past its edge: it rises ever more slowly and stays below viewSize.
// Pulling 100 too far in a view of 200 shows about 43.
float ScrollRect::RubberDelta(float over, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f)) * viewSize * Mathf::Sign(over);
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    Vec2 cur = c->anchoredPosition();
    // An axis that may not scroll keeps its current coordinate, whatever the caller worked out.
    if (!horizontal) position.x = cur.x;
    if (!vertical) position.y = cur.y;
    if (!(position == cur)) {
        c->setAnchoredPosition(position);
        // Later steps of the same call read the cached bounds, so they must follow the move.
        UpdateBounds();
    }
}

float ScrollRect::horizontalNormalizedPosition() const {
    UpdateBounds();
    float cs = contentBounds_.size().x, vs = viewBounds_.size().x;
    // With nothing hidden there is no range to divide by, so the answer is one of the two ends.
    // Otherwise a view starting at 0 and 100 wide, over content from -50 to 250, gives 50 / 200 =
    // 0.25.
    if (cs <= vs || Mathf::Approximately(cs, vs)) return viewBounds_.min.x > contentBounds_.min.x ? 1.0f : 0.0f;
    return (viewBounds_.min.x - contentBounds_.min.x) / (cs - vs);
}

float ScrollRect::verticalNormalizedPosition() const {
    UpdateBounds();
    float cs = contentBounds_.size().y, vs = viewBounds_.size().y;
    if (cs <= vs || Mathf::Approximately(cs, vs)) return viewBounds_.min.y > contentBounds_.min.y ? 1.0f : 0.0f;
    return (viewBounds_.min.y - contentBounds_.min.y) / (cs - vs);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content.get();
    // Infinite values and NaN are dropped, as they would stick in the position; finite values
    // outside 0..1 are not limited here.
    if (!c || !std::isfinite(value)) return;
    ensureLayout();
    UpdateBounds();
    float hidden = at(contentBounds_.size(), axis) - at(viewBounds_.size(), axis);
    // With the view starting at 0 and 200 hidden, a value of 0.25 puts the content's lower edge at
    // -50. The move is the distance from where that edge is now.
    float minPosition = at(viewBounds_.min, axis) - value * hidden;
    float move = minPosition - at(contentBounds_.min, axis);
    if (std::fabs(move) > 0.01f) {
        Vec2 p = c->anchoredPosition();
        at(p, axis) += move;
        c->setAnchoredPosition(p);
        at(velocity_, axis) = 0.0f;
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(ui::PointerEventData& e) {
    if (e.button != ui::InputButton::Left) return;
    // A press alone stops coasting content, before any drag begins.
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(ui::PointerEventData& e) {
    if (e.button != ui::InputButton::Left || !isActiveAndEnabled()) return;
    UpdateBounds();
    // The conversion leaves its output untouched when it fails, so the start point needs a value
    // first.
    pointerStartLocal_ = {};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, e.pressEventCamera(),
                                                             pointerStartLocal_);
    if (RectTransform* c = content.get()) contentStartPosition_ = c->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(ui::PointerEventData& e) {
    if (!dragging_ || e.button != ui::InputButton::Left || !isActiveAndEnabled()) return;
    RectTransform* c = content.get();
    if (!c) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), e.position, e.pressEventCamera(), local))
        return;
    UpdateBounds();
    // Measured from the start of the drag rather than added up per event, so corrections at the
    // edges do not build up and the content stays under the pointer.
    Vec2 position = contentStartPosition_ + (local - pointerStartLocal_);
    Vec2 offset = CalculateOffset(position - c->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        // The offset has just put the content back on its edge; this lets part of the pull show
        // again. Dragged 100 past the left edge of a view 200 wide, the offset is -100 and the
        // content ends about 43 past the edge.
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, viewBounds_.size().x);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, viewBounds_.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(ui::PointerEventData& e) {
    if (e.button != ui::InputButton::Left) return;
    // The velocity is kept, so Step can let the content coast on.
    dragging_ = false;
}

void ScrollRect::OnScroll(ui::PointerEventData& e) {
    if (!isActiveAndEnabled()) return;
    RectTransform* c = content.get();
    if (!c) return;
    ensureLayout();
    UpdateBounds();
    Vec2 delta = e.scrollDelta;
    // Wheel down is positive; UI up is positive.
    delta.y *= -1.0f;
    // A view that scrolls on one axis takes the stronger of the two wheel directions, so a
    // sideways wheel also moves a vertical list.
    if (vertical && !horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    // Stays set until the next LateUpdate ends, and gives the elastic spring three times its
    // smoothing time in Step.
    if (e.IsScrolling()) scrolling_ = true;
    Vec2 position = c->anchoredPosition() + delta * scrollSensitivity;
    // Only clamped content is corrected here; elastic content may pass its edge and is drawn back
    // by Step.
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

namespace {

// The watched fields' signature, shared by scroll views whose LateUpdate calls follow one another
// directly: between them nothing else ran that could set a field. A value callback may set any, so a
// call that reported forgets it.
struct SharedSignature {
    // A call of 0 means that no value is held.
    uint64_t call = 0, value = 0;
};

SharedSignature& sharedSignature() {
    static SharedSignature s;
    return s;
}

uint64_t signatureForCall(uint64_t call) {
    SharedSignature& s = sharedSignature();
    // Calls 7 and 8 share the value read at 7. If the next caller has number 9 instead, something
    // else ran between them and the signature is read afresh.
    if (call == 0 || s.call == 0 || call != s.call + 1) s.value = Redraw::signature();
    s.call = call;
    return s.value;
}

}  // namespace

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    // At rest (no drag, no speed, within bounds, nothing reported) a step changes nothing until something
    // it reads changes: the rectangles and layout (Redraw), or these fields.
    const uint64_t key = Redraw::look(c, viewport.get(), horizontal, vertical, movementType, velocity_, dragging_);
    rest_.refresh(key, signatureForCall(World::current().lateUpdateCall()), [this, c] { return Step(c); });
    // Cleared after the step, which reads it.
    scrolling_ = false;
}

// Returns true when the view is at rest, which lets LateUpdate leave out further steps until its
// key or signature changes.
bool ScrollRect::Step(RectTransform* c) {
    ensureLayout();
    UpdateBounds();
    float dt = Time::unscaledDeltaTime;
    Vec2 offset = CalculateOffset({});
    // A drag sets the position itself, so spring and inertia wait until it ends. A dt of 0 would
    // move nothing.
    if (dt > 0.0f && !dragging_ && (!(offset == Vec2{}) || !(velocity_ == Vec2{}))) {
        Vec2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // Each axis chooses for itself: one past its edge springs back while the other may
            // still coast.
            if (movementType == MovementType::Elastic && at(offset, axis) != 0.0f) {
                float speed = at(velocity_, axis);
                float smooth = scrolling_ ? elasticity * 3.0f : elasticity;
                at(position, axis) = smoothDamp(at(c->anchoredPosition(), axis),
                                                at(c->anchoredPosition(), axis) + at(offset, axis), speed, smooth, dt);
                // Without this cut-off the speed would only creep towards zero and the view would
                // not come to rest.
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                at(velocity_, axis) = speed;
            } else if (inertia) {
                // The rate is the share of speed left after one second, whatever the frame rate.
                // At 0.25 and a dt of 0.5, a speed of 200 falls to 100 and moves the content by
                // 50.
                at(velocity_, axis) *= std::pow(decelerationRate, dt);
                if (std::fabs(at(velocity_, axis)) < 1.0f) at(velocity_, axis) = 0.0f;
                at(position, axis) += at(velocity_, axis) * dt;
            } else {
                at(velocity_, axis) = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            offset = CalculateOffset(position - c->anchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0.0f) {
        // Must come before prevPosition_ is updated below. The blend smooths uneven pointer steps:
        // at a dt of 0.02 the speed goes 20% of the way to the fresh value.
        Vec2 fresh = (c->anchoredPosition() - prevPosition_) / dt;
        velocity_ = Vec2::Lerp(velocity_, fresh, dt * 10.0f);
    }
    if (!hasPrev_ || !(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
        !(c->anchoredPosition() == prevPosition_)) {
        // The first step after enabling only records the state, so switching the view on is not
        // reported as a scroll.
        bool report = hasPrev_;
        prevViewBounds_ = viewBounds_;
        prevContentBounds_ = contentBounds_;
        prevPosition_ = c->anchoredPosition();
        hasPrev_ = true;
        if (report) {
            // Dropped before the callback, which may set watched fields. The previous values are
            // already stored, so a move made by the callback shows up as a change in the next
            // step.
            sharedSignature().call = 0;
            onValueChanged.Invoke(normalizedPosition());
            return false;
        }
    }
    // An elastic offset was taken before the move, so a spring that has just arrived needs one
    // more step to count as rest.
    return !dragging_ && offset == Vec2{} && velocity_ == Vec2{};
}

void ScrollRect::OnEnable() {
    // Forgetting the old state and the rest makes the next LateUpdate step again and record a new
    // starting point.
    hasPrev_ = false;
    rest_.reset();
}

void ScrollRect::OnDisable() {
    // A view switched off in mid-drag may not get its end event, so it must not come back still
    // dragging or coasting.
    dragging_ = false;
    scrolling_ = false;
    velocity_ = {};
}

void ScrollRect::registerType() {
    ComponentRegistry::add<ScrollRect>("ScrollRect")
        .field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("movementType", &ScrollRect::movementType)
        .field("elasticity", &ScrollRect::elasticity)
        .field("inertia", &ScrollRect::inertia)
        .field("decelerationRate", &ScrollRect::decelerationRate)
        .field("scrollSensitivity", &ScrollRect::scrollSensitivity)
        .property("onValueChangedTargets", &ScrollRect::onValueChangedTargets, &ScrollRect::setOnValueChangedTargets)
        .property("onValueChangedMethods", &ScrollRect::onValueChangedMethods, &ScrollRect::setOnValueChangedMethods);
}

}  // namespace eng
