#pragma once
// The scroll view of the board's touch control "Canvas/Control": it sorts drags into the touch states
// below. A one-finger drag pans the content (which moves the board camera), two fingers pinch-zoom, and
// after a long press every touch event paints.
#include <cstdint>

#include "engine/ui/scroll_rect.h"

// Touch states, shared with the model game.
enum class ControlType : int32_t {
    StandBy = 1,
    Drag = 2,
    Scale = 3,
    Brush = 4,
    WaitDrag = 5,
    DoubleDrag = 6,
    NoListener = 7
};

class ControlDragScroll : public eng::ScrollRect {
public:
    ControlType type = ControlType::StandBy;
    float touchesDis = 0.0f;
    float scaleSpeed = 0.0f;
    bool isScaling = false;
    bool isClickFlag = true;
    bool isDrag = false;

    void Start() override;
    void Update() override;
    void OnBeginDrag(eng::ui::PointerEventData& e) override;
    void OnDrag(eng::ui::PointerEventData& e) override;
    void OnEndDrag(eng::ui::PointerEventData& e) override;

    // The long press has elapsed: from StandBy the stroke starts and paints at once.
    void BrushCheckInput();
    ControlType GetCurType() const { return type; }
    bool CheckCurType(ControlType t) const { return type == t; }
    bool CheckIsClickFlag() const { return isClickFlag; }
    void ResetClickFlag() { isClickFlag = true; }
    void AddForce() {}

    // Pixels between touch 0 and the last touch (0 with fewer than two).
    static float TouchSpread();
};
