#pragma once
// The scroll view of a UGUICtrl_ScrollOnCenter: a drag starts moving only after 7 pixels, and its
// release hands over to the controller's snap.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/ui/scroll_rect.h"

class UGUICtrl_ScrollOnCenter;

class UGUICtrl_ScrollRect : public eng::ScrollRect {
public:
    eng::Ref<UGUICtrl_ScrollOnCenter> ctrl;
    bool isCheckFix = false;
    float dragLimit = 2000.0f;
    bool isCouldDrag = true;
    eng::Vec2 BeginPos;
    int32_t BeginIndex = 0;
    float lockLimit = 20.0f;
    bool isMovingFlag = false;

    void Update() override;
    void OnBeginDrag(eng::ui::PointerEventData& e) override;
    void OnDrag(eng::ui::PointerEventData& e) override;
    void OnEndDrag(eng::ui::PointerEventData& e) override;

    static void registerType();

private:
    bool HorizontalAxis() const;
};
