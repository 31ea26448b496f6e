#pragma once
// The horizontal strip of full-screen pages (on the strip's content object, beside its grid). Pages
// (UGUICtrl_AllScroll) hand it the sideways gestures; it moves freely with inertia, or in step mode
// follows the finger and then slides to a page.
#include <cstdint>
#include <functional>

#include "engine/core/component.h"
#include "engine/ui/grid_layout_group.h"
#include "game/toolkit/ScrollIndexCallbacks.h"
#include "game/toolkit/clTimerBetweenValue.h"

class UGUICtrl_AllScrollContainer : public eng::Component, public ScrollIndexCallbacks {
public:
    eng::Ref<eng::GridLayoutGroup> grid;
    float BeginValue = 0.0f;
    float EndValue = 0.0f;
    float DisValue = 0.0f;
    float Speed = 0.0f;
    int32_t itemNum = 1;
    float standardWidth = 1080.0f;
    float standardHeight = 1920.0f;
    float AddSpeedPara = 2.2f;
    float SubSpeedPara = 400.0f;
    float SubSpeedFixed = 0.0f;
    bool isAutoInit = false;
    bool isStepByStep = false;
    float fixedTime = 0.3f;
    bool isUseSecondOnCenter = false;
    float SecondOnCenterAimValue = 0.0f;
    float SecondAimValueBeginValue = 0.0f;
    bool isAutoAdjustSpacing = false;
    float AutoAdjustSpacingValue = 0.0f;
    float realWidth = 0.0f;
    bool isAutoMove = false;
    bool isStatic = true;
    bool isPositiveSpeed = false;
    int32_t LastIndex = 0;
    int32_t CurIndex = 0;
    float VirBeginPos = 0.0f;
    float unitWidth = 0.0f;
    clTimerBetweenValue fixedPosTBV;

    void Awake() override;
    void Update() override;

    void init();
    void SetIndex(int index);
    void SetRate(float rate);
    float GetPosByIndex(int index) const;
    void SlideToIndex(int index);
    int CalculateIndex();
    void UpdatePos(float delta_x, float delta_y);
    void StartAutoMove(float EndPos);
    void ResetSpeed();

    float LocalX() const;
    void SetLocalX(float x);

    static void registerType();

private:
    float Pitch() const;
    float RateAt(float rate) const;
};
