#pragma once
// The configuration and endless wrap of a looping scroller: n items in a grid of n + 2 cells, a copy of
// the last item before the first and of the first after the last. When the view comes within the wrap
// margin of a copy it jumps n items to the real item the copy shows, keeping its velocity, so the jump
// cannot be seen. Sits on the same object as its UGUICtrl_ScrollRectLoop.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/ui/grid_layout_group.h"

class UGUICtrl_ScrollRectLoop;

class UGUICtrl_ScrollLoop : public eng::Component {
public:
    enum class MoveType : int32_t { Horizantal = 0, Vertical = 1 };

    MoveType mMoveType = MoveType::Horizantal;
    eng::Ref<UGUICtrl_ScrollRectLoop> mSr;
    eng::Ref<eng::GridLayoutGroup> mGrid;
    bool AutoInit = true;
    int32_t ChildItem = 1;
    float JudgeRangeByUnitRate = 0.5f;
    int32_t RealChildItem = 3;
    float UnitRate = 0.5f;
    bool isStepByStep = true;
    float viewTotalValue = 0.0f;
    bool isAutoMove = false;
    bool isStatic = true;
    bool isPositiveSpeed = false;
    float SubSpeedPara = 0.0f;
    float SubSpeedFixed = 0.0f;
    float Speed = 0.0f;
    float AddSpeedPara = 0.0f;
    bool isUseSecondOnCenter = false;
    float SecondOnCenterAimValue = 0.0f;
    float SecondAimValueBeginValue = 0.0f;
    float fixedTime = 0.3f;
    eng::Ref<eng::GameObject> fixedPosObj;
    float BeginBoard = 0.0f;
    float EndBoard = 1.0f;

    void Start() override;
    void Update() override;

    void Init();
    void ChangePosByIndex(int index);
    float GetRateByIndex(int index) const { return UnitRate * static_cast<float>(index); }

    static void registerType();
};
