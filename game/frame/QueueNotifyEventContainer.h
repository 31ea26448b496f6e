#pragma once
// An older queue of notification steps handled one at a time: a trigger enters the head step, and the
// step is done either automatically (the next one enters at once) or by hand (the queue waits for the
// next trigger).
#include <deque>
#include <memory>

#include "game/frame/ObjectList.h"

class QueueNotifyEventBase {
public:
    virtual ~QueueNotifyEventBase() = default;
    virtual void Enter(const ObjectList& paras) { (void)paras; }
    virtual void Exit(const ObjectList& paras) { (void)paras; }
};

class QueueNotifyEventContainer {
public:
    void AddQueueNode(std::shared_ptr<QueueNotifyEventBase> node);
    void Trigger(const ObjectList& paras);
    void AutoDone(const ObjectList& paras);
    void HandleDone(const ObjectList& paras);
    void Clear(const ObjectList& paras);
    bool CheckIsEmpty() const { return mQueue.empty(); }
    bool CheckIsRunning() const { return isTrigger; }

    std::deque<std::shared_ptr<QueueNotifyEventBase>> mQueue;
    bool isTrigger = false;
};
