#include "game/toolkit/QueueMovementContainer.h"

#include <algorithm>

QueueMovementContainer::QueueMovementContainer(std::shared_ptr<QueueMovementItem> firstItem,
                                               std::function<void()> startCallBack)
    : mFirstItem(std::move(firstItem)), mStartCallBack(std::move(startCallBack)) {
    // Room for a few parallel nodes, so that ticks do not allocate.
    mRunningList.reserve(8);
}

void QueueMovementContainer::Begin(bool isNeedReset) {
    if (isNeedReset) Reset();
    // A root already running is not added again: twice in the list it would run twice per tick and,
    // once finished, stay in the list for good, so the graph would never end.
    if (mFirstItem && std::find(mRunningList.begin(), mRunningList.end(), mFirstItem) == mRunningList.end())
        mRunningList.push_back(mFirstItem);
    mIsStart = true;
    if (mStartCallBack) mStartCallBack();
}

void QueueMovementContainer::Run(float SecTime) {
    if (!mIsStart || mIsFinish) return;
    // A pause takes effect from the next tick: the walk in progress completes.
    QueueMovementItem::RunChain(mRunningList, SecTime, [this](QueueMovementItem& node) {
        if (!node.mIsNeedPause) return;
        mIsStart = false;
        if (node.mPauseCallBack) node.mPauseCallBack();
    });
    if (!mRunningList.empty()) return;
    mIsFinish = true;
    if (mFinishCallBack) mFinishCallBack();
}

void QueueMovementContainer::Reset() {
    mIsFinish = false;
    mIsStart = false;
    mRunningList.clear();
    if (mFirstItem) mFirstItem->Reset();
}
