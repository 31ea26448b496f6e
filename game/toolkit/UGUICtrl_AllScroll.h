#pragma once
// One vertical page of a UGUICtrl_AllScrollContainer strip: it scrolls itself for gestures that start
// along its axis and moves the strip for sideways ones.
#include "engine/core/math.h"
#include "engine/ui/scroll_rect.h"
#include "game/toolkit/UGUICtrl_AllScrollContainer.h"

class UGUICtrl_AllScroll : public eng::ScrollRect {
public:
    float xCheckValue = 10.0f;
    float yCheckValue = 10.0f;
    eng::Ref<UGUICtrl_AllScrollContainer> parent;
    bool isParentMove = false;
    bool isJudgeMoveType = false;
    eng::Vec2 beginPos;
    float xRealCheckValue = 0.0f;
    float yRealCheckValue = 0.0f;

    void Awake() override;
    void Start() override;
    void OnBeginDrag(eng::ui::PointerEventData& e) override;
    void OnDrag(eng::ui::PointerEventData& e) override;
    void OnEndDrag(eng::ui::PointerEventData& e) override;

    static void registerType();
};
