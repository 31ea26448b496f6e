/*
 * Runs queued nodes one at a time. Trigger enters the head and sets isTrigger, which blocks
 * further Triggers until HandleDone exits and removes that head; AutoDone then enters the next.
 */
#include "game/frame/QueueNotifyEventContainer.h"

void QueueNotifyEventContainer::AddQueueNode(std::shared_ptr<QueueNotifyEventBase> node) {
    if (node) mQueue.push_back(std::move(node));
}

void QueueNotifyEventContainer::Trigger(const ObjectList& paras) {
    if (mQueue.empty()) {
        isTrigger = false;
        return;
    }
    if (isTrigger) return;
    isTrigger = true;
    auto head = mQueue.front();  // held: Enter may change the queue
    head->Enter(paras);
}

void QueueNotifyEventContainer::HandleDone(const ObjectList& paras) {
    if (mQueue.empty()) return;
    auto head = mQueue.front();
    head->Exit(paras);
    // Exit may have cleared the queue, so only the same head is popped.
    if (!mQueue.empty() && mQueue.front() == head) mQueue.pop_front();
    isTrigger = false;
}

void QueueNotifyEventContainer::AutoDone(const ObjectList& paras) {
    if (mQueue.empty()) return;
    HandleDone(paras);
    Trigger({});
}

void QueueNotifyEventContainer::Clear(const ObjectList& paras) {
    // Only an entered head gets Exit; waiting nodes are just dropped.
    if (isTrigger && !mQueue.empty()) {
        auto head = mQueue.front();
        head->Exit(paras);
    }
    mQueue.clear();
    isTrigger = false;
}
