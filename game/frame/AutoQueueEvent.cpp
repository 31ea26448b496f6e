/*
 * Runs a list of steps one after another, calling an enter callback when a step starts and an exit
 * callback when it completes. Begin enters the chosen step; after that Run advances time and
 * animator steps, while Trigger advances named ones. Both hand over to Next once the current step
 * reports completion. A finished chain ignores further calls to Run and Trigger until Reset, and
 * Begin must then follow to call the enter callback.
 */
#include "game/frame/AutoQueueEvent.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"

QueueNode::QueueNode(float time, std::function<void()> enter, std::function<void()> exit)
    : mType(Type::time), OnEnterEvent(std::move(enter)), OnExitEvent(std::move(exit)), AimTime(time), CurTime(time) {}

QueueNode::QueueNode(std::string orderName, std::function<void()> enter, std::function<void()> exit)
    : mType(Type::trigger), OnEnterEvent(std::move(enter)), OnExitEvent(std::move(exit)), orderKeyName(std::move(orderName)) {}

QueueNode::QueueNode(eng::Ref<eng::Animator> amt, std::function<void()> enter, std::function<void()> exit,
                     float aimNormalizeTime)
    : mType(Type::animator),
      OnEnterEvent(std::move(enter)),
      OnExitEvent(std::move(exit)),
      Amt(std::move(amt)),
      AimNormalizeTime(aimNormalizeTime) {}

bool QueueNode::Complete() {
    if (OnExitEvent) {
        // Calls a copy, because the callback may add steps and so move the nodes of queueEvent
        // while it runs.
        auto exit = OnExitEvent;
        exit();
    }
    return true;
}

bool QueueNode::TimeRun(float SecTime) {
    CurTime -= SecTime;
    // With a time of 0.5 and frames of 0.2 the step completes on the third call, at about -0.1.
    // The overshoot is not passed on to the next step.
    return CurTime <= 0.0f ? Complete() : false;
}

bool QueueNode::AmtRun(float) {
    // A destroyed animator never reaches its time; the step then completes rather than hold the chain.
    eng::Animator* a = Amt.get();
    if (!a) return Complete();
    return a->GetCurrentAnimatorStateInfo(0).normalizedTime >= AimNormalizeTime ? Complete() : false;
}

bool QueueNode::Run(float SecTime) {
    switch (mType) {
        case Type::time: return TimeRun(SecTime);
        case Type::animator: return AmtRun(SecTime);
        // Time alone does not end a trigger step; it waits for Trigger with its own name.
        case Type::trigger: return false;
    }
    return false;
}

bool QueueNode::Trigger(const std::string& keyName) {
    // A name that arrives while another step is current is not remembered, so it has to be sent
    // again once its step has been entered.
    if (mType != Type::trigger || keyName != orderKeyName) return false;
    return Complete();
}

void AutoQueueEvent::AddTimeEvent(float time, std::function<void()> enter, std::function<void()> exit) {
    queueEvent.emplace_back(time, std::move(enter), std::move(exit));
}

void AutoQueueEvent::AddTriggerEvent(const std::string& keyName, std::function<void()> enter,
                                     std::function<void()> exit) {
    queueEvent.emplace_back(keyName, std::move(enter), std::move(exit));
}

void AutoQueueEvent::AddAnimatorEvent(eng::Ref<eng::Animator> amt, std::function<void()> enter,
                                      std::function<void()> exit, float aimTime) {
    queueEvent.emplace_back(std::move(amt), std::move(enter), std::move(exit), aimTime);
}

void AutoQueueEvent::Begin(int eventIndex) {
    // Neither isFinished nor the countdowns are restored here, so a chain that has already run
    // needs Reset first.
    isStart = true;
    index = eventIndex;
    if (!HasCurrent()) {
        eng::Log::warning("a step chain was begun at step " + std::to_string(eventIndex) + " of " +
                          std::to_string(queueEvent.size()) + "; it ends at once");
        isFinished = true;
        return;
    }
    if (auto enter = queueEvent[static_cast<size_t>(index)].OnEnterEvent) enter();
}

void AutoQueueEvent::Next() {
    // On the last step the index stays where it is: with three steps it remains 2 and only
    // isFinished changes.
    if (index + 1 >= static_cast<int>(queueEvent.size())) {
        isFinished = true;
        return;
    }
    // Advanced before the enter callback, so a Trigger sent from inside that callback reaches the
    // new step.
    index += 1;
    if (auto enter = queueEvent[static_cast<size_t>(index)].OnEnterEvent) enter();
}

void AutoQueueEvent::Run(float SecTime) {
    if (isFinished) return;
    if (!HasCurrent()) {
        isFinished = true;
        return;
    }
    if (queueEvent[static_cast<size_t>(index)].Run(SecTime)) Next();
}

void AutoQueueEvent::Trigger(const std::string& keyName) {
    if (isFinished) return;
    if (!HasCurrent()) {
        isFinished = true;
        return;
    }
    if (queueEvent[static_cast<size_t>(index)].Trigger(keyName)) Next();
}

void AutoQueueEvent::Reset() {
    // The steps themselves are kept, and no callback is called.
    for (QueueNode& n : queueEvent) n.Reset();
    index = 0;
    isFinished = false;
    isStart = false;
}
