#pragma once
// The scroll view of a looping scroller (its configuration is the UGUICtrl_ScrollLoop on the same
// object). Drags move it by its own rule, not the plain scroll view's; a release glides with inertia or
// slides to an item. A gesture that starts across its axis is handed to the outer scroll view.
//
// The position along the item order is the rate r: the horizontal normalised position, or for a
// vertical scroller 1 minus the vertical one. Item i sits at r = i / (n + 1).
#include <cstdint>
#include <functional>

#include "engine/ui/scroll_rect.h"
#include "game/toolkit/ScrollHandOver.h"
#include "game/toolkit/ScrollIndexCallbacks.h"
#include "game/toolkit/clTimerBetweenValue.h"

class UGUICtrl_ScrollLoop;

class UGUICtrl_ScrollRectLoop : public eng::ScrollRect, public ScrollIndexCallbacks, public ScrollHandOverDrag {
public:
    UGUICtrl_ScrollRectLoop() : ScrollHandOverDrag(20.0f, 20.0f, 2, 0.0f, 0.0f) {}

    float realWidth = 0.0f;
    float standardHeight = 1920.0f;
    int32_t LastIndex = 0;
    int32_t CurIndex = 0;
    clTimerBetweenValue fixedPosTBV;
    bool isDragging = false;
    int32_t BeginIndex = 0;
    std::function<void()> DragEndCb;

    UGUICtrl_ScrollLoop* Config() const { return config_.get(); }
    // Also makes the slide interpolator over the configuration's time.
    void Config(UGUICtrl_ScrollLoop* config);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnBeginDrag(eng::ui::PointerEventData& e) override;
    void OnDrag(eng::ui::PointerEventData& e) override;
    void OnEndDrag(eng::ui::PointerEventData& e) override;

    float GetRate() const;
    int CalculateIndex();
    void SetRate(float rate);
    // r minus rate: a positive value shows earlier items.
    void ChangeRate(float rate);
    void StartAutoMove(float EndPos);
    void SlideToIndex(int index, bool isLeft);
    void SlideToNextIndex(bool isLeft);
    void SlideToIndexWithoutLimit(int index, bool isLeft);
    void UpdatePos(float delta_x, float delta_y);

    static void registerType();

private:
    void StartSlide(int target);
    bool Horizontal() const { return moveType == MoveType::Horizantal; }

    eng::Ref<UGUICtrl_ScrollLoop> config_;
};
