/*
 * Builds and runs a single node. Run adds up the frame time, lets the delayed parts join when it
 * reaches their time, and compares three finish counters with the sizes of their lists. When all
 * match, the node finishes at once or after its blank wait. Next nodes are only stored and reset
 * here; RunChain starts them.
 */
#include "game/toolkit/QueueMovementItem.h"

namespace {

// True the first time the step at `index` reports finished since the node's reset.
bool CountOnce(std::vector<bool>& counted, size_t index) {
    // Grows only when the builder added steps after the last reset.
    if (counted.size() <= index) counted.resize(index + 1, false);
    if (counted[index]) return false;
    counted[index] = true;
    return true;
}

}  // namespace

std::shared_ptr<QueueMovementItem> QueueMovementItem::AddDelayItem(float time,
                                                                   std::shared_ptr<QueueMovementItem> item) {
    if (item) mDelayList.push_back({time, item});
    return item;
}

std::shared_ptr<QueueMovementItem> QueueMovementItem::AddNext() {
    auto item = std::make_shared<QueueMovementItem>();
    mNextList.push_back(item);
    return item;
}

// Returns the added node, not this one, so chained calls build onward from it.
std::shared_ptr<QueueMovementItem> QueueMovementItem::AddNextAppend(std::shared_ptr<QueueMovementItem> item) {
    if (item) mNextList.push_back(item);
    return item;
}

void QueueMovementItem::SetLastBlank(float time) {
    // A negative time leaves an earlier blank setting as it was; 0 is accepted and still puts the
    // finish off to the next run.
    if (time < 0.0f) return;
    mIsNeedBlank = true;
    mBlankTime = time;
}

void QueueMovementItem::SetPause(std::function<void()> pauseCallBack) {
    // Only marks the node: the container reads the flag when the node finishes, so its steps run
    // to their end first.
    mIsNeedPause = true;
    mPauseCallBack = std::move(pauseCallBack);
}

// Recurses through the whole subtree, so a loop among the nodes would never return. The blank and
// pause settings are kept.
void QueueMovementItem::Reset() {
    for (const auto& next : mNextList)
        next->Reset();
    for (const auto& delayed : mDelayEvent)
        delayed.mItem->Reset();
    for (const auto& delayed : mDelayList)
        delayed.mItem->Reset();
    for (const auto& step : mCurrent)
        step->Reset();
    mCurrentCounted_.assign(mCurrent.size(), false);
    mDelayEventCounted_.assign(mDelayEvent.size(), false);
    mIsFinish = false;
    mBlankFlag = false;
    mFinishDealyEventCount = 0;
    mFinishDealyItemCount = 0;
    mFinishCount = 0;
    mRunTime = 0.0f;
}

bool QueueMovementItem::Run(float SecTime) {
    // During the wait no step runs. With a blank of 0.5 and frames of 0.2 the timer goes 0.3, 0.1,
    // -0.1, so the node finishes on the third frame of the wait.
    if (mBlankFlag) {
        mBlankTimer -= SecTime;
        if (mBlankTimer > 0.0f) return false;
        if (mCallBack) mCallBack();
        mIsFinish = true;
        mBlankFlag = false;
        return true;
    }
    if (mIsFinish) return false;
    mRunTime += SecTime;
    // By index: a step's callback may add to the node while it runs.
    for (size_t i = 0; i < mCurrent.size(); ++i)
        if (mCurrent[i]->Run(SecTime) && CountOnce(mCurrentCounted_, i)) ++mFinishCount;
    for (size_t i = 0; i < mDelayList.size(); ++i) {
        // mRunTime already includes this frame: with frames of 0.2 a part due at 0.5 joins on the
        // third, at 0.6, and is given the full 0.2.
        if (!mDelayList[i].Check(mRunTime)) continue;
        // A sub-node runs alone: its own next nodes are never started.
        if (mDelayList[i].mItem->Run(SecTime)) ++mFinishDealyItemCount;
    }
    for (size_t i = 0; i < mDelayEvent.size(); ++i) {
        if (!mDelayEvent[i].Check(mRunTime)) continue;
        if (mDelayEvent[i].mItem->Run(SecTime) && CountOnce(mDelayEventCounted_, i)) ++mFinishDealyEventCount;
    }
    // The test is for equality, so a counter that ran past its size would never match. A node with
    // empty lists matches at 0 and finishes on its first run, unless it has a blank.
    if (mFinishCount != static_cast<int32_t>(mCurrent.size()) ||
        mFinishDealyItemCount != static_cast<int32_t>(mDelayList.size()) ||
        mFinishDealyEventCount != static_cast<int32_t>(mDelayEvent.size()))
        return false;
    if (mIsNeedBlank) {
        // The wait counts from the next frame.
        mBlankFlag = true;
        mBlankTimer = mBlankTime;
        return false;
    }
    if (mCallBack) mCallBack();
    mIsFinish = true;
    return true;
}
