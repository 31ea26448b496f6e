/*
 * Reset puts the first node in the running list, Run ticks that list through RunChain, and the
 * step finishes when the list is empty.
 */
#include "game/toolkit/QueueMovementLine.h"

bool QueueMovementLine::Run(float SecTime) {
    if (mIsFinish) return false;
    // The empty handler means that pause marks on nested nodes have no effect here.
    QueueMovementItem::RunChain(mRunningList, SecTime, [](QueueMovementItem&) {});
    if (!mRunningList.empty()) return false;
    mIsFinish = true;
    InvokeFinishCallBack();
    return true;
}

void QueueMovementLine::Reset() {
    mIsFinish = false;
    mRunningList.clear();
    if (!mItem) return;
    mItem->Reset();
    mRunningList.push_back(mItem);
}

const QueueMovementItem::ItemList& QueueMovementLine::GetNextItem() const {
    // Static, so the returned reference stays valid after the call.
    static const QueueMovementItem::ItemList none;
    return mItem ? mItem->GetNextList() : none;
}
