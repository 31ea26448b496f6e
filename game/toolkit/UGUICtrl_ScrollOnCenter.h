#pragma once
// The snap-to-centre scroller: items of a grid (the first child of its object) grow towards MaxScale
// near the view's centre, and after a drag the view snaps to an item, freely or item by item. Drags
// come through its scroll view UGUICtrl_ScrollRect on the same object.
//
// p below is the scroll view's normalised position along ScrollType; sizes are along that axis.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/grid_layout_group.h"
#include "game/toolkit/clTimerBetweenValue.h"
#include "game/toolkit/clTimerChangeLerp.h"

class UGUICtrl_ScrollRect;

class UGUICtrl_ScrollOnCenter : public eng::Component {
public:
    enum class Type : int32_t { Horirantal = 0, Vertical = 1 };
    enum class MoveType : int32_t { average = 0, change = 1 };

    int32_t CurIndex = 0;
    Type ScrollType = Type::Horirantal;
    MoveType moveType = MoveType::average;
    bool isStepByStep = false;
    float BeginSpeed = 1.0f;
    float AddSpeed = 0.0f;
    float MinSpeed = 1.0f;
    float MaxSpeed = 1.0f;
    eng::Vec3 MinScale{1, 1, 1};
    eng::Vec3 MaxScale{1, 1, 1};
    float ScaleRateRange = 0.1f;
    float LockCostTime = 0.3f;
    int32_t BeginItemIndex = 0;
    float dragLimit = 2000.0f;
    bool isAutoInit = false;

    eng::Ref<UGUICtrl_ScrollRect> mScrollRect;
    eng::Ref<eng::GridLayoutGroup> mGridLayoutGroup;
    float mCellSize = 0.0f;
    float mSpacing = 0.0f;
    float mBeginSize = 0.0f;
    float mBeginRate = 0.0f;
    float mUnitSize = 0.0f;
    float mUnitRate = 0.0f;
    float mItemSize = 0.0f;
    float mItemRate = 0.0f;
    float mSpacingSize = 0.0f;
    float mSpacingRate = 0.0f;
    float mMinRate = 0.0f;
    float mMaxRate = 1.0f;
    float mTotalSize = 0.0f;
    bool isFixing = false;
    std::vector<eng::Ref<eng::GameObject>> mItems;
    clTimerChangeLerp mChange;
    clTimerBetweenValue mBtv;
    float mExtraSize = 0.0f;
    float mExtraUnit = 1.0f;
    float mNormalizeSize = 0.0f;
    std::function<void(int)> OnIndexChange;
    std::function<void(int)> OnDragBegin;
    std::function<void(int)> OnMoveEnd;
    bool isMove = false;
    bool isOnMovingUpdate = false;
    clTimerBetweenValue mMove;
    std::function<void(int)> changeByIndexCallBack;
    bool isRunning = false;
    int32_t ChangeAimIndex = -1;

    void Start() override;
    void Update() override;

    void Init();
    void SetIndex(int index, bool isCallback);
    bool ChangeByIndex(float time, int index, bool isMoveUpdate, std::function<void(int)> endCallback);
    void FixedPos();
    void StopFixedPos() { isFixing = false; }
    float GetNormalizeByIndex(int itemIndex) const { return mNormalizeSize * static_cast<float>(itemIndex); }
    void SetLockTime(float time);
    void SetDragLimit(float limit);
    void Pause() { isRunning = false; }
    void Resume() { isRunning = true; }
    void SetIndexChangeEvent(std::function<void(int)> cb) { OnIndexChange = std::move(cb); }
    void SetDragBeginEvent(std::function<void(int)> cb) { OnDragBegin = std::move(cb); }
    void SetMoveEndEvent(std::function<void(int)> cb) { OnMoveEnd = std::move(cb); }

    void UpdateScale();
    void UpdateIndex();
    // p, the view's position along the axis, read and written.
    float Position() const;
    void SetPosition(float p);
    int Count() const { return static_cast<int>(mItems.size()); }
    void Raise(const std::function<void(int)>& cb, int index) const {
        if (cb) cb(index);
    }

    static void registerType();

private:
    bool Horizontal() const { return ScrollType == Type::Horirantal; }
    float ViewCentre() const { return mMinRate + (mMaxRate - mMinRate) * Position(); }
    void SnapUpdate(float dt);
};
