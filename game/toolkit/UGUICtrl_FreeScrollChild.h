#pragma once
// An inner scroll view nested in a UGUICtrl_FreeScrollHost. The first few pixels of each drag decide
// whose it is: a gesture across the child's own axis goes to the host, one along it stays here, so a
// drag never moves both. Thresholds are screen pixels at a 1920-high reference screen.
#include <functional>

#include "engine/ui/scroll_rect.h"
#include "game/toolkit/ScrollHandOver.h"

class UGUICtrl_FreeScrollChild : public eng::ScrollRect, public ScrollHandOverDrag {
public:
    UGUICtrl_FreeScrollChild() : ScrollHandOverDrag(30.0f, 3.0f, 4, 30.0f, 3.0f) {}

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
