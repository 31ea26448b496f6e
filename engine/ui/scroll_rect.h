#pragma once
// A scroll view: drags move `content` inside `viewport` (its own rectangle when no viewport is set).
//
// Rules:
// - Bounds are axis-aligned rectangles in the viewport's space. Content smaller than the viewport on
//   an axis counts as the viewport's size there, placed by the content's pivot, so it cannot move on
//   that axis (unless Unrestricted).
// - Dragging (left button) moves the content with the pointer on the enabled axes. Elastic lets it go
//   past the edges with a rubber-band resistance and, once released, springs back within `elasticity`
//   seconds (a critically damped spring); Clamped never lets it past; Unrestricted never holds it.
// - Inertia: while dragging, velocity follows the content's movement per second; after the release it
//   keeps moving and slows by decelerationRate per second (velocity x rate^dt), stopping below 1
//   unit per second. Without inertia it stops at once.
// - The movement runs in LateUpdate on unscaled time. onValueChanged reports normalizedPosition
//   whenever the content, its bounds or the viewport changed. At rest (no drag, no speed, within its
//   bounds, nothing reported) the step is left out until Redraw's count or signature or one of the fields
//   it reads (content, viewport, axes, movement type, speed) changes.
// - normalizedPosition: 0 when the content's left/bottom edge is at the viewport's, 1 when its
//   right/top edge is; values outside 0..1 are overscrolled. Writing moves the content to meet the
//   value (overscrolling for values outside 0..1) and stops the movement on that axis; a move under
//   0.01 units is skipped. When the content is not larger than the viewport on an axis, reading gives
//   0, or 1 when the viewport's start lies beyond the content's start, and writing any value puts the
//   content back where its pivot rests it.
// - The drag handlers are virtual and public: a subclass may override them, and another component may
//   call them to hand a drag over (an inner scroll view passing a drag to its outer one).
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/redraw.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_event.h"

namespace eng {

class RectTransform;

class ScrollRect : public Component,
                   public ui::IInitializePotentialDragHandler,
                   public ui::IBeginDragHandler,
                   public ui::IDragHandler,
                   public ui::IEndDragHandler,
                   public ui::IScrollHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 1.0f;
    UiEvent<Vec2> onValueChanged;

    Vec2 velocity() const { return velocity_; }
    void setVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void setNormalizedPosition(Vec2 v) {
        SetNormalizedPosition(v.x, 0);
        SetNormalizedPosition(v.y, 1);
    }
    float horizontalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
    virtual void SetNormalizedPosition(float value, int axis);

    RectTransform* viewRect() const;

    void OnInitializePotentialDrag(ui::PointerEventData& e) override;
    void OnBeginDrag(ui::PointerEventData& e) override;
    void OnDrag(ui::PointerEventData& e) override;
    void OnEndDrag(ui::PointerEventData& e) override;
    void OnScroll(ui::PointerEventData& e) override;

    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

    std::vector<Ref<GameObject>> onValueChangedTargets() const { return onValueChanged.targets(); }
    void setOnValueChangedTargets(std::vector<Ref<GameObject>> t) { onValueChanged.setTargets(std::move(t)); }
    std::vector<std::string> onValueChangedMethods() const { return onValueChanged.methods(); }
    void setOnValueChangedMethods(std::vector<std::string> m) { onValueChanged.setMethods(std::move(m)); }

    static void registerType();

    // Axis-aligned bounds in the viewport's space.
    struct Bounds {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
        Vec2 center() const { return (min + max) * 0.5f; }
        bool operator==(const Bounds& o) const = default;
    };
    Bounds viewBounds() const;
    Bounds contentBounds() const;

protected:
    void SetContentAnchoredPosition(Vec2 position);
    // How far the content must move to lie within the viewport after moving by `delta` (zero when
    // Unrestricted).
    Vec2 CalculateOffset(Vec2 delta) const;
    void UpdateBounds() const;
    void ensureLayout() const;

    Vec2 velocity_;
    bool dragging_ = false;
    bool scrolling_ = false;

private:
    static float RubberDelta(float overStretching, float viewSize);

    mutable Bounds viewBounds_, contentBounds_;
    Vec2 pointerStartLocal_;
    Vec2 contentStartPosition_;
    Bounds prevViewBounds_, prevContentBounds_;
    Vec2 prevPosition_;
    bool hasPrev_ = false;
    // One LateUpdate's work; whether it left everything at rest.
    bool Step(RectTransform* c);
    RedrawStamp rest_;
};

}  // namespace eng
