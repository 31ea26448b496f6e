#pragma once
// TEMPORARY (not for main): the nested scroll views, until the toolkit's own land.
#include <cmath>
#include <functional>

#include "engine/ui/scroll_rect.h"
#include "engine/ui/pointer_event_data.h"

class UGUICtrl_FreeScrollHost : public eng::ScrollRect {
public:
    static void registerType();
};

class UGUICtrl_FreeScrollChild : public eng::ScrollRect {
public:
    std::function<void()> ChildBeginMoveCallBack;
    std::function<void()> ChildEndMoveCallBack;
    UGUICtrl_FreeScrollHost* parent = nullptr;
    bool isParentMove = false;
    bool isJudgeMoveType = false;
    eng::Vec2 beginPos;

    void Start() override;
    void OnBeginDrag(eng::ui::PointerEventData& e) override;
    void OnDrag(eng::ui::PointerEventData& e) override;
    void OnEndDrag(eng::ui::PointerEventData& e) override;
    static void registerType();
};
