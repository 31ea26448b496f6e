#pragma once
// The runner of an animation graph: owns the running set of nodes and is ticked by its owner once per
// frame. Nothing runs unless the owner calls Run.
#include <functional>
#include <memory>

#include "game/toolkit/QueueMovementItem.h"

class QueueMovementContainer {
public:
    bool mIsFinish = false;
    bool mIsStart = false;
    QueueMovementItem::ItemList mRunningList;
    std::shared_ptr<QueueMovementItem> mFirstItem;
    std::function<void()> mFinishCallBack;
    std::function<void()> mStartCallBack;

    explicit QueueMovementContainer(std::shared_ptr<QueueMovementItem> firstItem,
                                    std::function<void()> startCallBack = {});

    // With a reset every step goes back to its begin value first; without one the graph goes on from
    // where it stands (a root that is still running is not added a second time).
    void Begin(bool isNeedReset = true);
    void Run(float SecTime);
    void Pause() { mIsStart = false; }
    void Resume() { mIsStart = true; }
    void Reset();
    void SetFinishCallBack(std::function<void()> finishCallBack) { mFinishCallBack = std::move(finishCallBack); }
};
