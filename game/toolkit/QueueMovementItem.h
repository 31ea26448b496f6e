#pragma once
// One node of the animation graph: steps that run together from the node's first frame, steps and
// sub-nodes that join when the node's run time reaches their time, an optional blank wait after them,
// and the nodes that follow once it has finished.
//
// The nodes form a tree (the builder's duty): a node is reached from at most one node, and none leads
// back to itself.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/toolkit/QueueMovementBase.h"

class QueueMovementItem {
public:
    struct DelayEvent {
        float mAimTime = 0.0f;
        std::shared_ptr<QueueMovementBase> mItem;
        bool Check(float checkTime) const { return checkTime >= mAimTime; }
    };
    struct DelayItem {
        float mAimTime = 0.0f;
        std::shared_ptr<QueueMovementItem> mItem;
        bool Check(float checkTime) const { return checkTime >= mAimTime; }
    };
    using ItemList = std::vector<std::shared_ptr<QueueMovementItem>>;

    bool mIsFinish = false;
    std::vector<std::shared_ptr<QueueMovementBase>> mCurrent;
    std::vector<DelayEvent> mDelayEvent;
    std::vector<DelayItem> mDelayList;
    ItemList mNextList;
    int32_t mFinishDealyEventCount = 0;
    int32_t mFinishDealyItemCount = 0;
    int32_t mFinishCount = 0;
    float mRunTime = 0.0f;
    std::function<void()> mCallBack;
    bool mIsNeedPause = false;
    std::function<void()> mPauseCallBack;
    float mBlankTime = 0.0f;
    float mBlankTimer = 0.0f;
    bool mIsNeedBlank = false;
    bool mBlankFlag = false;

    QueueMovementItem() = default;

    // The adders return what they were given (null is refused and given back).
    template <class T>
    std::shared_ptr<T> AddEvent(std::shared_ptr<T> evnt) {
        if (evnt) mCurrent.push_back(evnt);
        return evnt;
    }
    template <class T>
    std::shared_ptr<T> AddDelayEvent(float time, std::shared_ptr<T> evnt) {
        if (evnt) mDelayEvent.push_back({time, evnt});
        return evnt;
    }
    std::shared_ptr<QueueMovementItem> AddDelayItem(float time, std::shared_ptr<QueueMovementItem> item);
    std::shared_ptr<QueueMovementItem> AddNext();
    std::shared_ptr<QueueMovementItem> AddNextAppend(std::shared_ptr<QueueMovementItem> item);

    void SetFinishCallBack(std::function<void()> callback) { mCallBack = std::move(callback); }
    // A negative time is ignored.
    void SetLastBlank(float time);
    void CancalLastBlank() { mIsNeedBlank = false; }
    void SetPause(std::function<void()> pauseCallBack = {});
    void SetResume() { mIsNeedPause = false; }
    bool CheckIsPause() const { return mIsNeedPause; }
    const ItemList& GetNextList() const { return mNextList; }

    // Resets the next nodes, the delayed parts and the own steps (in that order, so that an object
    // animated by several nodes shows the begin value of the earliest one), then the node itself.
    void Reset();
    // True on the call on which the node finishes. Each step and delayed step counts towards the
    // node's finish once per run from a reset, so a step that reports on every call (a show or hide)
    // cannot push a counter past its target and keep the node from ever finishing.
    bool Run(float SecTime);

    // One tick of a running list of nodes: each runs with the frame time; a finished node leaves the
    // list and its next nodes join at the end, running in the same walk. onFinish sees each finished
    // node before it leaves.
    template <class OnFinish>
    static void RunChain(ItemList& list, float SecTime, OnFinish&& onFinish) {
        for (size_t i = 0; i < list.size(); ++i) {
            std::shared_ptr<QueueMovementItem> node = list[i];
            if (!node->Run(SecTime)) continue;
            onFinish(*node);
            // Callbacks may have changed the list, so the node is found by identity.
            size_t at = i;
            if (at >= list.size() || list[at] != node) {
                at = 0;
                while (at < list.size() && list[at] != node)
                    ++at;
                if (at == list.size()) continue;
            }
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
            for (const auto& next : node->mNextList)
                if (next) list.push_back(next);
            // The node that moved into this place runs next.
            if (at <= i) --i;
        }
    }

private:
    // Which steps of mCurrent and mDelayEvent have already been counted since the last reset; kept
    // as long as the lists (they are public, so builders may add to them at any time).
    std::vector<bool> mCurrentCounted_;
    std::vector<bool> mDelayEventCounted_;
};
