#pragma once
// An inner scroll view nested in a UGUICtrl_FreeScrollHost. The first few pixels of each drag decide
// whose it is: a gesture across the child's own axis goes to the host, one along it stays here, so a
// drag never moves both. Thresholds are screen pixels at a 1920-high reference screen.
#include <functional>

#include "engine/core/math.h"
#include "engine/ui/scroll_rect.h"

class UGUICtrl_FreeScrollHost;

class UGUICtrl_FreeScrollChild : public eng::ScrollRect {
public:
    enum class MoveType : int { Horizantal = 0, Verticle = 1 };

    MoveType moveType = MoveType::Horizantal;
    float xCheckValue = 30.0f;
    float yCheckValue = 3.0f;
    eng::Ref<UGUICtrl_FreeScrollHost> parent;
    bool isParentMove = false;
    bool isJudgeMoveType = false;
    eng::Vec2 beginPos;
    int parentDistanceLevel = 4;
    float xRealCheckValue = 30.0f;
    float yRealCheckValue = 3.0f;
    std::function<void()> ParentBeginMoveCallBack;
    std::function<void()> ChildBeginMoveCallBack;
    std::function<void()> ParentEndMoveCallBack;
    std::function<void()> ChildEndMoveCallBack;

    void Awake() override;
    void Start() override;
    void OnBeginDrag(eng::ui::PointerEventData& e) override;
    void OnDrag(eng::ui::PointerEventData& e) override;
    void OnEndDrag(eng::ui::PointerEventData& e) override;

    static void registerType();

private:
    static void Raise(const std::function<void()>& cb) {
        if (cb) cb();
    }
};
