#pragma once
// Scrolls a scroll view over a given time to show one line of its grid at the start of the view or in
// its middle, then reports the line. Run by the global event list until it ends; the positions are
// written directly, so the view's own inertia takes no part.
#include <cstdint>
#include <functional>

#include "engine/core/object.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "game/frame/NormalEventBase.h"
#include "game/toolkit/clTimerBetweenValue.h"

class NormalEvent_ScollRect_AutoMove : public NormalEventBase {
public:
    enum class AlignType : int32_t { First = 0, Center = 1 };

    // TotalChildNum is not used; a forceGridLength of 0 or less takes the grid's own length.
    NormalEvent_ScollRect_AutoMove(eng::ScrollRect* sr, eng::GridLayoutGroup* grid, int TotalChildNum,
                                   int AimChildIndex, int perLineNum, float costTime,
                                   std::function<void(int)> endCallBack, bool isHorizantal, AlignType type,
                                   float forceGridLength, std::function<void()> updateMoveCb);

    AlignType mType = AlignType::First;
    eng::Ref<eng::ScrollRect> mSr;
    eng::Ref<eng::GridLayoutGroup> mGrid;
    bool mIsHorizantal = false;
    float mUseTime = 0.0f;
    clTimerBetweenValue mMove;
    std::function<void(int)> mEndCallBack;
    std::function<void()> mUpdateCallBack;
    int32_t mAimLineIndex = 0;
    float mAllLength = 0.0f;
    float mViewLength = 0.0f;

    bool Run(float SecTime) override;
};
