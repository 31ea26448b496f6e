#pragma once
// A nested chain as one step: runs the chain from mItem, next nodes included, and finishes when the
// chain has ended. One that was never reset has nothing to run and finishes on its first run.
#include <memory>
#include <vector>

#include "game/toolkit/QueueMovementBase.h"
#include "game/toolkit/QueueMovementItem.h"

class QueueMovementLine : public QueueMovementBase {
public:
    std::shared_ptr<QueueMovementItem> mItem;
    bool mIsFinish = false;
    bool mIsStart = false;
    QueueMovementItem::ItemList mRunningList;

    explicit QueueMovementLine(std::shared_ptr<QueueMovementItem> item) : mItem(std::move(item)) {
        // Room for a few parallel nodes, so that ticks do not allocate.
        mRunningList.reserve(4);
    }

    bool Run(float SecTime) override;
    void Reset() override;
    // The next list of the chain's first node.
    const QueueMovementItem::ItemList& GetNextItem() const;
};
